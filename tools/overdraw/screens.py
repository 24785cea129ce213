#!/usr/bin/env python3
"""The covered area of each screen of a seeded autoplay, from its trace's frame rows.

usage: orvanta --headless --autoplay --seed 7 --draw-every-frame --trace T.jsonl ...
       tools/overdraw/screens.py T.jsonl [WxH]      (the frame, 1080x1920 unless given)

Each drawn frame's row says the area its quads covered ("covered", in pixels); divided by the
frame's pixels it is the frame's overdraw. A frame belongs to the screen the autoplay's last
step (its "Autoplay: ..." log line) leaves on show; per screen the largest and the mean.
"""
import json
import re
import sys

# The autoplay's log lines (after "Autoplay: "), first match wins, and the screen they leave.
SCREENS = [
    (r"^tap start", "couple picker"),
    (r"^tap the first (bride|groom)|^tap next to the map|^tap next after grooming|^the made-up", "map"),
    (r"^tap the church|^tap the first groom", "map, dialog"),
    (r"^tap yes, prepare", "couple picker"),
    (r"^tap the makeup house|^the makeup screen|headband|cleaner|^drag the shower", "makeup 0: clean"),
    (r"^the shower over|^tap next after the cleaning|face mask|mask brush", "makeup 1: face mask"),
    (r"^tap an eye mask", "makeup 2: eye mask"),
    (r"^tap next after the eye mask|^drag the rinse", "makeup 3: rinse and peel"),
    (r"^the rinse shower over|^tap next after the rinse|^the makeup bar|blusher|eyeliner|eye shadow"
     r"|lipstick|mascara", "makeup 4: paint"),
    (r"^tap yes, decorate|^the grooming screen|scissors|shaver|foam", "grooming"),
    (r"^tap the dress house|^the rail for|^tap a garment", "dress-up rail"),
    (r"accessor|^tap an item of category", "dress-up accessories"),
    (r"^tap the cake house|^the cake screen|^tap a cake", "cake chooser"),
    (r"^tap the category of an? (frosting|icing|extra|topper)|^tap the category of another", "cake, grid open"),
    (r"^tap (a frosting|an icing|an extra|another extra|a topper)|^drag the (frosting|topper)", "cake, grid closed"),
    (r"^tap next: the cake is kept", "cake kept"),
    (r"^tap the card house|^the card screen|^tap a card at", "card chooser"),
    (r"^tap the category of a (card|sticker)", "card, grid open"),
    (r"^tap a (card background|card colour|card extra|sticker)|^drag the (colour|sticker)", "card, grid closed"),
    (r"^tap next: the card is kept", "card kept"),
    (r"^the march", "ceremony"),
    (r"^tap back to the ceremony|^the ceremony again", "ceremony"),
    (r"^tap the camera button|^tap the shutter|^the photo in the booth", "booth"),
    (r"booth's favorites|keep the photo", "booth, dialog"),
    (r"^tap the menu's|the ceremony( to the album)?$|keep the ceremony|copy the ceremony", "ceremony, dialog"),
]


def screen_of(text):
    for pattern, name in SCREENS:
        if re.search(pattern, text):
            return name
    return None


def main():
    trace = sys.argv[1]
    w, h = (int(v) for v in (sys.argv[2] if len(sys.argv) > 2 else "1080x1920").split("x"))
    frame = float(w * h)
    screen = "loading and menu"
    seen = {}
    order = []
    for line in open(trace):
        row = json.loads(line)
        if row.get("kind") == "log" and row.get("text", "").startswith("Autoplay: "):
            name = screen_of(row["text"][len("Autoplay: "):])
            if name:
                screen = name
        elif row.get("kind") == "frame":
            if screen not in seen:
                seen[screen] = []
                order.append(screen)
            seen[screen].append(row["covered"] / frame)
    print("%-26s %6s %6s %6s" % ("screen", "most", "mean", "frames"))
    for name in order:
        c = seen[name]
        print("%-26s %6.2f %6.2f %6d" % (name, max(c), sum(c) / len(c), len(c)))


if __name__ == "__main__":
    main()
