// Dialogs (animation, busy state, button indexes), the blocking veil and the
// back-key chain.
#include "framework/Step.h"
#include "framework/KeyBackEvent.h"
#include "framework/Dialog.h"
#include "widget_fixtures.h"

using gametest::Recorder;
using lace::Vec2;

namespace {

struct Answer : DialogClick {
    std::vector<std::string> answers;
    Dialog* last = nullptr;
    void DialogBtnClick(Dialog* dialog, int tag, int button) override {
        last = dialog;
        answers.push_back(std::to_string(tag) + ":" + std::to_string(button));
        // Still valid while being told.
        EXPECT_EQ(dialog->getParent(), nullptr);
    }
};

class BackStep : public Step {
public:
    static BackStep* create(bool result) {
        auto* s = new BackStep();
        s->init();
        s->autorelease();
        s->result = result;
        return s;
    }
    bool onBack() override {
        ++calls;
        return result;
    }
    bool result = false;
    int calls = 0;
};

// A screen that passes itself as its dialog's listener, and may be let go while the
// dialog is still up (a step swapped away under a dialog in its host).
class ListeningStep : public Step, public DialogClick {
public:
    static ListeningStep* create(std::vector<std::string>* log) {
        auto* s = new ListeningStep();
        s->init();
        s->autorelease();
        s->_log = log;
        return s;
    }
    ~ListeningStep() override { _log->push_back("gone"); }
    void DialogBtnClick(Dialog*, int tag, int button) override {
        _log->push_back("told " + std::to_string(tag) + ":" + std::to_string(button));
    }

private:
    std::vector<std::string>* _log = nullptr;
};

class DialogTest : public gametest::FrameParamFixture {
protected:
    void SetUp() override {
        FrameParamFixture::SetUp();
        gametest::writeSolid(_dir / "ui02_popup.png", 600, 400);
        gametest::writeSolid(_dir / "box_question.png", 500, 300);
        gametest::writeSolid(_dir / "btn_yes@2x.png", 120, 80, lace::Color4B(0, 200, 0, 255));
        gametest::writeSolid(_dir / "btn_no@2x.png", 120, 80, lace::Color4B(200, 0, 0, 255));
        std::filesystem::copy_file(std::string(ORVANTA_RESOURCES_DIR) + "/images/myfelt.ttf",
                                   _dir / "myfelt.ttf");
        step = BackStep::create(true);
        _scene->addChild(step);
    }
    Dialog* open(const std::string& message, const std::string& no = "btn_no@2x.png") {
        Dialog* d = Dialog::create(message, "btn_yes@2x.png", no);
        EXPECT_NE(d, nullptr);
        d->setTag(42);
        d->setDialogClick(&answer);
        step->addChild(d, 2);
        return d;
    }
    Vec2 centreOf(lace::Node* n) { return n->convertToWorldSpace(n->getAnchorPointInPoints()); }

    BackStep* step = nullptr;
    Answer answer;
};

}  // namespace

TEST_P(DialogTest, OpensClosesAndTellsTheButton) {
    Dialog* d = open("Are you sure you want to exit this game");
    lace::Sprite* box = d->getBackground();
    EXPECT_EQ(d->getLocalZOrder(), 2);
    EXPECT_EQ(box->getScale(), 0);
    const Vec2 centre = VisibleRect::getRealPoint(384, 512);
    EXPECT_NEAR(box->getPositionX(), centre.x, 0.01);
    EXPECT_NEAR(box->getPositionY(), centre.y, 0.01);
    // The yes button on the right, the no button on the left.
    EXPECT_EQ(d->getBtnYes()->getTag(), 0);
    EXPECT_EQ(d->getBtnNo()->getTag(), 1);
    EXPECT_EQ(d->getBtnYes()->getPosition(), Vec2(400, 80));
    EXPECT_EQ(d->getBtnNo()->getPosition(), Vec2(200, 80));
    lace::Label* text = nullptr;
    for (lace::Node* c : box->getChildren())
        if (auto* l = dynamic_cast<lace::Label*>(c)) text = l;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Are you sure you want to exit this game");
    EXPECT_EQ(text->getFontFile(), "myfelt.ttf");
    EXPECT_EQ(text->getFontSize(), 36);
    EXPECT_EQ(text->getDimensions(), lace::Size(540, 220));
    EXPECT_EQ(text->getPosition(), Vec2(300, 250));

    EXPECT_TRUE(d->isBusy());
    h().step(3);
    // A press while it opens is ignored.
    h().tapScene(centreOf(d->getBtnYes()));
    EXPECT_TRUE(answer.answers.empty());
    h().wait(0.15);
    EXPECT_FALSE(d->isBusy());
    EXPECT_FLOAT_EQ(box->getScale(), 1.0f);

    lace::RefPtr<Dialog> keep(d);
    h().tapScene(centreOf(d->getBtnYes()));
    EXPECT_TRUE(d->isBusy());
    EXPECT_TRUE(answer.answers.empty());
    h().wait(0.15);  // closing, then told on the following frame
    h().step(2);
    EXPECT_EQ(answer.answers, (std::vector<std::string>{"42:0"}));
    EXPECT_EQ(answer.last, d);
    EXPECT_EQ(box->getScale(), 0);
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_P(DialogTest, OneButtonAndPictureDialogs) {
    Dialog* one = open("Saved", "");
    EXPECT_EQ(one->getBtnNo(), nullptr);
    EXPECT_EQ(one->getBtnYes()->getPosition(), Vec2(300, 80));
    Dialog* picture =
        Dialog::createWithPixtrue("box_question.png", "btn_yes@2x.png", "btn_no@2x.png");
    ASSERT_NE(picture, nullptr);
    for (lace::Node* c : picture->getBackground()->getChildren())
        EXPECT_EQ(dynamic_cast<lace::Label*>(c), nullptr);
    EXPECT_EQ(picture->getBtnYes()->getPosition(), Vec2(350, 80));
    // A box that cannot be loaded gives no dialog, not a crash.
    EXPECT_EQ(Dialog::createWithPixtrue("nothing.png", "btn_yes@2x.png", ""), nullptr);
}

TEST_P(DialogTest, BackKeyTakesTheFrontMostHandler) {
    Dialog* d = open("Quit?");
    h().step();
    // Even while it opens, the back key closes the dialog (button 1); the step behind,
    // whose handler would also take the key, is not asked.
    gametest::LogRecorder log;
    h().keyBack();
    EXPECT_EQ(step->calls, 0);
    EXPECT_TRUE(log.has("backTag  DiaogOnBack"));
    // Pressed again while it closes: the dialog still takes it, and the answer stands.
    h().keyBack();
    EXPECT_EQ(step->calls, 0);
    h().wait(0.3);
    EXPECT_EQ(answer.answers, (std::vector<std::string>{"42:1"}));
    (void)d;
    // With the dialog gone the step decides.
    h().keyBack();
    EXPECT_EQ(step->calls, 1);
}

TEST_P(DialogTest, BackKeyNobodyTakesDoesNothing) {
    step->result = false;
    BackStep* front = BackStep::create(false);
    _scene->addChild(front, 1);
    h().keyBack();
    EXPECT_EQ(front->calls, 1);  // asked first, declined
    EXPECT_EQ(step->calls, 1);   // then the one behind
    EXPECT_FALSE(KeyBackEvent::onBackFalag);
    // Other keys are ignored.
    lace::Director::getInstance()->getEventDispatcher()->dispatchKey(
        lace::EventKeyboard::KeyCode::KEY_ENTER, false);
    EXPECT_EQ(step->calls, 1);
}

TEST_P(DialogTest, TheVeilSwallowsEveryTouch) {
    Recorder r;
    Button* below = Button::create("btn_yes@2x.png");
    below->setPosition(150, 150);  // outside the box, under the veil
    below->setOnClickListener(&r);
    step->addChild(below, 0);
    h().tapScene(Vec2(150, 150));
    ASSERT_EQ(r.events.size(), 2u);
    r.events.clear();
    open("Quit?");
    h().wait(0.2);
    h().tapScene(Vec2(150, 150));
    EXPECT_TRUE(r.events.empty());
    EXPECT_TRUE(answer.answers.empty());
}

// A finger that was down when the dialog came up ends as cancelled for what it pressed;
// its lift does not press it.
TEST_P(DialogTest, AFingerDownBeforeTheDialogOpensPressesNothingUnderIt) {
    Recorder r;
    Button* below = Button::create("btn_yes@2x.png");
    below->setPosition(150, 150);
    below->setTag(5);
    below->setOnClickListener(&r);
    step->addChild(below, 0);
    h().downScene(Vec2(150, 150));
    open("Quit?");
    EXPECT_EQ(r.events, (std::vector<std::string>{"down 5", "cancel 5"}));
    EXPECT_EQ(below->getColor(), lace::Color3B::WHITE);
    h().upScene(Vec2(150, 150));
    h().wait(0.3);
    EXPECT_EQ(r.events, (std::vector<std::string>{"down 5", "cancel 5"}));
    EXPECT_TRUE(answer.answers.empty());
}

// The listener goes while its dialog is up: the dialog closes by itself if it was not
// closing already, and tells nobody.
TEST_P(DialogTest, ADialogWhoseListenerHasGoneClosesAndTellsNobody) {
    struct Case {
        const char* name;
        double waitBefore;  // seconds between opening and letting the listener go
        bool yesFirst;      // the yes button pressed before the listener goes
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"while it opens", 0.05, false, {"gone"}},
        {"while it is open", 0.3, false, {"gone"}},
        {"while it closes", 0.3, true, {"gone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        lace::RefPtr<ListeningStep> screen(ListeningStep::create(&log));
        _scene->addChild(screen.get());
        Dialog* d = Dialog::create("Quit?", "btn_yes@2x.png", "btn_no@2x.png");
        ASSERT_NE(d, nullptr);
        d->setTag(42);
        d->setDialogClick(screen.get());
        _scene->addChild(d);  // beside the screen, as in the host
        lace::RefPtr<Dialog> keep(d);
        h().wait(c.waitBefore);
        if (c.yesFirst) {
            h().tapScene(centreOf(d->getBtnYes()));
            ASSERT_TRUE(d->isBusy());
        }
        screen->removeFromParent();
        screen.reset();
        EXPECT_EQ(log, (std::vector<std::string>{"gone"}));
        EXPECT_TRUE(d->isBusy());
        h().wait(0.3);
        EXPECT_EQ(d->getParent(), nullptr);
        EXPECT_EQ(log, c.told);
    }
    // Told first and let go afterwards: the dialog that is gone is not touched again.
    std::vector<std::string> log;
    {
        lace::RefPtr<ListeningStep> screen(ListeningStep::create(&log));
        _scene->addChild(screen.get());
        Dialog* d = Dialog::create("Quit?", "btn_yes@2x.png", "btn_no@2x.png");
        ASSERT_NE(d, nullptr);
        d->setTag(42);
        d->setDialogClick(screen.get());
        _scene->addChild(d);
        h().wait(0.3);
        h().tapScene(centreOf(d->getBtnNo()));
        h().wait(0.3);
        h().step(2);  // the dialog is freed with the pool
        screen->removeFromParent();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"told 42:1", "gone"}));
}

GAMETEST_ON_PHONE_AND_TABLET(DialogTest);
