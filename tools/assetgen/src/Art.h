// The house style and the drawing toolkit shared by every picture of the pack.
//
// Every picture is drawn with cairo into an ARGB surface. The style is fixed here so that
// the whole pack looks like one storybook: pastel fills lit gently from above, outlined
// with a darker shade of their own colour, rounded shapes. Randomness comes only from Rng
// seeded by the file name, so two runs give identical files.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hsv(double hueDeg, double s, double v);
Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double f);  // multiply towards black (f < 1 darker)
Rgb tint(Rgb c, double t);   // move towards white by t
Rgb pastel(int index);       // the storybook palette, index wraps
Rgb vivid(int index);        // stronger colours for small details, index wraps

// splitmix64: small, fast and the same on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : _s(seed) {}
    explicit Rng(const std::string& name);
    uint64_t next();
    double uniform();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t _s;
};

using Surface = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;
// w x h design units; while a DrawScale lives on the thread, that many pixels a unit.
Surface makeSurface(int w, int h);
// Design units (pixels over the surface's device scale).
int widthOf(const Surface& s);
int heightOf(const Surface& s);

// A picture drawn finer than its design size, for a phone's pixels: the surfaces made on this
// thread while it lives have `scale` pixels per design unit (cairo's device scale), so every
// drawing stays in design units. Reading pixels by hand assumes one a unit: not in its scope.
class DrawScale {
public:
    explicit DrawScale(double scale);
    ~DrawScale();
    DrawScale(const DrawScale&) = delete;
    DrawScale& operator=(const DrawScale&) = delete;

private:
    double _previous;
};

struct Pt {
    double x, y;
};

// A cairo context with the house style's operations. Path helpers add to the current
// path; styled/flat/stroke consume it.
class Pen {
public:
    explicit Pen(const Surface& s);
    explicit Pen(cairo_surface_t* s);
    ~Pen();
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    cairo_t* cr;

    // Fill lit from above, then a darker outline of the same colour.
    void styled(Rgb fill, double outline = 4.0, double light = 0.35);
    // The source becomes that light over the rows y1 to y2 (what styled fills a shape with
    // over its own height), for a piece that must match a larger shape it lies on.
    void lightFrom(Rgb fill, double y1, double y2, double light);
    // Like styled, plus a soft white sheen over the upper part of the shape.
    void glossy(Rgb fill, double outline = 4.0);
    void flat(Rgb c, double alpha = 1.0);
    void stroke(Rgb c, double width, double alpha = 1.0);
    void strokeKeep(Rgb c, double width, double alpha = 1.0);
    void radial(Rgb inner, double innerAlpha, Rgb outer, double outerAlpha, double cx, double cy,
                double r);  // fills the current path with a radial gradient

    void save() { cairo_save(cr); }
    void restore() { cairo_restore(cr); }
    void translate(double x, double y) { cairo_translate(cr, x, y); }
    void scale(double x, double y) { cairo_scale(cr, x, y); }
    void rotate(double rad) { cairo_rotate(cr, rad); }

    void rect(double x, double y, double w, double h);
    void roundRect(double x, double y, double w, double h, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    void circle(double cx, double cy, double r) { ellipse(cx, cy, r, r); }
    void heart(double cx, double cy, double size);
    void star(double cx, double cy, double r1, double r2, int points, double rotDeg = -90);
    void flower(double cx, double cy, double r, int petals, double rotDeg = 0);
    void drop(double cx, double cy, double r);  // tip up
    void poly(const std::vector<Pt>& pts, bool smooth = false);
    void moveTo(double x, double y) { cairo_move_to(cr, x, y); }
    void lineTo(double x, double y) { cairo_line_to(cr, x, y); }
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
        cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
    }
    void close() { cairo_close_path(cr); }

    // Centred text in the sheet font (labels of sheets and the few words on pictures).
    void text(const std::string& s, double cx, double cy, double size, Rgb c, bool bold = true);
    void outlinedText(const std::string& s, double cx, double cy, double size, Rgb fill,
                      Rgb outline, double outlineWidth);
};

// Paints `src` onto the pen at (x, y) with uniform scale.
void blit(Pen& p, cairo_surface_t* src, double x, double y, double scale = 1.0, double alpha = 1.0);

// Small pictorial icons shared by buttons, badges and catalogue fallbacks, drawn
// centred at (cx, cy) to fit a box of `size`.
enum class Glyph {
    Star,
    Heart,
    Play,
    Next,
    Back,
    Home,
    Speaker,
    SpeakerOff,
    Check,
    Cross,
    Camera,
    Download,
    Trash,
    Refresh,
    Close,
    Gift,
    Ring,
    Flower,
    Bow,
    Crown,
    Cake,
    Card,
    Brush,
    Drop,
    Sparkle,
    Dress,
    Suit,
    Hair,
    Veil,
    Glove,
    Necklace,
    Necktie,
    Brooch,
    Shoe,
    Leaf,
    Bell,
    Dove,
    Plus
};
void drawGlyph(Pen& p, Glyph g, double cx, double cy, double size, Rgb colour);

// A rounded, top-lit pastel badge holding a glyph: the generic look of a button.
Surface badge(int w, int h, Rgb fill, Glyph g, double radius = -1);

}  // namespace assetgen
