// The program's icon: the title couple of the main menu under its flower arch, on the
// menu's pink sky, in a rounded square. Drawn as vectors at each size, so 48 pixels are as
// crisp as 512.
#include <cmath>

#include "Figures.h"
#include "Pack.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Surface appIcon(int size) {
    Surface s = makeSurface(size, size);
    Pen p(s);
    p.scale(size / 512.0, size / 512.0);
    // The menu's sky, top to bottom, with a rim a shade darker.
    p.roundRect(16, 16, 480, 480, 104);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 16, 0, 496);
    const Rgb top = hsv(330, 0.26, 1.0), bottom = hsv(280, 0.22, 0.98);
    cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(p.cr, sky);
    cairo_pattern_destroy(sky);
    cairo_fill_preserve(p.cr);
    p.stroke(shade(hsv(330, 0.45, 0.9), 0.7), 12);
    // The hill the couple stands on.
    p.save();
    p.roundRect(16, 16, 480, 480, 104);
    cairo_clip(p.cr);
    p.ellipse(256, 560, 330, 150);
    p.styled(hsv(120, 0.25, 0.92), 8);
    p.restore();
    // The flower arch.
    cairo_arc(p.cr, 256, 300, 190, kPi, 2 * kPi);
    p.stroke(shade({1, 1, 1}, 0.7), 36);
    cairo_arc(p.cr, 256, 300, 190, kPi, 2 * kPi);
    p.stroke({1, 1, 1}, 28);
    for (int k = 0; k < 9; ++k) {
        const double a = kPi + kPi * k / 8.0;
        p.flower(256 + 190 * std::cos(a), 300 + 190 * std::sin(a), 30, 5, k * 17.0);
        p.styled(pastel(k % 3 == 0 ? 0 : k % 3 == 1 ? 8 : 2), 4);
    }
    // The couple, heads as the menu draws them: groom on the left, bride in front.
    auto head = [&](bool groom, double x) {
        p.save();
        p.translate(x, 318);
        p.scale(0.44, 0.44);
        p.translate(-kHeadW / 2.0, -330);
        if (groom) {
            drawGroomHead(p, 0);
            drawGroomHair(p, 0, 0);
        } else {
            drawBrideHead(p, 0, true);
            drawBrideHair(p, 0, 2, false);
        }
        p.restore();
    };
    head(true, 168);
    head(false, 344);
    drawGlyph(p, Glyph::Heart, 256, 150, 96, hsv(345, 0.55, 1.0));
    return s;
}

}  // namespace assetgen
