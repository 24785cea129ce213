// Backgrounds, the wedding map and its houses, screen furniture and particle textures.
#include <algorithm>
#include <cmath>

#include "Figures.h"
#include "Pack.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

void gradient(Pen& p, double w, double h, Rgb top, Rgb bottom) {
    p.rect(0, 0, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(p.cr, g);
    cairo_pattern_destroy(g);
    cairo_fill(p.cr);
}

void cloud(Pen& p, double x, double y, double s) {
    // outline all puffs first, then fill them together: one outline around the union
    for (int pass = 0; pass < 2; ++pass) {
        p.circle(x, y, 40 * s);
        p.circle(x + 45 * s, y - 18 * s, 50 * s);
        p.circle(x + 95 * s, y, 38 * s);
        p.roundRect(x - 20 * s, y - 5 * s, 140 * s, 45 * s, 22 * s);
        if (pass == 0)
            p.stroke({0.72, 0.74, 0.86}, 6 * s);
        else
            p.flat({1, 1, 1});
    }
}

void scatter(Pen& p, const std::string& seed, double w, double h, int n, Glyph g, Rgb c,
             double size, double alpha) {
    Rng rng(seed);
    cairo_push_group(p.cr);
    for (int k = 0; k < n; ++k)
        drawGlyph(p, g, rng.range(0, w), rng.range(0, h), size * rng.range(0.6, 1.2), c);
    cairo_pop_group_to_source(p.cr);
    cairo_paint_with_alpha(p.cr, alpha);
}

void wallpaper(Pen& p, double w, double h, Rgb a, Rgb b, double stripe) {
    p.rect(0, 0, w, h);
    p.flat(a);
    for (double x = 0; x < w; x += stripe * 2) {
        p.rect(x, 0, stripe, h);
        p.flat(b);
    }
}

void floorBoards(Pen& p, double w, double y, double h, Rgb c) {
    p.rect(0, y, w, h);
    p.styled(c, 0, 0.2);
    for (double x = -40; x < w; x += 96) {
        cairo_move_to(p.cr, x, y);
        cairo_line_to(p.cr, x - 60, y + h);
    }
    p.stroke(shade(c, 0.85), 3);
    cairo_move_to(p.cr, 0, y);
    cairo_line_to(p.cr, w, y);
    p.stroke(shade(c, 0.7), 6);
}

Surface startBackground() {
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    gradient(p, 768, 1024, hsv(330, 0.22, 1.0), hsv(280, 0.18, 0.98));
    cloud(p, 40, 170, 1.0);
    cloud(p, 520, 120, 0.8);
    cloud(p, 600, 330, 0.6);
    scatter(p, "start", 768, 1024, 26, Glyph::Heart, hsv(340, 0.35, 1.0), 34, 0.55);
    // hill and a flower arch framing the couple at (314, 512)
    p.ellipse(384, 1024 + 120, 620, 360);
    p.styled(hsv(120, 0.25, 0.92), 5);
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(314 + side * 190 - 18, 420, 36, 480, 18);
        p.styled({1, 1, 1}, 4);
    }
    cairo_arc(p.cr, 314, 420, 190, kPi, 2 * kPi);
    p.stroke(shade({1, 1, 1}, 0.7), 44);
    cairo_arc(p.cr, 314, 420, 190, kPi, 2 * kPi);
    p.stroke({1, 1, 1}, 36);
    Rng rng("arch");
    for (int k = 0; k < 24; ++k) {
        const double a = kPi + kPi * k / 23.0;
        const double x = 314 + 190 * std::cos(a), y = 420 + 190 * std::sin(a);
        p.flower(x, y, 26, 5, k * 13.0);
        p.styled(pastel(k % 3 == 0 ? 0 : k % 3 == 1 ? 8 : 2), 2.5);
    }
    p.outlinedText("Orvanta", 384, 90, 84, hsv(340, 0.35, 1.0), shade(hsv(340, 0.5, 0.9), 0.6), 10);
    p.outlinedText("wedding day", 384, 160, 40, {1, 1, 1}, shade(hsv(280, 0.4, 0.9), 0.6), 7);
    return s;
}

Surface loadingPicture() {
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    gradient(p, 768, 1024, hsv(340, 0.2, 1.0), hsv(20, 0.2, 1.0));
    scatter(p, "loading", 768, 1024, 30, Glyph::Sparkle, {1, 1, 1}, 30, 0.8);
    drawGlyph(p, Glyph::Ring, 384, 470, 220, hsv(45, 0.55, 1.0));
    p.outlinedText("Loading...", 384, 680, 56, {1, 1, 1}, shade(hsv(340, 0.5, 0.9), 0.6), 8);
    return s;
}

Surface dressupBackground() {
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    wallpaper(p, 768, 1024, hsv(340, 0.1, 1.0), hsv(340, 0.16, 1.0), 38);
    scatter(p, "dressup", 768, 760, 30, Glyph::Flower, {1, 1, 1}, 30, 0.55);
    floorBoards(p, 768, 800, 224, hsv(30, 0.3, 0.92));
    return s;
}

Surface makeupBackground() {
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    gradient(p, 768, 1024, hsv(275, 0.14, 1.0), hsv(300, 0.12, 0.98));
    for (int y = 30; y < 1024; y += 70)
        for (int x = (y / 70) % 2 * 35; x < 768; x += 70) {
            p.circle(x, y, 8);
            p.flat({1, 1, 1}, 0.6);
        }
    return s;
}

Surface cakeBackground() {
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    p.rect(0, 0, 768, 1024);
    p.flat(hsv(160, 0.12, 0.98));
    for (int y = 0; y < 700; y += 64)
        for (int x = (y / 64) % 2 * 32; x < 768; x += 64) {
            p.roundRect(x + 3, y + 3, 58, 58, 10);
            p.flat({1, 1, 1}, 0.5);
        }
    // a counter at the bottom
    p.rect(0, 700, 768, 324);
    p.styled(hsv(25, 0.25, 0.95), 0, 0.3);
    p.rect(0, 700, 768, 26);
    p.styled(hsv(340, 0.3, 1.0), 4);
    return s;
}

Surface cardBackground() {
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    gradient(p, 768, 1024, hsv(25, 0.16, 1.0), hsv(350, 0.14, 1.0));
    scatter(p, "card", 768, 1024, 40, Glyph::Heart, {1, 1, 1}, 26, 0.7);
    scatter(p, "card2", 768, 1024, 20, Glyph::Star, hsv(45, 0.3, 1.0), 20, 0.6);
    return s;
}

Surface churchBackground() {
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    gradient(p, 768, 1024, hsv(40, 0.1, 1.0), hsv(30, 0.14, 0.97));
    // columns and a stained window above the altar
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(384 + side * 300 - 30, 60, 60, 760, 20);
        p.styled(hsv(40, 0.06, 1.0), 4);
    }
    p.moveTo(284, 420);
    p.lineTo(284, 200);
    cairo_arc(p.cr, 384, 200, 100, kPi, 2 * kPi);
    p.lineTo(484, 420);
    p.close();
    p.styled(hsv(200, 0.3, 1.0), 8);
    for (int k = 0; k < 6; ++k) {
        p.flower(384, 250, 60, 6, k * 30.0);
        p.flat(pastel(k * 2), 0.5);
    }
    drawGlyph(p, Glyph::Heart, 384, 250, 60, hsv(340, 0.45, 1.0));
    // floor and aisle carpet
    p.rect(0, 800, 768, 224);
    p.styled(hsv(30, 0.2, 0.92), 0);
    p.poly({{334, 800}, {434, 800}, {560, 1024}, {208, 1024}});
    p.styled(hsv(350, 0.45, 0.95), 4);
    scatter(p, "church", 768, 760, 18, Glyph::Sparkle, {1, 1, 1}, 30, 0.7);
    return s;
}

// What the desktop camera takes when it has no picture: a photographer's backdrop, as a
// portrait photo of 1200 x 1800, so the booth looks as it does with a real one.
Surface studioBackdrop() {
    const double w = 1200, h = 1800;
    Surface s = makeSurface(1200, 1800);
    Pen p(s);
    gradient(p, w, h, hsv(330, 0.18, 0.98), hsv(280, 0.22, 0.9));
    p.rect(0, 0, w, h);
    p.radial({1, 1, 1}, 0.55, {1, 1, 1}, 0, w / 2, h * 0.42, w * 0.55);
    // bunting across the top
    Rng rng("camera_studio");
    for (int k = 0; k < 9; ++k) {
        const double x = 40 + k * 140, y = 120 + 30 * std::sin(k * 0.7);
        p.poly({{x, y}, {x + 110, y + 10}, {x + 55, y + 130}});
        p.styled(pastel(k), 4);
    }
    // a paper-flower wall in the middle, behind where the couple stands
    for (int k = 0; k < 40; ++k) {
        const double x = rng.range(120, 1080), y = rng.range(380, 1150);
        p.flower(x, y, rng.range(30, 60), 6, rng.range(0, 60));
        p.flat(pastel(k + 3), 0.55);
    }
    // studio floor and two lamps on stands
    p.rect(0, h * 0.78, w, h * 0.22);
    p.styled(hsv(30, 0.18, 0.9), 0);
    for (int side = -1; side <= 1; side += 2) {
        const double x = w / 2 + side * 470;
        p.rect(x - 6, 900, 12, 560);
        p.styled(hsv(0, 0, 0.55), 2);
        p.ellipse(x, 880, 70, 44);
        p.styled(hsv(45, 0.2, 1.0), 4);
    }
    scatter(p, "camera_studio", w, h * 0.7, 30, Glyph::Sparkle, {1, 1, 1}, 36, 0.8);
    return s;
}

// The map: houses stand at these map points (y up); the path visits them in stage order.
Surface mapPicture() {
    Surface s = makeSurface(768, 1136);
    Pen p(s);
    gradient(p, 768, 1136, hsv(110, 0.28, 0.95), hsv(90, 0.3, 0.9));
    auto Y = [](double y) { return 1136 - y; };
    const double pts[5][2] = {{624.5, 488}, {459, 318}, {165.5, 436}, {383.5, 674}, {206, 909}};
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(p.cr, 700, Y(120));
        for (const auto& q : pts)
            cairo_line_to(p.cr, q[0], Y(q[1] - 50));
        p.stroke(pass ? hsv(40, 0.25, 1.0) : shade(hsv(40, 0.25, 1.0), 0.7), pass ? 46 : 56);
    }
    p.ellipse(620, Y(780), 110, 60);
    p.styled(hsv(200, 0.35, 1.0), 5);
    Rng rng("map");
    for (int k = 0; k < 24; ++k) {
        const double x = rng.range(20, 748), y = rng.range(40, 1100);
        bool nearHouse = false;
        for (const auto& q : pts)
            nearHouse |= std::hypot(x - q[0], Y(y) - Y(q[1])) < 140;
        if (nearHouse) continue;
        p.circle(x, Y(y), 34);
        p.styled(hsv(120, 0.4, 0.75), 4);
        p.rect(x - 6, Y(y) + 28, 12, 22);
        p.styled(hsv(25, 0.4, 0.65), 2);
    }
    for (int k = 0; k < 60; ++k) {
        p.flower(rng.range(0, 768), rng.range(0, 1136), 12, 5);
        p.flat(pastel(k), 0.9);
    }
    cloud(p, 40, 60, 0.7);
    cloud(p, 520, 40, 0.6);
    return s;
}

Surface house(Glyph sign, Rgb roof, bool church) {
    const int w = church ? 220 : 200, h = church ? 280 : 200;
    Surface s = makeSurface(w, h);
    Pen p(s);
    const double base = h - 10;
    const Rgb wall = hsv(40, 0.08, 1.0);
    if (church) {
        p.rect(80, 40, 60, 140);
        p.styled(wall, 4);
        p.poly({{70, 50}, {110, 0 + 6}, {150, 50}});
        p.styled(roof, 4);
        drawGlyph(p, Glyph::Bell, 110, 80, 40, hsv(45, 0.6, 1.0));
    }
    p.roundRect(30, base - 110, w - 60, 110, 12);
    p.styled(wall, 4);
    p.poly({{14, base - 100}, {w / 2.0, base - 175}, {w - 14.0, base - 100}});
    p.styled(roof, 5);
    p.roundRect(w / 2.0 - 20, base - 60, 40, 60, 18);
    p.styled(hsv(25, 0.4, 0.8), 3);
    p.circle(w / 2.0, base - 128, 26);
    p.styled({1, 1, 1}, 3);
    drawGlyph(p, sign, w / 2.0, base - 128, 36, roof);
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(w / 2.0 + side * 55 - 16, base - 90, 32, 30, 6);
        p.styled(hsv(200, 0.3, 1.0), 3);
    }
    return s;
}

Surface lightRays() {
    // rotation centre at anchor (0.533175, 0.674483) of a 422x436 picture
    Surface s = makeSurface(422, 436);
    Pen p(s);
    const double cx = 422 * 0.533175, cy = 436 * (1 - 0.674483);
    for (int k = 0; k < 12; ++k) {
        const double a = k * kPi / 6;
        p.moveTo(cx, cy);
        cairo_arc(p.cr, cx, cy, 300, a - 0.12, a + 0.12);
        p.close();
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 10, cx, cy, 230);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.8, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.75, 0);
    cairo_set_source(p.cr, g);
    cairo_pattern_destroy(g);
    cairo_fill(p.cr);
    return s;
}

Surface smallHuman(int h) {
    Surface s = makeSurface(80, 120);
    Pen p(s);
    const bool groom = h >= 2;
    if (groom) {
        p.roundRect(20, 52, 40, 58, 12);
        p.styled(h == 2 ? hsv(230, 0.25, 0.45) : hsv(210, 0.3, 0.75), 3);
    } else {
        p.poly({{30, 50}, {50, 50}, {72, 112}, {8, 112}});
        p.styled({1, 0.98, 0.97}, 3);
    }
    p.circle(40, 32, 22);
    p.styled(skinTone(groom, h % 2), 3);
    cairo_arc(p.cr, 40, 28, 23, kPi * 1.05, kPi * 1.95);
    p.stroke(groom ? groomHairColour(h % 2, 0) : brideHairColour(h % 2, 0), 12);
    p.circle(33, 33, 2.5);
    p.circle(47, 33, 2.5);
    p.flat({0.2, 0.2, 0.3});
    return s;
}

Surface couplePicture() {
    Surface s = makeSurface(340, 400);
    Pen p(s);
    // groom on the left, bride on the right, heads from the face pictures
    p.roundRect(40, 170, 110, 210, 30);
    p.styled(hsv(230, 0.22, 0.45), 4);
    p.poly({{95, 175}, {80, 240}, {110, 240}});
    p.styled({1, 1, 1}, 2);
    p.moveTo(230, 170);
    p.curveTo(200, 260, 170, 320, 160, 390);
    p.lineTo(320, 390);
    p.curveTo(310, 320, 280, 260, 250, 170);
    p.close();
    p.styled({1, 0.98, 0.97}, 4);
    drawGlyph(p, Glyph::Flower, 205, 250, 60, hsv(340, 0.4, 1.0));
    auto head = [&](bool groom, double x) {
        p.save();
        p.translate(x, 95);
        p.scale(0.3, 0.3);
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
    head(true, 95);
    head(false, 240);
    drawGlyph(p, Glyph::Heart, 170, 40, 50, hsv(345, 0.5, 1.0));
    return s;
}

Surface mirror() {
    Surface s = makeSurface(300, 700);
    Pen p(s);
    p.ellipse(150, 330, 130, 300);
    p.styled(hsv(45, 0.5, 0.98), 8);
    p.ellipse(150, 330, 106, 274);
    p.styled(hsv(200, 0.12, 1.0), 4, 0.5);
    cairo_move_to(p.cr, 90, 160);
    cairo_line_to(p.cr, 130, 110);
    p.stroke({1, 1, 1}, 10, 0.7);
    p.roundRect(120, 630, 60, 66, 12);
    p.styled(hsv(45, 0.5, 0.9), 4);
    return s;
}

Surface particleTexture(int kind) {
    Surface s = makeSurface(64, 64);
    Pen p(s);
    switch (kind) {
        case 0:  // sparkle
            p.star(32, 32, 30, 6, 4, -90);
            p.radial({1, 1, 1}, 1, {1, 0.95, 0.8}, 0.6, 32, 32, 30);
            p.circle(32, 32, 12);
            p.radial({1, 1, 1}, 1, {1, 1, 1}, 0, 32, 32, 12);
            break;
        case 1:  // soft dot
            p.circle(32, 32, 30);
            p.radial({1, 1, 1}, 1, {1, 1, 1}, 0, 32, 32, 30);
            break;
        case 2:  // star
            p.star(32, 33, 29, 13, 5);
            p.styled({1, 1, 1}, 2.5, 0);
            break;
        case 3:  // water drop
            p.drop(32, 38, 16);
            p.styled(hsv(200, 0.3, 1.0), 2.5, 0.5);
            break;
        default:  // bubble
            p.circle(32, 32, 28);
            p.radial({1, 1, 1}, 0.15, hsv(200, 0.2, 1.0), 0.75, 32, 32, 28);
            p.circle(32, 32, 28);
            p.stroke({1, 1, 1}, 2.5, 0.9);
            p.ellipse(23, 22, 8, 5);
            p.flat({1, 1, 1}, 0.9);
            break;
    }
    return s;
}

Surface petal(int i) {
    Surface s = makeSurface(48, 48);
    Pen p(s);
    static const double hues[3] = {350, 330, 10};
    p.moveTo(24, 4);
    p.curveTo(44, 12, 44, 36, 24, 44);
    p.curveTo(4, 36, 4, 12, 24, 4);
    p.close();
    p.styled(hsv(hues[i - 1], 0.45, 1.0), 2);
    return s;
}

Surface bubble(int frame) {
    Surface s = makeSurface(110, 90);
    Pen p(s);
    const double r = 34 + frame * 4;
    p.ellipse(55, 45, r * 1.2, r);
    p.radial({1, 1, 1}, 0.2, hsv(200, 0.25, 1.0), 0.8, 55, 45, r * 1.2);
    p.ellipse(55, 45, r * 1.2, r);
    p.stroke({1, 1, 1}, 3);
    p.ellipse(40, 30, 10, 6);
    p.flat({1, 1, 1}, 0.9);
    return s;
}

Surface panel(int w, int h, Rgb c) {
    Surface s = makeSurface(w, h);
    Pen p(s);
    p.roundRect(4, 4, w - 8, h - 8, 28);
    p.styled(c, 6, 0.4);
    p.roundRect(18, 18, w - 36, h - 36, 18);
    p.flat({1, 1, 1}, 0.55);
    return s;
}
// The dress-up item list (150 x 508 from (677, 373), bottom-centre) sits right of and above
// this backdrop's own anchor (658, 216), so the panel is drawn where the list is, inside a
// transparent picture anchored where the game puts it.
Surface itemListBackdrop() {
    const double ax = 658, ay = 216, left = 592, right = 762, bottom = 364, top = 893;
    const int w = static_cast<int>(2 * std::max(ax - left, right - ax));
    const int h = static_cast<int>(top - ay) + 2;
    Surface s = makeSurface(w, h);
    Pen p(s);
    const double x0 = left - (ax - w / 2.0), y0 = h - (top - ay), pw = right - left,
                 ph = top - bottom;
    p.roundRect(x0 + 4, y0 + 4, pw - 8, ph - 8, 28);
    p.styled(hsv(340, 0.3, 1.0), 6, 0.4);
    p.roundRect(x0 + 16, y0 + 16, pw - 32, ph - 32, 18);
    p.flat({1, 1, 1}, 0.55);
    return s;
}
}  // namespace

void addSceneRules(Registry& r) {
    r.add("start\\.jpg", [](const Item&, auto&) { return startBackground(); });
    r.add("loading_1024X768\\.png", [](const Item&, auto&) { return loadingPicture(); });
    r.add("dressup\\.jpg", [](const Item&, auto&) { return dressupBackground(); });
    r.add("makeup\\.jpg", [](const Item&, auto&) { return makeupBackground(); });
    r.add("cake\\.jpg", [](const Item&, auto&) { return cakeBackground(); });
    r.add("card\\.jpg", [](const Item&, auto&) { return cardBackground(); });
    r.add("weddingbk\\.jpg", [](const Item&, auto&) { return churchBackground(); });
    r.add("camera_studio\\.jpg", [](const Item&, auto&) { return studioBackdrop(); });
    r.add("map\\.jpg", [](const Item&, auto&) { return mapPicture(); });
    r.add("house_dress\\.png",
          [](const Item&, auto&) { return house(Glyph::Dress, pastel(0), false); });
    r.add("house_cake\\.png",
          [](const Item&, auto&) { return house(Glyph::Cake, pastel(2), false); });
    r.add("house_card\\.png",
          [](const Item&, auto&) { return house(Glyph::Card, pastel(5), false); });
    r.add("house_makeup\\.png",
          [](const Item&, auto&) { return house(Glyph::Brush, pastel(7), false); });
    r.add("house_church\\.png",
          [](const Item&, auto&) { return house(Glyph::Heart, pastel(6), true); });
    r.add("light-test\\.png", [](const Item&, auto&) { return lightRays(); });
    r.add("s_human([0-3])\\.png", [](const Item&, auto& n) { return smallHuman(n[0]); });
    r.add("couple\\.png", [](const Item&, auto&) { return couplePicture(); });
    r.add("mirro\\.png", [](const Item&, auto&) { return mirror(); });
    r.add("addPlist\\.png", [](const Item&, auto&) { return particleTexture(0); });
    r.add("dot\\.png", [](const Item&, auto&) { return particleTexture(1); });
    r.add("starParticle\\.png", [](const Item&, auto&) { return particleTexture(2); });
    r.add("bath_water\\.png", [](const Item&, auto&) { return particleTexture(3); });
    r.add("faceBuble\\.png", [](const Item&, auto&) { return particleTexture(4); });
    r.add("hb([1-3])\\.png", [](const Item&, auto& n) { return petal(n[0]); });
    r.add("Bubble_([1-3])@2x\\.png", [](const Item&, auto& n) { return bubble(n[0]); });
    r.add("frame2\\.png", [](const Item&, auto&) { return itemListBackdrop(); });
    r.add("frame\\.png", [](const Item&, auto&) { return panel(269, 717, hsv(275, 0.25, 1.0)); });
    r.add("fav_frame\\.png",
          [](const Item&, auto&) { return panel(583, 741, hsv(340, 0.3, 1.0)); });
    r.add("icon_frame0_ipad\\.png",
          [](const Item&, auto&) { return panel(249, 327, hsv(45, 0.35, 1.0)); });
    r.add("frame0_ipad\\.png",
          [](const Item&, auto&) { return panel(400, 536, hsv(45, 0.35, 1.0)); });
    r.add("category\\.png", [](const Item&, auto&) { return panel(135, 135, hsv(35, 0.15, 1.0)); });
    r.add("box2\\.png", [](const Item&, auto&) { return panel(160, 160, hsv(35, 0.15, 1.0)); });
}

}  // namespace assetgen
