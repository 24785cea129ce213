// Grooming tools, the makeup category bar and the screens' furniture. A tool's tip is a
// fraction of its picture (y up, as the game reads it); the tool's head is drawn there.
#include <algorithm>
#include <cmath>

#include "Figures.h"
#include "Pack.h"
#include "Tables.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

enum class Head { Brush, Pencil, Sponge, Wand, Lipstick, MaskBrush, Shower, Razor, Shaver, Tube };

// Handle from the far corner to the tip, head at the tip (fractions y up).
Surface tool(int w, int h, double tx, double ty, Head head, Rgb handle, Rgb tipColour) {
    Surface s = makeSurface(w, h);
    Pen p(s);
    const double x = tx * w, y = (1 - ty) * h;
    const double ex = w * (head == Head::Tube ? 0.8 : 0.88), ey = h * 0.9;
    const double a = std::atan2(y - ey, x - ex);
    const double len = std::hypot(x - ex, y - ey);
    p.save();
    p.translate(ex, ey);
    p.rotate(a);
    // the tool lies along +x from the handle end (0) to the tip (len)
    const double hw = std::min(w, h) * 0.09;
    switch (head) {
        case Head::Pencil:
            p.roundRect(0, -hw * 0.6, len * 0.8, hw * 1.2, hw * 0.4);
            p.styled(handle, 3);
            p.poly({{len * 0.8, -hw * 0.6}, {len, 0}, {len * 0.8, hw * 0.6}});
            p.styled(tipColour, 2.5);
            break;
        case Head::Lipstick:
            p.roundRect(0, -hw, len * 0.55, hw * 2, hw * 0.4);
            p.styled(handle, 3);
            p.roundRect(len * 0.52, -hw * 0.8, len * 0.12, hw * 1.6, 4);
            p.styled(shade(handle, 0.9), 2.5);
            p.moveTo(len * 0.62, -hw * 0.65);
            p.lineTo(len * 0.9, -hw * 0.65);
            p.curveTo(len, -hw * 0.4, len, hw * 0.2, len * 0.95, hw * 0.65);
            p.lineTo(len * 0.62, hw * 0.65);
            p.close();
            p.styled(tipColour, 2.5, 0.35);
            break;
        case Head::Wand:
            p.roundRect(0, -hw, len * 0.45, hw * 2, hw);
            p.styled(handle, 3);
            // the spine runs through the bristles to the tip, holding every one of them
            p.rect(len * 0.45, -2.5, len * 0.55, 5);
            p.flat(shade(handle, 0.6));
            for (int k = 0; k < 9; ++k) {
                cairo_move_to(p.cr, len * 0.8 + k * len * 0.025, -hw * 0.9);
                cairo_line_to(p.cr, len * 0.8 + k * len * 0.025, hw * 0.9);
            }
            p.stroke(tipColour, 3);
            break;
        case Head::Razor:
        case Head::Shaver:
            p.roundRect(0, -hw * 0.8, len * 0.7, hw * 1.6, hw * 0.8);
            p.styled(handle, 3);
            p.roundRect(len * 0.68, -hw * 2.2, len * 0.3, hw * 4.4,
                        hw * (head == Head::Shaver ? 1.6 : 0.5));
            p.styled(tipColour, 3);
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(p.cr, len * (0.74 + k * 0.07), -hw * 1.8);
                cairo_line_to(p.cr, len * (0.74 + k * 0.07), hw * 1.8);
            }
            p.stroke(shade(tipColour, 0.6), 2);
            break;
        case Head::Shower: {
            // The head lies near the picture's corner: it stays whole inside the picture, and
            // the handle runs on under it.
            const double cx = ex + std::cos(a) * len * 0.92, cy = ey + std::sin(a) * len * 0.92;
            const double r = std::min({hw * 1.5, cx - 6, cy - 6, w - cx - 6, h - cy - 6});
            for (int pass = 0; pass < 2; ++pass) {
                cairo_move_to(p.cr, 0, 0);
                cairo_line_to(p.cr, len * 0.92 - r * 0.5, 0);
                p.stroke(pass ? handle : shade(handle, 0.62), pass ? hw * 0.9 : hw * 0.9 + 6);
            }
            p.circle(len * 0.92, 0, r);
            p.glossy(tipColour, 4);
            for (int k = -2; k <= 2; ++k) {
                p.circle(len * 0.92 + k * r * 0.27, k % 2 * r * 0.27, r * 0.1);
                p.flat(shade(tipColour, 0.6));
            }
            break;
        }
        case Head::Tube:
            p.poly({{0, -hw * 1.6}, {len * 0.7, -hw * 1.1}, {len * 0.7, hw * 1.1}, {0, hw * 1.6}});
            p.glossy(handle, 3);
            p.roundRect(len * 0.68, -hw * 0.5, len * 0.32, hw, hw * 0.3);
            p.styled(tipColour, 3);
            break;
        default: {  // brushes and sponges
            p.roundRect(0, -hw * 0.7, len * 0.62, hw * 1.4, hw * 0.7);
            p.styled(handle, 3);
            p.roundRect(len * 0.6, -hw * 0.8, len * 0.08, hw * 1.6, 3);
            p.styled({0.9, 0.85, 0.75}, 2);
            const double r = head == Head::Sponge ? hw * 2.2 : hw * 1.6;
            // a neck from the ferrule into the head, so the head is held, not floating
            p.rect(len * 0.66, -hw * 0.3, len - r * 0.8 - len * 0.66, hw * 0.6);
            p.styled({0.9, 0.85, 0.75}, 2);
            p.ellipse(len - r * 0.8, 0, r, r * (head == Head::MaskBrush ? 0.6 : 0.9));
            p.styled(tipColour, 3, 0.3);
            break;
        }
    }
    p.restore();
    return s;
}

Surface scissors(int frame) {
    // tip (0.2928, 0.7844) of a 200x200 picture; the blades open and close by frame
    Surface s = makeSurface(200, 200);
    Pen p(s);
    const double tx = 0.2928 * 200, ty = (1 - 0.7844) * 200;
    const double open = frame == 1 ? 0.08 : frame == 2 ? 0.3 : 0.2;
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.translate(110, 110);
        p.rotate(std::atan2(ty - 110, tx - 110) + side * open);
        const double len = std::hypot(ty - 110, tx - 110);
        p.poly({{0, -7}, {len, 0}, {0, 7}});
        p.styled({0.88, 0.9, 0.95}, 3);
        p.restore();
        p.save();
        p.translate(110, 110);
        p.rotate(std::atan2(ty - 110, tx - 110) + kPi + side * 0.45);
        // the shank from the pivot to the ring
        cairo_move_to(p.cr, 4, 0);
        cairo_line_to(p.cr, 33, 0);
        p.stroke(shade(hsv(340, 0.5, 0.95), 0.62), 12);
        cairo_move_to(p.cr, 4, 0);
        cairo_line_to(p.cr, 33, 0);
        p.stroke(hsv(340, 0.5, 0.95), 7);
        cairo_arc(p.cr, 55, 0, 24, 0, 2 * kPi);
        p.stroke(shade(hsv(340, 0.5, 0.95), 0.62), 14);
        cairo_arc(p.cr, 55, 0, 24, 0, 2 * kPi);
        p.stroke(hsv(340, 0.5, 0.95), 9);
        p.restore();
    }
    p.circle(110, 110, 7);
    p.styled({0.8, 0.8, 0.85}, 2);
    return s;
}

Surface categoryIcon(Glyph g, Rgb c, bool on) {
    Surface s = makeSurface(140, 140);
    Pen p(s);
    if (on) {
        p.circle(70, 70, 66);
        p.flat(hsv(48, 0.5, 1.0), 0.6);
    }
    p.circle(70, 70, 56);
    p.glossy(on ? c : tint(c, 0.45), 5);
    drawGlyph(p, g, 70, 70, 64, on ? tint(c, 0.85) : tint(c, 0.7));
    return s;
}

// The dress-up bar's category buttons: a little shorter than wide, so that raised by 25 they
// still end below the figures' feet; the hair buttons show a head with that figure's hair.
Surface barIcon(Glyph g, Rgb c, int head) {
    Surface s = makeSurface(140, 126);
    Pen p(s);
    p.circle(70, 63, 61);
    p.flat(hsv(48, 0.5, 1.0), 0.6);
    p.circle(70, 63, 53);
    p.glossy(c, 5);
    if (head < 0) {
        drawGlyph(p, g, 70, 63, 62, tint(c, 0.85));
        return s;
    }
    p.save();
    p.circle(70, 63, 48);
    cairo_clip(p.cr);
    p.translate(70, 70);
    p.scale(0.2, 0.2);
    p.translate(-kHeadW / 2.0, -330);
    if (head == 0) {
        drawBrideHead(p, 0, false);
        drawBrideHair(p, 0, 0, false);
    } else {
        drawGroomHead(p, 0);
        drawGroomHair(p, 0, 0);
    }
    p.restore();
    return s;
}

Surface headband() {
    Surface s = makeSurface(220, 130);
    Pen p(s);
    cairo_arc(p.cr, 110, 122, 92, kPi * 1.07, kPi * 1.93);
    p.stroke(shade(hsv(340, 0.45, 0.98), 0.62), 30);
    cairo_arc(p.cr, 110, 122, 92, kPi * 1.07, kPi * 1.93);
    p.stroke(hsv(340, 0.4, 0.98), 22);
    drawGlyph(p, Glyph::Bow, 150, 45, 80, hsv(340, 0.45, 0.98));
    return s;
}

Surface cleaner(bool inUse) {
    Surface s = makeSurface(170, 170);
    Pen p(s);
    p.ellipse(85, 90, 70, 55);
    p.styled(hsv(195, 0.3, 1.0), 5, 0.4);
    for (int k = 0; k < 10; ++k) {
        p.circle(40 + (k * 37) % 90, 60 + (k * 23) % 60, 6);
        p.flat({1, 1, 1}, 0.7);
    }
    if (inUse)
        for (int k = 0; k < 5; ++k) {
            p.circle(30 + k * 28, 30 + (k % 2) * 14, 12);
            p.styled({0.97, 0.99, 1.0}, 2, 0.5);
        }
    return s;
}

Surface mirrorTable() {
    // the vanity around the face: a frame with a clear glass, a table at the bottom; the
    // frame's top flower ends 37 rows below the picture's top, which a 3:4 screen shows at
    // its top edge
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.ellipse(384, 452, 330, 400);
    p.ellipse(384, 452, 300, 370);
    p.styled(hsv(45, 0.45, 0.98), 6);
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_WINDING);
    for (int k = 0; k < 12; ++k) {
        const double a = k * kPi / 6;
        p.flower(384 + 315 * std::cos(a), 452 + 385 * std::sin(a), 30, 5, k * 20.0);
        p.styled(pastel(k), 2.5);
    }
    p.roundRect(0, 860, 768, 164, 24);
    p.styled(hsv(340, 0.2, 1.0), 5);
    return s;
}
}  // namespace

void addToolRules(Registry& r) {
    const Rgb handle = hsv(340, 0.3, 1.0), wood = hsv(30, 0.4, 0.9);
    r.add("blushes_use\\.png", [=](const Item&, auto&) {
        return tool(260, 242, 0.2885, 0.7107, Head::Brush, wood, hsv(350, 0.45, 1.0));
    });
    r.add("eyeliner_use\\.png", [=](const Item&, auto&) {
        return tool(180, 220, 0.0994, 0.9, Head::Pencil, handle, {0.2, 0.15, 0.25});
    });
    r.add("eyeshadow_use\\.png", [=](const Item&, auto&) {
        return tool(170, 260, 0.1176, 0.9231, Head::Sponge, hsv(275, 0.3, 0.95),
                    hsv(300, 0.4, 0.9));
    });
    r.add("masecura_use\\.png", [=](const Item&, auto&) {
        return tool(227, 260, 0.1322, 0.8923, Head::Wand, hsv(200, 0.35, 0.9), {0.15, 0.12, 0.18});
    });
    r.add("famale face/lips/uselip_(\\d+)\\.png", [=](const Item&, auto& n) {
        return tool(180, 270, 0.2111, 0.8741, Head::Lipstick, hsv(45, 0.45, 0.95), lipColour(n[0]));
    });
    r.add("mask/mask_use([0-6]?)\\.png", [=](const Item& it, auto& n) {
        // before any pick the brush is clean; then its tip is the cream of the mask picked
        const bool picked = it.path != "mask/mask_use.png";
        return tool(220, 230, 0.1776, 0.7697, Head::MaskBrush, wood,
                    picked ? maskTone(n[0]) : hsv(40, 0.1, 0.97));
    });
    r.add("shower(_use)?\\.png", [=](const Item&, auto&) {
        return tool(693, 891, 0.0534, 0.9088, Head::Shower, {0.85, 0.88, 0.95}, hsv(200, 0.3, 1.0));
    });
    r.add("razor(_use)?\\.png", [=](const Item&, auto& n) {
        return tool(150, 260, 0.2, 0.9, Head::Razor,
                    n.size() && n[0] ? hsv(200, 0.45, 0.95) : hsv(200, 0.35, 0.9),
                    {0.9, 0.92, 0.96});
    });
    r.add("shaver(_use)?\\.png", [=](const Item&, auto&) {
        return tool(160, 260, 0.2, 0.9, Head::Shaver, hsv(220, 0.3, 0.6), {0.85, 0.86, 0.9});
    });
    r.add("foam(_use)?\\.png", [=](const Item&, auto&) {
        // the tip (-0.2439, 0.9) lies left of the picture: the nozzle points at it
        return tool(164, 220, 0.08, 0.86, Head::Tube, hsv(200, 0.35, 1.0), {1, 1, 1});
    });
    r.add("scissors\\.png", [](const Item&, auto&) { return scissors(0); });
    r.add("scissors_use([01])\\.png", [](const Item&, auto& n) { return scissors(n[0] + 1); });
    r.add("headband\\.png", [](const Item&, auto&) { return headband(); });
    r.add("cleaner\\.png", [](const Item&, auto&) { return cleaner(false); });
    r.add("cleaner_use\\.png", [](const Item&, auto&) { return cleaner(true); });
    r.add("cleaner_h\\.png", [](const Item&, auto&) {
        Surface s = makeSurface(220, 100);
        Pen p(s);
        p.ellipse(110, 60, 100, 34);
        p.styled(hsv(35, 0.15, 1.0), 5);
        return s;
    });
    r.add("mirrotable\\.png", [](const Item&, auto&) { return mirrorTable(); });
    struct Cat {
        const char* name;
        Glyph glyph;
        Rgb colour;
        bool swapped;
    };
    static const Cat cats[] = {{"blushes", Glyph::Brush, hsv(350, 0.4, 1.0), false},
                               {"eyeliner", Glyph::Brush, hsv(230, 0.3, 0.9), false},
                               {"eyeshadow", Glyph::Sparkle, hsv(290, 0.35, 0.95), true},
                               {"lips", Glyph::Heart, hsv(345, 0.5, 0.95), false},
                               {"masecura", Glyph::Star, hsv(200, 0.35, 0.9), false}};
    for (const Cat& c : cats) {
        const Cat cc = c;
        // the eye-shadow pair is used the other way round by the game: "_h" is the plain one
        r.add(std::string(c.name) + "\\.png",
              [cc](const Item&, auto&) { return categoryIcon(cc.glyph, cc.colour, cc.swapped); });
        r.add(std::string(c.name) + "_h\\.png",
              [cc](const Item&, auto&) { return categoryIcon(cc.glyph, cc.colour, !cc.swapped); });
    }
    struct Bar {
        const char* name;
        Glyph glyph;
        Rgb colour;
        int head;  // -1 a glyph, 0 the bride's head, 1 the groom's
    };
    static const Bar bars[] = {{"icon_hair0", Glyph::Hair, hsv(30, 0.45, 1.0), 0},
                               {"icon_hair1", Glyph::Hair, hsv(200, 0.35, 0.95), 1},
                               {"icon_veil", Glyph::Veil, hsv(280, 0.25, 1.0), -1},
                               {"icon_glove", Glyph::Glove, hsv(340, 0.3, 1.0), -1},
                               {"icon_necklace", Glyph::Necklace, hsv(45, 0.45, 1.0), -1},
                               {"icon_necktie", Glyph::Necktie, hsv(0, 0.45, 0.95), -1},
                               {"icon_brooch", Glyph::Brooch, hsv(320, 0.35, 1.0), -1},
                               {"icon_shoes", Glyph::Shoe, hsv(220, 0.3, 0.9), -1}};
    for (const Bar& b : bars) {
        const Bar bb = b;
        r.add(std::string(b.name) + "\\.png",
              [bb](const Item&, auto&) { return barIcon(bb.glyph, bb.colour, bb.head); });
    }
    r.add("table\\.png", [](const Item&, auto&) {
        // centred at x 384 and 1024 wide, so that it reaches both edges of a square screen
        Surface s = makeSurface(1024, 230);
        Pen p(s);
        p.roundRect(-20, 30, 1064, 220, 30);
        p.styled(hsv(30, 0.3, 0.95), 5, 0.35);
        p.roundRect(-20, 20, 1064, 30, 14);
        p.styled(hsv(340, 0.3, 1.0), 4);
        return s;
    });
    r.add("curtain\\.png", [](const Item&, auto&) {
        Surface s = makeSurface(420, 730);
        Pen p(s);
        // No rod of its own: it hangs behind the rail stick, and its top edge shows on 3:4
        // screens, so the folds run straight out of the picture's top.
        for (int k = 0; k < 7; ++k) {
            p.roundRect(k * 60, -40, 62, 770, 30);
            p.styled(hsv(340, 0.25 + (k % 2) * 0.06, 1.0), 3, 0.35);
        }
        return s;
    });
    r.add("stick\\.png", [](const Item&, auto&) {
        // Centred at (384, 975): the rod runs above the garments' tops (canvas y 1030) from a
        // bracket right of the figure's head to a wardrobe side at the rail's right end
        // (x 768), which shows on screens wider than 3:4 and hides where the rail stops.
        const int w = 880, h = 1460;
        Surface s = makeSurface(w, h);
        Pen p(s);
        auto X = [&](double x) { return x - (384 - w / 2.0); };
        auto Y = [&](double y) { return (975 + h / 2.0) - y; };
        const Rgb wood = hsv(30, 0.35, 0.9);
        p.roundRect(X(770), Y(1060), 40, Y(262) - Y(1060), 12);
        p.styled(wood, 4, 0.3);
        p.roundRect(X(766), Y(272), 48, 18, 6);
        p.styled(shade(wood, 0.85), 3);
        p.roundRect(X(270), Y(1030) - 11, 520, 22, 11);
        p.glossy(hsv(45, 0.45, 0.98), 4);
        p.roundRect(X(262), Y(1044), 18, 28, 6);
        p.styled(shade(hsv(45, 0.45, 0.98), 0.85), 3);
        return s;
    });
}

}  // namespace assetgen
