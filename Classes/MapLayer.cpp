/*
 * Builds the wedding map from one table of houses and turns presses and answers into the next
 * screen. init scales the picture, adds the houses disabled, then either opens the couple popup (a
 * new game) or calls initButtonState, which enables the reached houses and places the hopping
 * figure. The popup reports through enterMap and the dialogs through DialogBtnClick; both may lead
 * to another screen or, by way of the answer, to the march. Houses, figure, light and march are
 * children of the map picture, so they share its coordinates and scale. Once _marching is set,
 * presses and back do nothing.
 */
#include "MapLayer.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <optional>

#include "CouplePicker.h"
#include "GameControl.h"
#include "GameData.h"
#include "InitBgImage.h"
#include "life/FigureLife.h"
#include "framework/InputSwitch.h"
#include "framework/Create.h"
#include "framework/VisibleRect.h"
#include "framework/Dialog.h"
#include "framework/SoundPlayer.h"
#include "widgets/Button.h"
#include "widgets/AlphaButton.h"

namespace {

// Added to the y of every house (and of the church light and the march's target).
constexpr float kHouseRaise = 56;
// The map picture's rows, which its scaling rule reads.
constexpr float kMapRows = 1136;

// One row per house. Placing, enabling, pressing and the scale rule all read the same table, so a
// change here reaches all four. The tag also finds the house among the map's children, so it must
// differ from kHoppingFigureTag.
struct House {
    int tag;
    const char* picture;
    bool alphaTested;
    float x, y;  // in the map picture, before the raise
    // Order among the map's children: the church at 1 stands over its light at 0, and the hopping
    // figure at 10 passes over every house.
    int z;
    std::optional<Progress> opensWith;  // none: always open
    StepId opens;  // the church asks first (touchEnd)
};

// clang-format off
const House kHouses[] = {
    {MapLayer::kCake,   "house_cake.png",   true,  165.5f, 380, 3, Progress::CakeHouse,  StepId::Cake},
    {MapLayer::kCard,   "house_card.png",   true,  383.5f, 618, 3, Progress::CardHouse,  StepId::Card},
    {MapLayer::kChurch, "house_church.png", false, 206,    853, 1, Progress::Church,     StepId::Ceremony},
    {MapLayer::kDress,  "house_dress.png",  true,  459,    262, 3, Progress::DressHouse, StepId::Dressing},
    {MapLayer::kMakeup, "house_makeup.png", true,  624.5f, 432, 3, std::nullopt,         StepId::Makeup},
};
// clang-format on

// Where the hopping figure waits (in the map picture, no raise): by the house to visit next.
lace::Vec2 hopPoint(GameStep step) {
    // Married shares NewGame's place by the makeup house, which is open from the start. CardDone
    // alone leaves the switch, for the church point below it.
    switch (step) {
        case GameStep::NewGame:
        case GameStep::Married:
            return {656, 359};  // makeup
        case GameStep::MadeUp:
            return {314, 183};  // dress
        case GameStep::Dressed:
            return {80, 293};  // cake
        case GameStep::CakeDone:
            return {395, 573};  // card
        case GameStep::CardDone:
            break;
    }
    return {360, 888};  // church
}

}  // namespace

MapLayer* MapLayer::create() {
    return initAndAutorelease(new MapLayer(), &MapLayer::init);
}

// The map's own rule covers the visible area: by the real height over the picture's 1136
// rows when above 1, else by the real width. On phones taller than about 2:3 that pushes
// houses or the hopping figure past the sides, so there the map's width fits the visible
// width and its art goes on above and below ("map_top.jpg", "map_bottom.jpg").
float MapLayer::mapScale(const lace::Size& real, const lace::Size& visible) {
    const float sy = real.height / kMapRows;
    const float sx = real.width / 768;
    // A real height of 1420 gives sy = 1.25, which wins whatever the width is. At 1136 or less the
    // width decides, and the result never drops below 1.
    const float rule = sy > 1 ? sy : (sx > 1 ? sx : 1);
    // What must stay in sight, in map picture columns: every house and every place of the
    // figure, with their pictures' half widths.
    float left = 768, right = 0;
    auto keep = [&](const char* picture, float x) {
        // A picture that does not load counts as a point without width, so its x still has to stay
        // in sight.
        lace::Texture2D* t = lace::TextureCache::getInstance()->addImage(picture);
        const float half = t ? t->getContentSize().width / 2 : 0;
        left = std::min(left, x - half);
        right = std::max(right, x + half);
    };
    for (const House& h : kHouses)
        keep(h.picture, h.x);
    // Married is left out because hopPoint gives it the same place as NewGame. All four figures
    // are measured, as GameData::getHuman() picks the one shown.
    for (GameStep step : {GameStep::NewGame, GameStep::MadeUp, GameStep::Dressed,
                          GameStep::CakeDone, GameStep::CardDone})
        for (const char* figure : {"s_human0.png", "s_human1.png", "s_human2.png", "s_human3.png"})
            keep(figure, hopPoint(step).x);
    // The map is centred on column 384, so this is how many of its columns show on either side. A
    // visible width of 768 with a rule of 1.25 gives 307.2, that is columns 76.8 to 691.2. The
    // figure by the cake house stands at 80, so a half width above 3.2 already rules that scale
    // out.
    const float halfShown = visible.width / 2 / rule;
    if (left >= 384 - halfShown && right <= 384 + halfShown) return rule;
    // A visible width of 768 gives 1 and 960 gives 1.25. Height plays no part here; init fills
    // what stays open above and below.
    return std::max(1.0f, visible.width / 768);
}

bool MapLayer::init() {
    if (!Step::init()) return false;
    const lace::Size& real = VisibleRect::getRealDesignSize();
    const lace::Size visible = lace::Director::getInstance()->getVisibleSize();

    lace::Texture2D* mapTexture = InitBgImage::getInstance().createBgTextureUncached("map.jpg");
    // Without the picture an empty sprite takes its place, so _map exists for the houses and
    // everything else added to it.
    _map = mapTexture ? lace::Sprite::createWithTexture(mapTexture) : lace::Sprite::create();
    _map->setPosition(VisibleRect::getCenterOfScene());
    const lace::Size mapSize = _map->getContentSize();

    if (auto* dots = lace::ParticleSystemQuad::create("dot.plist")) {
        if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("dot.png"))
            dots->setTexture(t);
        dots->setPosition(mapSize.width * 0.5f, mapSize.height * 0.72f);
        _map->addChild(dots, 0);
    }
    const float scale = mapScale(real, visible);
    if (scale != 1) _map->setScale(scale);
    // The art above and below, where the map no longer covers the visible height.
    if (mapSize.height * scale < visible.height) {
        for (auto [picture, top] : {std::pair{"map_top.jpg", true}, std::pair{"map_bottom.jpg", false}}) {
            lace::Texture2D* t = InitBgImage::getInstance().createBgTextureUncached(picture);
            if (!t) continue;
            lace::Sprite* more = lace::Sprite::createWithTexture(t);
            const float h = more->getContentSize().height;
            // The map's bottom edge is 0 in its own coordinates. A piece 200 high on a map of 1136
            // is centred at 1236 above or -100 below, so the edges meet; as children both pieces
            // take the map's scale.
            more->setPosition(mapSize.width / 2, top ? mapSize.height + h / 2 : -h / 2);
            _map->addChild(more, -1);
        }
    }
    addChild(_map, 0);

    for (const House& h : kHouses) {
        Button* house =
            h.alphaTested ? AlphaButton::create(h.picture) : Button::create(h.picture);
        if (!house) continue;
        house->setTag(h.tag);
        house->setSwallowTouches(true);
        // Disabled until initButtonState runs, which in a new game is only after the couple popup
        // has reported back.
        house->setEnable(false);
        house->setOnClickListener(this);
        house->setPosition(h.x, h.y + kHouseRaise);
        _map->addChild(house, h.z);
    }

    if (GameData::getGameStep() == GameStep::NewGame) {
        openCouplePopup();
    } else {
        initButtonState();
    }
    return true;
}

// Used by init in a new game and again by the partner question on the church, so enterMap may run
// when one of the couple is already made.
void MapLayer::openCouplePopup() {
    CouplePicker* popup = CouplePicker::create();
    if (!popup) return;
    popup->callback = [this] { enterMap(); };
    addChild(popup);
}

void MapLayer::initButtonState() {
    for (const House& h : kHouses) {
        Button* house = getHouse(static_cast<HouseTag>(h.tag));
        // A house without opensWith opens at once, the others when their progress is reached.
        // Houses are only switched on here, so a second call closes none.
        if (house && (!h.opensWith || GameData::hasReached(*h.opensWith))) house->setEnable(true);
    }
    initPeope2();
    // The march starts by itself only at exactly this step with both partners made. The flag is
    // set before the wait, so touchEnd and onBack already refuse during it.
    if (GameData::getGameStep() == GameStep::Dressed && GameData::hasMadeGroom() && GameData::hasMadeBride()) {
        _marching = true;
        setInput(false);
        // initPeope2 has just added this figure; the marching couple takes its place.
        _map->removeChildByTag(kHoppingFigureTag);
        scheduleOnce(&MapLayer::goTohouse_church, 0.2f);
    }
}

void MapLayer::initPeope2() {
    char name[32];
    std::snprintf(name, sizeof name, "s_human%d.png", GameData::getHuman());
    if (lace::Sprite* figure = lace::Sprite::create(name)) {
        figure->setPosition(hopPoint(GameData::getGameStep()));
        _map->addChild(figure, 10, kHoppingFigureTag);
        // Two hops, 30 high, in 1.6 s and then a rest of 3 s, so a round takes 4.6 s. The zero
        // offset brings the figure back to its starting point, and it never drifts.
        figure->runAction(lace::RepeatForever::create(lace::Sequence::create(
            lace::JumpBy::create(1.6f, lace::Vec2(0, 0), 30, 2), lace::DelayTime::create(3))));
    }
    if (GameData::hasReached(Progress::Wedding)) {
        if (lace::Sprite* light = lace::Sprite::create("light-test.png")) {
            // The church's own place, 853 + 56 = 909 high. The anchor is the pivot of the endless
            // turn, and 40 degrees in 1.6 s make a full turn in 14.4 s.
            light->setPosition(206, 853 + kHouseRaise);
            light->setAnchorPoint(lace::Vec2(0.533175f, 0.674483f));
            _map->addChild(light, 0);
            light->runAction(lace::RepeatForever::create(lace::RotateBy::create(1.6f, 40)));
        }
    }
}

void MapLayer::touchEnd(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    if (_marching) return;
    SoundPlayer::getInstance().stopAllEffect();
    _map->removeChildByTag(kHoppingFigureTag);
    const House* house = nullptr;
    for (const House& h : kHouses)
        if (h.tag == tag) house = &h;
    if (!house) return;
    SoundPlayer::getInstance().playEffect("house.mp3");
    // The church does not open directly while a partner is missing. The picture depends on the
    // bride alone: dialogbox1 when she is not made, even if the groom is missing too.
    if (tag == kChurch && (!GameData::hasMadeBride() || !GameData::hasMadeGroom())) {
        Dialog* dialog = Dialog::createWithPixtrue(
            GameData::hasMadeBride() ? "dialogbox0.png" : "dialogbox1.png", "btn_yes@2x.png",
            "btn_no@2x.png");
        if (dialog) {
            dialog->setTag(kPartnerDialog);
            dialog->setDialogClick(this);
            for (Button* b : {dialog->getBtnYes(), dialog->getBtnNo()})
                if (b) b->setPositionX(b->getPositionX() + 70);
            // The dialog goes on this layer's parent, not on the map, so the map's scale does not
            // touch it. Its answer is sorted by the tag set above.
            if (getParent()) getParent()->addChild(dialog);
        }
        return;
    }
    // The chosen screen opens without a further press.
    GameControl::getInstance().goTo(house->opens, When::Now);
}

// Runs when the couple popup is done. With neither partner made the game is just starting: the
// human picture is saved and the map waits for a press. With one made, the other is asked about,
// and saving waits for the answer in DialogBtnClick.
void MapLayer::enterMap() {
    initButtonState();
    if (!GameData::hasMadeBride() && !GameData::hasMadeGroom()) {
        GameData::saveHumanPicture();
        return;
    }
    _map->removeChildByTag(kHoppingFigureTag);
    // Bride made and groom missing asks about the bridegroom; groom made and bride missing asks
    // about the bride.
    const char* text = !GameData::hasMadeGroom() ? "Would you like to decorate your Bridegroom?"
                                               : "Would you like to decorate  your Bride?";
    if (!GameControl::getInstance().showDialog(text, kDecorateDialog, this, true))
        lace::log("MapLayer: cannot ask \"%s\"; the map stays as it is", text);
}

// Button 0 is the yes of all three questions. For the partner question yes leads back to the
// popup, and any other answer goes to the ceremony without the missing partner.
void MapLayer::DialogBtnClick(Dialog* /*dialog*/, int tag, int button) {
    GameControl& control = GameControl::getInstance();
    switch (tag) {
        case kPartnerDialog:
            if (button == 0) {
                openCouplePopup();
            } else {
                control.goTo(StepId::Ceremony, When::Now);
            }
            break;
        case kDecorateDialog:
            GameData::saveHumanPicture();
            if (button == 0) {
                control.goTo(StepId::Makeup, When::Now);
            } else {
                // Called directly, without the scheduled wait, for a couple that may be one
                // person; the march sets _marching and stops input itself.
                goTohouse_church(0);
            }
            break;
        case kStartOverDialog:
            if (button == 0) control.leaveWedding();
            break;
        default:
            break;
    }
}

// Returns true on every path, so the map itself deals with back: it is swallowed during the march
// and otherwise asks before anything is lost.
bool MapLayer::onBack() {
    if (_marching) return true;
    if (!GameControl::getInstance().showDialog("Do you want to start over with a new Orvanta?",
                                               kStartOverDialog, this, true))
        lace::log("MapLayer: no dialog; back stays on the map");
    return true;
}

void MapLayer::goTohouse_church(float /*dt*/) {
    _marching = true;
    setInput(false);
    lace::Layer* march = lace::Layer::create();
    // With its anchor in the middle and used for positioning, the layer grows and shrinks about
    // the couple and not about a corner.
    march->setIgnoreAnchorPointForPosition(false);
    march->setAnchorPoint(lace::Vec2(0.5f, 0.5f));
    const lace::Size mapSize = _map->getContentSize();
    march->setPosition(mapSize.width / 2, mapSize.height / 2);
    _map->addChild(march, 60);

    lace::Sprite* groom = GameData::getGroomFigure();
    lace::Sprite* bride = GameData::getBrideFigure();
    if (groom) groom->setAnchorPoint(lace::Vec2(0.5f, 0.5f));
    if (bride) bride->setAnchorPoint(lace::Vec2(0.5f, 0.5f));
    // Side by side when both are there; someone alone stands on the middle column, 384, at their
    // usual height.
    if (groom && bride) {
        VisibleRect::setPosition(groom, 454, 430);
        VisibleRect::setPosition(bride, 334, 350);
    } else if (bride) {
        VisibleRect::setPosition(bride, 384, 350);
    } else if (groom) {
        VisibleRect::setPosition(groom, 384, 430);
    }
    if (groom) march->addChild(groom, 2);
    if (bride) march->addChild(bride, 3);
    // They walk to the church side by side.
    FigureLife::walk(groom, true);
    FigureLife::walk(bride, false);

    // Start of the growth to full size. The whole march lasts 0.5 + 0.15 + 1 = 1.65 s: grow, stars
    // and ceremony, a short wait, then shrink into the church.
    march->setScale(0.3f);
    march->runAction(lace::Sequence::create(
        lace::EaseExponentialOut::create(lace::ScaleTo::create(0.5f, 1.0f)),
        lace::CallFunc::create([march] {
            if (auto* stars = lace::ParticleSystemQuad::create("makeup.plist")) {
                if (lace::Texture2D* t =
                        lace::TextureCache::getInstance()->addImage("starParticle.png"))
                    stars->setTexture(t);
                stars->setPosition(VisibleRect::getRealPoint(384, 512));
                march->addChild(stars, 4);
            }
        }),
        // The ceremony is made here and waits, without the next button, for the door.
        lace::CallFunc::create([] { GameControl::getInstance().goTo(StepId::Ceremony, When::Later); }),
        lace::DelayTime::create(0.15f),
        lace::Spawn::create(lace::EaseExponentialIn::create(lace::ScaleTo::create(1.0f, 0.0f)),
                            lace::EaseExponentialIn::create(
                                lace::MoveTo::create(1.0f, lace::Vec2(206, 853 + kHouseRaise)))),
        lace::CallFunc::create([march] {
            // The order matters: the march leaves the map and input comes back before the
            // ceremony, asked for with When::Later above, is shown.
            march->removeFromParent();
            setInput(true);
            GameControl::getInstance().goTo(StepId::Ceremony, When::Now);
        })));
}

// Null before the map exists, and for a house whose picture did not load, since init skips it.
Button* MapLayer::getHouse(HouseTag tag) const {
    return _map ? dynamic_cast<Button*>(_map->getChildByTag(tag)) : nullptr;
}

// Found by type among the direct children, as the popup is added without a tag; null when none is
// open.
CouplePicker* MapLayer::getCouplePopup() const {
    for (lace::Node* child : getChildren())
        if (auto* popup = dynamic_cast<CouplePicker*>(child)) return popup;
    return nullptr;
}
