// The card screen: four card shapes in the 717x624 canvas, backgrounds clipped to them,
// the colour bases the brush paints, extras and stickers.
#include <cmath>
#include <functional>

#include "Pack.h"
#include "Tables.h"

namespace assetgen {

namespace {
// Turns picture names into painted card art. addCardRules ties name patterns to painters, and the
// numbers captured from a name pick the case in a painter's switch, which hands back a finished
// Surface. shapePath only lays an outline: cardShape fills it, while colourBase fills it, clips to
// it and finally cuts a shrunken copy out of it. background lets many of its cases leave a path
// pending for one shared fill at the end. Most icons call the full-size painters and shrink the
// result, so a change to a picture reaches its icon too.
constexpr double kPi = 3.14159265358979323846;
// Shapes, backgrounds and colour bases share this size so that they can be laid over each other at
// (0, 0) without scaling. Much is derived from it, but some measures are plain numbers, such as
// the arch's 230, the heart's 600 and the sunburst's radius, and would not follow a change.
constexpr int kW = 717, kH = 624;

// Adds the outline to the current path and paints nothing, leaving the caller to fill, clip or
// cut. It obeys the transform in force, which colourBase uses to get a smaller copy. A number
// other than 0 to 2 gives the heart.
void shapePath(Pen& p, int c) {
    switch (c) {
        case 0:
            p.roundRect(24, 24, kW - 48, kH - 48, 48);
            break;
        case 1: {  // scalloped edge
            // Circles of radius 30 sit on the rectangle's edge, 597 / 12 = 49.75 apart across and
            // 504 / 10 = 50.4 apart down, so neighbours overlap and leave no gap. They reach to 30
            // pixels from the canvas edge.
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
            // The control points at y 10 only pull the curve: its top is at (230 + 3 * 10 + 3 * 10
            // + 230) / 8 = 65.
            cairo_curve_to(p.cr, 30, 10, kW - 30, 10, kW - 30, 230);
            p.lineTo(kW - 30, kH - 30);
            p.close();
            break;
        default:
            p.heart(kW / 2.0, kH / 2.0 - 4, 600);  // whole inside the canvas
            break;
    }
}

Surface cardShape(int c) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    // The scalloped shape is made of overlapping pieces in one path. The winding rule fills them
    // as one area, where even-odd would leave holes in the overlaps.
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_WINDING);
    shapePath(p, c);
    p.styled(hsv(35, 0.08, 1.0), 6, 0.3);
    return s;
}

// Twenty backgrounds, each a pattern of its own.
Surface background(int i) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    // The icon rule for backgrounds repeats the base expression for its border, so the two must
    // change together.
    const Rgb base = tint(pastel(i * 5), 0.45), ink = tint(pastel(i * 5 + 3), 0.1);
    p.rect(0, 0, kW, kH);
    p.flat(base);
    // The generator is local and seeded from the background's number, so what one background draws
    // does not depend on which were painted before it.
    Rng rng("bk" + std::to_string(i));
    // Calls mark on a staggered lattice: odd rows start half a step in, so with step 60 the row at
    // y 0 starts at x 0 and the row at y 60 at x 30. It runs up to a step past the right and
    // bottom edges, so that marks cut by the border are still drawn.
    auto grid = [&](double step, const std::function<void(double, double)>& mark) {
        for (double y = 0; y < kH + step; y += step)
            for (double x = (static_cast<int>(y / step) % 2) * step / 2; x < kW + step; x += step)
                mark(x, y);
    };
    switch (i) {
        case 0: grid(60, [&](double x, double y) { p.circle(x, y, 10); }); break;
        case 1: grid(64, [&](double x, double y) { p.heart(x, y, 26); }); break;
        case 2: grid(70, [&](double x, double y) { p.flower(x, y, 22, 5, rng.range(0, 70)); }); break;
        case 3: grid(64, [&](double x, double y) { p.star(x, y, 13, 5.5, 5); }); break;
        case 4:  // gingham
            // Both sets of bars stay in one path and get a single fill, so the crossings come out
            // no darker than the bars. The plaid below fills twice to get the opposite.
            for (int x = 0; x < kW; x += 60) p.rect(x, 0, 30, kH);
            for (int y = 0; y < kH; y += 60) p.rect(0, y, kW, 30);
            break;
        case 5: for (int x = 0; x < kW; x += 48) p.rect(x, 0, 20, kH); break;
        case 6:  // diagonal stripes
            // Each stripe moves right by kH on its way down, a slope of 45 degrees. Starting at
            // -kH makes the first one reach x 0 at the bottom, which covers the lower left corner.
            for (int x = -kH; x < kW; x += 56) p.poly({{double(x), 0}, {x + 24.0, 0}, {x + 24.0 + kH, double(kH)}, {double(x) + kH, double(kH)}});
            break;
        case 7:  // waves
            for (int y = 20; y < kH; y += 50) {
                // Each wave is stroked as an open line, in steps of 8 pixels; one full wave is 2 *
                // pi * 30, about 188 pixels long. Left to the fill at the end, the line would be
                // closed into a solid area.
                cairo_move_to(p.cr, 0, y);
                for (int x = 0; x <= kW; x += 8) cairo_line_to(p.cr, x, y + 10 * std::sin(x / 30.0));
                p.stroke(ink, 8, 0.6);
            }
            break;
        case 8:  // confetti
            for (int k = 0; k < 220; ++k) {
                p.save();
                // Moving before turning lets the strip, drawn round the origin, spin about its own
                // middle.
                p.translate(rng.range(0, kW), rng.range(0, kH));
                p.rotate(rng.range(0, kPi));
                p.rect(-7, -3, 14, 6);
                p.flat(pastel(k), 0.8);
                p.restore();
            }
            break;
        case 9:  // plaid
            for (int x = 0; x < kW; x += 90) p.rect(x, 0, 36, kH);
            // Filling the two directions separately at 0.3 darkens the crossings to 1 - 0.7 * 0.7
            // = 0.51. The thin lines that follow start at 18, halfway across the 36-wide bands,
            // and are left for the fill at the end.
            p.flat(ink, 0.3);
            for (int y = 0; y < kH; y += 90) p.rect(0, y, kW, 36);
            p.flat(ink, 0.3);
            for (int x = 18; x < kW; x += 90) p.rect(x, 0, 4, kH);
            for (int y = 18; y < kH; y += 90) p.rect(0, y, kW, 4);
            break;
        case 10:  // scales
            for (int y = 0; y < kH + 40; y += 36)
                for (int x = (y / 36) % 2 * 30; x < kW + 60; x += 60) {
                    // Without a new sub-path cairo would join the previous arc's end to this one's
                    // start. Angles 0 to pi give the lower half, since y grows downwards. The arcs
                    // are 60 wide at a pitch of 60, so they meet end to end, and odd rows shift by
                    // 30.
                    cairo_new_sub_path(p.cr);
                    cairo_arc(p.cr, x, y, 30, 0, kPi);
                }
            p.stroke(ink, 4, 0.7);
            break;
        case 11:  // diamonds
            grid(70, [&](double x, double y) { p.poly({{x, y - 26}, {x + 20, y}, {x, y + 26}, {x - 20, y}}); });
            break;
        case 12:  // clouds
            grid(150, [&](double x, double y) {
                p.circle(x, y, 26), p.circle(x + 28, y - 10, 30), p.circle(x + 56, y, 24);
            });
            break;
        case 13: grid(70, [&](double x, double y) { drawGlyph(p, Glyph::Leaf, x, y, 36, ink); }); break;
        case 14:  // swirls
            grid(100, [&](double x, double y) {
                // With no current point the first cairo_line_to acts as a move, so the swirls stay
                // separate. Each runs from radius 3 to 33 over 30 * 0.45 = 13.5 radians, a little
                // more than two turns.
                cairo_new_sub_path(p.cr);
                for (int a = 0; a <= 30; ++a) cairo_line_to(p.cr, x + (3 + a) * std::cos(a * 0.45), y + (3 + a) * std::sin(a * 0.45));
            });
            p.stroke(ink, 4, 0.7);
            break;
        case 15:  // one big heart in a field of small dots
            grid(40, [&](double x, double y) { p.circle(x, y, 4); });
            // The dots are painted here, lighter, so that only the heart is left in the path for
            // the stronger fill at the end.
            p.flat(ink, 0.5);
            p.heart(kW / 2.0, kH / 2.0, 360);
            break;
        case 16:  // sunburst
            // Twelve wedges of 15 degrees with equal gaps between them. The arc draws the first
            // side from the centre by itself, and radius 600 passes the corners, which lie about
            // 475 from the centre.
            for (int k = 0; k < 24; k += 2) {
                p.moveTo(kW / 2.0, kH / 2.0);
                cairo_arc(p.cr, kW / 2.0, kH / 2.0, 600, k * kPi / 12, (k + 1) * kPi / 12);
                p.close();
            }
            break;
        case 17: grid(110, [&](double x, double y) { drawGlyph(p, Glyph::Dove, x, y, 50, ink); }); break;
        case 18:  // rings
            grid(80, [&](double x, double y) {
                cairo_new_sub_path(p.cr);
                cairo_arc(p.cr, x, y, 22, 0, 2 * kPi);
            });
            p.stroke(ink, 5, 0.7);
            break;
        default:  // a lace frame round a plain middle
            // Rings of radius 18 stand about 18 apart on all four sides, so each passes near its
            // neighbours' centres and the overlaps read as lace. Any number from 19 up lands here,
            // because the rule's pattern sets no upper limit.
            for (int k = 0; k < 40; ++k) {
                const double t = k / 40.0;
                cairo_new_sub_path(p.cr);
                cairo_arc(p.cr, t * kW, 30, 18, 0, 2 * kPi);
                cairo_new_sub_path(p.cr);
                cairo_arc(p.cr, t * kW, kH - 30, 18, 0, 2 * kPi);
            }
            for (int k = 0; k < 34; ++k) {
                const double t = k / 34.0;
                cairo_new_sub_path(p.cr);
                cairo_arc(p.cr, 30, t * kH, 18, 0, 2 * kPi);
                cairo_new_sub_path(p.cr);
                cairo_arc(p.cr, kW - 30, t * kH, 18, 0, 2 * kPi);
            }
            p.stroke({1, 1, 1}, 5, 0.9);
            break;
    }
    // Fills what the chosen case left in the path. Cases that stroke or paint their own marks must
    // finish with an empty path, or they would be covered with ink here as well.
    if (cairo_has_current_point(p.cr)) p.flat(ink, 0.6);
    return s;
}

Surface colourBase(int c, bool second) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_WINDING);
    const Rgb base = cardBase(second ? 1 : 0);
    // Base and pattern are built in a group and painted as one picture; the middle is cut out only
    // after that.
    cairo_push_group(p.cr);
    shapePath(p, c);
    p.flat(base);
    // a border band and a soft pattern, both in shades of the base so that they recolour
    p.save();
    shapePath(p, c);
    // cairo_clip uses up the path, so the pattern starts from an empty one. The pattern's fill has
    // to come before the restore, which lifts the clip again.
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
    // Scales about the canvas centre, not its corner. For shape 0 the left edge moves from 24 to
    // 358.5 - 334.5 * 0.7 = 124 and the top from 24 to 312 - 288 * 0.62 = 133, leaving a band of
    // 100 to 109 pixels. The heart gets its own factors and a cut set 20 lower.
    p.translate(kW / 2.0, kH / 2.0 + (c == 3 ? 20 : 0));
    p.scale(c == 3 ? 0.55 : 0.7, c == 3 ? 0.5 : 0.62);
    p.translate(-kW / 2.0, -kH / 2.0);
    shapePath(p, c);
    // Restoring the transform does not move the outline: cairo transforms points as they are
    // added, and the path is not part of the saved state.
    p.restore();
    p.flat({1, 1, 1}, 1);
    return s;
}

// Card extras and stickers. The twenty extras are each a different thing; the stickers
// are fourteen motifs, plain and on a round badge.
Surface decoration(int i, bool sticker) {
    // Fixed coordinates below assume these sizes: extras are laid out round x 110, stickers round
    // (70, 70).
    const int w = sticker ? 140 : 220, h = sticker ? 140 : 150;
    Surface s = makeSurface(w, h);
    Pen p(s);
    const Rgb col = pastel(i * 7 + (sticker ? 3 : 0));
    if (!sticker) {
        // A frame for a word, which the game draws in it (its captions table), centred at (110, 76).
        auto word = [&](int frame) {
            // The ends are painted first and reach 10 pixels under the body, which covers x 30 to
            // 190, so they look tucked behind it. The body is left in the path for the glossy fill
            // that all three frames share.
            if (frame == 1) {  // a ribbon scroll with folded ends
                p.poly({{8, 56}, {40, 56}, {40, 100}, {8, 100}, {22, 78}});
                p.poly({{212, 56}, {180, 56}, {180, 100}, {212, 100}, {198, 78}});
                p.styled(shade(col, 0.85), 3);
                p.roundRect(30, 46, 160, 62, 10);
            } else if (frame == 2) {  // a cloud
                for (int k = 0; k < 5; ++k) p.circle(50 + k * 30, 76 + (k % 2 ? -14 : 8), 34);
            } else {
                p.roundRect(20, 40, 180, 70, 30);
            }
            p.glossy(col, 4);
        };
        switch (i) {
            case 0:  // ribbon with a bow
                p.roundRect(10, 62, 200, 26, 12);
                p.styled(col, 3);
                drawGlyph(p, Glyph::Bow, 110, 75, 90, col);
                break;
            case 1: {  // a lace trim: a band with eyelets, picots above and scallops below
                const Rgb lace{1, 0.98, 0.95};
                for (int k = 0; k < 8; ++k) {
                    const double x = 26 + k * 24;
                    cairo_new_sub_path(p.cr);
                    cairo_arc(p.cr, x, 86, 13, 0, kPi);
                    cairo_close_path(p.cr);
                    p.styled(lace, 2.5);
                    p.circle(x, 91, 4);
                    p.flat(col);
                }
                for (int k = 0; k < 16; ++k) {
                    p.circle(20 + k * 12, 60, 4);
                    p.styled(lace, 1.5);
                }
                // The band goes on after the scallops and picots to hide the scallops' straight
                // tops at y 86 and the lower part of the picots. The eyelets come last, at the
                // same pitch of 24 as the scallops, so they line up.
                p.roundRect(12, 62, 196, 24, 9);
                p.styled(col, 2.5);
                for (int k = 0; k < 8; ++k) {
                    p.circle(26 + k * 24, 74, 4.5);
                    p.styled(lace, 1.5);
                }
                break;
            }
            case 2:  // flower spray
                for (int k = 0; k < 5; ++k) {
                    p.flower(40 + k * 35, 70 + (k % 2) * 26, 28, 5, k * 15.0);
                    p.styled(k % 2 ? col : pastel(i + k), 2.5);
                }
                break;
            case 3: word(0); break;
            case 4:  // garland of hearts
                for (int k = 0; k < 6; ++k) {
                    p.heart(20 + k * 36, 60 + 20 * std::sin(k * 1.1), 32);
                    p.styled(k % 2 ? col : tint(col, 0.4), 2.5);
                }
                break;
            case 5:  // bunting
                cairo_move_to(p.cr, 6, 30);
                cairo_curve_to(p.cr, 70, 70, 150, 70, 214, 30);
                p.stroke(shade(col, 0.6), 3);
                for (int k = 0; k < 6; ++k) {
                    // A sine follows the cord closely enough to hang the flags on it: the cord is
                    // lowest at y 60, and the top of a flag near the middle is at 36 + 26 * 0.97 -
                    // 4, about 57. The string of stars below works the same way.
                    const double x = 24 + k * 34, y = 36 + 26 * std::sin((k + 0.5) / 6 * kPi);
                    p.poly({{x - 14, y - 4}, {x + 14, y - 4}, {x, y + 30}});
                    p.styled(pastel(k * 2), 2);
                }
                break;
            case 6: word(1); break;
            case 7:  // a string of stars
                cairo_move_to(p.cr, 6, 50);
                cairo_curve_to(p.cr, 70, 110, 150, 110, 214, 50);
                p.stroke(shade(col, 0.6), 2);
                for (int k = 0; k < 5; ++k) {
                    p.star(30 + k * 40, 60 + 28 * std::sin((k + 0.5) / 5 * kPi), 16, 7, 5);
                    p.styled(hsv(48, 0.55, 1.0), 2);
                }
                break;
            case 8:  // a swag of pearls
                for (int k = 0; k <= 20; ++k) {
                    const double t = k / 20.0;
                    p.circle(10 + t * 200, 40 + 60 * std::sin(t * kPi), 6);
                    p.styled({1, 0.98, 0.94}, 1.5, 0.5);
                }
                break;
            case 9:  // a leafy vine
                cairo_move_to(p.cr, 6, 80);
                for (int x = 6; x <= 214; x += 6) cairo_line_to(p.cr, x, 80 + 16 * std::sin(x / 24.0));
                p.stroke(hsv(120, 0.45, 0.6), 4);
                for (int k = 0; k < 8; ++k)
                    drawGlyph(p, Glyph::Leaf, 20 + k * 26, 66 + (k % 2) * 30, 26, hsv(120, 0.4, 0.75));
                break;
            case 10: word(2); break;
            case 11:  // balloons
                for (int k = 0; k < 3; ++k) {
                    // The strings run from one knot and end at y 70, where the balloons painted
                    // afterwards meet them: the outer ones reach down to 80, the raised middle one
                    // to 38 + 32 = 70.
                    cairo_move_to(p.cr, 110, 146);
                    cairo_line_to(p.cr, 70 + k * 40, 70);
                    p.stroke({0.6, 0.6, 0.6}, 2);
                    p.ellipse(70 + k * 40, 48 + (k == 1 ? -10 : 0), 26, 32);
                    p.glossy(pastel(k * 4 + 2), 3);
                }
                break;
            case 12:  // two rings
                for (int k = 0; k < 2; ++k) {
                    // A 13-wide dark stroke under an 8-wide light one leaves a 2.5 pixel edge on
                    // both sides. No new sub-path is begun, so each stroke must leave the path
                    // empty or a line would join the circles.
                    cairo_arc(p.cr, 88 + k * 44, 80, 40, 0, 2 * kPi);
                    p.stroke(shade(hsv(48, 0.6, 1.0), 0.65), 13);
                    cairo_arc(p.cr, 88 + k * 44, 80, 40, 0, 2 * kPi);
                    p.stroke(hsv(48, 0.6, 1.0), 8);
                }
                break;
            case 13:  // two bells with a bow
                drawGlyph(p, Glyph::Bell, 80, 84, 90, hsv(48, 0.6, 1.0));
                drawGlyph(p, Glyph::Bell, 140, 84, 90, hsv(48, 0.6, 1.0));
                drawGlyph(p, Glyph::Bow, 110, 34, 60, col);
                break;
            case 14:  // two doves
                drawGlyph(p, Glyph::Dove, 70, 80, 80, {1, 1, 1});
                p.save();
                // Mirrors the drawing about the middle: x becomes 220 - x, so the dove placed at
                // 70 lands at 150, facing the other.
                p.translate(220, 0);
                p.scale(-1, 1);
                drawGlyph(p, Glyph::Dove, 70, 80, 80, {1, 1, 1});
                p.restore();
                break;
            case 15:  // a heart for the words the game draws on it, centred at (110, 70)
                p.heart(110, 78, 140);
                p.glossy(col, 4);
                break;
            case 16:  // a rainbow
                for (int k = 0; k < 5; ++k) {
                    // Radii shrink by 14 under strokes 12 wide, which leaves a gap of 2 between
                    // the bands. Angles pi to 2 * pi are the upper half.
                    cairo_arc(p.cr, 110, 140, 100 - k * 14, kPi, 2 * kPi);
                    p.stroke(hsv(k * 60.0, 0.45, 1.0), 12);
                }
                break;
            case 17:  // two butterflies
                for (int b = 0; b < 2; ++b) {
                    const double x = 70 + b * 80, y = 70 + b * 16;
                    for (int side = -1; side <= 1; side += 2) {
                        p.ellipse(x + side * 18, y - 8, 18, 22);
                        p.ellipse(x + side * 14, y + 18, 12, 13);
                    }
                    p.glossy(pastel(b * 5 + 1), 2.5);
                }
                break;
            case 18:  // two glasses raised
                for (int side = -1; side <= 1; side += 2) {
                    p.save();
                    p.translate(110 + side * 34, 80);
                    // Tilts each glass towards the other about the foot of its bowl. The right
                    // one's inner rim corner moves to 144 - 22 * cos 0.25 - 54 * sin 0.25, about
                    // 109, so the two rims just touch at the middle, x 110.
                    p.rotate(-side * 0.25);
                    p.poly({{-22, -54}, {22, -54}, {6, 0}, {-6, 0}});
                    p.styled({0.95, 0.9, 0.7}, 3, 0.5);
                    p.rect(-3, 0, 6, 44);
                    p.flat({0.85, 0.85, 0.9});
                    p.ellipse(0, 46, 18, 5);
                    p.flat({0.85, 0.85, 0.9});
                    p.restore();
                }
                break;
            default:  // a wreath
                for (int k = 0; k < 14; ++k) {
                    // Fourteen steps of pi / 7 make the full circle. The flower sits at its top,
                    // 75 - 54 = 21.
                    const double a = k * kPi / 7;
                    drawGlyph(p, Glyph::Leaf, 110 + 54 * std::cos(a), 75 + 54 * std::sin(a), 30,
                              hsv(120, 0.45, 0.7));
                }
                p.flower(110, 22, 16, 5);
                p.styled(col, 2);
                break;
        }
        return s;
    }
    // The order is part of the numbering: sticker i and badge i + 14 show the same motif. The
    // length 14 is also written into the tests and the remainder below.
    static const Glyph glyphs[14] = {Glyph::Heart,  Glyph::Ring,    Glyph::Dove, Glyph::Bell,
                                     Glyph::Flower, Glyph::Star,    Glyph::Bow,  Glyph::Crown,
                                     Glyph::Gift,   Glyph::Sparkle, Glyph::Cake, Glyph::Dress,
                                     Glyph::Suit,   Glyph::Leaf};
    if (i >= 14) {  // badge stickers, each badge of its own outline
        const int k = i - 14;
        const double c = 70, r = 60;
        switch (k) {
            case 0: p.circle(c, c, r); break;
            case 1:  // scalloped
                // The small circles stand about 26 apart and are 28 wide, so they overlap into a
                // closed ring that reaches 64 from the centre; the disc after them fills the
                // middle.
                for (int j = 0; j < 12; ++j)
                    p.circle(c + (r - 10) * std::cos(j * kPi / 6), c + (r - 10) * std::sin(j * kPi / 6), 14);
                p.circle(c, c, r - 10);
                break;
            case 2: p.roundRect(c - r, c - r, 2 * r, 2 * r, 22); break;
            case 3: case 4: {  // hexagon, octagon
                const int n = k == 3 ? 6 : 8;
                std::vector<Pt> pts;
                for (int j = 0; j < n; ++j) pts.push_back({c + r * std::cos(j * 2 * kPi / n), c + r * std::sin(j * 2 * kPi / n)});
                p.poly(pts);
                break;
            }
            case 5: p.heart(c, c + 4, 128); break;
            case 6:  // a shield
                p.moveTo(c - r, c - r);
                p.lineTo(c + r, c - r);
                p.curveTo(c + r, c + 10, c + 30, c + 40, c, c + r);
                p.curveTo(c - 30, c + 40, c - r, c + 10, c - r, c - r);
                p.close();
                break;
            case 7: p.flower(c, c, r, 6), p.circle(c, c, r * 0.6); break;
            case 8: p.star(c, c, r, r * 0.72, 8); break;
            case 9: p.ellipse(c, c, r, r * 0.7); break;
            case 10: p.poly({{c, c - r}, {c + r, c}, {c, c + r}, {c - r, c}}, true); break;
            case 11:  // a cloud
                p.circle(c - 30, c + 10, 30), p.circle(c, c - 14, 38), p.circle(c + 32, c + 8, 30);
                p.roundRect(c - 58, c + 4, 116, 36, 18);
                break;
            case 12:  // a tag
                p.poly({{c - r, c - 36}, {c + 30, c - 36}, {c + r, c}, {c + 30, c + 36}, {c - r, c + 36}});
                break;
            default:  // a ticket with notched ends
                p.moveTo(c - r, c - 40);
                p.lineTo(c + r, c - 40);
                // The negative direction runs through the side facing the badge's middle, so the
                // notch bites 14 pixels inwards; cairo_arc with the same angles would bulge
                // outwards. The left notch is walked from bottom to top for the same reason.
                cairo_arc_negative(p.cr, c + r, c, 14, kPi * 1.5, kPi * 0.5);
                p.lineTo(c + r, c + 40);
                p.lineTo(c - r, c + 40);
                cairo_arc_negative(p.cr, c - r, c, 14, kPi * 0.5, kPi * 1.5);
                p.close();
                break;
        }
        // badges made of overlapping pieces (scallops, petals, the cloud) are outlined
        // first and filled over, so that only their outer edge keeps a line
        const Rgb fill = tint(col, 0.3);
        if (k == 1 || k == 7 || k == 11) {
            // Stroking uses up the path, so a copy is kept for the fill, and cairo leaves it to
            // the caller to destroy that copy. Half of the 8-wide stroke lies outside the shape
            // and stays visible as a 4 pixel edge once the fill covers the rest.
            cairo_path_t* path = cairo_copy_path(p.cr);
            p.stroke(shade(fill, 0.62), 8);
            cairo_append_path(p.cr, path);
            cairo_path_destroy(path);
            p.glossy(fill, 0);
        } else {
            p.glossy(fill, 4);
        }
        drawGlyph(p, glyphs[i % 14], 70, 70, 72, shade(col, 0.95));
    } else {
        drawGlyph(p, glyphs[i], 70, 70, 120, col);
    }
    return s;
}

// Fits the longer side to 120 and centres the picture, keeping its proportions. An extra of
// 220x150 is scaled by 0.545 to 120x82 and placed at (5, 24); a sticker of 140x140 lands at (5,
// 5).
Surface iconOf(const Surface& big) {
    Surface s = makeSurface(130, 130);
    Pen p(s);
    const double k = 120.0 / std::max(widthOf(big), heightOf(big));
    blit(p, big.get(), 65 - widthOf(big) * k / 2, 65 - heightOf(big) * k / 2, k);
    return s;
}
}  // namespace

// Captured numbers reach a painter in the order of the groups in the pattern. Where a pattern
// takes any digits, a number past the last case falls into the painter's default branch.
void addCardRules(Registry& r) {
    r.add("card([0-3])\\.png", [](const Item&, auto& n) { return cardShape(n[0]); });
    r.add("bk/bk(\\d+)\\.png", [](const Item&, auto& n) { return background(n[0]); });
    // The suffix is not a count: 1 selects the first base and 11 the second.
    r.add("color/color([0-3])_(1|11)\\.png",
          [](const Item&, auto& n) { return colourBase(n[0], n[1] == 11); });
    r.add("extra/extra(\\d+)\\.png", [](const Item&, auto& n) { return decoration(n[0], false); });
    r.add("stickers/sticker(\\d+)\\.png",
          [](const Item&, auto& n) { return decoration(n[0], true); });
    r.add("icon_card([0-3])\\.png", [](const Item&, auto& n) {
        Surface c = cardShape(n[0]);
        // The four icons show backgrounds 0, 5, 10 and 15.
        Surface b = background(n[0] * 5);
        Surface s = makeSurface(240, 210);
        Pen p(s);
        Pen cp(c);
        cairo_set_source_surface(cp.cr, b.get(), 0, 0);
        // Paints only where the card already has pixels, so the background takes the card's
        // outline; at 0.8 some of the card's own colour shows through. The scale 240 / 717 gives a
        // height of 209, which fits the 210 canvas.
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
        // Keeps the path after clipping so that the border can be stroked along it. The restore
        // has to come before that stroke, or the clip would cut off the border's outer half.
        cairo_clip_preserve(p.cr);
        // At 0.2 the background measures 143x125, more than the 114x100 window, so the window is
        // filled and shows the upper left 570x500 of the picture.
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
