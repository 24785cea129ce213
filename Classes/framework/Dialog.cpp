#include "framework/Dialog.h"

#include "framework/Create.h"
#include "framework/VisibleRect.h"
#include "framework/KeyBackEvent.h"
#include "framework/SoundPlayer.h"
#include "widgets/Captions.h"

Dialog* Dialog::create(const std::string& message, const std::string& yesPicture,
                           const std::string& noPicture) {
    auto* dialog = new Dialog();
    dialog->_backgroundPath = "ui02_popup.png";
    dialog->_message = message;
    dialog->_yesPath = yesPicture;
    dialog->_noPath = noPicture;
    return initAndAutorelease(dialog, &Dialog::init);
}

Dialog* Dialog::createWithPixtrue(const std::string& boxPicture, const std::string& yesPicture,
                                      const std::string& noPicture) {
    auto* dialog = new Dialog();
    dialog->_backgroundPath = boxPicture;
    dialog->_yesPath = yesPicture;
    dialog->_noPath = noPicture;
    return initAndAutorelease(dialog, &Dialog::init);
}

DialogClick::~DialogClick() {
    std::vector<Dialog*> dialogs;
    dialogs.swap(_dialogs);
    for (Dialog* dialog : dialogs)
        dialog->listenerGone();
}

Dialog::~Dialog() {
    setDialogClick(nullptr);
}

void Dialog::setDialogClick(DialogClick* listener) {
    if (listener == _listener) return;
    if (_listener) std::erase(_listener->_dialogs, this);
    _listener = listener;
    if (_listener) _listener->_dialogs.push_back(this);
}

void Dialog::listenerGone() {
    _listener = nullptr;
    // Nobody is left to answer. Off the scene (the whole game going) there is nothing to
    // animate and the dialog goes with its parent.
    if (isRunning()) dismiss(1);
}

bool Dialog::init() {
    if (!EventLayer::init()) return false;
    setLocalZOrder(9999);

    _background = lace::Sprite::create(_backgroundPath);
    if (!_background) {
        lace::log("MyDialog: no box picture \"%s\"", _backgroundPath.c_str());
        return false;
    }
    VisibleRect::setPosition(_background, 384, 512);
    addChild(_background, 0);
    _background->setScale(0);
    const lace::Size box = _background->getContentSize();

    Captions::addTo(_background, _backgroundPath);
    if (!_message.empty()) {
        if (lace::Label* text = Captions::text(_message, Captions::kMessage)) {
            text->setPosition(box.width / 2, box.height / 2 + 50);
            _background->addChild(text);
        }
    }

    // A missing button picture leaves that button out; the back key still closes the dialog.
    if (!_yesPath.empty()) _yesButton = Button::createWithCache(_yesPath);
    if (_yesButton) {
        Captions::addTo(_yesButton, _yesPath);
        _yesButton->setTag(0);
        _yesButton->setOnClickListener(this);
        _background->addChild(_yesButton);
    }
    float yesX = box.width / 2;
    if (!_noPath.empty()) {
        yesX = box.width / 2 + 100;
        _noButton = Button::createWithCache(_noPath);
        if (_noButton) {
            _noButton->setTag(1);
            _noButton->setOnClickListener(this);
            _noButton->setPosition(box.width / 2 - 100, 80);
            _background->addChild(_noButton);
        }
    }
    if (_yesButton) _yesButton->setPosition(yesX, 80);

    show();
    return true;
}

void Dialog::show() {
    _background->runAction(
        lace::Sequence::create(lace::EaseExponentialOut::create(lace::ScaleTo::create(0.15f, 1.0f)),
                               lace::CallFunc::create([this]() { _busy = false; })));
}

void Dialog::dismiss(int button) {
    // Once closing, the first choice stands: a second dismiss must not change the answer
    // or tell the listener twice.
    if (_closing) return;
    _closing = true;
    _busy = true;
    _chosenButton = button;
    _background->stopAllActions();
    _background->runAction(lace::Sequence::create(
        lace::EaseExponentialIn::create(lace::ScaleTo::create(0.15f, 0.0f)),
        lace::CallFunc::create([this]() { scheduleOnce(&Dialog::actionEnd, 0); })));
}

void Dialog::actionEnd(float /*dt*/) {
    // The listener may look at the dialog: keep it alive across the removal.
    lace::RefPtr<Dialog> self(this);
    removeFromParentAndCleanup(true);
    if (_listener) _listener->DialogBtnClick(this, getTag(), _chosenButton);
}

void Dialog::onEnter() {
    KeyBackEvent::getInstance().addBackEvent([this]() { return onBack(); }, this);
    EventLayer::onEnter();
    // A finger put down before the question came up must not act on the screen under it
    // when it lifts (and that screen may be gone by the time the question is answered).
    lace::Director::getInstance()->getEventDispatcher()->cancelTouches();
}

bool Dialog::onBack() {
    lace::log("backTag  DiaogOnBack");
    dismiss(1);
    return true;
}

void Dialog::touchEnd(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    if (_busy) return;
    SoundPlayer::getInstance().playEffect("button.mp3");
    dismiss(tag);
}
