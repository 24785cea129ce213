#include "widgets/Captions.h"

#include <cmath>

namespace Captions {

namespace {

// Where each picture's words go: points from the picture's top-left corner, in its pixels,
// with the colours, size and outline its art had them in (tools/assetgen draws the rest of
// each picture around these places). A box is at least Andika's line (1.7 times the size)
// and the outline high, so the English words keep their art's size.
struct Caption {
    const char* picture;
    const char* english;
    float x, yFromTop;
    Look look;
};

constexpr lace::Color3B kWhite{255, 255, 255};
const Caption kCaptions[] = {
    // the menu's title over its arch, and the ribbon under it (a 9:20 phone shows columns
    // 154 to 614 of the picture)
    {"start.jpg", "Orvanta", 384, 188, {80, {440, 150}, {255, 166, 195}, {138, 69, 92}, 10}},
    {"start.jpg", "wedding day", 384, 254, {36, {330, 72}, kWhite, {119, 83, 138}, 7}},
    {"loading_1024X768.png", "Loading...", 384, 680, {56, {600, 110}, kWhite, {138, 69, 92}, 8}},
    // the word right of the pill's glyph; "OK" centred on the room between the glyph and the
    // pill's end (its art had it 7 units further left, where "Tamam" would not fit)
    {"btn_start.png", "Start", 154.64f, 49.95f, {40.32f, {130, 80}, kWhite, {137, 80, 99}, 7.84f}},
    {"ui02_btn_ok.png", "OK", 112, 40.14f, {32.4f, {86, 64}, kWhite, {74, 123, 99}, 6.3f}},
    // the couple popup's row heading, centred on canvas x 384: the left edge of the row's
    // right-hand picture
    {"icon_human1.png", "Who is the bride?", 0, 44, {40, {440, 78}, kWhite, {125, 72, 90}, 7}},
    {"icon_human3.png", "Who is the groom?", 0, 44, {40, {440, 78}, kWhite, {72, 102, 124}, 7}},
    // the map's questions under the glyph of their box
    {"dialogbox0.png", "Prepare the groom?", 310, 225, {54, {540, 130}, kWhite, {137, 80, 99}, 9}},
    {"dialogbox1.png", "Prepare the bride?", 310, 225, {54, {540, 130}, kWhite, {137, 80, 99}, 9}},
    // the finale's ribbon, on its band between the two hearts
    {"life/banner.png", "Congratulations!", 320, 80, {44, {430, 84}, kWhite, {138, 69, 92}, 8}},
};

// The words on two cake toppers and four card extras, on their plaque, ribbon, cloud or heart.
// A sticker's grid icon is the sticker drawn smaller (iconScale) with its top-left corner at
// iconCorner, and its words with it.
struct StickerWords {
    Caption sticker;
    const char* icon;
    float iconScale;
    lace::Vec2 iconCorner;
};
constexpr float kTopperIcon = 0.62f, kCardIcon = 120.0f / 220;
constexpr lace::Vec2 kTopperCorner{65 - 80 * kTopperIcon, 65 - 100 * kTopperIcon};
constexpr lace::Vec2 kCardCorner{65 - 110 * kCardIcon, 65 - 75 * kCardIcon};
const StickerWords kStickerWords[] = {
    {{"category/category/topper/topper10.png", "LOVE", 80, 72,
      {30, {112, 56}, kWhite, {69, 124, 78}, 5}},
     "category/icon_category/topper/icon_topper10.png", kTopperIcon, kTopperCorner},
    {{"category/category/topper/topper11.png", "Mr & Mrs", 80, 72,
      {22, {120, 68}, kWhite, {62, 108, 124}, 5}},
     "category/icon_category/topper/icon_topper11.png", kTopperIcon, kTopperCorner},
    {{"extra/extra3.png", "Love", 110, 76, {40, {170, 74}, kWhite, {136, 84, 84}, 6}},
     "icon/extra/icon_extra3.png", kCardIcon, kCardCorner},
    {{"extra/extra6.png", "Forever", 110, 76, {30, {150, 57}, kWhite, {84, 97, 136}, 6}},
     "icon/extra/icon_extra6.png", kCardIcon, kCardCorner},
    {{"extra/extra10.png", "Mr & Mrs", 110, 76, {30, {160, 57}, kWhite, {76, 136, 86}, 6}},
     "icon/extra/icon_extra10.png", kCardIcon, kCardCorner},
    // two lines' room in the heart, for the languages that need more words
    {{"extra/extra15.png", "Just Wed", 110, 70, {24, {120, 88}, kWhite, {136, 84, 84}, 5}},
     "icon/extra/icon_extra15.png", kCardIcon, kCardCorner},
};

const std::vector<Caption>& captions() {
    static const std::vector<Caption> all = [] {
        std::vector<Caption> v(std::begin(kCaptions), std::end(kCaptions));
        for (const StickerWords& w : kStickerWords) {
            v.push_back(w.sticker);
            const float k = w.iconScale;
            const Look& l = w.sticker.look;
            // The label measures in whole units: a box of whole units keeps a text it calls
            // fitting inside it.
            const lace::Size box(std::floor(l.box.width * k), std::ceil(l.box.height * k));
            v.push_back({w.icon, w.sticker.english, w.iconCorner.x + w.sticker.x * k,
                         w.iconCorner.y + w.sticker.yFromTop * k,
                         {l.size * k, box, l.fill, l.outline, l.outlineWidth * k}});
        }
        return v;
    }();
    return all;
}

}  // namespace

std::vector<PictureWords> pictureWords() {
    std::vector<PictureWords> all;
    for (const Caption& c : captions())
        all.push_back({c.picture, c.english, c.look});
    return all;
}

lace::Label* text(const std::string& english, const Look& look) {
    const lace::Translated shown = lace::Catalogue::getInstance().translate(english);
    lace::Label* label = lace::Label::createWithTTF(shown.text, kFont, look.size, look.box,
                                                    lace::TextHAlignment::CENTER,
                                                    lace::TextVAlignment::CENTER);
    if (!label) return nullptr;
    label->setTextColor(lace::Color4B(look.fill.r, look.fill.g, look.fill.b, 255));
    if (look.outlineWidth > 0) label->setOutline(look.outline, look.outlineWidth);
    label->setOverflow(lace::Label::Overflow::SHRINK);
    label->setLanguage(shown.language);
    return label;
}

void addTo(lace::Node* node, const std::string& picture) {
    if (!node) return;
    const float height = node->getContentSize().height;
    for (const Caption& c : captions()) {
        if (picture != c.picture) continue;
        if (lace::Label* label = text(c.english, c.look)) {
            label->setPosition(c.x, height - c.yFromTop);
            node->addChild(label);
        }
    }
}

}  // namespace Captions
