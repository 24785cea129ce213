#!/usr/bin/python3
"""Splits the asset pack for the page: what the loading screen and the menu need goes into
the first download (a folder emscripten packs as index.data); the rest into parts fetched
in the background, in the order the wedding reaches the files (pack_order.txt), each part
about PART_BYTES. The page learns the parts from pack.js (Module.orvantaPack): per part
its address, size and files (path, offset, size).

usage: make_pack.py RESOURCES ORDER OUT_DIR [WEBP_TOOL]
  WEBP_TOOL          orvanta-webp-pack: every PNG goes in as lossless WebP under its own
                     name (the engine reads a picture by its content), 45% fewer bytes
  OUT_DIR/first/     the first download's files (mounted at /assets)
  OUT_DIR/parts/     part-NNN.bin, the background parts, fetched as NAME/parts/part-NNN.bin
                     from the page's folder (NAME: OUT_DIR's own name)
  OUT_DIR/pack.js    the index the page reads before the program starts
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

PART_BYTES = 256 * 1024
# Files no picture or sound: small, read at start or at any time (property lists, the font,
# the language catalogues: the order is taken in English, yet a player's own catalogue is
# read before the first text).
ALWAYS_FIRST = (".plist", ".ttf", ".txt", ".xml", ".json", ".mo")


def read_order(path):
    sections = {"first": [], "then": []}
    current = None
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("[") and line.endswith("]"):
                current = line[1:-1]
                if current not in sections:
                    sys.exit("make_pack: unknown section [%s] in %s" % (current, path))
                continue
            if current is None:
                sys.exit("make_pack: %s: a file before any section" % path)
            sections[current].append(line)
    return sections


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    resources, order_path, out = sys.argv[1:4]
    webp_tool = sys.argv[4] if len(sys.argv) == 5 else None
    every = []
    for dirpath, _, names in os.walk(resources):
        for name in names:
            every.append(os.path.relpath(os.path.join(dirpath, name), resources))
    every.sort()
    present = set(every)
    order = read_order(order_path)
    first = [p for p in order["first"] if p in present]
    first += [p for p in every if p.endswith(ALWAYS_FIRST) and p not in first]
    taken = set(first)
    rest = []
    for p in order["then"] + every:  # files the order does not name come last
        if p in present and p not in taken:
            taken.add(p)
            rest.append(p)

    staging = out + ".tmp"
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(os.path.join(staging, "first"))
    os.makedirs(os.path.join(staging, "parts"))
    url_base = os.path.basename(os.path.normpath(out)) + "/"
    source = {p: os.path.join(resources, p) for p in first + rest}
    if webp_tool:
        pictures = os.path.join(staging, "pictures")
        listing = os.path.join(staging, "pictures.txt")
        pngs = [p for p in first + rest if p.endswith(".png")]
        with open(listing, "w") as f:
            f.write("".join(p + "\n" for p in pngs))
        subprocess.run([webp_tool, resources, pictures, listing], check=True)
        for p in pngs:
            source[p] = os.path.join(pictures, p)
    for p in first:
        target = os.path.join(staging, "first", p)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source[p], target)

    parts, current, blob = [], [], bytearray()
    digest = hashlib.sha256()

    def close_part():
        if not current:
            return
        name = "parts/part-%03d.bin" % len(parts)
        with open(os.path.join(staging, name), "wb") as f:
            f.write(blob)
        digest.update(hashlib.sha256(blob).digest())
        parts.append({"url": url_base + name, "size": len(blob), "files": list(current)})
        current.clear()
        blob.clear()

    for p in rest:
        with open(source[p], "rb") as f:
            data = f.read()
        current.append([p, len(blob), len(data)])
        blob.extend(data)
        if len(blob) >= PART_BYTES:
            close_part()
    close_part()

    index = {"version": digest.hexdigest()[:16], "parts": parts,
             "first": sum(os.path.getsize(source[p]) for p in first)}
    if webp_tool:
        shutil.rmtree(pictures)
        os.remove(listing)
    with open(os.path.join(staging, "pack.js"), "w") as f:
        f.write("// The asset pack's background parts (make_pack.py).\n")
        f.write("Module['orvantaPack'] = %s;\n" % json.dumps(index, separators=(",", ":")))
    shutil.rmtree(out, ignore_errors=True)
    os.replace(staging, out)
    print("web pack: first %d files %.2f MB, then %d parts %.2f MB" % (
        len(first), index["first"] / 1e6, len(parts), sum(p["size"] for p in parts) / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
