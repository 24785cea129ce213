/*
 * Builds the title screen and answers its buttons. The couple glides in first and the buttons
 * follow when it has arrived, both timed by one action sequence; touchEnd then starts a wedding,
 * opens the gallery or switches the sound. The back key asks before quitting, and the answer
 * returns through DialogBtnClick. Layers are stacked by z: background -1, buttons 1, quit question
 * 2, gallery 4.
 */
#include "MainMenuLayer.h"

#include "GalleryLayer.h"
#include "GameControl.h"
#include "GameData.h"
#include "InitBgImage.h"
#include "codebase/core/platform/systemfunction/SystemBridge.h"
#include "framework/Create.h"
#include "framework/VisibleRect.h"
#include "framework/Dialog.h"
#include "framework/SoundPlayer.h"
#include "widgets/MoreGameBtn.h"
#include "widgets/Captions.h"
#include "life/Lively.h"


namespace {

// Reads the player's state each time, so the menu keeps no on/off copy that could drift from it.
const char* soundPicture() {
    return SoundPlayer::getInstance().getBgMusic() ? "btn_sound.png" : "btn_sound_off.png";
}
}  // namespace

lace::Scene* MainMenuLayer::scene() {
    lace::Scene* scene = lace::Scene::create();
    if (!scene) return nullptr;
    if (MainMenuLayer* layer = MainMenuLayer::create()) {
        scene->addChild(layer);
    } else {
        lace::log("MainMenuLayer: not made; its scene stays empty");
    }
    return scene;
}

MainMenuLayer* MainMenuLayer::create() {
    return initAndAutorelease(new MainMenuLayer(), &MainMenuLayer::init);
}

bool MainMenuLayer::init() {
    if (!Step::init()) return false;
    lace::Texture2D* texture = InitBgImage::getInstance().createBgTextureUncached("start.jpg");
    lace::Sprite* background = texture ? lace::Sprite::createWithTexture(texture) : nullptr;
    if (background) {
        background->setScale(VisibleRect::getRealDesignScale());
        background->setPosition(VisibleRect::getCenterOfScene());
        addChild(background, -1);
        Captions::addTo(background, "start.jpg");
    }
    SoundPlayer::getInstance().playBackGroundMusic("bg_JAMJ015.mp3");
    // The host's news come with the first menu of a run only.
    if (GameControl::getInstance().takeFirstMenu()) SystemBridge::showNewsPopup(0);

    lace::Sprite* couple = lace::Sprite::create("couple.png");
    auto buttons = lace::CallFunc::create([this]() { addButtons(); });
    // The couple is placed in the background's own coordinates and scales with it, so it needs the
    // background as its parent.
    if (couple && background) {
        couple->setPosition(274, 762);
        couple->setScale(0.5f);
        background->addChild(couple);
        // 0.1 s of delay and 1.8 s of movement put the buttons at 1.9 s, the same figure given to
        // menuCouple and to the fallback below. Change them together.
        couple->runAction(lace::Sequence::create(
            lace::DelayTime::create(0.1f),
            lace::Spawn::create(
                lace::EaseExponentialOut::create(lace::ScaleTo::create(1.8f, 1.0f)),
                lace::EaseExponentialOut::create(lace::MoveTo::create(1.8f, lace::Vec2(314, 512)))),
            buttons));
        lively::menuCouple(couple, 1.9f);
    } else {
        // Without the title pictures the menu still gets its buttons, when the couple would
        // have arrived.
        runAction(lace::Sequence::create(lace::DelayTime::create(1.9f), buttons));
    }
    return true;
}

void MainMenuLayer::addButtons() {
    struct Spec {
        int tag;
        const char* picture;
        float x;
        bool cached;
    };
    // The x values are canvas positions; the row's common height of 200 is set in the loop. The
    // sound picture is chosen here, when the buttons are made.
    const Spec specs[] = {
        {kStart, "btn_start.png", 384, false},
        {kFavorite, "btn_favorite.png", 594, false},
        {kSound, soundPicture(), 174, true},
    };
    for (const Spec& s : specs) {
        Button* button = s.cached ? Button::createWithCache(s.picture) : Button::create(s.picture);
        // A missing picture costs only its own button; the others are still added.
        if (!button) continue;
        Captions::addTo(button, s.picture);
        button->setTag(s.tag);
        button->setOnClickListener(this);
        if (s.tag == kStart) button->setSwallowTouches(true);
        // Pinned to the bottom: on tall phones the couple, scaled with the picture, reaches
        // below canvas 200.
        VisibleRect::setPosition(button, s.x, 200, false, true);
        addChild(button, 1);
    }
    // With the buttons, under the quit question's and the gallery's dimming.
    if (MoreGameBtn* more = MoreGameBtn::create()) addChild(more, 1);
}

bool MainMenuLayer::onBack() {
    // The yes picture comes first, which makes it button 0 in DialogBtnClick.
    Dialog* dialog = Dialog::create("Are you sure you want to exit this game", "btn_yes@2x.png",
                                        "btn_no@2x.png");
    if (dialog) {
        dialog->setDialogClick(this);
        addChild(dialog, 2);
    }
    return true;
}

void MainMenuLayer::touchEnd(Button* button, int tag, lace::Touch* /*touch*/) {
    switch (tag) {
        case kStart: {
            SoundPlayer::getInstance().playEffect("start.mp3");
            // Clears the last game's pictures and choices before the new game scene is made, so
            // its first step does not start from them. Stored map progress stays.
            GameData::clearData();
            GameControl::getInstance().startWedding();
            break;
        }
        case kFavorite:
            SoundPlayer::getInstance().playEffect("gallery.mp3");
            if (GalleryLayer* gallery = GalleryLayer::create()) addChild(gallery, 4);
            break;
        case kSound:
            // The switch comes before the picture is chosen, because soundPicture reads the state
            // it leaves behind.
            SoundPlayer::getInstance().setMusic();
            if (button) button->setSpriteFrame(soundPicture());
            break;
        default:
            break;
    }
}

void MainMenuLayer::DialogBtnClick(Dialog* /*dialog*/, int /*dialogTag*/, int button) {
    // Any answer but yes leaves the menu as it is. The dialog's tag is not looked at, since the
    // quit question is the only dialog this layer listens to.
    if (button != 0) return;
    lace::log("MaiLayer: quit");
    lace::Director::getInstance()->end();
}
