/*
 * Plays sprite frame animations on a sprite in a running scene and checks which picture shows
 * after each hand-stepped frame. The fixture makes four frame textures and a separate one the
 * sprite starts with, so comparing texture pointers tells what is on show. Tests run an action,
 * call frame() a counted number of times and compare shownFrame() with the index worked out from
 * the elapsed time.
 */
#include "lace/actions/Animate.h"
#include "io_test_util.h"
#include "lace/actions/Animation.h"
#include "render_fixture.h"

using namespace rendertest;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class AnimateTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        director = Director::getInstance();
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
        // Widths run from 4 to 7, so each frame has its own content size and a test can tell that
        // the sprite took over the size along with the texture.
        for (int i = 0; i < 4; ++i) {
            Texture2D* t = solidTexture(Color4B(uint8_t(60 * i), 0, 0, 255), 4 + i, 4);
            frames.push_back(SpriteFrame::createWithTexture(t, Rect(0, 0, 4.0f + i, 4)));
            frames.back()->retain();  // the frame loop drains the pool
        }
        own = solidTexture(Color4B(0, 0, 255, 255), 10, 10);
        // The test keeps its own reference because the sprite swaps this texture for those of the
        // frames, and shownFrame() still compares against it.
        own->retain();
        sprite = Sprite::createWithTexture(own);
        sprite->setPosition(33, 44);
        scene->addChild(sprite, 7);
    }
    void TearDown() override {
        // Reset comes before the releases, so the frames and the texture are still held while the
        // director lets go of its scene.
        director->reset();
        for (SpriteFrame* f : frames)
            f->release();
        own->release();
        RenderTest::TearDown();
    }
    // Gives 0 to 3 for an animation frame, -1 for the sprite's starting texture and -2 for
    // anything else.
    int shownFrame() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->getTexture() == frames[i]->getTexture()) return int(i);
        return sprite->getTexture() == own ? -1 : -2;
    }
    // The fixed step makes results depend on the number of calls, not on the wall clock.
    void frame() { director->stepFrame(kDt, false); }

    Director* director = nullptr;
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    Texture2D* own = nullptr;
    std::vector<SpriteFrame*> frames;
};

}  // namespace

TEST_F(AnimateTest, FramesShowAtTheirTimesForwardAndReversed) {
    struct Case {
        const char* what;
        bool reversed;
    };
    for (Case k : {Case{"forward", false}, Case{"reversed", true}}) {
        Animation* a = Animation::createWithSpriteFrames(frames, 0.1f);
        Animate* animate = Animate::create(a);
        ASSERT_NE(animate, nullptr);
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
        sprite->runAction(k.reversed ? animate->reverse() : animate);
        // The starting frame shows t = 0; each later frame adds 1/60 s. Frame i of the pass
        // shows from 0.1 i s on (6 frames each); the last step shows the last frame.
        for (int step = 0; step <= 24; ++step) {
            frame();
            // Step 7 gives 1, or 2 when reversed. Step 24 would give 4, past the last frame, so it
            // is held at 3.
            int expect = std::min(3, step / 6);
            if (k.reversed) expect = 3 - expect;
            ASSERT_EQ(shownFrame(), expect) << k.what << " step " << step;
        }
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u) << k.what;
        EXPECT_EQ(sprite->getPosition(), Vec2(33, 44));
        EXPECT_EQ(sprite->getLocalZOrder(), 7);
        EXPECT_EQ(sprite->getContentSize(), Size(k.reversed ? 4 : 7, 4));  // the frame's size
    }
}

TEST_F(AnimateTest, LoopsThenRestoresTheOriginalFrame) {
    Animation* a = Animation::createWithSpriteFrames(frames, 0.1f, 2);
    a->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(a);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    sprite->runAction(animate);
    std::vector<int> seen;
    // The last of these steps is at 47/60 = 0.783 s, just short of the end, so the restored
    // picture cannot get into the list.
    for (int step = 0; step < 48; ++step) {
        frame();
        if (seen.empty() || seen.back() != shownFrame()) seen.push_back(shownFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    frame();  // 0.8 s: done, and the sprite's own picture is back
    EXPECT_EQ(shownFrame(), -1);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
}

TEST_F(AnimateTest, EndlessLoopRunsUntilStoppedAndSequenceWithReverse) {
    Animation* a = Animation::createWithSpriteFrames(frames, 0.2f);
    a->setLoops(-1);
    a->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(a);
    animate->setTag(10);
    sprite->runAction(animate);
    for (int step = 0; step < 600; ++step)
        frame();  // 10 s
    EXPECT_NE(sprite->getActionByTag(10), nullptr);
    // 599 frames of 1/60 s after the start: 9.9833 s, pass position 9.9833 / 0.2 = 49.9 -> 1.
    EXPECT_EQ(shownFrame(), 49 % 4);
    // An endless action has no last step, so stopping it must bring the original picture back.
    sprite->stopActionByTag(10);
    EXPECT_EQ(shownFrame(), -1);

    // The more-games look: the animation, then its reverse, ends on the first frame.
    Animate* fwd = Animate::create(Animation::createWithSpriteFrames(frames, 0.1f));
    sprite->runAction(Sequence::create(fwd, fwd->reverse(), nullptr));
    // Two passes of 0.4 s take 48 steps; the other 12 show that the result holds afterwards.
    for (int step = 0; step < 60; ++step)
        frame();
    EXPECT_EQ(shownFrame(), 0);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, NoFramesNoAction) {
    iotest::LogRecorder logs;
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_TRUE(logs.has("Animate"));
    Animation* a = Animation::create();
    EXPECT_FALSE(a->addSpriteFrameWithFile("no-such-frame.png"));
    EXPECT_TRUE(a->getFrames().empty());
}
