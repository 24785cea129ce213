// The cake screen: cakes in the 388x396 frosting frame (centred at (384, 512)), frosting
// bases, icing, extras, toppers, the stand, and the ceremony's cake tables.
#include <cmath>

#include "Pack.h"
#include "Tables.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kW = 388, kH = 396;
const Rgb kSponge = {1.0, 0.95, 0.86};

struct Tier {
    double x, y, w, h;  // front face; the top is an ellipse of depth h * 0.18 at y
};
std::vector<Tier> tiers(int cake) {
    if (cake == 0) return {{54, 232, 280, 148}, {104, 112, 180, 124}};
    if (cake == 1) return {{44, 272, 300, 108}, {89, 172, 210, 104}, {129, 82, 130, 94}};
    return {{64, 150, 260, 230}};
}

void tierPath(Pen& p, const Tier& t) {
    const double d = 16;
    p.moveTo(t.x, t.y);
    p.lineTo(t.x, t.y + t.h - d);
    cairo_curve_to(p.cr, t.x, t.y + t.h + d * 0.4, t.x + t.w, t.y + t.h + d * 0.4, t.x + t.w,
                   t.y + t.h - d);
    p.lineTo(t.x + t.w, t.y);
    cairo_curve_to(p.cr, t.x + t.w, t.y - d * 1.2, t.x, t.y - d * 1.2, t.x, t.y);
    p.close();
}

Surface cakePicture(int c) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    for (const Tier& t : tiers(c)) {
        tierPath(p, t);
        p.styled(kSponge, 4, 0.3);
        p.ellipse(t.x + t.w / 2, t.y, t.w / 2, 16);
        p.styled(tint(kSponge, 0.4), 3);
        if (c == 2)
            drawGlyph(p, Glyph::Heart, t.x + t.w / 2, t.y + t.h / 2 + 10, 90, hsv(345, 0.3, 1.0));
    }
    return s;
}

// Frosting covers the tiers; the two bases differ in texture, 23 and 24 in colour too.
Surface frostingPicture(int c, int kind) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    const Rgb base = kind == 0   ? frostingBase(0)
                     : kind == 1 ? frostingBase(1)
                                 : frostingColour(kind);
    for (const Tier& t : tiers(c)) {
        tierPath(p, t);
        p.styled(base, 3, 0.35);
        // top drips for the textured bases
        if (kind != 0) {
            const int drips = static_cast<int>(t.w / 28);
            for (int k = 0; k < drips; ++k) {
                const double x = t.x + 14 + k * (t.w - 28) / (drips - 1);
                p.roundRect(x - 8, t.y - 4, 16, 24 + (k % 3) * 14, 8);
                p.flat(kind == 24 ? shade(base, 0.8) : tint(base, 0.3));
            }
        }
        if (kind == 1 || kind == 23)
            for (int k = 0; k < 12; ++k) {
                cairo_arc(p.cr, t.x + 20 + k * (t.w - 40) / 11, t.y + t.h * 0.55, 10, 0, kPi);
                p.stroke(tint(base, 0.45), 3);
            }
        if (kind == 23)
            for (int k = 0; k < 9; ++k) {
                p.circle(t.x + 20 + k * (t.w - 40) / 8, t.y + t.h - 14, 6);
                p.styled({1, 1, 1}, 1.5);
            }
    }
    return s;
}

Rgb icingColour(int i) {
    static const double hues[] = {340, 200, 50, 150, 280, 20, 0, 180};
    return i % 5 == 4 ? Rgb{1, 1, 1} : hsv(hues[i % 8], 0.45, 1.0);
}

Surface icingPicture(int c, int i) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    const Rgb col = icingColour(i);
    const int kind = i % 6, variant = i / 6;
    for (const Tier& t : tiers(c)) {
        const double bottom = t.y + t.h - 8;
        const int n = static_cast<int>(t.w / (18 + variant * 2));
        switch (kind) {
            case 0:  // pearl border at the foot and the rim
                for (int k = 0; k <= n; ++k) {
                    p.circle(t.x + k * t.w / n, bottom, 8);
                    p.circle(t.x + k * t.w / n, t.y + 2, 6);
                }
                p.styled(col, 2, 0.5);
                break;
            case 1:  // scallops
                for (int k = 0; k < n; ++k) {
                    cairo_arc(p.cr, t.x + (k + 0.5) * t.w / n, t.y + t.h * 0.35, t.w / n / 2, 0,
                              kPi);
                }
                p.stroke(shade(col, 0.7), 7);
                for (int k = 0; k < n; ++k)
                    cairo_arc(p.cr, t.x + (k + 0.5) * t.w / n, t.y + t.h * 0.35, t.w / n / 2, 0,
                              kPi);
                p.stroke(col, 4);
                break;
            case 2:  // ribbon band with a bow
                p.rect(t.x, t.y + t.h * 0.55, t.w, 18);
                p.styled(col, 2.5);
                drawGlyph(p, Glyph::Bow, t.x + t.w * (0.3 + 0.1 * variant), t.y + t.h * 0.55 + 9,
                          44, col);
                break;
            case 3:  // rosettes
                for (int k = 0; k < n / 2; ++k) {
                    p.flower(t.x + 18 + k * (t.w - 36) / std::max(1, n / 2 - 1), bottom - 4, 22, 6,
                             k * 20.0);
                    p.styled(col, 2);
                }
                break;
            case 4:  // dots all over
                for (int k = 0; k < n * 2; ++k) {
                    p.circle(t.x + 12 + (k % n) * (t.w - 24) / std::max(1, n - 1),
                             t.y + t.h * (0.3 + 0.35 * (k / n)), 5);
                    p.flat(i % 2 ? hsv(340, 0.4, 1.0) : hsv(200, 0.4, 1.0));
                }
                break;
            default:  // hearts garland
                for (int k = 0; k < n / 2; ++k) {
                    p.heart(t.x + 20 + k * (t.w - 40) / std::max(1, n / 2 - 1),
                            t.y + t.h * 0.5 + 10 * std::sin(k), 24);
                    p.styled(col, 2);
                }
                break;
        }
    }
    return s;
}

Surface sweet(int i, int size) {
    Surface s = makeSurface(size, size);
    Pen p(s);
    const double c = size / 2.0, r = size * 0.4;
    const Rgb col = pastel(i * 5);
    switch (i % 10) {
        case 0:
            p.flower(c, c, r, 5);
            p.styled(col, 3);
            p.circle(c, c, r * 0.3);
            p.styled({1, 0.9, 0.5}, 2);
            break;
        case 1:
            p.drop(c, c + r * 0.2, r * 0.6);
            p.styled(hsv(355, 0.6, 0.95), 3);
            drawGlyph(p, Glyph::Leaf, c, c - r * 0.8, r * 0.6, hsv(110, 0.5, 0.8));
            break;
        case 2:
            p.heart(c, c, r * 2);
            p.glossy(col, 3);
            break;
        case 3:
            for (int side = -1; side <= 1; side += 2) {
                p.ellipse(c + side * r * 0.5, c - r * 0.2, r * 0.5, r * 0.6);
                p.ellipse(c + side * r * 0.4, c + r * 0.45, r * 0.35, r * 0.35);
            }
            p.styled(col, 3);
            p.roundRect(c - 4, c - r * 0.7, 8, r * 1.5, 4);
            p.flat(shade(col, 0.5));
            break;
        case 4:
            p.ellipse(c, c - r * 0.35, r, r * 0.4);
            p.ellipse(c, c + r * 0.35, r, r * 0.4);
            p.styled(col, 3);
            p.rect(c - r * 0.9, c - r * 0.1, r * 1.8, r * 0.2);
            p.flat({1, 1, 1});
            break;
        case 5:
            for (int side = -1; side <= 1; side += 2) {
                p.circle(c + side * r * 0.45, c + r * 0.4, r * 0.4);
                p.glossy(hsv(355, 0.7, 0.9), 3);
            }
            cairo_move_to(p.cr, c - r * 0.45, c + r * 0.1);
            cairo_curve_to(p.cr, c - r * 0.3, c - r * 0.6, c, c - r, c + r * 0.1, c - r);
            cairo_move_to(p.cr, c + r * 0.45, c + r * 0.1);
            cairo_line_to(p.cr, c + r * 0.1, c - r);
            p.stroke(hsv(110, 0.5, 0.6), 4);
            break;
        case 6:
            p.roundRect(c - r * 0.2, c - r * 0.3, r * 0.4, r * 1.2, 5);
            p.styled(col, 3);
            p.drop(c, c - r * 0.6, r * 0.25);
            p.styled(hsv(40, 0.7, 1.0), 2);
            break;
        case 7:
            drawGlyph(p, Glyph::Bow, c, c, r * 2, col);
            break;
        case 8:
            p.star(c, c, r, r * 0.45, 5);
            p.glossy(hsv(48, 0.55, 1.0), 3);
            break;
        default:
            for (int k = 0; k < 3; ++k) {
                cairo_arc(p.cr, c, c + r * 0.1, r * (0.3 + k * 0.25), kPi * 1.1,
                          kPi * 1.9 + k * 0.2);
                p.stroke(shade(col, 0.6), 9);
            }
            p.circle(c, c + r * 0.1, r * 0.9);
            p.styled(col, 3);
            for (int k = 0; k < 5; ++k) {
                cairo_arc(p.cr, c, c + r * 0.1, r * 0.2 + k * r * 0.14, 0, kPi * 1.5);
                p.stroke(shade(col, 0.75), 2.5);
            }
            break;
    }
    if (i >= 10) {  // second set: a sugar-dusted, lighter look with a sparkle
        p.star(size * 0.8, size * 0.2, size * 0.1, size * 0.04, 4);
        p.flat({1, 1, 1});
    }
    return s;
}

Surface topper(int i) {
    Surface s = makeSurface(160, 200);
    Pen p(s);
    // every topper stands on a pick that reaches up behind its motif, so none floats above
    // it (the couples stand on it as they are)
    const bool couple = i >= 20 && i % 2 == 1;
    p.roundRect(76, couple ? 120 : 70, 8, couple ? 76 : 126, 4);
    p.styled({0.95, 0.85, 0.6}, 2);
    const Rgb col = pastel(i * 7);
    const Glyph glyphs[10] = {Glyph::Heart,   Glyph::Ring, Glyph::Dove,   Glyph::Bell,
                              Glyph::Crown,   Glyph::Star, Glyph::Flower, Glyph::Bow,
                              Glyph::Sparkle, Glyph::Heart};
    const int k = i % 10;
    if (i >= 20) {  // pairs of hearts or a tiny couple
        if (i % 2 == 0) {
            p.heart(58, 70, 70);
            p.heart(102, 76, 70);
            p.glossy(col, 3);
        } else {
            p.circle(56, 46, 20);
            p.circle(104, 46, 20);
            p.styled({1.0, 0.87, 0.78}, 3);
            // each couple differs: suit colour, the bride's bouquet and the arch above them
            const int v = (i - 21) / 2;
            static const double suits[5][3] = {
                {230, 0.25, 0.45}, {0, 0, 0.95}, {210, 0.4, 0.75}, {280, 0.2, 0.6}, {30, 0.3, 0.8}};
            p.roundRect(36, 66, 40, 60, 14);
            p.styled(hsv(suits[v][0], suits[v][1], suits[v][2]), 3);
            p.poly({{104, 66}, {130, 126}, {78, 126}});
            p.styled({1, 0.98, 0.97}, 3);
            p.flower(100, 96, 16, 5, v * 15.0);
            p.styled(pastel(v * 3), 1.5);
            cairo_arc(p.cr, 80, 60, 62, kPi * 1.1, kPi * 1.9);
            p.stroke(pastel(v * 3 + 6), 6);
        }
        return s;
    }
    drawGlyph(p, glyphs[k], 80, 70, i >= 10 ? 110 : 124, col);
    if (i >= 10) {
        p.roundRect(30, 118, 100, 24, 12);
        p.styled(hsv(45, 0.5, 1.0), 2.5);
    }
    return s;
}

Surface stand(bool front) {
    // 420 wide: at the ceremony's half size the plate still ends inside the screen beside
    // the right-hand table's cake spot (664 + 105 < 768)
    Surface s = makeSurface(420, 200);
    Pen p(s);
    const Rgb plate = {0.97, 0.97, 1.0};
    if (!front) {
        p.poly({{170, 60}, {250, 60}, {280, 190}, {140, 190}});
        p.styled(plate, 4);
        p.ellipse(210, 190, 90, 10);
        p.styled(plate, 3);
        p.ellipse(210, 36, 202, 30);
        p.styled(plate, 4, 0.4);
        return s;
    }
    // the front rim of the plate, over the cake's foot
    p.moveTo(8, 36);
    cairo_curve_to(p.cr, 8, 76, 412, 76, 412, 36);
    p.lineTo(412, 50);
    cairo_curve_to(p.cr, 412, 96, 8, 96, 8, 50);
    p.close();
    p.styled(shade(plate, 0.95), 4);
    for (int k = 0; k < 16; ++k) {
        const double t = k / 15.0, x = 20 + t * 380, y = 62 + 22 * std::sin(t * kPi);
        p.circle(x, y, 5);
        p.styled({1, 1, 1}, 1.5, 0.5);
    }
    return s;
}

Surface iconFrom(const Surface& big, double scale) {
    Surface s = makeSurface(130, 130);
    Pen p(s);
    blit(p, big.get(), 65 - widthOf(big) * scale / 2, 65 - heightOf(big) * scale / 2, scale);
    return s;
}

Surface cakeTable(int i) {
    Surface s = makeSurface(260, 290);
    Pen p(s);
    const Rgb cloth = i == 1 ? hsv(340, 0.2, 1.0) : hsv(200, 0.18, 1.0);
    p.roundRect(40, 40, 180, 240, 12);
    p.styled(shade({0.95, 0.85, 0.7}, 0.9), 4);
    p.moveTo(10, 30);
    p.lineTo(250, 30);
    p.lineTo(240, 170);
    for (int k = 6; k >= 0; --k)
        p.curveTo(240 - (6 - k) * 38 + 10, 190, 240 - (7 - k) * 38 + 30, 190, 240 - (7 - k) * 34,
                  170);
    p.close();
    p.styled(cloth, 4);
    p.ellipse(130, 30, 122, 14);
    p.styled(tint(cloth, 0.5), 3);
    return s;
}
}  // namespace

void addCakeRules(Registry& r) {
    r.add("cake([0-2])\\.png", [](const Item&, auto& n) { return cakePicture(n[0]); });
    r.add("category/category/frosting/cake([0-2])_(\\d+)\\.png",
          [](const Item&, auto& n) { return frostingPicture(n[0], n[1]); });
    r.add("category/category/icing/icing([0-2])_(\\d+)\\.png",
          [](const Item&, auto& n) { return icingPicture(n[0], n[1]); });
    r.add("category/category/extra/extra(\\d+)\\.png",
          [](const Item&, auto& n) { return sweet(n[0], 120); });
    r.add("category/category/topper/topper(\\d+)\\.png",
          [](const Item&, auto& n) { return topper(n[0]); });
    r.add("category/icon_category/extra/icon_extra(\\d+)\\.png", [](const Item&, auto& n) {
        Surface b = sweet(n[0], 120);
        return iconFrom(b, 1.0);
    });
    r.add("category/icon_category/topper/icon_topper(\\d+)\\.png", [](const Item&, auto& n) {
        Surface b = topper(n[0]);
        return iconFrom(b, 0.62);
    });
    r.add("category/icon_category/icing/icon_icing(\\d+)\\.png", [](const Item&, auto& n) {
        Surface cake = cakePicture(2);
        Surface ic = icingPicture(2, n[0]);
        Pen p(cake);
        blit(p, ic.get(), 0, 0);
        return iconFrom(cake, 0.33);
    });
    r.add("category/icon_category/frosting/icon_frosting(\\d+)\\.png", [](const Item&, auto& n) {
        Surface s = makeSurface(130, 130);
        Pen p(s);
        p.moveTo(25, 70);
        p.curveTo(25, 30, 105, 30, 105, 70);
        p.lineTo(105, 100);
        p.curveTo(105, 118, 25, 118, 25, 100);
        p.close();
        p.glossy(frostingColour(n[0]), 4);
        p.circle(65, 38, 14);
        p.styled(hsv(355, 0.6, 0.95), 2.5);
        return s;
    });
    r.add("cake_stand0\\.png", [](const Item&, auto&) { return stand(false); });
    r.add("cake_stand_1\\.png", [](const Item&, auto&) { return stand(true); });
    r.add("icon_cake([0-2])\\.png", [](const Item&, auto& n) {
        Surface c = cakePicture(n[0]);
        Surface f = frostingPicture(n[0], n[0] == 1 ? 1 : 0);
        Surface i = icingPicture(n[0], n[0] * 5);
        Pen p(c);
        blit(p, f.get(), 0, 0);
        blit(p, i.get(), 0, 0);
        return c;
    });
    r.add("icon_banner\\.png", [](const Item&, auto&) {
        Surface s = makeSurface(620, 170);
        Pen p(s);
        p.poly({{10, 40}, {90, 40}, {70, 85}, {90, 130}, {10, 130}, {30, 85}});
        p.poly({{610, 40}, {530, 40}, {550, 85}, {530, 130}, {610, 130}, {590, 85}});
        p.styled(shade(hsv(340, 0.35, 1.0), 0.9), 4);
        p.roundRect(60, 20, 500, 130, 40);
        p.glossy(hsv(340, 0.35, 1.0), 5);
        return s;
    });
    r.add("table([12])\\.png", [](const Item&, auto& n) { return cakeTable(n[0]); });
}

}  // namespace assetgen
