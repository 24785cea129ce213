/*
 * Plays the closing celebration over the couple: confetti, doves, hearts, rings and a banner, with
 * a bell sound and the music swelling and settling. Entering the scene starts it once; begin adds
 * the pictures, each with its whole course of actions already set, and runs one sequence on this
 * node for sound, music and the end. The hearts and rings are placed from the figures' heads, and
 * the smile goes through the FigureLife nodes found under the figures. At the end it resets the
 * music and removes itself, and leaving early resets the music too.
 */
#include "life/Finale.h"

#include <cmath>
#include <string>

#include "FigureLayout.h"
#include "GameData.h"
#include "framework/SoundPlayer.h"
#include "framework/VisibleRect.h"
#include "life/FigureLife.h"
#include "widgets/Captions.h"

using lace::Vec2;

namespace {

// The fractional part: with the golden ratio's steps it spreads a sequence evenly, without a
// random number.
double frac(double x) {
    // Floor rounds down, so a negative x works as well: -0.25 gives 0.75.
    return x - std::floor(x);
}

// Where a figure's head is, in its parent's space: the face's place in its kept picture.
Vec2 headOf(const lace::Node* figure, bool groom) {
    // The figure must have a parent. begin uses the result for its own children, so it counts on
    // this node sharing that parent's space.
    const FigureLayout::Frame& frame =
        groom ? FigureLayout::Groom::kPicture : FigureLayout::Bride::kPicture;
    const Vec2 face = groom ? FigureLayout::Groom::face(GameData::getGroomIndex() % 2)
                            : FigureLayout::Bride::face(GameData::getBrideIndex());
    // The face's offset from standsOn, measured again from landsAt: a face 400 above standsOn lies
    // 400 above landsAt in the picture. Going through world space then takes in the figure's own
    // place and scale.
    const Vec2 inPicture = face - frame.standsOn + frame.landsAt;
    return figure->getParent()->convertToNodeSpace(figure->convertToWorldSpace(inPicture));
}

// Searches the whole tree, parents before children, where FigureLife::of looks only at direct
// children. A null node adds nothing.
void livesUnder(lace::Node* node, std::vector<FigureLife*>& out) {
    if (!node) return;
    if (auto* life = dynamic_cast<FigureLife*>(node)) out.push_back(life);
    for (lace::Node* child : node->getChildren())
        livesUnder(child, out);
}

}  // namespace

// Keep the times rising: begin waits the difference between neighbours, 0.6 - 0.35 = 0.25 seconds
// from the second level to the third, and an earlier time would follow at once. The last level
// must be 0 to bring the music back down.
const std::vector<Finale::Level>& Finale::swell() {
    // Up as the bells ring, held while the confetti falls, back as the ribbon goes.
    static const std::vector<Level> levels = {{0.1f, 0.25f}, {0.35f, 0.5f}, {0.6f, 0.7f},
                                              {3.8f, 0.5f}, {4.3f, 0.25f},  {4.8f, 0}};
    return levels;
}

Finale* Finale::create(lace::Node* groom, lace::Node* bride) {
    auto* finale = new Finale();
    finale->autorelease();
    finale->_groom = groom;
    finale->_bride = bride;
    return finale;
}

// The flag keeps a node that leaves the scene and enters again from starting twice.
void Finale::onEnter() {
    lace::Node::onEnter();
    if (!_begun) begin();
}

// end sets _over and resets the swell itself before removing the node, so this then leaves the
// music alone.
void Finale::onExit() {
    // Gone before its end: the music is not left loud.
    if (!_over && SoundPlayer::getInstance().getMusicSwell() != 0)
        SoundPlayer::getInstance().setMusicSwell(0);
    lace::Node::onExit();
}

void Finale::begin() {
    _begun = true;
    // Used when there is no figure at all. With one the effects start at its head, with both at
    // the midpoint: heads at (300, 700) and (480, 680) give (390, 690).
    Vec2 between = VisibleRect::getRealPoint(384, 760);
    if (_groom && _bride) {
        between = (headOf(_groom, true) + headOf(_bride, false)) * 0.5f;
    } else if (_groom || _bride) {
        between = headOf(_groom ? _groom : _bride, _groom != nullptr);
    }
    addConfetti();
    addDoves();
    addHearts(between);
    addRings(between + Vec2(0, 130));
    addBanner();
    // They smile as the rings come.
    runAction(lace::Sequence::create(lace::DelayTime::create(kSmileAt),
                                     lace::CallFunc::create([this] { smile(); })));

    // The bells, then the music's swell, then the end; one frame after the screen is shown,
    // so the music the screen starts is playing.
    std::vector<lace::FiniteTimeAction*> steps;
    float at = 0;
    steps.push_back(lace::DelayTime::create(swell().front().at));
    steps.push_back(lace::CallFunc::create([] { SoundPlayer::getInstance().playEffect(kSound); }));
    for (const Level& l : swell()) {
        if (l.at > at) steps.push_back(lace::DelayTime::create(l.at - at));
        at = std::max(at, l.at);
        // Copied into the callback, which runs after begin has returned.
        const float level = l.level;
        steps.push_back(
            lace::CallFunc::create([level] { SoundPlayer::getInstance().setMusicSwell(level); }));
    }
    // Waits out what remains after the last level's time, 4.8, so kLength must not be shorter than
    // that.
    steps.push_back(lace::DelayTime::create(kLength - at));
    steps.push_back(lace::CallFunc::create([this] { end(); }));
    runAction(lace::Sequence::createWithVector(steps));
}

void Finale::end() {
    _over = true;
    if (SoundPlayer::getInstance().getMusicSwell() != 0) SoundPlayer::getInstance().setMusicSwell(0);
    // Removal may drop the last reference while this method is still running; self holds the node
    // until it returns.
    lace::RefPtr<Finale> self(this);
    removeFromParent();
}

// A missing picture leaves out the banner alone. Opacity cascades so that the caption fades with
// the picture.
void Finale::addBanner() {
    _banner = lace::Sprite::create("life/banner.png");
    if (!_banner) return;
    Captions::addTo(_banner, "life/banner.png");
    _banner->setCascadeOpacityEnabled(true);
    // Held before the couple's feet, clear of the side menu above and the buttons below.
    VisibleRect::setPosition(_banner, 384, kBannerY, false, true);
    _banner->setScale(0);
    addChild(_banner, 10);
    // Grows a tenth too large and settles. The steps add up to 0.8 + (kLength - 1.6) + 0.5, so it
    // has faded 0.3 seconds before kLength.
    _banner->runAction(lace::Sequence::create(
        lace::DelayTime::create(0.3f),
        lace::EaseExponentialOut::create(lace::ScaleTo::create(0.35f, kBannerScale * 1.1f)),
        lace::ScaleTo::create(0.15f, kBannerScale), lace::DelayTime::create(kLength - 1.6f),
        lace::FadeOut::create(0.5f)));
}

// Drawn above the hearts (8), doves (6) and confetti (5) and under the banner (10).
void Finale::addRings(const Vec2& at) {
    _rings = lace::Sprite::create("life/rings.png");
    if (!_rings) return;
    _rings->setPosition(at);
    _rings->setScale(0);
    addChild(_rings, 9);
    auto* bob = lace::Sequence::create(lace::MoveBy::create(0.6f, Vec2(0, 10)),
                                       lace::MoveBy::create(0.6f, Vec2(0, -10)));
    // Lasts 0.5 + 0.4 + 0.15 + 3 * 1.2 + 0.5 = 5.15 seconds. Each bob goes up and down by the same
    // 10, so the rings keep their place.
    _rings->runAction(lace::Sequence::create(
        lace::DelayTime::create(0.5f), lace::EaseExponentialOut::create(lace::ScaleTo::create(0.4f, 1.15f)),
        lace::ScaleTo::create(0.15f, 1.0f), lace::Repeat::create(bob, 3),
        lace::FadeOut::create(0.5f)));
}

// All start hidden at one point and leave 0.55 seconds apart, to alternate sides and further each
// time: -20, 32, -44, 56, -68. The last sets off at 3.0 and has faded at 4.8.
void Finale::addHearts(const Vec2& from) {
    for (int k = 0; k < 5; ++k) {
        lace::Sprite* heart = lace::Sprite::create("life/heart.png");
        if (!heart) return;
        heart->setPosition(from);
        heart->setScale(0);
        heart->setOpacity(0);
        addChild(heart, 8);
        const float side = k % 2 ? 1.0f : -1.0f;
        heart->runAction(lace::Sequence::create(
            lace::DelayTime::create(0.8f + 0.55f * k),
            lace::Spawn::create(lace::FadeIn::create(0.2f), lace::ScaleTo::create(0.6f, 0.7f),
                                lace::MoveBy::create(1.8f, Vec2(side * (20 + 12 * k), 230)),
                                lace::Sequence::create(lace::DelayTime::create(1.2f),
                                                       lace::FadeOut::create(0.6f)))));
    }
}

// Every piece's course follows from its number alone, so the shower is the same on each run. Each
// multiplier gives its own spread, so place, delay and speed do not move in step.
void Finale::addConfetti() {
    lace::Director* director = lace::Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const lace::Size size = director->getVisibleSize();
    const float top = origin.y + size.height + 40;
    for (int i = 0; i < kConfetti; ++i) {
        lace::Sprite* piece =
            lace::Sprite::create("life/confetti" + std::to_string(i % 6) + ".png");
        // Stops at the first picture that fails to load; the pieces already made keep falling.
        if (!piece) return;
        const double golden = 0.6180339887498949;
        // The first pieces land at about 0.13, 0.75 and 0.37 of the width, far apart from the
        // start.
        const float x = origin.x + static_cast<float>(frac(0.13 + i * golden)) * size.width;
        const float delay = static_cast<float>(frac(i * 0.3771)) * 1.6f;
        const float fall = 2.8f + static_cast<float>(frac(i * 0.7548776662)) * 1.1f;
        const float spin = (i % 2 ? 1.0f : -1.0f) * (200 + 360 * static_cast<float>(frac(i * 0.5698)));
        const float sway = (i % 3 - 1) * 60.0f;
        piece->setPosition(x, top);
        piece->setScale(0.8f + 0.4f * static_cast<float>(frac(i * 0.2871)));
        piece->setRotation(static_cast<float>(i * 37 % 360));
        addChild(piece, 5);
        // From 40 above the screen the fall of height + 120 ends 80 below it, fading over the last
        // quarter. The longest delay and fall together stay under 1.6 + 3.9 = 5.5 seconds.
        piece->runAction(lace::Sequence::create(
            lace::DelayTime::create(delay),
            lace::Spawn::create(lace::MoveBy::create(fall, Vec2(sway, -(size.height + 120))),
                                lace::RotateBy::create(fall, spin),
                                lace::Sequence::create(lace::DelayTime::create(fall * 0.75f),
                                                       lace::FadeOut::create(fall * 0.25f)))));
    }
}

void Finale::addDoves() {
    lace::Director* director = lace::Director::getInstance();
    const Vec2 origin = director->getVisibleOrigin();
    const lace::Size size = director->getVisibleSize();
    const float left = origin.x - 90, right = origin.x + size.width + 90,
                top = origin.y + size.height;
    struct Flight {
        float start, from, fromY, to, toY, time;
        bool leftward;
    };
    // Both start and end 90 outside the screen, so they do not pop in or out. On a screen 1000
    // high the first climbs from 580 to 900 and arrives at 3.8 seconds; the second crosses the
    // other way, from 700 to 950, by 4.6.
    const Flight flights[] = {{0.4f, left, top - 0.42f * size.height, right, top - 0.1f * size.height,
                               3.4f, false},
                              {1.0f, right, top - 0.3f * size.height, left, top - 0.05f * size.height,
                               3.6f, true}};
    for (const Flight& f : flights) {
        lace::Sprite* dove = lace::Sprite::create("life/dove0.png");
        if (!dove) return;
        lace::Animation* wings = lace::Animation::create();
        // Without its second picture the dove glides.
        const bool flaps = wings->addSpriteFrameWithFile("life/dove0.png") &&
                           wings->addSpriteFrameWithFile("life/dove1.png");
        wings->setDelayPerUnit(0.15f);
        wings->setLoops(lace::Animation::LOOPS_FOREVER);
        dove->setPosition(f.from, f.fromY);
        if (f.leftward) dove->setScaleX(-1);
        addChild(dove, 6);
        // The flapping loops by itself beside the flight; a null action is not run.
        if (lace::Animate* flap = flaps ? lace::Animate::create(wings) : nullptr)
            dove->runAction(flap);
        dove->runAction(lace::Sequence::create(
            lace::DelayTime::create(f.start),
            lace::EaseExponentialInOut::create(lace::MoveTo::create(f.time, Vec2(f.to, f.toY)))));
    }
}

// The lives are looked up now, not in begin, so one attached in between smiles too. They smile
// without a hop, and a missing figure adds none.
void Finale::smile() {
    std::vector<FigureLife*> lives;
    livesUnder(_groom, lives);
    livesUnder(_bride, lives);
    for (FigureLife* life : lives)
        life->react(false, kSmileFor);
}
