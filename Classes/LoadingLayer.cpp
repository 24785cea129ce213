/*
 * Shows the loading picture and, through a one-shot timer set in init, hands over to the main menu
 * by way of GameControl.
 */
#include "LoadingLayer.h"

#include "GameControl.h"
#include "InitBgImage.h"
#include "framework/Create.h"
#include "framework/VisibleRect.h"
#include "framework/SoundPlayer.h"
#include "widgets/Captions.h"


lace::Scene* LoadingLayer::scene() {
    lace::Scene* scene = lace::Scene::create();
    if (!scene) return nullptr;
    if (LoadingLayer* layer = LoadingLayer::create()) {
        scene->addChild(layer);
    } else {
        lace::log("LoadingLayer: not made; its scene stays empty");
    }
    return scene;
}

LoadingLayer* LoadingLayer::create() {
    return initAndAutorelease(new LoadingLayer(), &LoadingLayer::init);
}

bool LoadingLayer::init() {
    if (!lace::Layer::init()) return false;
    lace::Texture2D* texture = InitBgImage::getInstance().createBgTextureUncached("loading_1024X768.png");
    // A missing picture leaves the screen blank but does not fail init, so the timer below is
    // still set and the menu still comes.
    if (lace::Sprite* picture = texture ? lace::Sprite::createWithTexture(texture) : nullptr) {
        VisibleRect::setPosition(picture, 384, 512);
        picture->setScale(VisibleRect::getRealDesignScale());
        Captions::addTo(picture, "loading_1024X768.png");
        addChild(picture, 0);
    }
    scheduleOnce(&LoadingLayer::goToManiLayer, 1.0f);
    return true;
}

void LoadingLayer::goToManiLayer(float /*dt*/) {
    // The menu is built inside this call, and its init already asks for the same track as the next
    // line.
    GameControl::getInstance().showMainMenu();
    SoundPlayer::getInstance().playBackGroundMusic("bg_JAMJ015.mp3");
}
