// The pictures that bring the figures to life and celebrate the wedding: closed and smiling
// eyes laid over the heads (each the size of the picture it lies on, drawn through the same
// moves as that picture's head, so the game puts it on the head's centre and nothing else),
// the open smiles of the couple popup's portraits, the hint's hand and its touch ring, and the
// finale's rings, heart, doves, confetti and banner (its words are drawn by the game).
#include <cmath>

#include "Figures.h"
#include "Pack.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgb kRose = hsv(340, 0.42, 0.98), kGold = hsv(45, 0.55, 0.98);

// The face's own fill where a lid lies: the linear light of Pen::styled over the face oval,
// so a closed eye takes the colour of the skin round it.
void skinFill(Pen& p, const FaceGeom& f, Rgb skin) {
    p.lightFrom(skin, f.cy - f.ry, f.cy + f.ry, 0.25);
    cairo_fill(p.cr);
}

// Both eyes shut, in head-picture coordinates: the lid over the eye in the skin's colour, the
// open eye's upper lid line kept as the crease, and the lashes' line curved down (a blink) or
// arched up (a smile, which also warms the cheeks).
void shutEyes(Pen& p, bool groom, int who, bool smiling) {
    const FaceGeom f = groom ? groomFace(who) : brideFace(who);
    const Rgb skin = skinTone(groom, who), line = shade(skin, 0.35);
    const double rx = eyeRx(groom), ry = eyeRy(groom);
    if (smiling)
        for (int side = -1; side <= 1; side += 2) {
            const double x = f.cheekX + side * f.cheekDx;
            p.ellipse(x, f.cheekY, 46, 30);
            p.radial({1, 0.55, 0.62}, 0.42, {1, 0.55, 0.62}, 0, x, f.cheekY, 46);
        }
    for (int side = -1; side <= 1; side += 2) {
        const double ex = f.eyeCx + side * f.eyeDx, ey = f.eyeY;
        p.ellipse(ex, ey + 1, rx + 4, ry + 2);
        skinFill(p, f, skin);
        cairo_arc(p.cr, ex, ey + ry * 0.35, rx * 1.04, kPi * 1.1, kPi * 1.9);
        p.stroke(shade(skin, 0.72), groom ? 3 : 4);
        const double w = groom ? 5 : 6.5;
        if (smiling) {
            cairo_arc(p.cr, ex, ey + ry * 0.6, rx * 0.8, kPi * 1.15, kPi * 1.85);
        } else {
            cairo_arc(p.cr, ex, ey - ry * 0.55, rx * 0.98, kPi * 0.18, kPi * 0.82);
        }
        p.stroke(line, w);
        if (groom) continue;
        // lashes at the outer corner, where the open eye has them
        for (int k = 0; k < (smiling ? 2 : 3); ++k) {
            const double a = smiling ? kPi * (side > 0 ? 1.85 - k * 0.06 : 1.15 + k * 0.06)
                                     : kPi * (side > 0 ? 0.18 + k * 0.07 : 0.82 - k * 0.07);
            const double cy = smiling ? ey + ry * 0.6 : ey - ry * 0.55;
            const double r = smiling ? rx * 0.8 : rx * 0.98;
            const double bx = ex + r * std::cos(a), by = cy + r * std::sin(a);
            cairo_move_to(p.cr, bx, by);
            cairo_line_to(p.cr, bx + side * 9, by + (smiling ? -6 : 7));
            p.stroke(line, 3.5);
        }
    }
}

// An open, laughing mouth over the smile a head is drawn with.
void laughingMouth(Pen& p, bool groom, int who) {
    const FaceGeom f = groom ? groomFace(who) : brideFace(who);
    const Rgb skin = skinTone(groom, who);
    const double x = f.lipX, y = groom ? f.lipY - 8 : f.lipY, w = groom ? 96 : 108,
                 h = groom ? 54 : 58;
    auto mouth = [&] {
        p.moveTo(x - w / 2, y - h * 0.3);
        p.curveTo(x - w / 4, y - h * 0.18, x + w / 4, y - h * 0.18, x + w / 2, y - h * 0.3);
        p.curveTo(x + w / 2.6, y + h * 0.95, x - w / 2.6, y + h * 0.95, x - w / 2, y - h * 0.3);
        p.close();
    };
    mouth();
    p.flat(hsv(350, 0.6, 0.45));
    p.save();
    mouth();
    cairo_clip(p.cr);
    p.rect(x - w / 2, y - h * 0.4, w, h * 0.3);
    p.flat({1, 1, 1});
    p.ellipse(x, y + h * 0.62, w * 0.28, h * 0.26);
    p.flat(hsv(352, 0.45, 0.95));
    p.restore();
    mouth();
    p.stroke(shade(mix(skin, Rgb{0.93, 0.45, 0.52}, 0.7), 0.55), 4);
}

Surface headOverlay(bool groom, int who, bool smiling) {
    Surface s = makeSurface(kHeadW, kHeadH);
    Pen p(s);
    shutEyes(p, groom, who, smiling);
    return s;
}

// The menu couple blinking: the groom's (0) or the bride's (1) head of couple.png.
Surface coupleLids(int who) {
    Surface s = makeSurface(kCoupleW, kCoupleH);
    Pen p(s);
    p.translate(kCoupleLeft, kCoupleTop);
    coupleHead(p, who == 0);
    shutEyes(p, who == 0, 0, false);
    return s;
}

// A couple-popup portrait laughing: smiling eyes and an open mouth on its head.
Surface portraitSmile(int figure, int width, int height) {
    Surface s = makeSurface(width, height);
    Pen p(s);
    const bool groom = figure >= 2;
    const int who = figure % 2;
    const Pt card = portraitCard(figure);
    p.translate(card.x, card.y);
    portraitHead(p);
    shutEyes(p, groom, who, true);
    laughingMouth(p, groom, who);
    return s;
}

// The hint's hand: a white glove pointing up and to the left, its fingertip at (22, 14).
Surface hand() {
    Surface s = makeSurface(150, 170);
    Pen p(s);
    const Rgb glove = hsv(35, 0.05, 1.0), cuff = kRose;
    auto shape = [&](bool shadow) {
        auto fill = [&](Rgb c) {
            if (shadow) {
                p.flat({0, 0, 0}, 0.2);
            } else {
                p.styled(c, 4, 0.2);
            }
        };
        p.save();
        p.translate(22 + (shadow ? 4 : 0), 14 + (shadow ? 5 : 0));
        p.rotate(-25 * kPi / 180);
        p.roundRect(-12, 120, 68, 28, 11);
        fill(cuff);
        p.roundRect(-32, 76, 24, 46, 12);
        fill(glove);
        p.roundRect(-20, 54, 80, 76, 28);
        fill(glove);
        for (int k = 0; k < 3; ++k) {
            p.circle(18 + k * 19, 60 + k * 3, 12.5);
            fill(glove);
        }
        p.roundRect(-13, 0, 26, 84, 13);
        fill(glove);
        p.restore();
    };
    shape(true);
    shape(false);
    return s;
}

// Where the hint's finger presses: a soft ring.
Surface touchRing() {
    Surface s = makeSurface(120, 120);
    Pen p(s);
    p.circle(60, 60, 54);
    p.radial({1, 1, 1}, 0, kRose, 0.35, 60, 60, 54);
    p.circle(60, 60, 44);
    p.stroke(shade(kRose, 0.8), 10, 0.5);
    p.circle(60, 60, 44);
    p.stroke({1, 1, 1}, 6, 0.95);
    return s;
}

// Two gold rings, one with a stone, linked.
Surface rings() {
    Surface s = makeSurface(230, 170);
    Pen p(s);
    auto ring = [&](double cx, double cy) {
        p.circle(cx, cy, 50);
        p.circle(cx, cy, 36);
        cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_EVEN_ODD);
        p.glossy(kGold, 4);
        cairo_set_fill_rule(p.cr, CAIRO_FILL_RULE_WINDING);
    };
    ring(78, 108);
    ring(148, 108);
    // the left ring passes in front of the right one at the bottom crossing
    p.save();
    p.rect(88, 120, 52, 45);
    cairo_clip(p.cr);
    ring(78, 108);
    p.restore();
    p.poly({{148, 34}, {168, 52}, {148, 72}, {128, 52}});
    p.styled(hsv(195, 0.15, 1.0), 3, 0.6);
    p.poly({{148, 34}, {156, 52}, {148, 72}, {140, 52}});
    p.flat({1, 1, 1}, 0.6);
    p.star(184, 30, 14, 5, 4);
    p.flat({1, 1, 1});
    p.star(30, 46, 10, 4, 4);
    p.flat(tint(kGold, 0.5));
    return s;
}

Surface heart() {
    Surface s = makeSurface(100, 90);
    Pen p(s);
    p.heart(50, 46, 80);
    p.glossy(kRose, 4);
    return s;
}

// A white dove flying to the right, its wings up (0) or down (1).
Surface dove(int frame) {
    Surface s = makeSurface(160, 120);
    Pen p(s);
    p.translate(-4, 0);
    const Rgb white = hsv(210, 0.04, 1.0);
    auto wing = [&](bool far) {
        p.save();
        p.translate(74, 62);
        if (frame == 0) {
            p.poly({{-22, 0}, {-40, -40}, {-10, -56}, {22, -4}}, true);
        } else {
            p.poly({{-22, 0}, {-44, 34}, {-8, 46}, {22, 6}}, true);
        }
        p.styled(far ? shade(white, 0.88) : white, 3.5, 0.2);
        p.restore();
    };
    wing(true);
    p.poly({{24, 60}, {12, 47}, {13, 73}}, true);  // the tail
    p.styled(white, 3.5, 0.2);
    p.ellipse(76, 66, 48, 22);
    p.styled(white, 3.5, 0.2);
    p.circle(122, 54, 17);
    p.styled(white, 3.5, 0.2);
    p.poly({{136, 50}, {152, 56}, {136, 60}});
    p.styled(hsv(30, 0.7, 1.0), 2.5);
    p.circle(126, 50, 3.5);
    p.flat(hsv(230, 0.3, 0.25));
    wing(false);
    return s;
}

// One piece of confetti of each shape and colour.
Surface confetti(int kind) {
    Surface s = makeSurface(40, 40);
    Pen p(s);
    const Rgb c = pastel(kind * 2 + 1);
    switch (kind % 6) {
        case 0:
            p.save();
            p.translate(20, 20);
            p.rotate(0.5);
            p.roundRect(-14, -7, 28, 14, 3);
            p.restore();
            break;
        case 1:
            p.circle(20, 20, 12);
            break;
        case 2:
            p.heart(20, 21, 28);
            break;
        case 3:
            p.star(20, 21, 16, 7, 5);
            break;
        case 4:
            p.poly({{20, 5}, {35, 33}, {5, 33}});
            break;
        default:
            p.moveTo(6, 28);
            p.curveTo(12, 2, 20, 38, 26, 12);
            p.curveTo(28, 6, 32, 8, 34, 14);
            p.stroke(shade(c, 0.8), 7);
            p.moveTo(6, 28);
            p.curveTo(12, 2, 20, 38, 26, 12);
            p.curveTo(28, 6, 32, 8, 34, 14);
            p.stroke(c, 4);
            return s;
    }
    p.styled(c, 2.5, 0.4);
    return s;
}

// A ribbon banner for the finale's words, which the game draws on its middle band.
Surface banner() {
    Surface s = makeSurface(640, 170);
    Pen p(s);
    for (int side = -1; side <= 1; side += 2) {
        const double x = 320 + side * 250;
        p.poly({{x - side * 40, 52}, {x + side * 58, 58}, {x + side * 36, 98}, {x + side * 58, 138},
                {x - side * 40, 132}});
        p.styled(shade(kRose, 0.85), 4, 0.2);
        p.poly({{x - side * 40, 132}, {x - side * 12, 150}, {x - side * 12, 126}});
        p.flat(shade(kRose, 0.55));
    }
    p.moveTo(60, 36);
    p.curveTo(200, 18, 440, 18, 580, 36);
    p.lineTo(580, 126);
    p.curveTo(440, 108, 200, 108, 60, 126);
    p.close();
    p.glossy(kRose, 5);
    p.moveTo(76, 46);
    p.curveTo(200, 30, 440, 30, 564, 46);
    p.stroke(tint(kRose, 0.6), 3);
    for (int k = 0; k < 2; ++k) {
        p.heart(k == 0 ? 96 : 544, 82, 22);
        p.flat({1, 1, 1}, 0.9);
    }
    return s;
}

}  // namespace

void addLifeRules(Registry& r) {
    r.add("life/lids_bride([01])\\.png",
          [](const Item&, auto& n) { return headOverlay(false, n[0], false); });
    r.add("life/lids_groom([01])\\.png",
          [](const Item&, auto& n) { return headOverlay(true, n[0], false); });
    r.add("life/smile_bride([01])\\.png",
          [](const Item&, auto& n) { return headOverlay(false, n[0], true); });
    r.add("life/smile_groom([01])\\.png",
          [](const Item&, auto& n) { return headOverlay(true, n[0], true); });
    r.add("life/couple_lids([01])\\.png", [](const Item&, auto& n) { return coupleLids(n[0]); });
    r.add("life/portrait_smile([0-3])\\.png", [](const Item& item, auto& n) {
        return portraitSmile(n[0], item.width, item.height);
    });
    r.add("life/hand\\.png", [](const Item&, auto&) { return hand(); });
    r.add("life/touch_ring\\.png", [](const Item&, auto&) { return touchRing(); });
    r.add("life/rings\\.png", [](const Item&, auto&) { return rings(); });
    r.add("life/heart\\.png", [](const Item&, auto&) { return heart(); });
    r.add("life/dove([01])\\.png", [](const Item&, auto& n) { return dove(n[0]); });
    r.add("life/confetti([0-5])\\.png", [](const Item&, auto& n) { return confetti(n[0]); });
    r.add("life/banner\\.png", [](const Item&, auto&) { return banner(); });
}

}  // namespace assetgen
