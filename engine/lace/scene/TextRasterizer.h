// Text laid out and drawn with FreeType into an RGBA picture.
//
// How it works: a font file is read once and kept as a face per path; glyphs
// are rendered once per face and size and kept. Layout breaks the text at
// "\n", then greedily at spaces so that every line fits the box width (a word
// wider than the box is broken between characters); lines are one font line
// height apart, each placed by the horizontal alignment, the block by the
// vertical one. The picture has the box's size (or the text's when the box is
// 0 in that direction) and clips whatever would fall outside it.
//
// The pixels are white with the glyph coverage as alpha, premultiplied
// (r = g = b = a), so a texture of them is drawn with (ONE,
// ONE_MINUS_SRC_ALPHA) and tinted by the vertex colour. A TextStyle may ask for the
// text to shrink rather than overflow its box, and for an outline (FreeType's stroker
// around each glyph, the fill drawn over it), which gives a picture in its own colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lace/base/Color.h"
#include "lace/base/Geometry.h"
#include "lace/scene/TextAlignment.h"

namespace lace {

struct TextBitmap {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // premultiplied, row 0 at the top
    std::vector<std::string> lines;   // the text of each laid-out line
    float lineHeight = 0;
    float fontSize = 0;                 // the size drawn (smaller than asked when shrunk)
    float textWidth = 0, textHeight = 0;  // the laid-out block, outline included
    bool fits = true;  // the block lies inside the box, no word broken (false: clipped or cut)
};

// How a text is drawn beyond its glyphs. With an outline the picture holds its colours
// (fill over outline, premultiplied); without one it is white coverage, as before.
struct TextStyle {
    // Shrink: a text that does not fit its box is drawn smaller, in steps of a twentieth of
    // the size, until its lines (broken only at spaces) and their block fit; never cut.
    bool shrinkToFit = false;
    float outlineWidth = 0;  // the outline's whole width, half of it outside each glyph
    Color3B fill{255, 255, 255};
    Color3B outline{0, 0, 0};
};

class TextRasterizer {
public:
    // fontPath is a full path. False and a log line when the font cannot be used.
    [[nodiscard]] static bool render(const std::string& fontPath, float fontSize,
                                     const std::string& text, const Size& box,
                                     TextHAlignment hAlign, TextVAlignment vAlign, TextBitmap* out);
    [[nodiscard]] static bool render(const std::string& fontPath, float fontSize,
                                     const std::string& text, const Size& box,
                                     TextHAlignment hAlign, TextVAlignment vAlign,
                                     const TextStyle& style, TextBitmap* out);
    // The code points of text the font has no glyph for (tests: every letter a catalogue
    // uses must be in the typeface).
    static std::vector<uint32_t> missingGlyphs(const std::string& fontPath, const std::string& text);
    // Whether the file is a font FreeType can open (the face stays cached).
    static bool isFontUsable(const std::string& fontPath);
    // Drops every cached face and glyph.
    static void purge();
};

}  // namespace lace
