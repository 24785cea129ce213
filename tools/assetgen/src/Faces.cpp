// Heads, hair, and everything painted on the face: makeup targets, dirt, masks, beards.
// All face pictures are drawn in head-picture coordinates (516x642, centred at (384, 596)
// in the grooming screens) and then cut to their canvases, so they land on the features.
#include <cmath>

#include "Figures.h"
#include "Pack.h"
#include "Tables.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Head-picture origin in screen coordinates: the head is centred at (384, 596).
constexpr double kHeadLeft = 384 - kHeadW / 2.0, kHeadTop = 596 + kHeadH / 2.0;
double headX(double screenX) {
    return screenX - kHeadLeft;
}
double headY(double screenY) {
    return kHeadTop - screenY;
}

// The bride's neck and hair reach down to the mirror table's top (canvas y 164) from the
// head picture's centre: their pictures are this much taller at each end than a head's.
constexpr int kBrideBustExtra = 111;

const Rgb kBrideEyes[2] = {hsv(200, 0.55, 0.7), hsv(130, 0.45, 0.55)};
const Rgb kGroomEyes[2] = {hsv(25, 0.6, 0.45), hsv(210, 0.5, 0.6)};

// A canvas of size w x h centred at screen point (sx, sy), with the pen moved so that
// head-picture coordinates can be used.
struct HeadCanvas {
    Surface s;
    double ox, oy;
    HeadCanvas(int w, int h, double sx, double sy)
        : s(makeSurface(w, h)), ox(headX(sx) - w / 2.0), oy(headY(sy) - h / 2.0) {}
};

void eyesShape(Pen& p, const FaceGeom& f, double grow) {
    for (int side = -1; side <= 1; side += 2)
        p.ellipse(f.eyeCx + side * f.eyeDx, f.eyeY, 34 + grow, 21 + grow * 0.8);
}

void lipsShape(Pen& p, double x, double y, double w, double h) {
    p.moveTo(x - w / 2, y);
    p.curveTo(x - w / 3, y - h * 0.55, x - w / 8, y - h * 0.6, x, y - h * 0.3);
    p.curveTo(x + w / 8, y - h * 0.6, x + w / 3, y - h * 0.55, x + w / 2, y);
    p.curveTo(x + w / 3, y + h * 0.6, x - w / 3, y + h * 0.6, x - w / 2, y);
    p.close();
}
}  // namespace

FaceGeom brideFace(int b) {
    FaceGeom f{};
    f.eyeCx = b == 0 ? headX(394.5) : headX(403);
    f.eyeY = b == 0 ? headY(596) : headY(597);
    f.eyeDx = 64;
    f.cx = f.eyeCx;
    f.cy = 352;
    f.rx = b == 0 ? 150 : 142;
    f.ry = b == 0 ? 194 : 202;
    f.lipX = b == 0 ? headX(397) : headX(405);
    f.lipY = b == 0 ? headY(460) : headY(450);
    f.cheekX = f.eyeCx;
    f.cheekY = f.eyeY + 78;
    f.cheekDx = 92;
    return f;
}

FaceGeom groomFace(int g) {
    FaceGeom f{};
    f.cx = g == 0 ? 262 : 268;
    f.cy = 342;
    f.rx = g == 0 ? 165 : 156;
    f.ry = g == 0 ? 206 : 214;
    f.eyeCx = f.cx;
    f.eyeY = 318;
    f.eyeDx = 68;
    f.lipX = f.cx;
    f.lipY = 462;
    f.cheekX = f.cx;
    f.cheekY = 400;
    f.cheekDx = 100;
    return f;
}

Rgb skinTone(bool groom, int i) {
    if (groom) return i == 0 ? Rgb{0.98, 0.82, 0.7} : Rgb{0.9, 0.72, 0.58};
    return i == 0 ? Rgb{1.0, 0.88, 0.8} : Rgb{0.96, 0.8, 0.68};
}

Rgb brideHairColour(int b, int style) {
    static const Rgb honey[] = {
        {0.96, 0.78, 0.45}, {0.93, 0.7, 0.38}, {0.98, 0.86, 0.6}, {0.9, 0.62, 0.4}};
    static const Rgb brown[] = {
        {0.5, 0.3, 0.2}, {0.62, 0.36, 0.22}, {0.42, 0.26, 0.2}, {0.7, 0.42, 0.3}};
    return (b == 0 ? honey : brown)[style % 4];
}

Rgb groomHairColour(int g, int style) {
    // neighbouring styles in the list must read apart: brown, near-black, light ginger
    static const Rgb a[] = {{0.45, 0.3, 0.2}, {0.17, 0.14, 0.15}, {0.78, 0.55, 0.3}};
    static const Rgb b[] = {{0.25, 0.22, 0.25}, {0.4, 0.32, 0.3}, {0.85, 0.66, 0.4}};
    return (g == 0 ? a : b)[style % 3];
}

namespace {

void faceFeatures(Pen& p, const FaceGeom& f, Rgb skin, Rgb iris, bool groom) {
    // Eyes: white, iris with a highlight, a soft lid line.
    for (int side = -1; side <= 1; side += 2) {
        const double ex = f.eyeCx + side * f.eyeDx, ey = f.eyeY;
        p.ellipse(ex, ey, 30, 19);
        p.styled({1, 1, 1}, 3, 0);
        p.circle(ex + 2, ey + 1, 15);
        p.styled(iris, 2.5, 0.25);
        p.circle(ex + 2, ey + 2, 7);
        p.flat(shade(iris, 0.3));
        p.circle(ex + 7, ey - 5, 4.5);
        p.flat({1, 1, 1});
        cairo_arc(p.cr, ex, ey + 6, 32, kPi * 1.12, kPi * 1.88);
        p.stroke(shade(skin, 0.45), 4);
        // brows
        cairo_arc(p.cr, ex, ey + 18, 52, kPi * 1.32, kPi * 1.68);
        p.stroke(groom ? Rgb{0.35, 0.25, 0.2} : shade(skin, 0.55), groom ? 9 : 5);
    }
    // nose
    cairo_arc(p.cr, f.cx + 2, f.eyeY + 72, 10, 0.2, kPi - 0.2);
    p.stroke(shade(skin, 0.72), 4);
}

}  // namespace

void drawBrideHead(Pen& p, int b, bool fresh) {
    const FaceGeom f = brideFace(b);
    const Rgb skin = skinTone(false, b);
    // ears
    for (int side = -1; side <= 1; side += 2) {
        p.ellipse(f.cx + side * (f.rx - 6), f.eyeY + 30, 22, 36);
        p.styled(skin, 4);
    }
    p.ellipse(f.cx, f.cy, f.rx, f.ry);
    p.styled(skin, 5, 0.25);
    faceFeatures(p, f, skin, kBrideEyes[b], false);
    // a natural lip and the faintest cheeks; makeup paints over these
    lipsShape(p, f.lipX, f.lipY, 96, 36);
    p.styled(mix(skin, Rgb{0.93, 0.55, 0.58}, fresh ? 0.62 : 0.5), 3);
    for (int side = -1; side <= 1; side += 2) {
        p.ellipse(f.cheekX + side * f.cheekDx, f.cheekY, 36, 24);
        p.radial({1, 0.6, 0.65}, fresh ? 0.4 : 0.15, {1, 0.6, 0.65}, 0, f.cheekX + side * f.cheekDx,
                 f.cheekY, 36);
    }
}

void drawGroomHead(Pen& p, int g) {
    const FaceGeom f = groomFace(g);
    const Rgb skin = skinTone(true, g);
    for (int side = -1; side <= 1; side += 2) {
        p.ellipse(f.cx + side * (f.rx - 4), f.eyeY + 34, 24, 40);
        p.styled(skin, 4);
    }
    // a squarer jaw than the brides'
    p.poly({{f.cx - f.rx, f.cy - 60},
            {f.cx - f.rx * 0.9, f.cy - f.ry * 0.85},
            {f.cx, f.cy - f.ry},
            {f.cx + f.rx * 0.9, f.cy - f.ry * 0.85},
            {f.cx + f.rx, f.cy - 60},
            {f.cx + f.rx * 0.92, f.cy + f.ry * 0.55},
            {f.cx + f.rx * 0.45, f.cy + f.ry * 0.95},
            {f.cx, f.cy + f.ry},
            {f.cx - f.rx * 0.45, f.cy + f.ry * 0.95},
            {f.cx - f.rx * 0.92, f.cy + f.ry * 0.55}},
           true);
    p.styled(skin, 5, 0.25);
    faceFeatures(p, f, skin, kGroomEyes[g], true);
    cairo_arc(p.cr, f.lipX, f.lipY - 22, 40, 0.35, kPi - 0.35);
    p.stroke(shade(skin, 0.5), 6);
}

// Bride hair: a back mass, the face cleared, then the fringe and the style's extras.
void drawBrideHair(Pen& p, int b, int style, bool headband) {
    const FaceGeom f = brideFace(b);
    const Rgb c = brideHairColour(b, style);
    const double cx = f.cx, top = f.cy - f.ry;  // skull top
    const int kind = style % 7;
    const bool longHair = style < 7;
    cairo_push_group(p.cr);
    // back mass
    const double len = longHair ? 760 + (style % 3) * 40 : 520;
    const double width = f.rx + 42 + (style % 4) * 8;
    p.moveTo(cx - width * 0.7, top + 40);
    p.curveTo(cx - width * 1.05, top + 160, cx - width * 1.1, len - 180, cx - width * 0.9, len);
    p.curveTo(cx - width * 0.3, len + 30, cx + width * 0.3, len + 30, cx + width * 0.9, len);
    p.curveTo(cx + width * 1.1, len - 180, cx + width * 1.05, top + 160, cx + width * 0.7,
              top + 40);
    p.curveTo(cx + width * 0.4, top - 45, cx - width * 0.4, top - 45, cx - width * 0.7, top + 40);
    p.close();
    if (kind == 2 || kind == 5) {  // updo: a bun or two on top instead of length
        cairo_new_path(p.cr);
        p.ellipse(cx, top + 120, width * 0.95, 170);
        p.circle(cx + (kind == 5 ? -70 : 0), top - 20, 78);
        if (kind == 5) p.circle(cx + 70, top - 20, 78);
    }
    if (kind == 3) p.ellipse(cx + width * 0.95, top + 260, 60, 220);  // side ponytail
    p.styled(c, 6, 0.3);
    if (kind == 4)  // braids down both sides
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 6; ++k) {
                p.ellipse(cx + side * (width * 0.82), top + 300 + k * 62, 40 - k * 2, 36);
                p.styled(shade(c, 0.95), 4, 0.3);
            }
    if (kind == 6)  // curls
        for (int k = 0; k < 10; ++k) {
            p.circle(cx + (k % 2 ? 1 : -1) * (width * 0.85), top + 220 + (k / 2) * 90, 46);
            p.styled(c, 4, 0.35);
        }
    // leave the face free below the hairline
    // the face and the neck below it stay free; the hair falls behind them
    cairo_set_operator(p.cr, CAIRO_OPERATOR_CLEAR);
    p.ellipse(cx, f.cy, f.rx - 1, f.ry - 1);
    p.rect(cx - 62, f.cy + f.ry * 0.6, 124, 1200);
    cairo_fill(p.cr);
    cairo_set_operator(p.cr, CAIRO_OPERATOR_OVER);
    // fringe over the forehead: parted by style
    const double part = (style % 3 - 1) * 45;
    p.moveTo(cx - f.rx - 10, top + 190);
    p.curveTo(cx - f.rx - 20, top + 20, cx - 60, top - 20, cx + part, top + 10);
    p.curveTo(cx + 60, top - 20, cx + f.rx + 20, top + 20, cx + f.rx + 10, top + 190);
    p.curveTo(cx + f.rx - 30, top + 110, cx + part + 40, top + 70 + (style % 2) * 30, cx + part,
              top + 55);
    p.curveTo(cx + part - 50, top + 80 + (style % 2) * 30, cx - f.rx + 20, top + 110,
              cx - f.rx - 10, top + 190);
    p.close();
    p.styled(c, 6, 0.35);
    // strands
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(p.cr, cx + part + k * 18, top + 30);
        cairo_curve_to(p.cr, cx + part + k * 45, top + 60, cx + k * 70, top + 100, cx + k * 80,
                       top + 140);
        p.stroke(shade(c, 0.78), 3);
    }
    // a flower or pin for variety
    if (style % 2 == 1) {
        const double fx = cx + (style % 4 == 1 ? -1 : 1) * (f.rx - 10), fy = top + 90;
        p.flower(fx, fy, 44, 5, style * 20.0);
        p.styled(pastel(style), 3);
        p.circle(fx, fy, 12);
        p.styled({1.0, 0.9, 0.5}, 2);
    }
    if (headband) {
        cairo_move_to(p.cr, cx - f.rx - 8, top + 150);
        cairo_curve_to(p.cr, cx - f.rx + 20, top + 30, cx + f.rx - 20, top + 30, cx + f.rx + 8,
                       top + 150);
        p.stroke(shade(hsv(340, 0.5, 0.95), 0.62), 34);
        cairo_move_to(p.cr, cx - f.rx - 8, top + 150);
        cairo_curve_to(p.cr, cx - f.rx + 20, top + 30, cx + f.rx - 20, top + 30, cx + f.rx + 8,
                       top + 150);
        p.stroke(hsv(340, 0.4, 0.98), 26);
        drawGlyph(p, Glyph::Bow, cx + f.rx * 0.55, top + 62, 90, hsv(340, 0.45, 0.98));
    }
    cairo_pop_group_to_source(p.cr);
    cairo_paint(p.cr);
}

void drawGroomHair(Pen& p, int g, int style) {
    const FaceGeom f = groomFace(g);
    const Rgb c = groomHairColour(g, style);
    const double cx = f.cx, top = f.cy - f.ry;
    cairo_push_group(p.cr);
    const double volume = 30 + (style % 4) * 18, side = 40 + (style % 3) * 25;
    p.moveTo(cx - f.rx - 12, top + 210 + side * 0.3);
    p.curveTo(cx - f.rx - 30, top - volume * 0.6, cx - 40, top - volume * 1.4,
              cx + (style % 2 ? 30 : -30), top - volume);
    p.curveTo(cx + 80, top - volume * 1.4, cx + f.rx + 30, top - volume * 0.6, cx + f.rx + 12,
              top + 210 + side * 0.3);
    p.lineTo(cx + f.rx - 8, top + 150);
    // fringe edge: swept, spiky or neat by style
    const int kind = style % 4;
    const int teeth = kind == 1 ? 7 : 4;
    for (int k = teeth; k >= 0; --k) {
        const double x = cx - f.rx + 8 + (2 * f.rx - 16) * k / teeth;
        const double arc = 26 * std::sin(kPi * k / teeth);  // the fringe rounds over the brow
        const double y = top + 70 + arc + (kind == 2 ? 30 : 0) + (kind == 1 ? (k % 2) * 30 : 0) +
                         (kind == 3 ? (teeth - k) * 14 : 0);
        p.lineTo(x, y);
    }
    p.lineTo(cx - f.rx + 8, top + 150);
    p.close();
    p.styled(c, 6, 0.3);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(p.cr, cx + k * 45, top - volume * 0.6);
        cairo_curve_to(p.cr, cx + k * 55, top, cx + k * 60, top + 40, cx + k * 62, top + 70);
        p.stroke(shade(c, 0.78), 3);
    }
    cairo_pop_group_to_source(p.cr);
    cairo_paint(p.cr);
}

namespace {

Surface headPicture(bool groom, int index, bool fresh) {
    Surface s = makeSurface(kHeadW, kHeadH);
    Pen p(s);
    if (groom)
        drawGroomHead(p, index);
    else
        drawBrideHead(p, index, fresh);
    return s;
}

Surface neckPicture(bool groom, int index) {
    const int extra = groom ? 0 : kBrideBustExtra;
    Surface s = makeSurface(kHeadW, kHeadH + 2 * extra);
    Pen p(s);
    p.translate(0, extra);
    const double bottom = kHeadH + extra;
    const FaceGeom f = groom ? groomFace(index) : brideFace(index);
    const Rgb skin = skinTone(groom, index);
    const double w = groom ? 78 : 60;
    p.moveTo(f.cx - w, f.cy + f.ry - 90);
    p.lineTo(f.cx - w, bottom - 60);
    p.curveTo(f.cx - w - 60, bottom - 30, f.cx - w - 160, bottom - 20, f.cx - w - 200, bottom);
    p.lineTo(f.cx + w + 200, bottom);
    p.curveTo(f.cx + w + 160, bottom - 20, f.cx + w + 60, bottom - 30, f.cx + w, bottom - 60);
    p.lineTo(f.cx + w, f.cy + f.ry - 90);
    p.close();
    p.styled(shade(skin, 0.95), 5, 0.1);
    if (groom) {  // shirt collar
        p.poly({{f.cx - w - 30, kHeadH - 40},
                {f.cx, kHeadH - 5},
                {f.cx + w + 30, kHeadH - 40},
                {f.cx + w + 60, kHeadH},
                {f.cx - w - 60, kHeadH}});
        p.styled({1, 1, 1}, 4, 0);
    }
    return s;
}

Surface hairPicture(bool groom, int index, int style, bool headband) {
    const int extra = groom ? 0 : kBrideBustExtra;
    Surface s = makeSurface(kHeadW, kHeadH + 2 * extra);
    Pen p(s);
    p.translate(0, extra);
    if (groom)
        drawGroomHair(p, index, style);
    else
        drawBrideHair(p, index, style, headband);
    return s;
}

// Makeup targets, each cut from a head-sized drawing to its canvas.
Surface blusherPicture(int bride, int colour) {
    const FaceGeom f = brideFace(bride);
    const double sx = bride == 0 ? 373.5 : 378, sy = bride == 0 ? 552.5 : 522.5;
    HeadCanvas c(347, 235, sx, sy);
    Pen p(c.s);
    p.translate(-c.ox, -c.oy);
    static const Rgb tones[5] = {hsv(350, 0.5, 1.0), hsv(15, 0.55, 1.0), hsv(330, 0.45, 0.95),
                                 hsv(5, 0.6, 0.92), hsv(290, 0.35, 0.95)};
    for (int side = -1; side <= 1; side += 2) {
        const double x = f.cheekX + side * f.cheekDx, y = f.cheekY;
        p.ellipse(x, y, 62, 42);
        p.radial(tones[colour], 0.75, tones[colour], 0.0, x, y, 62);
    }
    return std::move(c.s);
}

Surface eyePicture(int bride, int kind, int colour) {
    // kind 0 eyeliner, 1 eye shadow, 2 lashes
    const FaceGeom f = brideFace(bride);
    HeadCanvas c(267, 90, bride == 0 ? 394.5 : 403, bride == 0 ? 596 : 597);
    Pen p(c.s);
    p.translate(-c.ox, -c.oy);
    for (int side = -1; side <= 1; side += 2) {
        const double ex = f.eyeCx + side * f.eyeDx, ey = f.eyeY;
        if (kind == 1) {
            static const double hues[8] = {300, 200, 140, 30, 340, 260, 45, 180};
            const Rgb col = hsv(hues[colour], 0.45, 0.9);
            p.ellipse(ex, ey - 12, 44, 26);
            p.radial(col, 0.85, col, 0.0, ex, ey - 8, 46);
        } else if (kind == 0) {
            static const Rgb liner[6] = {{0.18, 0.12, 0.2}, {0.35, 0.2, 0.1}, {0.15, 0.25, 0.55},
                                         {0.2, 0.45, 0.3},  {0.45, 0.2, 0.5}, {0.6, 0.3, 0.4}};
            cairo_move_to(p.cr, ex - 34, ey - 2);
            cairo_curve_to(p.cr, ex - 20, ey - 24, ex + 20, ey - 24, ex + 36 + side * 4, ey - 10);
            cairo_line_to(p.cr, ex + side * 46, ey - 18);
            p.stroke(liner[colour], 5);
        } else {
            static const Rgb lash[7] = {{0.12, 0.1, 0.14}, {0.3, 0.18, 0.1}, {0.15, 0.2, 0.45},
                                        {0.35, 0.15, 0.4}, {0.1, 0.3, 0.25}, {0.5, 0.2, 0.3},
                                        {0.25, 0.25, 0.3}};
            for (int k = 0; k < 7; ++k) {
                const double t = -0.9 + k * 0.3;
                const double bx = ex + 30 * std::sin(t), by = ey - 18 * std::cos(t);
                cairo_move_to(p.cr, bx, by);
                cairo_line_to(p.cr, bx + 12 * std::sin(t) + side * 3, by - 14 - 4 * (k % 2));
            }
            p.stroke(lash[colour], 3.5);
        }
    }
    if (kind == 1) {
        // Shadow goes on the lids: the eyes themselves stay clear, however widely it is painted.
        cairo_set_operator(p.cr, CAIRO_OPERATOR_CLEAR);
        for (int side = -1; side <= 1; side += 2)
            p.ellipse(f.eyeCx + side * f.eyeDx, f.eyeY, 33, 22);
        cairo_fill(p.cr);
        cairo_set_operator(p.cr, CAIRO_OPERATOR_OVER);
    }
    return std::move(c.s);
}

Surface lipBasePicture(int bride, int set) {
    const FaceGeom f = brideFace(bride);
    HeadCanvas c(142, 56, bride == 0 ? 397 : 405, bride == 0 ? 460 : 450);
    Pen p(c.s);
    p.translate(-c.ox, -c.oy);
    const Rgb base = lipBase(set);
    lipsShape(p, f.lipX, f.lipY, 104, 40);
    p.styled(base, 2.5, 0.3);
    cairo_move_to(p.cr, f.lipX - 48, f.lipY);
    cairo_curve_to(p.cr, f.lipX - 20, f.lipY + 4, f.lipX + 20, f.lipY + 4, f.lipX + 48, f.lipY);
    p.stroke(shade(base, 0.7), 2.5);
    p.ellipse(f.lipX + 14, f.lipY + 9, 14, 4);
    p.flat(tint(base, 0.6), 0.8);
    return std::move(c.s);
}

// Dirt on the face: soft mud smudges over the whole face oval.
Surface dirtPicture(int bride) {
    const FaceGeom f = brideFace(bride);
    HeadCanvas c(308, 383, 397, 540);
    Pen p(c.s);
    p.translate(-c.ox, -c.oy);
    Rng rng("dirty" + std::to_string(bride));
    p.save();
    p.ellipse(f.cx, f.cy, f.rx - 2, f.ry - 2);
    cairo_clip(p.cr);
    for (int k = 0; k < 64; ++k) {
        // a jittered 8x8 grid over the face, so every part of it needs cleaning
        const double x = f.cx - f.rx + (k % 8 + 0.5) * f.rx / 4 + rng.range(-14, 14);
        const double y = f.cy - f.ry + (k / 8 + 0.5) * f.ry / 4 + rng.range(-14, 14);
        const double r = rng.range(26, 44);
        const Rgb mud = hsv(rng.range(22, 38), rng.range(0.35, 0.55), rng.range(0.45, 0.62));
        p.circle(x, y, r);
        p.radial(mud, 0.9, mud, 0.25, x, y, r);
    }
    p.restore();
    return std::move(c.s);
}

// Face masks: a creamy layer over the face with the eyes and mouth left free.
Surface maskPicture(int bride, int mask) {
    const FaceGeom f = brideFace(bride);
    HeadCanvas c(308, 383, 391, 553.5 + 10 * (1 - bride));
    Pen p(c.s);
    p.translate(-c.ox, -c.oy);
    static const Rgb tones[7] = {hsv(100, 0.35, 0.85), hsv(345, 0.3, 1.0),   hsv(40, 0.5, 0.98),
                                 hsv(30, 0.08, 1.0),   hsv(270, 0.25, 0.95), hsv(130, 0.45, 0.8),
                                 hsv(200, 0.15, 0.75)};
    cairo_push_group(p.cr);
    p.ellipse(f.cx, f.cy + 10, f.rx - 6, f.ry - 14);
    p.styled(tones[mask], 0, 0.3);
    Rng rng("mask" + std::to_string(mask));
    for (int k = 0; k < 26; ++k) {
        p.circle(f.cx + rng.range(-f.rx * 0.8, f.rx * 0.8),
                 f.cy + rng.range(-f.ry * 0.8, f.ry * 0.8), rng.range(3, 8));
        p.flat(mask == 5 ? hsv(120, 0.6, 0.5) : tint(tones[mask], 0.6), 0.8);
    }
    if (mask == 5)  // cucumber slices on the cheeks
        for (int side = -1; side <= 1; side += 2) {
            p.circle(f.cheekX + side * f.cheekDx, f.cheekY + 10, 32);
            p.styled(hsv(95, 0.45, 0.85), 5);
            p.circle(f.cheekX + side * f.cheekDx, f.cheekY + 10, 22);
            p.flat(hsv(80, 0.3, 0.95));
        }
    cairo_set_operator(p.cr, CAIRO_OPERATOR_CLEAR);
    eyesShape(p, f, 10);
    lipsShape(p, f.lipX, f.lipY, 112, 46);
    cairo_fill(p.cr);
    cairo_pop_group_to_source(p.cr);
    cairo_paint(p.cr);
    return std::move(c.s);
}

Surface maskIcon(int mask) {
    Surface s = makeSurface(120, 140);
    Pen p(s);
    static const double hues[7] = {100, 345, 40, 30, 270, 130, 200};
    static const double sats[7] = {0.35, 0.3, 0.5, 0.08, 0.25, 0.45, 0.15};
    const Rgb tone = hsv(hues[mask], sats[mask], 0.95);
    // a little jar of mask cream
    p.roundRect(18, 50, 84, 82, 20);
    p.glossy(tint(tone, 0.3), 4);
    p.roundRect(12, 30, 96, 30, 12);
    p.styled(shade(tone, 0.9), 4);
    p.ellipse(60, 92, 26, 20);
    p.styled(tone, 3);
    return s;
}

Surface eyemaskPicture(int i) {
    // One picture for both brides: a pair of patches spaced like their eyes.
    Surface s = makeSurface(280, 100);
    Pen p(s);
    static const double hues[8] = {110, 340, 200, 45, 280, 170, 15, 0};
    const Rgb c = hsv(hues[i], i == 7 ? 0.05 : 0.4, 0.97);
    if (i % 4 == 3) {  // sleep mask
        p.roundRect(8, 14, 264, 76, 38);
        p.glossy(c, 5);
        drawGlyph(p, Glyph::Heart, 140, 50, 30, hsv(340, 0.5, 0.95));
        return s;
    }
    for (int side = -1; side <= 1; side += 2) {
        const double x = 140 + side * 66;
        if (i % 4 == 0) {  // cucumber slices
            p.circle(x, 50, 42);
            p.styled(hsv(100, 0.55, 0.75), 5);
            p.circle(x, 50, 32);
            p.styled(hsv(80, 0.3, 0.95), 2);
            for (int k = 0; k < 6; ++k) {
                p.ellipse(x + 16 * std::cos(k * kPi / 3), 50 + 16 * std::sin(k * kPi / 3), 4, 6);
                p.flat(hsv(90, 0.2, 0.98));
            }
        } else if (i % 4 == 1) {  // gel patches
            p.moveTo(x - 50, 40);
            p.curveTo(x - 30, 95, x + 30, 95, x + 50, 40);
            p.curveTo(x + 20, 62, x - 20, 62, x - 50, 40);
            p.close();
            p.glossy(c, 4);
        } else {  // round pads
            p.circle(x, 50, 40);
            p.glossy(c, 4);
            p.circle(x, 50, 20);
            p.flat(tint(c, 0.6), 0.8);
        }
    }
    return s;
}

// Beards, drawn over the jaw of the groom's head.
Surface beardPicture(int groom, int level) {
    const FaceGeom f = groomFace(groom);
    HeadCanvas c(339, 306, 391, 501);
    Pen p(c.s);
    p.translate(-c.ox, -c.oy);
    const Rgb col = shade(groomHairColour(groom, 0), 1.1);
    Rng rng("beard" + std::to_string(groom) + std::to_string(level));
    auto shape = [&] {
        const double drop = f.cy + f.ry * 1.05 + level * 12;
        p.moveTo(f.cx - f.rx + 2, f.cy - 30);
        p.lineTo(f.cx - f.rx * 0.92, f.cy + f.ry * 0.55);
        p.curveTo(f.cx - f.rx * 0.5, drop, f.cx + f.rx * 0.5, drop, f.cx + f.rx * 0.92,
                  f.cy + f.ry * 0.55);
        p.lineTo(f.cx + f.rx - 2, f.cy - 30);
        p.lineTo(f.cx + f.rx - 34, f.cy - 30);
        p.curveTo(f.cx + f.rx - 40, f.cy + 40, f.cx + f.rx * 0.55, f.cy + 80, f.cx + 70,
                  f.lipY - 62);
        p.curveTo(f.cx + 30, f.lipY - 74, f.cx - 30, f.lipY - 74, f.cx - 70, f.lipY - 62);
        p.curveTo(f.cx - f.rx * 0.55, f.cy + 80, f.cx - f.rx + 40, f.cy + 40, f.cx - f.rx + 34,
                  f.cy - 30);
        p.close();
    };
    cairo_push_group(p.cr);
    p.save();
    shape();
    cairo_clip(p.cr);
    p.rect(0, 0, kHeadW, kHeadH);
    p.flat(col, 0.35 + level * 0.25);
    const int strands = 500 + level * 500;
    for (int k = 0; k < strands; ++k) {
        const double x = f.cx + rng.range(-f.rx, f.rx), y = f.cy + rng.range(-30, f.ry + 20);
        cairo_move_to(p.cr, x, y);
        cairo_line_to(p.cr, x + rng.range(-2, 2), y + 6 + level * 5);
    }
    p.stroke(shade(col, 0.8), 2.5, 0.9);
    p.restore();
    // keep the mouth free
    cairo_set_operator(p.cr, CAIRO_OPERATOR_CLEAR);
    p.ellipse(f.lipX, f.lipY - 14, 36, 13);
    cairo_fill(p.cr);
    cairo_set_operator(p.cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(p.cr);
    cairo_paint(p.cr);
    return std::move(c.s);
}

Surface foamPicture(int groom) {
    const FaceGeom f = groomFace(groom);
    HeadCanvas c(339, 306, 391, 501);
    Pen p(c.s);
    p.translate(-c.ox, -c.oy);
    Rng rng("foam" + std::to_string(groom));
    for (int k = 0; k < 140; ++k) {
        const double a = rng.range(0, kPi), r = rng.uniform();
        const double x = f.cx + std::cos(a) * f.rx * 0.95 * std::sqrt(r);
        const double y = f.cy + 30 + std::sin(a) * (f.ry * 0.95) * std::sqrt(r);
        if (std::fabs(x - f.lipX) < 52 && std::fabs(y - (f.lipY - 22)) < 26) continue;
        const double rr = rng.range(14, 30);
        p.circle(x, y, rr);
        p.styled({0.97, 0.98, 1.0}, 2, 0.5);
    }
    return std::move(c.s);
}

Surface furPicture(int i) {
    Surface s = makeSurface(32, 32);
    Pen p(s);
    const Rgb c = i == 0 ? groomHairColour(0, 0) : groomHairColour(1, 0);
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(p.cr, 6 + k * 8, 28);
        cairo_curve_to(p.cr, 10 + k * 8, 18, 6 + k * 8, 12, 12 + k * 7, 4);
    }
    p.stroke(c, 3.5);
    return s;
}

// Colour-list icons: a swatch of the colour the makeup makes, in a cosmetic shape.
Surface makeupIcon(int kind, int i) {
    Surface s = makeSurface(110, 110);
    Pen p(s);
    Rgb c;
    switch (kind) {
        case 0: {
            static const Rgb t[5] = {hsv(350, 0.5, 1.0), hsv(15, 0.55, 1.0), hsv(330, 0.45, 0.95),
                                     hsv(5, 0.6, 0.92), hsv(290, 0.35, 0.95)};
            c = t[i];
            p.circle(55, 55, 44);
            p.styled({0.95, 0.88, 0.8}, 4);
            p.circle(55, 55, 34);
            p.styled(c, 3, 0.4);
            return s;
        }
        case 1: {
            static const Rgb t[6] = {{0.18, 0.12, 0.2}, {0.35, 0.2, 0.1}, {0.15, 0.25, 0.55},
                                     {0.2, 0.45, 0.3},  {0.45, 0.2, 0.5}, {0.6, 0.3, 0.4}};
            c = t[i];
            p.save();
            p.translate(55, 55);
            p.rotate(-0.8);
            p.roundRect(-10, -40, 20, 72, 8);
            p.styled(tint(c, 0.3), 3);
            p.poly({{-10, 32}, {10, 32}, {0, 48}});
            p.styled(c, 3);
            p.restore();
            return s;
        }
        case 2: {
            static const double hues[8] = {300, 200, 140, 30, 340, 260, 45, 180};
            c = hsv(hues[i], 0.45, 0.9);
            p.roundRect(12, 22, 86, 66, 18);
            p.styled({0.93, 0.9, 0.95}, 4);
            p.ellipse(55, 55, 30, 22);
            p.styled(c, 3, 0.4);
            return s;
        }
        case 3:
            c = lipColour(i);
            p.save();
            p.translate(55, 58);
            p.rotate(0.5);
            p.roundRect(-16, -8, 32, 48, 6);
            p.styled({0.85, 0.75, 0.55}, 3);
            p.moveTo(-12, -8);
            p.lineTo(-12, -34);
            p.curveTo(-6, -46, 8, -44, 12, -38);
            p.lineTo(12, -8);
            p.close();
            p.styled(c, 3, 0.35);
            p.restore();
            return s;
        default: {
            static const Rgb t[7] = {{0.12, 0.1, 0.14}, {0.3, 0.18, 0.1}, {0.15, 0.2, 0.45},
                                     {0.35, 0.15, 0.4}, {0.1, 0.3, 0.25}, {0.5, 0.2, 0.3},
                                     {0.25, 0.25, 0.3}};
            c = t[i];
            p.roundRect(44, 16, 22, 70, 10);
            p.styled(tint(c, 0.35), 3);
            for (int k = 0; k < 7; ++k) {
                cairo_move_to(p.cr, 40, 70 + k * 4);
                cairo_line_to(p.cr, 70, 70 + k * 4);
            }
            p.stroke(c, 2.5);
            return s;
        }
    }
}
}  // namespace

void addFaceRules(Registry& r) {
    r.add("famale face/head([01])_([01])\\.png",
          [](const Item&, auto& n) { return headPicture(false, n[0], n[1] == 1); });
    r.add("male face/head([34])\\.png",
          [](const Item&, auto& n) { return headPicture(true, n[0] - 3, false); });
    r.add("famale face/neck([01])\\.png",
          [](const Item&, auto& n) { return neckPicture(false, n[0]); });
    r.add("male face/neck([34])\\.png",
          [](const Item&, auto& n) { return neckPicture(true, n[0] - 3); });
    r.add("famale face/hair([01])_([01])\\.png",
          [](const Item&, auto& n) { return hairPicture(false, n[0], n[0], n[1] == 1); });
    r.add("male face/hair([34])\\.png",
          [](const Item&, auto& n) { return hairPicture(true, n[0] - 3, n[0] - 3, false); });
    r.add("famale face/blusher/blusher([01])_(\\d)\\.png",
          [](const Item&, auto& n) { return blusherPicture(n[0], n[1]); });
    r.add("famale face/eye effect([01])/eyeline([01])_(\\d)\\.png",
          [](const Item&, auto& n) { return eyePicture(n[1], 0, n[2]); });
    r.add("famale face/eye effect([01])/eyeshadow([01])_(\\d)\\.png",
          [](const Item&, auto& n) { return eyePicture(n[1], 1, n[2]); });
    r.add("famale face/eye effect([01])/eyelash([01])_(\\d)\\.png",
          [](const Item&, auto& n) { return eyePicture(n[1], 2, n[2]); });
    r.add("famale face/lips/lip([01])_([01])\\.png",
          [](const Item&, auto& n) { return lipBasePicture(n[0], n[1]); });
    r.add("famale face/dirty([01])\\.png", [](const Item&, auto& n) { return dirtPicture(n[0]); });
    r.add("mask/mask([01])([0-6])\\.png",
          [](const Item&, auto& n) { return maskPicture(n[0], n[1]); });
    r.add("mask/icon_mask([0-6])\\.png", [](const Item&, auto& n) { return maskIcon(n[0]); });
    r.add("mask/eyemask([0-7])\\.png", [](const Item&, auto& n) { return eyemaskPicture(n[0]); });
    r.add("mask/icon_eyemask([0-7])\\.png", [](const Item&, auto& n) {
        Surface big = eyemaskPicture(n[0]);
        Surface s = makeSurface(100, 90);
        Pen p(s);
        // The pair is wide and low: a tile behind it makes the whole icon read as one button.
        p.roundRect(3, 3, 94, 84, 20);
        p.styled(hsv(300, 0.07, 1.0), 3);
        blit(p, big.get(), 4, 29, 92.0 / 280);
        return s;
    });
    r.add("male face/beard([34])_([0-2])\\.png",
          [](const Item&, auto& n) { return beardPicture(n[0] - 3, n[1]); });
    r.add("male face/foam([34])\\.png", [](const Item&, auto& n) { return foamPicture(n[0] - 3); });
    r.add("male face/fur([02])\\.png", [](const Item&, auto& n) { return furPicture(n[0]); });
    r.add("famale face/icon_blusher/icon_blusher(\\d)\\.png",
          [](const Item&, auto& n) { return makeupIcon(0, n[0]); });
    r.add("famale face/icon_eyeline/icon_eyeline(\\d)\\.png",
          [](const Item&, auto& n) { return makeupIcon(1, n[0]); });
    r.add("famale face/icon_eyeshodow/icon_eyeshadow(\\d)\\.png",
          [](const Item&, auto& n) { return makeupIcon(2, n[0]); });
    r.add("famale face/icon_lips/icon_lips(\\d+)\\.png",
          [](const Item&, auto& n) { return makeupIcon(3, n[0]); });
    r.add("famale face/icon_eyelash/icon_eyelash(\\d)\\.png",
          [](const Item&, auto& n) { return makeupIcon(4, n[0]); });
}

}  // namespace assetgen
