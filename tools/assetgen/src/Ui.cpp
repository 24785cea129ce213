// Buttons, dialogs, brushes and the small pieces of the menus.
#include <array>
#include <cmath>

#include "Figures.h"
#include "Pack.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

const Rgb kPink = hsv(340, 0.42, 0.98), kMint = hsv(150, 0.4, 0.88), kSky = hsv(205, 0.42, 0.97),
          kLemon = hsv(45, 0.5, 1.0), kLilac = hsv(275, 0.32, 0.95), kPeach = hsv(20, 0.45, 1.0),
          kCream = hsv(35, 0.1, 1.0);

// Round button: transparent outside the disc, so alpha-tested taps fall through.
Surface roundButton(int d, Rgb fill, Glyph g, double glyphScale = 0.52) {
    Surface s = makeSurface(d, d);
    Pen p(s);
    const double o = d * 0.05;
    p.circle(d / 2.0 + o * 0.3, d / 2.0 + o * 0.6, d / 2.0 - o * 1.2);
    p.flat(shade(fill, 0.4), 0.25);
    p.circle(d / 2.0, d / 2.0, d / 2.0 - o * 1.2);
    p.glossy(fill, o);
    drawGlyph(p, g, d / 2.0, d / 2.0, d * glyphScale, tint(fill, 0.85));
    return s;
}

// Pill button with a glyph, alone in the middle or, with a word, at the left; the word
// itself is drawn by the game (its captions table) at (w / 2 + h * 0.22, cy).
Surface pill(int w, int h, Rgb fill, Glyph g, bool word) {
    Surface s = makeSurface(w, h);
    Pen p(s);
    const double o = h * 0.06;
    p.roundRect(o * 1.2, o * 2, w - o * 2.4, h - o * 2.8, h / 2.0);
    p.flat(shade(fill, 0.4), 0.25);
    p.roundRect(o, o, w - o * 2, h - o * 2.8, h / 2.0);
    p.glossy(fill, o);
    const double cy = (h - o * 1.8) / 2.0;
    if (!word) {
        drawGlyph(p, g, w / 2.0, cy, h * 0.5, tint(fill, 0.85));
    } else {
        drawGlyph(p, g, h * 0.55, cy, h * 0.46, tint(fill, 0.85));
    }
    return s;
}

// Category button of the cake and card screens; the highlighted frame glows and rises.
Surface categoryButton(Rgb fill, Glyph g, bool on) {
    const int w = 112, h = 120;
    Surface s = makeSurface(w, h);
    Pen p(s);
    const double lift = on ? 0 : 6;
    if (on) {
        p.roundRect(2, 2, w - 4, h - 4, 30);
        p.flat(kLemon, 0.55);
    }
    p.roundRect(8, 10 + lift, w - 16, h - 22 - lift, 24);
    p.glossy(on ? tint(fill, 0.1) : shade(tint(fill, 0.25), 0.92), 4);
    drawGlyph(p, g, w / 2.0, 10 + lift + (h - 22 - lift) / 2.0, 56,
              on ? tint(fill, 0.85) : tint(fill, 0.6));
    if (on) {
        p.star(w - 20, 18, 11, 4.5, 5);
        p.styled(kLemon, 1.5);
    }
    return s;
}

// The dialog box: a cream card with a scalloped pink rim and a bow.
Surface dialogBox(int w, int h) {
    Surface s = makeSurface(w, h);
    Pen p(s);
    p.roundRect(14, 30, w - 28, h - 40, 46);
    p.flat(shade(kPink, 0.4), 0.25);
    p.roundRect(10, 22, w - 20, h - 38, 44);
    p.styled(kPink, 5);
    // Dialog messages are drawn in white, so the panel under them is a deep berry.
    p.roundRect(28, 40, w - 56, h - 76, 32);
    p.styled(hsv(332, 0.5, 0.62), 3, 0.5);
    for (int i = 0; i < 14; ++i) {
        p.circle(48 + i * (w - 96) / 13.0, 40, 6);
        p.flat({1, 1, 1}, 0.8);
    }
    drawGlyph(p, Glyph::Bow, w / 2.0, 24, 74, kPink);
    return s;
}

// A soft round dab: alpha is the stamp shape, fully opaque in the middle.
// soft: full only in the middle of the stamp, so that strokes reveal a picture with soft edges
Surface brush(int d, double full) {
    Surface s = makeSurface(d, d);
    Pen p(s);
    p.circle(d / 2.0, d / 2.0, d / 2.0 - 0.5);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(d / 2.0, d / 2.0, 0, d / 2.0, d / 2.0, d / 2.0 - 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, full, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(p.cr, g);
    cairo_pattern_destroy(g);
    cairo_fill(p.cr);
    return s;
}

// Couple-popup buttons. The popup is a dark veil with these buttons and nothing else, so
// each row's question is drawn into its two pictures: the left one (centred at x 214) is
// 340 wide and ends at x 384, the right one (centred at 568) is 368 wide and starts there,
// and both draw the same heading centred on x 384, each its own half. Under the heading
// the figure's face sits in an arched window, so the two brides (and grooms) read apart.
constexpr int kPopupH = 310, kHeadingH = 86;
int popupWidth(int i) {
    return i % 2 == 0 ? 340 : 368;
}
double popupCardX(int i) {  // the card's centre in the picture
    return i % 2 == 0 ? 170 : 184;
}

Surface humanButton(int i) {
    const int w = popupWidth(i);
    Surface s = makeSurface(w, kPopupH);
    Pen p(s);
    const bool bride = i < 2;
    const Rgb fill = bride ? kPink : kSky;
    // the heading, continued across the two pictures of the row
    const double mid = i % 2 == 0 ? w : 0;  // canvas x 384 in this picture
    p.save();
    p.rect(0, 0, w, kHeadingH);
    cairo_clip(p.cr);
    p.moveTo(mid - 250, 14);
    p.lineTo(mid + 250, 14);
    p.lineTo(mid + 232, 44);
    p.lineTo(mid + 250, 74);
    p.lineTo(mid - 250, 74);
    p.lineTo(mid - 232, 44);
    p.close();
    p.styled(shade(fill, 0.92), 4, 0.35);
    // The question on the band is drawn by the game, centred on x 384, y 44.
    p.restore();
    // the portrait card
    const Pt card = portraitCard(i);
    p.save();
    p.translate(card.x, card.y);
    p.roundRect(8, 8, 164, 204, 70);
    p.glossy(fill, 6);
    p.roundRect(24, 24, 132, 150, 60);
    p.styled(kCream, 3, 0.5);
    // the shoulders in the figure's own colours, then the head and the hair the figure starts
    // with (figure k wears style k) over them
    p.save();
    p.roundRect(24, 24, 132, 150, 60);
    cairo_clip(p.cr);
    p.ellipse(90, 190, 58, 40);
    p.styled(bride ? Rgb{1, 0.98, 0.97} : hsv(230, 0.22, 0.45), 4);
    p.save();
    portraitHead(p);
    if (bride) {
        drawBrideHead(p, i, true);
        drawBrideHair(p, i, i, false);
    } else {
        drawGroomHead(p, i - 2);
        drawGroomHair(p, i - 2, i - 2);
    }
    p.restore();
    p.restore();
    drawGlyph(p, bride ? Glyph::Heart : Glyph::Star, 90, 192, 30, kLemon);
    p.restore();
    return s;
}

// Put over every couple-popup button (anchored at its bottom-left corner) and never taken
// away: the portraits are open, so it holds no padlock, only a twinkle by the card's top
// corner, loose enough for the card's place in either picture of the row.
Surface unlockOverlay(bool groom) {
    Surface s = makeSurface(300, kPopupH);
    Pen p(s);
    const double y = kHeadingH + 26;
    p.star(258, y, 16, 5, 4, -90);
    p.styled(groom ? kSky : kLemon, 2, 0.5);
    p.star(278, y + 24, 9, 3, 4, -90);
    p.styled({1, 1, 1}, 1.5, 0.5);
    p.circle(244, y + 20, 3.5);
    p.flat({1, 1, 1}, 0.9);
    return s;
}

// Small: it stands in the top-right corner over the tops of the garments on the rail.
Surface moreGames(int frame) {
    const int d = 100;
    Surface s = makeSurface(d, d);
    Pen p(s);
    static const double tilt[] = {-7, -2.5, 2.5, 7};
    p.translate(d / 2.0, d / 2.0 + 4);
    p.rotate(tilt[frame] * kPi / 180);
    drawGlyph(p, Glyph::Gift, 0, 0, 76, kLilac);
    p.star(28, -30, 10, 4, 5, frame * 18.0);
    p.styled(kLemon, 2);
    return s;
}

Surface dialogQuestion(bool bride) {
    Surface s = dialogBox(620, 420);
    Pen p(s);
    drawGlyph(p, bride ? Glyph::Dress : Glyph::Suit, 310, 130, 80, bride ? kPink : kSky);
    // The question under the glyph is drawn by the game, centred at (310, 225).
    return s;
}
}  // namespace

Pt portraitCard(int figure) {
    return {popupCardX(figure) - 90, kHeadingH + 4.0};
}

void portraitHead(Pen& p) {
    p.translate(90, 108);
    p.scale(0.25, 0.25);
    p.translate(-kHeadW / 2.0, -330);
}

// The empty gallery says without words where favorites come from: a picture frame, dashed
// and empty, that the ceremony's heart button fills (an arrow from the heart into it).
Surface emptyGallery() {
    Surface s = makeSurface(420, 420);
    Pen p(s);
    cairo_set_dash(p.cr, std::array<double, 2>{18, 12}.data(), 2, 0);
    p.roundRect(90, 20, 240, 300, 22);
    p.stroke(shade(kPink, 0.75), 8);
    cairo_set_dash(p.cr, nullptr, 0, 0);
    drawGlyph(p, Glyph::Heart, 210, 150, 70, tint(kPink, 0.5));
    Surface heart = roundButton(110, kPink, Glyph::Heart);
    cairo_set_source_surface(p.cr, heart.get(), 40, 300);
    cairo_paint(p.cr);
    cairo_move_to(p.cr, 160, 350);
    cairo_curve_to(p.cr, 220, 360, 250, 330, 250, 290);
    p.stroke(shade(kPink, 0.6), 8);
    p.poly({{230, 296}, {250, 262}, {270, 296}});
    p.flat(shade(kPink, 0.6));
    return s;
}

// The booth's drop hint: a see-through berry panel that reads over any picture, a white
// arrow into a tray at its left, and room at its right for the words the game draws.
Surface dropHint() {
    Surface s = makeSurface(720, 170);
    Pen p(s);
    p.roundRect(6, 6, 708, 158, 44);
    p.flat(shade(kPink, 0.45), 0.72);
    p.roundRect(6, 6, 708, 158, 44);
    p.stroke({1, 1, 1}, 4, 0.85);
    drawGlyph(p, Glyph::Download, 96, 85, 104, {1, 1, 1});
    return s;
}

void addUiRules(Registry& r) {
    r.add("booth_hint\\.png", [](const Item&, auto&) { return dropHint(); });
    r.add("fav_empty\\.png", [](const Item&, auto&) { return emptyGallery(); });
    r.add("btn_start\\.png",
          [](const Item&, auto&) { return pill(260, 112, kPink, Glyph::Play, true); });
    r.add("btn_favorite\\.png",
          [](const Item&, auto&) { return roundButton(128, kPeach, Glyph::Heart); });
    r.add("btn_sound\\.png",
          [](const Item&, auto&) { return roundButton(128, kSky, Glyph::Speaker); });
    r.add("btn_sound_off\\.png", [](const Item&, auto&) {
        return roundButton(128, shade(tint(kSky, 0.3), 0.85), Glyph::SpeakerOff);
    });
    r.add("btn_next\\.png",
          [](const Item&, auto&) { return roundButton(120, kMint, Glyph::Next); });
    r.add("moregame([0-3])\\.png", [](const Item&, auto& n) { return moreGames(n[0]); });
    r.add("icon_human([0-3])\\.png", [](const Item&, auto& n) { return humanButton(n[0]); });
    r.add("human_unlock([01])\\.png",
          [](const Item&, auto& n) { return unlockOverlay(n[0] == 1); });
    r.add("ui02_popup\\.png", [](const Item&, auto&) { return dialogBox(620, 420); });
    r.add("dialogbox([01])\\.png", [](const Item&, auto& n) { return dialogQuestion(n[0] == 1); });
    r.add("btn_yes@2x\\.png",
          [](const Item&, auto&) { return pill(150, 90, kMint, Glyph::Check, false); });
    r.add("btn_no@2x\\.png",
          [](const Item&, auto&) { return pill(150, 90, kPink, Glyph::Cross, false); });
    r.add("ui02_btn_ok\\.png",
          [](const Item&, auto&) { return pill(170, 90, kMint, Glyph::Check, true); });
    r.add("btn_back\\.png",
          [](const Item&, auto&) { return roundButton(110, kPeach, Glyph::Back); });
    r.add("btn_reset\\.png",
          [](const Item&, auto&) { return roundButton(110, kLemon, Glyph::Refresh); });
    r.add("btn_home\\.png", [](const Item&, auto&) { return roundButton(110, kSky, Glyph::Home); });
    r.add("btn_fav\\.png",
          [](const Item&, auto&) { return roundButton(110, kPink, Glyph::Heart); });
    r.add("btn_download@2x\\.png",
          [](const Item&, auto&) { return roundButton(110, kMint, Glyph::Download); });
    r.add("btn_camara@2x\\.png",
          [](const Item&, auto&) { return roundButton(140, kLilac, Glyph::Camera); });
    r.add("btn_close@2x\\.png",
          [](const Item&, auto&) { return roundButton(80, kPink, Glyph::Close); });
    r.add("btn_favback\\.png",
          [](const Item&, auto&) { return pill(160, 90, kSky, Glyph::Back, false); });
    r.add("btn_delete\\.png",
          [](const Item&, auto&) { return pill(160, 90, kPeach, Glyph::Trash, false); });
    struct Cat {
        const char* name;
        Rgb fill;
        Glyph glyph;
    };
    static const Cat cats[] = {{"extra", kMint, Glyph::Flower}, {"frosting", kPink, Glyph::Drop},
                               {"icing", kSky, Glyph::Cake},    {"topper", kLemon, Glyph::Crown},
                               {"bk", kLilac, Glyph::Card},     {"color", kPeach, Glyph::Brush},
                               {"carddec", kMint, Glyph::Bow},  {"sticker", kPink, Glyph::Heart}};
    for (const Cat& c : cats) {
        const Cat cc = c;
        r.add(std::string("btn_") + c.name + "@2x\\.png",
              [cc](const Item&, auto&) { return categoryButton(cc.fill, cc.glyph, false); });
        r.add(std::string("btn_") + c.name + "_h@2x\\.png",
              [cc](const Item&, auto&) { return categoryButton(cc.fill, cc.glyph, true); });
    }
    r.add("hole_stencil\\.png", [](const Item&, auto&) { return brush(64, 0.45); });
    r.add("hole_stencimiddle\\.png", [](const Item&, auto&) { return brush(40, 0.25); });
    r.add("hole_stencilsamll\\.png", [](const Item&, auto&) { return brush(24, 0.45); });
}

}  // namespace assetgen
