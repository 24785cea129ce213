#!/usr/bin/python3
"""The game's typeface cut to the letters its twelve languages write.

usage: subset_font.py FONT LICENCE OUT_FONT OUT_LICENCE

The whole face is 681 KB, half of the web page's first download once gzipped; the letters
the catalogues use (Latin with its European accents, the Cyrillic of Russian and Ukrainian)
are a tenth of it. Outlines and hinting are kept, so every kept letter draws as before.
The licence reserves the face's name for the unmodified font, so the cut one is renamed.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Basic Latin, Latin-1 and Latin Extended-A (every Western European, Polish and Turkish
# letter), basic Cyrillic with Ukrainian's ґ, the common punctuation and the euro sign.
UNICODES = ("U+0020-007E,U+00A0-017F,U+0400-045F,U+0490-0491,U+2010-2027,U+2030-203A,"
            "U+20AC,U+2122,U+FFFD")
FAMILY = "Orvanta Letters"
# The name records that name the face; the copyright, trademark and licence records stay.
NAMES = (1, 3, 4, 6, 16, 17, 18, 21, 22)


def main(font_path, licence_path, out_font, out_licence):
    options = subset.Options()
    options.layout_features = ["kern", "liga", "ccmp", "locl", "mark", "mkmk"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = TTFont(font_path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=subset.parse_unicodes(UNICODES))
    subsetter.subset(font)
    style = font["name"].getDebugName(2) or "Regular"
    for record in list(font["name"].names):
        if record.nameID not in NAMES:
            continue
        if record.nameID in (1, 16, 21):
            text = FAMILY
        elif record.nameID in (2, 17, 22):
            text = style
        elif record.nameID == 6:
            text = FAMILY.replace(" ", "") + "-" + style.replace(" ", "")
        else:
            text = FAMILY + " " + style
        record.string = text
    font.save(out_font)
    with open(licence_path, encoding="utf-8") as f:
        licence = f.read()
    with open(out_licence, "w", encoding="utf-8") as f:
        f.write("The game's font file is a subset of Andika Bold (the letters of the game's\n"
                "twelve languages), renamed \"" + FAMILY + "\" as the licence below asks of a\n"
                "modified version. It is under the same licence.\n\n" + licence)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
