/*
 * Carries the game scene from one step to the next. A request through goTo or show parks the new
 * step and its row in the pending pair; swap() moves that pair into the current one, at once or
 * when the next button is pressed. Each of the two step pointers holds one reference, while the
 * row pointers own nothing, so a row must outlive its step's stay. Input is held off after each
 * swap until an action on the host runs, or until the host exits.
 */
#include "framework/StepHost.h"

#include <utility>

#include "GameData.h"
#include "StepRegistry.h"
#include "framework/Create.h"
#include "framework/InputSwitch.h"
#include "framework/VisibleRect.h"

namespace {

// Holds an outgoing step to the end of the frame: whatever asked for the swap (a button of
// the step, a dialog reporting to it, one of its actions) may still be running inside it.
// Once the step is gone, the pictures only it used leave the texture cache.
class LeavingStep : public lace::Ref {
public:
    // The RefPtr takes a reference of its own, so the host may release its one straight after
    // making this.
    explicit LeavingStep(Step* step) : _step(step) {}
    ~LeavingStep() override {
        // The step is dropped before the purge: while it lives, its sprites still hold their
        // textures and the cache would count them as used.
        _step.reset();
        lace::TextureCache::getInstance()->removeUnusedTextures();
    }

private:
    lace::RefPtr<Step> _step;
};

// The game step is stored for every row marked; progress moves only for a row that names one.
void mark(const StepRow& row) {
    GameData::setGameStep(row.gameStep);
    if (row.progress) GameData::reach(*row.progress);
}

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

void StepHost::goTo(StepId id, When when) {
    const StepRow& row = stepRow(id);
    // A row with no maker leaves both the current and the waiting step as they are.
    if (!row.make) return;
    // Rows are compared by address, so stepRow must return the same object for the same id. A step
    // asked for with Later and then with Now is thus made once, and the second call only changes
    // when it shows.
    if (_pendingStep && _pendingRow == &row) {
        show(_pendingStep, when, row);
        return;
    }
    // Stored before make(), so the new step already finds the new game step while it is being
    // built.
    if (row.marks == Marks::WhenMade) mark(row);
    Step* step = row.make();
    if (!step) {
        lace::log("StepHost: step %d cannot be made; the current one stays", static_cast<int>(id));
        return;
    }
    show(step, when, row);
}

void StepHost::show(Step* step, When when) {
    show(step, when, plainRow());
}

void StepHost::show(Step* step, When when, const StepRow& row) {
    if (!step || step == _currentStep) return;
    setPending(step, row);
    switch (when) {
        case When::Now:
            // A hook of the running swap asked for this. Only a flag is set, because the current
            // pair may be half changed; swap() acts on it as its last act.
            if (_swapping) {
                _swapQueued = true;
            } else {
                swap();
            }
            break;
        case When::OnNextButton:
            showNextBtn(true);
            break;
        case When::Later:
            break;
    }
}

void StepHost::markDone() {
    if (_currentRow && _currentRow->marks == Marks::WhenDone) mark(*_currentRow);
}

// The row is replaced even when the same step is already waiting, so the latest call decides its
// needs. That step keeps its one reference: releasing it before the retain could delete it.
void StepHost::setPending(Step* step, const StepRow& row) {
    _pendingRow = &row;
    if (step == _pendingStep) return;
    // One asked for before and never shown goes without a word.
    if (_pendingStep) _pendingStep->release();
    _pendingStep = step;
    _pendingStep->retain();
}

// Worked out afresh for each touch event from the current row. A step that is not a
// ButtonTouchListener gives null from the cast, and the touch falls back to the host.
ButtonTouchListener* StepHost::nextOwner() const {
    if (!_currentRow || _currentRow->next != NextButton::Raised) return nullptr;
    return dynamic_cast<ButtonTouchListener*>(_currentStep);
}

ButtonTouchListener* StepHost::getNextListener() {
    if (ButtonTouchListener* owner = nextOwner()) return owner;
    return this;
}

bool StepHost::touchDown(Button* button, int tag, lace::Touch* touch) {
    if (ButtonTouchListener* owner = nextOwner()) return owner->touchDown(button, tag, touch);
    return true;
}

void StepHost::touchMove(Button* button, int tag, lace::Touch* touch) {
    if (ButtonTouchListener* owner = nextOwner()) owner->touchMove(button, tag, touch);
}

void StepHost::touchEnd(Button* button, int tag, lace::Touch* touch) {
    if (ButtonTouchListener* owner = nextOwner()) {
        owner->touchEnd(button, tag, touch);
        return;
    }
    // The host acts on the end of a touch, not on its start.
    nextPressed(button);
}

void StepHost::touchCancel(Button* button, int tag, lace::Touch* touch) {
    if (ButtonTouchListener* owner = nextOwner()) owner->touchCancel(button, tag, touch);
}

void StepHost::nextPressed(Button* /*button*/) {
    if (hasWaitingStep()) swap();
}

void StepHost::showOwnLook(bool on) {
    if (_bgSprite) _bgSprite->setVisible(on);
}

// Undoes what arrive() did for the same row, so the two must stay mirror images: a button at y 150
// stands at 320 after arrive() and is back at 150 here. The background and the stored marks are
// left as they are.
void StepHost::depart(const StepRow& row) {
    if (row.next == NextButton::Raised && _nextButton)
        _nextButton->setPositionY(_nextButton->getPositionY() - kNextButtonRaise);
    if (row.hidesHostLook) showOwnLook(true);
}

void StepHost::arrive(const StepRow& row) {
    // A row without a background keeps the picture of the step before.
    if (row.background) setBgPath(row.background);
    if (row.marks == Marks::WhenShown) mark(row);
    if (row.next == NextButton::Raised && _nextButton)
        _nextButton->setPositionY(_nextButton->getPositionY() + kNextButtonRaise);
    if (row.hidesHostLook) showOwnLook(false);
}

// Runs the whole exchange in one call; the order of its parts is what the hooks rely on.
void StepHost::swap() {
    if (!hasWaitingStep()) return;
    _swapping = true;
    // Taken from the waiting place first: a step asked for from the hooks below waits there
    // for the next swap.
    Step* next = std::exchange(_pendingStep, nullptr);
    // The reference taken in setPending() travels with the pointer and becomes the one
    // _currentStep holds, so no retain or release is needed here.
    const StepRow* nextRow = std::exchange(_pendingRow, nullptr);
    if (_currentStep) {
        // The host's button and look are restored before the step's own onLeaving runs.
        depart(*_currentRow);
        _currentStep->leave();
        // The host's own reference keeps the step alive past its removal from the children.
        removeChild(_currentStep, true);
    }
    addChild(next, 0);
    // Hidden before becomeCurrent(), so a step that owns the button can show it from onShown and
    // have it stay.
    showNextBtn(false);
    // LeavingStep must take its reference before the host releases its own, or the step could be
    // deleted while its code is still running.
    if (_currentStep) {
        (new LeavingStep(_currentStep))->autorelease();
        _currentStep->release();
        _currentStep = nullptr;
    }
    // The old step is still alive here, so its pictures stay until LeavingStep goes. The new step
    // is already added, so textures its sprites hold stay too.
    lace::TextureCache::getInstance()->removeUnusedTextures();
    // Set before arrive() and becomeCurrent(), so a hook that asks for the current step gets the
    // new one, and show() compares against it.
    _currentStep = next;
    _currentRow = nextRow;
    arrive(*_currentRow);
    _currentStep->becomeCurrent();

    // Nothing reaches anything until the next frame: the press that swapped must not
    // also land on the new step.
    setInput(false);
    // Tells onExit that the action below is still due. The action runs on the host, since a step
    // may be removed before the next frame.
    _inputHeld = true;
    runAction(lace::CallFunc::create([this]() {
        _inputHeld = false;
        setInput(true);
    }));
    _swapping = false;
    // The flag is cleared before the call, so each queued request runs once. If onShown of step A
    // calls goTo for step B with Now, B waits, A's swap finishes, and this call makes B current.
    if (std::exchange(_swapQueued, false)) swap();
}

void StepHost::onExit() {
    // The step stays a child and keeps its reference; only its hook runs, and leave() ignores a
    // second call. A waiting step was never shown, so it hears nothing.
    if (_currentStep) _currentStep->leave();
    // Leaving before the next frame would otherwise leave all input off for good.
    if (_inputHeld) {
        _inputHeld = false;
        setInput(true);
    }
    lace::Layer::onExit();
}

// The button must not be null, and only one may be adopted in the host's life: the pointer is
// overwritten without releasing an earlier button. The destructor gives back the reference taken
// here.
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
    // The first button stays; a later call changes neither its picture nor its place.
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

bool StepHost::isNextShown() const {
    return _nextButton && _nextButton->isVisible();
}

void StepHost::setBgPath(const char* path) {
    if (!path) return;
    lace::Texture2D* texture = lace::TextureCache::getInstance()->addImage(path);
    // A picture that fails to load leaves the old background showing.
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
    // Centred on the canvas and enlarged by the real design scale, so a picture drawn at canvas
    // size covers the whole real design area.
    const lace::Size& design = VisibleRect::getDesignSize();
    VisibleRect::setPosition(_bgSprite, design.width / 2, design.height / 2);
    _bgSprite->setScale(VisibleRect::getRealDesignScale());
    _bgSprite->retain();
    addChild(_bgSprite, -1);
}

// The sprite is moved only for the visit, which queues it at the shifted place, and is then put
// back. The identity matrix stands in for the parent's transform, so the host's own position plays
// no part.
void StepHost::visitBackground(lace::Renderer* renderer, const lace::Vec2& shift) {
    if (!_bgSprite) return;
    const lace::Vec2 at = _bgSprite->getPosition();
    _bgSprite->setPosition(at + shift);
    _bgSprite->visit(renderer, lace::Mat4(), 0);
    _bgSprite->setPosition(at);
}
