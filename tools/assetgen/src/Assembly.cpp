// Assembly sheets: the pieces put together at the canvas positions the game uses, so a
// reviewer sees at once whether a dress fits the body or a blush sits on the cheeks.
#include <cmath>
#include <functional>

#include "Pack.h"
#include "Sheets.h"
#include "Tables.h"

namespace assetgen {

namespace {

// A 768x1024 canvas scene (origin bottom-left, as the game's canvas).
class Scene {
public:
    // The surface reaches 200 units beyond the canvas on each side: figures are pinned to
    // the left edge and may reach past it, which the sheet shows greyed.
    static constexpr double kPad = 200;
    // Paints the whole surface grey first and the canvas area over it, so the 200 units on either
    // side stay grey. Coordinates here are cairo's, with y growing downwards.
    Scene(const std::string& root) : _root(root), s(makeSurface(768 + 2 * kPad, 1024)), p(s) {
        p.rect(0, 0, 768 + 2 * kPad, 1024);
        p.flat({0.82, 0.82, 0.86});
        p.rect(kPad, 0, 768, 1024);
        p.flat({0.97, 0.95, 0.97});
    }
    // Draws a picture of the pack centred at canvas point (x, y).
    void put(const std::string& file, double x, double y, double scale = 1.0, double alpha = 1.0) {
        // Paths are relative to the pack's root folder.
        Surface pic = loadPicture(_root + "/" + file);
        putSurface(pic, x, y, scale, alpha);
    }
    // Turns a canvas centre into the top-left corner blit wants, moving right by the margin and
    // flipping y. A 100 x 60 picture at (384, 512) lands at 200 + 384 - 50 = 534 and 1024 - 512 -
    // 30 = 482. The scale enters the half sizes too, so the picture shrinks around its centre.
    void putSurface(const Surface& pic, double x, double y, double scale = 1.0,
                    double alpha = 1.0) {
        blit(p, pic.get(), kPad + x - widthOf(pic) * scale / 2,
             1024 - y - heightOf(pic) * scale / 2, scale, alpha);
    }
    // The head is 516 wide; on figures it is scaled to 118 wide.
    double faceScale() const { return 118.0 / 516.0; }
    std::string _root;
    // Must stay declared before p: members are built in this order, and the pen is made from the
    // surface.
    Surface s;
    Pen p;
};

// Layers go on from back to front, so the order of the calls is the stacking: the necklace covers
// the dress but lies under bridebody1, and the hair covers the head. A veil, glove or necklace of
// -1 is left out; dress and hair need a real index.
void bride(Scene& sc, int b, int dress, int veil, int glove, int necklace, int hair) {
    // Dresses 0, 3, 4, 6 and 7 are shown here with their _h picture, the others with the plain
    // one, so dress 3 loads dress3_h.png and dress 5 loads dress5.png.
    const std::string d = (dress == 0 || dress == 3 || dress == 4 || dress == 6 || dress == 7)
                              ? "images/dressup/dress" + std::to_string(dress) + "_h.png"
                              : "images/dressup/dress" + std::to_string(dress) + ".png";
    if (veil >= 0) sc.put("images/dressup/vail/vail" + std::to_string(veil) + ".png", 106, 625.5);
    const std::string skin = b ? "_skin1" : "";
    sc.put("images/dressup/bridebody0" + skin + ".png", 158.5, 549);
    sc.put(d, 158.5, 549);
    if (necklace >= 0)
        sc.put("images/dressup/necklace/necklace_" + std::to_string(necklace) + ".png", 173, 850.5);
    sc.put("images/dressup/bridebody1" + skin + ".png", 158.5, 549);
    if (glove >= 0) sc.put("images/dressup/glove/glove" + std::to_string(glove) + ".png", 141, 705);
    // The two heads are centred at different points: x is 174.5 for b = 0 and 164.5 for b = 1.
    sc.put("images/makeup/famale face/head" + std::to_string(b) + "_1.png", 174.5 - 10 * b, 943.5,
           sc.faceScale());
    sc.put("images/dressup/famale_hair/f_hair" + std::to_string(b) + "_" + std::to_string(hair) +
               ".png",
           153, 926.5);
}

// Stacks body, necktie, suit, shoes, brooch, head and hair, so the suit covers the edges of the
// necktie. Brooch and shoes of -1 are left out.
void groom(Scene& sc, int k, int suit, int tie, int brooch, int shoes, int hair) {
    sc.put(std::string("images/dressup/groombody0") + (k ? "_skin1" : "") + ".png", 157.5, 574);
    // There is a necktie in every case: a negative index takes necktie0.png from the dressup
    // folder itself, while 0 and up take the numbered ones from the necktie folder.
    sc.put(tie < 0 ? "images/dressup/necktie0.png"
                   : "images/dressup/necktie/necktie" + std::to_string(tie) + ".png",
           157.5, 574);
    sc.put("images/dressup/suit" + std::to_string(suit) + ".png", 157.5, 574);
    if (shoes >= 0)
        sc.put("images/dressup/shoes/shoes" + std::to_string(shoes) + ".png", 151.5, 255.5);
    if (brooch >= 0)
        sc.put("images/dressup/brooch/brooch" + std::to_string(brooch) + ".png", 210, 822);
    // Head files are numbered on from the brides', so k = 0 and 1 load head3 and head4.
    sc.put("images/makeup/male face/head" + std::to_string(k + 3) + ".png", 156 + 6.5 * k, 939,
           sc.faceScale());
    sc.put(
        "images/dressup/male hair/m_hair" + std::to_string(k) + "_" + std::to_string(hair) + ".png",
        160 + 2 * k, 964.5);
}

// The one colour number chooses all the makeup, reduced by a different count for each kind. Colour
// 11 gives blusher 1, eyeshadow 3, eyeline 5, eyelash 4, lip 11 and hair 1. It must not be
// negative, as the remainder is also an index into the lip table.
void brideFace(Scene& sc, int b, int colour, bool dirt, int mask, int eyemask) {
    const std::string f = "images/makeup/famale face/";
    const std::string bs = std::to_string(b), cs = std::to_string(colour);
    sc.put(f + "neck" + bs + ".png", 384, 596);
    sc.put(f + "head" + bs + "_1.png", 384, 596);
    if (dirt) sc.put(f + "dirty" + bs + ".png", 397, 540);
    // Bride and mask number are written side by side in the name: b = 1 with mask 5 loads
    // mask15.png.
    if (mask >= 0)
        sc.put("images/makeup/mask/mask" + bs + std::to_string(mask) + ".png", 391,
               553.5 + 10 * (1 - b));
    // Makeup is shown on a bare face only; dirt or a mask leaves it out. An eye mask alone does
    // not.
    if (!dirt && mask < 0) {
        sc.put(f + "blusher/blusher" + bs + "_" + std::to_string(colour % 5) + ".png",
               b ? 378 : 373.5, b ? 522.5 : 552.5);
        const double ex = b ? 403 : 394.5, ey = b ? 597 : 596;
        const std::string e = f + "eye effect" + bs + "/";
        sc.put(e + "eyeshadow" + bs + "_" + std::to_string(colour % 8) + ".png", ex, ey);
        sc.put(e + "eyeline" + bs + "_" + std::to_string(colour % 6) + ".png", ex, ey);
        sc.put(e + "eyelash" + bs + "_" + std::to_string(colour % 7) + ".png", ex, ey);
        // the lip colour the game makes: the base recoloured by the table
        const int lip = colour % 13;
        // Two base pictures serve the 13 lip colours: 0 to 7 start from _0, 8 to 12 from _1. The
        // recolouring changes the loaded surface itself, so it has to come before the drawing.
        Surface base =
            loadPicture(sc._root + "/" + f + "lips/lip" + bs + (lip < 8 ? "_0.png" : "_1.png"));
        recolourSurface(base.get(), lipTable()[lip]);
        sc.putSurface(base, b ? 405 : 397, b ? 450 : 460);
    }
    if (eyemask >= 0)
        sc.put("images/makeup/mask/eyemask" + std::to_string(eyemask) + ".png",
               413.5 - 15 * (1 - b), 590);
    // Hair goes on last, over the edges of masks and makeup; odd colours take picture 1, even ones
    // picture 0.
    sc.put(f + "hair" + bs + "_" + (colour % 2 ? "1" : "0") + ".png", 384, 596);
}

// A level of -1 leaves the beard out. Foam uses the same centre as the beard and is drawn over it,
// and the hair comes last.
void groomFace(Scene& sc, int k, int level, bool foam) {
    const std::string f = "images/makeup/male face/";
    const std::string n = std::to_string(k + 3);
    sc.put(f + "neck" + n + ".png", 384, 596);
    sc.put(f + "head" + n + ".png", 384, 596);
    if (level >= 0) sc.put(f + "beard" + n + "_" + std::to_string(level) + ".png", 391, 501);
    if (foam) sc.put(f + "foam" + n + ".png", 391, 501);
    sc.put(f + "hair" + n + ".png", 384, 596);
}

// The stand comes in two pictures at the same point, one painted before the cake and one after
// everything else, so the cake sits between them. An index of -1 leaves out a frosting, icing,
// topper or extra.
void cake(Scene& sc, int c, int frosting, int icing, int topper, int extra) {
    const std::string d = "images/cake/";
    const std::string cs = std::to_string(c);
    sc.put(d + "cake_stand0.png", 383, 261);
    sc.put(d + "cake" + cs + ".png", 384, 512);
    if (frosting >= 0) {
        // From 23 on a frosting has a picture of its own for each cake. Lower ones are a base
        // recoloured from the table: 0 to 14 use _0, 15 to 22 use _1. So frosting 17 on cake 1
        // recolours cake1_1.png, while 24 on cake 2 loads cake2_24.png as it is.
        if (frosting >= 23) {
            sc.put(d + "category/category/frosting/cake" + cs + "_" + std::to_string(frosting) +
                       ".png",
                   384, 512);
        } else {
            Surface base = loadPicture(sc._root + "/" + d + "category/category/frosting/cake" + cs +
                                       (frosting < 15 ? "_0.png" : "_1.png"));
            recolourSurface(base.get(), frostingTable()[frosting]);
            sc.putSurface(base, 384, 512);
        }
    }
    if (icing >= 0)
        sc.put(d + "category/category/icing/icing" + cs + "_" + std::to_string(icing) + ".png", 384,
               512);
    if (extra >= 0)
        sc.put(d + "category/category/extra/extra" + std::to_string(extra) + ".png", 300, 420);
    if (topper >= 0)
        sc.put(d + "category/category/topper/topper" + std::to_string(topper) + ".png", 384, 650);
    sc.put(d + "cake_stand_1.png", 383, 261);
}

void card(Scene& sc, int c, int bk, int colour, int sticker) {
    const std::string d = "images/card/";
    const std::string cs = std::to_string(c);
    Surface shape = loadPicture(sc._root + "/" + d + "card" + cs + ".png");
    // The card is put together on a transparent layer of its own, with the top-left corners of its
    // pictures at (0, 0), and only then placed on the canvas as one piece.
    Surface layer = makeSurface(717, 624);
    {
        Pen lp(layer);
        blit(lp, shape.get(), 0, 0);
        if (bk >= 0) {
            // backgrounds are clipped to the shape's alpha
            Surface b = loadPicture(sc._root + "/" + d + "bk/bk" + std::to_string(bk) + ".png");
            cairo_set_source_surface(lp.cr, b.get(), 0, 0);
            // Paints the background through the shape's alpha, so nothing of it shows where the
            // card is transparent. Both offsets must stay equal, or the pattern would slide
            // against the outline.
            cairo_mask_surface(lp.cr, shape.get(), 0, 0);
        }
        if (colour >= 0) {
            Surface base = loadPicture(sc._root + "/" + d + "color/color" + cs +
                                       (colour < 10 ? "_1.png" : "_11.png"));
            // A copy of the table's entry, so clearing two fields for colours from 10 up does not
            // alter the table. Those colours use the _11 base and keep the entry's hue.
            Hsb h = cardTable()[colour];
            if (colour >= 10) h.saturation = h.brightness = 0;
            recolourSurface(base.get(), h);
            blit(lp, base.get(), 0, 0);
        }
    }
    sc.putSurface(layer, 383.5, 462);
    // The sticker goes on the scene and not on the layer, so it may reach over the card's edge.
    if (sticker >= 0) sc.put(d + "stickers/sticker" + std::to_string(sticker) + ".png", 240, 600);
}

// Lays scenes side by side, each cropped to a canvas window and scaled.
void sheet(const std::string& file, const std::string& title, int count, double x0, double y0,
           double w, double h, double scale, const std::function<void(Scene&, int)>& build,
           const std::string& root) {
    // At most four scenes a row, with the row count rounded up: 8 scenes give 4 columns and (8 +
    // 3) / 4 = 2 rows. count must be at least 1, since cols is a divisor.
    const int cols = std::min(count, 4), rows = (count + cols - 1) / cols;
    const int cw = static_cast<int>(w * scale), ch = static_cast<int>(h * scale);
    // The 40 units on top hold the title; the rows of scenes start below them.
    Surface out = makeSurface(cols * cw, 40 + rows * ch);
    Pen p(out);
    p.rect(0, 0, cols * cw, 40 + rows * ch);
    p.flat({1, 1, 1});
    p.text(title, cols * cw / 2.0, 20, 20, {0.35, 0.25, 0.4});
    for (int i = 0; i < count; ++i) {
        // A fresh scene for each cell, so nothing drawn for one look is carried into the next.
        Scene sc(root);
        build(sc, i);
        p.save();
        p.rect((i % cols) * cw, 40 + (i / cols) * ch, cw, ch);
        // Without the clip a scene would spill over its neighbours, because the blit paints it
        // whole and not just the window.
        cairo_clip(p.cr);
        // Shifts the scene so that the window's top-left corner meets the cell's. The window is
        // given by its bottom-left corner, hence 1024 - y0 - h for its top. For the brides, x0 =
        // -160 moves the scene 20 to the left, and y0 + h = 1050 reaches 26 above the canvas,
        // which leaves a white strip of 13 at the cell's top.
        blit(p, sc.s.get(), (i % cols) * cw - (x0 + Scene::kPad) * scale,
             40 + (i / cols) * ch - (1024 - y0 - h) * scale, scale);
        p.restore();
        // Half a unit inwards puts the line of width 1 exactly on one row or column of pixels, so
        // it stays sharp.
        p.rect((i % cols) * cw + 0.5, 40 + (i / cols) * ch + 0.5, cw - 1, ch - 1);
        p.stroke({0.8, 0.8, 0.85}, 1);
    }
    writePng(out.get(), file);
}

// The clothes rail: garments bottom-left on the rail floor, hangers at (x + w / 2, 737).
void railSheet(const std::string& root, const std::string& file, bool brides) {
    // The space is negative, so neighbours overlap: dresses are 617 wide but start only 167 apart,
    // suits 229 wide and 150 apart.
    const int n = brides ? 11 : 10, gw = brides ? 617 : 229, space = brides ? -450 : -79;
    const double left = brides ? -80 : 120, gy = brides ? 0 : 25;
    // The last garment ends its own full width after its start, which is why one space is taken
    // off again: for the dresses -80 + 11 * 167 + 450 + 200 = 2407.
    const int width = static_cast<int>(left + n * (gw + space) - space + 200), height = 763;
    Surface rail = makeSurface(width + 200, height);
    Pen p(rail);
    p.rect(0, 0, width + 200, height);
    p.flat({0.97, 0.95, 0.97});
    Surface hanger = loadPicture(root + "/images/dressup/hanger.png");
    const double ax = brides ? 0.45 : 0.48;
    double x = left + 100;
    std::vector<double> xs;
    for (int i = 0; i < n; ++i)
        xs.push_back(x), x += gw + space;
    // The hangers are painted in a loop of their own before the garments, so no hanger lies over a
    // neighbour's clothes. The point at ax of the hanger's width and a tenth of its height is what
    // meets the hanging point.
    for (int i = 0; i < n; ++i)
        blit(p, hanger.get(), xs[i] + gw / 2.0 - widthOf(hanger) * ax,
             height - 737 - heightOf(hanger) * 0.1);
    // bride: later dresses on top; groom: earlier suits on top
    for (int k = 0; k < n; ++k) {
        // The last one painted ends up on top, so the suits are run through backwards: the first
        // pass draws suit 9 and the last suit 0.
        const int i = brides ? k : n - 1 - k;
        const std::string name = brides ? "dress" + std::to_string(i) : "suit" + std::to_string(i);
        Surface g = loadPicture(root + "/images/dressup/" + name + ".png");
        if (!brides) {
            // Each suit's necktie is painted just before the suit, so it lies under its own suit
            // but over those already drawn.
            Surface tie = loadPicture(root + "/images/dressup/necktie0.png");
            blit(p, tie.get(), xs[i], height - gy - heightOf(tie));
        }
        blit(p, g.get(), xs[i], height - gy - heightOf(g));
    }
    // The rail is drawn at full size and shrunk in one step, so the positions above stay in the
    // rail's own units.
    Surface out = makeSurface((width + 200) / 2, height / 2);
    Pen o(out);
    blit(o, rail.get(), 0, 0, 0.5);
    writePng(out.get(), file);
}
}  // namespace

// Only collects the work; nothing is loaded or drawn until a job is called. The jobs capture root
// and dir by value because they outlive this call's arguments. Each one builds its own surfaces
// and writes a file of its own, so they do not depend on one another's order.
std::vector<std::function<void()>> assemblySheetJobs(const std::string& root, const std::string& dir) {
    std::vector<std::function<void()>> jobs;
    jobs.push_back([=] { railSheet(root, dir + "/assembly-rail-dresses.png", true); });
    jobs.push_back([=] { railSheet(root, dir + "/assembly-rail-suits.png", false); });
    // One scene makes a single cell of the whole canvas: 768 x 1024 at 0.6 is cut to 460 x 614.
    jobs.push_back([=] {
        sheet(
            dir + "/assembly-menu.png", "menu: couple at (314, 512), buttons", 1, 0, 0, 768, 1024, 0.6,
            [](Scene& sc, int) {
                sc.put("images/bg/start.jpg", 384, 512);
                sc.put("images/couple.png", 314, 512);
                sc.put("button/btn_sound.png", 174, 200);
                sc.put("button/btn_start.png", 384, 200);
                sc.put("button/btn_favorite.png", 594, 200);
            },
            root);
    });
    jobs.push_back([=] {
        sheet(
            dir + "/assembly-ceremony.png", "church: cake table at (648, 462)", 1, 0, 0, 768, 1024, 0.6,
            [](Scene& sc, int) {
                sc.put("images/bg/weddingbk.jpg", 384, 512);
                sc.put("images/table1.png", 648, 462);
            },
            root);
    });
    // The window starts at x = -160, left of the canvas, because wide dresses and veils centred
    // near x = 158 can reach past its edge.
    jobs.push_back([=] {
        sheet(
            dir + "/assembly-brides.png", "brides: body, dress, veil, gloves, necklace, face, hair", 8,
            -160, 90, 650, 960, 0.5,
            [](Scene& sc, int i) {
                // Columns follow the parameters of bride: b, dress, veil, glove, necklace, hair.
                // The second row loads dress1, vail0, glove0, necklace_0 and f_hair0_3. The first
                // four looks use b = 0 and the last four b = 1, so each fills one row of the
                // sheet.
                static const int looks[8][6] = {{0, 0, -1, -1, -1, 0}, {0, 1, 0, 0, 0, 3},
                                                {0, 5, 3, 2, 4, 5},    {0, 8, 7, 5, 9, 10},
                                                {1, 3, -1, -1, -1, 1}, {1, 2, 1, 1, 2, 2},
                                                {1, 6, 5, 4, 13, 8},   {1, 10, 9, 9, 19, 12}};
                const int* l = looks[i];
                bride(sc, l[0], l[1], l[2], l[3], l[4], l[5]);
            },
            root);
    });
    jobs.push_back([=] {
        sheet(
            dir + "/assembly-grooms.png", "grooms: body, necktie, suit, brooch, shoes, face, hair", 8,
            20, 180, 280, 880, 0.6,
            [](Scene& sc, int i) {
                // Columns are k, suit, tie, brooch, shoes and hair. The rows starting 0, 0 and 1,
                // 0 leave out the extras, which also shows the fallback necktie.
                static const int looks[8][6] = {{0, 0, -1, -1, -1, 0}, {0, 1, 3, 2, 1, 3},
                                                {0, 4, 5, 5, 2, 6},    {0, 8, 11, 9, 3, 9},
                                                {1, 0, -1, -1, -1, 1}, {1, 2, 2, 1, 4, 2},
                                                {1, 6, 14, 12, 0, 5},  {1, 9, 18, 15, 2, 10}};
                const int* l = looks[i];
                groom(sc, l[0], l[1], l[2], l[3], l[4], l[5]);
            },
            root);
    });
    // The window of 516 x 642 from (126, 275) has its middle at (384, 596), the point where
    // brideFace and groomFace put the head.
    jobs.push_back([=] {
        sheet(
            dir + "/assembly-bride-faces.png",
            "bride faces: makeup at the canvas positions; dirt, masks, eye masks", 8, 126, 275, 516,
            642, 0.5,
            [](Scene& sc, int i) {
                // One row for each bride: dirt, then both masks, then two makeups. The last cell,
                // i = 7, gives b = 1 and k = 3, so colour 11 and with it the second lip base.
                const int b = i / 4, k = i % 4;
                if (k == 0) brideFace(sc, b, 0, true, -1, -1);
                if (k == 1) brideFace(sc, b, 0, false, b ? 5 : 2, b ? 3 : 0);
                if (k >= 2) brideFace(sc, b, k == 2 ? 3 + b : 10 + b, false, -1, -1);
            },
            root);
    });
    // In each row the first three cells show beard levels 0 to 2, and the fourth shows level 2
    // again under foam.
    jobs.push_back([=] {
        sheet(
            dir + "/assembly-groom-faces.png", "groom faces: beard levels and foam at (391, 501)", 8,
            126, 275, 516, 642, 0.5,
            [](Scene& sc, int i) { groomFace(sc, i / 4, i % 4 == 3 ? 2 : i % 4, i % 4 == 3); },
            root);
    });
    jobs.push_back([=] {
        sheet(
            dir + "/assembly-cakes.png",
            "cakes: stand, cake, frosting (recoloured), icing, topper, extra", 8, 84, 130, 600, 760,
            0.5,
            [](Scene& sc, int i) {
                // Columns are cake, frosting, icing, topper and extra. The looks reach each way a
                // frosting is made: 0, 3 and 7 from the first base, 17 and 20 from the second, 23
                // and 24 as ready pictures, and none at all in the first.
                static const int looks[8][5] = {
                    {0, -1, -1, -1, -1}, {0, 0, 0, 0, 0},   {0, 7, 12, 5, 3},   {1, 17, 24, 14, 7},
                    {1, 23, 3, 20, 11},  {2, 3, 7, 27, 15}, {2, 24, 19, 9, 19}, {2, 20, 10, 29, -1}};
                const int* l = looks[i];
                cake(sc, l[0], l[1], l[2], l[3], l[4]);
            },
            root);
    });
    jobs.push_back([=] {
        sheet(
            dir + "/assembly-cards.png",
            "cards: shape, background clipped to it, colour (recoloured), sticker", 8, 0, 120, 768, 700,
            0.4,
            [](Scene& sc, int i) {
                // Columns are card, background, colour and sticker. Colours 13, 17 and 19 go
                // through the branch for 10 and up, the smaller ones through the other.
                static const int looks[8][4] = {{0, -1, -1, -1}, {0, 3, 0, 2},   {1, 7, 4, 9},
                                                {1, 12, 13, 14}, {2, 0, 8, 20},  {2, 15, 17, 5},
                                                {3, 9, 2, 27},   {3, 19, 19, 11}};
                const int* l = looks[i];
                card(sc, l[0], l[1], l[2], l[3]);
            },
            root);
    });
    return jobs;
}

}  // namespace assetgen
