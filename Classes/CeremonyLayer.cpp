/*
 * Builds and runs the closing wedding scene. init lays out the UI layer, then the tables, figures
 * and petals from what GameData holds, with explicit z orders deciding what covers what. Buttons
 * report to touchEnd and menu items to itemClick; these act at once or put a question through the
 * game's dialog, whose answer arrives in DialogBtnClick under the same tag. getImage draws the
 * scene off screen for both ways of saving it. The zoom runs in two halves, cakeOrCard and
 * closeZoom, which share _zoomReady: the second does nothing until the first has ended.
 */
#include "CeremonyLayer.h"

#include <algorithm>
#include <cstdio>

#include "CameraHelper.h"
#include "Favorites.h"
#include "GameControl.h"
#include "GameData.h"
#include "PictureKeeping.h"
#include "framework/Create.h"
#include "framework/Dialog.h"
#include "framework/EventLayer.h"
#include "framework/InputSwitch.h"
#include "framework/SoundPlayer.h"
#include "framework/StepHost.h"
#include "framework/VisibleRect.h"
#include "MapLayer.h"
#include "life/FigureLife.h"
#include "life/Finale.h"
#include "life/Lively.h"
#include "widgets/AlphaButton.h"
#include "widgets/Button.h"
#include "widgets/ItemAdapter.h"
#include "widgets/ItemList.h"

using lace::Vec2;

namespace {

// A question no dialog can put leaves the ceremony as it was.
void ask(const char* question, int tag, DialogClick* listener) {
    // The tag comes back in DialogBtnClick, which tells the questions apart by it alone, so each
    // question needs its own.
    if (!GameControl::getInstance().showDialog(question, tag, listener, true))
        lace::log("CeremonyLayer: cannot ask \"%s\"", question);
}

// The scene, canvas points placed through VisibleRect.
constexpr Vec2 kCakeTablePoint{648, 462};
constexpr Vec2 kCardTablePoint{100, 462};
constexpr Vec2 kCakePoint{664, 687};
constexpr Vec2 kCardPoint{114, 632};
// As a couple they stand 120 apart, the groom 80 higher and drawn behind the bride; a figure
// without a partner moves to x 384 and keeps its height.
constexpr Vec2 kGroomWithBride{454, 430}, kGroomAlone{384, 430};
constexpr Vec2 kBrideWithGroom{334, 350}, kBrideAlone{384, 350};
constexpr Vec2 kPetals{384, 1024};

// The UI layer, in visible-area points. The back button at the bottom left and the camera
// at the bottom right, clear of the bride's skirt; the menu in a row at the top left, where
// on 3:4 it covers neither table (a home button over the empty cake table asked a child who
// tapped the table to start over).
constexpr float kButtonsY = 180;
constexpr float kEdgeX = 65;
constexpr float kCameraFromRight = 75;
constexpr float kMenuLeft = 10;
constexpr float kMenuFromTop = 16;
constexpr float kMenuWidth = 357;
constexpr float kMenuHeight = 113;
// A zoomed cake or card grows to this and settles at that, or less where its picture would
// pass the sides: what shows of it keeps this share of the visible width.
constexpr float kZoomOvershoot = 1.3f;
constexpr float kZoomSettle = 1.0f;
constexpr float kZoomWidthShare = 0.94f;

}  // namespace

CeremonyLayer::~CeremonyLayer() {
    lace::log("ceremony release");
}

CeremonyLayer* CeremonyLayer::create() {
    return initAndAutorelease(new CeremonyLayer(), &CeremonyLayer::init);
}

bool CeremonyLayer::init() {
    if (!Step::init()) return false;
    // Set before the menu exists, so it is in place before a favorite can be saved from here.
    Favorites::getInstance().setThumbScale(0.27f);
    initUI();
    initScene();
    return true;
}

void CeremonyLayer::initScene() {
    Button* cake = GameData::getCakePicture();
    Button* card = GameData::getCardPicture();

    struct Table {
        const char* picture;
        Vec2 at;
        bool right;
        int tag;
        bool stored;
    };
    // The cake and card flags decide what kind of node each table becomes: a plain sprite when its
    // picture is stored, a tagged button when it is not.
    const Table tables[] = {{"table1.png", kCakeTablePoint, true, kCakeTable, cake != nullptr},
                            {"table2.png", kCardTablePoint, false, kCardTable, card != nullptr}};
    for (const Table& t : tables) {
        lace::Sprite* table = nullptr;
        if (t.stored) {
            table = lace::Sprite::create(t.picture);
        } else if (AlphaButton* button = AlphaButton::create(t.picture)) {
            // Without its cake or card the table offers to make one.
            button->setTag(t.tag);
            button->setOnClickListener(this);
            table = button;
        }
        // A picture that fails to load costs its own table and nothing else.
        if (!table) continue;
        // Exactly one of the last two flags is set, chosen by the table's side: the cake table
        // counts as right, the card table as left.
        VisibleRect::setPosition(table, t.at.x, t.at.y, false, false, !t.right, t.right);
        addChild(table, 0);
    }
    for (auto [button, at, tag] :
         {std::tuple{cake, kCakePoint, kCake}, std::tuple{card, kCardPoint, kCard}}) {
        if (!button) continue;
        button->setTag(tag);
        // The tag leads touchEnd to cakeOrCard. Z 1 below, over the tables at 0, is also the order
        // closeZoom puts back, so the two must change together.
        button->setOnClickListener(this);
        VisibleRect::setPosition(button, at.x, at.y);
        addChild(button, 1);
    }

    lace::Sprite* groom = GameData::getGroomFigure();
    lace::Sprite* bride = GameData::getBrideFigure();
    if (groom) {
        const Vec2 at = bride ? kGroomWithBride : kGroomAlone;
        VisibleRect::setPosition(groom, at.x, at.y);
        addChild(groom, 2);
    }
    if (bride) {
        const Vec2 at = groom ? kBrideWithGroom : kBrideAlone;
        VisibleRect::setPosition(bride, at.x, at.y);
        addChild(bride, 3);
    }
    // Also called for a lone figure or none, so groom or bride may be null here.
    lively::ceremonyCouple(groom, GameData::getGroomIndex(), bride, GameData::getBrideIndex(),
                           GameData::getBrideHairPath());
    // The wedding itself (the map opens it; the booth, the cake and the card come back to it):
    // it is celebrated.
    StepHost* host = GameControl::getInstance().getStepHost();
    // Counts on the host still reporting the step being left while this one is initialised. Coming
    // from the map passes the test; coming back from the booth, the cake or the card does not.
    if (host && dynamic_cast<MapLayer*>(host->getCurrentStep()) && (groom || bride))
        addChild(Finale::create(groom, bride), kFinaleZ);

    for (int n = 1; n <= 3; ++n) {
        lace::ParticleSystemQuad* petals = lace::ParticleSystemQuad::create("roseParticle.plist");
        if (!petals) continue;
        char texture[16];
        // n runs from 1 to 3, giving hb1.png to hb3.png: seven characters and the terminator, well
        // within the 16.
        std::snprintf(texture, sizeof texture, "hb%d.png", n);
        if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage(texture))
            petals->setTexture(t);
        // The saved picture moves the screen by the visible origin: the petals move with it.
        petals->setPositionType(lace::ParticleSystem::PositionType::RELATIVE);
        VisibleRect::setPosition(petals, kPetals.x, kPetals.y, true);
        // n is the z order too, which spreads the petals in depth: the second shower falls over
        // the groom (2) but behind the bride (3), the third over both.
        addChild(petals, n);
    }
}

void CeremonyLayer::initUI() {
    lace::Director* director = lace::Director::getInstance();
    const lace::Size visible = director->getVisibleSize();
    _uiLayer = lace::Layer::create();
    _uiLayer->setIgnoreAnchorPointForPosition(false);
    _uiLayer->setContentSize(visible);
    _uiLayer->setAnchorPoint(Vec2(0, 0));
    // With its lower left corner on the visible origin, the layer lets its children be placed from
    // 0 up to the visible size without adding the origin each time.
    _uiLayer->setPosition(director->getVisibleOrigin());
    addChild(_uiLayer, kUILayerZ);

    struct Spec {
        const char* picture;
        float x;
        int tag;
    };
    for (const Spec& s : {Spec{"btn_back.png", kEdgeX, kBack},
                          Spec{"btn_camara@2x.png", visible.width - kCameraFromRight, kCamera}}) {
        Button* button = Button::create(s.picture);
        if (!button) continue;
        button->setTag(s.tag);
        button->setOnClickListener(this);
        button->setSwallowTouches(true);
        button->setPosition(s.x, kButtonsY);
        _uiLayer->addChild(button);
        // What follows is for the camera alone. The sparkles are the button's child, centred by
        // half its content size, so they stay on it wherever it is placed.
        if (s.tag != kCamera) continue;
        if (auto* sparkles = lace::ParticleSystemQuad::create("camerPati.plist")) {
            if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("addPlist.png"))
                sparkles->setTexture(t);
            const lace::Size size = button->getContentSize();
            sparkles->setPosition(size.width / 2, size.height / 2);
            button->addChild(sparkles);
        }
    }

    // The menu comes last because a failure here returns early; the back and camera buttons are
    // already in place by then.
    _menu = ItemList::create(kMenuWidth, kMenuHeight);
    if (!_menu) {
        lace::log("CeremonyLayer: no menu; back still leads to the map");
        return;
    }
    // Anchored by its top left corner, so the position below is a distance from the top: on a
    // visible height of 1024 the upper edge lies at 1024 - 16 = 1008.
    _menu->setAnchorPoint(Vec2(0, 1));
    _menu->setDirection(lace::ScrollView::Direction::HORIZONTAL);
    _menu->setSpace(3);
    _menu->setScrollEnabled(false);
    // The order of the pictures must match MenuIndex: itemClick switches on the position in this
    // list, and getMenuButton looks for the same numbers as tags.
    ItemAdapter* adapter =
        ItemAdapter::create({"btn_home.png", "btn_fav.png", "btn_download@2x.png"});
    adapter->setItemClick(
        [this](Button* button, int index, ItemList* list) { itemClick(button, index, list); });
    // The adapter goes in before the loop below, since it supplies the buttons that the loop walks
    // through.
    _menu->setAdapter(adapter);
    for (const auto& button : _menu->getButtons())
        button->setSwallowTouches(true);
    _menu->setPosition(kMenuLeft, visible.height - kMenuFromTop);
    _uiLayer->addChild(_menu);
}

void CeremonyLayer::onShown() {
    SoundPlayer::getInstance().playBackGroundMusic("bg_marry_Tolvane.mp3");
}

bool CeremonyLayer::onBack() {
    backToMap();
    return true;
}

void CeremonyLayer::backToMap() {
    SoundPlayer::getInstance().playEffect("previous.mp3");
    // The change of step comes before the music, so the menu's tune is the last one asked for and
    // replaces the wedding's.
    GameControl::getInstance().goTo(StepId::Map);
    SoundPlayer::getInstance().playBackGroundMusic("bg_JAMJ015.mp3");
    // After the map is made: it still shows this wedding; the next one starts anew.
    GameData::setGameStep(GameStep::NewGame);
}

Button* CeremonyLayer::getMenuButton(MenuIndex index) const {
    if (!_menu) return nullptr;
    for (const auto& button : _menu->getButtons())
        if (button->getTag() == index) return button.get();
    return nullptr;
}

// Back and camera are looked up in the UI layer, the other tags among the direct children. The
// result is null for a table whose cake or card is stored, because that table is an untagged
// sprite.
Button* CeremonyLayer::getButton(Tag tag) const {
    if (tag == kBack || tag == kCamera)
        return _uiLayer ? dynamic_cast<Button*>(_uiLayer->getChildByTag(tag)) : nullptr;
    return dynamic_cast<Button*>(getChildByTag(tag));
}

void CeremonyLayer::touchEnd(Button* button, int tag, lace::Touch* /*touch*/) {
    switch (tag) {
        case kBack:
            backToMap();
            break;
        case kCamera:
            // Without camera access the player stays here. The dialog's tag of -1 matches no case
            // in DialogBtnClick, so its answer changes nothing.
            if (!CameraHelper::getInstance().isCameraEnable()) {
                if (!GameControl::getInstance().showDialog(
                        "This app does not have access to your camera.You can enable access in "
                        "Privacy Setting",
                        -1, this, false))
                    lace::log("CeremonyLayer: no camera and no dialog to say so");
                break;
            }
            CameraHelper::getInstance().open();
            GameControl::getInstance().goTo(StepId::PhotoBooth);
            break;
        case kCakeTable:
            ask("Do you want to make a cake", kMakeCakeDialog, this);
            break;
        case kCardTable:
            ask("Dos you want to make a card", kMakeCardDialog, this);
            break;
        case kCake:
        case kCard:
            cakeOrCard(button, tag);
            break;
        default:
            break;
    }
}

void CeremonyLayer::itemClick(Button* /*button*/, int index, ItemList* /*list*/) {
    switch (index) {
        case kMenuHome:
            ask("Do you want to start over with a new Orvanta?", kStartOverDialog, this);
            break;
        case kMenuFavorite:
            ask("Do you want to save this picture to your favorites?", kFavoriteDialog, this);
            break;
        case kMenuAlbum:
            ask("Do you want to save this picture to your album?", kAlbumDialog, this);
            break;
        default:
            break;
    }
}

void CeremonyLayer::DialogBtnClick(Dialog* /*dialog*/, int tag, int button) {
    // Button 0 is the consenting answer; any other leaves everything as it was.
    if (button != 0) return;
    switch (tag) {
        case kStartOverDialog:
            GameControl::getInstance().leaveWedding();
            SoundPlayer::getInstance().playBackGroundMusic("bg_JAMJ015.mp3");
            break;
        case kFavoriteDialog:
            // Input is off while the picture is drawn and handed over, and on again as soon as
            // toFavorites returns.
            setInput(false);
            PictureKeeping::toFavorites(getImage());
            setInput(true);
            break;
        case kAlbumDialog:
            // Off until the album has it.
            setInput(false);
            // Input comes back in the callback, not after this call. The callback captures
            // nothing, so it does not depend on this layer still being there.
            PictureKeeping::toAlbum(getImage(), [] { setInput(true); });
            break;
        case kMakeCakeDialog:
            GameControl::getInstance().goTo(StepId::Cake);
            break;
        case kMakeCardDialog:
            GameControl::getInstance().goTo(StepId::Card);
            break;
        default:
            break;
    }
}

lace::RenderTexture* CeremonyLayer::getImage() {
    lace::Director* director = lace::Director::getInstance();
    const lace::Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    lace::RenderTexture* picture = lace::RenderTexture::create(static_cast<int>(visible.width),
                                                               static_cast<int>(visible.height));
    // Leaves before the UI layer is hidden or the position changed, so there is nothing to
    // restore.
    if (!picture) return nullptr;
    StepHost* host = GameControl::getInstance().getStepHost();

    if (_uiLayer) _uiLayer->setVisible(false);
    // The couple is kept standing still, whenever the picture is taken.
    FigureLife::Still still;
    // Brings the visible area's lower left corner to the picture's 0,0. With a visible origin of
    // (0, 64) the layer moves to (0, -64), and a node at y 64 lands on the bottom edge.
    setPosition(Vec2() - origin);
    lace::Renderer* renderer = director->getRenderer();
    picture->begin();
    // The background belongs to the host, so visiting this layer would not draw it. It goes first,
    // to lie behind, and takes the same shift.
    if (host) host->visitBackground(renderer, Vec2() - origin);
    visit(renderer, lace::Mat4(), 0);
    picture->end();
    // Carries out the queued drawing now, so the picture is filled when the caller gets it.
    renderer->render();
    setPosition(0, 0);
    if (_uiLayer) _uiLayer->setVisible(true);
    return picture;
}

void CeremonyLayer::cakeOrCard(Button* button, int /*tag*/) {
    if (!button) return;
    // The overlay is the way out of the zoom: without it there is no zoom.
    EventLayer* overlay = EventLayer::create();
    if (!overlay) {
        lace::log("CeremonyLayer: no overlay; the picture is not zoomed");
        return;
    }
    button->stopAllActions();
    // The resting place and scale are read before the zoom starts and captured by value below,
    // since closeZoom has to return the button to exactly these.
    const Vec2 position = button->getPosition();
    const float scaleX = button->getScaleX(), scaleY = button->getScaleY();
    // Disabled until closeZoom has finished, so a second tap cannot start another zoom and take
    // the enlarged state for the resting one.
    button->setEnable(false);
    button->setLocalZOrder(802);

    overlay->setOpacity(180);
    overlay->setTag(kZoomOverlay);
    overlay->setTouchEndFunc([this, button, position, scaleX, scaleY](lace::Touch*) {
        closeZoom(button, position, scaleX, scaleY);
    });
    addChild(overlay, 801);
    _zoomReady = false;

    // What shows of the picture (a card fills its picture, a cake stands in the middle of its).
    lace::Texture2D* texture = button->getTexture();
    const float shownWidth = texture && texture->getAlphaBounds().size.width > 0
                                 ? texture->getAlphaBounds().size.width
                                 : button->getContentSize().width;
    // The largest scale that keeps the shown part within its share. On a visible width of 768, a
    // shown width of 600 gives 722 / 600 = 1.2, so the zoom peaks at 1.2 and settles at 1.0; a
    // width of 900 gives 0.8 for both.
    const float fit = shownWidth > 0
                          ? kZoomWidthShare * lace::Director::getInstance()->getVisibleSize().width /
                                shownWidth
                          : kZoomOvershoot;
    // Growing, pausing and settling take 0.8 + 0.1 + 0.2 = 1.1 seconds; until then a tap on the
    // overlay is ignored.
    button->runAction(lace::Sequence::create(
        lace::Spawn::create(lace::EaseExponentialOut::create(
                                lace::ScaleTo::create(0.8f, std::min(kZoomOvershoot, fit))),
                            lace::EaseExponentialOut::create(
                                lace::MoveTo::create(0.8f, VisibleRect::getRealPoint(384, 512)))),
        lace::DelayTime::create(0.1f),
        lace::EaseExponentialIn::create(lace::ScaleTo::create(0.2f, std::min(kZoomSettle, fit))),
        lace::CallFunc::create([this] { _zoomReady = true; })));
}

void CeremonyLayer::closeZoom(Button* button, const Vec2& position, float scaleX, float scaleY) {
    if (!_zoomReady) return;
    // Cleared at once, so further taps during the half second of shrinking do not start the return
    // again.
    _zoomReady = false;
    button->stopAllActions();
    button->runAction(lace::Sequence::create(
        lace::Spawn::create(
            lace::EaseExponentialIn::create(lace::ScaleTo::create(0.5f, scaleX, scaleY)),
            lace::EaseExponentialIn::create(lace::MoveTo::create(0.5f, position))),
        lace::CallFunc::create([this, button] {
            // The overlay and the raised z order last until the shrinking ends, so the picture
            // stays above the dimming all the way back.
            removeChildByTag(kZoomOverlay, true);
            button->setEnable(true);
            button->setLocalZOrder(1);
        })));
}
