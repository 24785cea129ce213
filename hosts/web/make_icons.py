#!/usr/bin/python3
"""The page's app icons, from the game's own art: the first bride's portrait button of the
asset pack, centred on the game's pink, full bleed (so a launcher may cut any shape out of
it: the portrait stays inside the central circle it keeps).

usage: make_icons.py RESOURCES OUT_DIR   writes icon-192.png and icon-512.png
"""
import os
import struct
import sys
import zlib

PORTRAIT = "button/icon_human0.png"
BACKGROUND_TOP = (0xFD, 0xE4, 0xEC)
BACKGROUND_BOTTOM = (0xF2, 0xA9, 0xBF)
# The portrait's height as a share of the icon: inside the 80% circle launchers keep.
PORTRAIT_SHARE = 0.68


def read_png(path):
    """8-bit RGBA, not interlaced (as the asset generator writes): (w, h, rows)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace:
        raise ValueError("%s: only 8-bit RGBA pictures without interlacing" % path)
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def write_png(path, width, height, pixels):
    """pixels: bytearray of RGBA rows."""
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4])
                   for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def icon(size, portrait):
    pw, ph, rows = portrait
    scale = size * PORTRAIT_SHARE / ph
    dw, dh = pw * scale, ph * scale
    x0, y0 = (size - dw) / 2, (size - dh) / 2
    out = bytearray(size * size * 4)
    for y in range(size):
        t = y / (size - 1)
        bg = [round(a + (b - a) * t) for a, b in zip(BACKGROUND_TOP, BACKGROUND_BOTTOM)]
        sy = (y + 0.5 - y0) / scale - 0.5
        for x in range(size):
            r, g, b = bg
            sx = (x + 0.5 - x0) / scale - 0.5
            if -1 < sx < pw and -1 < sy < ph:
                # Bilinear on premultiplied colour, edges fading out.
                ix, iy = int(sx // 1), int(sy // 1)
                fx, fy = sx - ix, sy - iy
                acc = [0.0, 0.0, 0.0, 0.0]
                for (cx, cy, w) in ((ix, iy, (1 - fx) * (1 - fy)), (ix + 1, iy, fx * (1 - fy)),
                                    (ix, iy + 1, (1 - fx) * fy), (ix + 1, iy + 1, fx * fy)):
                    if 0 <= cx < pw and 0 <= cy < ph and w > 0:
                        p = rows[cy][cx * 4:cx * 4 + 4]
                        a = p[3] / 255.0
                        acc[0] += p[0] * a * w
                        acc[1] += p[1] * a * w
                        acc[2] += p[2] * a * w
                        acc[3] += a * w
                a = acc[3]
                r = round(acc[0] + r * (1 - a))
                g = round(acc[1] + g * (1 - a))
                b = round(acc[2] + b * (1 - a))
            i = (y * size + x) * 4
            out[i:i + 4] = bytes((min(r, 255), min(g, 255), min(b, 255), 255))
    return out


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    portrait = read_png(os.path.join(sys.argv[1], PORTRAIT))
    os.makedirs(sys.argv[2], exist_ok=True)
    for size in (192, 512):
        write_png(os.path.join(sys.argv[2], "icon-%d.png" % size), size, size,
                  icon(size, portrait))
    return 0


if __name__ == "__main__":
    sys.exit(main())
