#include "framework/StepHost.h"

#include "framework/Create.h"
#include "framework/InputSwitch.h"
#include "framework/VisibleRect.h"
#include "framework/SoundPlayer.h"

namespace {

// Holds an outgoing step to the end of the frame: whatever asked for the swap (a button of
// the step, a dialog reporting to it, one of its actions) may still be running inside it.
// Once the step is gone, the pictures only it used leave the texture cache.
class LeavingStep : public lace::Ref {
public:
    explicit LeavingStep(Step* step) : _step(step) {}
    ~LeavingStep() override {
        _step.reset();
        lace::TextureCache::getInstance()->removeUnusedTextures();
    }

private:
    lace::RefPtr<Step> _step;
};

}  // namespace

StepHost* StepHost::create() {
    return initAndAutorelease(new StepHost(), &StepHost::init);
}

StepHost::~StepHost() {
    lace::log("oporate delete");
    LACE_SAFE_RELEASE(_bgSprite);
    LACE_SAFE_RELEASE(_currentStep);
    LACE_SAFE_RELEASE(_pendingStep);
    LACE_SAFE_RELEASE(_nextButton);
}

void StepHost::setNextStep(Step* step) {
    if (!step || step == _pendingStep || step == _currentStep) return;
    if (_pendingStep) {
        _pendingStep->onDestroy();
        _pendingStep->release();
    }
    _pendingStep = step;
    _pendingStep->retain();
    showNextBtn(true);
}

void StepHost::touchEnd(Button* /*button*/, int /*tag*/, lace::Touch* /*touch*/) {
    if (!_pendingStep || _pendingStep == _currentStep) return;
    if (_currentStep) {
        _currentStep->stepEnd();
        _currentStep->onDestroy();
        removeChild(_currentStep, true);
    }
    addChild(_pendingStep, 0);
    showNextBtn(false);
    if (_currentStep) {
        (new LeavingStep(_currentStep))->autorelease();
        _currentStep->release();
        _currentStep = nullptr;
    }
    lace::TextureCache::getInstance()->removeUnusedTextures();
    _currentStep = _pendingStep;
    _pendingStep = nullptr;
    _currentStep->onResume();

    // Nothing reaches anything until the next frame: the press that swapped must not
    // also land on the new step.
    setInput(false);
    _inputHeld = true;
    runAction(lace::CallFunc::create([this]() {
        _inputHeld = false;
        setInput(true);
    }));
}

void StepHost::onExit() {
    // Leaving before the next frame would otherwise leave all input off for good.
    if (_inputHeld) {
        _inputHeld = false;
        setInput(true);
    }
    lace::Layer::onExit();
}

void StepHost::doFirstStep(Step* step) {
    setNextStep(step);
    touchEnd(nullptr, 0, nullptr);
}

void StepHost::adoptNextBtn(Button* button) {
    _nextButton = button;
    _nextButton->retain();
    _nextButton->setTag(kNextButtonTag);
    _nextButton->setOnClickListener(this);
    _nextButton->setSwallowTouches(true);
    addChild(_nextButton, 600);
    showNextBtn(false);
}

void StepHost::setNextBtn(const char* picture, const lace::Vec2& point) {
    if (_nextButton || !picture) return;
    Button* button = Button::create(picture);
    if (!button) return;
    button->setPosition(point);
    adoptNextBtn(button);
}

void StepHost::showNextBtn(bool on) {
    if (!_nextButton) return;
    _nextButton->setEnable(on);
    _nextButton->setVisible(on);
}

void StepHost::setBgPath(const char* path) {
    if (!path) return;
    lace::Texture2D* texture = lace::TextureCache::getInstance()->addImage(path);
    if (texture) setBgTex(texture);
}

void StepHost::setBgTex(lace::Texture2D* texture) {
    if (!texture) return;
    if (_bgSprite) {
        // Later pictures keep the place and scale the first one fixed.
        _bgSprite->setTexture(texture);
        return;
    }
    _bgSprite = lace::Sprite::createWithTexture(texture);
    if (!_bgSprite) return;
    const lace::Size& design = VisibleRect::getDesignSize();
    VisibleRect::setPosition(_bgSprite, design.width / 2, design.height / 2);
    _bgSprite->setScale(VisibleRect::getRealDesignScale());
    _bgSprite->retain();
    addChild(_bgSprite, -1);
}

void StepHost::endToEatLayer(Step* layer) {
    if (!layer) return;
    if (_currentStep) removeChild(_currentStep, true);
    addChild(layer);
    _sideLayer = layer;
    layer->onResume();
}

void StepHost::backToDecorationLayer() {
    if (_sideLayer) {
        removeChild(_sideLayer, true);
        _sideLayer = nullptr;
    }
    if (_currentStep) addChild(_currentStep, 0);
    SoundPlayer::getInstance().playEffect("sound/previous page.mp3");
}
