/*
 * Composes the card in a render texture from two sprites, one giving the shape and one the
 * background, and lays colour painting and stickers over it in a container. The texture holds
 * finished pixels, so a change to the background shows only after drawCard has run again. The
 * chooser tap sets up texture and sprites and stores the card's number, from which the colour
 * names and the reset picture are built. Item clicks then go through gridItemClick, which stops
 * the brush first and lets only a colour start it again.
 */
#include "CardsLayer.h"

#include <algorithm>

#include "FigurePicture.h"
#include "GameControl.h"
#include "GameData.h"
#include "SpriteHelper.h"
#include "framework/Create.h"
#include "framework/VisibleRect.h"
#include "framework/PictureName.h"
#include "framework/SoundPlayer.h"
#include "items/ScribbleNode.h"
#include "widgets/Button.h"
#include "widgets/DecorationMoveSprite.h"

using lace::Vec2;

namespace {

// Canvas points (768 x 1024) of the card screen.
constexpr Vec2 kCard(383.5f, 462);
// The card canvas's own centre, where the shape, the background and the colour lie.
constexpr Vec2 kCanvasCentre(358.5f, 312);
constexpr Vec2 kExtraStart(500, 700);
constexpr Vec2 kStickerStart(240, 600);
const std::vector<Vec2> kChoices = {{216, 650}, {547.5f, 650}, {216, 334}, {547.5f, 334}};

// Canvas and brush share z 0, so the colour lies over the card only because the canvas is added
// first, when the card is chosen. The banner's 19 counts in the layer, not in the container.
constexpr int kCanvasZ = 0, kBrushZ = 0, kDecorationZ = 7, kBannerZ = 19;

// The shape copied as it is; the background kept only where the shape is.
constexpr lace::BlendFunc kMaskBlend{1, 0};             // ONE, ZERO
// The factor is the alpha the shape has just left: 1 inside keeps the background pixel, 0.5 on a
// soft edge halves it, 0 outside removes it. ZERO then drops the shape's own colour.
constexpr lace::BlendFunc kBackgroundBlend{0x0304, 0};  // DST_ALPHA, ZERO

}  // namespace

CardsLayer* CardsLayer::create() {
    return initAndAutorelease(new CardsLayer(), &CardsLayer::init);
}

CardsLayer::~CardsLayer() = default;

bool CardsLayer::init() {
    _colourBrush = nullptr;
    if (!BaseDecorationLayer::init()) return false;

    if (lace::Sprite* banner = lace::Sprite::create("icon_banner.png")) {
        banner->setAnchorPoint(Vec2(0.5f, 1));
        VisibleRect::setPosition(banner, 384, 969, true);
        addChild(banner, kBannerZ);
    }
    _cardContainer = lace::Layer::create();
    _cardContainer->setIgnoreAnchorPointForPosition(true);
    addChild(_cardContainer, 1);
    initListView();
    _colourTable = lace::FileUtils::getInstance()->getValueMapFromFile("cards.plist");
    return true;
}

void CardsLayer::initNecessary() {
    _resetPicture = "btn_reset.png";
    _resetPosition = VisibleRect::getRealPoint(65, 180, false, true, true);
    _nextPicture = "btn_next.png";
    _nextPosition = VisibleRect::getRealPoint(703, 180, false, true, false, true);
    _resetMessage = "Are you sure you want to reset your card?";
}

void CardsLayer::initListView() {
    buildCategoryBar(
        {"btn_bk@2x.png", "btn_color@2x.png", "btn_carddec@2x.png", "btn_sticker@2x.png"},
        {"btn_bk_h@2x.png", "btn_color_h@2x.png", "btn_carddec_h@2x.png", "btn_sticker_h@2x.png"},
        {kBackgrounds, kColours, kExtras, kStickers});
    buildChooser("icon_card%d.png", kChoices, 1, this);
}

// Redraws the whole card. Until a card is chosen, or if one of its parts could not be made, it
// does nothing, so reset can call it unchecked.
void CardsLayer::drawCard() {
    if (!_cardCanvas || !_cardMask || !_cardBackground) return;
    // Set again on each draw, so that a blend function changed along with a new frame has no
    // effect here.
    _cardMask->setBlendFunc(kMaskBlend);
    _cardBackground->setBlendFunc(kBackgroundBlend);
    lace::Renderer* renderer = lace::Director::getInstance()->getRenderer();
    _cardCanvas->begin();
    // The shape has to come first, since the background is blended by the alpha it leaves. It also
    // overwrites the previous drawing beneath it, as begin does not clear the texture.
    _cardMask->visit(renderer, lace::Mat4(), 0);
    _cardBackground->visit(renderer, lace::Mat4(), 0);
    _cardCanvas->end();
}

void CardsLayer::touchEnd(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    // Tags are card numbers from 0; a tap without a chooser is ignored, or it would add a second
    // canvas.
    if (tag < 0 || tag >= kCardCount || !_chooser) return;
    _cardCanvas = lace::RenderTexture::create(kCanvasWidth, kCanvasHeight);
    if (_cardCanvas) {
        place(_cardCanvas.get(), kCard);
        _cardContainer->addChild(_cardCanvas.get(), kCanvasZ);
    }
    const std::string picture = pictureName("card%d.png", tag);
    _cardMask = SpriteHelper::spriteCreateWithNoCache(picture.c_str());
    // Both sprites start with the same picture: the first lends its alpha, the second its colours,
    // so a new card looks like itself until a background replaces the second.
    _cardBackground = SpriteHelper::spriteCreateWithNoCache(picture.c_str());
    if (_cardMask && _cardBackground) {
        _cardMask->setPosition(kCanvasCentre);
        _cardBackground->setPosition(kCanvasCentre);
        drawCard();
    } else {
        lace::log("CardsLayer: no card picture \"%s\"", picture.c_str());
    }
    GameData::setCard(tag);
    removeChooser();
}

void CardsLayer::addDecoration(const std::string& picture, const Vec2& at) {
    DecorationMoveSprite* sticker = addSticker(_cardContainer, kDecorationZ, picture, at);
    if (!sticker) return;
    // Wholly on the card, which is all the kept card holds (20 past its edges, a sticker
    // was cut off there): a larger sticker gets a smaller rectangle, and starts inside it.
    const lace::Size size = sticker->getContentSize();
    // With a canvas of twice kCanvasCentre, 717 by 624, the corner is (25, 150). A sticker 100
    // wide may then have its centre at x 75 to 692, so its edges stay within 25 to 742, before
    // getRealPoint adapts the point.
    const Vec2 corner = kCard - Vec2(kCanvasWidth, kCanvasHeight) / 2;
    const Vec2 origin =
        VisibleRect::getRealPoint(corner.x + size.width / 2, corner.y + size.height / 2);
    const lace::Rect rect(origin.x, origin.y, kCanvasWidth - size.width,
                          kCanvasHeight - size.height);
    sticker->setRect(rect);
    // In the same canvas numbers, a sticker 200 high has its highest centre at 674, so a start at
    // 700 is pulled down to 674. std::clamp needs its lower bound not above the upper, so a
    // sticker must be no larger than the canvas.
    sticker->setPosition(std::clamp(sticker->getPositionX(), rect.getMinX(), rect.getMaxX()),
                         std::clamp(sticker->getPositionY(), rect.getMinY(), rect.getMaxY()));
    enableDecorations(true);
    GameData::addParticle(this, sticker->getPosition(), 2);
}

lace::Sprite* CardsLayer::colourTarget(int index) {
    const int card = GameData::getCard();
    const bool hueOnly = index >= kFirstHueColour;
    // Each of the two bases is loaded once and kept without its card number, so the card must not
    // change after the first colour.
    lace::RefPtr<lace::Image>& base = hueOnly ? _colourBase11 : _colourBase1;
    if (!base) {
        const std::string file =
            pictureName(hueOnly ? "color/color%d_11.png" : "color/color%d_1.png", card);
        base = loadStraightPicture(file);
        if (!base) {
            lace::log("CardsLayer: no colour base \"%s\"", file.c_str());
            return nullptr;
        }
    }
    int hsb[3];
    colourEntry(_colourTable, pictureName("color%d", index), "cards.plist", hsb);
    // Colours from kFirstHueColour on take only the first value of their table entry.
    if (hueOnly) hsb[1] = hsb[2] = 0;
    return recolouredSprite(base.get(), hsb[0], hsb[1], hsb[2]);
}

void CardsLayer::applyColour(int index) {
    if (!_colourBrush) {
        // As large as the card canvas and placed at the same point, so painted pixels lie exactly
        // over the card.
        _colourBrush = ScribbleTouchNode::create(lace::Size(kCanvasWidth, kCanvasHeight));
        if (!_colourBrush) return;
        place(_colourBrush, kCard);
        _cardContainer->addChild(_colourBrush, kBrushZ);
        if (!_colourBrush->useBrush("hole_stencilsamll.png", Scribble::BrushPaint))
            lace::log("CardsLayer: no colour brush; the colours paint nothing");
    }
    // Only a key for the brush: colourTarget works from the index, so no file of this name has to
    // exist.
    const std::string name = pictureName("color/color%d_%d.png", GameData::getCard(), index);
    // Without its base this colour is left out: nothing to paint with.
    lace::Sprite* target = _colourBrush->isHasTarget(name) ? nullptr : colourTarget(index);
    if (!_colourBrush->useTarget(target, name, kCanvasCentre)) return;
    _colourBrush->enable();
    // Comes after useTarget has succeeded, so a colour that cannot be made leaves the stickers as
    // they were.
    enableDecorations(false);
}

void CardsLayer::gridItemClick(Button* /*button*/, int index, int category) {
    SoundPlayer::getInstance().playEffect("add.mp3");
    if (_colourBrush) _colourBrush->disable();
    switch (category) {
        case kBackgrounds: {
            const std::string picture = pictureName("bk/bk%d.png", index);
            lace::Sprite* fresh = SpriteHelper::spriteCreateWithNoCache(picture.c_str());
            if (!fresh || !_cardBackground) {
                lace::log("CardsLayer: no background picture \"%s\"", picture.c_str());
                break;
            }
            // The sprite is not in the scene itself; the new frame reaches the screen through the
            // drawCard that follows.
            _cardBackground->setSpriteFrame(fresh->getSpriteFrame());
            drawCard();
            enableDecorations(true);
            if (_cardCanvas) GameData::addParticle(this, _cardCanvas->getPosition(), 2);
            break;
        }
        case kColours:
            applyColour(index);
            break;
        case kExtras:
            addDecoration(pictureName("extra/extra%d.png", index), kExtraStart);
            break;
        case kStickers:
            addDecoration(pictureName("stickers/sticker%d.png", index), kStickerStart);
            break;
        default:
            break;
    }
    clearCategoryHighlight();
}

void CardsLayer::reset() {
    removeDecorations();
    if (_cardBackground) {
        const std::string picture = pictureName("card%d.png", GameData::getCard());
        // The shape is never exchanged, so only the background has to go back to the card's own
        // picture, and before drawCard. If that picture fails to load, the current background is
        // drawn again.
        if (lace::Sprite* own = SpriteHelper::spriteCreateWithNoCache(picture.c_str()))
            _cardBackground->setSpriteFrame(own->getSpriteFrame());
    }
    drawCard();
    if (_colourBrush) {
        _colourBrush->resetCanvas();
        _colourBrush->disable();
    }
}

void CardsLayer::keepPicture() {
    // The card's lower left corner at the origin: the picture is exactly the card.
    _cardContainer->setPosition(-(VisibleRect::getRealPoint(kCard.x, kCard.y) - kCanvasCentre));
    lace::RenderTexture* picture =
        FigurePicture::render(_cardContainer, kCanvasWidth, kCanvasHeight);
    // Put back before the result is tested, so that a failed render does not leave the card
    // shifted on the screen.
    _cardContainer->setPosition(0, 0);
    if (picture) GameData::setCardPicture(picture);
}

BaseDecorationLayer::Finish CardsLayer::finish() {
    // It rises as it shrinks, and is off the screen before the swap.
    return {_cardContainer, Vec2(0.5f, 0.35f), 1.2f,
            lace::Spawn::create(
                lace::EaseExponentialOut::create(lace::ScaleTo::create(0.5f, 0.2f)),
                lace::EaseExponentialOut::create(lace::MoveBy::create(0.5f, Vec2(0, 93.6f)))),
            true};
}
