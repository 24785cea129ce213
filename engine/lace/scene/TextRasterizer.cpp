/*
 * Draws UTF-8 text into an RGBA picture with FreeType. render() decodes the text, takes the face
 * and size from a process-wide cache, breaks the lines (again at smaller sizes when the style
 * shrinks), then stamps cached glyph coverage into one or two planes and turns those into pixels.
 * Lengths stay in 26.6 fixed point until pixels are addressed. A face has one active size, the one
 * sizeFor set last, so glyph, kerning and layout calls must follow the sizeFor call for the size
 * they work with.
 */
#include "lace/scene/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include "lace/base/Log.h"
#include "lace/platform/FileUtils.h"

namespace lace {

namespace {

// Sizes are kept in 26.6 fixed point, as FreeType measures.
constexpr long kMaxFontSize26_6 = 1024 * 64;
// Pictures larger than this would be a mistake, not a label.
constexpr long long kMaxPixels = 4096LL * 4096LL;
// A cache that reaches this count is emptied whole and fills again on demand; fills and outlines
// are counted apart.
constexpr size_t kMaxGlyphsPerSize = 1024;
// In pixels. A box side must be below this, so 4096 itself is refused.
constexpr float kMaxSide = 4096;

// One rendered character. The coverage holds width * height bytes without row padding; left and
// top place it against the pen in whole pixels, top counted upwards from the baseline. A character
// without ink, such as a space, has an advance and no coverage.
struct Glyph {
    long advance = 0;  // 26.6
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<unsigned char> coverage;
};

// One face at one size, with what has been rendered of it so far. A lineHeight of 0 marks an entry
// that sizeFor has not filled yet.
struct SizedFace {
    long ascender = 0, lineHeight = 0;  // 26.6
    std::unordered_map<uint32_t, Glyph> glyphs;
    // Outlines by (stroke radius in 26.6, code point): only the coverage is used.
    std::unordered_map<uint64_t, Glyph> outlines;
};

struct Font {
    std::vector<unsigned char> data;  // FreeType reads the face from this memory
    FT_Face face = nullptr;
    // Keyed by the size in 26.6. Map nodes stay in place, so a SizedFace pointer survives further
    // sizes being added and ends only with the font.
    std::map<long, SizedFace> sizes;
    // The destructor body runs before the members go, so the face is closed while its bytes still
    // exist.
    ~Font() {
        if (face) FT_Done_Face(face);
    }
};

// The FreeType instance and the open fonts by path. If FreeType cannot start, ft stays null and
// fontFor gives null for every path.
struct Library {
    FT_Library ft = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts;
    Library() {
        if (FT_Init_FreeType(&ft) != 0) {
            ft = nullptr;
            logWarning("TextRasterizer: FreeType cannot start");
        }
    }
    ~Library() {
        // FT_Done_FreeType also destroys the faces still open, so the fonts must close theirs
        // first or each face would be freed twice.
        fonts.clear();
        if (ft) FT_Done_FreeType(ft);
    }
};

Library& library() {
    static Library lib;
    return lib;
}

// Opens a font on first use and returns the kept one after that. The cache owns the result, which
// is valid until purge(). Failures are not remembered: the next call for that path reads the file
// and logs again.
Font* fontFor(const std::string& path) {
    Library& lib = library();
    if (!lib.ft) return nullptr;
    auto it = lib.fonts.find(path);
    if (it != lib.fonts.end()) return it->second.get();
    auto font = std::make_unique<Font>();
    font->data = FileUtils::getInstance()->getDataFromFile(path);
    if (font->data.empty()) {
        logWarning("TextRasterizer: cannot read font '%s'", path.c_str());
        return nullptr;
    }
    if (FT_New_Memory_Face(lib.ft, font->data.data(), static_cast<FT_Long>(font->data.size()), 0,
                           &font->face) != 0) {
        font->face = nullptr;
        logWarning("TextRasterizer: '%s' is not a font FreeType can read", path.c_str());
        return nullptr;
    }
    // Character lookups go through the active charmap, and the decoded text holds Unicode code
    // points.
    FT_Select_Charmap(font->face, FT_ENCODING_UNICODE);
    Font* raw = font.get();
    lib.fonts.emplace(path, std::move(font));
    return raw;
}

// Makes size26_6 the face's active size and returns its cache entry, or null when FreeType refuses
// the size. The size is set even for a known entry, because another size may have been used on the
// face since.
[[nodiscard]] SizedFace* sizeFor(Font* font, long size26_6) {
    auto it = font->sizes.find(size26_6);
    if (it == font->sizes.end()) it = font->sizes.emplace(size26_6, SizedFace()).first;
    // At 72 dpi a point is a pixel, so font sizes are in pixels; width 0 means the same as the
    // height.
    if (FT_Set_Char_Size(font->face, 0, size26_6, 72, 72) != 0) return nullptr;
    SizedFace& s = it->second;
    if (s.lineHeight == 0) {
        const FT_Size_Metrics& m = font->face->size->metrics;
        s.ascender = m.ascender;
        // A font that reports no line height gets the font size instead, which also keeps the 0
        // mark from staying set.
        s.lineHeight = m.height > 0 ? m.height : size26_6;
    }
    return &s;
}

// A rendered bitmap's coverage into the glyph (none for a bitmap FreeType left empty).
void copyCoverage(const FT_Bitmap& bm, int left, int top, Glyph* g) {
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || !bm.buffer) return;
    g->left = left;
    g->top = top;
    g->width = static_cast<int>(bm.width);
    g->height = static_cast<int>(bm.rows);
    g->coverage.resize(size_t(g->width) * size_t(g->height));
    for (int y = 0; y < g->height; ++y) {
        // Rows are copied one at a time because the pitch, in bytes, may be larger than the width.
        const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
        std::copy(row, row + g->width, g->coverage.begin() + long(y) * g->width);
    }
}

// The reference holds until the cache is emptied, which any later glyphFor call on this size may
// do, so copy what must outlast one. A character that fails to load is kept as an empty glyph with
// no advance and is not tried again.
const Glyph& glyphFor(Font* font, SizedFace* size, uint32_t codepoint) {
    auto it = size->glyphs.find(codepoint);
    if (it != size->glyphs.end()) return it->second;
    if (size->glyphs.size() >= kMaxGlyphsPerSize) size->glyphs.clear();
    Glyph g;
    if (FT_Load_Char(font->face, codepoint, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = font->face->glyph;
        g.advance = slot->advance.x;
        copyCoverage(slot->bitmap, slot->bitmap_left, slot->bitmap_top, &g);
    }
    return size->glyphs.emplace(codepoint, std::move(g)).first->second;
}

// The glyph's outline stroked by radius (26.6) and filled: the glyph grown by the radius.
const Glyph& outlineFor(Font* font, SizedFace* size, uint32_t codepoint, long radius) {
    // Radius in the upper half, code point in the lower, so one character can be kept with several
    // outline widths.
    const uint64_t key = uint64_t(radius) << 32 | codepoint;
    auto it = size->outlines.find(key);
    if (it != size->outlines.end()) return it->second;
    if (size->outlines.size() >= kMaxGlyphsPerSize) size->outlines.clear();
    // The advance stays 0 here; the pen is moved by the fill glyph's advance.
    Glyph g;
    FT_Stroker stroker = nullptr;
    FT_Glyph glyph = nullptr;
    // Stroking needs the vector outline, hence no embedded bitmaps. If a step fails, the empty
    // glyph is cached and the character is drawn without a rim.
    if (FT_Load_Char(font->face, codepoint, FT_LOAD_NO_BITMAP) == 0 &&
        font->face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
        FT_Stroker_New(library().ft, &stroker) == 0 &&
        FT_Get_Glyph(font->face->glyph, &glyph) == 0) {
        FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // Only the outside border is kept. Both calls replace glyph with their result and destroy
        // the one before, so the single FT_Done_Glyph below frees whatever is left.
        if (FT_Glyph_StrokeBorder(&glyph, stroker, false, true) == 0 &&
            FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
            auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
            copyCoverage(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top, &g);
        }
    }
    if (glyph) FT_Done_Glyph(glyph);
    if (stroker) FT_Stroker_Done(stroker);
    return size->outlines.emplace(key, std::move(g)).first->second;
}

// UTF-8 to code points; a broken sequence becomes U+FFFD rather than ending the text.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Continuation bytes expected after this lead byte; -1 for a byte that cannot start a
        // sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes.
        // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= s.size()) {
                ok = false;
                break;
            }
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so what follows is decoded afresh: C3 41 becomes
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Writes code points [from, to) back as UTF-8, to report each line's text. A broken byte in the
// input comes out as the three bytes of U+FFFD.
std::string encodeUtf8(const std::vector<uint32_t>& cps, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) {
        uint32_t c = cps[i];
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

struct Line {
    size_t from = 0, to = 0;  // code point range, trailing spaces excluded
    long width = 0;           // 26.6
};

// Measures and breaks one text at one size. It keeps a reference to the text and the two pointers,
// so all of them must outlive it, and the face must still be at this size.
class Layout {
public:
    Layout(Font* font, SizedFace* size, const std::vector<uint32_t>& text)
        : _font(font), _size(size), _text(text) {}

    // Advance of character i plus its kerning against the one before it, which is usually negative
    // and draws the pair together.
    long advance(size_t i) {
        long a = glyphFor(_font, _size, _text[i]).advance;
        if (i > 0 && FT_HAS_KERNING(_font->face)) {
            FT_Vector k{0, 0};
            FT_UInt left = FT_Get_Char_Index(_font->face, _text[i - 1]);
            FT_UInt right = FT_Get_Char_Index(_font->face, _text[i]);
            if (FT_Get_Kerning(_font->face, left, right, FT_KERNING_DEFAULT, &k) == 0) a += k.x;
        }
        return a;
    }

    // Width of [from, to) as a line of its own: the first character has no left neighbour and so
    // takes no kerning. The drawing loop in render follows the same rule, which keeps alignment
    // exact.
    long width(size_t from, size_t to) {
        long w = 0;
        for (size_t i = from; i < to; ++i)
            w += (i == from ? glyphFor(_font, _size, _text[i]).advance : advance(i));
        return w;
    }

    // Greedy breaking: as many words as fit the width (0 = no limit). A word wider than
    // the width alone is cut where it stops fitting, and `cutWord` says so.
    std::vector<Line> breakLines(long maxWidth) {
        std::vector<Line> lines;
        size_t i = 0;
        const size_t n = _text.size();
        while (true) {
            size_t end = i;
            while (end < n && _text[end] != '\n')
                ++end;
            breakParagraph(i, end, maxWidth, &lines);
            // Tested after the paragraph is laid out, so empty text gives one empty line and "a\n"
            // gives two lines.
            if (end >= n) break;
            i = end + 1;
        }
        return lines;
    }

private:
    // Breaks one paragraph, which holds no newline. With characters 10 px wide and a limit of 50
    // px, "ab cd ef" measures 20, 50 and 80 px word by word: the first line takes "ab cd" and the
    // second "ef".
    void breakParagraph(size_t from, size_t to, long maxWidth, std::vector<Line>* lines) {
        if (from == to) {
            lines->push_back(Line{from, to, 0});
            return;
        }
        size_t lineStart = from;
        while (lineStart < to) {
            size_t lineEnd = lineStart;  // end of the last word that fits
            size_t i = lineStart;
            while (i < to) {
                size_t wordEnd = i;
                while (wordEnd < to && _text[wordEnd] != ' ')
                    ++wordEnd;
                // Measured from the line's start rather than summed by word, so the spaces and
                // kerning between words count.
                if (maxWidth > 0 && width(lineStart, wordEnd) > maxWidth) {
                    if (lineEnd == lineStart) {
                        // The first word alone is too wide: cut it where it stops fitting.
                        cutWord = true;
                        // At least one character goes on each line, however narrow the box, so the
                        // loop always advances. At 10 px each in 25 px, "abcdef" becomes "ab",
                        // "cd", "ef".
                        size_t cut = lineStart + 1;
                        while (cut < wordEnd && width(lineStart, cut + 1) <= maxWidth)
                            ++cut;
                        lineEnd = cut;
                    }
                    break;
                }
                lineEnd = wordEnd;
                i = wordEnd;
                while (i < to && _text[i] == ' ')
                    ++i;
            }
            size_t visibleEnd = lineEnd;
            while (visibleEnd > lineStart && _text[visibleEnd - 1] == ' ')
                --visibleEnd;
            lines->push_back(Line{lineStart, visibleEnd, width(lineStart, visibleEnd)});
            // Spaces at the break belong to neither line.
            size_t next = lineEnd;
            while (next < to && _text[next] == ' ')
                ++next;
            if (next == lineStart) next = lineStart + 1;  // never loop on the same place
            lineStart = next;
        }
    }

    Font* _font;
    SizedFace* _size;
    const std::vector<uint32_t>& _text;

public:
    bool cutWord = false;
};

// Rounds 26.6 up to whole pixels: 64 gives 1, 65 gives 2.
long ceil26_6(long v) {
    return (v + 63) >> 6;
}

}  // namespace

bool TextRasterizer::isFontUsable(const std::string& fontPath) {
    return fontFor(fontPath) != nullptr;
}

// Ends every Font and SizedFace pointer handed out before. FreeType itself stays started, and the
// next use reads the font file again.
void TextRasterizer::purge() {
    library().fonts.clear();
}

// Lists each missing character once, in order of first appearance. Without a usable font the whole
// decoded text comes back, repeats and spaces included.
std::vector<uint32_t> TextRasterizer::missingGlyphs(const std::string& fontPath,
                                                    const std::string& text) {
    std::vector<uint32_t> missing;
    Font* font = fontFor(fontPath);
    if (!font) return decodeUtf8(text);
    for (uint32_t cp : decodeUtf8(text)) {
        if (cp == '\n' || cp == ' ') continue;
        // Index 0 is the font's "missing glyph", which is what a character outside the charmap
        // maps to.
        if (FT_Get_Char_Index(font->face, cp) == 0 &&
            std::find(missing.begin(), missing.end(), cp) == missing.end())
            missing.push_back(cp);
    }
    return missing;
}

bool TextRasterizer::render(const std::string& fontPath, float fontSize, const std::string& text,
                            const Size& box, TextHAlignment hAlign, TextVAlignment vAlign,
                            TextBitmap* out) {
    return render(fontPath, fontSize, text, box, hAlign, vAlign, TextStyle(), out);
}

// Every failure returns before out is filled, so the caller then holds a blank TextBitmap.
bool TextRasterizer::render(const std::string& fontPath, float fontSize, const std::string& text,
                            const Size& box, TextHAlignment hAlign, TextVAlignment vAlign,
                            const TextStyle& style, TextBitmap* out) {
    *out = TextBitmap();
    Font* font = fontFor(fontPath);
    if (!font) return false;
    // Written as a negated comparison so that NaN is refused too.
    if (!(fontSize > 0) || !std::isfinite(fontSize)) {
        logWarning("TextRasterizer: bad font size %g", static_cast<double>(fontSize));
        return false;
    }
    // NaN fails here as well, before the sides are converted to integers.
    if (!(box.width < kMaxSide) || !(box.height < kMaxSide)) {
        logWarning("TextRasterizer: text box of %gx%g is too large", double(box.width),
                   double(box.height));
        return false;
    }
    const float outlineWidth =
        std::isfinite(style.outlineWidth) ? std::clamp(style.outlineWidth, 0.0f, 64.0f) : 0.0f;
    // Half the outline lies outside each glyph: the text keeps that margin inside its box.
    const long pad = std::lround(std::ceil(outlineWidth / 2));
    // Fractions round up, 100.2 to 101; a side of 0 or less takes its size from the text.
    const long boxW = box.width > 0 ? std::lround(std::ceil(box.width)) : 0;
    const long boxH = box.height > 0 ? std::lround(std::ceil(box.height)) : 0;
    // What the pad leaves for the text: a 100 px box with a 3 px outline has a pad of 2 and room
    // for 96. The floor of 1 matters because 0 would mean no limit.
    const long roomW = boxW > 0 ? std::max(1L, boxW - 2 * pad) : 0;
    const long roomH = boxH > 0 ? std::max(1L, boxH - 2 * pad) : 0;
    std::vector<uint32_t> cps = decodeUtf8(text);

    // The size asked for, and when shrinking, a twentieth smaller each step until it fits.
    float drawn = std::clamp(fontSize, 1.0f, float(kMaxFontSize26_6 / 64));
    // Fixed from the starting size: 2 px steps from 40, but 0.5 rather than 0.4 from 8.
    const float step = std::max(drawn / 20, 0.5f);
    long size26_6 = 0;
    SizedFace* size = nullptr;
    std::vector<Line> lines;
    bool cutWord = false;
    long widest = 0, blockHeight = 0;
    while (true) {
        // Clamped as a float first: a huge size must not overflow the conversion.
        size26_6 = std::lround(drawn * 64);
        size = sizeFor(font, size26_6);
        if (!size) {
            logWarning("TextRasterizer: '%s' has no size %g", fontPath.c_str(),
                       static_cast<double>(drawn));
            return false;
        }
        Layout layout(font, size, cps);
        lines = layout.breakLines(roomW * 64);
        cutWord = layout.cutWord;
        widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, l.width);
        blockHeight = size->lineHeight * long(lines.size());
        // Without a cut word every line is already within the room's width, so only the height is
        // left to test.
        const bool fits = !cutWord && (roomH == 0 || blockHeight <= roomH * 64);
        // Shrinking stops before the size would drop below 1. The last layout is then drawn as it
        // is, and out->fits reports the result.
        if (fits || !style.shrinkToFit || drawn - step < 1.0f) break;
        drawn -= step;
    }
    const long lineHeight = size->lineHeight;
    // The face is still at the size the loop ended on, so this layout measures the same advances
    // the lines were broken with.
    Layout layout(font, size, cps);
    // Without a box the picture wraps the text and its pad. Empty text with no outline then has a
    // width of 0 and still succeeds, with no pixels.
    long w = boxW > 0 ? boxW : ceil26_6(widest) + 2 * pad;
    long h = boxH > 0 ? boxH : ceil26_6(blockHeight) + 2 * pad;
    // A side without a box grows with the text, so the area is checked before anything is
    // allocated.
    if (w * h > kMaxPixels) {
        logWarning("TextRasterizer: text picture of %ldx%ld is too large", w, h);
        return false;
    }
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    out->lineHeight = float(lineHeight) / 64.0f;
    out->fontSize = drawn;
    out->textWidth = float(widest) / 64.0f + float(2 * pad);
    out->textHeight = float(blockHeight) / 64.0f + float(2 * pad);
    // The slack absorbs float rounding. The pad counts here, so an outline too thick for a tiny
    // box is reported even if the text fitted its room.
    out->fits = !cutWord && (boxW == 0 || out->textWidth <= float(boxW) + 0.01f) &&
                (boxH == 0 || out->textHeight <= float(boxH) + 0.01f);
    out->rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (const Line& l : lines)
        out->lines.push_back(encodeUtf8(cps, l.from, l.to));

    // Coverage planes: the fill, and the outline under it when there is one.
    const bool outlined = outlineWidth > 0;
    std::vector<unsigned char> fill(size_t(w) * size_t(h), 0), rim;
    if (outlined) rim.assign(fill.size(), 0);
    const long radius = std::lround(outlineWidth / 2 * 64);
    // Copies a glyph into a plane with its top left at (gx, gy), dropping pixels outside the
    // picture.
    auto stamp = [&](std::vector<unsigned char>& plane, const Glyph& g, long gx, long gy) {
        for (int y = 0; y < g.height; ++y) {
            long py = gy + y;
            if (py < 0 || py >= h) continue;
            for (int x = 0; x < g.width; ++x) {
                long px = gx + x;
                if (px < 0 || px >= w) continue;
                unsigned char a = g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
                unsigned char& d = plane[size_t(py) * size_t(w) + size_t(px)];
                // Neighbouring glyphs may overlap by a pixel: keep the stronger coverage.
                if (a > d) d = a;
            }
        }
    };

    const long innerW = w - 2 * pad, innerH = h - 2 * pad;
    long top = pad * 64;  // 26.6, from the picture's top edge down to the first line's top
    // For a picture 100 px high, a pad of 2 and a block of 40 px, the block starts at 2 px for
    // TOP, 30 for CENTER and 58 for BOTTOM. A block taller than the picture makes top negative
    // when centred, and both ends are clipped.
    if (vAlign == TextVAlignment::CENTER) top = (h * 64 - blockHeight) / 2;
    if (vAlign == TextVAlignment::BOTTOM) top = (pad + innerH) * 64 - blockHeight;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        long penX = pad * 64;
        if (hAlign == TextHAlignment::CENTER) penX = (w * 64 - l.width) / 2;
        if (hAlign == TextHAlignment::RIGHT) penX = (pad + innerW) * 64 - l.width;
        // Glyphs hang from the baseline, which lies one ascender below the line's top.
        long baseline = top + long(li) * lineHeight + size->ascender;
        for (size_t i = l.from; i < l.to; ++i) {
            // The difference is the kerning alone. It is applied before the glyph is placed, and
            // the advance after it.
            if (i > l.from) penX += layout.advance(i) - glyphFor(font, size, cps[i]).advance;
            const Glyph& g = glyphFor(font, size, cps[i]);
            // The pen is floored to a whole pixel, since each glyph was rendered once at a pixel
            // boundary. Its top is measured upwards while picture rows run down, hence the
            // subtraction.
            stamp(fill, g, (penX >> 6) + g.left, (baseline >> 6) - g.top);
            if (outlined) {
                const Glyph& o = outlineFor(font, size, cps[i], radius);
                // The same pen position serves both planes: the outline's own left and top already
                // include its growth on each side.
                stamp(rim, o, (penX >> 6) + o.left, (baseline >> 6) - o.top);
            }
            penX += g.advance;
        }
    }
    for (size_t i = 0; i < fill.size(); ++i) {
        unsigned char* d = &out->rgba[i * 4];
        if (!outlined) {
            // White times coverage, premultiplied; style.fill has no effect without an outline.
            d[0] = d[1] = d[2] = d[3] = fill[i];
            continue;
        }
        // Fill over outline, premultiplied: c = fill·f + outline·o·(1 − f).
        const unsigned f = fill[i], o = rim[i], under = o * (255 - f);
        // 65025 is 255 * 255, and 32512 is half of it, for rounding. White fill over a black
        // outline with f = 128 and o = 255 gives a colour of 128 and an alpha of 255.
        auto mix = [&](unsigned fc, unsigned oc) {
            return static_cast<unsigned char>((fc * f * 255 + oc * under + 32512) / 65025);
        };
        d[0] = mix(style.fill.r, style.outline.r);
        d[1] = mix(style.fill.g, style.outline.g);
        d[2] = mix(style.fill.b, style.outline.b);
        d[3] = static_cast<unsigned char>((f * 255 + under + 127) / 255);
    }
    return true;
}

}  // namespace lace
