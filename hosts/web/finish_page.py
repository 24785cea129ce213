#!/usr/bin/python3
"""Completes the page after the link: the app icons, the web app manifest and the service
worker, whose version is a digest of every file it caches (so each build is a new one).

usage: finish_page.py BUILD_DIR SOURCE_DIR RESOURCES
Each file served has a gzip copy beside it (NAME.gz) where that is at least 5 % smaller,
for servers that send precompressed files (serve.py does).
"""
import glob
import gzip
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
    # The page keeps the pack's parts in a cache of their own as they come (page.js).
    with open(os.path.join(build, "pack", "pack.js")) as f:
        index = json.loads(f.read().split("=", 1)[1].strip().rstrip(";"))
    template = open(os.path.join(source, "sw.js.in")).read()
    worker = template.replace("@VERSION@", digest.hexdigest()[:16]).replace(
        "@FILES@", json.dumps(files)).replace("@PACK@", "orvanta-pack-" + index["version"])
    tmp = os.path.join(build, "sw.js.tmp")
    with open(tmp, "w") as f:
        f.write(worker)
    os.replace(tmp, os.path.join(build, "sw.js"))
    served = [os.path.join(build, n) for n in BUILT + ADDED + ["sw.js"]]
    served += sorted(glob.glob(os.path.join(build, "pack", "parts", "*.bin")))
    for path in served:
        precompress(path)
    return 0


def precompress(path):
    packed = path + ".gz"
    if os.path.exists(packed) and os.path.getmtime(packed) >= os.path.getmtime(path):
        return
    with open(path, "rb") as f:
        data = f.read()
    small = gzip.compress(data, 9, mtime=0)
    if len(small) <= 0.95 * len(data):
        with open(packed + ".tmp", "wb") as f:
            f.write(small)
        os.replace(packed + ".tmp", packed)
    elif os.path.exists(packed):
        os.remove(packed)


if __name__ == "__main__":
    sys.exit(main())
