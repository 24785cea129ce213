#!/usr/bin/python3
"""Writes pack_order.txt: the asset files in the order the game opens them, from the native
headless program under strace: [first] what the loading screen and the menu open in their
first three seconds but the menu's music (which may start late), [then] the rest as a whole
wedding played by --autoplay opens it. Run by hand when the screens change what they load
(the pack works with any order; the order only decides what comes first).

usage: pack_order.py NATIVE_PROGRAM RESOURCES > hosts/web/pack_order.txt
"""
import os
import re
import subprocess
import sys
import tempfile

OPEN = re.compile(r'openat\([^"]*"([^"]+)"[^)]*\)\s*=\s*\d+')


def opened(program, resources, args):
    with tempfile.TemporaryDirectory(prefix="orvanta-order-") as work:
        log = os.path.join(work, "strace.txt")
        subprocess.run(["strace", "-f", "-qq", "-e", "trace=openat", "-o", log, program,
                        "--headless", "--assets", resources, "--data-dir", work + "/d",
                        "--storage-dir", work + "/s"] + args,
                       cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        root = os.path.realpath(resources) + "/"
        seen = []
        with open(log) as f:
            for line in f:
                m = OPEN.search(line)
                if m and m.group(1).startswith(root):
                    path = m.group(1)[len(root):]
                    if path not in seen:
                        seen.append(path)
        return seen


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    program, resources = (os.path.abspath(p) for p in sys.argv[1:])
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as script:
        script.write("wait 3.0\n")
        script.flush()
        first = [p for p in opened(program, resources, ["--script", script.name])
                 if not p.startswith("sound/")]
    wedding = opened(program, resources, ["--autoplay"])
    print("# The web pack's order (hosts/web/pack_order.py writes it).")
    print("[first]")
    print("\n".join(first))
    print("[then]")
    print("\n".join(p for p in wedding if p not in first))
    return 0


if __name__ == "__main__":
    sys.exit(main())
