// Recolouring of one picture into many: hue, saturation and brightness shifts in integer
// arithmetic, so that a colour table's triple gives the same bytes on every device.
#pragma once

#include <cstddef>

class ImageColorSpace {
public:
    // Shifts every pixel of a straight run of RGBA bytes in place. hue is in degrees,
    // saturation and brightness in percent. Black pixels and alpha are never touched.
    // Values beyond the ranges the colour tables use are held at them (hue -360..360,
    // saturation and brightness -100..100), so the int arithmetic cannot overflow.
    static void recolourPixels(unsigned char* rgba, size_t pixelCount, int hue, int saturation,
                               int brightness);
};
