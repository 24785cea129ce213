// The harness itself: frames, input, queries and picture comparison, on the real engine.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "lace/lace.h"
#include "support/Harness.h"

using namespace lace;
using lace::test::Harness;
using lace::test::Tolerance;

namespace {

// Collects what touchRecorder's callbacks write. They reach it through a plain pointer, so it must
// be alive whenever a recorded touch is delivered.
struct Seen {
    std::vector<std::string> rows;
};

// A node that logs every touch it takes as row(phase, touch) says.
Node* touchRecorder(Seen* seen, std::function<std::string(const char*, Touch*)> row) {
    Node* n = Node::create();
    auto* l = EventListenerTouchOneByOne::create();
    // Each callback below keeps its own copy of this closure, row included, so they stay valid
    // after this function returns.
    auto log = [seen, row](const char* what, Touch* t) { seen->rows.push_back(row(what, t)); };
    l->onTouchBegan = [log](Touch* t, Event*) {
        log("began", t);
        return true;
    };
    l->onTouchMoved = [log](Touch* t, Event*) { log("moved", t); };
    l->onTouchEnded = [log](Touch* t, Event*) { log("ended", t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    return n;
}

// The phase, the frame it arrived in and where.
std::string atFrame(const char* what, Touch* t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %llu %g,%g", what,
                  static_cast<unsigned long long>(Director::getInstance()->getTotalFrames()),
                  t->getLocation().x, t->getLocation().y);
    return buf;
}

// Keeps the calls in one list, to which the test adds its notification lines, so the order between
// the two kinds can be checked. It runs no scene of its own.
class RecordingApp : public Application {
public:
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

// True for whatever stat can find, a folder as well as a file.
bool fileExists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

TEST(Harness, ScriptAndCallsDeliverInputInTheNextFrameAtSceneCoordinates) {
    Harness::Config config;
    // 1080 x 1920 under no-border: scale 1.40625, the visible area 768 wide from x = 128.
    config.design = Size(1024, 1365.3334f);
    Harness h(config);
    ASSERT_TRUE(h.isReady());
    Seen seen;
    Scene* scene = Scene::create();
    scene->addChild(touchRecorder(&seen, atFrame));
    h.runScene(scene);
    // Frames 0 to 2 run, so the first input below arrives in frame 3.
    h.step(3);
    std::string error;
    // Script positions are pixels from the top left, so "0 1920" is the bottom-left corner. The
    // tap takes frames 3 and 4, the drag frames 5 to 9.
    ASSERT_EQ(h.play("tap 0 1920\ndrag 540 960 1080 0 0.05\n", &error), 0) << error;
    h.tapScene(Vec2(10, 20));
    // x = origin.x + X / s, y = origin.y + (H - Y) / s.
    Vec2 mid = h.screenToScene(Vec2(540, 960));
    EXPECT_NEAR(mid.x, 512, 1e-3);
    EXPECT_NEAR(mid.y, 682.6667, 1e-3);
    char buf[64];
    std::snprintf(buf, sizeof buf, "began 3 128,0");
    // Stops the test before the rows are indexed, should input have gone missing.
    ASSERT_GE(seen.rows.size(), 2u);
    EXPECT_EQ(seen.rows[0], buf);  // bottom-left pixel = visible origin
    // rfind with position 0 tests for a prefix, so only the phase and the frame are compared here,
    // not the place.
    EXPECT_EQ(seen.rows[1].rfind("ended 4 ", 0), 0u) << seen.rows[1];
    // drag: a down, three moves (the last exactly at the end point), an up.
    ASSERT_EQ(seen.rows.size(), 2u + 5u + 2u);
    EXPECT_EQ(seen.rows[2].rfind("began 5 ", 0), 0u);
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(seen.rows[i].rfind("moved " + std::to_string(i + 3), 0), 0u);
    // Printed through the same %g as the recorded row, so the fraction in y is rounded alike on
    // both sides.
    Vec2 end = h.screenToScene(Vec2(1080, 0));
    std::snprintf(buf, sizeof buf, "ended 9 %g,%g", end.x, end.y);
    EXPECT_EQ(seen.rows[6], buf);
    EXPECT_EQ(seen.rows[7], "began 10 10,20");
    EXPECT_EQ(seen.rows[8], "ended 11 10,20");
    // 3 steps + 2 for the tap + 5 for the drag + 2 for tapScene.
    EXPECT_EQ(h.frame(), 12u);
}

// A script's second finger is a touch of its own: down, move and up by number, each a frame,
// interleaved with the first finger's.
TEST(Harness, AScriptsFingersAreTouchesOfTheirOwn) {
    Harness h;
    ASSERT_TRUE(h.isReady());
    Seen seen;
    Scene* scene = Scene::create();
    // Rows carry the x where the touch started, so "moved 1 300" shows that the move to 310 was
    // matched to the right finger. The suffix is added only for another source, so the plain rows
    // also prove that script touches count as fingers.
    scene->addChild(touchRecorder(&seen, [](const char* what, Touch* t) {
        return std::string(what) + " " + std::to_string(t->getID()) + " " +
               std::to_string(static_cast<int>(t->getStartLocation().x)) +
               (t->getSource() == TouchSource::FINGER ? "" : " not a finger");
    }));
    h.runScene(scene);
    std::string error;
    // A line with two numbers means finger 0; with three, the first is the finger.
    ASSERT_EQ(h.play("down 100 100\ndown 1 300 100\nmove 1 310 100\nmove 110 100\n"
                     "up 100 100\nup 1 310 100\n",
                     &error),
              0)
        << error;
    EXPECT_EQ(seen.rows, (std::vector<std::string>{"began 0 100", "began 1 300", "moved 1 300",
                                                   "moved 0 100", "ended 0 100", "ended 1 300"}));
}

TEST(Harness, BackgroundStopsTheLoopAndTellsTheGame) {
    Harness h;
    ASSERT_TRUE(h.isReady());
    RecordingApp app;
    ASSERT_TRUE(h.launch(&app));
    ASSERT_NE(h.getRunningScene(), nullptr);  // the app ran none: the empty scene runs
    // Only its address matters: it identifies the observer when it is added and removed.
    int token = 0;
    auto* nc = NotificationCenter::getInstance();
    nc->addObserver(
        &token, [&](Ref*) { app.calls.push_back("note:background"); }, "event_come_to_background");
    nc->addObserver(
        &token, [&](Ref*) { app.calls.push_back("note:foreground"); }, "event_come_to_foreground");
    h.step(2);
    std::string error;
    // The second "background" changes nothing, which is why the list below holds a single pair of
    // background lines.
    ASSERT_EQ(h.play("background\nbackground\nwait 1\ntap 5 5\nforeground\n", &error), 0) << error;
    EXPECT_EQ(h.frame(), 2u);  // neither the wait nor the tap could run a frame
    h.step();
    EXPECT_EQ(h.frame(), 3u);
    // The notification center is a singleton and the callbacks refer to the local app, so they
    // have to be removed before the test returns.
    nc->removeObserver(&token, "event_come_to_background");
    nc->removeObserver(&token, "event_come_to_foreground");
    // In both directions the application is told first and the observers after it.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "note:background",
                                                   "foreground", "note:foreground"}));
}

TEST(Harness, FindsNodesByClassTagAndName) {
    Harness h;
    ASSERT_TRUE(h.isReady());
    Scene* scene = Scene::create();
    Node* a = Node::create();
    a->setTag(9999);
    a->setName("next");
    LayerColor* front = LayerColor::create(Color4B(1, 2, 3, 4));
    LayerColor* back = LayerColor::create(Color4B(1, 2, 3, 4));
    // front is added first but has the higher z, so the class search below can only find back
    // first by following the drawing order.
    a->addChild(front, 2);
    a->addChild(back, -1);
    scene->addChild(a);
    h.runScene(scene);
    EXPECT_EQ(h.findByTag(9999), a);
    EXPECT_EQ(h.findByName("next"), a);
    EXPECT_EQ(h.findByClass("LayerColor"), back);  // drawing order: the one behind first
    EXPECT_EQ(h.findByClass("LayerColor", 1), front);
    // An index past the last match gives null, just like a tag that no node has.
    EXPECT_EQ(h.findByClass("LayerColor", 2), nullptr);
    EXPECT_EQ(h.findByTag(4), nullptr);
    EXPECT_NE(h.dump().find("\"class\": \"LayerColor\""), std::string::npos);
}

TEST(Harness, ScreenshotsCompareExactlyOrWithinANamedTolerance) {
    Harness::Config config;
    config.width = 64;
    config.height = 48;
    Harness h(config);
    ASSERT_TRUE(h.isReady());
    Scene* scene = Scene::create();
    // The layer covers the full 64 x 48 picture, so one solid colour can be the whole reference.
    scene->addChild(LayerColor::create(Color4B(200, 100, 50, 255), 64, 48));
    h.runScene(scene);
    h.step();
    RefPtr<Image> shot = h.screenshot();
    ASSERT_TRUE(shot);
    // Shifts red only. The sum must stay within a byte, so delta may be at most 55.
    auto solid = [](int delta) {
        return test::makeImage(64, 48, [delta](int, int) {
            return Color4B(static_cast<uint8_t>(200 + delta), 100, 50, 255);
        });
    };
    EXPECT_TRUE(test::imagesMatch(shot.get(), solid(0).get(), Tolerance::exact(), "solid"));
    // Red is off by 2, 202 against 200, which the filtered tolerance accepts and the exact one
    // below refuses.
    EXPECT_TRUE(test::imagesMatch(shot.get(), solid(2).get(), Tolerance::filtered(), "near"));

    std::string base = test::testOutputDir() + "/harness-mismatch";
    // Files left by an earlier run would make the existence check further down pass without
    // anything having been written.
    for (const char* suffix : {".reference.png", ".result.png", ".diff.png"})
        std::remove((base + suffix).c_str());
    // The result is kept in a variable, so the expected mismatch does not fail the test and its
    // message can be read.
    auto failed =
        test::imagesMatch(shot.get(), solid(2).get(), Tolerance::exact(), "harness-mismatch");
    EXPECT_FALSE(failed);
    // 64 x 48 = 3072: the colour is off in the whole picture, so each pixel must be counted.
    EXPECT_NE(std::string(failed.message()).find("3072 of 3072 pixels"), std::string::npos)
        << failed.message();
    for (const char* suffix : {".reference.png", ".result.png", ".diff.png"})
        EXPECT_TRUE(fileExists(base + suffix)) << suffix;
    // Pictures of different size are reported as a mismatch.
    RefPtr<Image> small = test::makeImage(8, 8, [](int, int) { return Color4B(); });
    EXPECT_FALSE(test::imagesMatch(shot.get(), small.get(), Tolerance::exact(), "size"));
}

namespace {

// A game with a canvas seam that marks its conversion, and a driver that plays by itself.
class SeamApp : public Application {
public:
    std::string flagsSeen;
    bool supportsCanvasPoints() const override { return true; }
    // The large offsets make a converted point easy to recognise, such as 1,2 becoming 1001,2002.
    // Each call ends its flags with ";", so a call without flags still leaves a mark.
    Vec2 canvasToScene(const Vec2& c, bool top, bool bottom, bool left, bool right) override {
        flagsSeen += std::string(top ? "t" : "") + (bottom ? "b" : "") + (left ? "l" : "") +
                     (right ? "r" : "") + ";";
        return Vec2(c.x + 1000, c.y + 2000);
    }
};

class TapThenStop : public FrameDriver {
public:
    // Called with the number of the frame about to run. Returning false for frame 8 ends the run
    // before that frame, so no frame is counted for it.
    bool beforeFrame(uint64_t frame, HostInput& input) override {
        // The down goes through the pixel conversion, while the up in the next frame passes scene
        // coordinates directly.
        if (frame == 5) input.touchDown(3, input.screenToScene(Vec2(0, 0)));
        if (frame == 6) input.touchUp(3, Vec2(7, 8));
        return frame < 8;
    }
    int exitStatus() const override { return 3; }
};

}  // namespace

TEST(Harness, CanvasPointsAndDriversGoThroughTheGamesSeams) {
    Harness::Config config;
    config.width = 100;
    config.height = 200;
    Harness h(config);
    ASSERT_TRUE(h.isReady());
    SeamApp app;
    ASSERT_TRUE(h.launch(&app));
    Seen seen;
    h.getRunningScene()->addChild(touchRecorder(&seen, atFrame));
    std::string error;
    ASSERT_EQ(h.play("tap c(1,2)\ndrag c(3,4,tl) c(5,6,br) 0\n", &error), 0) << error;
    // Three conversions: one for the tap, whose down and up share it, and one for each end of the
    // drag.
    EXPECT_EQ(app.flagsSeen, ";tl;br;");
    // The 0 at the end of the drag line leaves out the moves, so down and up follow each other in
    // frames 2 and 3.
    EXPECT_EQ(seen.rows, (std::vector<std::string>{"began 0 1001,2002", "ended 1 1001,2002",
                                                   "began 2 1003,2004", "ended 3 1005,2006"}));

    seen.rows.clear();
    TapThenStop driver;
    h.runner().setDriver(&driver);
    // The script used frames 0 to 3, so the driver is first asked about frame 4. The loop ends
    // when its answer makes stepFrame return false.
    while (h.runner().stepFrame()) {
    }
    // Its input arrives in the frame it was queued for.
    EXPECT_EQ(seen.rows, (std::vector<std::string>{"began 5 0,200", "ended 6 7,8"}));
    EXPECT_EQ(h.frame(), 8u);  // frames 4 to 7 ran; before frame 8 the driver was done
    EXPECT_TRUE(h.runner().isStopped());
}

TEST(Harness, TheGameEndingSkipsTheRestOfTheScriptWithALogLine) {
    Harness h;
    ASSERT_TRUE(h.isReady());
    h.runScene(Scene::create());
    Node* quitter = Node::create();
    h.getRunningScene()->addChild(quitter);
    // Ends the game during the script's first line, long before its wait is over.
    quitter->scheduleOnce([](float) { Director::getInstance()->end(); }, 0.05f, "quit");
    std::vector<std::string> logged;
    int id = Log::addObserver([&](const std::string& line) { logged.push_back(line); });
    std::string error;
    int status = h.play("wait 1\ntap 1 1\nshot never.png\n", &error);
    // Removed before anything else is checked, since the observer writes into a local vector.
    Log::removeObserver(id);
    EXPECT_EQ(status, 0) << error;
    EXPECT_LT(h.frame(), 10u);
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "orvanta: the run ended; 2 script line(s) skipped from line 2"),
              logged.end());
}

TEST(Harness, EachTestWritesIntoFoldersOfItsOwn) {
    Harness h;
    ASSERT_TRUE(h.isReady());
    auto* files = FileUtils::getInstance();
    EXPECT_EQ(files->getWritablePath(), h.getDataDir() + "/");
    EXPECT_EQ(files->getStorageRoot().rfind(h.getStorageDir(), 0), 0u);
    // The folder carries the suite and test name, which keeps the data of different tests apart.
    EXPECT_NE(h.getDataDir().find("Harness.EachTestWritesIntoFoldersOfItsOwn"), std::string::npos);
    EXPECT_EQ(files->getResourceRoot().rfind(ORVANTA_RESOURCES_DIR, 0), 0u);
}

// A harness ends the run as the program does: nothing of a test reaches the next one, not
// a cached texture, a GL object or a sound setting.
TEST(Harness, ItsEndLeavesNoTextureGLObjectOrSoundSettingBehind) {
    // A baseline, so the test does not assume that the process holds no GL objects yet.
    const GLResourceCounts before = getGLResourceCounts();
    {
        // The inner block matters: leaving it destroys the harness, and that is the ending under
        // test.
        Harness h;
        ASSERT_TRUE(h.isReady());
        Scene* scene = Scene::create();
        h.runScene(scene);
        Sprite* back = Sprite::create("button/btn_back.png");
        ASSERT_NE(back, nullptr);
        scene->addChild(back);
        // Any value other than 1 will do, so that the check after the block proves a reset.
        AudioEngine::getInstance()->setBackgroundMusicVolume(0.25f);
        h.step();
        EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 1u);
        // Shows that the sprite really created a GL texture; otherwise the equal counts at the end
        // would prove nothing.
        EXPECT_GT(getGLResourceCounts().textures, before.textures);
    }
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
    const GLResourceCounts after = getGLResourceCounts();
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.programs, before.programs);
    EXPECT_EQ(after.framebuffers, before.framebuffers);
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr);
}
