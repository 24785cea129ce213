#!/usr/bin/python3
"""Completes the page after the link: the app icons, the web app manifest and the service
worker, whose version is a digest of every file it caches (so each build is a new one).

usage: finish_page.py BUILD_DIR SOURCE_DIR RESOURCES
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

BUILT = ["index.html", "index.js", "index.wasm", "index.data"]
ADDED = ["manifest.webmanifest", "icon-192.png", "icon-512.png"]


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, source, resources = sys.argv[1:]
    icons = [os.path.join(build, name) for name in ("icon-192.png", "icon-512.png")]
    maker = os.path.join(source, "make_icons.py")
    if not all(os.path.exists(i) for i in icons) or any(
            os.path.getmtime(i) < os.path.getmtime(maker) for i in icons):
        subprocess.run([sys.executable, maker, resources, build], check=True)
    shutil.copyfile(os.path.join(source, "manifest.webmanifest"),
                    os.path.join(build, "manifest.webmanifest"))
    digest = hashlib.sha256()
    for name in BUILT + ADDED:
        with open(os.path.join(build, name), "rb") as f:
            digest.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    files = ["./"] + BUILT + ADDED
    template = open(os.path.join(source, "sw.js.in")).read()
    worker = template.replace("@VERSION@", digest.hexdigest()[:16]).replace(
        "@FILES@", json.dumps(files))
    tmp = os.path.join(build, "sw.js.tmp")
    with open(tmp, "w") as f:
        f.write(worker)
    os.replace(tmp, os.path.join(build, "sw.js"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
