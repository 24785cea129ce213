// Backgrounds, the wedding map and its houses, screen furniture and particle textures.
#include <algorithm>
#include <cmath>
#include <mutex>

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

// Twinkles: a soft glow under a bright four-point star, gold and white, so that they read as
// sparkles on a pale picture (white glyphs with their outline read as grey dust).
void twinkles(Pen& p, const std::string& seed, double w, double h, int n) {
    Rng rng(seed);
    for (int k = 0; k < n; ++k) {
        const double x = rng.range(20, w - 20), y = rng.range(20, h - 20), r = rng.range(10, 26);
        const Rgb c = k % 3 ? hsv(45, 0.55, 1.0) : Rgb{1, 1, 1};
        p.circle(x, y, r * 1.6);
        p.radial(c, 0.55, c, 0, x, y, r * 1.6);
        p.star(x, y, r, r * 0.22, 4, -90);
        p.styled(c, 1.5, 0.5);
        p.circle(x, y, r * 0.25);
        p.flat({1, 1, 1});
    }
}

Surface startBackground() {
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    gradient(p, 768, 1024, hsv(330, 0.22, 1.0), hsv(280, 0.18, 0.98));
    cloud(p, 40, 330, 0.9);
    cloud(p, 560, 300, 0.7);
    cloud(p, 600, 420, 0.5);
    scatter(p, "start", 768, 1024, 26, Glyph::Heart, hsv(340, 0.35, 1.0), 34, 0.55);
    // hill and a flower arch framing the couple, in the middle column: on a 9:20 phone the
    // menu shows columns 154 to 614 of this picture, and the arch spans 176 to 592
    p.ellipse(384, 1024 + 120, 620, 360);
    p.styled(hsv(120, 0.25, 0.92), 5);
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(384 + side * 190 - 18, 420, 36, 480, 18);
        p.styled({1, 1, 1}, 4);
    }
    cairo_arc(p.cr, 384, 420, 190, kPi, 2 * kPi);
    p.stroke(shade({1, 1, 1}, 0.7), 44);
    cairo_arc(p.cr, 384, 420, 190, kPi, 2 * kPi);
    p.stroke({1, 1, 1}, 36);
    Rng rng("arch");
    for (int k = 0; k < 24; ++k) {
        const double a = kPi + kPi * k / 23.0;
        const double x = 384 + 190 * std::cos(a), y = 420 + 190 * std::sin(a);
        p.flower(x, y, 26, 5, k * 13.0);
        p.styled(pastel(k % 3 == 0 ? 0 : k % 3 == 1 ? 8 : 2), 2.5);
    }
    // The title's words are drawn by the game over this picture (its captions table), inside
    // rows 128 to 896 and columns 164 to 604, which every screen shape shows of it; the
    // ribbon under them lies over the top of the arch.
    p.moveTo(190, 232);
    p.lineTo(578, 232);
    p.lineTo(560, 256);
    p.lineTo(578, 280);
    p.lineTo(190, 280);
    p.lineTo(208, 256);
    p.close();
    p.styled(hsv(280, 0.3, 0.95), 4, 0.35);
    return s;
}

Surface loadingPicture() {
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    gradient(p, 768, 1024, hsv(340, 0.2, 1.0), hsv(20, 0.2, 1.0));
    twinkles(p, "loading", 768, 1024, 34);
    drawGlyph(p, Glyph::Ring, 384, 470, 220, hsv(45, 0.55, 1.0));
    // "Loading..." is drawn by the game under the ring, centred at (384, 680).
    return s;
}

// The figures stand with their feet at canvas y 285 to 300, not pinned, while this picture
// is scaled about the screen's centre: the floor begins 400 rows from the bottom, so that
// the feet are on it on 3:4 screens (floor line at canvas 400) and on tall or square ones
// (floor line at canvas 362).
Surface dressupBackground() {
    Surface s = makeSurface(768, 1024);
    Pen p(s);
    const double floorTop = 1024 - 400;
    wallpaper(p, 768, 1024, hsv(340, 0.1, 1.0), hsv(340, 0.16, 1.0), 38);
    scatter(p, "dressup", 768, floorTop - 30, 30, Glyph::Flower, {1, 1, 1}, 30, 0.55);
    // floor boards running towards the back wall
    const Rgb wood = hsv(30, 0.3, 0.92);
    p.rect(0, floorTop, 768, 400);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, floorTop, 0, 1024);
    const Rgb far = shade(wood, 0.9), near = tint(wood, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 0, far.r, far.g, far.b);
    cairo_pattern_add_color_stop_rgb(g, 1, near.r, near.g, near.b);
    cairo_set_source(p.cr, g);
    cairo_pattern_destroy(g);
    cairo_fill(p.cr);
    for (int k = -8; k <= 8; ++k) {
        cairo_move_to(p.cr, 384 + k * 60, floorTop);
        cairo_line_to(p.cr, 384 + k * 130, 1024);
    }
    for (double y : {700.0, 800.0, 920.0}) {
        cairo_move_to(p.cr, 0, y);
        cairo_line_to(p.cr, 768, y);
    }
    p.stroke(shade(wood, 0.86), 3);
    // a skirting board where the wall meets the floor
    p.rect(0, floorTop - 18, 768, 22);
    p.styled({1, 0.97, 0.97}, 3, 0.2);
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
    twinkles(p, "church", 768, 760, 18);
    return s;
}

// What the desktop camera takes when it has no picture: a photographer's backdrop, as a
// portrait photo of 1200 x 1600, so the booth looks as it does with a real one. A camera's
// 3:4: the booth scales it to the visible height, and no narrower picture spans the width of
// the tablet's 3:4 frame as well as the phone's 9:16.
Surface studioBackdrop() {
    const double w = 1200, h = 1600;
    Surface s = makeSurface(1200, 1600);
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
    // studio floor and two lamps on stands, near enough the middle that a 9:20 phone, which
    // shows columns 240 to 960 at the visible height, shows both whole
    p.rect(0, h * 0.78, w, h * 0.22);
    p.styled(hsv(30, 0.18, 0.9), 0);
    for (int side = -1; side <= 1; side += 2) {
        const double x = w / 2 + side * 280;
        p.rect(x - 6, 900, 12, 560);
        p.styled(hsv(0, 0, 0.55), 2);
        p.ellipse(x, 880, 70, 44);
        p.styled(hsv(45, 0.2, 1.0), 4);
    }
    scatter(p, "camera_studio", w, h * 0.7, 30, Glyph::Sparkle, {1, 1, 1}, 36, 0.8);
    return s;
}

// The map: houses stand at these map points (y up); the path visits them in stage order.
// Every screen shape shows columns 64 to 704 and rows 142 to 994 of it; the path runs on
// past the picture's edge, the clouds stay inside what all of them show.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, len = dx * dx + dy * dy;
    const double t = len > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len, 0.0, 1.0) : 0;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The map's art goes on above and below the picture, for the phones too tall for the map's
// own scale: at the width that fits, 9:20 shows 286 rows more either side.
constexpr int kMapRows = 1136, kMapMore = 286;

// The whole map, its art above and below included; map.jpg is the middle (unchanged by what
// lies around it), map_top.jpg and map_bottom.jpg the rows above and below.
Surface wholeMap() {
    const int rows = kMapRows + 2 * kMapMore;
    Surface s = makeSurface(768, rows);
    Pen p(s);
    // The core's gradient, padded flat beyond it.
    p.rect(0, 0, 768, rows);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, kMapMore, 0, kMapMore + kMapRows);
    const Rgb top = hsv(110, 0.28, 0.95), bottom = hsv(90, 0.3, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(p.cr, g);
    cairo_pattern_destroy(g);
    cairo_fill(p.cr);
    // Trees and flowers in the rows around the core, clear of its edges.
    Rng more("map_more");
    for (int band = 0; band < 2; ++band) {
        const double y0 = band ? kMapMore + kMapRows + 60 : 40, y1 = band ? rows - 60 : kMapMore - 90;
        for (int k = 0; k < 9; ++k) {
            const double x = more.range(30, 738), y = more.range(y0, y1);
            // the path runs down past the bottom on the right
            if (band && x > 640) continue;
            p.circle(x, y, 34);
            p.styled(hsv(120, 0.4, 0.75), 4);
            p.rect(x - 6, y + 28, 12, 22);
            p.styled(hsv(25, 0.4, 0.65), 2);
        }
        for (int k = 0; k < 16; ++k) {
            p.flower(more.range(0, 768), more.range(band ? y0 - 30 : 10, band ? rows - 10 : y1 + 40), 12, 5);
            p.flat(pastel(k), 0.9);
        }
    }
    cloud(p, 330, 110, 0.6);
    p.translate(0, kMapMore);
    auto Y = [](double y) { return kMapRows - y; };
    const double pts[5][2] = {{624.5, 488}, {459, 318}, {165.5, 436}, {383.5, 674}, {206, 909}};
    // the path comes up from below the art at the right
    std::vector<Pt> path = {{760, Y(-kMapMore - 40)}, {740, Y(-60)}, {700, Y(120)}};
    for (const auto& q : pts)
        path.push_back({q[0], Y(q[1] - 50)});
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(p.cr, path[0].x, path[0].y);
        for (size_t k = 1; k < path.size(); ++k)
            cairo_line_to(p.cr, path[k].x, path[k].y);
        p.stroke(pass ? hsv(40, 0.25, 1.0) : shade(hsv(40, 0.25, 1.0), 0.7), pass ? 46 : 56);
    }
    const double lakeX = 620, lakeY = Y(780), lakeRx = 110, lakeRy = 60;
    p.ellipse(lakeX, lakeY, lakeRx, lakeRy);
    p.styled(hsv(200, 0.35, 1.0), 5);
    p.ellipse(lakeX - 30, lakeY - 14, 40, 10);
    p.flat({1, 1, 1}, 0.5);
    Rng rng("map");
    for (int k = 0; k < 40; ++k) {
        const double x = rng.range(20, 748), y = rng.range(40, 1100);
        bool clear = true;
        for (const auto& q : pts)
            clear &= std::hypot(x - q[0], Y(y) - Y(q[1])) >= 140;
        // nor where the hopping figure waits (its places, in map points without house_y)
        static const double spots[5][2] = {{656, 359}, {314, 183}, {80, 293}, {395, 573}, {360, 888}};
        for (const auto& q : spots)
            clear &= std::hypot(x - q[0] - 16, Y(y) - Y(q[1])) >= 90;
        // not in the lake, not on the path
        const double lx = (x - lakeX) / (lakeRx + 45), ly = (Y(y) - lakeY) / (lakeRy + 55);
        clear &= lx * lx + ly * ly > 1;
        for (size_t j = 1; j < path.size(); ++j)
            clear &= segmentDistance(x, Y(y), path[j - 1].x, path[j - 1].y, path[j].x, path[j].y) > 62;
        if (!clear) continue;
        p.circle(x, Y(y), 34);
        p.styled(hsv(120, 0.4, 0.75), 4);
        p.rect(x - 6, Y(y) + 28, 12, 22);
        p.styled(hsv(25, 0.4, 0.65), 2);
    }
    for (int k = 0; k < 60; ++k) {
        p.flower(rng.range(0, 768), rng.range(0, 1136), 12, 5);
        p.flat(pastel(k), 0.9);
    }
    cloud(p, 440, 180, 0.7);
    cloud(p, 600, 240, 0.55);
    return s;
}

// Rows [from, from + rows) of the whole map.
Surface mapPart(int from, int rows) {
    static const Surface whole = wholeMap();
    // The parts may be drawn on threads of their own: one reads the whole map at a time.
    static std::mutex reading;
    Surface s = makeSurface(768, rows);
    Pen p(s);
    std::lock_guard<std::mutex> lock(reading);
    cairo_set_source_surface(p.cr, whole.get(), 0, -from);
    cairo_paint(p.cr);
    return s;
}

// shrink < 1 draws the house smaller and `shift` moves it left, for a house whose place on
// the map is close to a screen edge.
Surface house(Glyph sign, Rgb roof, bool church, double shrink = 1, double shift = 0) {
    const int w = church ? 220 : 200, h = church ? 280 : 200;
    Surface s = makeSurface(w, h);
    Pen p(s);
    p.translate(w / 2.0 - shift, h);
    p.scale(shrink, shrink);
    p.translate(-w / 2.0, -h);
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

// The hopping figure stands next to the house to visit: 60 wide, drawn 16 right of the
// picture's centre, so that it stays whole both at the cake house (its place is 19 units
// from the left edge on tall screens) and at the makeup house (57 from the right edge).
Surface smallHuman(int h) {
    Surface s = makeSurface(100, 140);
    Pen p(s);
    p.translate(0, 10);
    const bool groom = h >= 2;
    const double cx = 66;
    if (groom) {
        for (int side = -1; side <= 1; side += 2) {  // legs and arms
            p.roundRect(cx + side * 9 - 7, 96, 14, 28, 6);
            p.styled(h == 2 ? hsv(230, 0.25, 0.4) : hsv(210, 0.3, 0.65), 2.5);
        }
        p.roundRect(cx - 22, 58, 44, 46, 14);
        p.styled(h == 2 ? hsv(230, 0.25, 0.45) : hsv(210, 0.3, 0.75), 3);
        p.poly({{cx - 7, 60}, {cx + 7, 60}, {cx, 84}});
        p.styled({1, 1, 1}, 1.5);
        p.poly({{cx - 3, 62}, {cx + 3, 62}, {cx, 78}});
        p.flat(hsv(350, 0.6, 0.85));
    } else {
        p.moveTo(cx - 10, 58);
        p.lineTo(cx + 10, 58);
        p.curveTo(cx + 18, 80, cx + 30, 104, cx + 30, 122);
        p.curveTo(cx + 10, 128, cx - 10, 128, cx - 30, 122);
        p.curveTo(cx - 30, 104, cx - 18, 80, cx - 10, 58);
        p.close();
        p.styled({1, 0.98, 0.97}, 3);
        drawGlyph(p, Glyph::Flower, cx, 76, 16, hsv(340, 0.45, 1.0));
    }
    // a big head: the figure's own face and the hair it starts with (figure k wears style k),
    // drawn small, so the token on the map is the one chosen in the popup
    const int k = h % 2;
    const FaceGeom f = groom ? groomFace(k) : brideFace(k);
    const double scale = (groom ? 22.0 : 24.0) / f.rx;
    p.save();
    // long hair ends in a round tip over the dress, and nothing reaches the picture's edges
    if (groom)
        p.rect(2, -8, 96, 136);
    else
        p.ellipse(cx, 66, 30, 62);
    cairo_clip(p.cr);
    p.translate(cx, groom ? 46 : 42);
    p.scale(scale, scale);
    p.translate(-f.cx, -f.cy);
    if (groom) {
        drawGroomHead(p, k);
        drawGroomHair(p, k, k);
    } else {
        drawBrideHead(p, k, true);
        drawBrideHair(p, k, k, false);
    }
    p.restore();
    return s;
}

// The menu couple: groom on the left, bride on the right, holding hands, heads from the
// face pictures on necks and shoulders. The game puts the picture's centre at (314, 512) of
// the menu background, whose middle column is 384: the couple is drawn 70 right of the
// picture's centre, so it stands in the middle of the arch and of every screen shape.
Surface couplePicture() {
    Surface s = makeSurface(kCoupleW, kCoupleH);
    Pen p(s);
    p.translate(kCoupleLeft, kCoupleTop);
    const Rgb groomSkin = skinTone(true, 0), brideSkin = skinTone(false, 0);
    const Rgb jacket = hsv(230, 0.22, 0.45), gown = {1, 0.98, 0.97};
    // necks
    p.roundRect(84, 120, 22, 60, 8);
    p.styled(shade(groomSkin, 0.95), 3);
    p.roundRect(230, 124, 20, 56, 8);
    p.styled(shade(brideSkin, 0.95), 3);
    // groom: trousers, jacket with shoulders, shirt and tie
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(95 + side * 16 - 14, 300, 28, 90, 10);
        p.styled(shade(jacket, 0.9), 3);
    }
    p.moveTo(62, 176);
    p.curveTo(70, 166, 120, 166, 128, 176);
    p.lineTo(134, 310);
    p.lineTo(56, 310);
    p.close();
    p.styled(jacket, 4);
    p.poly({{84, 170}, {106, 170}, {95, 236}});
    p.styled({1, 1, 1}, 2);
    p.poly({{91, 176}, {99, 176}, {101, 222}, {95, 230}, {89, 222}});
    p.flat(hsv(350, 0.55, 0.9));
    // bride: the gown with a bodice and a full skirt
    p.moveTo(216, 180);
    p.curveTo(226, 172, 254, 172, 264, 180);
    p.lineTo(258, 250);
    p.curveTo(290, 300, 310, 350, 314, 392);
    p.lineTo(166, 392);
    p.curveTo(170, 350, 190, 300, 222, 250);
    p.close();
    p.styled(gown, 4);
    p.roundRect(216, 246, 48, 12, 6);
    p.styled(hsv(340, 0.4, 1.0), 2);
    // arms: his right hand and her left hand meet between them
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(p.cr, 60, 188);
        cairo_curve_to(p.cr, 48, 230, 50, 270, 58, 296);
        cairo_move_to(p.cr, 128, 188);
        cairo_curve_to(p.cr, 146, 220, 160, 250, 178, 262);
        p.stroke(pass ? jacket : shade(jacket, 0.62), pass ? 20 : 25);
        cairo_move_to(p.cr, 218, 186);
        cairo_curve_to(p.cr, 204, 214, 196, 246, 184, 262);
        cairo_move_to(p.cr, 262, 186);
        cairo_curve_to(p.cr, 278, 220, 278, 256, 266, 280);
        p.stroke(pass ? brideSkin : shade(brideSkin, 0.62), pass ? 15 : 20);
    }
    p.circle(180, 264, 11);
    p.styled(brideSkin, 2.5);
    p.circle(58, 300, 10);
    p.styled(groomSkin, 2.5);
    // her bouquet
    for (int k = 0; k < 5; ++k) {
        p.flower(266 + (k % 3 - 1) * 12, 282 + (k / 3) * 12, 12, 5, k * 30.0);
        p.styled(pastel(k * 2), 1.5);
    }
    auto head = [&](bool groom) {
        p.save();
        coupleHead(p, groom);
        if (groom) {
            drawGroomHead(p, 0);
            drawGroomHair(p, 0, 0);
        } else {
            drawBrideHead(p, 0, true);
            drawBrideHair(p, 0, 2, false);
        }
        p.restore();
    };
    head(true);
    head(false);
    drawGlyph(p, Glyph::Heart, 170, 30, 46, hsv(345, 0.5, 1.0));
    return s;
}

// A standing mirror: anchored at its left middle at (0, 613.5), so a picture row py lies at
// canvas y 963.5 - py. Its two legs stand on the floor at canvas 275, left and right of the
// figure, whose feet reach down to 284.
Surface mirror() {
    Surface s = makeSurface(300, 700);
    Pen p(s);
    const Rgb gold = hsv(45, 0.5, 0.98);
    for (int side = -1; side <= 1; side += 2) {
        p.roundRect(150 + side * 118 - 9, 380, 18, 308, 8);
        p.styled(shade(gold, 0.92), 4);
        p.ellipse(150 + side * 118, 688, 22, 8);
        p.styled(shade(gold, 0.85), 3);
    }
    p.ellipse(150, 320, 126, 290);
    p.styled(gold, 8);
    p.ellipse(150, 320, 102, 264);
    p.styled(hsv(200, 0.12, 1.0), 4, 0.5);
    cairo_move_to(p.cr, 90, 150);
    cairo_line_to(p.cr, 130, 100);
    p.stroke({1, 1, 1}, 10, 0.7);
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

// A puff of foam: a soft white cloud of round bubbles, larger than the spacing the game keeps
// between puffs, so that they run together into one foam on the face. Each frame moves the
// small bubbles a little.
Surface bubble(int frame) {
    Surface s = makeSurface(110, 90);
    Pen p(s);
    p.save();
    p.translate(55, 45);
    p.scale(1, 0.8);
    cairo_new_path(p.cr);
    cairo_arc(p.cr, 0, 0, 52, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 52);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.97, 0.99, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.95, 0.98, 1, 0);
    cairo_set_source(p.cr, g);
    cairo_fill(p.cr);
    cairo_pattern_destroy(g);
    p.restore();
    Rng rng("foam" + std::to_string(frame));
    for (int k = 0; k < 9; ++k) {
        const double a = rng.range(0, 2 * kPi), d = rng.range(0, 26);
        const double x = 55 + d * std::cos(a), y = 45 + d * 0.75 * std::sin(a), r = rng.range(6, 13);
        p.circle(x, y, r);
        p.radial({1, 1, 1}, 0.1, hsv(200, 0.2, 1.0), 0.55, x, y, r);
        p.circle(x, y, r);
        p.stroke({1, 1, 1}, 1.5, 0.9);
        p.circle(x - r * 0.35, y - r * 0.35, r * 0.22);
        p.flat({1, 1, 1}, 0.95);
    }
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

void coupleHead(Pen& p, bool groom) {
    p.translate(groom ? 95 : 240, 108);
    p.scale(0.3, 0.3);
    p.translate(-kHeadW / 2.0, -330);
}

void addSceneRules(Registry& r) {
    r.add("start\\.jpg", [](const Item&, auto&) { return startBackground(); });
    r.add("loading_1024X768\\.png", [](const Item&, auto&) { return loadingPicture(); });
    r.add("dressup\\.jpg", [](const Item&, auto&) { return dressupBackground(); });
    r.add("makeup\\.jpg", [](const Item&, auto&) { return makeupBackground(); });
    r.add("cake\\.jpg", [](const Item&, auto&) { return cakeBackground(); });
    r.add("card\\.jpg", [](const Item&, auto&) { return cardBackground(); });
    r.add("weddingbk\\.jpg", [](const Item&, auto&) { return churchBackground(); });
    r.add("camera_studio\\.jpg", [](const Item&, auto&) { return studioBackdrop(); });
    r.add("map\\.jpg", [](const Item&, auto&) { return mapPart(kMapMore, kMapRows); });
    r.add("map_top\\.jpg", [](const Item&, auto&) { return mapPart(0, kMapMore); });
    r.add("map_bottom\\.jpg",
          [](const Item&, auto&) { return mapPart(kMapMore + kMapRows, kMapMore); });
    r.add("house_dress\\.png",
          [](const Item&, auto&) { return house(Glyph::Dress, pastel(0), false); });
    r.add("house_cake\\.png",
          [](const Item&, auto&) { return house(Glyph::Cake, pastel(2), false); });
    r.add("house_card\\.png",
          [](const Item&, auto&) { return house(Glyph::Card, pastel(5), false); });
    // on tall screens the makeup house stands 95 units from the right edge
    r.add("house_makeup\\.png",
          [](const Item&, auto&) { return house(Glyph::Brush, pastel(7), false, 0.88, 14); });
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
