/*
 * Shows the map whose houses lead to the steps of the game. init places the houses disabled;
 * initButtonState then opens those whose key is set, at once or, at step 0, after the couple popup
 * has called enterChooseSte. A pressed house becomes a new step given to GameControl, and a
 * simulated press on the host opens it. Dialogs answer through DialogBtnClick, told apart by their
 * tags. While _marching is set, houses and back do nothing, since the couple is already on its way
 * to the church.
 */
#include "ChooseStep.h"

#include <cstdio>

#include "BaseDressLayer.h"
#include "CakeLayer.h"
#include "CardsLayer.h"
#include "ChoosePepoe.h"
#include "GameControl.h"
#include "GameData.h"
#include "InitBgImage.h"
#include "MaiLayer.h"
#include "ManMakeUpLayer.h"
#include "ShareLayer.h"
#include "WomanMakeUpLayer.h"
#include "framework/InputSwitch.h"
#include "framework/Create.h"
#include "framework/KWVisibleRect.h"
#include "framework/MyDialog.h"
#include "framework/OporationLayer.h"
#include "framework/SoundPlayer.h"
#include "widgets/Button.h"
#include "widgets/TranslantEventBtn.h"

using namespaceKW::KWVisibleRect;

// Added to the height of the houses, the church's light and the end point of the march. The three
// have to agree, or the light and the couple would miss the church.
float house_y = 56;

namespace {

struct House {
    int tag;
    const char* picture;
    bool alphaTested;
    float x, y;
    int z;
};

// Positions are points of the map picture, before house_y is added. The church lies at z 1, so the
// other houses cover it where they overlap.
const House kHouses[] = {
    {ChooseStep::kCake, "house_cake.png", true, 165.5f, 380, 3},
    {ChooseStep::kCard, "house_card.png", true, 383.5f, 618, 3},
    {ChooseStep::kChurch, "house_church.png", false, 206, 853, 1},
    {ChooseStep::kDress, "house_dress.png", true, 459, 262, 3},
    {ChooseStep::kMakeup, "house_makeup.png", true, 624.5f, 432, 3},
};

}  // namespace

ChooseStep* ChooseStep::create() {
    return initAndAutorelease(new ChooseStep(), &ChooseStep::init);
}

bool ChooseStep::init() {
    if (!BaseStepLayer::init()) return false;
    const lace::Size& real = KWVisibleRect::getRealDesignSize();
    const float sy = real.height / 1136;
    const float sx = real.width / 768;

    // Without the picture an empty sprite takes its place, so the houses still have a parent.
    lace::Texture2D* mapTexture = InitBgImage::getInstance().crateBgTexNoCache("map.jpg");
    _map = mapTexture ? lace::Sprite::createWithTexture(mapTexture) : lace::Sprite::create();
    _map->setPosition(KWVisibleRect::getCenterOfScene());
    const lace::Size mapSize = _map->getContentSize();

    if (auto* dots = lace::ParticleSystemQuad::create("dot.plist")) {
        if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("dot.png"))
            dots->setTexture(t);
        dots->setPosition(mapSize.width * 0.5f, mapSize.height * 0.72f);
        _map->addChild(dots, 0);
    }
    // The map is only ever enlarged, by one factor for both directions, and height goes first. A
    // real size of 768 x 1420 gives 1420 / 1136 = 1.25; 960 x 1136 gives 960 / 768 = 1.25 from the
    // width. The houses are children of the map and scale with it.
    if (sy > 1) {
        _map->setScale(sy);
    } else if (sx > 1) {
        _map->setScale(sx);
    }
    addChild(_map, 0);

    for (const House& h : kHouses) {
        Button* house =
            h.alphaTested ? TranslantEventBtn::create(h.picture) : Button::create(h.picture);
        if (!house) continue;
        house->setTag(h.tag);
        house->setSwallowTouches(true);
        // Closed until initButtonState, which at step 0 runs only after a figure is chosen.
        house->setEnable(false);
        house->setOnClickListner(this);
        house->setPosition(h.x, h.y + house_y);
        _map->addChild(house, h.z);
    }

    if (GameData::get_game_step() == 0) {
        openCouplePopup();
    } else {
        initButtonState();
    }
    return true;
}

void ChooseStep::openCouplePopup() {
    ChoosePepoe* popup = ChoosePepoe::create();
    if (!popup) return;
    popup->callback = [this] { enterChooseSte(); };
    addChild(popup);
}

// Opens houses but closes none, so it can run again after a later popup.
void ChooseStep::initButtonState() {
    struct Gate {
        int tag;
        const char* key;  // null: always open
    };
    const Gate gates[] = {{kMakeup, nullptr},
                          {kDress, "dress_key"},
                          {kCake, "cake_key"},
                          {kCard, "card_key"},
                          {kChurch, "church_key"}};
    for (const Gate& g : gates) {
        auto* house = dynamic_cast<Button*>(_map->getChildByTag(g.tag));
        if (house && (!g.key || GameData::get_game_data(g.key))) house->setEnable(true);
    }
    initPeope2();
    // With both figures made, step 3 leads to the church without a press. _marching and the input
    // switch are set here already, because the march starts 0.2 s later and a house pressed in
    // between would open another step.
    if (GameData::get_game_step() == 3 && GameData::hasMakeMan() && GameData::hasMakeWoman()) {
        _marching = true;
        setInput(false);
        _map->removeChildByTag(kHoppingFigureTag);
        scheduleOnce(&ChooseStep::goTohouse_church, 0.2f);
    }
}

// Puts the chosen figure by the house nearest to the current step's spot: makeup for 0 and 6,
// dress for 1, cake for 3, card for 4, the church otherwise. The tag lets the other methods take
// the figure away. It hops twice in 1.6 s and then rests for 3 s.
void ChooseStep::initPeope2() {
    char name[32];
    std::snprintf(name, sizeof name, "s_human%d.png", GameData::get_human());
    if (lace::Sprite* figure = lace::Sprite::create(name)) {
        lace::Vec2 at;
        switch (GameData::get_game_step()) {
            case 0:
            case 6:
                at = lace::Vec2(656, 359);
                break;
            case 1:
                at = lace::Vec2(314, 183);
                break;
            case 3:
                at = lace::Vec2(80, 293);
                break;
            case 4:
                at = lace::Vec2(395, 573);
                break;
            default:
                at = lace::Vec2(360, 888);
                break;
        }
        figure->setPosition(at);
        _map->addChild(figure, 10, kHoppingFigureTag);
        figure->runAction(lace::RepeatForever::create(lace::Sequence::create(
            lace::JumpBy::create(1.6f, lace::Vec2(0, 0), 30, 2), lace::DelayTime::create(3))));
    }
    // The light turns behind the church, at z 0 against 1, about an off-centre anchor placed on
    // the church's position. At 40 degrees in 1.6 s a full turn takes 14.4 s.
    if (GameData::get_game_data("share_key")) {
        if (lace::Sprite* light = lace::Sprite::create("light-test.png")) {
            light->setPosition(206, 853 + house_y);
            light->setAnchorPoint(lace::Vec2(0.533175f, 0.674483f));
            _map->addChild(light, 0);
            light->runAction(lace::RepeatForever::create(lace::RotateBy::create(1.6f, 40)));
        }
    }
}

BaseStepLayer* ChooseStep::makeupStep() const {
    if (GameData::isWoman()) return WomanMakeUpLayer::create();
    return ManMakeUpLayer::create();
}

void ChooseStep::touchEnd(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    if (_marching) return;
    SoundPlayer::getInstance().stopAllEffect();
    _map->removeChildByTag(kHoppingFigureTag);
    GameControl& control = GameControl::getInstance();
    switch (tag) {
        case kCake:
            control.endStep(CakeLayer::create());
            break;
        case kCard:
            control.endStep(CardsLayer::create());
            break;
        case kDress:
            control.endStep(BaseDressLayer::create());
            break;
        case kMakeup:
            control.endStep(makeupStep());
            break;
        case kChurch:
            // The church asks first while a partner is missing: dialogbox0.png when the bride is
            // made, dialogbox1.png otherwise. Going on alone is possible, as the answer no in
            // DialogBtnClick still leads to the ShareLayer.
            if (!GameData::hasMakeWoman() || !GameData::hasMakeMan()) {
                MyDialog* dialog = MyDialog::createWithPixtrue(
                    GameData::hasMakeWoman() ? "dialogbox0.png" : "dialogbox1.png",
                    "btn_yes@2x.png", "btn_no@2x.png");
                if (dialog) {
                    dialog->setTag(kPartnerDialog);
                    dialog->setDialogClick(this);
                    for (Button* b : {dialog->getBtnYes(), dialog->getBtnNo()})
                        if (b) b->setPositionX(b->getPositionX() + 70);
                    if (getParent()) getParent()->addChild(dialog);
                }
            } else {
                control.endStep(ShareLayer::create());
            }
            break;
        default:
            break;
    }
    // The chosen screen opens without a further press.
    if (OporationLayer* host = control.isOperateLayer()) host->touchEnd(nullptr, 0, nullptr);
}

// Runs as the popup's callback, with the new figure already stored. If nobody is made yet, the
// figure's picture is saved and the player stays on the map. Otherwise this is the second partner,
// and a dialog asks whether to prepare them now.
void ChooseStep::enterChooseSte() {
    initButtonState();
    if (!GameData::hasMakeWoman() && !GameData::hasMakeMan()) {
        GameData::saveHuManPictrue();
        return;
    }
    // Either answer leads away from the map, to makeup or into the march, so the hopping figure
    // goes now.
    _map->removeChildByTag(kHoppingFigureTag);
    const char* text = !GameData::hasMakeMan() ? "Would you like to decorate your Bridegroom?"
                                               : "Would you like to decorate  your Bride?";
    MyDialog* dialog = MyDialog::create(text, "btn_yes@2x.png", "btn_no@2x.png");
    if (!dialog) return;
    dialog->setTag(kDecorateDialog);
    dialog->setDialogClick(this);
    if (getParent()) getParent()->addChild(dialog);
}

// Button 0 is yes, and another value counts as no. The tag given when the dialog was made says
// which question was answered.
void ChooseStep::DialogBtnClick(MyDialog* /*dialog*/, int tag, int button) {
    GameControl& control = GameControl::getInstance();
    switch (tag) {
        case kPartnerDialog:
            if (button == 0) {
                openCouplePopup();
            } else {
                control.endStep(ShareLayer::create());
                if (OporationLayer* host = control.isOperateLayer())
                    host->touchEnd(nullptr, 0, nullptr);
            }
            break;
        case kDecorateDialog:
            // Saved for both answers, since enterChooseSte leaves it undone when it asks.
            GameData::saveHuManPictrue();
            if (button == 0) {
                control.endStep(makeupStep());
                if (OporationLayer* host = control.isOperateLayer())
                    host->touchEnd(nullptr, 0, nullptr);
            } else {
                goTohouse_church(0);
            }
            break;
        case kStartOverDialog:
            if (button == 0) {
                // The data is cleared before the new scene is built, so that scene starts without
                // the old couple.
                GameData::clearData();
                control.changeScene(MaiLayer::scene());
            }
            break;
        default:
            break;
    }
}

// Back does not leave the map by itself; it asks about starting over. It reports the press as
// handled in both cases, also when the march makes it do nothing.
bool ChooseStep::onBack() {
    if (_marching) return true;
    MyDialog* dialog = MyDialog::create("Do you want to start over with a new Orvanta?",
                                        "btn_yes@2x.png", "btn_no@2x.png");
    if (dialog) {
        dialog->setTag(kStartOverDialog);
        dialog->setDialogClick(this);
        if (getParent()) getParent()->addChild(dialog);
    }
    return true;
}

// Brings the finished figures up large, then shrinks them into the church. Called by the timer in
// initButtonState, or directly after a no to decorating, so it sets _marching and switches input
// off itself. Only one figure may exist then.
void ChooseStep::goTohouse_church(float /*dt*/) {
    _marching = true;
    setInput(false);
    lace::Layer* march = lace::Layer::create();
    // With the anchor counted and set to the centre, the layer sits on the middle of the map and
    // scales about it.
    march->setIgnoreAnchorPointForPosition(false);
    march->setAnchorPoint(lace::Vec2(0.5f, 0.5f));
    const lace::Size mapSize = _map->getContentSize();
    march->setPosition(mapSize.width / 2, mapSize.height / 2);
    _map->addChild(march, 60);

    lace::Sprite* groom = GameData::get_gameman();
    lace::Sprite* bride = GameData::get_gameWoman();
    if (groom) groom->setAnchorPoint(lace::Vec2(0.5f, 0.5f));
    if (bride) bride->setAnchorPoint(lace::Vec2(0.5f, 0.5f));
    // A pair stands side by side with the bride in front; a single figure goes to 384, the middle
    // of the 768-point width.
    if (groom && bride) {
        KWVisibleRect::setPosition(groom, 454, 430);
        KWVisibleRect::setPosition(bride, 334, 350);
    } else if (bride) {
        KWVisibleRect::setPosition(bride, 384, 350);
    } else if (groom) {
        KWVisibleRect::setPosition(groom, 384, 430);
    }
    if (groom) march->addChild(groom, 2);
    if (bride) march->addChild(bride, 3);

    march->setScale(0.3f);
    // The whole march lasts 0.5 + 0.15 + 1.0 = 1.65 s. The ShareLayer is handed over before the
    // shrinking starts, with the next button hidden, and the last callback presses the host once
    // the couple is gone. The move ends at (206, 909), the church's own position in the map.
    march->runAction(lace::Sequence::create(
        lace::EaseExponentialOut::create(lace::ScaleTo::create(0.5f, 1.0f)),
        lace::CallFunc::create([march] {
            if (auto* stars = lace::ParticleSystemQuad::create("makeup.plist")) {
                if (lace::Texture2D* t =
                        lace::TextureCache::getInstance()->addImage("starParticle.png"))
                    stars->setTexture(t);
                stars->setPosition(KWVisibleRect::getRealPoint(384, 512));
                march->addChild(stars, 4);
            }
        }),
        lace::CallFunc::create([] {
            GameControl::getInstance().endStep(ShareLayer::create());
            if (OporationLayer* host = GameControl::getInstance().isOperateLayer())
                host->showNextBtn(false);
        }),
        lace::DelayTime::create(0.15f),
        lace::Spawn::create(lace::EaseExponentialIn::create(lace::ScaleTo::create(1.0f, 0.0f)),
                            lace::EaseExponentialIn::create(
                                lace::MoveTo::create(1.0f, lace::Vec2(206, 853 + house_y)))),
        lace::CallFunc::create([march] {
            // Input was switched off for the march and has to come back here, before the next
            // screen opens.
            march->removeFromParent();
            setInput(true);
            if (OporationLayer* host = GameControl::getInstance().isOperateLayer())
                host->touchEnd(nullptr, 0, nullptr);
        })));
}

// Null when the house's picture could not be loaded.
Button* ChooseStep::getHouse(HouseTag tag) const {
    return _map ? dynamic_cast<Button*>(_map->getChildByTag(tag)) : nullptr;
}

// Found by type, as the popup gets no tag of its own; null once a choice has removed it.
ChoosePepoe* ChooseStep::getCouplePopup() const {
    for (lace::Node* child : getChildren())
        if (auto* popup = dynamic_cast<ChoosePepoe*>(child)) return popup;
    return nullptr;
}
