/*
 * Turns a UTF-8 string into a premultiplied RGBA picture, keeping opened fonts and rendered glyphs
 * between calls in one process-wide library. A render call finds the font, selects the size on its
 * face, decodes the text, breaks it into lines, fixes the picture's size and then copies glyph
 * coverage into it. Measuring and drawing use the same cached advances, so a line is drawn as wide
 * as it was measured. Positions stay in 26.6 units, 64 to the pixel, until a glyph is placed. The
 * caches have no lock, so calls must not overlap between threads.
 */
#include "lace/scene/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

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
constexpr size_t kMaxGlyphsPerSize = 1024;
constexpr float kMaxSide = 4096;

struct Glyph {
    long advance = 0;  // 26.6
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<unsigned char> coverage;
};

struct SizedFace {
    long ascender = 0, lineHeight = 0;  // 26.6
    std::unordered_map<uint32_t, Glyph> glyphs;
};

// The destructor body runs before the members go, so the face is closed while the bytes it reads
// are still there.
struct Font {
    std::vector<unsigned char> data;  // FreeType reads the face from this memory
    FT_Face face = nullptr;
    std::map<long, SizedFace> sizes;
    ~Font() {
        if (face) FT_Done_Face(face);
    }
};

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
        // Faces must go first: FT_Done_FreeType also frees the library's faces, and ~Font would
        // then close them a second time.
        fonts.clear();
        if (ft) FT_Done_FreeType(ft);
    }
};

Library& library() {
    static Library lib;
    return lib;
}

// The map owns fonts through unique_ptr, so the returned pointer survives later insertions and
// ends with purge or program exit. Only successes are stored: a path that failed is read, and
// logged, again at the next call.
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
    FT_Select_Charmap(font->face, FT_ENCODING_UNICODE);
    Font* raw = font.get();
    lib.fonts.emplace(path, std::move(font));
    return raw;
}

// Must run before glyphs of this size are loaded: the face has one active size, and glyphFor
// renders at whichever was set last. So the size is set again even when the entry is already
// cached.
SizedFace* sizeFor(Font* font, long size26_6) {
    auto it = font->sizes.find(size26_6);
    if (it == font->sizes.end()) it = font->sizes.emplace(size26_6, SizedFace()).first;
    if (FT_Set_Char_Size(font->face, 0, size26_6, 72, 72) != 0) return nullptr;
    SizedFace& s = it->second;
    // A zero line height marks an entry whose metrics have not been read. A font that reports no
    // height gets the character size as its line height.
    if (s.lineHeight == 0) {
        const FT_Size_Metrics& m = font->face->size->metrics;
        s.ascender = m.ascender;
        s.lineHeight = m.height > 0 ? m.height : size26_6;
    }
    return &s;
}

// The reference lasts until a new glyph is added to a full cache, which empties the whole map
// first, so finish with it before asking for another glyph. A glyph that fails to load is stored
// empty with advance 0: it takes no room and is not tried again while cached.
const Glyph& glyphFor(Font* font, SizedFace* size, uint32_t codepoint) {
    auto it = size->glyphs.find(codepoint);
    if (it != size->glyphs.end()) return it->second;
    if (size->glyphs.size() >= kMaxGlyphsPerSize) size->glyphs.clear();
    Glyph g;
    if (FT_Load_Char(font->face, codepoint, FT_LOAD_RENDER) == 0) {
        FT_GlyphSlot slot = font->face->glyph;
        g.advance = slot->advance.x;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.buffer) {
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(bm.width);
            g.height = static_cast<int>(bm.rows);
            g.coverage.resize(size_t(g.width) * size_t(g.height));
            for (int y = 0; y < g.height; ++y) {
                // FreeType's rows may be padded, pitch being the step from one to the next, so
                // they are copied one by one into a tight width-by-height array.
                const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
                std::copy(row, row + g.width, g.coverage.begin() + long(y) * g.width);
            }
        }
    }
    return size->glyphs.emplace(codepoint, std::move(g)).first->second;
}

// UTF-8 to code points; a broken sequence becomes U+FFFD rather than ending the text.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes, -1 for a byte that cannot start a
        // sequence. For E2 82 AC it is 2; the mask 0x0F leaves 2, and two steps of six bits make
        // 0x82, then 0x20AC.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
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
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh: C3
            // 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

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

class Layout {
public:
    Layout(Font* font, SizedFace* size, const std::vector<uint32_t>& text)
        : _font(font), _size(size), _text(text) {}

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

    // The first glyph has no left neighbour on its line, so its kerning with the code point before
    // it is left out; later glyphs count theirs as space in front of them.
    long width(size_t from, size_t to) {
        long w = 0;
        for (size_t i = from; i < to; ++i)
            w += (i == from ? glyphFor(_font, _size, _text[i]).advance : advance(i));
        return w;
    }

    // Greedy breaking: as many words as fit the width (0 = no limit).
    std::vector<Line> breakLines(long maxWidth) {
        std::vector<Line> lines;
        size_t i = 0;
        const size_t n = _text.size();
        // Each pass takes the text up to the next newline. Empty text gives one empty line, and
        // "a\n" gives two, the second empty.
        while (true) {
            size_t end = i;
            while (end < n && _text[end] != '\n')
                ++end;
            breakParagraph(i, end, maxWidth, &lines);
            if (end >= n) break;
            i = end + 1;
        }
        return lines;
    }

private:
    // Each pass of the outer loop emits one line, growing it word by word until the next would
    // exceed maxWidth. If every character is 1 wide and the limit is 6, "aaa bb cc" measures 3,
    // then 6, which still fits, then 9; the line ends at 6 and the next starts at 7.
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
                if (maxWidth > 0 && width(lineStart, wordEnd) > maxWidth) {
                    if (lineEnd == lineStart) {
                        // The first word alone is too wide: cut it where it stops fitting.
                        size_t cut = lineStart + 1;
                        // cut starts one past lineStart, so a line takes at least one character
                        // even if that is wider than the box. With a limit of 3, "abcdefgh"
                        // becomes abc, def and gh.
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
            // Spaces at the break belong to neither line, and those ending a paragraph add no
            // empty line.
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
};

// Rounds up to whole pixels: 64 gives 1, 65 gives 2.
long ceil26_6(long v) {
    return (v + 63) >> 6;
}

}  // namespace

bool TextRasterizer::isFontUsable(const std::string& fontPath) {
    return fontFor(fontPath) != nullptr;
}

void TextRasterizer::purge() {
    library().fonts.clear();
}

// out is reset first and filled only after the last check, so a false return leaves it empty.
bool TextRasterizer::render(const std::string& fontPath, float fontSize, const std::string& text,
                            const Size& box, TextHAlignment hAlign, TextVAlignment vAlign,
                            TextBitmap* out) {
    *out = TextBitmap();
    Font* font = fontFor(fontPath);
    if (!font) return false;
    if (!(fontSize > 0) || !std::isfinite(fontSize)) {
        logWarning("TextRasterizer: bad font size %g", static_cast<double>(fontSize));
        return false;
    }
    // Clamped as a float first: a huge size must not overflow the conversion.
    long size26_6 = std::lround(std::clamp(fontSize, 1.0f, float(kMaxFontSize26_6 / 64)) * 64);
    SizedFace* size = sizeFor(font, size26_6);
    if (!size) {
        logWarning("TextRasterizer: '%s' has no size %g", fontPath.c_str(),
                   static_cast<double>(fontSize));
        return false;
    }

    std::vector<uint32_t> cps = decodeUtf8(text);
    Layout layout(font, size, cps);
    // The negated tests also refuse NaN, and run before the conversion to long. A negative side
    // passes and counts as 0 below.
    if (!(box.width < kMaxSide) || !(box.height < kMaxSide)) {
        logWarning("TextRasterizer: text box of %gx%g is too large", double(box.width),
                   double(box.height));
        return false;
    }
    const long boxW = box.width > 0 ? std::lround(std::ceil(box.width)) : 0;
    const long boxH = box.height > 0 ? std::lround(std::ceil(box.height)) : 0;
    std::vector<Line> lines = layout.breakLines(boxW * 64);

    long widest = 0;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    const long lineHeight = size->lineHeight;
    const long blockHeight = lineHeight * long(lines.size());
    long w = boxW > 0 ? boxW : ceil26_6(widest);
    long h = boxH > 0 ? boxH : ceil26_6(blockHeight);
    if (w * h > kMaxPixels) {
        logWarning("TextRasterizer: text picture of %ldx%ld is too large", w, h);
        return false;
    }
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    out->lineHeight = float(lineHeight) / 64.0f;
    out->rgba.assign(size_t(w) * size_t(h) * 4, 0);
    for (const Line& l : lines)
        out->lines.push_back(encodeUtf8(cps, l.from, l.to));

    long top = 0;  // 26.6, from the picture's top edge down to the first line's top
    // A block taller than the picture makes top negative, so the overflow is cut at both ends here
    // and at the top for BOTTOM. With h 100 and two lines of 20 pixels, (6400 - 2560) / 2 is 1920,
    // a margin of 30 pixels.
    if (vAlign == TextVAlignment::CENTER) top = (h * 64 - blockHeight) / 2;
    if (vAlign == TextVAlignment::BOTTOM) top = h * 64 - blockHeight;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        long penX = 0;
        if (hAlign == TextHAlignment::CENTER) penX = (w * 64 - l.width) / 2;
        if (hAlign == TextHAlignment::RIGHT) penX = w * 64 - l.width;
        long baseline = top + long(li) * lineHeight + size->ascender;
        for (size_t i = l.from; i < l.to; ++i) {
            // The glyph's own advance is added after drawing, so it is taken off here to leave
            // just the kerning.
            if (i > l.from) penX += layout.advance(i) - glyphFor(font, size, cps[i]).advance;
            const Glyph& g = glyphFor(font, size, cps[i]);
            // left runs from the pen to the bitmap's first column and top from the baseline up to
            // its first row, hence the minus: baseline pixel 15 with top 12 starts at row 3.
            long gx = (penX >> 6) + g.left;
            long gy = (baseline >> 6) - g.top;
            for (int y = 0; y < g.height; ++y) {
                long py = gy + y;
                if (py < 0 || py >= h) continue;
                for (int x = 0; x < g.width; ++x) {
                    long px = gx + x;
                    if (px < 0 || px >= w) continue;
                    unsigned char a = g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
                    unsigned char* d = &out->rgba[(size_t(py) * size_t(w) + size_t(px)) * 4];
                    // Neighbouring glyphs may overlap by a pixel: keep the stronger coverage.
                    if (a > d[3]) d[0] = d[1] = d[2] = d[3] = a;
                }
            }
            penX += g.advance;
        }
    }
    return true;
}

}  // namespace lace
