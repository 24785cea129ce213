/*
 * Draws the symbol picked by a Glyph value as vector paths, in a square of side s around (cx, cy).
 * One switch holds the shapes: a case lays an outline on the Pen's current path and paints it,
 * going from back to front where there are several layers. Cases that break leave their last path
 * unpainted for the shared finish call at the end, while cases that return have painted everything
 * themselves. The path lives in the Pen's cairo context, so one layer must be painted before the
 * next is laid down.
 */
#include <cmath>

#include "Art.h"

namespace assetgen {

namespace {
// Defined here because standard C++ does not promise M_PI in <cmath>.
constexpr double kPi = 3.14159265358979323846;

// Paints the pending path. The outline is 5% of s but never thinner than 1.5: s = 100 gives 5,
// while anything below s = 30 gets 1.5. Some callers pass a reduced s to get a thinner line on
// small parts; this changes the outline only, not the shape.
void finish(Pen& p, Rgb c, double s) {
    // Glyphs are filled with their colour, lit from above, and outlined in a darker shade.
    p.styled(c, std::max(1.5, s * 0.05), 0.3);
}
}  // namespace

// s is the full edge length and h half of it, so offsets are written as fractions of h from the
// centre, with y growing downwards. c is the main colour; some glyphs add accents in fixed colours
// that ignore c.
void drawGlyph(Pen& p, Glyph g, double cx, double cy, double s, Rgb c) {
    const double h = s / 2;
    cairo_t* cr = p.cr;
    // Drops any path the caller left behind. Otherwise it would be painted with the first layer,
    // and the cases that open with cairo_arc would get a line from the old current point to the
    // start of the arc.
    cairo_new_path(cr);
    switch (g) {
        case Glyph::Star:
            p.star(cx, cy, h, h * 0.45, 5);
            break;
        case Glyph::Heart:
            p.heart(cx, cy + h * 0.05, s * 0.95);
            break;
        case Glyph::Play:
            p.poly({{cx - h * 0.55, cy - h * 0.75},
                    {cx + h * 0.8, cy},
                    {cx - h * 0.55, cy + h * 0.75}});
            break;
        case Glyph::Next:
        case Glyph::Back: {
            // d mirrors the arrow left to right, so both directions share one point list. With cx
            // = 100 and h = 50 the tip lies at 142.5 for Next and at 57.5 for Back.
            const double d = g == Glyph::Next ? 1 : -1;
            p.poly({{cx - d * h * 0.8, cy - h * 0.3},
                    {cx + d * h * 0.05, cy - h * 0.3},
                    {cx + d * h * 0.05, cy - h * 0.75},
                    {cx + d * h * 0.85, cy},
                    {cx + d * h * 0.05, cy + h * 0.75},
                    {cx + d * h * 0.05, cy + h * 0.3},
                    {cx - d * h * 0.8, cy + h * 0.3}});
            break;
        }
        case Glyph::Home:
            p.poly({{cx, cy - h * 0.85},
                    {cx + h * 0.85, cy - h * 0.05},
                    {cx + h * 0.6, cy - h * 0.05},
                    {cx + h * 0.6, cy + h * 0.8},
                    {cx - h * 0.6, cy + h * 0.8},
                    {cx - h * 0.6, cy - h * 0.05},
                    {cx - h * 0.85, cy - h * 0.05}});
            finish(p, c, s);
            // The door is a layer of its own in a darker shade, so the house has to be painted
            // first. The return then skips the shared finish, as nothing is left to paint.
            p.roundRect(cx - h * 0.18, cy + h * 0.25, h * 0.36, h * 0.55, h * 0.1);
            p.flat(shade(c, 0.6));
            return;
        case Glyph::Speaker:
        case Glyph::SpeakerOff:
            p.poly({{cx - h * 0.8, cy - h * 0.3},
                    {cx - h * 0.4, cy - h * 0.3},
                    {cx + h * 0.1, cy - h * 0.75},
                    {cx + h * 0.1, cy + h * 0.75},
                    {cx - h * 0.4, cy + h * 0.3},
                    {cx - h * 0.8, cy + h * 0.3}});
            finish(p, c, s);
            if (g == Glyph::Speaker) {
                for (int i = 1; i <= 2; ++i) {
                    // cairo_arc joins its start to an existing current point with a straight line,
                    // so each wave starts on an empty path. The waves are centred on the front
                    // edge of the cone with radii 0.35h and 0.7h, and open about 46 degrees to
                    // either side of the rightward axis.
                    cairo_new_path(cr);
                    cairo_arc(cr, cx + h * 0.1, cy, h * 0.35 * i, -0.8, 0.8);
                    p.stroke(shade(c, 0.7), s * 0.08);
                }
            } else {
                // The muted form puts a small cross where the waves would be, in a fixed red
                // whatever c is.
                p.moveTo(cx + h * 0.35, cy - h * 0.35);
                p.lineTo(cx + h * 0.85, cy + h * 0.35);
                p.moveTo(cx + h * 0.85, cy - h * 0.35);
                p.lineTo(cx + h * 0.35, cy + h * 0.35);
                p.stroke({0.85, 0.3, 0.35}, s * 0.1);
            }
            return;
        case Glyph::Check:
            p.moveTo(cx - h * 0.65, cy);
            p.lineTo(cx - h * 0.15, cy + h * 0.5);
            p.lineTo(cx + h * 0.7, cy - h * 0.55);
            // An open line has no area to fill, so the outline is imitated by stroking the same
            // path twice: dark and wide, then c and narrower. At s = 100 the widths are 26 and 16,
            // which leaves a rim of 5 on each side, the same as finish gives.
            p.stroke(shade(c, 0.62), s * 0.26);
            p.moveTo(cx - h * 0.65, cy);
            p.lineTo(cx - h * 0.15, cy + h * 0.5);
            p.lineTo(cx + h * 0.7, cy - h * 0.55);
            p.stroke(c, s * 0.16);
            return;
        case Glyph::Cross:
        case Glyph::Close:
            // Pass 0 lays the wide dark stroke and pass 1 the narrower one in c on top. Swapping
            // the order would hide the coloured stroke. Both arms go into one path per pass, so no
            // dark rim cuts across the middle.
            for (int pass = 0; pass < 2; ++pass) {
                p.moveTo(cx - h * 0.55, cy - h * 0.55);
                p.lineTo(cx + h * 0.55, cy + h * 0.55);
                p.moveTo(cx + h * 0.55, cy - h * 0.55);
                p.lineTo(cx - h * 0.55, cy + h * 0.55);
                p.stroke(pass ? c : shade(c, 0.62), s * (pass ? 0.16 : 0.26));
            }
            return;
        case Glyph::Plus:
            for (int pass = 0; pass < 2; ++pass) {
                p.moveTo(cx - h * 0.6, cy);
                p.lineTo(cx + h * 0.6, cy);
                p.moveTo(cx, cy - h * 0.6);
                p.lineTo(cx, cy + h * 0.6);
                p.stroke(pass ? c : shade(c, 0.62), s * (pass ? 0.16 : 0.26));
            }
            return;
        case Glyph::Camera:
            p.roundRect(cx - h * 0.85, cy - h * 0.45, h * 1.7, h * 1.15, h * 0.22);
            p.roundRect(cx - h * 0.35, cy - h * 0.7, h * 0.7, h * 0.35, h * 0.1);
            finish(p, c, s);
            p.circle(cx, cy + h * 0.12, h * 0.38);
            p.styled(tint(c, 0.7), s * 0.04);
            p.circle(cx, cy + h * 0.12, h * 0.18);
            p.flat(shade(c, 0.5));
            return;
        case Glyph::Download:
            p.poly({{cx - h * 0.25, cy - h * 0.8},
                    {cx + h * 0.25, cy - h * 0.8},
                    {cx + h * 0.25, cy - h * 0.05},
                    {cx + h * 0.6, cy - h * 0.05},
                    {cx, cy + h * 0.55},
                    {cx - h * 0.6, cy - h * 0.05},
                    {cx - h * 0.25, cy - h * 0.05}});
            p.roundRect(cx - h * 0.8, cy + h * 0.62, h * 1.6, h * 0.22, h * 0.1);
            break;
        case Glyph::Trash:
            p.roundRect(cx - h * 0.55, cy - h * 0.45, h * 1.1, h * 1.25, h * 0.15);
            p.roundRect(cx - h * 0.75, cy - h * 0.7, h * 1.5, h * 0.22, h * 0.1);
            p.roundRect(cx - h * 0.2, cy - h * 0.85, h * 0.4, h * 0.2, h * 0.08);
            break;
        case Glyph::Refresh:
            // The arc runs 4.8 radians, about 275 degrees, and leaves its gap on the left. The
            // second arc relies on the stroke having emptied the path.
            cairo_arc(cr, cx, cy, h * 0.6, -2.6, 2.2);
            p.stroke(shade(c, 0.62), s * 0.24);
            cairo_arc(cr, cx, cy, h * 0.6, -2.6, 2.2);
            p.stroke(c, s * 0.15);
            // The arrowhead sits over the start of the arc, at about (-0.51h, -0.31h) from the
            // centre, and hides that end of the line. It is left for the shared finish.
            p.poly({{cx - h * 0.95, cy - h * 0.55},
                    {cx - h * 0.2, cy - h * 0.45},
                    {cx - h * 0.6, cy + h * 0.05}});
            break;
        case Glyph::Gift:
            p.roundRect(cx - h * 0.75, cy - h * 0.2, h * 1.5, h * 1.0, h * 0.12);
            finish(p, c, s);
            p.rect(cx - h * 0.12, cy - h * 0.2, h * 0.24, h * 1.0);
            p.flat(tint(c, 0.7));
            // Two hearts side by side form the bow. Passing 0.6 of s thins their outline, from 5
            // to 3 at s = 100.
            p.heart(cx - h * 0.3, cy - h * 0.45, h * 0.6);
            p.heart(cx + h * 0.3, cy - h * 0.45, h * 0.6);
            finish(p, tint(c, 0.5), s * 0.6);
            return;
        case Glyph::Ring:
            cairo_arc(cr, cx, cy + h * 0.2, h * 0.55, 0, 2 * kPi);
            p.stroke(shade(c, 0.62), s * 0.2);
            cairo_arc(cr, cx, cy + h * 0.2, h * 0.55, 0, 2 * kPi);
            p.stroke(c, s * 0.12);
            // The stone comes last so that it covers the top of the band: its lower tip at -0.2h
            // reaches below the centre line of the band there, at 0.2h - 0.55h = -0.35h.
            p.poly(
                {{cx - h * 0.3, cy - h * 0.55}, {cx + h * 0.3, cy - h * 0.55}, {cx, cy - h * 0.2}});
            p.styled({0.75, 0.9, 1.0}, s * 0.04);
            return;
        case Glyph::Flower:
            p.flower(cx, cy, h * 0.95, 5, -90);
            finish(p, c, s);
            p.circle(cx, cy, h * 0.28);
            p.styled({1.0, 0.85, 0.4}, s * 0.04);
            return;
        case Glyph::Bow:
            p.poly({{cx, cy}, {cx - h * 0.9, cy - h * 0.55}, {cx - h * 0.9, cy + h * 0.55}}, false);
            p.poly({{cx, cy}, {cx + h * 0.9, cy - h * 0.55}, {cx + h * 0.9, cy + h * 0.55}}, false);
            finish(p, c, s);
            // The knot hides the point where the two loops meet, so it must be painted after them;
            // the shared finish does that.
            p.circle(cx, cy, h * 0.22);
            break;
        case Glyph::Crown:
            p.poly({{cx - h * 0.8, cy + h * 0.55},
                    {cx - h * 0.85, cy - h * 0.45},
                    {cx - h * 0.4, cy},
                    {cx, cy - h * 0.7},
                    {cx + h * 0.4, cy},
                    {cx + h * 0.85, cy - h * 0.45},
                    {cx + h * 0.8, cy + h * 0.55}});
            break;
        case Glyph::Cake:
            p.roundRect(cx - h * 0.8, cy + h * 0.05, h * 1.6, h * 0.7, h * 0.12);
            p.roundRect(cx - h * 0.55, cy - h * 0.5, h * 1.1, h * 0.6, h * 0.12);
            finish(p, c, s);
            p.heart(cx, cy - h * 0.72, h * 0.4);
            p.styled({0.95, 0.45, 0.55}, s * 0.03);
            return;
        case Glyph::Card:
            p.roundRect(cx - h * 0.85, cy - h * 0.6, h * 1.7, h * 1.2, h * 0.12);
            finish(p, c, s);
            p.heart(cx, cy, h * 0.6);
            p.styled({0.95, 0.45, 0.55}, s * 0.03);
            return;
        case Glyph::Brush:
            // The brush is built upright around the origin and then turned 0.7 radians, about 40
            // degrees clockwise, so its tip points to the upper right. The restore before the
            // return is required, or whatever is drawn next would be shifted and turned too.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, 0.7);
            p.roundRect(-h * 0.12, -h * 0.2, h * 0.24, h * 1.0, h * 0.1);
            finish(p, shade(c, 0.85), s);
            p.drop(0, -h * 0.35, h * 0.25);
            finish(p, c, s);
            cairo_restore(cr);
            return;
        case Glyph::Drop:
            p.drop(cx, cy + h * 0.25, h * 0.55);
            break;
        case Glyph::Sparkle:
            p.star(cx, cy, h, h * 0.18, 4, -90);
            p.star(cx + h * 0.55, cy - h * 0.55, h * 0.35, h * 0.08, 4, -90);
            break;
        case Glyph::Dress:
            p.moveTo(cx - h * 0.22, cy - h * 0.8);
            p.lineTo(cx + h * 0.22, cy - h * 0.8);
            p.lineTo(cx + h * 0.16, cy - h * 0.2);
            p.curveTo(cx + h * 0.5, cy + h * 0.1, cx + h * 0.85, cy + h * 0.55, cx + h * 0.9,
                      cy + h * 0.85);
            p.curveTo(cx + h * 0.3, cy + h * 0.95, cx - h * 0.3, cy + h * 0.95, cx - h * 0.9,
                      cy + h * 0.85);
            p.curveTo(cx - h * 0.85, cy + h * 0.55, cx - h * 0.5, cy + h * 0.1, cx - h * 0.16,
                      cy - h * 0.2);
            p.close();
            finish(p, c, s);
            // The sash covers the waist at -0.2h and is wider than it, 0.48h against 0.32h, so it
            // sticks out on both sides.
            p.roundRect(cx - h * 0.24, cy - h * 0.28, h * 0.48, h * 0.14, h * 0.06);
            p.styled({0.95, 0.55, 0.65}, s * 0.03);
            return;
        case Glyph::Suit:
            p.poly({{cx - h * 0.7, cy - h * 0.65},
                    {cx - h * 0.15, cy - h * 0.8},
                    {cx, cy - h * 0.3},
                    {cx + h * 0.15, cy - h * 0.8},
                    {cx + h * 0.7, cy - h * 0.65},
                    {cx + h * 0.65, cy + h * 0.85},
                    {cx - h * 0.65, cy + h * 0.85}});
            finish(p, c, s);
            p.poly({{cx - h * 0.12, cy - h * 0.55},
                    {cx + h * 0.12, cy - h * 0.55},
                    {cx, cy + h * 0.2}});
            p.styled({0.9, 0.4, 0.5}, s * 0.03);
            return;
        case Glyph::Hair:
            p.ellipse(cx, cy - h * 0.1, h * 0.75, h * 0.7);
            p.ellipse(cx - h * 0.55, cy + h * 0.35, h * 0.3, h * 0.5);
            p.ellipse(cx + h * 0.55, cy + h * 0.35, h * 0.3, h * 0.5);
            finish(p, c, s);
            // The face goes over the three joined hair ellipses, leaving them visible as a frame
            // around it.
            p.ellipse(cx, cy + h * 0.15, h * 0.45, h * 0.45);
            p.styled({1.0, 0.88, 0.8}, s * 0.03);
            return;
        case Glyph::Veil:
            p.moveTo(cx, cy - h * 0.85);
            p.curveTo(cx + h * 0.9, cy - h * 0.5, cx + h * 0.9, cy + h * 0.5, cx + h * 0.7,
                      cy + h * 0.85);
            p.lineTo(cx - h * 0.7, cy + h * 0.85);
            p.curveTo(cx - h * 0.9, cy + h * 0.5, cx - h * 0.9, cy - h * 0.5, cx, cy - h * 0.85);
            p.close();
            finish(p, c, s);
            p.circle(cx, cy - h * 0.7, h * 0.2);
            p.styled({1.0, 0.8, 0.85}, s * 0.03);
            return;
        case Glyph::Glove:
            p.roundRect(cx - h * 0.45, cy - h * 0.2, h * 0.9, h * 1.05, h * 0.25);
            // Four fingers of width 0.21h at steps of 0.23h leave narrow gaps, and the last ends
            // at -0.45h + 0.69h + 0.21h = 0.45h, flush with the palm. The comparison counts as 0
            // or 1, so the outer two start 0.15h lower. All reach below the palm's top edge at
            // -0.2h, which leaves no break.
            for (int i = 0; i < 4; ++i)
                p.roundRect(cx - h * 0.45 + i * h * 0.23,
                            cy - h * 0.8 + (i == 0 || i == 3) * h * 0.15, h * 0.21, h * 0.8,
                            h * 0.1);
            p.roundRect(cx + h * 0.3, cy - h * 0.1, h * 0.5, h * 0.22, h * 0.1);
            break;
        case Glyph::Necklace:
            // With y downwards, angles between 0 and pi trace the lower half of the circle, so the
            // chain hangs.
            cairo_arc(cr, cx, cy - h * 0.3, h * 0.7, 0.2, kPi - 0.2);
            p.stroke(shade(c, 0.62), s * 0.08);
            for (int i = 0; i < 7; ++i) {
                // Seven beads need six steps, hence the division by 6. They run from 0.35 to pi -
                // 0.35, just inside the chain's ends, and bead 3 lands on pi / 2, the lowest
                // point.
                const double a = 0.35 + (kPi - 0.7) * i / 6;
                p.circle(cx + h * 0.7 * std::cos(a), cy - h * 0.3 + h * 0.7 * std::sin(a), h * 0.1);
            }
            finish(p, tint(c, 0.4), s * 0.6);
            p.drop(cx, cy + h * 0.62, h * 0.2);
            break;
        case Glyph::Necktie:
            p.poly({{cx - h * 0.2, cy - h * 0.85},
                    {cx + h * 0.2, cy - h * 0.85},
                    {cx + h * 0.1, cy - h * 0.55},
                    {cx + h * 0.32, cy + h * 0.55},
                    {cx, cy + h * 0.85},
                    {cx - h * 0.32, cy + h * 0.55},
                    {cx - h * 0.1, cy - h * 0.55}});
            break;
        case Glyph::Brooch:
            p.flower(cx, cy, h * 0.9, 8, 0);
            finish(p, tint(c, 0.3), s);
            p.circle(cx, cy, h * 0.45);
            break;
        case Glyph::Shoe:
            p.moveTo(cx - h * 0.85, cy + h * 0.4);
            p.curveTo(cx - h * 0.85, cy - h * 0.2, cx - h * 0.55, cy - h * 0.3, cx - h * 0.3,
                      cy - h * 0.3);
            p.curveTo(cx, cy - h * 0.1, cx + h * 0.6, cy, cx + h * 0.85, cy + h * 0.2);
            p.lineTo(cx + h * 0.85, cy + h * 0.45);
            p.lineTo(cx - h * 0.85, cy + h * 0.45);
            p.close();
            break;
        case Glyph::Leaf:
            p.moveTo(cx - h * 0.8, cy + h * 0.6);
            p.curveTo(cx - h * 0.6, cy - h * 0.6, cx + h * 0.4, cy - h * 0.9, cx + h * 0.85,
                      cy - h * 0.75);
            p.curveTo(cx + h * 0.7, cy + h * 0.2, cx, cy + h * 0.8, cx - h * 0.8, cy + h * 0.6);
            p.close();
            break;
        case Glyph::Bell:
            p.moveTo(cx - h * 0.75, cy + h * 0.55);
            p.curveTo(cx - h * 0.55, cy + h * 0.3, cx - h * 0.65, cy - h * 0.75, cx, cy - h * 0.75);
            p.curveTo(cx + h * 0.65, cy - h * 0.75, cx + h * 0.55, cy + h * 0.3, cx + h * 0.75,
                      cy + h * 0.55);
            p.close();
            finish(p, c, s);
            // The clapper begins about level with the rim at 0.55h and hangs below it. The bell is
            // already painted, so the clapper gets its own outline from the shared finish.
            p.circle(cx, cy + h * 0.7, h * 0.16);
            break;
        case Glyph::Dove:
            // body and tail, a raised wing, the head with a small beak
            p.moveTo(cx - h * 0.85, cy + h * 0.05);
            p.curveTo(cx - h * 0.4, cy + h * 0.55, cx + h * 0.35, cy + h * 0.5, cx + h * 0.5, cy);
            p.curveTo(cx + h * 0.3, cy - h * 0.05, cx - h * 0.3, cy - h * 0.1, cx - h * 0.85,
                      cy + h * 0.05);
            p.close();
            p.circle(cx + h * 0.55, cy - h * 0.15, h * 0.22);
            finish(p, c, s);
            // The wing is painted separately after the body, in a lighter tint, so that its
            // outline stays visible where the two overlap.
            p.moveTo(cx - h * 0.2, cy);
            p.curveTo(cx - h * 0.5, cy - h * 0.6, cx - h * 0.1, cy - h * 0.9, cx + h * 0.2,
                      cy - h * 0.8);
            p.curveTo(cx + h * 0.1, cy - h * 0.4, cx + h * 0.05, cy - h * 0.1, cx - h * 0.2, cy);
            p.close();
            finish(p, tint(c, 0.4), s);
            p.poly({{cx + h * 0.75, cy - h * 0.2},
                    {cx + h * 0.95, cy - h * 0.12},
                    {cx + h * 0.75, cy - h * 0.06}});
            p.styled({1.0, 0.75, 0.4}, s * 0.02);
            p.circle(cx + h * 0.6, cy - h * 0.2, h * 0.04);
            p.flat({0.2, 0.2, 0.3});
            return;
    }
    // Reached by the cases that break, each with its last shape still pending. A new case must
    // either do the same or paint everything and return.
    finish(p, c, s);
}

}  // namespace assetgen
