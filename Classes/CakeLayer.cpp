/*
 * Builds the cake inside one container layer, stacking stand, cake, frosting, icing and stickers
 * by z-order, so that the kept picture and the closing animation need only that container. A
 * chooser tap adds the cake and stores its number in GameData; frosting and icing names are built
 * from that number, so the choice has to come first. After that gridItemClick handles each item
 * tapped. Painting and dragging take turns: each item click first disables the brush, and only
 * frosting enables it again, with the stickers switched off.
 */
#include "CakeLayer.h"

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

// Canvas points (768 x 1024) of the cake screen.
constexpr Vec2 kStand(383, 261);
constexpr Vec2 kCake(384, 512);
// Half of this size is kFrostingTarget, 194 by 198, so the two must change together.
constexpr lace::Size kFrostingCanvas(388, 396);
// Where the frosting picture lies in its canvas: centred.
constexpr Vec2 kFrostingTarget(194, 198);
constexpr Vec2 kExtraStart(384, 600);
constexpr Vec2 kTopperStart(384, 650);
constexpr Vec2 kChoices[CakeLayer::kCakeCount] = {{196, 656}, {567.5f, 656}, {384, 328}};
constexpr float kChoiceScale = 0.6f;

// The stand's back, the cake and the brush share z 0, where the order of adding decides: the back
// comes in init, the cake on the choice, the brush with the first frosting. The stand's front
// covers them all.
constexpr int kStandBackZ = 0, kCakeZ = 0, kBrushZ = 0, kIcingZ = 1, kDecorationZ = 3,
              kStandFrontZ = 60;
// Counts among the layer's own children, where the container is at 1; it is not comparable with
// the 60 inside the container.
constexpr int kBannerZ = 19;

const char* const kCategoryPictures[] = {"btn_extra@2x.png", "btn_frosting@2x.png",
                                         "btn_icing@2x.png", "btn_topper@2x.png"};
const char* const kCategoryHighlights[] = {"btn_extra_h@2x.png", "btn_frosting_h@2x.png",
                                           "btn_icing_h@2x.png", "btn_topper_h@2x.png"};

}  // namespace

CakeLayer* CakeLayer::create() {
    return initAndAutorelease(new CakeLayer(), &CakeLayer::init);
}

CakeLayer::~CakeLayer() = default;

bool CakeLayer::init() {
    _icing = nullptr;
    _frostingBrush = nullptr;
    _frostingBase0.reset();
    _frostingBase1.reset();
    if (!BaseDecorationLayer::init()) return false;

    if (lace::Sprite* banner = lace::Sprite::create("icon_banner.png")) {
        banner->setAnchorPoint(Vec2(0.5f, 1));
        VisibleRect::setPosition(banner, 384, 969, true);
        addChild(banner, kBannerZ);
    }
    _cakeContainer = lace::Layer::create();
    // The container's corner stays on the layer's origin, so positions inside it also hold for the
    // layer; the particle calls rely on this when they pass a child's position with the layer.
    _cakeContainer->setIgnoreAnchorPointForPosition(true);
    addChild(_cakeContainer, 1);
    if (lace::Sprite* back = SpriteHelper::spriteCreateWithNoCache("cake_stand0.png")) {
        place(back, kStand);
        _cakeContainer->addChild(back, kStandBackZ);
    }
    if (lace::Sprite* front = SpriteHelper::spriteCreateWithNoCache("cake_stand_1.png")) {
        place(front, kStand);
        _cakeContainer->addChild(front, kStandFrontZ);
    }
    initListView();
    _colourTable = lace::FileUtils::getInstance()->getValueMapFromFile("cakehsv.plist");
    return true;
}

void CakeLayer::initNecessary() {
    _resetPicture = "btn_reset.png";
    _resetPosition = VisibleRect::getRealPoint(65, 180, false, true, true);
    _nextPicture = "btn_next.png";
    _nextPosition = VisibleRect::getRealPoint(703, 180, false, true, false, true);
    _resetMessage = "Are you sure you want to reset your cake?";
}

void CakeLayer::initListView() {
    // The three lists go together by position: picture, highlight and category id of one button
    // share an index.
    buildCategoryBar(
        std::vector<std::string>(std::begin(kCategoryPictures), std::end(kCategoryPictures)),
        std::vector<std::string>(std::begin(kCategoryHighlights), std::end(kCategoryHighlights)),
        {kExtras, kFrosting, kIcing, kToppers});
    buildChooser("icon_cake%d.png", std::vector<Vec2>(std::begin(kChoices), std::end(kChoices)),
                 kChoiceScale, this);
}

void CakeLayer::touchEnd(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    // The tag is the cake's number, 0 to 2. Without a chooser the choice is over, and a late tap
    // would put a second cake over the first.
    if (tag < 0 || tag >= kCakeCount || !_chooser) return;
    const std::string picture = pictureName("cake%d.png", tag);
    if (lace::Sprite* cake = SpriteHelper::spriteCreateWithNoCache(picture.c_str())) {
        place(cake, kCake);
        _cakeContainer->addChild(cake, kCakeZ);
    } else {
        lace::log("CakeLayer: no cake picture \"%s\"", picture.c_str());
    }
    // Done even when the picture failed to load, so the player is not held in the chooser.
    GameData::setCake(tag);
    removeChooser();
}

void CakeLayer::addDecoration(const std::string& picture, const Vec2& at, const lace::Rect& limit) {
    enableDecorations(true);
    DecorationMoveSprite* sticker = addSticker(_cakeContainer, kDecorationZ, picture, at);
    if (!sticker) return;
    sticker->setRect(limit);
    GameData::addParticle(this, sticker->getPosition(), 2);
}

// Makes a frosting in one of two ways: from index 23 on it loads the picture called name, below
// that it recolours a base. Indices 0 to 14 use set 0 and 15 to 22 set 1; index 17 on cake 2 takes
// the base "cake2_1.png" and the colour entry "fro17".
lace::Sprite* CakeLayer::frostingTarget(int index, const std::string& name) {
    if (index >= kFirstPlainFrosting) {
        lace::Sprite* plain = SpriteHelper::spriteCreateWithNoCache(name.c_str());
        if (!plain) lace::log("CakeLayer: no frosting picture \"%s\"", name.c_str());
        return plain;
    }
    const int cake = GameData::getCake();
    const int set = index < 15 ? 0 : 1;
    // A reference, so that the load below fills the member and later frostings of the set reuse
    // it. The cached base is not tied to a cake number, so the cake must stay the same once a base
    // is loaded.
    lace::RefPtr<lace::Image>& base = set == 0 ? _frostingBase0 : _frostingBase1;
    if (!base) {
        const std::string file = pictureName("category/category/frosting/cake%d_%d.png", cake, set);
        base = loadStraightPicture(file);
        if (!base) {
            lace::log("CakeLayer: no frosting base \"%s\"", file.c_str());
            return nullptr;
        }
    }
    int hsb[3];
    colourEntry(_colourTable, pictureName("fro%d", index), "cakehsv.plist", hsb);
    return recolouredSprite(base.get(), hsb[0], hsb[1], hsb[2]);
}

void CakeLayer::applyFrosting(int index) {
    // The finger is to paint now, not to drag stickers.
    enableDecorations(false);
    if (!_frostingBrush) {
        _frostingBrush = ScribbleTouchNode::create(kFrostingCanvas);
        if (!_frostingBrush) return;
        place(_frostingBrush, kCake);
        _cakeContainer->addChild(_frostingBrush, kBrushZ);
        if (!_frostingBrush->useBrush("hole_stencil.png", Scribble::BrushPaint))
            lace::log("CakeLayer: no frosting brush; the frostings paint nothing");
    }
    // Below index 23 the name serves only as the brush's key: index 1 on cake 2 gives
    // "cake2_1.png", which as a file is the base of set 1.
    const std::string name =
        pictureName("category/category/frosting/cake%d_%d.png", GameData::getCake(), index);
    // Without its picture this frosting is left out: nothing to paint with.
    lace::Sprite* target = _frostingBrush->isHasTarget(name) ? nullptr : frostingTarget(index, name);
    // Null arrives here either because the brush already has this name or because the picture
    // failed; the return value tells whether there is something to paint with.
    if (!_frostingBrush->useTarget(target, name, kFrostingTarget)) return;
    _frostingBrush->enable();
}

void CakeLayer::gridItemClick(Button* /*button*/, int index, int category) {
    SoundPlayer::getInstance().playEffect("add.mp3");
    if (_frostingBrush) _frostingBrush->disable();
    switch (category) {
        case kExtras:
            addDecoration(pictureName("category/category/extra/extra%d.png", index), kExtraStart,
                          VisibleRect::getRealRect(0, 127, 768, 720));
            break;
        case kFrosting:
            applyFrosting(index);
            break;
        case kIcing: {
            enableDecorations(true);
            const std::string picture =
                pictureName("category/category/icing/icing%d_%d.png", GameData::getCake(), index);
            lace::Sprite* fresh = SpriteHelper::spriteCreateWithNoCache(picture.c_str());
            if (!fresh) {
                lace::log("CakeLayer: no icing picture \"%s\"", picture.c_str());
                // Leaves the switch and not the method, so the category highlight is still
                // cleared.
                break;
            }
            if (!_icing) {
                _icing = fresh;
                place(_icing, kCake);
                _cakeContainer->addChild(_icing, kIcingZ);
            } else {
                // The one icing sprite takes over the new frame, so icings never pile up and place
                // and z-order stay as they were.
                _icing->setSpriteFrame(fresh->getSpriteFrame());
            }
            GameData::addParticle(this, _icing->getPosition(), 2);
            break;
        }
        case kToppers:
            addDecoration(pictureName("category/category/topper/topper%d.png", index), kTopperStart,
                          VisibleRect::getRealRect(0, 127, 768, 600));
            break;
        default:
            break;
    }
    clearCategoryHighlight();
}

void CakeLayer::reset() {
    if (_frostingBrush) {
        _frostingBrush->resetCanvas();
        _frostingBrush->disable();
    }
    if (_icing) {
        _icing->removeFromParentAndCleanup(true);
        // The removed sprite must not be touched again, and null makes the next icing choice add a
        // new one. Cake and stand are left standing.
        _icing = nullptr;
    }
    removeDecorations();
}

void CakeLayer::keepPicture() {
    const lace::Size& real = VisibleRect::getRealDesignSize();
    // Rendering the container alone leaves out the banner and other children of the layer. The
    // size is cut to whole pixels, and a failed render stores nothing.
    if (lace::RenderTexture* picture = FigurePicture::render(
            _cakeContainer, static_cast<int>(real.width), static_cast<int>(real.height)))
        GameData::setCakePicture(picture);
}

BaseDecorationLayer::Finish CakeLayer::finish() {
    // The ease-in starts the shrink slowly and ends it fast, reaching a scale of 0.2 after 0.8 s.
    return {_cakeContainer, Vec2(0.5f, 0.38f), 1.4f,
            lace::EaseExponentialIn::create(lace::ScaleTo::create(0.8f, 0.2f)), false};
}
