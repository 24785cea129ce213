/*
 * Puts a dimming cover over the screen with portrait buttons for the figures still to be made.
 * initView picks the offers from GameData and tags each button with its figure's number. The press
 * handlers use that tag to show or take back a smile, and touchEnd stores it, removes the picker
 * and then runs callback. The cover's own listener swallows the touches that reach it, keeping
 * them from what lies beneath.
 */
#include "CouplePicker.h"

#include <cstdio>

#include "GameData.h"
#include "framework/Create.h"
#include "framework/SoundPlayer.h"
#include "framework/VisibleRect.h"
#include "widgets/Button.h"
#include "life/Lively.h"
#include "widgets/Captions.h"


CouplePicker* CouplePicker::create() {
    return initAndAutorelease(new CouplePicker(), &CouplePicker::init);
}

CouplePicker::~CouplePicker() {
    // Still set when onExit never ran, as for a picker that was created but not shown.
    if (!_listener) return;
    if (auto* dispatcher = lace::Director::getInstance()->getEventDispatcher())
        dispatcher->removeEventListener(_listener.get());
}

void CouplePicker::onExit() {
    if (_listener) {
        lace::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
        _listener.reset();
    }
    LayerColor::onExit();
}

bool CouplePicker::init() {
    const lace::Size& real = VisibleRect::getRealDesignSize();
    if (!LayerColor::initWithColor(lace::Color4B(0, 0, 0, 125), real.width, real.height))
        return false;
    setPosition(0, 0);
    setLocalZOrder(300);
    _listener = lace::EventListenerTouchOneByOne::create();
    _listener->onTouchBegan = [this](lace::Touch* t, lace::Event* e) { return onTouchBegan(t, e); };
    _listener->setSwallowTouches(true);
    // Scene graph priority offers a touch to the nodes drawn on top first, so the portrait buttons
    // come before the cover.
    lace::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _listener.get(), this);
    _buttonLayer = lace::Layer::create();
    addChild(_buttonLayer);
    initView();
    return true;
}

void CouplePicker::initView() {
    struct Offer {
        int tag;
        float x, y;
    };
    std::vector<Offer> offers;
    if (!GameData::hasMadeBride() && !GameData::hasMadeGroom()) {
        offers = {{0, 214, 784}, {1, 568, 784}, {2, 214, 302}, {3, 568, 302}};
    } else if (!GameData::hasMadeGroom()) {
        offers = {{2, 214, 512}, {3, 568, 512}};
    } else {
        // Reached whenever the groom is made, whether or not the bride is.
        offers = {{0, 214, 512}, {1, 568, 512}};
    }
    char name[64];
    for (const Offer& o : offers) {
        std::snprintf(name, sizeof name, "icon_human%d.png", o.tag);
        Button* button = Button::create(name);
        if (!button) continue;
        Captions::addTo(button, name);
        button->setOnClickListener(this);
        button->setTag(o.tag);
        button->setPosition(VisibleRect::getRealPoint(o.x, o.y));
        _buttonLayer->addChild(button);

        // Integer division gives one overlay per pair: figures 0 and 1 share human_unlock0.png, 2
        // and 3 share human_unlock1.png.
        std::snprintf(name, sizeof name, "human_unlock%d.png", o.tag / 2);
        if (lace::Sprite* overlay = lace::Sprite::create(name)) {
            overlay->setAnchorPoint(lace::Vec2(0, 0));
            overlay->setPosition(0, 0);
            button->addChild(overlay);
            _overlays.push_back(overlay);
        }
    }
}

bool CouplePicker::onTouchBegan(lace::Touch* /*touch*/, lace::Event* /*event*/) {
    return true;
}

bool CouplePicker::touchDown(Button* button, int tag, lace::Touch* /*touch*/) {
    lively::showPortraitSmile(button, tag, true);
    return true;
}

void CouplePicker::touchCancel(Button* button, int tag, lace::Touch* /*touch*/) {
    lively::showPortraitSmile(button, tag, false);
}

void CouplePicker::touchEnd(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    SoundPlayer::getInstance().playEffect("portrait.mp3");
    // Stored before callback runs, so the callback can already read the choice.
    GameData::setHuman(tag);
    // The callback is a field, and the button reporting here a grandchild.
    lace::RefPtr<CouplePicker> self(this);
    removeFromParent();
    if (callback) callback();
}

Button* CouplePicker::getFigureButton(int figure) const {
    // Null for a figure that was not offered.
    return dynamic_cast<Button*>(_buttonLayer->getChildByTag(figure));
}
