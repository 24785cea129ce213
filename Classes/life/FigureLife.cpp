/*
 * Gives figures blinking, smiling eyes and a breathing body by laying hidden pictures over their
 * faces and running a Breath on the body. One clock, advanced in update, decides when each head
 * blinks and when a smile ends; update also compares what a watched figure wears with the frame
 * before and reacts to a difference. showEyes then turns that state into visible pictures. Lives
 * on a running scene stand in one shared set, which Still goes through to put them at rest and
 * back.
 */
#include "life/FigureLife.h"

#include <algorithm>
#include <set>

#include "life/Breath.h"

namespace {

// The head pictures the shut and smiling eyes are drawn for.
constexpr float kHeadWidth = 516;

// The figures on the running scene, for Still.
std::set<FigureLife*>& running() {
    // Plain pointers, not retained: onEnter adds a life, onExit and the destructor take it out, so
    // Still does not meet one that is gone.
    static std::set<FigureLife*> lives;
    return lives;
}

// Null, with nothing added, for no face, an empty name or a picture that does not load. Otherwise
// the sprite belongs to the face and moves with it.
lace::Sprite* overlay(lace::Node* face, const std::string& picture, const lace::Vec2& at,
                      float scale, int z) {
    if (!face || picture.empty()) return nullptr;
    lace::Sprite* sprite = lace::Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(scale);
    sprite->setVisible(false);
    face->addChild(sprite, z);
    return sprite;
}

}  // namespace

// Added to a first blink at 1.3 they give 4.4, 6.8, 11.0 and 11.35 (the double blink), 14.95 and
// 17.85, and then the list starts over.
const std::vector<float>& FigureLife::blinkGaps() {
    // Irregular, as eyes blink, and now and then twice in a row.
    static const std::vector<float> gaps = {3.1f, 2.4f, 4.2f, 0.35f, 3.6f, 2.9f};
    return gaps;
}

// Human 3 is a groom with 3 % 2 = 1, so his lids are life/lids_groom1.png.
FigureLife::Eyes FigureLife::eyesOf(int human) {
    const bool groom = human >= 2;
    const int who = human % 2;
    const std::string kind = std::string(groom ? "groom" : "bride") + std::to_string(who);
    return {"life/lids_" + kind + ".png", "life/smile_" + kind + ".png"};
}

FigureLife* FigureLife::attach(lace::Node* root) {
    if (!root) return nullptr;
    auto* life = new FigureLife();
    life->autorelease();
    root->addChild(life);
    return life;
}

FigureLife* FigureLife::of(const lace::Node* root) {
    if (!root) return nullptr;
    for (lace::Node* child : root->getChildren())
        if (auto* life = dynamic_cast<FigureLife*>(child)) return life;
    return nullptr;
}

FigureLife::~FigureLife() {
    running().erase(this);
}

void FigureLife::onEnter() {
    lace::Node::onEnter();
    running().insert(this);
    scheduleUpdate();
}

void FigureLife::onExit() {
    running().erase(this);
    lace::Node::onExit();
}

// firstBlink is a time on this life's own clock, not a wait from now. By default the third head
// gets 1.3 + 0.7 * 2 = 2.7. A head with neither picture is not entered and does not push later
// heads back.
void FigureLife::addEyes(lace::Node* face, const lace::Vec2& at, float scale, const Eyes& eyes,
                         float firstBlink) {
    Head head;
    // The smile lies over the shut eyes, so a blink during a smile does not show.
    head.shut = overlay(face, eyes.shut, at, scale, 1000);
    head.smiling = overlay(face, eyes.smiling, at, scale, 1001);
    if (!head.shut && !head.smiling) return;
    head.nextBlink = firstBlink >= 0
                         ? firstBlink
                         : kFirstBlink + kNextHeadLater * static_cast<double>(_heads.size());
    if (head.shut) _shutSprites.push_back(head.shut);
    if (head.smiling) _smileSprites.push_back(head.smiling);
    _heads.push_back(head);
}

void FigureLife::addEyesOnHead(lace::Node* face, const Eyes& eyes) {
    if (!face) return;
    const lace::Size size = face->getContentSize();
    addEyes(face, lace::Vec2(size.width / 2, size.height / 2), size.width / kHeadWidth, eyes);
}

// The first call wins; later ones change nothing. Until the delay is over the breath has no
// target, which is why react, update and Still ask for getTarget() first.
void FigureLife::breathe(lace::Node* body, float delay, float depth) {
    if (!body || _breath) return;
    _body = body;
    _breath = Breath::create(kBreathPeriod, depth);
    if (delay <= 0) {
        body->runAction(_breath.get());
        return;
    }
    // Not before the body has arrived where it breathes (the menu couple slides in first).
    Breath* breath = _breath.get();
    runAction(lace::Sequence::create(lace::DelayTime::create(delay), lace::CallFunc::create([this, breath] {
        if (_body) _body->runAction(breath);
    })));
}

// The pivot becomes a share of the content: (320, 290) in a layer of 640 by 1160 gives (0.5,
// 0.25). An empty layer is refused, as the division needs a size.
void FigureLife::breatheAbout(lace::Layer* body, const lace::Vec2& pivot) {
    if (!body || _breath) return;
    const lace::Size size = body->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    breathe(body);
    _breath->breatheAbout(lace::Vec2(pivot.x / size.width, pivot.y / size.height));
}

// A new smile replaces what is left of the old one and does not add to it. showEyes is called here
// so the smile shows without waiting for the next update.
void FigureLife::react(bool hop, float smileFor) {
    ++_reactions;
    _smileLeft = smileFor;
    if (hop && _breath && _breath->getTarget()) _breath->hop(kHopHeight, kHopTime);
    showEyes();
}

// Forgetting what was worn makes the next update only record the clothes, so starting to watch is
// not itself a reaction.
void FigureLife::watch(lace::Node* figure) {
    _watched = figure;
    _wornKnown = false;
}

// Pairs each sprite with its picture name, so both a new sprite and a new picture on an old sprite
// make the lists differ. The pointers are only compared later, not followed, so a sprite may be
// gone by then.
std::vector<std::pair<lace::Sprite*, std::string>> FigureLife::wardrobe() const {
    std::vector<std::pair<lace::Sprite*, std::string>> worn;
    if (!_watched) return worn;
    auto look = [&](lace::Node* node) {
        if (auto* sprite = dynamic_cast<lace::Sprite*>(node))
            worn.emplace_back(sprite, sprite->getPictureName());
    };
    for (lace::Node* child : _watched->getChildren()) {
        // Sparkles come and go by themselves and must not count as clothes.
        if (dynamic_cast<lace::ParticleSystem*>(child)) continue;
        look(child);
        // The bride wears her body, dress and jewels in a layer of her own.
        if (dynamic_cast<lace::Layer*>(child))
            for (lace::Node* worn2 : child->getChildren())
                if (!dynamic_cast<lace::ParticleSystem*>(worn2)) look(worn2);
    }
    return worn;
}

void FigureLife::update(float dt) {
    _time += dt;
    if (_watched) {
        auto now = wardrobe();
        if (_wornKnown && now != _worn) react(true);
        _worn = std::move(now);
        _wornKnown = true;
        // A sparkle is born where the figure stands when it is born, and the groom's kept
        // picture carries his: while one is being born the figure stands as it would without
        // breathing, and its hop waits.
        if (_breath && _breath->getTarget()) {
            bool sparkling = false;
            for (lace::Node* child : _watched->getChildren())
                if (auto* sparkle = dynamic_cast<lace::ParticleSystem*>(child))
                    sparkling = sparkling || sparkle->isActive();
            _breath->setHeld(sparkling);
        }
    }
    if (_smileLeft > 0) _smileLeft = std::max(0.0, _smileLeft - dt);
    const std::vector<float>& gaps = blinkGaps();
    for (Head& head : _heads) {
        // The small margin catches a clock whose summed frames fall a hair short of the mark.
        // Times build on the planned blink, not on the frame: one due at 1.3 and seen at 1.31
        // still opens at 1.42, and the next is due at 4.4.
        if (_time + 1e-6 >= head.nextBlink) {
            head.openAt = head.nextBlink + kBlinkShut;
            head.nextBlink += gaps[head.gap++ % gaps.size()];
        }
    }
    showEyes();
}

// A smile hides the shut eyes, but a head without a smiling picture goes on blinking through it.
// openAt starts at -1, so the eyes are open before the first blink.
void FigureLife::showEyes() {
    for (Head& head : _heads) {
        const bool smiling = _smileLeft > 0 && head.smiling;
        if (head.smiling) head.smiling->setVisible(smiling);
        if (head.shut) head.shut->setVisible(!smiling && _time + 1e-6 < head.openAt);
    }
}

void FigureLife::walk(lace::Node* figure, bool leftFirst) {
    if (!figure) return;
    // A step is a small bob; the figure leans into each one, left foot, right foot.
    const float lean = leftFirst ? kWalkLean : -kWalkLean;
    // Each jump ends at the height it began, so the bob adds no movement of its own. The lean
    // swings between +2.5 and -2.5 degrees, one way per step, so a full left and right takes 0.72
    // seconds.
    figure->runAction(
        lace::RepeatForever::create(lace::JumpBy::create(kWalkStep, lace::Vec2(0, 0), kWalkBob, 1)));
    figure->runAction(lace::RepeatForever::create(lace::Sequence::create(
        lace::RotateTo::create(kWalkStep, lean), lace::RotateTo::create(kWalkStep, -lean))));
}

// Each node's state is noted before it is changed. No update or react should come while a Still
// lives, since showEyes could show the hidden eyes again.
FigureLife::Still::Still() {
    for (FigureLife* life : running()) {
        for (const Head& head : life->_heads)
            for (lace::Sprite* eyes : {head.shut, head.smiling})
                if (eyes) {
                    _kept.push_back({eyes, eyes->getPosition(), eyes->getScaleY(),
                                     eyes->isVisible(), eyes->getAnchorPoint()});
                    eyes->setVisible(false);
                }
        Breath* breath = life->_breath.get();
        if (breath && breath->getTarget()) {
            lace::Node* body = breath->getTarget();
            _kept.push_back({body, body->getPosition(), body->getScaleY(), body->isVisible(),
                             body->getAnchorPoint()});
            body->setPosition(breath->restPosition());
            body->setScaleY(breath->restScaleY());
            body->setAnchorPoint(breath->restAnchor());
        }
    }
}

FigureLife::Still::~Still() {
    // Backwards, so a node entered twice ends with its first entry, the one read before anything
    // changed. The body must get its exact position back: Breath takes any difference from where
    // it last put the node as a move made by others.
    for (auto it = _kept.rbegin(); it != _kept.rend(); ++it) {
        it->node->setPosition(it->position);
        it->node->setScaleY(it->scaleY);
        it->node->setVisible(it->visible);
        it->node->setAnchorPoint(it->anchor);
    }
}
