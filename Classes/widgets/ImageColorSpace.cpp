#include "widgets/ImageColorSpace.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

inline int clampByte(int c) {
    return c < 0 ? 0 : (c > 255 ? 255 : c);
}

// Divisions by a per-pixel divisor dominate the cost; a multiply by a rounded-up reciprocal
// gives the same truncated quotient for every numerator below 2^16 and divisor 1..255.
struct Reciprocals {
    uint64_t of[256] = {};
    Reciprocals() {
        for (uint64_t d = 1; d < 256; ++d)
            of[d] = ((uint64_t(1) << 32) + d - 1) / d;
    }
};
const Reciprocals kReciprocals;

inline int dividePositive(int n, int d) {
    return static_cast<int>((static_cast<uint64_t>(n) * kReciprocals.of[d]) >> 32);
}

inline int divide(int n, int d) {
    const uint64_t magnitude = static_cast<uint64_t>(n < 0 ? -n : n);
    const int q = static_cast<int>((magnitude * kReciprocals.of[d]) >> 32);
    return n < 0 ? -q : q;
}

// Where max, the new middle value and min go for each sixth of the wheel (0 = max, 1 = middle,
// 2 = min), as R, G, B.
constexpr unsigned char kPlacement[7][3] = {
    {0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}, {0, 1, 2},
};

// The hue turn depends on the pixel only through its own hue (-60..300): the sixth it lands
// in and the unadjusted middle value come from a table built once per call.
struct HueWheel {
    static constexpr int kKeep = -1;  // a turn past the wheel: no row, the colour stays
    signed char sixth[361];
    short middle[361];
    explicit HueWheel(int h) {
        for (int base = -60; base <= 300; ++base) {
            int hue = base + h;
            if (hue < 0) {
                hue += 360;
            } else if (hue > 360) {
                hue -= 360;
            }
            const int k = hue / 60;
            int f = hue % 60;
            if (k % 2 != 0) f = 60 - f;
            sixth[base + 60] = static_cast<signed char>(k >= 0 && k <= 6 ? k : kKeep);
            middle[base + 60] = static_cast<short>((f * 255 + 30) / 60);
        }
    }
};

// s already scaled to -255..255. Everything truncates toward zero on purpose: the colour
// tables were tuned against exactly these bytes. Written with selects rather than branches:
// on varied pictures the branches are a coin toss.
inline void hueSaturation(int& r, int& g, int& b, const HueWheel* wheel, int s) {
    const int max = std::max(r, std::max(g, b));
    const int min = std::min(r, std::min(g, b));
    const int delta = max - min;
    if (delta == 0) return;  // grey has no hue to turn and no saturation to change
    const int sum = max + min;
    const int light = sum / 2;
    // delta > 0 keeps the divisor at 1 or more.
    const int sat = dividePositive(delta * 255, light <= 127 ? sum : 510 - sum);

    if (wheel != nullptr) {
        const bool rMax = r == max, gMax = !rMax && g == max;
        const int diff = rMax ? g - b : (gMax ? b - r : r - g);
        const int base = divide(diff * 60, delta) + (rMax ? 0 : (gMax ? 120 : 240));
        const int k = wheel->sixth[base + 60];
        int m = wheel->middle[base + 60];
        m = m - (m - 128) * (255 - sat) / 255;
        const int d = light - 128;
        const int lifted = m + ((255 - m) * d + 64) / 128;
        const int lowered = m + (m * d) / 128;
        m = clampByte(d > 0 ? lifted : (d < 0 ? lowered : m));
        if (k != HueWheel::kKeep) {
            const int values[3] = {max, m, min};
            r = values[kPlacement[k][0]];
            g = values[kPlacement[k][1]];
            b = values[kPlacement[k][2]];
        }
    }

    if (s != 0) {
        const int factor = s > 0 ? dividePositive(65025, s + sat >= 255 ? sat : 255 - s) - 255 : s;
        r = clampByte(r + (r - light) * factor / 255);
        g = clampByte(g + (g - light) * factor / 255);
        b = clampByte(b + (b - light) * factor / 255);
    }
}

inline int brightenChannel(int c, int a, int v) {
    if (v > 0) return clampByte((c + (255 - c) * v / 255) * a / 255);
    if (v < 0) return clampByte(c + c * v / 255);
    return c;
}

inline size_t slotOf(uint32_t pixel, int bits) {
    return (pixel * 2654435761u) >> (32 - bits);
}

}  // namespace

lace::Image* ImageColorSpace::imageWithHSB(lace::Image* image, int hue, int saturation,
                                           int brightness) {
    if (hue == 0 && saturation == 0 && brightness == 0) return image;
    if (image == nullptr || image->getData() == nullptr) {
        lace::log("Create PixelData error!");
        return nullptr;
    }
    // The result starts as a copy of the input and is shifted in place: one buffer per call.
    auto* result = new lace::Image();
    if (!result->initWithRawData(image->getData(), image->getWidth(), image->getHeight(), false)) {
        result->release();
        lace::log("Create PixelData error!");
        return nullptr;
    }
    recolourPixels(result->getData(), result->getDataLen() / 4, hue, saturation, brightness);
    result->autorelease();
    return result;
}

void ImageColorSpace::recolourPixels(unsigned char* rgba, size_t pixelCount, int hue,
                                     int saturation, int brightness) {
    if (rgba == nullptr) return;
    hue = std::clamp(hue, -360, 360);
    saturation = std::clamp(saturation, -100, 100);
    brightness = std::clamp(brightness, -100, 100);
    const int s = saturation * 255 / 100;
    const int v = brightness * 255 / 100;
    const bool shiftsColour = hue != 0 || s != 0;
    const HueWheel wheelForHue(hue);
    const HueWheel* wheel = hue != 0 ? &wheelForHue : nullptr;

    // The tables below cost about as much as this many pixels done straight.
    constexpr size_t kTableWorthIt = 256 * 256;
    if (pixelCount < kTableWorthIt) {
        for (unsigned char* p = rgba; p < rgba + pixelCount * 4; p += 4) {
            int r = p[0], g = p[1], b = p[2];
            if (r == 0 && g == 0 && b == 0) continue;  // black stays black at any alpha
            if (shiftsColour) hueSaturation(r, g, b, wheel, s);
            p[0] = static_cast<unsigned char>(brightenChannel(r, p[3], v));
            p[1] = static_cast<unsigned char>(brightenChannel(g, p[3], v));
            p[2] = static_cast<unsigned char>(brightenChannel(b, p[3], v));
        }
        return;
    }

    // Brightness depends on the channel and, when lightening, the alpha: one table per call
    // costs less than the arithmetic on a large picture.
    std::vector<unsigned char> brightened(256 * 256);
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c)
            brightened[a * 256 + c] = brightenChannel(c, a, v);
    }

    // Painted pictures hold few distinct colours (fills, soft edges, gentle gradients): a small
    // direct-mapped cache of recent answers saves most of the work. Slot keys start as a value
    // no pixel maps to its own slot with, so an empty slot never answers.
    constexpr int kCacheBits = 12;
    struct Slot {
        uint32_t in, out;
    };
    std::vector<Slot> cache(size_t(1) << kCacheBits, Slot{1, 0});
    cache[slotOf(1, kCacheBits)].in = 0;
    for (size_t i = 0; i < pixelCount; ++i) {
        unsigned char* p = rgba + i * 4;
        uint32_t in;
        std::memcpy(&in, p, 4);
        Slot& slot = cache[slotOf(in, kCacheBits)];
        if (slot.in == in) {
            std::memcpy(p, &slot.out, 4);
            continue;
        }
        int r = p[0], g = p[1], b = p[2];
        const int a = p[3];
        if (r != 0 || g != 0 || b != 0) {
            if (shiftsColour) hueSaturation(r, g, b, wheel, s);
            const unsigned char* row = &brightened[a * 256];
            r = row[r];
            g = row[g];
            b = row[b];
        }
        // Assembled in a register: reading back the bytes just stored would stall the loop.
        const unsigned char out[4] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                      static_cast<unsigned char>(b), static_cast<unsigned char>(a)};
        slot.in = in;
        std::memcpy(&slot.out, out, 4);
        std::memcpy(p, &slot.out, 4);
    }
}
