/*
 * Colours shapes and paints them with cairo. A caller gets a surface from makeSurface, wraps it in
 * a Pen, adds outlines to the current path with the path helpers, then paints that path with a
 * call such as styled, flat or stroke. A shape's light and outline are both worked out from its
 * one fill colour through tint and shade. The state shared between calls is a per-thread pixel
 * scale, which DrawScale sets and makeSurface reads, so it must be set before the surface is made.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
double clamp01(double v) {
    return std::min(1.0, std::max(0.0, v));
}
}  // namespace

Rgb hsv(double h, double s, double v) {
    // The double fmod brings a negative hue into range: -30 becomes 330, then 5.5 after the
    // division. The whole part 5 picks the sector, here the default case, and f = 0.5 is the way
    // through it.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    const int i = static_cast<int>(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

// t is not clamped, so values outside 0 to 1 run past a or b.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb shade(Rgb c, double f) {
    return {clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f)};
}
Rgb tint(Rgb c, double t) {
    return mix(c, {1, 1, 1}, t);
}

Rgb pastel(int i) {
    static const double hues[] = {340, 20, 48, 95, 160, 195, 225, 270, 305, 0, 130, 250};
    const int n = sizeof(hues) / sizeof(hues[0]);
    // C++ keeps the sign of a remainder, so n is added before the second one: index -1 gives k =
    // 11, hue 250, with saturation 0.38 + 0.06 * 2 = 0.50.
    const int k = ((i % n) + n) % n;
    return hsv(hues[k], 0.38 + 0.06 * (k % 3), 0.97);
}
Rgb vivid(int i) {
    static const double hues[] = {345, 15, 45, 110, 170, 200, 230, 275, 310, 0};
    const int n = sizeof(hues) / sizeof(hues[0]);
    const int k = ((i % n) + n) % n;
    return hsv(hues[k], 0.65, 0.9);
}

// Xor before multiply makes the order of the letters count. Reading the name as unsigned char
// keeps bytes above 127 from being sign-extended, which would give other seeds where char is
// signed. Changing either constant changes every sequence seeded by a name.
Rng::Rng(const std::string& name) : _s(1469598103934665603ull) {
    for (unsigned char c : name)
        _s = (_s ^ c) * 1099511628211ull;
}
// Only the added constant moves the state on; the mixing works on a copy. Unsigned overflow wraps
// by definition, which the arithmetic relies on.
uint64_t Rng::next() {
    uint64_t z = (_s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
double Rng::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the
    // largest result stays just below 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

namespace {
// Pixels per design unit for new surfaces. Each thread has its own, starting at 1.
thread_local double tDrawScale = 1;

// Undoes the rounding of makeSurface: 101 units at scale 1.5 make 152 pixels, and 152 / 1.5 =
// 101.3 rounds back to 101.
int units(cairo_surface_t* s, int pixels, bool x) {
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(s, &sx, &sy);
    return static_cast<int>(std::lround(pixels / (x ? sx : sy)));
}
}  // namespace

// Remembers the scale it replaces, so scopes can nest as long as they end in reverse order on the
// same thread.
DrawScale::DrawScale(double scale) : _previous(tDrawScale) {
    tDrawScale = scale;
}
DrawScale::~DrawScale() {
    tDrawScale = _previous;
}

// The surface starts fully transparent and is destroyed by its owner. It keeps the scale it was
// made with, even after the DrawScale has ended.
Surface makeSurface(int w, int h) {
    const double k = tDrawScale;
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(w * k)),
                                         static_cast<int>(std::lround(h * k))),
              cairo_surface_destroy);
    if (k != 1) cairo_surface_set_device_scale(s.get(), k, k);
    return s;
}
int widthOf(const Surface& s) {
    return units(s.get(), cairo_image_surface_get_width(s.get()), true);
}
int heightOf(const Surface& s) {
    return units(s.get(), cairo_image_surface_get_height(s.get()), false);
}

Pen::Pen(const Surface& s) : Pen(s.get()) {}
// The context holds its own reference to the surface until the destructor gives it up.
Pen::Pen(cairo_surface_t* s) : cr(cairo_create(s)) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}
Pen::~Pen() {
    cairo_destroy(cr);
}

// Three stops: tinted at y1, the plain fill at 55 percent, slightly darker at y2. For a grey of
// 0.5 and light 0.35 they are 0.675, 0.5 and 0.465. Rows beyond y1 and y2 keep the end colours.
// The context references the pattern, so it can be released here at once.
void Pen::lightFrom(Rgb fill, double y1, double y2, double light) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
    const Rgb top = tint(fill, light), bottom = shade(fill, 0.93);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, fill.r, fill.g, fill.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
}

void Pen::styled(Rgb fill, double outline, double light) {
    double x1, y1, x2, y2;
    // The extents must be read while the path is still there, since both branches below end by
    // consuming it. The outline is centred on the edge, so half of its width lies outside the
    // shape.
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    lightFrom(fill, y1, y2, light);
    if (outline > 0) {
        cairo_fill_preserve(cr);
        const Rgb o = shade(fill, 0.62);
        cairo_set_source_rgb(cr, o.r, o.g, o.b);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void Pen::glossy(Rgb fill, double outline) {
    // styled consumes the path, so a copy is kept to clip the sheen to the same shape. The copy
    // belongs to this method and is freed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    styled(fill, outline);
    cairo_save(cr);
    cairo_append_path(cr, path);
    cairo_clip(cr);
    const double w = x2 - x1, h = y2 - y1;
    cairo_new_path(cr);
    cairo_save(cr);
    // The sheen's ellipse spans from 4 percent of the height above the shape to 36 percent down
    // it; the clip cuts off what sticks out.
    cairo_translate(cr, x1 + w * 0.5, y1 + h * 0.16);
    cairo_scale(cr, w * 0.42, h * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_path_destroy(path);
}

void Pen::flat(Rgb c, double a) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
    cairo_fill(cr);
}
void Pen::stroke(Rgb c, double w, double a) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}
void Pen::strokeKeep(Rgb c, double w, double a) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
    cairo_set_line_width(cr, w);
    cairo_stroke_preserve(cr);
}
// Beyond r the outer colour and alpha go on, so a path larger than the circle is still filled to
// its edge.
void Pen::radial(Rgb in, double ia, Rgb out, double oa, double cx, double cy, double r) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, in.r, in.g, in.b, ia);
    cairo_pattern_add_color_stop_rgba(g, 1, out.r, out.g, out.b, oa);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_fill(cr);
}

void Pen::rect(double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
}
void Pen::roundRect(double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corner arcs overlap; at the limit the
    // ends become half circles.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}
void Pen::ellipse(double cx, double cy, double rx, double ry) {
    // Scaling by zero would put the cairo context into an error state, and later drawing with it
    // would do nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Restoring before the path is painted keeps the unit circle's scaling away from a later
    // stroke, whose line would otherwise be thicker one way than the other. The points already
    // added stay where they are.
    cairo_restore(cr);
    cairo_close_path(cr);
}
void Pen::heart(double cx, double cy, double s) {
    const double h = s / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + h * 0.95);
    cairo_curve_to(cr, cx - h * 1.3, cy + h * 0.1, cx - h * 1.1, cy - h * 1.05, cx, cy - h * 0.45);
    cairo_curve_to(cr, cx + h * 1.1, cy - h * 1.05, cx + h * 1.3, cy + h * 0.1, cx, cy + h * 0.95);
    cairo_close_path(cr);
}
// Corners alternate between r1 and r2, 180 / n degrees apart. With n = 5 and rot = -90 the first
// lies straight up at r1, as y grows downwards, and the next at -54 degrees on r2.
void Pen::star(double cx, double cy, double r1, double r2, int n, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        const double a = (rot + 180.0 * i / n) * kPi / 180.0, r = (i % 2) ? r2 : r1;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}
// Each petal is an ellipse reaching from the centre out to r. They turn the same way, so under
// cairo's default winding rule their overlaps are filled too.
void Pen::flower(double cx, double cy, double r, int petals, double rot) {
    for (int i = 0; i < petals; ++i) {
        const double a = (rot + 360.0 * i / petals) * kPi / 180.0;
        cairo_save(cr);
        cairo_translate(cr, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a));
        cairo_rotate(cr, a);
        cairo_scale(cr, r * 0.5, r * 0.32);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
    }
}
void Pen::drop(double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r * 1.6);
    cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.9, cx + r, cy - r * 0.4, cx + r, cy + r * 0.1);
    cairo_arc(cr, cx, cy + r * 0.1, r, 0, kPi);
    cairo_curve_to(cr, cx - r, cy - r * 0.4, cx - r * 0.4, cy - r * 0.9, cx, cy - r * 1.6);
    cairo_close_path(cr);
}
void Pen::poly(const std::vector<Pt>& pts, bool smooth) {
    if (pts.size() < 2) return;
    cairo_new_sub_path(cr);
    if (!smooth) {
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i)
            cairo_line_to(cr, pts[i].x, pts[i].y);
        cairo_close_path(cr);
        return;
    }
    // Closed Catmull-Rom spline through the points, as cubic Beziers.
    const size_t n = pts.size();
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 0; i < n; ++i) {
        const Pt& p0 = pts[(i + n - 1) % n];
        const Pt& p1 = pts[i];
        const Pt& p2 = pts[(i + 1) % n];
        const Pt& p3 = pts[(i + 2) % n];
        // Each control point lies a sixth of the distance between a point's neighbours away from
        // it. For the square (0,0), (6,0), (6,6), (0,6) the first side gets the controls (1,-1)
        // and (5,-1), so it bulges outwards while still passing through both corners.
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

void Pen::text(const std::string& s, double cx, double cy, double size, Rgb c, bool bold) {
    cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Centres the ink, not the advance width: with width 40, bearing 2 and cx 100 the text starts
    // at 78 and its ink covers 80 to 120.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_show_text(cr, s.c_str());
    cairo_new_path(cr);
}
void Pen::outlinedText(const std::string& s, double cx, double cy, double size, Rgb fill,
                       Rgb outline, double ow) {
    cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, s.c_str());
    cairo_set_source_rgb(cr, outline.r, outline.g, outline.b);
    cairo_set_line_width(cr, ow);
    // Stroked first, so the fill hides the inner half of the line and about ow / 2 shows around
    // the letters.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
    cairo_fill(cr);
}

void blit(Pen& p, cairo_surface_t* src, double x, double y, double scale, double alpha) {
    cairo_save(p.cr);
    // Moving before scaling leaves x and y in the pen's own units. The final restore also puts the
    // pen's earlier source back.
    cairo_translate(p.cr, x, y);
    cairo_scale(p.cr, scale, scale);
    cairo_set_source_surface(p.cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(p.cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(p.cr, alpha);
    cairo_restore(p.cr);
}

// A negative radius picks 28 percent of the shorter side. At 100 x 100 the outline is 4.5 and the
// body runs from 4.5 to 91 down, which leaves room for the shadow below; the glyph's centre,
// 47.75, is the middle of that body and not of the surface.
Surface badge(int w, int h, Rgb fill, Glyph g, double radius) {
    Surface s = makeSurface(w, h);
    Pen p(s);
    const double o = std::max(2.0, std::min(w, h) * 0.045);
    const double r = radius < 0 ? std::min(w, h) * 0.28 : radius;
    // soft drop shadow under the badge
    p.roundRect(o * 1.5, o * 2.5, w - o * 3, h - o * 3, r);
    p.flat(shade(fill, 0.45), 0.25);
    p.roundRect(o, o, w - o * 2, h - o * 3, r);
    p.glossy(fill, o);
    drawGlyph(p, g, w / 2.0, (h - o) / 2.0, std::min(w, h) * 0.55, shade(fill, 0.55));
    return s;
}

}  // namespace assetgen
