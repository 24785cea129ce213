// The card screen: four card shapes in the 717x624 canvas, backgrounds clipped to them,
// the colour bases the brush paints, extras and stickers.
#include <cmath>

#include "Pack.h"
#include "Tables.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kW = 717, kH = 624;

void shapePath(Pen& p, int c) {
    switch (c) {
        case 0:
            p.roundRect(24, 24, kW - 48, kH - 48, 48);
            break;
        case 1: {  // scalloped edge
            p.roundRect(60, 60, kW - 120, kH - 120, 10);
            const int nx = 12, ny = 10;
            for (int k = 0; k <= nx; ++k) {
                p.circle(60 + k * (kW - 120.0) / nx, 60, 30);
                p.circle(60 + k * (kW - 120.0) / nx, kH - 60, 30);
            }
            for (int k = 0; k <= ny; ++k) {
                p.circle(60, 60 + k * (kH - 120.0) / ny, 30);
                p.circle(kW - 60, 60 + k * (kH - 120.0) / ny, 30);
            }
            break;
        }
        case 2:  // arched top
            p.moveTo(30, kH - 30);
            p.lineTo(30, 230);
            cairo_curve_to(p.cr, 30, 10, kW - 30, 10, kW - 30, 230);
            p.lineTo(kW - 30, kH - 30);
            p.close();
            break;
        default:
            p.heart(kW / 2.0, kH / 2.0 + 10, 660);
            break;
    }
}

Surface cardShape(int c) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_WINDING);
    shapePath(p, c);
    p.styled(hsv(35, 0.08, 1.0), 6, 0.3);
    return s;
}

Surface background(int i) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    const Rgb base = tint(pastel(i * 5), 0.45), ink = tint(pastel(i * 5 + 3), 0.1);
    p.rect(0, 0, kW, kH);
    p.flat(base);
    const int kind = i % 5;
    Rng rng("bk" + std::to_string(i));
    for (int y = 0; y < kH + 60; y += 60)
        for (int x = (y / 60) % 2 * 30; x < kW + 60; x += 60) {
            switch (kind) {
                case 0:
                    p.circle(x, y, 9 + i / 5 * 2);
                    break;
                case 1:
                    p.heart(x, y, 22 + i / 5 * 3);
                    break;
                case 2:
                    p.flower(x, y, 22, 5, rng.range(0, 70));
                    break;
                case 3:
                    p.star(x, y, 12, 5, 5);
                    break;
                default:
                    p.rect(x - 30, y - 30 + (x / 60 % 2) * 30, 30, 30);
                    break;
            }
        }
    p.flat(ink, 0.6);
    if (i >= 10)
        for (int x = 0; x < kW; x += 120) {
            p.rect(x, 0, 36, kH);
            p.flat({1, 1, 1}, 0.35);
        }
    return s;
}

Surface colourBase(int c, bool second) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_WINDING);
    const Rgb base = cardBase(second ? 1 : 0);
    cairo_push_group(p.cr);
    shapePath(p, c);
    p.flat(base);
    // a border band and a soft pattern, both in shades of the base so that they recolour
    p.save();
    shapePath(p, c);
    cairo_clip(p.cr);
    for (int y = 40; y < kH; y += 70)
        for (int x = 40 + (y / 70) % 2 * 35; x < kW; x += 70) {
            if (second)
                p.flower(x, y, 22, 5);
            else
                p.circle(x, y, 10);
        }
    p.flat(tint(base, 0.35), 0.8);
    p.restore();
    cairo_pop_group_to_source(p.cr);
    cairo_paint(p.cr);
    // the centre stays free for the message area: paint reveals only the frame band
    cairo_set_operator(p.cr, CAIRO_OPERATOR_DEST_OUT);
    p.save();
    p.translate(kW / 2.0, kH / 2.0 + (c == 3 ? 20 : 0));
    p.scale(c == 3 ? 0.55 : 0.7, c == 3 ? 0.5 : 0.62);
    p.translate(-kW / 2.0, -kH / 2.0);
    shapePath(p, c);
    p.restore();
    p.flat({1, 1, 1}, 1);
    return s;
}

Surface decoration(int i, bool sticker) {
    const int w = sticker ? 140 : 220, h = sticker ? 140 : 150;
    Surface s = makeSurface(w, h);
    Pen p(s);
    const Rgb col = pastel(i * 7 + (sticker ? 3 : 0));
    if (!sticker) {
        switch (i % 5) {
            case 0:  // ribbon with a bow
                p.roundRect(10, 62, 200, 26, 12);
                p.styled(col, 3);
                drawGlyph(p, Glyph::Bow, 110, 75, 90, col);
                break;
            case 1:  // lace corner
                for (int k = 0; k < 6; ++k) {
                    cairo_arc(p.cr, 20, 20, 40 + k * 22, 0, kPi / 2);
                    p.stroke(k % 2 ? col : shade(col, 0.75), 6);
                }
                break;
            case 2:  // flower spray
                for (int k = 0; k < 5; ++k) {
                    p.flower(40 + k * 35, 70 + (k % 2) * 26, 28, 5, k * 15.0);
                    p.styled(k % 2 ? col : pastel(i + k), 2.5);
                }
                break;
            case 3:  // banner
                p.roundRect(20, 40, 180, 70, 30);
                p.glossy(col, 4);
                static const char* words[4] = {"Love", "Forever", "Mr & Mrs", "Just Wed"};
                p.outlinedText(words[i / 5 % 4], 110, 75, i / 5 % 4 == 0 ? 40 : 30, {1, 1, 1},
                               shade(col, 0.55), 6);
                break;
            default:  // garland of hearts
                for (int k = 0; k < 6; ++k) {
                    p.heart(20 + k * 36, 60 + 20 * std::sin(k * 1.1), 32);
                    p.styled(k % 2 ? col : tint(col, 0.4), 2.5);
                }
                break;
        }
        if (i >= 10) {
            p.star(w - 24, 24, 16, 6, 5);
            p.styled(hsv(48, 0.5, 1.0), 2);
        }
        return s;
    }
    static const Glyph glyphs[14] = {Glyph::Heart,  Glyph::Ring,    Glyph::Dove, Glyph::Bell,
                                     Glyph::Flower, Glyph::Star,    Glyph::Bow,  Glyph::Crown,
                                     Glyph::Gift,   Glyph::Sparkle, Glyph::Cake, Glyph::Dress,
                                     Glyph::Suit,   Glyph::Leaf};
    if (i >= 14) {  // round badge stickers
        p.circle(70, 70, 62);
        p.glossy(tint(col, 0.3), 4);
        drawGlyph(p, glyphs[i % 14], 70, 70, 80, shade(col, 0.95));
    } else {
        drawGlyph(p, glyphs[i], 70, 70, 120, col);
    }
    return s;
}

Surface iconOf(const Surface& big) {
    Surface s = makeSurface(130, 130);
    Pen p(s);
    const double k = 120.0 / std::max(widthOf(big), heightOf(big));
    blit(p, big.get(), 65 - widthOf(big) * k / 2, 65 - heightOf(big) * k / 2, k);
    return s;
}
}  // namespace

void addCardRules(Registry& r) {
    r.add("card([0-3])\\.png", [](const Item&, auto& n) { return cardShape(n[0]); });
    r.add("bk/bk(\\d+)\\.png", [](const Item&, auto& n) { return background(n[0]); });
    r.add("color/color([0-3])_(1|11)\\.png",
          [](const Item&, auto& n) { return colourBase(n[0], n[1] == 11); });
    r.add("extra/extra(\\d+)\\.png", [](const Item&, auto& n) { return decoration(n[0], false); });
    r.add("stickers/sticker(\\d+)\\.png",
          [](const Item&, auto& n) { return decoration(n[0], true); });
    r.add("icon_card([0-3])\\.png", [](const Item&, auto& n) {
        Surface c = cardShape(n[0]);
        Surface b = background(n[0] * 5);
        Surface s = makeSurface(240, 210);
        Pen p(s);
        Pen cp(c);
        cairo_set_source_surface(cp.cr, b.get(), 0, 0);
        cairo_set_operator(cp.cr, CAIRO_OPERATOR_ATOP);
        cairo_paint_with_alpha(cp.cr, 0.8);
        blit(p, c.get(), 0, 0, 240.0 / kW);
        return s;
    });
    r.add("icon/bk/icon_bk(\\d+)\\.png", [](const Item&, auto& n) {
        Surface b = background(n[0]);
        Surface s = makeSurface(130, 130);
        Pen p(s);
        p.roundRect(8, 14, 114, 100, 14);
        cairo_save(p.cr);
        cairo_clip_preserve(p.cr);
        blit(p, b.get(), 8, 14, 0.2);
        cairo_restore(p.cr);
        p.stroke(shade(tint(pastel(n[0] * 5), 0.45), 0.6), 4);
        return s;
    });
    r.add("icon/color/icon_color(\\d+)\\.png", [](const Item&, auto& n) {
        Surface s = makeSurface(130, 130);
        Pen p(s);
        drawGlyph(p, Glyph::Drop, 65, 60, 110, cardColour(n[0]));
        return s;
    });
    r.add("icon/extra/icon_extra(\\d+)\\.png", [](const Item&, auto& n) {
        Surface b = decoration(n[0], false);
        return iconOf(b);
    });
    r.add("icon/stickers/icon_sticker(\\d+)\\.png", [](const Item&, auto& n) {
        Surface b = decoration(n[0], true);
        return iconOf(b);
    });
}

}  // namespace assetgen
