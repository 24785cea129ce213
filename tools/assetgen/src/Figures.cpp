// The bride and groom figures and everything worn on them. Bride pieces share the
// 617x893 body frame (centred at (158.5, 549) on the canvas), groom pieces the 229x893
// frame (centred at (157.5, 574)); accessories are drawn in small frames centred on their
// first-placement points, with the same body coordinates underneath.
#include <cmath>

#include "Figures.h"
#include "Pack.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Body-frame coordinates of a canvas point.
constexpr double kBrideLeft = 158.5 - 617 / 2.0, kBrideTop = 549 + 893 / 2.0;
constexpr double kGroomLeft = 157.5 - 229 / 2.0, kGroomTop = 574 + 893 / 2.0;
constexpr double kAx = 320;  // bride axis in the body frame
constexpr double kGx = 116;  // groom axis
const Rgb kSkin = {1.0, 0.88, 0.8}, kGroomSkin = {0.98, 0.82, 0.7};

struct Frame {
    Surface s;
    double ox, oy;  // body-frame position of the picture's top-left
};
// A picture of w x h centred at canvas point (x, y), in bride or groom body coordinates.
Frame frameAt(int w, int h, double x, double y, bool groom) {
    const double left = groom ? kGroomLeft : kBrideLeft, top = groom ? kGroomTop : kBrideTop;
    return {makeSurface(w, h), x - left - w / 2.0, top - y - h / 2.0};
}

// --- bride -----------------------------------------------------------------------------
void brideArm(Pen& p, int side, double width, Rgb fill) {
    const double sx = kAx + side * 78, ex = kAx + side * (side < 0 ? 102 : 96),
                 ey = side < 0 ? 252 : 262;
    const double hx = 291 + side * 10, hy = 292;
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(p.cr, sx, 178);
        cairo_curve_to(p.cr, sx + side * 14, 205, ex, ey - 30, ex, ey);
        cairo_curve_to(p.cr, ex - side * 8, ey + 22, hx + side * 30, hy + 6, hx, hy);
        p.stroke(pass ? fill : shade(fill, 0.62), pass ? width : width + 5);
    }
}

void brideHands(Pen& p, Rgb fill) {
    p.ellipse(291 - 6, 292, 20, 15);
    p.ellipse(291 + 10, 290, 20, 15);
    p.styled(fill, 3);
}

void brideBody(Pen& p) {
    // neck and shoulders
    p.roundRect(kAx - 17, 88, 34, 80, 14);
    p.styled(shade(kSkin, 0.96), 4, 0.1);
    p.poly({{kAx - 84, 186},
            {kAx - 62, 158},
            {kAx + 62, 158},
            {kAx + 84, 186},
            {kAx + 54, 300},
            {kAx + 66, 390},
            {kAx - 66, 390},
            {kAx - 54, 300}},
           true);
    p.styled(kSkin, 4, 0.2);
    // legs under the slip
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(kAx + side * 26 - 15, 560, 30, 300, 14);
        p.styled(kSkin, 3.5);
        p.ellipse(kAx + side * 30, 866, 24, 12);
        p.styled(hsv(340, 0.25, 1.0), 3);
    }
    // a plain slip so that the bride is dressed before the first choice; a sheath inside
    // the narrowest gown (the mermaid's hips), so that no gown shows it at its sides
    p.moveTo(kAx - 56, 212);
    p.curveTo(kAx - 30, 200, kAx + 30, 200, kAx + 56, 212);
    p.lineTo(kAx + 50, 300);
    p.curveTo(kAx + 56, 420, kAx + 60, 540, kAx + 62, 600);
    p.curveTo(kAx + 20, 612, kAx - 20, 612, kAx - 62, 600);
    p.curveTo(kAx - 60, 540, kAx - 56, 420, kAx - 50, 300);
    p.close();
    p.styled(hsv(35, 0.08, 1.0), 4, 0.3);
}

void brideOverlay(Pen& p) {
    for (int side = -1; side <= 1; side += 2)
        brideArm(p, side, 24, kSkin);
    brideHands(p, kSkin);
}

struct DressStyle {
    double hue, sat;  // gown colour (low saturation: bridal whites and blushes)
    int silhouette;   // 0 ball gown, 1 A-line, 2 mermaid, 3 tiered
    int neckline;     // 0 sweetheart, 1 straight, 2 straps, 3 halter
    int deco;         // 0 dots, 1 flowers, 2 bow, 3 ruffle lines, 4 pearls, 5 stars
    double accentHue;
};
const DressStyle kDresses[11] = {
    {40, 0.04, 0, 0, 1, 340},  {340, 0.16, 1, 2, 2, 340}, {45, 0.14, 3, 1, 3, 30},
    {200, 0.1, 0, 3, 4, 200},  {0, 0.0, 2, 1, 2, 45},     {280, 0.14, 1, 1, 5, 280},
    {150, 0.12, 3, 2, 1, 150}, {20, 0.18, 0, 1, 2, 10},   {320, 0.08, 2, 3, 4, 320},
    {55, 0.2, 1, 0, 0, 45},    {220, 0.06, 3, 0, 5, 230},
};

void dress(Pen& p, int i) {
    const DressStyle& d = kDresses[i];
    const Rgb gown = hsv(d.hue, d.sat, 1.0), accent = hsv(d.accentHue, 0.45, 0.95);
    // The body is pinned to the screen's left edge, 170 units left of the figure's axis, so
    // skirts keep their left side on screen and sweep out to the right.
    const double hemW = d.silhouette == 0   ? 165
                        : d.silhouette == 1 ? 150
                        : d.silhouette == 2 ? 135
                                            : 160;
    const double train = d.silhouette == 0   ? 120
                         : d.silhouette == 1 ? 60
                         : d.silhouette == 2 ? 110
                                             : 90;
    const double waist = 300;
    // skirt
    cairo_new_path(p.cr);
    if (d.silhouette == 2) {  // mermaid: close to the hips, flaring low
        p.moveTo(kAx - 52, waist);
        p.curveTo(kAx - 80, 420, kAx - 70, 600, kAx - 80, 700);
        p.curveTo(kAx - 120, 780, kAx - hemW, 860, kAx - hemW, 880);
        p.curveTo(kAx - 60, 892, kAx + 60, 892, kAx + hemW + train, 884);
        p.curveTo(kAx + hemW + train * 0.6, 860, kAx + 120, 780, kAx + 80, 700);
        p.curveTo(kAx + 70, 600, kAx + 80, 420, kAx + 52, waist);
    } else {
        p.moveTo(kAx - 52, waist);
        p.curveTo(kAx - hemW * 0.5, 420, kAx - hemW, 700, kAx - hemW, 870);
        p.curveTo(kAx - hemW * 0.5, 892, kAx + hemW * 0.5, 892, kAx + hemW + train, 884);
        p.curveTo(kAx + hemW + train * 0.4, 700, kAx + hemW * 0.5, 420, kAx + 52, waist);
    }
    p.close();
    p.styled(gown, 5, 0.45);
    // skirt folds
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(p.cr, kAx + k * 10, waist + 30);
        cairo_curve_to(p.cr, kAx + k * 30, 500, kAx + k * hemW * 0.22, 700, kAx + k * hemW * 0.27,
                       875);
        p.stroke(shade(gown, 0.88), 3);
    }
    if (d.silhouette == 3)  // tiers
        for (int t = 1; t <= 3; ++t) {
            const double y = waist + t * 145, w = 55 + (hemW - 55) * (y - waist) / (870 - waist);
            cairo_move_to(p.cr, kAx - w, y);
            for (int k = 0; k < 8; ++k) {
                const double x0 = kAx - w + 2 * w * k / 8.0, x1 = kAx - w + 2 * w * (k + 1) / 8.0;
                cairo_curve_to(p.cr, x0 + (x1 - x0) * 0.25, y + 22, x0 + (x1 - x0) * 0.75, y + 22,
                               x1, y);
            }
            p.stroke(shade(gown, 0.75), 4);
        }
    // bodice
    p.moveTo(kAx - 60, d.neckline == 1 ? 205 : 212);
    if (d.neckline == 0) {
        p.curveTo(kAx - 50, 190, kAx - 12, 192, kAx, 214);
        p.curveTo(kAx + 12, 192, kAx + 50, 190, kAx + 60, 212);
    } else {
        p.lineTo(kAx + 60, d.neckline == 1 ? 205 : 212);
    }
    p.lineTo(kAx + 54, waist + 8);
    p.lineTo(kAx - 54, waist + 8);
    p.close();
    p.styled(tint(gown, 0.2), 4, 0.4);
    if (d.neckline == 2)
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(p.cr, kAx + side * 48, 210);
            cairo_line_to(p.cr, kAx + side * 62, 166);
            p.stroke(shade(gown, 0.7), 8);
        }
    if (d.neckline == 3) {
        cairo_move_to(p.cr, kAx - 44, 210);
        cairo_line_to(p.cr, kAx, 150);
        cairo_line_to(p.cr, kAx + 44, 210);
        p.stroke(shade(gown, 0.75), 8);
    }
    // waist sash
    p.roundRect(kAx - 56, waist - 8, 112, 22, 10);
    p.styled(accent, 3);
    Rng rng("dress" + std::to_string(i));
    switch (d.deco) {
        case 0:
            for (int k = 0; k < 60; ++k) {
                const double y = rng.range(340, 860),
                             w = 55 + (hemW - 60) * (y - waist) / (870 - waist);
                p.circle(kAx + rng.range(-w, w), y, 4);
                p.flat(accent, 0.8);
            }
            break;
        case 1:
            for (int k = 0; k < 9; ++k) {
                const double a = k / 8.0;
                const double x = kAx - hemW * 0.9 + a * hemW * 1.8,
                             y = 850 - 30 * std::sin(a * kPi);
                p.flower(x, y, 26, 5, k * 17.0);
                p.styled(accent, 2.5);
                p.circle(x, y, 6);
                p.flat({1, 0.9, 0.5});
            }
            p.flower(kAx - 40, waist + 2, 30, 5);
            p.styled(accent, 2.5);
            break;
        case 2:
            drawGlyph(p, Glyph::Bow, kAx, waist + 2, 90, accent);
            break;
        case 3:
            for (int t = 0; t < 4; ++t) {
                const double y = 520 + t * 95, w = 55 + (hemW - 55) * (y - waist) / (870 - waist);
                cairo_move_to(p.cr, kAx - w, y);
                cairo_curve_to(p.cr, kAx - w / 2, y + 18, kAx + w / 2, y + 18, kAx + w, y);
                p.stroke(accent, 5, 0.8);
            }
            break;
        case 4:
            for (int k = 0; k < 13; ++k) {
                p.circle(kAx - 54 + k * 9, waist + 3, 4.5);
                p.styled({1, 0.98, 0.94}, 1.5);
            }
            for (int k = 0; k < 24; ++k) {
                const double y = rng.range(360, 840),
                             w = 55 + (hemW - 60) * (y - waist) / (870 - waist);
                p.circle(kAx + rng.range(-w, w), y, 6);
                p.styled({1, 0.97, 0.92}, 1.5);
            }
            break;
        default:
            for (int k = 0; k < 26; ++k) {
                const double y = rng.range(340, 860),
                             w = 55 + (hemW - 60) * (y - waist) / (870 - waist);
                p.star(kAx + rng.range(-w, w), y, 10, 4, 5);
                p.styled(hsv(48, 0.45, 1.0), 1.5);
            }
            break;
    }
}

Surface bridePicture(int part, int dressIndex) {
    // part: 0 body, 1 overlay, 2 default picture (body, dress 0, overlay), 3 dress
    Surface s = makeSurface(617, 893);
    Pen p(s);
    if (part == 0 || part == 2) brideBody(p);
    if (part == 2 || part == 3) dress(p, dressIndex);
    if (part == 1 || part == 2) brideOverlay(p);
    return s;
}

Surface veil(int i) {
    Frame f = frameAt(300, 740, 106, 625.5, false);
    Pen p(f.s);
    p.translate(-f.ox, -f.oy);
    const Rgb tulle = hsv(i * 36.0, i == 0 ? 0.0 : 0.1, 1.0);
    // The veil falls behind the body; its left side stays on screen (the body is left-pinned).
    const double bottom = 700 - (i % 3) * 90, spread = 95 + (i % 4) * 10;
    p.moveTo(kAx - 30, 8);
    p.curveTo(kAx - 90, 40, kAx - 110, 200, kAx - 70 - spread * 0.3, 400);
    p.curveTo(kAx - 90 - spread * 0.5, 550, kAx - 60 - spread, bottom - 60, kAx - 40 - spread,
              bottom);
    p.curveTo(kAx - spread * 0.4, bottom + 30, kAx + 20, bottom, kAx + 80, bottom - 40);
    p.curveTo(kAx + 90, 400, kAx + 95, 200, kAx + 40, 8);
    p.close();
    cairo_path_t* path = cairo_copy_path(p.cr);
    p.flat(tulle, 0.55);
    cairo_append_path(p.cr, path);
    p.stroke(shade(tulle, 0.8), 3, 0.7);
    cairo_path_destroy(path);
    // lace edge dots or embroidery by style
    Rng rng("vail" + std::to_string(i));
    for (int k = 0; k < 40; ++k) {
        const double t = k / 39.0;
        const double x = kAx - 40 - spread + t * (spread + 120),
                     y = bottom - 10 - 40 * t + rng.range(-4, 4);
        if (i % 2 == 0)
            p.circle(x, y, 4);
        else
            p.flower(x, y, 10, 5, k * 30.0);
        p.flat(i % 2 == 0 ? Rgb{1, 1, 1} : hsv(i * 36.0, 0.3, 1.0), 0.9);
    }
    if (i >= 5)
        for (int k = 0; k < 30; ++k) {
            p.star(rng.range(kAx - spread, kAx + 60), rng.range(120, bottom - 40), 6, 2.5, 5);
            p.flat(hsv(48, 0.4, 1.0), 0.9);
        }
    return std::move(f.s);
}

Surface gloves(int i) {
    Frame f = frameAt(260, 200, 141, 705, false);
    Pen p(f.s);
    p.translate(-f.ox, -f.oy);
    const Rgb c = i == 0 ? Rgb{1, 1, 1} : hsv(i * 37.0, 0.18 + (i % 3) * 0.08, 1.0);
    // forearms from the elbows to the hands, in the same curves as the overlay's arms
    for (int side = -1; side <= 1; side += 2) {
        const double ex = kAx + side * (side < 0 ? 102 : 96), ey = side < 0 ? 252 : 262;
        const double hx = 291 + side * 10, hy = 292;
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(p.cr, ex, ey - 20 + (i % 2) * 22);
            cairo_curve_to(p.cr, ex, ey - 5, ex - side * 8, ey + 22, hx + side * 30, hy + 6);
            cairo_line_to(p.cr, hx, hy);
            p.stroke(pass ? c : shade(c, 0.7), pass ? 27 : 32);
        }
        if (i % 3 == 1) {  // cuff ruffle
            p.circle(ex, ey - 18 + (i % 2) * 22, 18);
            p.styled(tint(c, 0.3), 3);
        }
    }
    brideHands(p, c);
    if (i % 4 == 2)
        for (int k = 0; k < 4; ++k) {
            p.circle(240 + k * 14, 292 + (k % 2) * 4, 4);
            p.styled({1, 0.97, 0.9}, 1);
        }
    return std::move(f.s);
}

Surface necklace(int i) {
    Frame f = frameAt(130, 100, 173, 850.5, false);
    Pen p(f.s);
    p.translate(-f.ox, -f.oy);
    const bool gold = i % 2 == 1;
    const Rgb metal = gold ? Rgb{0.98, 0.82, 0.42} : Rgb{0.88, 0.9, 0.96};
    const double cy = 140, drop = 26 + (i % 4) * 6;
    cairo_move_to(p.cr, kAx - 34, cy - 18);
    cairo_curve_to(p.cr, kAx - 30, cy + drop, kAx + 30, cy + drop, kAx + 34, cy - 18);
    p.stroke(shade(metal, 0.7), 4);
    const int beads = i % 3 == 0 ? 11 : 0;
    for (int k = 0; k < beads; ++k) {
        const double t = k / 10.0;
        const double x = kAx - 32 + 64 * t, y = cy - 16 + (drop + 14) * 4 * t * (1 - t) * 0.75;
        p.circle(x, y, 5);
        p.styled({1, 0.98, 0.95}, 1.5, 0.5);
    }
    const double py = cy + drop * 0.75 + 8;
    const Rgb gem = hsv(i * 41.0, 0.5, 0.95);
    switch (i % 5) {
        case 0:
            p.heart(kAx, py, 22);
            break;
        case 1:
            p.drop(kAx, py, 9);
            break;
        case 2:
            p.star(kAx, py, 12, 5, 5);
            break;
        case 3:
            p.flower(kAx, py, 16, 6);
            break;
        default:
            p.circle(kAx, py, 10);
            break;
    }
    p.glossy(gem, 2.5);
    return std::move(f.s);
}

// --- groom -----------------------------------------------------------------------------
void groomBody(Pen& p) {
    p.roundRect(kGx - 16, 112, 32, 70, 12);
    p.styled(shade(kGroomSkin, 0.95), 4, 0.1);
    // shirt torso and sleeves; the shoulders sit inside every jacket's shoulder line
    p.poly({{kGx - 68, 200},
            {kGx - 40, 170},
            {kGx - 24, 160},
            {kGx + 24, 160},
            {kGx + 40, 170},
            {kGx + 68, 200},
            {kGx + 62, 470},
            {kGx - 62, 470}},
           true);
    p.styled({1, 1, 1}, 4, 0);
    for (int side = -1; side <= 1; side += 2) {
        // sleeves start below the shoulder line so that no shirt shows past a jacket
        cairo_move_to(p.cr, kGx + side * 70, 206);
        cairo_curve_to(p.cr, kGx + side * 86, 260, kGx + side * 88, 380, kGx + side * 84, 452);
        p.stroke(shade({0.96, 0.96, 1.0}, 0.7), 34);
        cairo_move_to(p.cr, kGx + side * 70, 206);
        cairo_curve_to(p.cr, kGx + side * 86, 260, kGx + side * 88, 380, kGx + side * 84, 452);
        p.stroke({0.97, 0.97, 1.0}, 28);
        p.ellipse(kGx + side * 84, 474, 15, 20);
        p.styled(kGroomSkin, 3);
    }
    // collar
    p.poly({{kGx - 24, 160}, {kGx, 186}, {kGx - 10, 200}, {kGx - 30, 176}});
    p.poly({{kGx + 24, 160}, {kGx, 186}, {kGx + 10, 200}, {kGx + 30, 176}});
    p.styled({1, 1, 1}, 2.5, 0);
    // trousers and shoes
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(kGx + side * 29 - 26, 460, 52, 318, 14);
        p.styled({0.4, 0.4, 0.48}, 4);
        p.ellipse(kGx + side * 30, 782, 30, 12);
        p.styled({0.3, 0.26, 0.3}, 3);
    }
}

struct SuitStyle {
    double hue, sat, val;
    int lapel;  // 0 notch, 1 shawl, 2 double-breasted
    bool tails;
};
const SuitStyle kSuits[10] = {
    {230, 0.2, 0.4, 0, false}, {0, 0.0, 0.97, 1, false},    {210, 0.35, 0.8, 0, false},
    {30, 0.2, 0.85, 2, false}, {0, 0.0, 0.35, 1, true},     {280, 0.18, 0.7, 0, false},
    {150, 0.2, 0.7, 2, false}, {345, 0.25, 0.85, 1, false}, {45, 0.3, 0.9, 0, true},
    {200, 0.1, 0.6, 2, false},
};

void suit(Pen& p, int i) {
    const SuitStyle& st = kSuits[i];
    const Rgb c = hsv(st.hue, st.sat, st.val);
    // trousers
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(kGx + side * 29 - 28, 458, 56, 318, 14);
        p.styled(shade(c, 0.92), 4);
    }
    // sleeves
    for (int side = -1; side <= 1; side += 2)
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(p.cr, kGx + side * 72, 192);
            cairo_curve_to(p.cr, kGx + side * 88, 260, kGx + side * 90, 380, kGx + side * 86, 450);
            p.stroke(pass ? c : shade(c, 0.62), pass ? 34 : 40);
        }
    // jacket with the V opening left free for the shirt and tie
    const double hem = st.tails ? 560 : 505;
    p.moveTo(kGx - 24, 160);
    p.lineTo(kGx - 56, 164);
    p.curveTo(kGx - 80, 175, kGx - 82, 200, kGx - 80, 230);
    p.lineTo(kGx - 74, hem);
    p.lineTo(kGx + 74, hem);
    p.lineTo(kGx + 80, 230);
    p.curveTo(kGx + 82, 200, kGx + 80, 175, kGx + 56, 164);
    p.lineTo(kGx + 24, 160);
    p.lineTo(kGx + 6, st.lapel == 2 ? 290 : 320);
    p.lineTo(kGx - 6, st.lapel == 2 ? 290 : 320);
    p.close();
    p.styled(c, 4, 0.3);
    // lapels
    const Rgb lap = st.lapel == 1 ? shade(c, 0.8) : tint(c, 0.12);
    for (int side = -1; side <= 1; side += 2) {
        p.moveTo(kGx + side * 24, 160);
        p.lineTo(kGx + side * 42, 168);
        if (st.lapel == 0) p.lineTo(kGx + side * 46, 210), p.lineTo(kGx + side * 36, 214);
        p.curveTo(kGx + side * 40, 240, kGx + side * 20, 290, kGx + side * 6,
                  st.lapel == 2 ? 290 : 320);
        p.close();
        p.styled(lap, 3);
    }
    // buttons
    const int n = st.lapel == 2 ? 4 : 2;
    for (int k = 0; k < n; ++k) {
        const double x = st.lapel == 2 ? kGx + (k % 2 ? 18 : -18) : kGx,
                     y = 340 + (k / (st.lapel == 2 ? 2 : 1)) * 40;
        p.circle(x, y, 5);
        p.styled(shade(c, 0.5), 1.5);
    }
    // pocket square
    p.poly({{kGx - 62, 232}, {kGx - 40, 232}, {kGx - 44, 218}, {kGx - 52, 224}, {kGx - 58, 216}});
    p.styled(hsv(st.hue + 150, 0.35, 1.0), 1.5);
}

Surface groomPicture(int part, int index) {
    // part: 0 body, 1 default picture (body, tie, suit 0), 2 suit, 3 necktie
    Surface s = makeSurface(229, 893);
    Pen p(s);
    auto tie = [&](int t) {
        const Rgb c = hsv(t * 47.0 + 340, 0.5, 0.9);
        if (t % 3 == 2) {  // bow tie
            p.poly({{kGx, 182}, {kGx - 28, 168}, {kGx - 28, 198}});
            p.poly({{kGx, 182}, {kGx + 28, 168}, {kGx + 28, 198}});
            p.styled(c, 2.5);
            p.circle(kGx, 182, 7);
            p.styled(shade(c, 0.85), 2);
            return;
        }
        p.poly({{kGx - 9, 172},
                {kGx + 9, 172},
                {kGx + 6, 190},
                {kGx + 15, 300},
                {kGx, 318},
                {kGx - 15, 300},
                {kGx - 6, 190}});
        p.styled(c, 2.5);
        if (t % 3 == 1)
            for (int k = 0; k < 5; ++k) {
                cairo_move_to(p.cr, kGx - 12, 210 + k * 20);
                cairo_line_to(p.cr, kGx + 12, 222 + k * 20);
                p.stroke(tint(c, 0.5), 3);
            }
        if (t >= 9)
            for (int k = 0; k < 6; ++k) {
                p.circle(kGx + (k % 2 ? 5 : -5), 215 + k * 15, 2.8);
                p.flat({1, 1, 1});
            }
        p.poly({{kGx - 10, 168}, {kGx + 10, 168}, {kGx + 7, 188}, {kGx - 7, 188}});
        p.styled(shade(c, 0.9), 2);
    };
    if (part == 0 || part == 1) groomBody(p);
    if (part == 1) tie(0);
    if (part == 3) tie(index);
    if (part == 1) suit(p, 0);
    if (part == 2) suit(p, index);
    return s;
}

Surface brooch(int i) {
    Frame f = frameAt(64, 64, 210, 822, true);
    Pen p(f.s);
    const Rgb c = hsv(i * 29.0, 0.35 + (i % 3) * 0.1, 0.97);
    switch (i % 4) {
        case 0:
            p.flower(32, 32, 28, 6, i * 9.0);
            p.styled(c, 2.5);
            p.circle(32, 32, 8);
            p.styled({1, 0.9, 0.5}, 2);
            break;
        case 1:
            drawGlyph(p, Glyph::Leaf, 26, 40, 34, hsv(110, 0.4, 0.75));
            p.circle(36, 26, 16);
            p.styled(c, 2.5);
            break;
        case 2:
            p.star(32, 32, 26, 12, 5);
            p.glossy(c, 2.5);
            break;
        default:
            p.heart(32, 33, 48);
            p.glossy(c, 2.5);
            break;
    }
    return std::move(f.s);
}

Surface shoes(int i) {
    Frame f = frameAt(140, 56, 151.5, 255.5, true);
    Pen p(f.s);
    p.translate(-f.ox, -f.oy);
    static const Rgb tones[5] = {{0.25, 0.22, 0.26},
                                 {0.55, 0.35, 0.22},
                                 {0.95, 0.95, 0.97},
                                 {0.3, 0.3, 0.45},
                                 {0.75, 0.55, 0.4}};
    for (int side = -1; side <= 1; side += 2) {
        const double x = kGx + side * 30;
        p.moveTo(x - 30, 794);
        p.curveTo(x - 32, 770, x - 20, 764, x - 6, 764);
        p.curveTo(x + 10, 766, x + side * 10 + 22, 774, x + side * 14 + 30, 786);
        p.lineTo(x + side * 14 + 30, 794);
        p.close();
        p.glossy(tones[i], 3);
        if (i == 2 || i == 4) {
            cairo_move_to(p.cr, x - 14, 772);
            cairo_line_to(p.cr, x + 6, 772);
            p.stroke(shade(tones[i], 0.6), 3);
        }
    }
    return std::move(f.s);
}

// Figure hair: the head-size drawing scaled onto the face as the figure shows it.
Surface brideFigureHair(int bride, int style) {
    Frame f = frameAt(210, 250, 153, 926.5, false);
    Pen p(f.s);
    // the face sprite is centred at (174.5 - 10 x bride, 943.5), 118 wide
    const double fx = 174.5 - 10 * bride - kBrideLeft - f.ox, fy = kBrideTop - 943.5 - f.oy;
    p.translate(fx, fy);
    p.scale(kFigureFaceScale, kFigureFaceScale);
    p.translate(-kHeadW / 2.0, -kHeadH / 2.0);
    drawBrideHair(p, bride, style, false);
    return std::move(f.s);
}

Surface groomFigureHair(int groom, int style) {
    Frame f = frameAt(150, 120, 160 + 2 * groom, 964.5, true);
    Pen p(f.s);
    const double fx = 156 + 6.5 * groom - kGroomLeft - f.ox, fy = kGroomTop - 939 - f.oy;
    p.translate(fx, fy);
    p.scale(kFigureFaceScale, kFigureFaceScale);
    p.translate(-kHeadW / 2.0, -kHeadH / 2.0);
    drawGroomHair(p, groom, style);
    return std::move(f.s);
}

// Catalogue icons: the item drawn again and fitted into a 120x120 icon.
Surface iconOf(const Surface& big, double cx, double cy, double span, int size = 120) {
    Surface s = makeSurface(size, size);
    Pen p(s);
    const double k = size * 0.92 / span;
    blit(p, big.get(), size / 2.0 - cx * k, size / 2.0 - cy * k, k);
    return s;
}

Surface hairIcon(bool groom, int who, int style) {
    Surface s = makeSurface(kHeadW, kHeadH + 200);
    Pen p(s);
    p.translate(0, 60);
    if (groom) {
        drawGroomHead(p, who);
        drawGroomHair(p, who, style);
    } else {
        drawBrideHead(p, who, false);
        drawBrideHair(p, who, style, false);
    }
    return iconOf(s, kHeadW / 2.0, 60 + 360, 560);
}

Surface hanger() {
    Surface s = makeSurface(200, 80);
    Pen p(s);
    cairo_arc(p.cr, 100, 18, 12, kPi, 2.4 * kPi);
    p.stroke(shade({0.8, 0.7, 0.55}, 0.7), 6);
    p.moveTo(100, 30);
    p.lineTo(190, 70);
    p.curveTo(194, 74, 190, 78, 184, 78);
    p.lineTo(16, 78);
    p.curveTo(10, 78, 6, 74, 10, 70);
    p.close();
    p.styled({0.93, 0.78, 0.55}, 4);
    p.moveTo(100, 42);
    p.lineTo(160, 68);
    p.lineTo(40, 68);
    p.close();
    cairo_set_operator(p.cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(p.cr);
    return s;
}
}  // namespace

void addFigureRules(Registry& r) {
    r.add("bridebody0\\.png", [](const Item&, auto&) { return bridePicture(0, 0); });
    r.add("bridebody1\\.png", [](const Item&, auto&) { return bridePicture(1, 0); });
    r.add("bridebody0_h\\.png", [](const Item&, auto&) { return bridePicture(2, 0); });
    r.add("dress(\\d+)(_h)?\\.png", [](const Item&, auto& n) { return bridePicture(3, n[0]); });
    r.add("groombody0\\.png", [](const Item&, auto&) { return groomPicture(0, 0); });
    r.add("groombody0_h\\.png", [](const Item&, auto&) { return groomPicture(1, 0); });
    r.add("suit(\\d)\\.png", [](const Item&, auto& n) { return groomPicture(2, n[0]); });
    r.add("necktie0\\.png", [](const Item&, auto&) { return groomPicture(3, 0); });
    r.add("necktie/necktie(\\d+)\\.png",
          [](const Item&, auto& n) { return groomPicture(3, n[0]); });
    r.add("vail/vail(\\d)\\.png", [](const Item&, auto& n) { return veil(n[0]); });
    r.add("glove/glove(\\d)\\.png", [](const Item&, auto& n) { return gloves(n[0]); });
    r.add("necklace/necklace_(\\d+)\\.png", [](const Item&, auto& n) { return necklace(n[0]); });
    r.add("brooch/brooch(\\d+)\\.png", [](const Item&, auto& n) { return brooch(n[0]); });
    r.add("shoes/shoes(\\d)\\.png", [](const Item&, auto& n) { return shoes(n[0]); });
    r.add("famale_hair/f_hair([01])_(\\d+)\\.png",
          [](const Item&, auto& n) { return brideFigureHair(n[0], n[1]); });
    r.add("male hair/m_hair([01])_(\\d+)\\.png",
          [](const Item&, auto& n) { return groomFigureHair(n[0], n[1]); });
    r.add("hanger\\.png", [](const Item&, auto&) { return hanger(); });
    // catalogue icons
    r.add("icon_decoration/icon_fhair/icon_fhair(\\d+)\\.png",
          [](const Item&, auto& n) { return hairIcon(false, 0, n[0]); });
    r.add("icon_decoration/icon_mhair/m_hair(\\d)_(\\d+)\\.png",
          [](const Item&, auto& n) { return hairIcon(true, n[0], n[1]); });
    r.add("icon_decoration/icon_vail/icon_vail(\\d)\\.png", [](const Item&, auto& n) {
        Surface b = veil(n[0]);
        Surface s = makeSurface(120, 120);
        Pen p(s);
        p.circle(60, 60, 56);
        p.styled(hsv(n[0] * 36.0 + 200, 0.25, 0.95), 3);
        const double k = 110.0 / 520;
        blit(p, b.get(), 60 - 150 * k, 6, k);
        blit(p, b.get(), 60 - 150 * k, 6, k);  // twice: tulle is thin
        return s;
    });
    r.add("icon_decoration/icon_glove/icon_glove(\\d)\\.png", [](const Item&, auto& n) {
        Surface b = gloves(n[0]);
        return iconOf(b, 130, 100, 240);
    });
    r.add("icon_decoration/icon_necklace/icon_necklace(\\d+)\\.png", [](const Item&, auto& n) {
        Surface b = necklace(n[0]);
        return iconOf(b, 65, 50, 100);
    });
    r.add("icon_decoration/icon_necktie/icon_necktie(\\d+)\\.png", [](const Item&, auto& n) {
        Surface b = groomPicture(3, n[0]);
        // bow ties (every third) sit at the collar; long ties reach down the chest
        return n[0] % 3 == 2 ? iconOf(b, kGx, 183, 78) : iconOf(b, kGx, 245, 170);
    });
    r.add("icon_decoration/icon_brooch/icon_brooch(\\d+)\\.png", [](const Item&, auto& n) {
        Surface b = brooch(n[0]);
        return iconOf(b, 32, 32, 70);
    });
    r.add("icon_decoration/icon_shoe/icon_shoes(\\d)\\.png", [](const Item&, auto& n) {
        Surface b = shoes(n[0]);
        return iconOf(b, 70, 28, 150);
    });
}

}  // namespace assetgen
