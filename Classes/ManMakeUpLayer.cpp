/*
 * Runs the groom's shave as four stages over three beard canvases and a foam canvas. A touch goes
 * through touchDown, which records the tool, and touchMove, which strokes that tool's canvas; then
 * touchCancel, where lifts arrive too, has calculatePercent measure the result. Passing a
 * threshold makes hintFrom look for the next stage whose tool and canvas are there, skipping the
 * others. When none is left, finishWork asks for the map, and a lift of the next button goes
 * there.
 */
#include "ManMakeUpLayer.h"

#include <cstdio>
#include <string>

#include "GameControl.h"
#include "GameData.h"
#include "framework/Create.h"
#include "framework/VisibleRect.h"
#include "framework/StepHost.h"
#include "framework/SoundPlayer.h"
#include "items/CoverageSprite.h"
#include "life/FigureLife.h"
#include "life/Hint.h"
#include "life/Hints.h"
#include "life/Lively.h"
#include "widgets/MoveSprite.h"

namespace {

constexpr const char* kStencil = "hole_stencil.png";
constexpr int kStages = 4;

// The groom's pictures are numbered from 1.
std::string groomPicture(const char* pattern, int level = -1) {
    char name[64];
    // A negative level means the pattern has one number only. For human 0, the neck pattern gives
    // neck1.png, and the beard pattern with level 2 gives beard1_2.png.
    if (level < 0) {
        std::snprintf(name, sizeof name, pattern, GameData::getHuman() + 1);
    } else {
        std::snprintf(name, sizeof name, pattern, GameData::getHuman() + 1, level);
    }
    return name;
}

// The stencil that spreads and wipes the foam; false, with a log line, without its picture.
[[nodiscard]] bool stencil(CoverageSprite* canvas, Scribble::BrushType type) {
    if (canvas->useBrush(kStencil, type)) return true;
    lace::log("ManMakeUpLayer: no %s; the foam stays as it is", kStencil);
    return false;
}

bool isShown(const CoverageSprite* layer) {
    // Visibility doubles as the progress mark: a null layer was left out, a hidden one is
    // finished, and neither has work left.
    return layer && layer->isVisible();
}

lace::Sprite* addPicture(lace::Node* parent, const std::string& picture) {
    lace::Sprite* sprite = lace::Sprite::create(picture);
    if (!sprite) {
        lace::log("ManMakeUpLayer: no %s, left out", picture.c_str());
        return nullptr;
    }
    MakeUpLayer::setPosition(sprite, 384, 596);
    parent->addChild(sprite, 0);
    return sprite;
}

}  // namespace

ManMakeUpLayer* ManMakeUpLayer::create() {
    return initAndAutorelease(new ManMakeUpLayer(), &ManMakeUpLayer::init);
}

bool ManMakeUpLayer::init() {
    if (!MakeUpLayer::init()) return false;

    // The scissors snip with the frames that load; without any they stay still.
    lace::Animation* snip = lace::Animation::create();
    int frames = 0;
    for (const char* frame : {"scissors_use0.png", "scissors_use1.png"})
        if (snip->addSpriteFrameWithFile(frame)) ++frames;
    snip->setDelayPerUnit(0.2f);
    snip->setLoops(lace::Animation::LOOPS_FOREVER);
    snip->setRestoreOriginalFrame(true);
    if (lace::Animate* animate = frames > 0 ? lace::Animate::create(snip) : nullptr) {
        // The tag lets touchMove see that the snip is already running, and lets it and touchCancel
        // stop it without keeping a pointer to the running action.
        animate->setTag(kSnipActionTag);
        _snipAnimation = animate;
    }

    _neck = addPicture(this, groomPicture("male face/neck%d.png"));
    _head = addPicture(this, groomPicture("male face/head%d.png"));
    _hair = addPicture(this, groomPicture("male face/hair%d.png"));
    lively::closeUp(_head, _neck, GameData::getHuman());
    initBeard();
    // The foam stage needs both pictures, one as the foam itself and one as the brush. If either
    // fails to load, isDoable turns stage 2 down and the razor follows the shaver directly.
    _hasFoam = lace::TextureCache::getInstance()->addImage(groomPicture("male face/foam%d.png")) &&
               lace::TextureCache::getInstance()->addImage(kStencil);

    _scissors = makeTool(kScissors, "scissors.png", 134, 193, lace::Vec2(0.2928f, 0.7844f),
                         "male face/fur0.png");
    _foamTube = makeTool(kFoamTube, "foam.png", 474, 210, lace::Vec2(-0.2439f, 0.9f), nullptr);
    _razor = makeTool(kRazor, "razor.png", 643, 197, lace::Vec2(0.2f, 0.9f), nullptr);
    _shaver =
        makeTool(kShaver, "shaver.png", 314, 209, lace::Vec2(0.2f, 0.9f), "male face/fur2.png");
    // This has to come before hintFrom(0): when the trim cannot be done, that call enables one of
    // these three at once, and switching them off afterwards would leave no usable tool.
    for (MoveSprite* tool : {_foamTube, _razor, _shaver})
        if (tool) tool->setEnable(false);

    // Comes last because isDoable reads the beard layers, _hasFoam and the tool pointers, which
    // all have to be settled by now.
    hintFrom(0);
    return true;
}

void ManMakeUpLayer::initBeard() {
    for (int level = 0; level < kBeardLevels; ++level) {
        const std::string picture = groomPicture("male face/beard%d_%d.png", level);
        CoverageSprite* layer = CoverageSprite::create(kCanvasWidth, kCanvasHeight);
        if (!layer) continue;
        setPosition(layer, 391, 501);
        addChild(layer, 0);
        // The whole picture, stamped once, is the beard; from then on strokes erase it.
        bool ok = layer->addTarget(picture, lace::Vec2(169.5f, 153)) && layer->useTarget(picture) &&
                  layer->useBrush(picture, Scribble::BrushPaint);
        // The order matters: the beard picture serves as its own brush for a single stamp, and
        // only then does the stencil take over as eraser. With the eraser set first there would be
        // no beard on the canvas to shave.
        if (ok) {
            layer->paint(convertToWorldSpace(layer->getPosition()));
            ok = layer->useBrush(kStencil, Scribble::BrushErase);
        }
        if (!ok) {
            lace::log("ManMakeUpLayer: beard level %d (%s) cannot be shaved, left out", level,
                      picture.c_str());
            // The level's slot in _beard stays null, so isShown is false for it and the stage that
            // works on it is skipped.
            removeChild(layer, true);
            continue;
        }
        _beard[level] = layer;
    }
}

MoveSprite* ManMakeUpLayer::makeTool(int tag, const char* picture, float x, float y,
                                     const lace::Vec2& tip, const char* fur) {
    MoveSprite* tool = MoveSprite::create(picture);
    if (!tool) {
        lace::log("ManMakeUpLayer: no %s, the tool is left out", picture);
        return nullptr;
    }
    tool->setTag(tag);
    tool->setOnClickListener(this);
    tool->setRect(getFaceArea());
    tool->setMoveType(MoveBackOutside);
    tool->setTargetAnPoint(tip);
    setPosition(tool, x, y);
    // Saved after the tool is placed, since touchCancel compares against this spot to decide
    // whether the tool still has to go home.
    tool->savePosition();
    addChild(tool, 0);
    if (fur) {
        if (auto* particles = lace::ParticleSystemQuad::create("furParticle.plist")) {
            if (lace::Sprite* look = lace::Sprite::create(fur))
                particles->setDisplayFrame(look->getSpriteFrame());
            particles->setPosition(70, 200);
            // Hidden until showFur turns it on, when the tool's tip is over the face.
            particles->setVisible(false);
            tool->addChild(particles, -2, kFurTag);
        }
    }
    return tool;
}

void ManMakeUpLayer::onShown() {
    Hint::attach(this, hints::grooming(*this));
    // Nothing the player could finish: the way to the map opens at once.
    if (!_hintedTool && !_done) finishWork();
}

lace::Rect ManMakeUpLayer::getFaceArea() const {
    // The same point and pinning that setPosition gives the canvases, so the area stays on them
    // whatever the visible size. It reaches 169.5 to either side of the centre and 153 above and
    // below.
    const lace::Vec2 centre =
        VisibleRect::getRealPoint(391, 501, false, true, false, false);
    return lace::Rect(centre.x - kCanvasWidth / 2.0f, centre.y - kCanvasHeight / 2.0f, kCanvasWidth,
                      kCanvasHeight);
}

MoveSprite* ManMakeUpLayer::getTool(int tag) const {
    switch (tag) {
        case kScissors:
            return _scissors;
        case kFoamTube:
            return _foamTube;
        case kRazor:
            return _razor;
        case kShaver:
            return _shaver;
        default:
            return nullptr;
    }
}

CoverageSprite* ManMakeUpLayer::getBeard(int level) const {
    return level >= 0 && level < kBeardLevels ? _beard[level] : nullptr;
}

double ManMakeUpLayer::coverage(CoverageSprite* canvas) {
    // This guards the division, but it also makes a missing canvas look fully erased. Callers that
    // test for a small share therefore check isShown as well.
    if (!canvas || canvas->getTargetPixelCount() <= 0) return 0;
    // The two counts divided in double: a fraction exactly at a threshold stays at it (a
    // float quotient of 17/20 reads above 0.85).
    const int onCanvas = canvas->calcute(canvas->getCanvas()->newImage());
    return static_cast<double>(onCanvas) / canvas->getTargetPixelCount();
}

// The order of work is not the order of the tags: the shaver has tag 13 but stage 1, and the foam
// tube has tag 11 but stage 2.
MoveSprite* ManMakeUpLayer::stageTool(int stage) const {
    switch (stage) {
        case 0:
            return _scissors;
        case 1:
            return _shaver;
        case 2:
            return _foamTube;
        case 3:
            return _razor;
        default:
            return nullptr;
    }
}

bool ManMakeUpLayer::isDoable(int stage) const {
    if (!stageTool(stage)) return false;
    // Levels go down as stages go up: stage 0 works on level 2 and stage 1 on level 1, while foam
    // and razor share level 0. Level 0 therefore stays shown through the foam stage and is hidden
    // only by the razor.
    switch (stage) {
        case 0:
            return isShown(_beard[2]);
        case 1:
            return isShown(_beard[1]);
        case 2:
            return _hasFoam && isShown(_beard[0]);
        case 3:
            return isShown(_beard[0]);
        default:
            return false;
    }
}

void ManMakeUpLayer::hintFrom(int stage) {
    _hintedTool = nullptr;
    // Stops at the first stage that can be done. After the trim, hintFrom(1) with no shaver logs
    // stage 1 and goes on to the foam, or to the razor if there is no foam either.
    for (int s = stage; s < kStages && !_hintedTool; ++s) {
        if (isDoable(s)) {
            _hintedTool = stageTool(s);
        } else {
            lace::log("ManMakeUpLayer: stage %d cannot be done, skipped", s);
        }
    }
    if (!_hintedTool) {
        // Before the step is current the host still waits for it: onShown finishes then.
        if (isRunning()) finishWork();
        return;
    }
    // Tools of earlier stages are not switched off here, which is why the stroke and threshold
    // code checks for itself whether a layer is still shown.
    _hintedTool->setEnable(true);
    wiggle();
}

void ManMakeUpLayer::finishWork() {
    // onShown, hintFrom and calculatePercent can each get here, and the flag lets only the first
    // ask for the map. touchCancel reads the same flag, so the next button does nothing before the
    // work is done.
    if (_done) return;
    _done = true;
    GameControl::getInstance().goTo(StepId::Map, When::OnNextButton);
}

void ManMakeUpLayer::wiggle() {
    // _hintedTool may already be the new tool. Stopping first sets the old one upright, because
    // stopWiggle takes its tool from _wiggle and not from _hintedTool.
    stopWiggle();
    _wiggle.start(_hintedTool);
}

void ManMakeUpLayer::stopWiggle() {
    // The tool it ran on stands upright again.
    if (lace::Node* tool = _wiggle.stop()) tool->setRotation(0);
}

void ManMakeUpLayer::show(MoveSprite* tool, const char* picture) {
    if (!tool) return;
    if (lace::Sprite* look = lace::Sprite::create(picture))
        tool->setSpriteFrame(look->getSpriteFrame());
}

void ManMakeUpLayer::showFur(MoveSprite* tool, bool on) {
    lace::Node* fur = tool ? tool->getChildByTag(kFurTag) : nullptr;
    if (fur && fur->isVisible() != on) fur->setVisible(on);
}

void ManMakeUpLayer::stroke(CoverageSprite* canvas, MoveSprite* tool, lace::Touch* touch) {
    if (!canvas || !tool || !touch) return;
    canvas->paint(tool->tipFor(touch->getPreviousLocation()), tool->tipFor(touch->getLocation()));
}

void ManMakeUpLayer::makeFoamCanvas() {
    // Called on every move of the tube, so the canvas is made on the first one and kept. A picture
    // that cannot be used clears _hasFoam, which ends further attempts.
    if (_foamCanvas || !_hasFoam) return;
    const std::string picture = groomPicture("male face/foam%d.png");
    CoverageSprite* canvas = CoverageSprite::create(kCanvasWidth, kCanvasHeight);
    if (!canvas) return;
    setPosition(canvas, 391, 501);
    addChild(canvas, 0);
    // 169.5 and 153 are half of 339 and 306, so the picture sits in the middle of the canvas, as
    // the beard pictures do on theirs.
    if (!canvas->addTarget(picture, lace::Vec2(169.5f, 153)) || !canvas->useTarget(picture)) {
        lace::log("ManMakeUpLayer: no %s, no foam", picture.c_str());
        removeChild(canvas, true);
        _hasFoam = false;
        return;
    }
    _foamCanvas = canvas;
}

bool ManMakeUpLayer::touchDown(Button* button, int tag, lace::Touch* touch) {
    holdTool(button, touch);
    // Any touch stops the wiggle, not only one on the hinted tool; touchCancel starts it again if
    // the hint still stands.
    if (_hintedTool) {
        stopWiggle();
        _hintedTool->setRotation(0);
    }
    // The scissors have no case here: their sound and their snipping start in touchMove, once the
    // tip is over the face.
    switch (tag) {
        case kFoamTube:
            startToolLoop(touch, "aftershavecream_use.mp3");
            show(_foamTube, "foam_use.png");
            break;
        case kRazor:
            startToolLoop(touch, "razor_use.mp3");
            show(_razor, "razor_use.png");
            break;
        case kShaver:
            startToolLoop(touch, "electric_razor_withbeard_use.mp3");
            show(_shaver, "shaver_use.png");
            break;
        default:
            break;
    }
    return true;
}

void ManMakeUpLayer::touchMove(Button* /*button*/, int tag, lace::Touch* touch) {
    switch (tag) {
        case kScissors: {
            if (!_scissors) return;
            // The tip decides, not the finger. This runs on each move, so the loop and the snip
            // both check that they are not already on before starting.
            if (getFaceArea().containsPoint(_scissors->getTargetPoint())) {
                startToolLoop(touch, "shaver_use.mp3");
                if (_snipAnimation && !_scissors->getActionByTag(kSnipActionTag))
                    _scissors->runAction(_snipAnimation.get());
                // With the top layer gone the scissors still snip and sound over the face, but
                // shed no fur and erase nothing.
                if (isShown(_beard[2])) {
                    showFur(_scissors, true);
                    stroke(_beard[2], _scissors, touch);
                }
            } else {
                stopToolLoop(touch);
                showFur(_scissors, false);
                _scissors->stopActionByTag(kSnipActionTag);
                if (isShown(_beard[2])) show(_scissors, "scissors.png");
            }
            break;
        }
        case kFoamTube:
            makeFoamCanvas();
            // The brush is set again on each move because the razor uses this same canvas with an
            // eraser, and either tool may have been the last to touch it.
            if (_foamCanvas && stencil(_foamCanvas, Scribble::BrushPaint))
                stroke(_foamCanvas, _foamTube, touch);
            break;
        case kRazor: {
            // The razor shaves the last layer even when there is no foam or the stencil fails;
            // only the wiping depends on this flag.
            const bool wipesFoam = _foamCanvas && stencil(_foamCanvas, Scribble::BrushErase);
            stroke(_beard[0], _razor, touch);
            if (wipesFoam) stroke(_foamCanvas, _razor, touch);
            break;
        }
        case kShaver:
            // A finished layer takes no more strokes, and the shaver sheds fur only while its tip
            // is over the face.
            if (!_shaver || !isShown(_beard[1])) return;
            showFur(_shaver, getFaceArea().containsPoint(_shaver->getTargetPoint()));
            stroke(_beard[1], _shaver, touch);
            break;
        default:
            break;
    }
}

void ManMakeUpLayer::touchEnd(Button* button, int /*tag*/, lace::Touch* touch) {
    // A tool goes home and reports the cancel; the next button reports it too.
    if (button) button->onTouchCancel(touch, nullptr);
}

void ManMakeUpLayer::touchCancel(Button* button, int tag, lace::Touch* touch) {
    // The loop has to end before anything is measured. Ending the last loop stops every effect,
    // which would cut off the star sound that calculatePercent may start, or the next button's
    // sound below.
    releaseTool(touch);
    // Goes before the wiggle below because it can pass the hint to the next tool, or clear it when
    // the razor finishes.
    calculatePercent(button, tag, touch);
    // A hinted tool another finger still holds wiggles once that finger lets go.
    if (_hintedTool && !_hintedTool->isHeld()) {
        _hintedTool->setRotation(0);
        wiggle();
    }
    if (lace::Node* fur = button ? button->getChildByTag(kFurTag) : nullptr) fur->setVisible(false);
    switch (tag) {
        case kScissors:
            if (_scissors) _scissors->stopActionByTag(kSnipActionTag);
            show(_scissors, "scissors.png");
            break;
        case kFoamTube:
            show(_foamTube, "foam.png");
            break;
        case kRazor:
            show(_razor, "razor.png");
            break;
        case kShaver:
            show(_shaver, "shaver.png");
            break;
        case StepHost::kNextButtonTag:
            // Lifted on the next button or beside it: on to the map waiting since the work
            // was done.
            if (_done) {
                SoundPlayer::getInstance().playEffect("next.mp3");
                GameControl::getInstance().goTo(StepId::Map, When::Now);
            }
            return;
        default:
            return;
    }
    // A lift off the tool's picture is no move-back of its own; every release goes home.
    MoveSprite* tool = getTool(tag);
    // Nothing is started when the tool is already home or a move back is under way, so one glide
    // is never laid over another.
    if (tool && tool == button && tool->getPosition() != tool->getSavedPosition() &&
        !tool->getActionByTag(MoveSprite::moveBackActionTag))
        tool->moveBack();
}

void ManMakeUpLayer::calculatePercent(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    switch (tag) {
        case kScissors:
            // Less than a fifth may remain: of 1000 target pixels, 199 left is enough and 200 is
            // not. Hiding the layer clears those remains and marks the stage done, so later lifts
            // of the scissors do not celebrate again.
            if (isShown(_beard[2]) && coverage(_beard[2]) < 0.2) {
                _beard[2]->setVisible(false);
                hintFrom(1);
                playStarpartick();
            }
            break;
        case kShaver: {
            const double left = coverage(_beard[1]);
            lace::log("shaverperct%f", left);
            if (isShown(_beard[1]) && left < 0.2) {
                _beard[1]->setVisible(false);
                hintFrom(2);
                playStarpartick();
            }
            break;
        }
        case kFoamTube:
            // Foam counts upwards, so more than 0.85 of it must be on the canvas. No layer is
            // hidden here, so another lift of the tube with enough foam still on repeats the hint
            // and the stars.
            if (isShown(_beard[0]) && _foamCanvas && coverage(_foamCanvas) > 0.85) {
                hintFrom(3);
                // The stars say the foam is ready for the razor, which then wipes it.
                if (stencil(_foamCanvas, Scribble::BrushErase)) playStarpartick();
            }
            break;
        case kRazor:
            if (isShown(_beard[0]) && coverage(_beard[0]) < 0.2) {
                _beard[0]->setVisible(false);
                // Cleared so that touchCancel, which goes on after this returns, does not set the
                // razor wiggling again. The foam left on the canvas goes with the beard, since
                // only the beard's share was measured.
                _hintedTool = nullptr;
                stopWiggle();
                if (_foamCanvas) _foamCanvas->resetCanvas();
                playStarpartick();
                finishWork();
            }
            break;
        default:
            break;
    }
    if (_hintedTool) _hintedTool->setEnable(true);
}

void ManMakeUpLayer::playStarpartick() {
    if (auto* stars = lace::ParticleSystemQuad::create("start.plist")) {
        if (lace::Texture2D* t = lace::TextureCache::getInstance()->addImage("starParticle.png"))
            stars->setTexture(t);
        setPosition(stars, 384, 512);
        // The pictures, canvases and tools are all added at order 0, so 10 puts the stars in front
        // of them.
        addChild(stars, 10);
    }
    SoundPlayer::getInstance().playEffect("star effect.mp3");
    // A layer of beard gone: he smiles.
    if (FigureLife* life = FigureLife::of(_head)) life->react(false);
}
