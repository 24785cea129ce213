// The cake screen: cakes in the 388x396 frosting frame (centred at (384, 512)), frosting
// bases, icing, extras, toppers, the stand, and the ceremony's cake tables.
#include <algorithm>
#include <cmath>

#include "Pack.h"
#include "Tables.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Cakes, frostings and icings are all drawn on this one canvas size in the same coordinates, so a
// layer goes over another at (0, 0) with no offset. A change here has to suit the tier numbers
// below too.
constexpr int kW = 388, kH = 396;
const Rgb kSponge = {1.0, 0.95, 0.86};

// x and y are the left end of the rim, and h runs from the rim down to the foot. The top bulges
// above y, so a tier needs about 16 free pixels over it.
struct Tier {
    double x, y, w, h;  // front face; the top is an ellipse of depth h * 0.18 at y
};
// Tiers are listed from the bottom up, because the painters go through them in order and an upper
// tier must cover the one below. All are centred on x = 194 and the lowest foot is at y = 380 for
// each cake. An upper tier overlaps the next by 4: in cake 0 the second ends at 112 + 124 = 236
// while the lower rim is at 232. Numbers other than 0 and 1 give the single tier.
std::vector<Tier> tiers(int cake) {
    if (cake == 0) return {{54, 232, 280, 148}, {104, 112, 180, 124}};
    if (cake == 1) return {{44, 272, 300, 108}, {89, 172, 210, 104}, {129, 82, 130, 94}};
    return {{64, 150, 260, 230}};
}

// Lays the outline and leaves the painting to the caller, so cake and frosting share exactly the
// same silhouette.
void tierPath(Pen& p, const Tier& t) {
    const double d = 16;
    p.moveTo(t.x, t.y);
    p.lineTo(t.x, t.y + t.h - d);
    // The control points lie lower than the curve reaches. The sides stop at 16 above the foot,
    // and the middle comes to a quarter of -16 plus three quarters of 6.4, which is 0.8 below y +
    // h.
    cairo_curve_to(p.cr, t.x, t.y + t.h + d * 0.4, t.x + t.w, t.y + t.h + d * 0.4, t.x + t.w,
                   t.y + t.h - d);
    p.lineTo(t.x + t.w, t.y);
    // By the same sum the back edge rises three quarters of 19.2, or 14.4, above the rim. That
    // stays under the ellipse of half-height 16 which cakePicture lays on top.
    cairo_curve_to(p.cr, t.x + t.w, t.y - d * 1.2, t.x, t.y - d * 1.2, t.x, t.y);
    p.close();
}

Surface cakePicture(int c) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    for (const Tier& t : tiers(c)) {
        tierPath(p, t);
        p.styled(kSponge, 4, 0.3);
        // The lighter top goes on after the body, so that it hides the curved upper edge of the
        // outline.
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
    // Kinds 0 and 1 are the two bases and have a table of their own; other kinds are looked up in
    // frostingColour by the same number.
    const Rgb base = kind == 0   ? frostingBase(0)
                     : kind == 1 ? frostingBase(1)
                                 : frostingColour(kind);
    for (const Tier& t : tiers(c)) {
        tierPath(p, t);
        p.styled(base, 3, 0.35);
        // top drips for the textured bases
        if (kind != 0) {
            // The narrowest tier is 130 wide and gives 4 drips, so the division by drips - 1 below
            // has something to divide by. A tier under 56 wide would give 1 or none and break
            // that.
            const int drips = static_cast<int>(t.w / 28);
            for (int k = 0; k < drips; ++k) {
                const double x = t.x + 14 + k * (t.w - 28) / (drips - 1);
                // Drips start 4 above the rim so that no gap shows there, and their lengths run
                // 24, 38, 52 and round again to look uneven.
                p.roundRect(x - 8, t.y - 4, 16, 24 + (k % 3) * 14, 8);
                p.flat(kind == 24 ? shade(base, 0.8) : tint(base, 0.3));
            }
        }
        if (kind == 1 || kind == 23)
            for (int k = 0; k < 12; ++k) {
                // With y growing downwards, the arc from 0 to pi is the lower half of the circle,
                // so these loops sag. The scallops in icingPicture rely on the same thing. Twelve
                // loops need eleven gaps, which puts the first and last 20 in from the sides.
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

// The white test comes first, so 4, 9, 14, 19 and 24 are white whatever their hue slot. Others
// repeat after eight: 0, 8 and 16 all take hue 340 and are told apart by pattern alone. The icing
// icon calls this too, which keeps tile and pattern in step.
Rgb icingColour(int i) {
    static const double hues[] = {340, 200, 50, 150, 280, 20, 0, 180};
    return i % 5 == 4 ? Rgb{1, 1, 1} : hsv(hues[i % 8], 0.45, 1.0);
}

// Twenty-five icings, each a pattern of its own round every tier.
Surface icingPicture(int c, int i) {
    Surface s = makeSurface(kW, kH);
    Pen p(s);
    const Rgb col = icingColour(i);
    for (const Tier& t : tiers(c)) {
        // bottom sits 8 above the foot, so that trimmings stay on the front face where the outline
        // curves in.
        const double bottom = t.y + t.h - 8, mid = t.y + t.h * 0.5;
        // The count follows the tier's width, which keeps motifs about 22 apart on wide and narrow
        // tiers alike: 280 gives 12 and 130 gives 5. The floor of 4 means n / 2 is at least 2 in
        // the cases below.
        const int n = std::max(4, static_cast<int>(t.w / 22));
        // Spreads count motifs from 14 inside the left edge to 14 inside the right. With a count
        // of 1 the divisor is held at 1, so the motif lands at the left end and nothing is divided
        // by zero.
        auto along = [&](double k, int count) { return t.x + 14 + k * (t.w - 28) / std::max(1, count - 1); };
        switch (i) {
            case 0:  // pearls at the foot and the rim
                // Running to n inclusive makes n + 1 pearls, so that both side edges get one.
                for (int k = 0; k <= n; ++k) {
                    p.circle(t.x + k * t.w / n, bottom, 8);
                    p.circle(t.x + k * t.w / n, t.y + 2, 6);
                }
                p.styled(col, 2, 0.5);
                break;
            case 1:  // scallops under the rim
                // The first pass is a wider, darker stroke and the second a narrower one in the
                // icing's colour. The difference of 7 and 4 leaves an edge of 1.5 on either side.
                // Swapping the passes would bury the colour.
                for (int pass = 0; pass < 2; ++pass) {
                    // The radius is half the spacing, so neighbours meet. cairo_arc joins on to
                    // the current point with a straight line, so the scallops also get a level
                    // line along their tops.
                    for (int k = 0; k < n; ++k)
                        cairo_arc(p.cr, t.x + (k + 0.5) * t.w / n, t.y + t.h * 0.3, t.w / n / 2, 0, kPi);
                    p.stroke(pass ? col : shade(col, 0.7), pass ? 4 : 7);
                }
                break;
            case 2:  // a ribbon band with a bow
                p.rect(t.x, t.y + t.h * 0.55, t.w, 18);
                p.styled(col, 2.5);
                drawGlyph(p, Glyph::Bow, t.x + t.w * 0.3, t.y + t.h * 0.55 + 9, 44, col);
                break;
            case 3:  // rosettes along the foot
                for (int k = 0; k < n / 2; ++k) {
                    p.flower(along(k, n / 2), bottom - 4, 22, 6, k * 20.0);
                    p.styled(col, 2);
                }
                break;
            case 4:  // dots all over
                for (int k = 0; k < n * 2; ++k) {
                    // k % n picks the column and the integer division k / n the row, giving two
                    // rows at 0.3 and 0.65 of the height. k / n must stay an integer division or
                    // the dots would slope.
                    p.circle(along(k % n, n), t.y + t.h * (0.3 + 0.35 * (k / n)), 5);
                    // icingColour(4) is white, so the dots use a fixed pink. The stars of case 9
                    // have a fixed gold for the same number rule.
                    p.flat(hsv(340, 0.4, 1.0));
                }
                break;
            case 5:  // a garland of hearts
                for (int k = 0; k < n / 2; ++k) {
                    // The sine takes k in radians, so the hearts sit 0, 8.4, 9.1 and 1.4 below the
                    // middle and so on, a gentle sway.
                    p.heart(along(k, n / 2), mid + 10 * std::sin(k), 24);
                    p.styled(col, 2);
                }
                break;
            case 6:  // drips running down from the top
                p.moveTo(t.x, t.y - 4);
                p.lineTo(t.x + t.w, t.y - 4);
                // The top edge was laid from left to right, so the drips are added from right to
                // left to carry the outline round without crossing itself.
                for (int k = n; k >= 0; --k) {
                    // Lengths go by position: half the height where k divides by 3, else 0.3 for
                    // odd k and 0.2 for even. The curve reaches about three quarters of the way to
                    // its control points: on a tier 148 high a drop of 74 ends near y + 57.
                    const double x = t.x + k * t.w / n, drop = (k % 3 == 0 ? 0.5 : k % 2 ? 0.3 : 0.2) * t.h;
                    p.lineTo(x + t.w / n * 0.25, t.y + 6);
                    p.curveTo(x + 6, t.y + drop, x - 6, t.y + drop, x - t.w / n * 0.25, t.y + 6);
                }
                p.close();
                p.styled(col, 2.5, 0.5);
                break;
            case 7:  // swags: loops of icing hung from the rim
                for (int pass = 0; pass < 2; ++pass) {
                    for (int k = 0; k < n / 2; ++k) {
                        // n / 2 is in brackets so that it is cut to a whole number first and the
                        // loops then fill the width exactly. For n = 9 that is four loops of a
                        // quarter of the width, where dividing by 9 and doubling would leave a
                        // ninth bare.
                        const double x0 = t.x + k * t.w / (n / 2), x1 = t.x + (k + 1) * t.w / (n / 2);
                        cairo_move_to(p.cr, x0, t.y + 8);
                        cairo_curve_to(p.cr, x0, t.y + t.h * 0.45, x1, t.y + t.h * 0.45, x1, t.y + 8);
                    }
                    p.stroke(pass ? col : shade(col, 0.7), pass ? 6 : 9);
                }
                break;
            case 8:  // upright stripes
                // Stepping by 2 fills every other slot, and a stripe takes 0.6 of its slot.
                for (int k = 0; k < n; k += 2) {
                    p.rect(t.x + k * t.w / n, t.y + 6, t.w / n * 0.6, t.h - 20);
                    p.flat(col, 0.75);
                }
                break;
            case 9:  // a row of stars
                for (int k = 0; k < n / 2; ++k) {
                    p.star(along(k, n / 2), mid, 15, 6.5, 5);
                    p.styled(hsv(48, 0.55, 1.0), 2);
                }
                break;
            case 10:  // a leafy vine
                cairo_move_to(p.cr, t.x, mid);
                // One step more than the segments, so the stem reaches the right edge. The leaves
                // below sit at half steps, in turn 10 above and 10 below the middle.
                for (int k = 0; k <= n; ++k)
                    cairo_line_to(p.cr, t.x + k * t.w / n, mid + 12 * std::sin(k * 1.3));
                p.stroke(hsv(120, 0.45, 0.6), 4);
                for (int k = 0; k < n; ++k) {
                    p.ellipse(t.x + (k + 0.5) * t.w / n, mid - 10 + (k % 2) * 20, 10, 6);
                    p.styled(hsv(120, 0.4, 0.8), 1.5);
                }
                break;
            case 11:  // a zigzag band
                cairo_move_to(p.cr, t.x, mid);
                // Twice n steps, with even points 14 below the middle and odd ones 14 above. An
                // even number of steps makes both ends finish low.
                for (int k = 0; k <= n * 2; ++k)
                    cairo_line_to(p.cr, t.x + k * t.w / (n * 2), mid + (k % 2 ? -14 : 14));
                p.stroke(col, 6);
                break;
            case 12:  // lace: small scallops with eyelets
                for (int k = 0; k < n * 2; ++k) {
                    // The spacing is w / 2n and the radius w / 4n, so the small arcs just touch.
                    // The eyelet goes 6 above the arc's centre.
                    cairo_arc(p.cr, t.x + (k + 0.5) * t.w / (n * 2), bottom - 14, t.w / (n * 4), 0, kPi);
                    p.stroke(col, 3);
                    p.circle(t.x + (k + 0.5) * t.w / (n * 2), bottom - 20, 2.5);
                    p.flat(shade(col, 0.8));
                }
                break;
            case 13:  // a band of daisies round the middle
                for (int k = 0; k < n / 2; ++k) {
                    p.flower(along(k, n / 2), mid, 16, 8, k * 11.0);
                    p.styled(col, 1.5);
                    p.circle(along(k, n / 2), mid, 5);
                    p.flat(hsv(48, 0.6, 1.0));
                }
                break;
            case 14:  // a quilted lattice with a pearl at each crossing
                // The clip set below lasts until restore. Without this pair it would carry over to
                // the next tier and, as cairo clips only ever shrink, leave nearly nothing to draw
                // in.
                p.save();
                p.rect(t.x + 4, t.y + 8, t.w - 8, t.h - 20);
                cairo_clip(p.cr);
                // The diagonals move sideways by the tier's height on the way down, so they must
                // start well outside both edges to fill the corners. k = -n begins 1.5 widths to
                // the left, more than the height of any tier here, and the clip trims the rest.
                for (int k = -n; k <= 2 * n; ++k) {
                    cairo_move_to(p.cr, t.x + k * t.w / n * 1.5, t.y);
                    cairo_line_to(p.cr, t.x + k * t.w / n * 1.5 + t.h, bottom);
                    cairo_move_to(p.cr, t.x + k * t.w / n * 1.5, t.y);
                    cairo_line_to(p.cr, t.x + k * t.w / n * 1.5 - t.h, bottom);
                }
                p.stroke(shade(col, 0.8), 3);
                p.restore();
                break;
            case 15:  // little bows in a row
                for (int k = 0; k < n / 2; ++k)
                    drawGlyph(p, Glyph::Bow, along(k, n / 2), mid, 32, col);
                break;
            case 16:  // a thick ruffle at the foot
                p.moveTo(t.x, bottom - 22);
                for (int k = 0; k < n; ++k) {
                    const double x0 = t.x + k * t.w / n;
                    // Each hump rises from 22 above bottom to about 35 above, and begins where the
                    // last one ended, so the frill is a single closed shape with the straight
                    // foot.
                    p.curveTo(x0 + t.w / n * 0.3, bottom - 40, x0 + t.w / n * 0.7, bottom - 40, x0 + t.w / n, bottom - 22);
                }
                p.lineTo(t.x + t.w, bottom + 6);
                p.lineTo(t.x, bottom + 6);
                p.close();
                p.styled(col, 2.5, 0.4);
                break;
            case 17:  // two strands of pearls draped across
                for (int strand = 0; strand < 2; ++strand)
                    for (int k = 0; k <= n; ++k) {
                        const double u = static_cast<double>(k) / n;
                        // u runs from 0 to 1 across the tier, so the sine is 0 at both sides and 1
                        // in the middle, where the strand hangs 18 lower. The second strand starts
                        // a fifth of the height below the first.
                        p.circle(t.x + u * t.w, t.y + t.h * (0.25 + 0.2 * strand) + 18 * std::sin(u * kPi), 5);
                        p.styled({1, 0.98, 0.94}, 1.2, 0.5);
                    }
                break;
            case 18:  // swirls
                for (int k = 0; k < n / 2; ++k) {
                    const double x = along(k, n / 2);
                    // Drops the current point, so the first cairo_line_to acts as a move and no
                    // line is drawn from the previous shape. The spiral then winds through 12
                    // radians, nearly two turns, while its radius grows from 2 to 16.4.
                    cairo_new_sub_path(p.cr);
                    for (int a = 0; a <= 24; ++a) {
                        const double ang = a * 0.5, r = 2 + a * 0.6;
                        cairo_line_to(p.cr, x + r * std::cos(ang), mid + r * std::sin(ang));
                    }
                    p.stroke(col, 3.5);
                }
                break;
            case 19:  // big hearts scattered
                // n / 4 is 1 on the narrowest tier, so at least two are kept; a tier 280 wide gets
                // three.
                for (int k = 0; k < std::max(2, n / 4); ++k) {
                    p.heart(along(k, std::max(2, n / 4)), mid + (k % 2 ? -12 : 12), 40);
                    p.glossy(col, 2);
                }
                break;
            case 20:  // butterflies
                for (int k = 0; k < n / 3; ++k) {
                    const double x = along(k, n / 3);
                    for (int side = -1; side <= 1; side += 2) p.ellipse(x + side * 8, mid, 8, 11);
                    p.styled(col, 1.5);
                }
                break;
            // The braces are needed because rng is initialised here, and C++ does not let a later
            // case label jump past that.
            case 21: {  // sprinkles
                // Seeded from the cake's number alone and made afresh for each tier, so a tier's
                // scatter does not hang on how many draws came before it. Adding or reordering
                // draws in the loop moves the sprinkles that follow.
                Rng rng("sprinkles" + std::to_string(c));
                for (int k = 0; k < n * 4; ++k) {
                    const double x = t.x + rng.range(10, t.w - 10), y = t.y + rng.range(10, t.h - 20);
                    // Half a turn is enough, since a short line looks the same from either end.
                    const double a = rng.range(0, kPi);
                    cairo_move_to(p.cr, x - 5 * std::cos(a), y - 5 * std::sin(a));
                    cairo_line_to(p.cr, x + 5 * std::cos(a), y + 5 * std::sin(a));
                    p.stroke(pastel(k), 3.5);
                }
                break;
            }
            case 22:  // a plain satin band with a brooch
                p.rect(t.x, mid - 8, t.w, 16);
                p.styled(col, 2);
                p.circle(t.x + t.w / 2, mid, 11);
                p.glossy({1, 1, 1}, 2);
                break;
            case 23:  // a checked band
                for (int k = 0; k < n * 2; ++k)
                    for (int row = 0; row < 2; ++row)
                        if ((k + row) % 2 == 0) {
                            p.rect(t.x + k * t.w / (n * 2), mid - 12 + row * 12, t.w / (n * 2), 12);
                            p.flat(col, 0.85);
                        }
                break;
            // Takes 24 and any higher number. The five stripes are 8 high and 8 apart, so they
            // meet and cover from 20 above the middle to 20 below.
            default:  // a rainbow of stripes round the middle
                for (int k = 0; k < 5; ++k) {
                    p.rect(t.x, mid - 20 + k * 8, t.w, 8);
                    p.flat(hsv(k * 60.0, 0.4, 1.0), 0.85);
                }
                break;
        }
    }
    return s;
}

// Twenty sweets to put on the cake, each a different thing.
Surface sweet(int i, int size) {
    Surface s = makeSurface(size, size);
    Pen p(s);
    // Shapes are placed by c and r, and at size 120 these are 60 and 48, which leaves a margin of
    // 12. Line widths and a few small details are in plain pixels and do not grow with size.
    const double c = size / 2.0, r = size * 0.4;
    const Rgb col = pastel(i * 5);
    switch (i) {
        case 0:  // a flower
            p.flower(c, c, r, 5);
            p.styled(col, 3);
            p.circle(c, c, r * 0.3);
            p.styled({1, 0.9, 0.5}, 2);
            break;
        case 1:  // a strawberry
            p.drop(c, c + r * 0.2, r * 0.6);
            p.styled(hsv(355, 0.6, 0.95), 3);
            drawGlyph(p, Glyph::Leaf, c, c - r * 0.8, r * 0.6, hsv(110, 0.5, 0.8));
            for (int k = 0; k < 6; ++k) {
                // k % 3 - 1 gives the columns -1, 0 and 1, and k / 3 the row, so six seeds make
                // two rows of three.
                p.ellipse(c + (k % 3 - 1) * r * 0.25, c + r * (0.1 + 0.3 * (k / 3)), 2, 3);
                p.flat({1, 0.95, 0.6});
            }
            break;
        case 2: p.heart(c, c, r * 2), p.glossy(col, 3); break;
        case 3:  // a butterfly
            for (int side = -1; side <= 1; side += 2) {
                p.ellipse(c + side * r * 0.5, c - r * 0.2, r * 0.5, r * 0.6);
                p.ellipse(c + side * r * 0.4, c + r * 0.45, r * 0.35, r * 0.35);
            }
            p.styled(col, 3);
            // The body goes on last to cover the seam where the wings meet.
            p.roundRect(c - 4, c - r * 0.7, 8, r * 1.5, 4);
            p.flat(shade(col, 0.5));
            break;
        case 4:  // a macaron
            p.ellipse(c, c - r * 0.35, r, r * 0.4);
            p.ellipse(c, c + r * 0.35, r, r * 0.4);
            p.styled(col, 3);
            p.rect(c - r * 0.9, c - r * 0.1, r * 1.8, r * 0.2);
            p.flat({1, 1, 1});
            break;
        case 5:  // cherries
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
        case 6:  // a candle
            p.roundRect(c - r * 0.2, c - r * 0.3, r * 0.4, r * 1.2, 5);
            p.styled(col, 3);
            p.drop(c, c - r * 0.6, r * 0.25);
            p.styled(hsv(40, 0.7, 1.0), 2);
            break;
        case 7: drawGlyph(p, Glyph::Bow, c, c, r * 2, col); break;
        case 8: p.star(c, c, r, r * 0.45, 5), p.glossy(hsv(48, 0.55, 1.0), 3); break;
        case 9:  // a lollipop swirl
            // The stick goes first, so that the sweet hides its upper half; the disc ends at c + r
            // * 0.5 and the stick at c + r.
            p.roundRect(c - 3, c, 6, r, 3);
            p.styled({1, 1, 1}, 2);
            p.circle(c, c - r * 0.2, r * 0.7);
            p.styled(col, 3);
            for (int k = 0; k < 4; ++k) {
                // The rings have radii from 0.15 to 0.57 of r, inside the disc's 0.7, and are open
                // for a quarter turn.
                cairo_arc(p.cr, c, c - r * 0.2, r * 0.15 + k * r * 0.14, 0, kPi * 1.5);
                p.stroke(shade(col, 0.75), 2.5);
            }
            break;
        case 10:  // a cupcake
            p.poly({{c - r * 0.6, c}, {c + r * 0.6, c}, {c + r * 0.45, c + r * 0.9}, {c - r * 0.45, c + r * 0.9}});
            p.styled(hsv(30, 0.45, 0.9), 3);
            p.ellipse(c, c - r * 0.1, r * 0.75, r * 0.45);
            p.ellipse(c, c - r * 0.45, r * 0.5, r * 0.35);
            p.styled(col, 3, 0.5);
            p.circle(c, c - r * 0.85, r * 0.15);
            p.styled(hsv(355, 0.6, 0.95), 2);
            break;
        case 11:  // a doughnut
            cairo_new_sub_path(p.cr);
            cairo_arc(p.cr, c, c, r * 0.9, 0, 2 * kPi);
            cairo_new_sub_path(p.cr);
            // The inner ring runs the opposite way, so under cairo's default winding rule the two
            // cancel and the hole stays clear. The new sub-path before it keeps a line from
            // joining the rings.
            cairo_arc_negative(p.cr, c, c, r * 0.32, 2 * kPi, 0);
            p.styled(col, 3, 0.45);
            break;
        case 12:  // a wrapped sweet
            p.poly({{c - r, c - r * 0.4}, {c - r * 0.45, c}, {c - r, c + r * 0.4}});
            p.poly({{c + r, c - r * 0.4}, {c + r * 0.45, c}, {c + r, c + r * 0.4}});
            p.styled(tint(col, 0.2), 2.5);
            // Wider than the gap between the two wrapper ends (0.55 of r against 0.45), so the
            // middle covers their points.
            p.ellipse(c, c, r * 0.55, r * 0.4);
            p.glossy(col, 3);
            break;
        case 13:  // a rose
            for (int k = 0; k < 3; ++k) {
                p.circle(c, c, r * (0.85 - k * 0.25));
                p.styled(shade(hsv(345, 0.5, 1.0), 1 - k * 0.08), 2.5, 0.4);
            }
            drawGlyph(p, Glyph::Leaf, c - r * 0.7, c + r * 0.7, r * 0.5, hsv(110, 0.5, 0.75));
            break;
        case 14:  // a square of chocolate
            p.roundRect(c - r * 0.75, c - r * 0.75, r * 1.5, r * 1.5, 6);
            p.styled(hsv(20, 0.6, 0.45), 3);
            // Two lines each way, at a quarter of r either side of the centre, cut the 1.5 r
            // square into nine pieces of 0.5 r.
            for (int k = 0; k < 2; ++k) {
                cairo_move_to(p.cr, c - r * 0.75, c - r * 0.25 + k * r * 0.5);
                cairo_line_to(p.cr, c + r * 0.75, c - r * 0.25 + k * r * 0.5);
                cairo_move_to(p.cr, c - r * 0.25 + k * r * 0.5, c - r * 0.75);
                cairo_line_to(p.cr, c - r * 0.25 + k * r * 0.5, c + r * 0.75);
            }
            p.stroke(hsv(20, 0.6, 0.3), 2.5);
            break;
        case 15:  // three blueberries
            for (int k = 0; k < 3; ++k) {
                p.circle(c + (k - 1) * r * 0.55, c + (k == 1 ? -r * 0.35 : r * 0.2), r * 0.35);
                p.glossy(hsv(235, 0.5, 0.7), 2.5);
            }
            break;
        case 16:  // an orange slice
            p.moveTo(c - r, c + r * 0.3);
            // From pi to two pi is the upper half of the circle. The move before it is to the
            // arc's own starting point, and close then draws the flat side.
            cairo_arc(p.cr, c, c + r * 0.3, r, kPi, 2 * kPi);
            p.close();
            p.styled(hsv(30, 0.75, 1.0), 3);
            // Four spokes at 36, 72, 108 and 144 degrees divide the half round into five equal
            // segments.
            for (int k = 1; k < 5; ++k) {
                cairo_move_to(p.cr, c, c + r * 0.3);
                cairo_line_to(p.cr, c - r * 0.8 * std::cos(k * kPi / 5), c + r * 0.3 - r * 0.8 * std::sin(k * kPi / 5));
            }
            p.stroke(hsv(40, 0.3, 1.0), 3);
            break;
        case 17:  // a meringue kiss
            p.moveTo(c - r * 0.8, c + r * 0.6);
            p.curveTo(c - r * 0.8, c, c - r * 0.1, c - r * 0.3, c, c - r);
            p.curveTo(c + r * 0.1, c - r * 0.3, c + r * 0.8, c, c + r * 0.8, c + r * 0.6);
            p.close();
            p.styled(tint(col, 0.5), 3, 0.5);
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(p.cr, c - r * 0.6 + k * r * 0.1, c + r * 0.4 - k * r * 0.35);
                cairo_line_to(p.cr, c + r * 0.6 - k * r * 0.1, c + r * 0.4 - k * r * 0.35);
            }
            p.stroke(shade(tint(col, 0.5), 0.85), 2);
            break;
        case 18:  // sugar pearls
            for (int k = 0; k < 7; ++k) {
                const double a = k * kPi / 3;
                // Six pearls stand 60 degrees apart and the seventh is put in the centre. The
                // ring's radius of 0.55 r is just under two pearl radii, 0.56 r, so they touch.
                p.circle(k == 6 ? c : c + r * 0.55 * std::cos(a), k == 6 ? c : c + r * 0.55 * std::sin(a), r * 0.28);
                p.styled({1, 0.97, 0.93}, 1.5, 0.6);
            }
            break;
        default:  // a sprig of mint
            for (int k = 0; k < 3; ++k)
                drawGlyph(p, Glyph::Leaf, c + (k - 1) * r * 0.45, c - (k == 1 ? r * 0.3 : 0), r * 0.8,
                          hsv(130, 0.45, 0.75));
            break;
    }
    return s;
}

// Thirty toppers, each of its own shape; every one stands on a pick that reaches up behind
// its motif, so none floats above it (the couples stand on it as they are).
Surface topper(int i) {
    Surface s = makeSurface(160, 200);
    Pen p(s);
    // Couples are the odd numbers from 21 on; the even ones are ordinary toppers handled in the
    // second switch.
    const bool couple = i >= 21 && i % 2 == 1;
    // The pick is drawn before the motif so that it passes behind. For couples it starts at 120,
    // just above the hem of their clothes at 126, and would otherwise show between the two
    // figures.
    p.roundRect(76, couple ? 120 : 70, 8, couple ? 76 : 126, 4);
    p.styled({0.95, 0.85, 0.6}, 2);
    const Rgb col = pastel(i * 7);
    const double x = 80, y = 70;
    // A plaque for a word, which the game draws on it (its captions table), centred at (x, 72).
    auto plaque = [&](bool oval) {
        if (oval)
            p.ellipse(x, 72, 64, 34);
        else
            p.roundRect(20, 44, 120, 56, 22);
        p.glossy(col, 3);
    };
    if (couple) {
        // Turns 21, 23, 25, 27 and 29 into 0 to 4, one for each row of suits. A further couple
        // needs a row there as well as a case below.
        const int v = (i - 21) / 2;
        p.circle(56, 46, 20);
        p.circle(104, 46, 20);
        p.styled({1.0, 0.87, 0.78}, 3);
        static const double suits[5][3] = {
            {230, 0.25, 0.45}, {0, 0, 0.95}, {210, 0.4, 0.75}, {280, 0.2, 0.6}, {30, 0.3, 0.8}};
        p.roundRect(36, 66, 40, 60, 14);
        p.styled(hsv(suits[v][0], suits[v][1], suits[v][2]), 3);
        p.poly({{104, 66}, {130, 126}, {78, 126}});
        p.styled({1, 0.98, 0.97}, 3);
        // each couple has something of its own above or beside them
        switch (v) {
            case 0:
                cairo_arc(p.cr, 80, 66, 56, kPi * 1.1, kPi * 1.9);
                p.stroke(pastel(6), 6);
                break;
            case 1: p.heart(80, 12, 26), p.glossy(hsv(345, 0.5, 1.0), 2); break;
            case 2:
                for (int k = 0; k < 3; ++k) {
                    p.circle(118 + k * 12, 14 + (k % 2) * 10, 10);
                    p.glossy(pastel(k * 4), 2);
                }
                break;
            case 3: drawGlyph(p, Glyph::Bell, 80, 14, 26, hsv(48, 0.6, 1.0)); break;
            default:
                p.roundRect(24, 128, 112, 22, 10);
                p.styled(hsv(45, 0.5, 1.0), 2);
                break;
        }
        // Couples leave here, which is why the switch below has no case for 21, 23 or 25.
        return s;
    }
    switch (i) {
        case 0: drawGlyph(p, Glyph::Heart, x, y, 124, col); break;
        case 1: drawGlyph(p, Glyph::Ring, x, y, 124, col); break;
        case 2: drawGlyph(p, Glyph::Dove, x, y, 124, {1, 1, 1}); break;
        case 3: drawGlyph(p, Glyph::Bell, x, y, 124, hsv(48, 0.6, 1.0)); break;
        case 4: drawGlyph(p, Glyph::Crown, x, y, 124, hsv(48, 0.6, 1.0)); break;
        case 5: drawGlyph(p, Glyph::Star, x, y, 124, col); break;
        case 6: drawGlyph(p, Glyph::Flower, x, y, 124, col); break;
        case 7: drawGlyph(p, Glyph::Bow, x, y, 124, col); break;
        case 8: drawGlyph(p, Glyph::Sparkle, x, y, 124, col); break;
        case 9:  // a butterfly
            for (int side = -1; side <= 1; side += 2) {
                p.ellipse(x + side * 26, y - 12, 26, 30);
                p.ellipse(x + side * 20, y + 24, 17, 18);
            }
            p.glossy(col, 3);
            break;
        case 10: plaque(false); break;
        case 11: plaque(true); break;
        case 12:  // two rings
            for (int k = 0; k < 2; ++k) {
                cairo_arc(p.cr, x - 18 + k * 36, y, 30, 0, 2 * kPi);
                p.stroke(shade(hsv(48, 0.6, 1.0), 0.65), 12);
                // The arc is laid again for the second, narrower stroke, which leaves a dark edge
                // of 2.5 on both sides of the gold. Finishing one ring before starting the other
                // makes the right one lie over the left.
                cairo_arc(p.cr, x - 18 + k * 36, y, 30, 0, 2 * kPi);
                p.stroke(hsv(48, 0.6, 1.0), 7);
            }
            break;
        case 13:  // a crescent moon
            cairo_new_sub_path(p.cr);
            cairo_arc(p.cr, x, y, 50, kPi * 0.3, kPi * 1.7);
            // The outer arc goes round by the left and this smaller one, set 22 right and 8 up,
            // comes back inside it. Their ends lie close together, near (109, 30) and (108, 22) at
            // the top, so the joining lines are short and make the horns.
            cairo_arc_negative(p.cr, x + 22, y - 8, 40, kPi * 1.55, kPi * 0.45);
            p.close();
            p.glossy(hsv(50, 0.5, 1.0), 3);
            break;
        case 14:  // two bells
            drawGlyph(p, Glyph::Bell, x - 28, y + 4, 80, hsv(48, 0.6, 1.0));
            drawGlyph(p, Glyph::Bell, x + 28, y - 4, 80, hsv(48, 0.6, 1.0));
            break;
        case 15:  // a heart with an arrow
            p.heart(x, y, 100);
            p.glossy(col, 3);
            cairo_move_to(p.cr, x - 60, y + 30);
            cairo_line_to(p.cr, x + 60, y - 30);
            p.stroke(shade(hsv(40, 0.5, 0.8), 0.8), 5);
            p.poly({{x + 60, y - 30}, {x + 44, y - 32}, {x + 54, y - 18}});
            p.styled(hsv(40, 0.5, 0.8), 2);
            break;
        case 16:  // a wreath of leaves
            for (int k = 0; k < 10; ++k) {
                const double a = k * kPi / 5;
                drawGlyph(p, Glyph::Leaf, x + 40 * std::cos(a), y + 40 * std::sin(a), 30, hsv(120, 0.45, 0.7));
            }
            break;
        case 17:  // three balloons
            for (int k = 0; k < 3; ++k) {
                // The strings all start from one point on the pick, and each is drawn before its
                // balloon so that its end is hidden.
                cairo_move_to(p.cr, x, y + 50);
                cairo_line_to(p.cr, x + (k - 1) * 34, y + (k == 1 ? -14 : 0));
                p.stroke({0.7, 0.7, 0.7}, 2);
                p.ellipse(x + (k - 1) * 34, y - 18 + (k == 1 ? -14 : 0), 22, 27);
                p.glossy(pastel(k * 4 + 1), 2.5);
            }
            break;
        case 18:  // a rose
            for (int k = 0; k < 4; ++k) {
                p.circle(x, y, 50 - k * 12);
                p.styled(shade(hsv(345, 0.5, 1.0), 1 - k * 0.07), 2.5, 0.4);
            }
            break;
        case 19: drawGlyph(p, Glyph::Home, x, y, 110, hsv(200, 0.3, 1.0)); break;
        case 20:  // two hearts
            p.heart(58, 70, 70);
            p.heart(102, 76, 70);
            p.glossy(col, 3);
            break;
        case 22:  // a heart in a round frame
            cairo_arc(p.cr, x, y, 52, 0, 2 * kPi);
            p.stroke(hsv(48, 0.6, 1.0), 8);
            p.heart(x, y, 60);
            p.glossy(col, 2.5);
            break;
        case 24:  // three stars
            for (int k = 0; k < 3; ++k) {
                p.star(x + (k - 1) * 42, y + (k == 1 ? -18 : 10), 24, 10, 5);
                p.glossy(hsv(48, 0.55, 1.0), 2.5);
            }
            break;
        case 26:  // a crown over a heart
            p.heart(x, y + 20, 70);
            p.glossy(col, 2.5);
            drawGlyph(p, Glyph::Crown, x, y - 34, 60, hsv(48, 0.6, 1.0));
            break;
        // Number 28 comes here, as does any even number above it.
        default:  // the sign of forever
            for (int pass = 0; pass < 2; ++pass) {
                cairo_new_sub_path(p.cr);
                for (int k = 0; k <= 64; ++k) {
                    // These are the points of a lemniscate. It is 56 to either side of x, crosses
                    // itself at the centre, and dividing by d pinches the waist. Step 64 comes
                    // back to the start, so the loop is complete.
                    const double t = k * 2 * kPi / 64, d = 1 + std::sin(t) * std::sin(t);
                    cairo_line_to(p.cr, x + 56 * std::cos(t) / d, y + 56 * std::sin(t) * std::cos(t) / d);
                }
                p.stroke(pass ? col : shade(col, 0.62), pass ? 10 : 15);
            }
            break;
    }
    return s;
}

// Gives the stand in two pictures, so that a cake can go between them: the whole stand behind, and
// only the near rim in front. Both use the same canvas and coordinates and line up when placed at
// the same spot.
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
        // The plate comes after the pedestal to cover its top edge. It spans x from 8 to 412, the
        // same ends as the front rim below.
        p.ellipse(210, 36, 202, 30);
        p.styled(plate, 4, 0.4);
        return s;
    }
    // the front rim of the plate, over the cake's foot
    p.moveTo(8, 36);
    // The middle of this curve is at 0.25 * 36 + 0.75 * 76 = 66, the lowest point of the plate's
    // ellipse (36 + 30). Moving one means moving the other, or a step shows between the two
    // pictures.
    cairo_curve_to(p.cr, 8, 76, 412, 76, 412, 36);
    p.lineTo(412, 50);
    cairo_curve_to(p.cr, 412, 96, 8, 96, 8, 50);
    p.close();
    p.styled(shade(plate, 0.95), 4);
    for (int k = 0; k < 16; ++k) {
        // Dividing by 15 puts the sixteen pearls from x = 20 to 400 inclusive, dipping to y = 84
        // in the middle, beside the rim's lower edge there.
        const double t = k / 15.0, x = 20 + t * 380, y = 62 + 22 * std::sin(t * kPi);
        p.circle(x, y, 5);
        p.styled({1, 1, 1}, 1.5, 0.5);
    }
    return s;
}

// Centres a picture on a 130 square tile. A topper of 160 by 200 at 0.62 becomes 99 by 124 and is
// placed at about (15, 3); a much larger scale would cut it off at the top and bottom.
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
    // The table's body goes first, and the cloth then hides all but its lower part.
    p.roundRect(40, 40, 180, 240, 12);
    p.styled(shade({0.95, 0.85, 0.7}, 0.9), 4);
    p.moveTo(10, 30);
    p.lineTo(250, 30);
    p.lineTo(240, 170);
    // seven scallops back to the cloth's left edge at x 10, inside the picture
    for (int k = 6; k >= 0; --k) {
        // The step is 230 / 7, the cloth's width at the hem shared among the scallops. They have
        // to run right to left, since the outline arrives at the right-hand corner.
        const double x0 = 240 - (6 - k) * 32.857, x1 = x0 - 32.857;
        p.curveTo(x0 - 8, 190, x1 + 8, 190, x1, 170);
    }
    p.close();
    p.styled(cloth, 4);
    // The top is laid last and is slightly wider than the cloth (8 to 252 against 10 to 250), so
    // it covers the straight upper edge.
    p.ellipse(130, 30, 122, 14);
    p.styled(tint(cloth, 0.5), 3);
    return s;
}
}  // namespace

// Ties file names to the painters above. The numbers in n follow the bracketed groups of the
// pattern from left to right, so for the frosting and icing layers n[0] is the cake and n[1] the
// kind.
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
        // A tile in the icing's own colour with the single-tier cake's front on it, its cream
        // tinted too: at icon size each icing reads by its colour as well as its pattern.
        Surface cake = cakePicture(2);
        // The single tier is used because it has the largest front face, so the pattern still
        // shows at icon size.
        Surface ic = icingPicture(2, n[0]);
        const Rgb col = icingColour(n[0]);
        Pen p(cake);
        // ATOP paints only where the cake already has colour and keeps its transparency, so the
        // oversized rectangle below tints the cake and not the space around it.
        cairo_set_operator(p.cr, CAIRO_OPERATOR_ATOP);  // the cream takes a hint of it
        p.rect(0, 0, 2000, 2000);
        p.flat(col, 0.22);
        // Back to normal painting before the icing goes on; left at ATOP, any part of the pattern
        // outside the cake's outline would be lost.
        cairo_set_operator(p.cr, CAIRO_OPERATOR_OVER);
        blit(p, ic.get(), 0, 0);
        Surface s = makeSurface(130, 130);
        Pen q(s);
        q.roundRect(4, 4, 122, 122, 24);
        q.styled(tint(col, 0.72), 3, 0.3);
        q.save();
        // The clip is 3 inside the tile's edge, so that the cake cannot paint over the border.
        q.roundRect(7, 7, 116, 116, 21);
        cairo_clip(q.cr);
        const double k = 0.44;
        // Brings the cake's point (194, 262) to the tile's centre. At 0.44 the front, from 64 to
        // 324, lands between about 8 and 122, just within the clip of 7 to 123. Changing the scale
        // or cake 2's tier upsets that fit.
        blit(q, cake.get(), 65 - 194 * k, 65 - 262 * k, k);
        q.restore();
        return s;
    });
    r.add("category/icon_category/frosting/icon_frosting(\\d+)\\.png", [](const Item&, auto& n) {
        Surface s = makeSurface(130, 130);
        Pen p(s);
        p.moveTo(25, 70);
        p.curveTo(25, 30, 105, 30, 105, 70);
        p.lineTo(105, 100);
        p.curveTo(105, 118, 25, 118, 25, 100);
        p.close();
        // The icon shows the colour alone, from frostingColour for all kinds. frostingPicture
        // reads frostingBase for 0 and 1, so a change to those may be needed in both places.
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
        // Gives icings 0, 5 and 10: pearls, hearts and the vine. The layers must go on in this
        // order, since the frosting covers the whole of each tier and would hide an icing laid
        // before it.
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
        // The middle goes over the tails, hiding their inner ends by 30 on each side: it spans 60
        // to 560, while the tails reach in to 90 and 530.
        p.roundRect(60, 20, 500, 130, 40);
        p.glossy(hsv(340, 0.35, 1.0), 5);
        return s;
    });
    r.add("table([12])\\.png", [](const Item&, auto& n) { return cakeTable(n[0]); });
}

}  // namespace assetgen
