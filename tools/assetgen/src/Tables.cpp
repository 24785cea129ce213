/*
 * Looks up lip, frosting, card and mask colours by index and shifts the hue, saturation and
 * brightness of single colours or whole cairo surfaces. Most of the indexed colours are a base
 * colour moved by a table entry, and the index picks both the entry and which of two bases it
 * applies to. The lookups and the surface pass both end in recolourPixel, so an opaque pixel
 * painted in a base colour turns into the very colour the lookup returns for the same shift. The
 * tables are constant and built on first use.
 */
#include "Tables.h"

#include <algorithm>

namespace assetgen {

namespace {
int clamp255(int v) {
    return std::min(255, std::max(0, v));
}

Rgb fromBytes(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

// Rounds the colour to whole bytes first, because recolourPixel works in integers; alpha 255
// treats it as opaque.
Rgb apply(Rgb c, Hsb s) {
    int r = static_cast<int>(c.r * 255 + 0.5), g = static_cast<int>(c.g * 255 + 0.5),
        b = static_cast<int>(c.b * 255 + 0.5);
    recolourPixel(r, g, b, 255, s);
    return fromBytes(r, g, b);
}
}  // namespace

// Bases are mid-saturated, mid-light colours: far from grey, so every shift shows.
Rgb lipBase(int set) {
    return set == 0 ? fromBytes(226, 92, 128) : fromBytes(204, 118, 100);
}
Rgb frostingBase(int set) {
    return set == 0 ? fromBytes(244, 160, 186) : fromBytes(240, 206, 140);
}
Rgb cardBase(int set) {
    return set == 0 ? fromBytes(238, 140, 150) : fromBytes(120, 176, 236);
}

// Entries 0 to 7 shift lip base 0 and entries 8 to 12 shift base 1, so moving an entry across that
// border changes its base too. The zero shifts at 0 and 8 show the bare bases.
const std::array<Hsb, 13>& lipTable() {
    static const std::array<Hsb, 13> t = {{
        {0, 0, 0},       // rose pink
        {18, 15, -5},    // cherry red
        {32, 10, 5},     // coral
        {-28, 10, 0},    // fuchsia
        {-62, -5, -12},  // plum
        {-14, 25, 12},   // candy pink
        {14, 20, -30},   // wine
        {44, -10, 18},   // peach
        {0, 0, 0},       // nude
        {-12, 20, -8},   // rosewood
        {-42, -15, -5},  // mauve
        {10, 25, 10},    // apricot
        {-4, 10, -32},   // cocoa
    }};
    return t;
}

const std::array<Hsb, 23>& frostingTable() {
    static const std::array<Hsb, 23> t = {{
        {0, 0, 0},    {24, 0, 0},   {48, 5, 5},     {80, 0, 5},  {110, -5, 5},   {140, 0, 0},
        {170, 5, 0},  {196, 0, 0},  {220, 5, 0},    {250, 0, 0}, {280, 5, 5},    {310, 10, 0},
        {335, 20, 0}, {0, -45, 20}, {20, 25, -15},  {0, 0, 0},   {-15, 20, -10}, {-25, 15, -45},
        {40, 0, 5},   {90, -10, 5}, {180, -20, 10}, {150, 0, 0}, {0, -60, 25},
    }};
    return t;
}

const std::array<Hsb, 20>& cardTable() {
    static const std::array<Hsb, 20> t = {{
        {0, 0, 0},   {30, 0, 5},   {60, 5, 10},  {100, 0, 0}, {150, 0, 0}, {190, 5, 0}, {230, 0, 5},
        {270, 0, 5}, {310, 10, 0}, {0, -40, 25}, {0, 0, 0},   {36, 0, 0},  {72, 0, 0},  {108, 0, 0},
        {144, 0, 0}, {180, 0, 0},  {216, 0, 0},  {252, 0, 0}, {288, 0, 0}, {324, 0, 0},
    }};
    return t;
}

// Indices past the seventh tone start again, so 7 gives the same tone as 0.
Rgb maskTone(int i) {
    // green clay, rose, aqua, cream, lavender, cucumber, grey clay: none of them the honey of
    // the blonde bride's hair, which the mask lies against
    static const Rgb tones[7] = {hsv(100, 0.35, 0.85), hsv(345, 0.3, 1.0),  hsv(180, 0.4, 0.9),
                                 hsv(30, 0.08, 1.0),   hsv(270, 0.25, 0.95), hsv(130, 0.45, 0.8),
                                 hsv(200, 0.15, 0.75)};
    return tones[i % 7];
}

Rgb lipColour(int i) {
    return apply(lipBase(i < 8 ? 0 : 1), lipTable()[i]);
}
Rgb frostingColour(int i) {
    // These two have no table entry and must return before the lookup, whose last index is 22.
    if (i >= 23) return i == 23 ? fromBytes(250, 244, 236) : fromBytes(150, 96, 70);
    return apply(frostingBase(i < 15 ? 0 : 1), frostingTable()[i]);
}
Rgb cardColour(int i) {
    Hsb s = cardTable()[i];
    // From 10 on only the hue may change, so these cards differ by hue alone.
    if (i >= 10) s.saturation = s.brightness = 0;
    return apply(cardBase(i < 10 ? 0 : 1), s);
}

// Changes the channels in place, each 0 to 255, in the order hue, saturation, brightness. Pure
// black is left as it is, even by a brightening shift. For example 226, 92, 128 with the shift 18,
// 15, -5 becomes 226, 96, 92 after hue, 237, 86, 81 after saturation and 226, 82, 78 after
// brightness.
void recolourPixel(int& R, int& G, int& B, int A, Hsb shift) {
    if (R == 0 && G == 0 && B == 0) return;
    int s = shift.saturation * 255 / 100;
    const int v = shift.brightness * 255 / 100;
    const int h = shift.hue;
    const int mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
    const int delta = mx - mn;
    // A grey has no hue or saturation to shift and would divide by zero below, so it goes straight
    // to brightness.
    if (delta != 0) {
        const int sum = mx + mn, L = sum / 2;
        const int Sat = L <= 127 ? delta * 255 / sum : delta * 255 / (510 - sum);
        if (h != 0) {
            int H;
            if (R == mx)
                H = (G - B) * 60 / delta;
            else if (G == mx)
                H = (B - R) * 60 / delta + 120;
            else
                H = (R - G) * 60 / delta + 240;
            H += h;
            // The hue before the shift lies between -60 and 300, so one turn is enough for shifts
            // from -300 to 420. Exactly 360 is kept and gives sector 6, which the switch treats as
            // sector 0.
            if (H < 0)
                H += 360;
            else if (H > 360)
                H -= 360;
            const int k = H / 60;
            int f = H % 60;
            if (k % 2) f = 60 - f;
            int m = (f * 255 + 30) / 60;
            // The largest and smallest channels keep their values and only change places, so just
            // the middle one is computed: first for a pure hue, then pulled towards 128 as
            // saturation falls, then towards white or black by lightness.
            m = m - (m - 128) * (255 - Sat) / 255;
            const int d = L - 128;
            if (d > 0) m = m + ((255 - m) * d + 64) / 128;
            if (d < 0) m = m + (m * d) / 128;
            m = clamp255(m);
            switch (k) {
                case 0:
                case 6:
                    R = mx, G = m, B = mn;
                    break;
                case 1:
                    R = m, G = mx, B = mn;
                    break;
                case 2:
                    R = mn, G = mx, B = m;
                    break;
                case 3:
                    R = mn, G = m, B = mx;
                    break;
                case 4:
                    R = m, G = mn, B = mx;
                    break;
                default:
                    R = mx, G = mn, B = m;
                    break;
            }
        }
        if (s != 0) {
            if (s > 0) {
                // Turns the percentage into a gain on each channel's distance from L. The gain is
                // capped where saturation would reach full: 38 with Sat 177 gives 65025 / 217 -
                // 255 = 44, so distances grow by 44/255.
                const int divisor = s + Sat >= 255 ? Sat : 255 - s;
                s = divisor ? 65025 / divisor - 255 : 0;
            }
            R = clamp255(R + (R - L) * s / 255);
            G = clamp255(G + (G - L) * s / 255);
            B = clamp255(B + (B - L) * s / 255);
        }
    }
    auto bright = [&](int c) {
        if (v > 0)
            c = (c + (255 - c) * v / 255) * A / 255;
        else if (v < 0)
            c = c + c * v / 255;
        return clamp255(c);
    };
    R = bright(R), G = bright(G), B = bright(B);
}

// Expects a 32-bit image surface with premultiplied alpha. Colours are divided by alpha before the
// shift and multiplied back after it, because hue and lightness must be measured on the true
// colour.
void recolourSurface(cairo_surface_t* surf, Hsb shift) {
    cairo_surface_flush(surf);
    unsigned char* data = cairo_image_surface_get_data(surf);
    const int w = cairo_image_surface_get_width(surf), h = cairo_image_surface_get_height(surf);
    const int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < h; ++y) {
        auto* px = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px[x];
            const int a = static_cast<int>(p >> 24);
            // Fully transparent pixels hold no colour, and the division below needs a nonzero
            // alpha.
            if (!a) continue;
            int r = static_cast<int>((p >> 16) & 255) * 255 / a,
                g = static_cast<int>((p >> 8) & 255) * 255 / a,
                b = static_cast<int>(p & 255) * 255 / a;
            recolourPixel(r, g, b, a, shift);
            px[x] = (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r * a / 255) << 16) |
                    (static_cast<uint32_t>(g * a / 255) << 8) | static_cast<uint32_t>(b * a / 255);
        }
    }
    // Cairo must be told that the pixels were changed behind its back, just as the flush had to
    // finish pending drawing before they were read.
    cairo_surface_mark_dirty(surf);
}

}  // namespace assetgen
