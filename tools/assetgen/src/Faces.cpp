// Heads, hair, and everything painted on the face: makeup targets, dirt, masks, beards.
// All face pictures are drawn in head-picture coordinates (516x642, centred at (384, 596)
// in the grooming screens) and then cut to their canvases, so they land on the features.
#include <algorithm>
#include <cmath>
#include <functional>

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

// The necks (and the brides' hair) reach down to the mirror table's top (canvas y 164) from the
// head picture's centre: their pictures are this much taller at each end than a head's.
constexpr int kBustExtra = 111;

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
        p.ellipse(f.eyeCx + side * f.eyeDx, f.eyeY, kEyeRx + 4 + grow, kEyeRy + 4 + grow * 0.8);
}

// Smiling lips: a crescent with the corners turned up, a thin upper lip with a small bow
// and a full lower one.
void lipsShape(Pen& p, double x, double y, double w, double h) {
    p.moveTo(x - w / 2, y - h * 0.35);
    p.curveTo(x - w / 3, y - h * 0.08, x - w / 7, y - h * 0.22, x, y - h * 0.06);
    p.curveTo(x + w / 7, y - h * 0.22, x + w / 3, y - h * 0.08, x + w / 2, y - h * 0.35);
    p.curveTo(x + w / 3, y + h * 0.78, x - w / 3, y + h * 0.78, x - w / 2, y - h * 0.35);
    p.close();
}

// The line where the lips meet, curved into the smile.
void smileLine(Pen& p, double x, double y, double w, double h) {
    cairo_move_to(p.cr, x - w / 2 + 2, y - h * 0.33);
    cairo_curve_to(p.cr, x - w / 4, y + h * 0.28, x + w / 4, y + h * 0.28, x + w / 2 - 2,
                   y - h * 0.33);
}
// A soft round glow: full in the middle and fading to nothing at its own edge, so that no
// outline shows wherever the strokes that reveal it end.
void glow(Pen& p, double x, double y, double rx, double ry, Rgb c, double alpha) {
    p.save();
    p.translate(x, y);
    p.scale(1, ry / rx);
    cairo_new_path(p.cr);
    cairo_arc(p.cr, 0, 0, rx, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, rx);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.55, c.r, c.g, c.b, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(p.cr, g);
    cairo_fill(p.cr);
    cairo_pattern_destroy(g);
    p.restore();
}
}  // namespace

// The eyes and the lips stay where the makeup screens put their canvases; the face round
// them is drawn large, chin close under the smile, so that the head reads big on the figure.
FaceGeom brideFace(int b) {
    FaceGeom f{};
    f.eyeCx = b == 0 ? headX(394.5) : headX(403);
    f.eyeY = b == 0 ? headY(596) : headY(597);
    f.eyeDx = 78;
    f.cx = f.eyeCx;
    f.lipX = b == 0 ? headX(397) : headX(405);
    f.lipY = b == 0 ? headY(460) : headY(450);
    f.rx = b == 0 ? 196 : 190;
    f.ry = b == 0 ? 232 : 236;
    f.cy = f.lipY + 70 - f.ry;
    f.cheekX = f.eyeCx;
    f.cheekY = f.eyeY + 70;
    f.cheekDx = 96;
    return f;
}

// The jaw stays inside the 339x306 beard canvases at (391, 501); the forehead grows.
FaceGeom groomFace(int g) {
    FaceGeom f{};
    f.cx = g == 0 ? 262 : 268;
    f.cy = 330;
    f.rx = g == 0 ? 165 : 158;
    f.ry = g == 0 ? 226 : 230;
    f.eyeCx = f.cx;
    f.eyeY = 330;
    f.eyeDx = 70;
    f.lipX = f.cx;
    f.lipY = 462;
    f.cheekX = f.cx;
    f.cheekY = 405;
    f.cheekDx = 100;
    return f;
}

// The first bride and groom fair, the second two of a deep brown skin.
Rgb skinTone(bool groom, int i) {
    if (groom) return i == 0 ? Rgb{0.98, 0.82, 0.7} : Rgb{0.56, 0.37, 0.25};
    return i == 0 ? Rgb{1.0, 0.88, 0.8} : Rgb{0.68, 0.46, 0.32};
}

Rgb brideHairColour(int b, int style) {
    static const Rgb honey[] = {
        {0.96, 0.78, 0.45}, {0.93, 0.7, 0.38}, {0.98, 0.86, 0.6}, {0.9, 0.62, 0.4}};
    // the second bride's: deep browns and near-black, apart from her brown skin
    static const Rgb brown[] = {
        {0.26, 0.16, 0.13}, {0.4, 0.22, 0.14}, {0.16, 0.12, 0.13}, {0.52, 0.3, 0.2}};
    return (b == 0 ? honey : brown)[style % 4];
}

Rgb groomHairColour(int g, int style) {
    // neighbouring styles in the list must read apart: brown, near-black, light ginger
    static const Rgb a[] = {{0.45, 0.3, 0.2}, {0.17, 0.14, 0.15}, {0.78, 0.55, 0.3}};
    static const Rgb b[] = {{0.25, 0.22, 0.25}, {0.4, 0.32, 0.3}, {0.85, 0.66, 0.4}};
    return (g == 0 ? a : b)[style % 3];
}

namespace {

// The bride's face: round, a little fuller at the cheeks than an egg; inset shrinks it.
void facePath(Pen& p, const FaceGeom& f, double inset) {
    const double rx = f.rx - inset, ry = f.ry - inset;
    p.moveTo(f.cx, f.cy - ry);
    p.curveTo(f.cx + rx * 0.62, f.cy - ry, f.cx + rx, f.cy - ry * 0.5, f.cx + rx, f.cy + ry * 0.05);
    p.curveTo(f.cx + rx, f.cy + ry * 0.55, f.cx + rx * 0.55, f.cy + ry, f.cx, f.cy + ry);
    p.curveTo(f.cx - rx * 0.55, f.cy + ry, f.cx - rx, f.cy + ry * 0.55, f.cx - rx, f.cy + ry * 0.05);
    p.curveTo(f.cx - rx, f.cy - ry * 0.5, f.cx - rx * 0.62, f.cy - ry, f.cx, f.cy - ry);
    p.close();
}

void faceFeatures(Pen& p, const FaceGeom& f, Rgb skin, Rgb iris, bool groom, Rgb brow) {
    // Big eyes: white, a large iris with a dark pupil and two catch-lights, a lid line.
    const double rx = eyeRx(groom), ry = eyeRy(groom);
    for (int side = -1; side <= 1; side += 2) {
        const double ex = f.eyeCx + side * f.eyeDx, ey = f.eyeY;
        p.ellipse(ex, ey, rx, ry);
        p.styled({1, 1, 1}, 3, 0);
        p.save();
        p.ellipse(ex, ey, rx, ry);
        cairo_clip(p.cr);
        p.circle(ex + side * 2, ey + 2, ry * 0.85);
        p.styled(iris, 2.5, 0.3);
        p.circle(ex + side * 2, ey + 3, ry * 0.42);
        p.flat(shade(iris, 0.25));
        p.restore();
        p.circle(ex + side * 2 + ry * 0.3, ey - ry * 0.28, ry * 0.27);
        p.flat({1, 1, 1});
        p.circle(ex + side * 2 - ry * 0.32, ey + ry * 0.38, ry * 0.12);
        p.flat({1, 1, 1}, 0.9);
        // upper lid, thicker for the brides, with three small lashes at the outer corner
        cairo_arc(p.cr, ex, ey + ry * 0.35, rx * 1.04, kPi * 1.1, kPi * 1.9);
        p.stroke(shade(skin, 0.35), groom ? 4 : 6);
        if (!groom)
            for (int k = 0; k < 3; ++k) {
                const double a = kPi * (side > 0 ? 1.72 + k * 0.07 : 1.28 - k * 0.07);
                const double bx = ex + rx * 1.04 * std::cos(a), by = ey + ry * 0.35 + rx * 1.04 * std::sin(a);
                cairo_move_to(p.cr, bx, by);
                cairo_line_to(p.cr, bx + side * 9, by - 9);
                p.stroke(shade(skin, 0.35), 4);
            }
        // brows, soft arches well above the eyes; the brides' above the eye shadow's reach
        if (groom) {
            cairo_arc(p.cr, ex, ey + 30, 62, kPi * 1.34, kPi * 1.66);
            p.stroke(brow, 9);
        } else {
            cairo_arc(p.cr, ex + side * 6, ey + 14, 72, kPi * (side > 0 ? 1.36 : 1.4),
                      kPi * (side > 0 ? 1.6 : 1.64));
            cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
            p.stroke(brow, 7);
        }
    }
    // a small button nose
    cairo_arc(p.cr, f.cx + 2, (f.eyeY + f.lipY) / 2 + 6, 9, 0.3, kPi - 0.3);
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
    facePath(p, f, 0);
    p.styled(skin, 5, 0.25);
    faceFeatures(p, f, skin, kBrideEyes[b], false, mix(shade(brideHairColour(b, b), 0.6), skin, 0.2));
    // natural smiling lips and rosy cheeks; makeup paints over these (the lipstick's picture is
    // a little larger, so no natural outline shows round it)
    const Rgb lips = mix(skin, Rgb{0.93, 0.45, 0.52}, fresh ? 0.7 : 0.6);
    lipsShape(p, f.lipX, f.lipY, 100, 38);
    p.flat(lips);
    lipsShape(p, f.lipX, f.lipY, 100, 38);
    p.stroke(shade(lips, 0.8), 2.5);
    smileLine(p, f.lipX, f.lipY, 100, 38);
    p.stroke(shade(lips, 0.66), 3);
    for (int side = -1; side <= 1; side += 2)
        glow(p, f.cheekX + side * f.cheekDx, f.cheekY, 46, 32, {1, 0.6, 0.65}, fresh ? 0.45 : 0.3);
}

namespace {
// The groom's smile: soft lips that the beard pictures leave free (kGroomMouth), so that a full
// beard shows his mouth and not a bare patch of skin.
constexpr double kGroomMouthW = 80, kGroomMouthH = 30, kGroomMouthDy = -6;
void groomMouth(Pen& p, const FaceGeom& f, Rgb skin) {
    lipsShape(p, f.lipX, f.lipY + kGroomMouthDy, kGroomMouthW, kGroomMouthH);
    p.styled(mix(skin, Rgb{0.82, 0.42, 0.42}, 0.45), 3, 0.2);
    smileLine(p, f.lipX, f.lipY + kGroomMouthDy, kGroomMouthW, kGroomMouthH);
    p.stroke(shade(skin, 0.5), 3.5);
}
}  // namespace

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
    faceFeatures(p, f, skin, kGroomEyes[g], true, Rgb{0.35, 0.25, 0.2});
    groomMouth(p, f, skin);
}

namespace {

// A lock of hair from (x0, y0) down to (x1, y1), w0 wide at the top and w1 at the bottom,
// ending in a rounded tip that turns out by `flick`; `wave` ripples its edges.
void hairLock(Pen& p, double x0, double y0, double x1, double y1, double w0, double w1,
              double flick, double wave) {
    const int n = 12;
    std::vector<Pt> left, right;
    for (int k = 0; k <= n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double x = x0 + (x1 - x0) * t + flick * t * t * t, y = y0 + (y1 - y0) * t;
        const double w = (w0 + (w1 - w0) * t) / 2, r = wave * std::sin(t * kPi * 4);
        left.push_back({x - w + r, y});
        right.push_back({x + w + r, y});
    }
    p.moveTo(left[0].x, left[0].y);
    for (int k = 1; k <= n; ++k)
        p.lineTo(left[k].x, left[k].y);
    const double bx = x1 + flick, r = w1 / 2;
    p.curveTo(bx - r, y1 + r * 1.1, bx + r, y1 + r * 1.1, right[n].x, right[n].y);
    for (int k = n - 1; k >= 0; --k)
        p.lineTo(right[k].x, right[k].y);
    p.close();
}

// Fills several overlapping pieces as one shape with one outline: every piece's outline
// first, then every piece filled over it, so that only the outer edge keeps its line.
using Piece = std::function<void()>;
void paintUnion(Pen& p, const std::vector<Piece>& pieces, Rgb fill, double outline, double light) {
    if (pieces.empty()) return;
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (const Piece& piece : pieces) {
        piece();
        double a, b, c, d;
        cairo_fill_extents(p.cr, &a, &b, &c, &d);
        x1 = std::min(x1, a), y1 = std::min(y1, b), x2 = std::max(x2, c), y2 = std::max(y2, d);
        p.stroke(shade(fill, 0.62), outline * 2);
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
    const Rgb t = tint(fill, light), bottom = shade(fill, 0.93);
    cairo_pattern_add_color_stop_rgb(g, 0, t.r, t.g, t.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, fill.r, fill.g, fill.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    for (const Piece& piece : pieces) {
        piece();
        cairo_set_source(p.cr, g);
        cairo_fill(p.cr);
    }
    cairo_pattern_destroy(g);
}

// A braid: overlapping ovals down a line, narrowing to a tuft with a small bow.
void braid(Pen& p, double x0, double y0, double x1, double y1, double w, Rgb c, Rgb bow) {
    const int n = 7;
    for (int k = 0; k < n; ++k) {
        const double t = (k + 0.5) / n;
        p.ellipse(x0 + (x1 - x0) * t + (k % 2 ? 6 : -6), y0 + (y1 - y0) * t, w * (1 - 0.25 * t),
                  (y1 - y0) / n * 0.75);
        p.styled(shade(c, k % 2 ? 0.95 : 1.0), 4, 0.35);
    }
    p.moveTo(x1 - w * 0.5, y1);
    p.curveTo(x1 - w * 0.7, y1 + 60, x1 + w * 0.7, y1 + 60, x1 + w * 0.5, y1);
    p.close();
    p.styled(c, 4, 0.3);
    drawGlyph(p, Glyph::Bow, x1, y1 - 4, w * 1.6, bow);
}

}  // namespace

// Bride hair, fourteen styles of distinct shape: the parts behind the head, the cap over
// it, then the face and the neck cleared (long hair falls over the shoulders in two locks
// with the chest free between them), then the fringe and the style's ornament.
void drawBrideHair(Pen& p, int b, int style, bool headband) {
    const FaceGeom f = brideFace(b);
    const Rgb c = brideHairColour(b, style);
    const double cx = f.cx, top = f.cy - f.ry, chin = f.cy + f.ry;
    const double side = f.rx + 40;  // the hair's reach either side of the face centre
    enum Kind { Long, Wavy, Bun, SidePony, Braids, SpaceBuns, Curls, Bob, Flip, HighPony, Pixie,
                Pigtails, Chignon, HalfUp };
    const Kind kind = static_cast<Kind>(style % 14);
    cairo_push_group(p.cr);
    // behind the head
    std::vector<Piece> behind, hair;
    auto lock = [&](double x0, double y0, double x1, double y1, double w0, double w1, double fl,
                    double wave) {
        return [=, &p] { hairLock(p, x0, y0, x1, y1, w0, w1, fl, wave); };
    };
    auto disc = [&](double x, double y, double r) { return [=, &p] { p.circle(x, y, r); }; };
    switch (kind) {
        case Bun: behind.push_back(disc(cx, top - 40, 92)); break;
        case SpaceBuns:
            for (int s2 = -1; s2 <= 1; s2 += 2)
                behind.push_back(disc(cx + s2 * f.rx * 0.72, top + 10, 80));
            break;
        case HighPony:
            behind.push_back(disc(cx, top - 10, 60));
            behind.push_back(lock(cx + 30, top - 20, cx + f.rx + 70, chin + 160, 110, 70, 30, 0));
            break;
        case Chignon: behind.push_back(disc(cx + f.rx * 0.85, chin - 40, 88)); break;
        case Pigtails:
            for (int s2 = -1; s2 <= 1; s2 += 2)
                behind.push_back(lock(cx + s2 * (side + 20), f.eyeY - 20, cx + s2 * (side + 70),
                                      chin + 120, 80, 70, s2 * 40, 0));
            break;
        default: break;
    }
    paintUnion(p, behind, shade(c, 0.95), 6, 0.3);
    // the cap over the skull, down to the ears
    hair.push_back([&] {
        p.moveTo(cx - side, f.eyeY + 40);
        p.curveTo(cx - side - 10, top - 10, cx - f.rx * 0.55, top - 62, cx, top - 62);
        p.curveTo(cx + f.rx * 0.55, top - 62, cx + side + 10, top - 10, cx + side, f.eyeY + 40);
        p.lineTo(cx + f.rx - 10, f.eyeY + 40);
        p.lineTo(cx - f.rx + 10, f.eyeY + 40);
        p.close();
    });
    // the length: two locks that fall over the shoulders, by style
    const double longEnd = chin + 420 + (style % 3) * 50, midEnd = chin + 170, bobEnd = chin + 20;
    switch (kind) {
        case Long:
        case Wavy:
        case Curls:
        case HalfUp:
            for (int s2 = -1; s2 <= 1; s2 += 2) {
                const double end = kind == HalfUp ? midEnd + 80 : longEnd;
                hair.push_back(lock(cx + s2 * (side - 55), f.eyeY - 60, cx + s2 * (side - 30), end, 120,
                         kind == Curls ? 150 : 130, s2 * (kind == Wavy ? 30 : 12),
                         kind == Wavy ? 12 : 0));
            }
            break;
        case SidePony:
            hair.push_back(lock(cx + side - 40, f.eyeY - 40, cx + side + 10, longEnd - 40, 130, 120, -30, 6));
            hair.push_back(lock(cx - side + 50, f.eyeY - 60, cx - side + 40, bobEnd, 100, 90, -10, 0));
            break;
        case Bob:
        case Flip:
            for (int s2 = -1; s2 <= 1; s2 += 2)
                hair.push_back(lock(cx + s2 * (side - 50), f.eyeY - 60, cx + s2 * (side - 20),
                         kind == Bob ? bobEnd : midEnd, 120, kind == Bob ? 120 : 110,
                         s2 * (kind == Flip ? 60 : 0), 0));
            break;
        case Braids:
            for (int s2 = -1; s2 <= 1; s2 += 2)
                hair.push_back(lock(cx + s2 * (side - 50), f.eyeY - 60, cx + s2 * (side - 35), chin - 20,
                         110, 90, 0, 0));
            break;
        default:  // updos and short styles: the hair ends at the ears
            for (int s2 = -1; s2 <= 1; s2 += 2)
                hair.push_back(lock(cx + s2 * (side - 45), f.eyeY - 60, cx + s2 * (side - 40),
                         f.eyeY + (kind == Pixie ? 60 : 110), 100, 70, 0, 0));
            break;
    }
    paintUnion(p, hair, c, 6, 0.3);
    if (kind == Braids) {
        for (int s2 = -1; s2 <= 1; s2 += 2)
            braid(p, cx + s2 * (side - 35), chin - 40, cx + s2 * (side - 10), longEnd - 60, 52, c,
                  pastel(style + 3));
    }
    if (kind == Curls) {  // ringlets along the locks' ends
        for (int s2 = -1; s2 <= 1; s2 += 2)
            for (int k = 0; k < 4; ++k) {
                p.circle(cx + s2 * (side - 30) + (k % 2 ? 30 : -30), longEnd - 150 + k * 50, 44);
                p.styled(c, 4, 0.35);
            }
    }
    // the face and the neck stay free; below the chin the gap widens over the chest
    cairo_set_operator(p.cr, CAIRO_OPERATOR_CLEAR);
    facePath(p, f, 1);
    cairo_fill(p.cr);
    p.moveTo(cx - 64, f.cy + f.ry * 0.55);
    p.lineTo(cx + 64, f.cy + f.ry * 0.55);
    p.lineTo(cx + f.rx - 30, chin + 80);
    p.lineTo(cx + f.rx - 10, 4000);
    p.lineTo(cx - f.rx + 10, 4000);
    p.lineTo(cx - f.rx + 30, chin + 80);
    p.close();
    cairo_fill(p.cr);
    cairo_set_operator(p.cr, CAIRO_OPERATOR_OVER);
    // the fringe over the forehead: a side sweep, a centre part or straight bangs
    const int fringe = style % 3;
    const double part = fringe == 0 ? -45 : fringe == 1 ? 45 : 0;
    const double low = top + (fringe == 2 ? 150 : 110) + (kind == Pixie ? 20 : 0);
    p.moveTo(cx - f.rx - 14, f.eyeY - 10);
    p.curveTo(cx - f.rx - 24, top - 20, cx - 60, top - 48, cx + part, top - 40);
    p.curveTo(cx + 60, top - 48, cx + f.rx + 24, top - 20, cx + f.rx + 14, f.eyeY - 10);
    if (fringe == 2) {  // straight bangs, scalloped
        p.curveTo(cx + f.rx - 10, low - 40, cx + f.rx * 0.6, low, cx + f.rx * 0.45, low);
        for (int k = 3; k >= -3; --k)
            p.curveTo(cx + (k + 0.5) * f.rx * 0.14, low + 16, cx + k * f.rx * 0.14, low + 10,
                      cx + (k - 0.5) * f.rx * 0.14, low);
        p.curveTo(cx - f.rx * 0.6, low, cx - f.rx + 10, low - 40, cx - f.rx - 14, f.eyeY - 10);
    } else {
        p.curveTo(cx + f.rx - 20, low - 10, cx + part + 50, low - 40, cx + part, top + 40);
        p.curveTo(cx + part - 50, low - 40, cx - f.rx + 20, low - 10, cx - f.rx - 14, f.eyeY - 10);
    }
    p.close();
    p.styled(c, 6, 0.35);
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(p.cr, cx + part + k * 14, top - 30);
        cairo_curve_to(p.cr, cx + part + k * 40, top, cx + k * 62, top + 40, cx + k * 72,
                       top + 80);
        p.stroke(shade(c, 0.8), 3);
    }
    // ornaments: a flower, a bow or pins by style
    const Rgb orn = pastel(style * 5 + 1);
    if (kind == Wavy || kind == Flip || kind == Long) {
        const double fx = cx + (style % 2 ? -1 : 1) * (f.rx - 14), fy = top + 30;
        p.flower(fx, fy, 46, 5, style * 20.0);
        p.styled(orn, 3);
        p.circle(fx, fy, 13);
        p.styled({1.0, 0.9, 0.5}, 2);
    } else if (kind == HalfUp || kind == Chignon || kind == Pigtails) {
        drawGlyph(p, Glyph::Bow, cx + (kind == Chignon ? f.rx * 0.6 : 0), top - 48,
                  kind == Pigtails ? 80 : 110, orn);
        if (kind == Pigtails)
            for (int s2 = -1; s2 <= 1; s2 += 2)
                drawGlyph(p, Glyph::Bow, cx + s2 * (side + 22), f.eyeY - 10, 80, orn);
    } else if (kind == Bun || kind == SpaceBuns || kind == HighPony) {
        for (int k = 0; k < 3; ++k) {
            p.circle(cx - 40 + k * 40, top - 46 + (k == 1 ? -8 : 0), 10);
            p.styled({1, 0.97, 0.92}, 2, 0.5);
        }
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

// Groom hair, eleven cuts of distinct outline: each is its outer line over the skull and
// its hairline back across the forehead; the brows and eyes stay free.
void drawGroomHair(Pen& p, int g, int style) {
    const FaceGeom f = groomFace(g);
    const Rgb c = groomHairColour(g, style);
    const double cx = f.cx, top = f.cy - f.ry, L = cx - f.rx, R = cx + f.rx;
    const double temple = top + 175;  // where the hair meets the face at the sides
    enum Cut { SidePart, Spiky, Quiff, Curly, Buzz, Slick, Messy, Hawk, Surfer, Bowl, Afro };
    const Cut cut = static_cast<Cut>(style % 11);
    cairo_push_group(p.cr);
    // the outer line, from the left temple over the top to the right one
    std::vector<Pt> outer;
    auto dome = [&](double rise, double widen) {
        for (int k = 0; k <= 12; ++k) {
            const double a = kPi * (1 + k / 12.0);
            outer.push_back({cx + (f.rx + widen) * std::cos(a),
                             top + 120 + (120 + rise) * std::sin(a)});
        }
    };
    double hairline = top + 80, sideDown = temple;
    switch (cut) {
        case Spiky:
            for (int k = 0; k <= 14; ++k) {
                const double a = kPi * (1 + k / 14.0), r = k % 2 ? 34 : 0;
                outer.push_back({cx + (f.rx + 16 + r * 0.4) * std::cos(a),
                                 top + 120 + (150 + r * 1.6) * std::sin(a)});
            }
            break;
        case Quiff:
            dome(20, 18);
            outer[5] = {cx - 70, top - 100};
            outer[6] = {cx - 10, top - 130};
            outer[7] = {cx + 60, top - 90};
            hairline = top + 60;
            break;
        case Curly:
            for (int k = 0; k <= 12; ++k) {
                const double a = kPi * (1 + k / 12.0), r = k % 2 ? 22 : 0;
                outer.push_back({cx + (f.rx + 26 + r) * std::cos(a), top + 120 + (150 + r) * std::sin(a)});
            }
            break;
        case Buzz: dome(-8, 6), hairline = top + 110; break;
        case Slick: dome(10, 12), hairline = top + 46; break;
        case Messy:
            dome(24, 22);
            hairline = top + 170;
            break;
        case Hawk:
            dome(0, 10);
            outer[5] = {cx - 40, top - 60};
            outer[6] = {cx, top - 120};
            outer[7] = {cx + 40, top - 60};
            break;
        case Surfer: dome(30, 34), sideDown = f.cy + 110; break;
        case Bowl: dome(18, 24), hairline = top + 126, sideDown = f.eyeY - 10; break;
        case Afro: dome(90, 80), hairline = top + 96; break;
        default: dome(14, 16); break;
    }
    p.moveTo(outer.front().x, sideDown);
    for (const Pt& q : outer)
        p.lineTo(q.x, q.y);
    p.lineTo(outer.back().x, sideDown);
    // the hairline: swept to one side, straight, jagged or parted by cut
    const double inset = 10;
    p.lineTo(R - inset, std::min(sideDown, temple));
    switch (cut) {
        case Messy:
            for (int k = 8; k >= 0; --k)
                p.lineTo(R - inset - (2 * f.rx - 2 * inset) * (8 - k) / 8.0,
                         hairline + (k % 2 ? -40 : 0) - 24 * std::sin(kPi * k / 8.0));
            break;
        case Bowl:
            p.lineTo(R - 20, hairline);
            p.lineTo(L + 20, hairline);
            break;
        case Surfer:
            p.curveTo(R - 40, top + 120, cx + 30, top + 70, cx, top + 80);
            p.curveTo(cx - 30, top + 70, L + 40, top + 120, L + inset, temple);
            break;
        default:
            p.curveTo(R - 30, hairline + 30, cx + 60, hairline - 10, cx + (style % 2 ? 30 : -30),
                      hairline);
            p.curveTo(cx - 60, hairline + 20, L + 30, hairline + 40, L + inset, temple);
            break;
    }
    p.lineTo(L + inset, std::min(sideDown, temple));
    p.close();
    p.styled(c, 6, 0.3);
    // strands and texture
    if (cut == Curly || cut == Afro) {
        Rng rng("curls" + std::to_string(style));
        for (int k = 0; k < 26; ++k) {
            const double a = rng.range(kPi * 1.05, kPi * 1.95), r = rng.range(0.3, 0.9);
            const double x = cx + (f.rx + (cut == Afro ? 60 : 10)) * r * std::cos(a);
            const double y = top + 110 + (130 + (cut == Afro ? 70 : 0)) * r * std::sin(a);
            cairo_arc(p.cr, x, y, 12, 0, kPi * 1.5);
            p.stroke(shade(c, 0.75), 3);
        }
    } else if (cut == Buzz) {
        Rng rng("buzz" + std::to_string(style));
        for (int k = 0; k < 60; ++k) {
            p.circle(cx + rng.range(-f.rx * 0.8, f.rx * 0.8), rng.range(top + 10, top + 100), 2.5);
            p.flat(shade(c, 0.7), 0.8);
        }
    } else {
        for (int k = -2; k <= 2; ++k) {
            cairo_move_to(p.cr, cx + k * 45, top - 20);
            cairo_curve_to(p.cr, cx + k * 55, top + 10, cx + k * 60, top + 40, cx + k * 62,
                           std::min(hairline, top + 90));
            p.stroke(shade(c, 0.78), 3);
        }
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
    const int extra = kBustExtra;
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
    if (groom) {  // a white shirt over the shoulders, its open collar round the neck
        const double top = bottom - 100;
        p.moveTo(f.cx - w - 210, bottom);
        p.curveTo(f.cx - w - 180, top + 20, f.cx - w - 60, top - 10, f.cx - w + 4, top - 30);
        p.lineTo(f.cx, top + 40);
        p.lineTo(f.cx + w - 4, top - 30);
        p.curveTo(f.cx + w + 60, top - 10, f.cx + w + 180, top + 20, f.cx + w + 210, bottom);
        p.close();
        p.styled({0.97, 0.97, 1.0}, 4, 0.2);
        for (int side = -1; side <= 1; side += 2) {
            p.poly({{f.cx + side * (w - 4), top - 34},
                    {f.cx + side * 6, top + 40},
                    {f.cx + side * (w + 36), top + 24}});
            p.styled({1, 1, 1}, 3.5, 0);
        }
    }
    return s;
}

Surface hairPicture(bool groom, int index, int style, bool headband) {
    const int extra = groom ? 0 : kBustExtra;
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
    // a round glow on each cheek, well inside the canvas, so the strokes that cover the cheek
    // reveal all of it and none of its edge
    for (int side = -1; side <= 1; side += 2)
        glow(p, f.cheekX + side * f.cheekDx, f.cheekY + 4, 60, 46, tones[colour], 0.72);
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
            // the whole lid, from the lashes up to the canvas's top edge (where it has faded),
            // deepest at the lash line and swept out at the outer corner
            // The lid is a narrow band between the eye and the canvas's top edge: strong up to
            // near that edge and fading out just before it, and round at the corners.
            const Rgb col = hsv(hues[colour], 0.72, 0.82);
            const double top = ey - 45, cx = ex + side * 4, cy = ey - 14, rx = 52, ry = 40;
            p.save();
            p.rect(ex - 80, top, 160, 47);
            cairo_clip(p.cr);
            cairo_pattern_t* v = cairo_pattern_create_linear(0, top, 0, ey + 2);
            cairo_pattern_add_color_stop_rgba(v, 0, col.r, col.g, col.b, 0);
            cairo_pattern_add_color_stop_rgba(v, 0.15, col.r, col.g, col.b, 0.9);
            cairo_pattern_add_color_stop_rgba(v, 0.36, col.r, col.g, col.b, 1);
            cairo_pattern_add_color_stop_rgba(v, 0.75, col.r, col.g, col.b, 0.5);
            cairo_pattern_add_color_stop_rgba(v, 1, col.r, col.g, col.b, 0);
            cairo_set_source(p.cr, v);
            cairo_pattern_t* m = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            cairo_pattern_add_color_stop_rgba(m, 0, 0, 0, 0, 1);
            cairo_pattern_add_color_stop_rgba(m, 0.6, 0, 0, 0, 1);
            cairo_pattern_add_color_stop_rgba(m, 1, 0, 0, 0, 0);
            cairo_matrix_t to;
            cairo_matrix_init(&to, 1 / rx, 0, 0, 1 / ry, -cx / rx, -cy / ry);
            cairo_pattern_set_matrix(m, &to);
            cairo_mask(p.cr, m);
            cairo_pattern_destroy(m);
            cairo_pattern_destroy(v);
            p.restore();
        } else if (kind == 0) {
            static const Rgb liner[6] = {{0.18, 0.12, 0.2}, {0.35, 0.2, 0.1}, {0.15, 0.25, 0.55},
                                         {0.2, 0.45, 0.3},  {0.45, 0.2, 0.5}, {0.6, 0.3, 0.4}};
            // along the upper lid, with a small wing at the outer corner
            cairo_arc(p.cr, ex, ey + kEyeRy * 0.35, kEyeRx * 1.04 + 2, kPi * 1.1, kPi * 1.9);
            p.stroke(liner[colour], 6);
            const double a = side > 0 ? kPi * 1.9 : kPi * 1.1;
            const double wx = ex + (kEyeRx * 1.04 + 2) * std::cos(a),
                         wy = ey + kEyeRy * 0.35 + (kEyeRx * 1.04 + 2) * std::sin(a);
            cairo_move_to(p.cr, wx, wy);
            cairo_line_to(p.cr, wx + side * 12, wy - 12);
            p.stroke(liner[colour], 5);
        } else {
            static const Rgb lash[7] = {{0.12, 0.1, 0.14}, {0.3, 0.18, 0.1}, {0.15, 0.2, 0.45},
                                        {0.35, 0.15, 0.4}, {0.1, 0.3, 0.25}, {0.5, 0.2, 0.3},
                                        {0.25, 0.25, 0.3}};
            for (int k = 0; k < 9; ++k) {
                const double t = -1.0 + k * 0.25;
                const double bx = ex + (kEyeRx + 1) * std::sin(t),
                             by = ey - (kEyeRy + 1) * std::cos(t);
                cairo_move_to(p.cr, bx, by);
                cairo_line_to(p.cr, bx + 10 * std::sin(t) + side * 3, by - 11 - 3 * (k % 2));
            }
            p.stroke(lash[colour], 3.5);
        }
    }
    if (kind == 1) {
        // Shadow goes on the lids: the eyes themselves stay clear, however widely it is painted.
        cairo_set_operator(p.cr, CAIRO_OPERATOR_CLEAR);
        for (int side = -1; side <= 1; side += 2)
            p.ellipse(f.eyeCx + side * f.eyeDx, f.eyeY, kEyeRx + 2, kEyeRy + 1);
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
    // Over the natural lips and a little larger, with a soft outline of their own colour and
    // no small highlights: shrunk to the figures' size they stay one clean shape.
    const Rgb base = lipBase(set);
    lipsShape(p, f.lipX, f.lipY, 108, 42);
    p.styled(base, 0, 0.25);
    lipsShape(p, f.lipX, f.lipY, 108, 42);
    p.stroke(shade(base, 0.82), 2);
    smileLine(p, f.lipX, f.lipY, 108, 42);
    p.stroke(shade(base, 0.72), 2.5);
    return std::move(c.s);
}

// Dirt on the face: a few light smudges of mud and of yesterday's make-up, with clean skin
// between them: a face to wash, not a sick one.
Surface dirtPicture(int bride) {
    const FaceGeom f = brideFace(bride);
    HeadCanvas c(308, 383, 397, 540);
    Pen p(c.s);
    p.translate(-c.ox, -c.oy);
    Rng rng("dirty" + std::to_string(bride));
    p.save();
    // the face is larger than the canvas: the dirt stays inside both
    p.ellipse(f.cx, f.cy, f.rx - 8, f.ry - 8);
    cairo_clip(p.cr);
    p.ellipse(c.ox + 154, c.oy + 191.5, 144, 181);
    cairo_clip(p.cr);
    const double L = f.eyeCx - f.eyeDx, R = f.eyeCx + f.eyeDx;
    const Rgb mud = hsv(30, 0.45, 0.5), mascara = {0.25, 0.22, 0.3}, lipstick = hsv(345, 0.5, 0.8);
    // a mud smear on a cheek, one on the forehead, one by the chin
    struct Smudge { double x, y, rx, ry, turn; Rgb c; double a; };
    const Smudge smudges[] = {
        {R + 10, f.cheekY + 12, 44, 26, 0.4, mud, 0.5},
        {f.eyeCx - 30, f.eyeY - 92, 50, 22, -0.2, mud, 0.42},
        {L - 4, f.lipY + 6, 30, 20, 0.6, mud, 0.45},
        {f.eyeCx + 46, f.lipY + 40, 26, 16, -0.3, mud, 0.4},
        // mascara run under the left eye, lipstick smeared past the mouth's corner
        {L + 6, f.eyeY + 44, 30, 10, 0.15, mascara, 0.35},
        {f.lipX + 60, f.lipY - 4, 26, 10, -0.5, lipstick, 0.4},
    };
    for (const Smudge& m : smudges) {
        p.save();
        p.translate(m.x, m.y);
        p.rotate(m.turn);
        glow(p, 0, 0, m.rx, m.ry, m.c, m.a);
        p.restore();
        for (int d = 0; d < 4; ++d) {  // a few specks round each smudge
            const double a = rng.range(0, 2 * kPi), dist = rng.range(0.7, 1.2) * m.rx;
            p.circle(m.x + dist * std::cos(a), m.y + 0.6 * dist * std::sin(a), rng.range(2.5, 4.5));
            p.flat(m.c, m.a * 0.8);
        }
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
    const Rgb tone = maskTone(mask);
    cairo_push_group(p.cr);
    // the cream covers the face as far as the canvas reaches, in a soft oval inside it
    p.save();
    p.ellipse(f.cx, f.cy + 10, f.rx - 6, f.ry - 14);
    cairo_clip(p.cr);
    p.ellipse(c.ox + 154, c.oy + 191.5, 150, 188);
    p.styled(tone, 0, 0.3);
    p.restore();
    Rng rng("mask" + std::to_string(mask));
    for (int k = 0; k < 26; ++k) {
        p.circle(c.ox + 154 + rng.range(-120, 120), c.oy + 191.5 + rng.range(-150, 150),
                 rng.range(3, 8));
        p.flat(mask == 5 ? hsv(120, 0.6, 0.5) : tint(tone, 0.6), 0.8);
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
    const Rgb tone = maskTone(mask);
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
    // One picture for both brides: a pair of patches spaced like their eyes, eight designs.
    Surface s = makeSurface(280, 100);
    Pen p(s);
    const double dx = brideFace(0).eyeDx;
    static const double hues[8] = {100, 340, 200, 45, 20, 350, 270, 130};
    const Rgb c = hsv(hues[i], 0.4, 0.97);
    if (i == 3 || i == 6) {  // sleep masks: a band over both eyes
        p.roundRect(8, 14, 264, 76, 38);
        p.glossy(c, 5);
        if (i == 3) {
            drawGlyph(p, Glyph::Heart, 140, 50, 30, hsv(340, 0.5, 0.95));
        } else {
            for (int side = -1; side <= 1; side += 2) {  // sleeping eyes stitched on
                cairo_arc(p.cr, 140 + side * dx, 40, 26, 0.2, kPi - 0.2);
                p.stroke(shade(c, 0.5), 5);
            }
        }
        return s;
    }
    for (int side = -1; side <= 1; side += 2) {
        const double x = 140 + side * dx;
        switch (i) {
            case 0:  // cucumber slices
                p.circle(x, 50, 42);
                p.styled(hsv(100, 0.55, 0.75), 5);
                p.circle(x, 50, 32);
                p.styled(hsv(80, 0.3, 0.95), 2);
                for (int k = 0; k < 6; ++k) {
                    p.ellipse(x + 16 * std::cos(k * kPi / 3), 50 + 16 * std::sin(k * kPi / 3), 4,
                              6);
                    p.flat(hsv(90, 0.2, 0.98));
                }
                break;
            case 1:  // gel crescents under the eyes
                p.moveTo(x - 50, 40);
                p.curveTo(x - 30, 95, x + 30, 95, x + 50, 40);
                p.curveTo(x + 20, 62, x - 20, 62, x - 50, 40);
                p.close();
                p.glossy(c, 4);
                break;
            case 2:  // round cotton pads
                p.circle(x, 50, 40);
                p.glossy(c, 4);
                p.circle(x, 50, 20);
                p.flat(tint(c, 0.6), 0.8);
                break;
            case 4:  // orange slices
                p.circle(x, 50, 42);
                p.styled(hsv(30, 0.75, 0.98), 5);
                p.circle(x, 50, 34);
                p.styled(hsv(40, 0.5, 1.0), 2);
                for (int k = 0; k < 8; ++k) {
                    cairo_move_to(p.cr, x, 50);
                    cairo_line_to(p.cr, x + 32 * std::cos(k * kPi / 4), 50 + 32 * std::sin(k * kPi / 4));
                }
                p.stroke(hsv(35, 0.35, 1.0), 3);
                break;
            case 5:  // heart patches
                p.heart(x, 52, 80);
                p.glossy(c, 4);
                break;
            default:  // flower patches
                p.flower(x, 50, 44, 6, side * 15.0);
                p.glossy(c, 4);
                p.circle(x, 50, 12);
                p.styled(hsv(48, 0.5, 1.0), 2);
                break;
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
        // under the chin, but inside the canvas's bottom edge (head y 569)
        const double drop = std::min(f.cy + f.ry * 1.02 + level * 4, 562.0);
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
    // the mouth stays free, a little wider than the lips, so the beard frames the smile
    cairo_set_operator(p.cr, CAIRO_OPERATOR_CLEAR);
    lipsShape(p, f.lipX, f.lipY + kGroomMouthDy, kGroomMouthW + 14, kGroomMouthH + 12);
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
        if (std::fabs(x - f.lipX) < 52 && std::fabs(y - (f.lipY + kGroomMouthDy)) < 26) continue;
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
