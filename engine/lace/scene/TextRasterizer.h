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
// ONE_MINUS_SRC_ALPHA) and tinted by the vertex colour.
#pragma once

#include <string>
#include <vector>

#include "lace/base/Geometry.h"
#include "lace/scene/TextAlignment.h"

namespace lace {

struct TextBitmap {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // premultiplied, row 0 at the top
    std::vector<std::string> lines;   // the text of each laid-out line
    float lineHeight = 0;
};

class TextRasterizer {
public:
    // fontPath is a full path. False and a log line when the font cannot be used.
    static bool render(const std::string& fontPath, float fontSize, const std::string& text,
                       const Size& box, TextHAlignment hAlign, TextVAlignment vAlign,
                       TextBitmap* out);
    // Whether the file is a font FreeType can open (the face stays cached).
    static bool isFontUsable(const std::string& fontPath);
    // Drops every cached face and glyph.
    static void purge();
};

}  // namespace lace
