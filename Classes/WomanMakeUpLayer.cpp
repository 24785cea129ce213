/*
 * Runs the makeup screen as a machine of five stages over shared nodes. init() fills _studio with
 * the face, hair, mask grid and tools for the stages to work on. A touch goes by its tag to the
 * stage that claims it, a list click by the list's tag. stageSucceeded() shows the host's next
 * button, and a press of it reaches nextPressed(), which leaves one stage and enters the following
 * one or, after the last, keeps the face and goes to the map.
 */
#include "WomanMakeUpLayer.h"

#include <algorithm>

#include "FigurePicture.h"
#include "GameControl.h"
#include "GameData.h"
#include "framework/Create.h"
#include "framework/InputSwitch.h"
#include "framework/PictureName.h"
#include "framework/SoundPlayer.h"
#include "framework/StepHost.h"
#include "life/FigureLife.h"
#include "life/Hint.h"
#include "life/Hints.h"
#include "life/Lively.h"
#include "makeup/BrideMakeupLayout.h"
#include "makeup/CleanStage.h"
#include "makeup/EyeMaskStage.h"
#include "makeup/MaskStage.h"
#include "makeup/PaintStage.h"
#include "makeup/RinseStage.h"
#include "widgets/Button.h"
#include "widgets/ItemList.h"

using lace::Vec2;

namespace layout = BrideMakeupLayout;

namespace {

constexpr int kNextTag = StepHost::kNextButtonTag;
// Index of the last stage in _stages; it must change with that array if a stage is added.
constexpr int kPainting = 4;

StepHost* host() {
    return GameControl::getInstance().getStepHost();
}

}  // namespace

WomanMakeUpLayer* WomanMakeUpLayer::create() {
    return initAndAutorelease(new WomanMakeUpLayer(), &WomanMakeUpLayer::init);
}

// The stages are handed _studio while its nodes are still unset, so they may not use them before
// init(). Declaration order in the header matters: _studio and the owning pointers come before
// _stages, so the get() calls here see finished objects.
WomanMakeUpLayer::WomanMakeUpLayer()
    : _clean(std::make_unique<CleanStage>(_studio, asHost())),
      _mask(std::make_unique<MaskStage>(_studio, asHost())),
      _eyeMask(std::make_unique<EyeMaskStage>(_studio, asHost())),
      _rinse(std::make_unique<RinseStage>(_studio, asHost())),
      _paint(std::make_unique<PaintStage>(_studio, asHost())),
      _stages{_clean.get(), _mask.get(), _eyeMask.get(), _rinse.get(), _paint.get()} {}

// Defined here because the unique_ptrs need the stages' full types to delete them, and the header
// merely declares those by name.
WomanMakeUpLayer::~WomanMakeUpLayer() = default;

bool WomanMakeUpLayer::init() {
    if (!MakeUpLayer::init()) return false;
    _currentList = nullptr;
    _stage = 0;
    _studio.screen = this;
    _studio.listener = this;

    // The layout, back to front; equal z-orders are drawn in this order.
    const int c = makeup::couple();
    const Vec2 figure = layout::kFigure;
    _neck = lace::Sprite::create(pictureName("famale face/neck%d.png", c));
    if (_neck) {
        setPosition(_neck, figure.x, figure.y);
        addChild(_neck, layout::kFaceZ);
    }
    // Fully transparent: it is a container of fixed size, so that the face and what lies on it can
    // be moved and rendered as one in keepFace().
    lace::LayerColor* face = lace::LayerColor::create(lace::Color4B(0, 0, 0, 0),
                                                      layout::kFaceWidth, layout::kFaceHeight);
    face->setIgnoreAnchorPointForPosition(true);
    setPosition(face, layout::kFaceCorner.x, layout::kFaceCorner.y);
    addChild(face, layout::kFaceZ);
    _studio.face = face;
    _studio.head = lace::Sprite::create(pictureName("famale face/head%d_0.png", c));
    if (lace::Sprite* head = _studio.head) {
        setPosition(head, figure.x, figure.y);
        // The layout gives the head's place on the screen, but its parent is the face layer, so
        // the point goes through world space. With nothing scaled, a face corner at (100, 50)
        // turns (300, 400) into (200, 350). The face must be placed and added before this.
        head->setPosition(face->convertToNodeSpace(convertToWorldSpace(head->getPosition())));
        face->addChild(head, 0);
    }
    _clean->addDirt();
    _studio.hair = lace::Sprite::create(pictureName("famale face/hair%d_0.png", c));
    if (_studio.hair) {
        setPosition(_studio.hair, figure.x, figure.y);
        addChild(_studio.hair, layout::kHairZ);
    }
    lively::closeUp(_studio.head, _neck, c);
    _studio.maskGrid = lace::NodeGrid::create();
    addChild(_studio.maskGrid, layout::kMaskGridZ);
    _studio.tools = lace::Layer::create();
    _studio.tools->setIgnoreAnchorPointForPosition(true);
    _studio.tools->setPosition(0, 0);
    addChild(_studio.tools, layout::kToolsZ);
    _clean->addTools();
    _paint->addPanel();
    _clean->addFoam();
    return true;
}

// --- touches: each goes to the stage whose tool it is ---------------------------------------

MakeupStage* WomanMakeUpLayer::stageWithTool(int tag) const {
    // The first stage that claims the tag wins, so no two stages should share one. A tag without a
    // stage gives null, which callers test.
    for (MakeupStage* stage : _stages)
        if (stage->hasTool(tag)) return stage;
    return nullptr;
}

bool WomanMakeUpLayer::touchDown(Button* button, int tag, lace::Touch* touch) {
    holdTool(button, touch);
    if (MakeupStage* stage = stageWithTool(tag)) stage->touchDown(tag, touch);
    return true;
}

void WomanMakeUpLayer::touchMove(Button* /*button*/, int tag, lace::Touch* touch) {
    if (MakeupStage* stage = stageWithTool(tag)) stage->touchMove(tag, touch);
}

void WomanMakeUpLayer::touchEnd(Button* button, int tag, lace::Touch* touch) {
    if (tag == kNextTag) {
        nextPressed(touch);
        return;
    }
    // A lift on the tool and a lift beside it are the same for every tool.
    touchCancel(button, tag, touch);
}

void WomanMakeUpLayer::touchCancel(Button* /*button*/, int tag, lace::Touch* touch) {
    releaseTool(touch);
    if (MakeupStage* stage = stageWithTool(tag)) stage->touchUp(tag, touch);
}

// MakeUpLayer has the work and MakeupStageHost the interface; this override joins them. Without
// the qualified name the method would call itself.
void WomanMakeUpLayer::startToolLoop(lace::Touch* touch, const char* sound) {
    MakeUpLayer::startToolLoop(touch, sound);
}

void WomanMakeUpLayer::stopToolLoops() {
    MakeUpLayer::stopToolLoops();
}

void WomanMakeUpLayer::itemClick(Button* /*button*/, int index, ItemList* list) {
    if (!list) return;
    switch (list->getTag()) {
        case layout::kMaskList:
            _mask->pick(index);
            break;
        case layout::kEyeMaskList:
            _eyeMask->pick(index);
            break;
        case layout::kCategoryList: {
            // Compared before and after the pick, so a tap that leaves the category as it was
            // brings no smile.
            const int before = _paint->category();
            _paint->pickCategory(index, list);
            // A new colour on her face: she smiles.
            if (_paint->category() != before)
                if (FigureLife* life = FigureLife::of(_studio.head)) life->react(false);
            break;
        }
        case layout::kColourList:
            _paint->pickColour(index);
            if (FigureLife* life = FigureLife::of(_studio.head)) life->react(false);
            break;
        default:
            break;
    }
}

// --- the lists of the bottom row --------------------------------------------------------------

void WomanMakeUpLayer::presentList(ItemList* list) {
    // The old list leaves the screen before the new one is remembered. Null stands for no list:
    // there is no preview to wait for, so input comes back here.
    if (_currentList) _currentList->removeFromParent();
    _currentList = list;
    if (!list) {
        setInput(true);
        return;
    }
    previewList(list);
}

// Content 900 wide in a view of 640 overflows by 260: the container goes 260 left at a steady
// speed, rests, and returns in a fixed time. A list that fits gives 0 rather than a negative
// shift, yet still runs the sequence, since its last action turns input on.
void WomanMakeUpLayer::previewList(ItemList* list) {
    // To the right end and back, so the player sees there is more; input comes back after.
    const float overflow = std::max(0.0f, list->getContentSize().width - list->getViewSize().width);
    list->getContainer()->runAction(lace::Sequence::create(
        lace::MoveBy::create(overflow / layout::kPreviewSpeed, Vec2(-overflow, 0)),
        lace::DelayTime::create(layout::kPreviewRest),
        lace::EaseExponentialIn::create(
            lace::MoveBy::create(layout::kPreviewBack, Vec2(overflow, 0))),
        lace::CallFunc::create([] { setInput(true); })));
}

void WomanMakeUpLayer::stageSucceeded() {
    // The stars are decoration: if their file fails to load, the sound and the next button still
    // come and the player can go on.
    if (lace::ParticleSystemQuad* stars = lace::ParticleSystemQuad::create("start.plist")) {
        if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("starParticle.png"))
            stars->setTexture(t);
        stars->setAutoRemoveOnFinish(true);
        setPosition(stars, layout::kStars.x, layout::kStars.y);
        addChild(stars, layout::kStarsZ);
    }
    SoundPlayer::getInstance().playEffect("star effect.mp3");
    showNext(true);
}

// --- the face snapshot ------------------------------------------------------------------------

void WomanMakeUpLayer::keepFace() {
    lace::LayerColor* face = _studio.face;
    const Vec2 placed = face->getPosition();
    FigureLife::Still still;
    // The picture has the face layer's size and starts at the origin, so the layer is moved there
    // for the drawing and put back before the method returns.
    face->setPosition(0, 0);
    lace::RenderTexture* picture =
        FigurePicture::render(face, layout::kFaceWidth, layout::kFaceHeight);
    GameData::setFacePicture(picture);
    face->setPosition(placed);
}

// --- what the autoplay aims at -----------------------------------------------------------------

MoveSprite* WomanMakeUpLayer::tool(int tag) const {
    const MakeupStage* stage = stageWithTool(tag);
    return stage ? stage->tool(tag) : nullptr;
}

ScribbleNode* WomanMakeUpLayer::canvas(int tag) const {
    const MakeupStage* stage = stageWithTool(tag);
    return stage ? stage->canvas(tag) : nullptr;
}

float WomanMakeUpLayer::covered(int tag) const {
    const MakeupStage* stage = stageWithTool(tag);
    return stage ? stage->covered(tag) : 0;
}

lace::Rect WomanMakeUpLayer::area(int tag) const {
    const MakeupStage* stage = stageWithTool(tag);
    return stage ? stage->area(tag) : lace::Rect();
}

ItemList* WomanMakeUpLayer::list(int tag) const {
    // The mask lists come and go as _currentList, so their tags count while that list is the one
    // shown; the category bar and the colours are asked of the paint stage.
    switch (tag) {
        case layout::kMaskList:
        case layout::kEyeMaskList:
            return _currentList && _currentList->getTag() == tag ? _currentList : nullptr;
        case layout::kCategoryList:
            return _paint->bar();
        case layout::kColourList:
            return _paint->colours();
        default:
            return nullptr;
    }
}

int WomanMakeUpLayer::category() const {
    return _paint->category();
}

bool WomanMakeUpLayer::isSliding() const {
    if (makeup::isMoving(_studio.tools) ||
        (_currentList && makeup::isMoving(_currentList->getContainer())))
        return true;
    return std::any_of(std::begin(_stages), std::end(_stages),
                       [](const MakeupStage* stage) { return stage->isSliding(); });
}

// --- the host's next button: the stage machine and the way out ---------------------------------

void WomanMakeUpLayer::onShown() {
    if (!host()) return;
    Hint::attach(this, hints::makeup(*this));
    if (_stage == 0) _clean->passIfUnwashable();
}

// Input and the button go off before the stages change, so that a second press cannot land in
// between. From stage 0, _clean leaves, _mask enters and _stage becomes 1.
void WomanMakeUpLayer::nextPressed(lace::Touch* touch) {
    // A tool another finger holds stays with the stage it belongs to.
    letGoTools();
    SoundPlayer::getInstance().playEffect("next.mp3");
    setInput(false);
    showNext(false);
    if (_stage == kPainting) {
        leaveForTheMap(touch);
        return;
    }
    // _stage indexes the array below, so a value outside 0 to 4 stops here, with input given back
    // because no stage is entered to do it.
    if (_stage < 0 || _stage > kPainting) {
        setInput(true);
        return;
    }
    _stages[_stage]->leave();
    // The makeup bar is no list shown in turn: the last one is let go where it went.
    if (_stage + 1 == kPainting) _currentList = nullptr;
    // stage() still gives the old number while enter() runs. Turning input on again is left to the
    // entered stage.
    _stages[_stage + 1]->enter();
    ++_stage;
}

void WomanMakeUpLayer::leaveForTheMap(lace::Touch* /*touch*/) {
    // The face must be taken while this screen still holds it, before goTo() swaps the step.
    keepFace();
    // On before the swap, so the host's own hold of one frame stands.
    setInput(true);
    GameControl::getInstance().goTo(StepId::Map, When::Now);
}

void WomanMakeUpLayer::showNext(bool on) {
    if (StepHost* h = host()) h->showNextBtn(on);
}

bool WomanMakeUpLayer::nextShown() const {
    StepHost* h = host();
    return h && h->isNextShown();
}

Button* WomanMakeUpLayer::nextButton() const {
    StepHost* h = host();
    return h ? h->getNextBtn() : nullptr;
}
