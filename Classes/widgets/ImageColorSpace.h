// Recolouring of one picture into many: hue, saturation and brightness shifts in integer
// arithmetic, so that a colour table's triple gives the same bytes on every device.
#pragma once

#include <cstddef>

#include "lace/lace.h"

class ImageColorSpace {
public:
    // A new autoreleased RGBA image, not flagged premultiplied, with every pixel shifted; the
    // input itself when all three shifts are 0; null (and a log line) when the input has no
    // pixels. The input is left as it was. Works on the bytes as they are, flagged or not.
    [[nodiscard]] static lace::Image* imageWithHSB(lace::Image* image, int hue, int saturation, int brightness);

    // Shifts every pixel of a straight run of RGBA bytes in place. hue is in degrees,
    // saturation and brightness in percent. Black pixels and alpha are never touched.
    // Values beyond the ranges the colour tables use are held at them (hue -360..360,
    // saturation and brightness -100..100), so the int arithmetic cannot overflow.
    static void recolourPixels(unsigned char* rgba, size_t pixelCount, int hue, int saturation,
                               int brightness);
};
