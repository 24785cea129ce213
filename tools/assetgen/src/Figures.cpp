// The bride and groom figures and everything worn on them. Bride pieces share the
// 617x893 body frame (centred at (158.5, 549) on the canvas), groom pieces the 229x893
// frame (centred at (157.5, 574)); accessories are drawn in small frames centred on their
// first-placement points, with the same body coordinates underneath.
#include <algorithm>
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
// Body-frame rows of the bride (y down; canvas y = 995.5 - row): the chin sits at 99 under
// the large face, a short neck, narrow rounded shoulders from 128, the hands meet at the
// waist (268) and the hem and the shoes end at 700 to 712, well above the accessory bar.
constexpr double kShoulder = 128, kWaist = 268, kHem = 702, kHandY = 274;

// One arm from the shoulder over the elbow to the clasped hands, as a soft tapered limb.
void brideArm(Pen& p, int side, double upper, double lower, Rgb fill) {
    const double sx = kAx + side * 52, sy = kShoulder + 20;
    const double ex = kAx + side * 74, ey = 222;
    const double hx = kAx + side * 12, hy = kHandY;
    for (int pass = 0; pass < 2; ++pass) {
        const double grow = pass ? 0 : 5;
        cairo_move_to(p.cr, sx, sy);
        cairo_curve_to(p.cr, sx + side * 16, sy + 30, ex + side * 2, ey - 34, ex, ey);
        p.stroke(pass ? fill : shade(fill, 0.62), upper + grow);
        cairo_move_to(p.cr, ex, ey);
        cairo_curve_to(p.cr, ex - side * 4, ey + 26, hx + side * 34, hy + 4, hx, hy);
        p.stroke(pass ? fill : shade(fill, 0.62), lower + grow);
    }
}

void brideHands(Pen& p, Rgb fill) {
    p.ellipse(kAx - 9, kHandY + 1, 18, 14);
    p.ellipse(kAx + 9, kHandY - 2, 18, 14);
    p.styled(fill, 3);
}

void brideBody(Pen& p, Rgb skin) {
    // the neck runs into narrow, rounded shoulders, then the torso down to the hips
    p.moveTo(kAx - 16, 70);
    p.lineTo(kAx - 16, kShoulder - 8);
    p.curveTo(kAx - 30, kShoulder - 2, kAx - 56, kShoulder - 2, kAx - 60, kShoulder + 20);
    p.curveTo(kAx - 62, kShoulder + 40, kAx - 52, kShoulder + 50, kAx - 50, 205);
    p.curveTo(kAx - 44, 232, kAx - 42, kWaist - 10, kAx - 46, kWaist + 10);
    p.curveTo(kAx - 56, 300, kAx - 58, 340, kAx - 56, 380);
    p.lineTo(kAx + 56, 380);
    p.curveTo(kAx + 58, 340, kAx + 56, 300, kAx + 46, kWaist + 10);
    p.curveTo(kAx + 42, kWaist - 10, kAx + 44, 232, kAx + 50, 205);
    p.curveTo(kAx + 52, kShoulder + 50, kAx + 62, kShoulder + 40, kAx + 60, kShoulder + 20);
    p.curveTo(kAx + 56, kShoulder - 2, kAx + 30, kShoulder - 2, kAx + 16, kShoulder - 8);
    p.lineTo(kAx + 16, 70);
    p.close();
    p.styled(skin, 4, 0.2);
    // legs and little satin shoes under the slip
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(kAx + side * 22 - 14, 520, 28, 180, 13);
        p.styled(skin, 3.5);
        p.ellipse(kAx + side * 26, kHem + 2, 24, 11);
        p.styled(hsv(340, 0.25, 1.0), 3);
    }
    // a plain slip so that the bride is dressed before the first choice; a sheath inside
    // the narrowest gown (the mermaid's knees), so that no gown shows it at its sides
    p.moveTo(kAx - 50, 184);
    p.curveTo(kAx - 30, 176, kAx + 30, 176, kAx + 50, 184);
    p.lineTo(kAx + 44, kWaist);
    p.curveTo(kAx + 56, 380, kAx + 50, 520, kAx + 48, 640);
    p.curveTo(kAx + 20, 650, kAx - 20, 650, kAx - 48, 640);
    p.curveTo(kAx - 50, 520, kAx - 56, 380, kAx - 44, kWaist);
    p.close();
    p.styled(hsv(35, 0.08, 1.0), 4, 0.3);
    for (int side = -1; side <= 1; side += 2) {  // slip straps
        cairo_move_to(p.cr, kAx + side * 36, 182);
        cairo_line_to(p.cr, kAx + side * 38, kShoulder + 2);
        p.stroke(hsv(35, 0.12, 0.92), 4);
    }
}

void brideOverlay(Pen& p, Rgb skin) {
    for (int side = -1; side <= 1; side += 2)
        brideArm(p, side, 28, 23, skin);
    brideHands(p, skin);
}

enum Silhouette { ALine, BallGown, Mermaid, Tiered, Sheath, Empire };
struct DressStyle {
    double hue, sat;        // gown colour (low saturation: bridal whites and blushes)
    Silhouette silhouette;  // six shapes; the white and ivory gowns take five of them
    double width;           // how far the skirt spreads, so no two gowns share an outline
    int neckline;           // 0 sweetheart, 1 straight, 2 straps, 3 halter
    int deco;               // 0 dots, 1 flowers, 2 bow, 3 ruffle lines, 4 pearls, 5 stars, 6 lace
    double accentHue;
    bool sleeves;  // puffed sleeves on the shoulders
    bool train;    // a train sweeping out along the floor to her left
};
// Seven white or ivory gowns (0, 2, 4, 5, 7, 8, 10) and four in soft colours.
const DressStyle kDresses[11] = {
    {40, 0.04, BallGown, 1.0, 0, 1, 340, false, false},
    {340, 0.24, ALine, 1.0, 2, 2, 340, false, false},
    {40, 0.03, Sheath, 1.0, 1, 4, 45, true, false},
    {200, 0.18, Mermaid, 1.0, 3, 4, 200, false, false},
    {0, 0.0, ALine, 0.88, 1, 6, 45, false, true},
    {45, 0.09, Empire, 1.0, 1, 3, 30, true, false},
    {150, 0.2, Tiered, 0.9, 2, 1, 150, false, false},
    {35, 0.1, Mermaid, 0.82, 0, 6, 10, false, true},
    {320, 0.06, Mermaid, 1.1, 2, 4, 320, false, false},
    {55, 0.28, Empire, 0.8, 0, 0, 45, true, false},
    {220, 0.05, Tiered, 1.08, 0, 5, 230, false, false},
};
// The empire line gathers under the bust, not at the waist.
constexpr double kEmpireLine = 205;

// Half-width of a skirt at body-frame row y (waist to hem); `width` scales its spread.
double skirtHalf(Silhouette s, double y, double width = 1) {
    const double from = s == Empire ? kEmpireLine : kWaist;
    const double t = std::clamp((y - from) / (kHem - from), 0.0, 1.0);
    switch (s) {
        case Sheath: return 54 + 8 * std::sin(t * kPi) + 18 * width * t;
        case Empire: return 50 + 80 * width * std::pow(t, 0.8);
        case BallGown: return 50 + 110 * width * std::sqrt(std::sin(t * kPi / 2));
        case Mermaid:
            return t < 0.68 ? 50 + 12 * std::sin(t / 0.68 * kPi)
                            : 52 + 98 * width * std::pow((t - 0.68) / 0.32, 1.6);
        case Tiered: return 50 + 100 * width * t;
        default: return 50 + 85 * width * t;
    }
}

void skirtPath(Pen& p, Silhouette s, double wd) {
    const int n = 24;
    const double from = s == Empire ? kEmpireLine : kWaist;
    p.moveTo(kAx - skirtHalf(s, from, wd), from);
    for (int k = 1; k <= n; ++k) {
        const double y = from + (kHem - from) * k / n;
        p.lineTo(kAx - skirtHalf(s, y, wd), y - (k == n ? 10 : 0));
    }
    // a rounded hem, lower in the middle, as if seen a little from above
    const double w = skirtHalf(s, kHem, wd);
    p.curveTo(kAx - w * 0.5, kHem + 8, kAx + w * 0.5, kHem + 8, kAx + w, kHem - 10);
    for (int k = n - 1; k >= 0; --k) {
        const double y = from + (kHem - from) * k / n;
        p.lineTo(kAx + skirtHalf(s, y, wd), y);
    }
    p.close();
}

// A train: the skirt's back spread out on the floor beside her, behind the skirt.
void trainPath(Pen& p, Silhouette s, double wd) {
    const double w = skirtHalf(s, kHem, wd);
    p.moveTo(kAx + 30, kWaist + 60);
    p.curveTo(kAx + w + 20, kHem - 220, kAx + w + 60, kHem - 60, kAx + w + 150, kHem - 6);
    p.curveTo(kAx + w + 90, kHem + 12, kAx + w * 0.2, kHem + 10, kAx, kHem);
    p.close();
}

void dress(Pen& p, int i) {
    const DressStyle& d = kDresses[i];
    const Rgb gown = hsv(d.hue, d.sat, 1.0), accent = hsv(d.accentHue, 0.45, 0.95);
    const Silhouette sil = d.silhouette;
    if (d.train) {
        trainPath(p, sil, d.width);
        p.styled(shade(gown, 0.96), 5, 0.3);
    }
    skirtPath(p, sil, d.width);
    p.styled(gown, 5, 0.45);
    // skirt folds
    for (int k = -3; k <= 3; ++k) {
        if (k == 0) continue;
        cairo_move_to(p.cr, kAx + k * 12, kWaist + 30);
        const double mid = (kWaist + kHem) / 2;
        cairo_curve_to(p.cr, kAx + k * 16, mid - 60, kAx + skirtHalf(sil, mid, d.width) * k / 4.2, mid,
                       kAx + skirtHalf(sil, kHem - 20, d.width) * k / 3.8, kHem - 14);
        p.stroke(shade(gown, 0.88), 3);
    }
    if (sil == Tiered)  // three tiers, each with a scalloped edge
        for (int t = 1; t <= 2; ++t) {
            const double y = kWaist + t * (kHem - kWaist) / 3, w = skirtHalf(sil, y, d.width) + 10;
            p.moveTo(kAx - w, y - 26);
            p.lineTo(kAx + w, y - 26);
            p.lineTo(kAx + w, y);
            for (int k = 8; k > 0; --k) {
                const double x0 = kAx - w + 2 * w * k / 8.0, x1 = kAx - w + 2 * w * (k - 1) / 8.0;
                p.curveTo(x0 - (x0 - x1) * 0.25, y + 20, x0 - (x0 - x1) * 0.75, y + 20, x1, y);
            }
            p.close();
            p.styled(tint(gown, 0.25), 4, 0.4);
        }
    if (sil == Mermaid) {  // the flounce where the skirt flares
        const double y = kWaist + 0.68 * (kHem - kWaist);
        cairo_move_to(p.cr, kAx - skirtHalf(sil, y, d.width) - 2, y);
        cairo_curve_to(p.cr, kAx - 20, y + 22, kAx + 20, y + 22, kAx + skirtHalf(sil, y, d.width) + 2, y);
        p.stroke(shade(gown, 0.78), 5);
    }
    // bodice
    const double top = d.neckline == 1 ? 180 : 186;
    p.moveTo(kAx - 52, top);
    if (d.neckline == 0) {
        p.curveTo(kAx - 44, 164, kAx - 12, 166, kAx, 188);
        p.curveTo(kAx + 12, 166, kAx + 44, 164, kAx + 52, top);
    } else {
        p.lineTo(kAx + 52, top);
    }
    const double bodiceEnd = sil == Empire ? kEmpireLine + 6 : kWaist + 8;
    p.curveTo(kAx + 48, 214, kAx + 42, bodiceEnd - 28, kAx + 48, bodiceEnd);
    p.lineTo(kAx - 48, bodiceEnd);
    p.curveTo(kAx - 42, bodiceEnd - 28, kAx - 48, 214, kAx - 52, top);
    p.close();
    p.styled(tint(gown, 0.2), 4, 0.4);
    if (d.sleeves)  // puffed, round the tops of the arms (which the overlay lays over them)
        for (int side = -1; side <= 1; side += 2) {
            p.poly({{kAx + side * 30, top + 2}, {kAx + side * 52, top + 2},
                    {kAx + side * 66, kShoulder + 30}, {kAx + side * 44, kShoulder + 10}});
            p.styled(tint(gown, 0.2), 3, 0.4);
            p.ellipse(kAx + side * 60, kShoulder + 22, 30, 26);
            p.styled(tint(gown, 0.15), 4, 0.45);
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(p.cr, kAx + side * (48 + k * 10), kShoulder + 2);
                cairo_line_to(p.cr, kAx + side * (52 + k * 12), kShoulder + 44);
            }
            p.stroke(shade(gown, 0.85), 2);
        }
    if (d.neckline == 2)
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(p.cr, kAx + side * 38, top + 2);
            cairo_line_to(p.cr, kAx + side * 40, kShoulder + 4);
            p.stroke(shade(gown, 0.7), 9);
            cairo_move_to(p.cr, kAx + side * 38, top + 2);
            cairo_line_to(p.cr, kAx + side * 40, kShoulder + 4);
            p.stroke(tint(gown, 0.2), 5);
        }
    if (d.neckline == 3) {
        cairo_move_to(p.cr, kAx - 38, top + 2);
        cairo_curve_to(p.cr, kAx - 28, 150, kAx - 18, 126, kAx - 14, 112);
        cairo_move_to(p.cr, kAx + 38, top + 2);
        cairo_curve_to(p.cr, kAx + 28, 150, kAx + 18, 126, kAx + 14, 112);
        p.stroke(shade(gown, 0.75), 9);
    }
    // the sash, at the waist or under the bust
    const double sash = sil == Empire ? kEmpireLine - 4 : kWaist - 6;
    p.roundRect(kAx - 50, sash, 100, sil == Empire ? 14 : 20, 7);
    p.styled(accent, 3);
    Rng rng("dress" + std::to_string(i));
    auto inSkirt = [&](double y) { return skirtHalf(sil, y, d.width) - 14; };
    switch (d.deco) {
        case 0:
            for (int k = 0; k < 60; ++k) {
                const double y = rng.range(kWaist + 40, kHem - 20), w = inSkirt(y);
                p.circle(kAx + rng.range(-w, w), y, 4.5);
                p.flat(accent, 0.85);
            }
            break;
        case 1:
            for (int k = 0; k < 9; ++k) {
                const double a = k / 8.0, w = skirtHalf(sil, kHem - 30, d.width) - 18;
                const double x = kAx - w + a * 2 * w, y = kHem - 30 + 12 * std::sin(a * kPi);
                p.flower(x, y, 24, 5, k * 17.0);
                p.styled(accent, 2.5);
                p.circle(x, y, 6);
                p.flat({1, 0.9, 0.5});
            }
            p.flower(kAx - 38, kWaist + 4, 28, 5);
            p.styled(accent, 2.5);
            break;
        case 2:
            drawGlyph(p, Glyph::Bow, sil == Mermaid ? kAx + 36 : kAx, kWaist + 4,
                      sil == Mermaid ? 110 : 90, accent);
            break;
        case 3:
            for (int t = 0; t < 4; ++t) {
                const double y = kWaist + 120 + t * 90, w = skirtHalf(sil, y, d.width) - 4;
                cairo_move_to(p.cr, kAx - w, y);
                cairo_curve_to(p.cr, kAx - w / 2, y + 18, kAx + w / 2, y + 18, kAx + w, y);
                p.stroke(accent, 5, 0.8);
            }
            break;
        case 4:
            for (int k = 0; k < 13; ++k) {
                p.circle(kAx - 48 + k * 8, kWaist + 4, 4.5);
                p.styled({1, 0.98, 0.94}, 1.5);
            }
            for (int k = 0; k < 30; ++k) {
                const double y = rng.range(kWaist + 60, kHem - 20), w = inSkirt(y);
                p.circle(kAx + rng.range(-w, w), y, 6);
                p.styled({1, 0.97, 0.92}, 1.5);
            }
            break;
        case 5:
            for (int k = 0; k < 28; ++k) {
                const double y = rng.range(kWaist + 40, kHem - 20), w = inSkirt(y);
                p.star(kAx + rng.range(-w, w), y, 10, 4, 5);
                p.styled(hsv(48, 0.45, 1.0), 1.5);
            }
            break;
        default: {  // a lace border along the hem
            const double w = skirtHalf(sil, kHem, d.width);
            for (int k = 0; k < 18; ++k) {
                const double t = (k + 0.5) / 18, x = kAx - w + 2 * w * t;
                const double y = kHem - 10 + 16 * std::sin(t * kPi) - 18;
                p.flower(x, y, 12, 6, k * 20.0);
                p.stroke(shade(accent, 0.8), 2);
            }
            break;
        }
    }
}

// Bodies come in the skin of each bride (who 0 or 1; the second's pictures end in "_skin1").
Surface bridePicture(int part, int dressIndex, int who = 0) {
    // part: 0 body, 1 overlay, 2 default picture (body, dress 0, overlay), 3 dress
    const Rgb skin = skinTone(false, who);
    Surface s = makeSurface(617, 893);
    Pen p(s);
    if (part == 0 || part == 2) brideBody(p, skin);
    if (part == 2 || part == 3) dress(p, dressIndex);
    if (part == 1 || part == 2) brideOverlay(p, skin);
    return s;
}

// Veils fall behind the whole figure, so what shows is their outline round the head and
// beside the body: ten lengths and edges, drawn symmetric about the figure's axis.
Surface veil(int i) {
    Frame f = frameAt(520, 800, 106, 625.5, false);
    Pen p(f.s);
    p.translate(-f.ox, -f.oy);
    // bridal tulle: white, ivory, champagne and blush, never a coloured cape
    static const Rgb tulles[4] = {{1, 1, 1}, hsv(45, 0.08, 1.0), hsv(35, 0.12, 0.99),
                                  hsv(345, 0.08, 1.0)};
    const Rgb tulle = tulles[i % 4];
    static const double lengths[10] = {690, 330, 250, 175, 560, 600, 600, 450, 420, 650};
    static const double spreads[10] = {150, 118, 108, 96, 140, 146, 138, 126, 132, 148};
    const double bottom = lengths[i], spread = spreads[i], top = -14;
    auto outline = [&](double b, double w) {
        p.moveTo(kAx, top);
        p.curveTo(kAx - 70, top, kAx - 92, 40, kAx - 94, 110);
        p.curveTo(kAx - w * 0.85, b * 0.55, kAx - w, b - 60, kAx - w, b - 14);
        p.curveTo(kAx - w * 0.5, b + 12, kAx + w * 0.5, b + 12, kAx + w, b - 14);
        p.curveTo(kAx + w, b - 60, kAx + w * 0.85, b * 0.55, kAx + 94, 110);
        p.curveTo(kAx + 92, 40, kAx + 70, top, kAx, top);
        p.close();
    };
    auto layer = [&](double b, double w, double alpha) {
        outline(b, w);
        p.flat(tulle, alpha);
        outline(b, w);
        p.stroke(shade(tulle, 0.72), 4, 0.9);
        for (int k = -2; k <= 2; ++k) {  // soft folds
            cairo_move_to(p.cr, kAx + k * 30, 60);
            cairo_curve_to(p.cr, kAx + k * 40, b * 0.5, kAx + k * w * 0.3, b * 0.8,
                           kAx + k * w * 0.36, b - 10);
            p.stroke(shade(tulle, 0.85), 2.5, 0.8);
        }
    };
    layer(bottom, spread, 0.8);
    if (i == 5) layer(230, 112, 0.55);  // a short upper tier
    // the edge: lace scallops, dots, flowers or pearls by style
    Rng rng("vail" + std::to_string(i));
    for (int k = 0; k <= 30; ++k) {
        const double t = k / 30.0, x = kAx - spread + 2 * spread * t;
        const double y = bottom - 14 + 20 * std::sin(t * kPi);
        switch (i % 4) {
            case 0: p.circle(x, y, 4.5), p.flat({1, 1, 1}, 0.95); break;
            case 1: p.flower(x, y, 9, 5, k * 30.0), p.flat(hsv(i * 36.0, 0.3, 1.0), 0.95); break;
            case 2:
                cairo_arc(p.cr, x, y, 7, 0, kPi);
                p.stroke(shade(tulle, 0.7), 3);
                break;
            default: p.circle(x, y, 5.5), p.styled({1, 0.98, 0.94}, 1.5); break;
        }
    }
    // (nothing may reach above the body frame's top: the saved bride ends 20 rows above it)
    if (i == 6) {  // a big bow at the nape, its loops showing either side of the hair
        drawGlyph(p, Glyph::Bow, kAx, 64, 170, tint(hsv(i * 36.0, 0.3, 1.0), 0.2));
    } else if (i == 7) {  // flowers fastening the veil, either side of the head
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 3; ++k) {
                p.flower(kAx + side * (70 + k * 8), 30 + k * 32, 18, 5, k * 25.0);
                p.styled(pastel(k * 3 + (side > 0 ? 1 : 0)), 2);
            }
    } else if (i >= 8) {
        for (int k = 0; k < 34; ++k) {
            p.circle(kAx + rng.range(-spread * 0.8, spread * 0.8), rng.range(140, bottom - 40), 3.5);
            p.flat(i == 8 ? hsv(48, 0.4, 1.0) : Rgb{1, 1, 1}, 0.95);
        }
    }
    return std::move(f.s);
}

// Gloves over the forearms and the clasped hands, satin with a sheen and a hemmed opening: three
// lengths (wrist, elbow, opera) with three cuffs (plain, ruffled, bowed), and lace mitts.
Surface gloves(int i) {
    Frame f = frameAt(320, 280, 141, 705, false);
    Pen p(f.s);
    p.translate(-f.ox, -f.oy);
    // satin in bridal white, ivory, blush and champagne for the most, a few in colour
    static const Rgb colours[10] = {{1, 1, 1},           hsv(45, 0.1, 1.0),   hsv(345, 0.2, 1.0),
                                    hsv(40, 0.22, 0.97), hsv(230, 0.06, 0.9), hsv(275, 0.2, 0.97),
                                    hsv(150, 0.2, 0.95), hsv(48, 0.4, 0.95),  hsv(270, 0.15, 0.28),
                                    {1, 1, 1}};
    const Rgb c = colours[i];
    const bool mitts = i == 9;
    const int length = mitts ? 1 : (i % 3 == 0 ? 1 : i % 3 == 1 ? 2 : 0);  // wrist, elbow, opera
    const int cuff = mitts ? 0 : i / 3;                                     // plain, ruffle, bow
    for (int side = -1; side <= 1; side += 2) {
        const double ex = kAx + side * 74, ey = 222;
        const double hx = kAx + side * 12, hy = kHandY;
        // the forearm as the overlay draws it, from the elbow to the hands
        auto fore = [&](double t) {
            const double u = 1 - t;
            const double x1 = ex - side * 4, y1 = ey + 26, x2 = hx + side * 34, y2 = hy + 4;
            return Pt{u * u * u * ex + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * hx,
                      u * u * u * ey + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * hy};
        };
        const double from = mitts ? 0.4 : length == 0 ? 0.62 : 0;
        for (int pass = 0; pass < 2; ++pass) {
            if (length == 2) {  // opera gloves reach over the elbow
                cairo_move_to(p.cr, ex + side * 6, ey - 40);
                cairo_line_to(p.cr, ex, ey);
            } else {
                const Pt a = fore(from);
                cairo_move_to(p.cr, a.x, a.y);
            }
            for (int k = 1; k <= 16; ++k) {
                const Pt q = fore(from + (1 - from) * k / 16.0);
                cairo_line_to(p.cr, q.x, q.y);
            }
            p.stroke(pass ? c : shade(c, 0.7), pass ? 28 : 33);
        }
        // the satin's sheen along the forearm
        for (int k = 2; k <= 12; ++k) {
            const Pt q = fore(from + (1 - from) * k / 16.0);
            if (k == 2) cairo_move_to(p.cr, q.x - side * 5, q.y - 4);
            else cairo_line_to(p.cr, q.x - side * 5, q.y - 4);
        }
        p.stroke(tint(c, 0.7), 5, 0.7);
        const Pt top = length == 2 ? Pt{ex + side * 6, ey - 40} : fore(from);
        // the glove's opening: a hemmed band round the arm
        cairo_move_to(p.cr, top.x - 15, top.y + (length == 2 ? 0 : side * 2));
        cairo_line_to(p.cr, top.x + 15, top.y - (length == 2 ? 0 : side * 2));
        p.stroke(shade(c, 0.78), 7);
        if (cuff == 1) {
            p.flower(top.x, top.y + 4, 20, 7, side * 10.0);
            p.styled(tint(c, 0.3), 3);
        } else if (cuff == 2) {
            drawGlyph(p, Glyph::Bow, top.x, top.y + 6, 40, tint(c, 0.2));
        }
    }
    if (mitts) {  // lace mitts: the fingers (the overlay's, in her own skin) stay bare
        for (int k = 0; k < 8; ++k) {
            cairo_arc(p.cr, kAx - 28 + k * 8, kHandY + 6, 4, 0, kPi);
            p.stroke(shade(c, 0.8), 2.5);
        }
    } else {
        // gloved hands, the fingers marked where they fold over each other
        brideHands(p, c);
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 3; ++k) {
                const double x = kAx + side * (4 + k * 7), y = kHandY + (side > 0 ? -2 : 1);
                cairo_move_to(p.cr, x, y + 4);
                cairo_line_to(p.cr, x + side * 3, y + 12);
            }
        p.stroke(shade(c, 0.7), 2.2);
    }
    if (i == 4 || i == 8)  // a ring of pearls over the knuckles
        for (int k = 0; k < 4; ++k) {
            p.circle(kAx - 20 + k * 13, kHandY + (k % 2) * 3, 4);
            p.styled({1, 0.97, 0.9}, 1);
        }
    return std::move(f.s);
}

// Twenty necklaces: five kinds of chain, eight pendants, never the same pair twice.
Surface necklace(int i) {
    Frame f = frameAt(150, 130, 173, 850.5, false);
    Pen p(f.s);
    p.translate(-f.ox, -f.oy);
    const bool gold = i % 2 == 1;
    const Rgb metal = gold ? Rgb{0.98, 0.8, 0.4} : Rgb{0.86, 0.88, 0.96};
    const int chain = i % 5, pendant = i % 8;
    const double cy = 140, drop = 20 + (i % 3) * 5;
    auto along = [&](double t, double extra) {  // a point on the chain, t from 0 to 1
        const double x = kAx - 34 + 68 * t;
        return Pt{x, cy - 16 + (drop + extra) * 4 * t * (1 - t)};
    };
    switch (chain) {
        case 0:  // a fine chain
            cairo_move_to(p.cr, kAx - 34, cy - 16);
            for (int k = 1; k <= 20; ++k) {
                const Pt q = along(k / 20.0, 0);
                cairo_line_to(p.cr, q.x, q.y);
            }
            p.stroke(shade(metal, 0.7), 3);
            break;
        case 1:  // a strand of pearls
            for (int k = 0; k <= 12; ++k) {
                const Pt q = along(k / 12.0, 0);
                p.circle(q.x, q.y, 5);
                p.styled({1, 0.98, 0.95}, 1.5, 0.5);
            }
            break;
        case 2:  // beads in the gem's colour
            for (int k = 0; k <= 10; ++k) {
                const Pt q = along(k / 10.0, 0);
                p.circle(q.x, q.y, k % 2 ? 3.5 : 5.5);
                p.styled(k % 2 ? metal : hsv(i * 41.0, 0.45, 0.95), 1.5, 0.5);
            }
            break;
        case 3:  // two strands
            for (int strand = 0; strand < 2; ++strand) {
                cairo_move_to(p.cr, kAx - 34, cy - 16);
                for (int k = 1; k <= 20; ++k) {
                    const Pt q = along(k / 20.0, strand * 12);
                    cairo_line_to(p.cr, q.x, q.y);
                }
                p.stroke(shade(metal, 0.75), 2.5);
            }
            break;
        default:  // a ribbon choker
            cairo_move_to(p.cr, kAx - 22, cy - 26);
            cairo_curve_to(p.cr, kAx - 10, cy - 18, kAx + 10, cy - 18, kAx + 22, cy - 26);
            p.stroke(shade(hsv(i * 41.0, 0.5, 0.8), 0.7), 9);
            cairo_move_to(p.cr, kAx - 22, cy - 26);
            cairo_curve_to(p.cr, kAx - 10, cy - 18, kAx + 10, cy - 18, kAx + 22, cy - 26);
            p.stroke(hsv(i * 41.0, 0.5, 0.8), 6);
            break;
    }
    const double py = chain == 4 ? cy - 8 : cy - 16 + (drop + (chain == 3 ? 12 : 0)) + 10;
    const Rgb gem = hsv(i * 41.0, 0.5, 0.95);
    switch (pendant) {
        case 0: p.heart(kAx, py, 24); break;
        case 1: p.drop(kAx, py + 4, 9); break;
        case 2: p.star(kAx, py, 13, 5.5, 5); break;
        case 3: p.flower(kAx, py, 15, 6); break;
        case 4: p.circle(kAx, py, 10); break;
        case 5: p.ellipse(kAx, py + 2, 10, 13); break;  // a locket
        case 6: drawGlyph(p, Glyph::Bow, kAx, py, 30, gem); break;
        default:  // a crescent moon
            cairo_new_sub_path(p.cr);
            cairo_arc(p.cr, kAx, py, 12, kPi * 0.25, kPi * 1.75);
            cairo_arc_negative(p.cr, kAx + 6, py - 2, 9, kPi * 1.6, kPi * 0.4);
            p.close();
            break;
    }
    if (pendant != 6) p.glossy(pendant == 5 ? metal : gem, 2.5);
    return std::move(f.s);
}

// --- groom -----------------------------------------------------------------------------
// Body-frame rows of the groom (y down; canvas y = 1020.5 - row): chin at 136, shoulders
// from 158, hands at 452, trouser hems at 712 and shoes to 736, clear of the accessory bar.
constexpr double kGShoulder = 158, kGHand = 452, kGFoot = 724;

// The default shoes of the body; every pair of the catalogue covers this outline.
void defaultShoe(Pen& p, double x) {
    p.ellipse(x, kGFoot, 27, 11);
}

void groomBody(Pen& p, Rgb skin) {
    // neck and shirt in one outline, soft shoulders inside every jacket's shoulder line
    p.moveTo(kGx - 16, 100);
    p.lineTo(kGx - 16, kGShoulder - 4);
    p.curveTo(kGx - 34, kGShoulder, kGx - 56, kGShoulder + 4, kGx - 60, kGShoulder + 30);
    p.lineTo(kGx - 56, 440);
    p.lineTo(kGx + 56, 440);
    p.lineTo(kGx + 60, kGShoulder + 30);
    p.curveTo(kGx + 56, kGShoulder + 4, kGx + 34, kGShoulder, kGx + 16, kGShoulder - 4);
    p.lineTo(kGx + 16, 100);
    p.close();
    p.styled(shade(skin, 0.96), 4, 0.1);
    p.moveTo(kGx - 30, kGShoulder + 2);
    p.curveTo(kGx - 50, kGShoulder + 4, kGx - 60, kGShoulder + 12, kGx - 60, kGShoulder + 34);
    p.lineTo(kGx - 56, 440);
    p.lineTo(kGx + 56, 440);
    p.lineTo(kGx + 60, kGShoulder + 34);
    p.curveTo(kGx + 60, kGShoulder + 12, kGx + 50, kGShoulder + 4, kGx + 30, kGShoulder + 2);
    p.lineTo(kGx, kGShoulder + 24);
    p.close();
    p.styled({1, 1, 1}, 4, 0);
    for (int side = -1; side <= 1; side += 2) {
        // sleeves start below the shoulder line so that no shirt shows past a jacket
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(p.cr, kGx + side * 60, kGShoulder + 32);
            cairo_curve_to(p.cr, kGx + side * 72, 260, kGx + side * 74, 360, kGx + side * 70,
                           kGHand - 24);
            p.stroke(pass ? Rgb{0.97, 0.97, 1.0} : shade({0.96, 0.96, 1.0}, 0.7), pass ? 26 : 32);
        }
        p.ellipse(kGx + side * 70, kGHand, 14, 18);
        p.styled(skin, 3);
    }
    // collar
    p.poly({{kGx - 20, kGShoulder - 4}, {kGx, kGShoulder + 20}, {kGx - 10, kGShoulder + 34},
            {kGx - 28, kGShoulder + 14}});
    p.poly({{kGx + 20, kGShoulder - 4}, {kGx, kGShoulder + 20}, {kGx + 10, kGShoulder + 34},
            {kGx + 28, kGShoulder + 14}});
    p.styled({1, 1, 1}, 2.5, 0);
    // trousers and shoes
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(kGx + side * 27 - 24, 420, 48, kGFoot - 424, 14);
        p.styled({0.4, 0.4, 0.48}, 4);
        defaultShoe(p, kGx + side * 30);
        p.styled({0.3, 0.26, 0.3}, 3);
    }
}

// Ten suits, no two of one cut: the opening (notch, shawl, double-breasted, waistcoat) and
// the length (short, long coat, tails) in ten different pairs.
struct SuitStyle {
    double hue, sat, val;
    int lapel;   // 0 notch, 1 shawl, 2 double-breasted, 3 with a waistcoat
    int length;  // 0 short, 1 long coat, 2 tails
    double accentHue;  // pocket square and lapel piping
};
const SuitStyle kSuits[10] = {
    {230, 0.2, 0.4, 0, 0, 340},  {0, 0.0, 0.97, 1, 0, 200}, {210, 0.35, 0.8, 3, 0, 45},
    {30, 0.2, 0.85, 2, 0, 150},  {0, 0.0, 0.3, 1, 2, 0},    {280, 0.18, 0.7, 0, 1, 300},
    {150, 0.2, 0.7, 2, 1, 45},   {345, 0.25, 0.85, 3, 1, 200}, {45, 0.3, 0.9, 0, 2, 340},
    {200, 0.1, 0.6, 1, 1, 275},
};

void suit(Pen& p, int i) {
    const SuitStyle& st = kSuits[i];
    const Rgb c = hsv(st.hue, st.sat, st.val);
    const double vBottom = st.lapel == 2 ? 270 : st.lapel == 3 ? 250 : st.lapel == 1 ? 320 : 300;
    const bool tails = st.length == 2;
    // Three cuts that read apart: a jacket to the hips, a frock coat flaring to mid-thigh,
    // and a tailcoat cut away at the waist with its tails hanging behind the legs to the knee.
    if (tails)
        for (int side = -1; side <= 1; side += 2) {
            p.poly({{kGx + side * 24, 396}, {kGx + side * 66, 400}, {kGx + side * 62, 650},
                    {kGx + side * 28, 636}});
            p.styled(shade(c, 0.88), 4, 0.2);
        }
    // trousers
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(kGx + side * 27 - 26, 418, 52, kGFoot - 426, 14);
        p.styled(shade(c, 0.92), 4);
    }
    // sleeves
    for (int side = -1; side <= 1; side += 2)
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(p.cr, kGx + side * 62, kGShoulder + 26);
            cairo_curve_to(p.cr, kGx + side * 74, 260, kGx + side * 76, 360, kGx + side * 72,
                           kGHand - 26);
            p.stroke(pass ? c : shade(c, 0.62), pass ? 32 : 38);
        }
    // jacket with the V opening left free for the shirt and tie
    const double hem = st.length == 0 ? 470 : st.length == 1 ? 575 : 430;
    const double flare = st.length == 1 ? 78 : 64;
    p.moveTo(kGx - 20, kGShoulder - 2);
    p.lineTo(kGx - 46, kGShoulder + 2);
    p.curveTo(kGx - 66, kGShoulder + 10, kGx - 70, kGShoulder + 30, kGx - 68, kGShoulder + 60);
    p.lineTo(kGx - flare, hem);
    if (tails) {  // the front cut away above the waist
        p.lineTo(kGx - 22, 392), p.lineTo(kGx + 22, 392);
    } else if (st.length == 1) {  // the coat's fronts part below the last button
        p.lineTo(kGx - 14, hem), p.lineTo(kGx, 440), p.lineTo(kGx + 14, hem);
    }
    p.lineTo(kGx + flare, hem);
    p.lineTo(kGx + 68, kGShoulder + 60);
    p.curveTo(kGx + 70, kGShoulder + 30, kGx + 66, kGShoulder + 10, kGx + 46, kGShoulder + 2);
    p.lineTo(kGx + 20, kGShoulder - 2);
    p.lineTo(kGx + 6, vBottom);
    p.lineTo(kGx - 6, vBottom);
    p.close();
    p.styled(c, 4, 0.3);
    if (st.lapel == 3) {  // a waistcoat in the opening, over the lower tie
        p.poly({{kGx - 30, 232}, {kGx, 262}, {kGx + 30, 232}, {kGx + 6, vBottom + 4},
                {kGx - 6, vBottom + 4}});
        p.styled(hsv(st.accentHue, 0.3, 0.95), 2.5);
    }
    // lapels, with a piping line in the accent colour
    const Rgb lap = st.lapel == 1 ? shade(c, 0.8) : tint(c, 0.12);
    for (int side = -1; side <= 1; side += 2) {
        p.moveTo(kGx + side * 20, kGShoulder - 2);
        p.lineTo(kGx + side * 36, kGShoulder + 6);
        if (st.lapel != 1)
            p.lineTo(kGx + side * 40, kGShoulder + 44), p.lineTo(kGx + side * 30, kGShoulder + 48);
        p.curveTo(kGx + side * 34, kGShoulder + 74, kGx + side * 18, vBottom - 30, kGx + side * 6,
                  vBottom);
        p.close();
        p.styled(lap, 3);
        cairo_move_to(p.cr, kGx + side * 22, kGShoulder + 4);
        cairo_curve_to(p.cr, kGx + side * 30, kGShoulder + 70, kGx + side * 16, vBottom - 34,
                       kGx + side * 8, vBottom - 6);
        p.stroke(hsv(st.accentHue, 0.35, 0.95), 2, 0.8);
    }
    // buttons
    const int n = st.lapel == 2 ? 4 : 2;
    for (int k = 0; k < n; ++k) {
        const double x = st.lapel == 2 ? kGx + (k % 2 ? 16 : -16) : kGx,
                     y = vBottom + 24 + (k / (st.lapel == 2 ? 2 : 1)) * 36;
        p.circle(x, y, 5);
        p.styled(shade(c, 0.5), 1.5);
    }
    // pocket square
    p.poly({{kGx - 58, 222}, {kGx - 36, 222}, {kGx - 40, 208}, {kGx - 48, 214}, {kGx - 54, 206}});
    p.styled(hsv(st.accentHue, 0.4, 1.0), 1.5);
}

// Neckties: four shapes (long, bow, skinny, cravat) under five patterns.
void tie(Pen& p, int t) {
    const Rgb c = t == 0 ? hsv(220, 0.06, 0.9) : hsv(t * 47.0 + 340, 0.5, 0.9);
    const int shape = t % 4, pattern = (t / 4) % 5;
    const double knot = kGShoulder + 12;
    p.save();
    switch (shape) {
        case 1:  // bow tie
            p.poly({{kGx, knot + 8}, {kGx - 30, knot - 6}, {kGx - 30, knot + 22}});
            p.poly({{kGx, knot + 8}, {kGx + 30, knot - 6}, {kGx + 30, knot + 22}});
            break;
        case 3:  // cravat: a soft fold with a wide drop
            p.moveTo(kGx - 14, knot);
            p.curveTo(kGx - 30, knot + 30, kGx - 20, knot + 70, kGx, knot + 90);
            p.curveTo(kGx + 20, knot + 70, kGx + 30, knot + 30, kGx + 14, knot);
            p.close();
            break;
        default: {
            const double w = shape == 2 ? 9 : 15, len = shape == 2 ? 150 : 140;
            p.poly({{kGx - 8, knot + 2},
                    {kGx + 8, knot + 2},
                    {kGx + 6, knot + 20},
                    {kGx + w, knot + len - 18},
                    {kGx, knot + len},
                    {kGx - w, knot + len - 18},
                    {kGx - 6, knot + 20}});
            break;
        }
    }
    cairo_path_t* path = cairo_copy_path(p.cr);
    p.styled(c, 2.5);
    cairo_append_path(p.cr, path);
    cairo_clip(p.cr);
    cairo_path_destroy(path);
    switch (pattern) {
        case 1:  // stripes
            for (int k = -4; k < 10; ++k) {
                cairo_move_to(p.cr, kGx - 40, knot + k * 18);
                cairo_line_to(p.cr, kGx + 40, knot + k * 18 + 30);
            }
            p.stroke(tint(c, 0.55), 4);
            break;
        case 2:  // dots
            for (int k = 0; k < 16; ++k) {
                p.circle(kGx - 24 + (k % 4) * 16 + (k / 4 % 2) * 8, knot + 4 + (k / 4) * 30, 3);
                p.flat({1, 1, 1});
            }
            break;
        case 3:  // checks
            for (int k = -3; k <= 3; ++k) {
                cairo_move_to(p.cr, kGx + k * 10, knot - 10);
                cairo_line_to(p.cr, kGx + k * 10, knot + 160);
            }
            for (int k = 0; k < 16; ++k) {
                cairo_move_to(p.cr, kGx - 40, knot + k * 10);
                cairo_line_to(p.cr, kGx + 40, knot + k * 10);
            }
            p.stroke(shade(c, 0.75), 1.5);
            break;
        case 4:  // little hearts
            for (int k = 0; k < 8; ++k) {
                p.heart(kGx - 12 + (k % 2) * 24, knot + 10 + k * 17, 11);
                p.flat(tint(c, 0.6));
            }
            break;
        default: break;
    }
    p.restore();
    if (shape == 1) {
        p.circle(kGx, knot + 8, 7);
        p.styled(shade(c, 0.85), 2);
    } else if (shape != 3) {
        p.poly({{kGx - 9, knot - 2}, {kGx + 9, knot - 2}, {kGx + 6, knot + 18}, {kGx - 6, knot + 18}});
        p.styled(shade(c, 0.9), 2);
    }
}

Surface groomPicture(int part, int index, int who = 0) {
    // part: 0 body, 1 default picture (body, tie, suit 0), 2 suit, 3 necktie
    Surface s = makeSurface(229, 893);
    Pen p(s);
    if (part == 0 || part == 1) groomBody(p, skinTone(true, who));
    if (part == 1) tie(p, 0);
    if (part == 3) tie(p, index);
    if (part == 1) suit(p, 0);
    if (part == 2) suit(p, index);
    return s;
}

// Sixteen brooches, each of its own shape.
Surface brooch(int i) {
    Frame f = frameAt(72, 72, 210, 822, true);
    Pen p(f.s);
    const double x = 36, y = 36;
    const Rgb c = hsv(i * 29.0, 0.4 + (i % 3) * 0.1, 0.97);
    switch (i) {
        case 0: p.flower(x, y, 30, 6, 0), p.styled(c, 2.5), p.circle(x, y, 8), p.styled({1, 0.9, 0.5}, 2); break;
        case 1: p.star(x, y, 30, 13, 5), p.glossy(c, 2.5); break;
        case 2: p.heart(x, y + 2, 54), p.glossy(c, 2.5); break;
        case 3: drawGlyph(p, Glyph::Bow, x, y, 58, c); break;
        case 4:  // butterfly
            for (int side = -1; side <= 1; side += 2) {
                p.ellipse(x + side * 15, y - 8, 15, 17);
                p.ellipse(x + side * 12, y + 14, 10, 11);
            }
            p.glossy(c, 2.5);
            p.ellipse(x, y + 2, 4, 18);
            p.styled(shade(c, 0.5), 1.5);
            break;
        case 5: drawGlyph(p, Glyph::Crown, x, y, 56, hsv(48, 0.6, 1.0)); break;
        case 6: drawGlyph(p, Glyph::Leaf, x - 6, y + 6, 40, hsv(110, 0.45, 0.75)), p.circle(x + 8, y - 8, 13), p.glossy(c, 2.5); break;
        case 7:  // crescent moon
            cairo_new_sub_path(p.cr);
            cairo_arc(p.cr, x, y, 26, kPi * 0.3, kPi * 1.7);
            cairo_arc_negative(p.cr, x + 12, y - 4, 20, kPi * 1.55, kPi * 0.45);
            p.close();
            p.glossy(hsv(50, 0.5, 1.0), 2.5);
            break;
        case 8:  // snowflake
            for (int k = 0; k < 6; ++k) {
                cairo_move_to(p.cr, x, y);
                cairo_line_to(p.cr, x + 28 * std::cos(k * kPi / 3), y + 28 * std::sin(k * kPi / 3));
            }
            p.stroke(shade(c, 0.6), 8);
            for (int k = 0; k < 6; ++k) {
                cairo_move_to(p.cr, x, y);
                cairo_line_to(p.cr, x + 28 * std::cos(k * kPi / 3), y + 28 * std::sin(k * kPi / 3));
            }
            p.stroke(c, 4);
            break;
        case 9:  // four-leaf clover
            for (int k = 0; k < 4; ++k)
                p.heart(x + 13 * std::cos(k * kPi / 2), y + 13 * std::sin(k * kPi / 2), 28);
            p.styled(hsv(120, 0.5, 0.8), 2.5);
            break;
        case 10:  // a cut gem
            p.poly({{x - 26, y - 8}, {x - 14, y - 24}, {x + 14, y - 24}, {x + 26, y - 8}, {x, y + 28}});
            p.glossy(c, 2.5);
            break;
        case 11:  // a pearl cluster
            for (int k = 0; k < 7; ++k) {
                const double a = k * kPi / 3;
                p.circle(k == 6 ? x : x + 16 * std::cos(a), k == 6 ? y : y + 16 * std::sin(a), 10);
                p.styled({1, 0.98, 0.94}, 1.5, 0.5);
            }
            break;
        case 12: drawGlyph(p, Glyph::Dove, x, y, 60, {1, 1, 1}); break;
        case 13: drawGlyph(p, Glyph::Bell, x, y, 56, hsv(48, 0.6, 1.0)); break;
        case 14:  // a rose: a spiral of petals
            for (int k = 0; k < 3; ++k) {
                p.circle(x, y, 26 - k * 8);
                p.styled(shade(c, 1.0 - k * 0.1), 2.5, 0.4);
            }
            cairo_arc(p.cr, x, y, 10, 0, kPi * 1.5);
            p.stroke(shade(c, 0.6), 2.5);
            break;
        default: drawGlyph(p, Glyph::Ring, x, y, 56, hsv(48, 0.55, 1.0)); break;
    }
    return std::move(f.s);
}

// Five kinds of shoes, each of its own outline and larger than the body's default pair so
// that it covers it: pointed oxfords, round-toed brogues with a heel, low loafers, boots and
// chunky sneakers.
Surface shoes(int i) {
    Frame f = frameAt(170, 200, 151.5, 255.5, true);
    Pen p(f.s);
    p.translate(-f.ox, -f.oy);
    static const Rgb tones[5] = {{0.16, 0.14, 0.18}, {0.55, 0.33, 0.2}, {0.96, 0.96, 0.98},
                                 {0.3, 0.3, 0.45},   {0.85, 0.3, 0.35}};
    for (int side = -1; side <= 1; side += 2) {
        const double x = kGx + side * 30;
        const double toe = x + side * (i == 0 ? 40 : 35), heel = x - side * 30;
        const double topY = i == 3 ? kGFoot - 40 : i == 2 ? kGFoot - 12 : kGFoot - 18;
        const double sole = kGFoot + (i == 4 ? 20 : 14);
        p.moveTo(heel, sole);
        p.lineTo(heel, topY + 4);
        p.curveTo(heel, topY - 2, x, topY - 2, x + side * 6, topY + (i == 3 ? 22 : 2));
        if (i == 0) {  // long and pointed
            p.curveTo(x + side * 22, kGFoot - 8, toe - side * 6, kGFoot, toe, kGFoot + 10);
        } else {  // rounded toes
            p.curveTo(x + side * 18, kGFoot - 14, toe, kGFoot - 12, toe, kGFoot + 4);
        }
        p.lineTo(toe, sole);
        p.close();
        p.glossy(tones[i], 3);
        if (i == 1) {  // a block heel and brogue punching
            p.rect(std::min(heel, heel + side * 16), sole - 2, 16, 8);
            p.styled(shade(tones[i], 0.7), 2);
            for (int k = 0; k < 5; ++k) {
                p.circle(x + side * (4 + k * 6), kGFoot - 6 + k * 1.5, 1.8);
                p.flat(shade(tones[i], 0.6));
            }
        } else if (i == 4) {  // white soles and laces
            p.roundRect(std::min(heel, toe) - 3, sole - 8, 71, 10, 5);
            p.styled({1, 1, 1}, 2);
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(p.cr, x - 4 + side * k * 6, kGFoot - 12 + k * 4);
                cairo_line_to(p.cr, x + 8 + side * k * 6, kGFoot - 8 + k * 4);
            }
            p.stroke({1, 1, 1}, 3);
        } else if (i == 2) {  // a loafer's strap
            cairo_move_to(p.cr, x - 2, kGFoot - 8);
            cairo_line_to(p.cr, x + side * 16, kGFoot - 4);
            p.stroke(shade(tones[i], 0.6), 3);
        } else if (i == 0) {  // a shine on patent leather
            p.ellipse(x + side * 20, kGFoot, 8, 3);
            p.flat({1, 1, 1}, 0.8);
        }
    }
    return std::move(f.s);
}

// Figure hair: the head-size drawing scaled onto the face as the figure shows it.
Surface brideFigureHair(int bride, int style) {
    // tall enough for buns on top and for long hair over the shoulders
    Frame f = frameAt(260, 340, 153, 926.5, false);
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

// Catalogue icons: the item drawn again and fitted, whole, into a 120x120 icon.
struct Fit {
    double k, dx, dy;  // icon point = picture point x k + (dx, dy)
};
Fit fitBox(const Surface& big, int size, double fill, double maxScale = 1e9) {
    cairo_surface_flush(big.get());
    const unsigned char* d = cairo_image_surface_get_data(big.get());
    const int w = widthOf(big), h = heightOf(big), stride = cairo_image_surface_get_stride(big.get());
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (d[y * stride + x * 4 + 3] > 8)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 < 0) return {1, 0, 0};
    const double k = std::min(maxScale, size * fill / std::max(x1 - x0 + 1, y1 - y0 + 1));
    return {k, size / 2.0 - (x0 + x1 + 1) / 2.0 * k, size / 2.0 - (y0 + y1 + 1) / 2.0 * k};
}

Surface iconFit(const Surface& big, int size = 120, double fill = 0.86) {
    Surface s = makeSurface(size, size);
    Pen p(s);
    const Fit f = fitBox(big, size, fill);
    blit(p, big.get(), f.dx, f.dy, f.k);
    return s;
}

// A head and its hair in a round portrait, so that long hair ends at the frame, not at
// the picture's edge.
Surface hairIcon(bool groom, int who, int style) {
    Surface s = makeSurface(120, 120);
    Pen p(s);
    p.circle(60, 60, 57);
    p.styled(groom ? hsv(205, 0.25, 1.0) : hsv(340, 0.18, 1.0), 3, 0.3);
    p.save();
    p.circle(60, 60, 54);
    cairo_clip(p.cr);
    p.translate(60, groom ? 66 : 58);
    p.scale(groom ? 0.2 : 0.16, groom ? 0.2 : 0.16);
    p.translate(-kHeadW / 2.0, -330);
    if (groom) {
        drawGroomHead(p, who);
        drawGroomHair(p, who, style);
    } else {
        drawBrideHead(p, who, false);
        drawBrideHair(p, who, style, false);
    }
    p.restore();
    return s;
}

// Anchored at 45 % (bride) or 48 % across and 90 % up at (garment centre, 737) of the rail:
// the picture is tall so that its top reaches above the garments' tops, where the hook
// hangs from the rod; the bar lies under the garments' shoulders.
Surface hanger() {
    const int w = 200, h = 600;
    Surface s = makeSurface(w, h);
    Pen p(s);
    const double hx = 93;
    cairo_arc(p.cr, hx + 9, 16, 11, kPi * 0.9, kPi * 2.3);
    p.stroke(shade({0.72, 0.72, 0.78}, 0.7), 7);
    cairo_arc(p.cr, hx + 9, 16, 11, kPi * 0.9, kPi * 2.3);
    p.stroke({0.85, 0.85, 0.9}, 4);
    cairo_move_to(p.cr, hx + 20, 20);
    cairo_line_to(p.cr, hx, 40);
    p.stroke({0.8, 0.8, 0.86}, 5);
    p.moveTo(hx, 38);
    p.lineTo(w - 12.0, 64);
    p.curveTo(w - 6.0, 68, w - 10.0, 74, w - 16.0, 74);
    p.lineTo(16, 74);
    p.curveTo(10, 74, 6, 68, 12, 64);
    p.close();
    p.styled({0.93, 0.78, 0.55}, 4);
    p.moveTo(hx, 50);
    p.lineTo(w - 46.0, 66);
    p.lineTo(46, 66);
    p.close();
    cairo_set_operator(p.cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(p.cr);
    return s;
}
}  // namespace

// The second bride's and the second groom's bodies: the "_skin1" pictures.
int skinOf(const Item& it) {
    return it.path.find("_skin1") != std::string::npos ? 1 : 0;
}

void addFigureRules(Registry& r) {
    r.add("bridebody0(?:_skin1)?\\.png",
          [](const Item& it, auto&) { return bridePicture(0, 0, skinOf(it)); });
    r.add("bridebody1(?:_skin1)?\\.png",
          [](const Item& it, auto&) { return bridePicture(1, 0, skinOf(it)); });
    r.add("bridebody0_h(?:_skin1)?\\.png",
          [](const Item& it, auto&) { return bridePicture(2, 0, skinOf(it)); });
    r.add("dress(\\d+)(_h)?\\.png", [](const Item&, auto& n) { return bridePicture(3, n[0]); });
    r.add("groombody0(?:_skin1)?\\.png",
          [](const Item& it, auto&) { return groomPicture(0, 0, skinOf(it)); });
    r.add("groombody0_h(?:_skin1)?\\.png",
          [](const Item& it, auto&) { return groomPicture(1, 0, skinOf(it)); });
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
        // the veil with a little head under it, on a soft disc, so that it reads as a veil
        Surface b = veil(n[0]);
        Surface s = makeSurface(120, 120);
        Pen p(s);
        p.circle(60, 60, 57);
        p.styled(hsv(n[0] * 36.0 + 200, 0.3, 0.92), 3, 0.3);
        const Fit f = fitBox(b, 120, 0.84, 0.24);
        blit(p, b.get(), f.dx, f.dy, f.k);
        // the head sits at the figure's face point: canvas (170, 943.5), body row 52
        const double hx = 320 + 4, hy = 52 + 30;
        p.translate(f.dx + hx * f.k, f.dy + hy * f.k);
        p.scale(f.k * kFigureFaceScale, f.k * kFigureFaceScale);
        p.translate(-kHeadW / 2.0, -kHeadH / 2.0);
        drawBrideHead(p, 0, false);
        drawBrideHair(p, 0, 2, false);
        return s;
    });
    r.add("icon_decoration/icon_glove/icon_glove(\\d)\\.png",
          [](const Item&, auto& n) { return iconFit(gloves(n[0])); });
    r.add("icon_decoration/icon_necklace/icon_necklace(\\d+)\\.png",
          [](const Item&, auto& n) { return iconFit(necklace(n[0])); });
    r.add("icon_decoration/icon_necktie/icon_necktie(\\d+)\\.png",
          [](const Item&, auto& n) { return iconFit(groomPicture(3, n[0])); });
    r.add("icon_decoration/icon_brooch/icon_brooch(\\d+)\\.png",
          [](const Item&, auto& n) { return iconFit(brooch(n[0]), 120, 0.8); });
    r.add("icon_decoration/icon_shoe/icon_shoes(\\d)\\.png",
          [](const Item&, auto& n) { return iconFit(shoes(n[0])); });
}

}  // namespace assetgen
