// The test harness: the real engine on a headless view, stepped frame by frame.
//
// How it works: a Harness opens a GLViewHeadless of the frame size, makes it the
// director's view and drives frames through the same Runner the orvanta program
// uses, so a touch, a key, a wait or a script line means exactly what it means there
// (input delivered in the next frame's input phase, 1/60 s a frame, the virtual clock
// and seed 1). Its destructor ends the run as the program does (lace::shutdown), so
// each test starts clean.
//
//   lace::test::Harness h;               // 1080 x 1920 frame
//   h.runScene(MyScene::create());
//   h.tapScene(button->convertToWorldSpace(centre));
//   h.step(30);
//   EXPECT_TRUE(lace::test::imagesMatch(h.screenshot().get(), reference, Tolerance::exact(),
//   "menu"));
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lace/lace.h"
#include "runner/Runner.h"

namespace lace::test {

class Harness {
public:
    struct Config {
        int width = 1080;
        int height = 1920;
        // Design resolution set on the view (0 x 0 leaves the frame's own pixels).
        Size design;
        bool drawEveryFrame = false;
        uint32_t seed = 1;
        int64_t epochMs = 1767225600000LL;
        std::string screenshotDir;  // "" = testOutputDir()
        // FileUtils' resource root ("" = the build's Resources). The writable directory and
        // the storage root are fresh folders of this test under testOutputDir().
        std::string assetsDir;
    };

    Harness();
    explicit Harness(const Config& config);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Whether GL came up (when not, the constructor has already failed the test).
    bool isReady() const { return _view.get() != nullptr; }
    GLView* getView() const { return _view.get(); }
    orvanta::Runner& runner() { return *_runner; }
    // This test's writable directory and storage root (each ends without "/").
    const std::string& getDataDir() const { return _dataDir; }
    const std::string& getStorageDir() const { return _storageDir; }

    // Runs the application's launch; an empty scene runs when it starts none.
    bool launch(Application* app);
    // Runs scene (or replaces the running one).
    void runScene(Scene* scene);
    Scene* getRunningScene() const;

    // --- frames ----------------------------------------------------------
    void step(long long frames = 1);
    void wait(double seconds);  // round(seconds x 60) frames
    uint64_t frame() const;

    // --- input: touch id 0, each call delivered in the next frame, which it steps --------
    void downScene(const Vec2& p);
    void moveScene(const Vec2& p);
    void upScene(const Vec2& p);
    void tapScene(const Vec2& p);  // down, one frame, up
    void dragScene(const Vec2& from, const Vec2& to, double seconds);
    void tapScreen(const Vec2& pixelsTopLeft);
    void tapNode(const Node* node);  // at the node's anchor point in the scene
    void keyBack();
    Vec2 screenToScene(const Vec2& pixelsTopLeft) const;
    // A whole script as the program plays it; returns its status (see Runner::runScript).
    int play(const std::string& scriptText, std::string* error = nullptr);

    // --- scene-tree queries (depth first, drawing order) -----------------
    Node* findByClass(const std::string& className, int index = 0) const;
    Node* findByTag(int tag, int index = 0) const;
    Node* findByName(const std::string& name, int index = 0) const;
    std::vector<Node*> findAll(const std::function<bool(const Node*)>& match,
                               const Node* root = nullptr) const;
    std::string dump() const;

    // --- pictures --------------------------------------------------------
    // The current state drawn now and read back (premultiplied, flagged).
    RefPtr<Image> screenshot();

private:
    void setUpFolders();

    Config _config;
    RefPtr<GLView> _view;
    std::unique_ptr<orvanta::Runner> _runner;
    std::string _dataDir;
    std::string _storageDir;
};

// Where tests write what they leave behind (failure pictures among them): under the build.
std::string testOutputDir();

// How far two pictures may differ: a channel may be off by up to maxChannelDelta, and
// at most maxDifferentFraction of the pixels may be off by more.
struct Tolerance {
    std::string name;
    int maxChannelDelta = 0;
    double maxDifferentFraction = 0;
    static Tolerance exact() { return {"exact", 0, 0}; }
    // Antialiased edges and filtered texels differ a little between GL drivers.
    static Tolerance filtered() { return {"filtered", 3, 0.002}; }
};

// Compares two pictures. On a mismatch writes <name>.reference.png, <name>.result.png and
// <name>.diff.png (off pixels red, the rest a faint grey of the reference) into
// testOutputDir() and says where.
::testing::AssertionResult imagesMatch(Image* result, Image* reference, const Tolerance& tolerance,
                                       const std::string& name);
// The same against a PNG file.
::testing::AssertionResult imageMatchesFile(Image* result, const std::string& referencePath,
                                            const Tolerance& tolerance, const std::string& name);

// A picture of width x height filled by f(x, y) -> straight RGBA.
RefPtr<Image> makeImage(int width, int height, const std::function<Color4B(int x, int y)>& f,
                        bool premultiplied = false);

}  // namespace lace::test
