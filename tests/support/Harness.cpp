/*
 * Runs an engine test on a headless view and judges the pictures it produces. Constructing a
 * Harness puts the process-wide engine state (director, clock, random seed, trace frame, file
 * roots) into a known condition, then opens the view and builds a Runner on it. Frames, input and
 * scripts all pass through that Runner, while scene lookups go straight to the director's running
 * scene. A picture read back by the harness can then be compared with a reference, leaving image
 * files behind on a mismatch. Because the engine state is shared by the process, two harnesses
 * alive at once would disturb each other.
 */
#include "Harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "lace/view/GLViewHeadless.h"
#include "runner/Dump.h"
#include "runner/Script.h"

namespace lace::test {

// A failure to create the folder is only printed, and the path is returned anyway, so the trouble
// shows up later when something is written there.
std::string testOutputDir() {
    std::string dir = std::string(ORVANTA_BINARY_DIR) + "/test-output";
    std::string error;
    if (!orvanta::makeDirectories(dir, &error))
        std::fprintf(stderr, "testOutputDir: %s\n", error.c_str());
    return dir;
}

Harness::Harness() : Harness(Config()) {}

// Wipes and recreates the folders of the running test, so files from an earlier run cannot
// influence this one. A second Harness in the same test gets the same path and erases what the
// first one wrote.
void Harness::setUpFolders() {
    std::string name = "harness";
    // Outside a running test there is no current test info, and the folder is just "harness".
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised names
    }
    std::string run = testOutputDir() + "/" + name;
    std::error_code ec;
    std::filesystem::remove_all(run, ec);
    _dataDir = run + "/data";
    _storageDir = run + "/storage";
    std::filesystem::create_directories(_dataDir, ec);
    std::filesystem::create_directories(_storageDir, ec);
    auto* files = FileUtils::getInstance();
    // Clears the settings of a previous user first; the three roots must be set after this.
    files->reset();
    files->setResourceRoot(_config.assetsDir.empty() ? ORVANTA_RESOURCES_DIR : _config.assetsDir);
    // Folder errors above were dropped into ec, so this is where an unusable data folder gets
    // reported.
    if (!files->setWritablePath(_dataDir))
        ADD_FAILURE() << "the data folder " << _dataDir << " cannot be used";
    files->setStorageRoot(_storageDir);
}

// _config is copied before the body runs because setUpFolders reads it. The failures raised on the
// way are non-fatal in GoogleTest, so the test body still runs after them.
Harness::Harness(const Config& config) : _config(config) {
    Director::getInstance()->reset();
    AutoreleasePool::getInstance().clear();
    Clock::useVirtualClock(config.epochMs);
    Random::seed(config.seed);
    Trace::setFrame(0);
    setUpFolders();
    _view = GLViewHeadless::create(config.width, config.height);
    if (!_view) {
        ADD_FAILURE() << "no headless GL ES 2 context (EGL); see the log";
        // Leaves both _view and _runner null. Tests must check isReady() before sending input,
        // since those methods use _runner directly.
        return;
    }
    // Both sides must be positive; a size such as 800 x 0 is ignored and the view keeps its own
    // resolution.
    if (config.design.width > 0 && config.design.height > 0)
        _view->setDesignResolutionSize(config.design.width, config.design.height,
                                       ResolutionPolicy::NO_BORDER);
    Director::getInstance()->setOpenGLView(_view.get());
    orvanta::RunConfig run;
    run.screenshotDir = config.screenshotDir.empty() ? testOutputDir() : config.screenshotDir;
    run.drawEveryFrame = config.drawEveryFrame;
    _runner = std::make_unique<orvanta::Runner>(_view.get(), nullptr, run);
}

Harness::~Harness() {
    // The runner goes first because it was given a raw pointer to the view.
    _runner.reset();
    _view.reset();  // the director holds it until the end
    shutdown();
    // The virtual clock belongs to the process, so it is handed back for whatever runs next.
    Clock::useSystemClock();
    Trace::setFrame(0);
    FileUtils::getInstance()->reset();
}

// A null app is accepted and simply leads to an empty scene. False means there is no GL or the
// application refused to launch, and then no scene is added.
bool Harness::launch(Application* app) {
    if (!isReady()) return false;
    _runner->setApplication(app);
    if (app && !app->applicationDidFinishLaunching()) return false;
    if (!Director::getInstance()->getRunningScene()) runScene(Scene::create());
    return true;
}

void Harness::runScene(Scene* scene) {
    auto* d = Director::getInstance();
    if (d->getRunningScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
}

Scene* Harness::getRunningScene() const {
    return Director::getInstance()->getRunningScene();
}

void Harness::step(long long frames) {
    if (isReady()) _runner->stepFrames(frames);
}

void Harness::wait(double seconds) {
    // Rounds to the nearest frame at 60 per second: 0.5 s gives 30 frames, 0.01 s gives 1, and
    // 0.008 s gives 0.
    step(std::llround(seconds * 60.0));
}

uint64_t Harness::frame() const {
    return _runner ? _runner->frameCount() : 0;
}

void Harness::downScene(const Vec2& p) {
    _runner->down(p);
}
void Harness::moveScene(const Vec2& p) {
    _runner->move(p);
}
void Harness::upScene(const Vec2& p) {
    _runner->up(p);
}
void Harness::tapScene(const Vec2& p) {
    _runner->tap(p);
}

void Harness::dragScene(const Vec2& from, const Vec2& to, double seconds) {
    _runner->drag(from, to, std::llround(seconds * 60.0));
}

void Harness::tapScreen(const Vec2& pixels) {
    tapScene(screenToScene(pixels));
}

void Harness::tapNode(const Node* node) {
    // The anchor point is in the node's own space, so it is converted first. For a node anchored
    // at (0, 0) the tap lands on its corner, not its middle.
    if (node) tapScene(node->convertToWorldSpace(node->getAnchorPointInPoints()));
}

void Harness::keyBack() {
    _runner->pressBack();
}

Vec2 Harness::screenToScene(const Vec2& pixels) const {
    return _runner->screenToScene(pixels);
}

int Harness::play(const std::string& scriptText, std::string* error) {
    orvanta::ScriptResult s = orvanta::parseScript(scriptText);
    if (!s.ok) {
        if (error) *error = s.error;
        // A script that does not parse returns 2 before any command has run.
        return 2;
    }
    return _runner->runScript(s.commands, error);
}

// Collects matches in pre-order, a parent before its descendants. The root itself is never tested,
// and with no root and no running scene the result is empty.
std::vector<Node*> Harness::findAll(const std::function<bool(const Node*)>& match,
                                    const Node* root) const {
    std::vector<Node*> found;
    if (!root) root = getRunningScene();
    if (!root) return found;
    // Held in a named std::function so that the lambda can call itself.
    std::function<void(const Node*)> walk = [&](const Node* n) {
        for (Node* child : n->getChildren()) {
            if (match(child)) found.push_back(child);
            walk(child);
        }
    };
    walk(root);
    return found;
}

namespace {
// Index counts from 0 among the matches; a negative or too large one gives null, as does a search
// without matches.
Node* nth(const std::vector<Node*>& v, int index) {
    return index >= 0 && static_cast<size_t>(index) < v.size() ? v[index] : nullptr;
}
}  // namespace

Node* Harness::findByClass(const std::string& className, int index) const {
    return nth(findAll([&](const Node* n) { return n->getClassName() == className; }), index);
}

Node* Harness::findByTag(int tag, int index) const {
    return nth(findAll([&](const Node* n) { return n->getTag() == tag; }), index);
}

Node* Harness::findByName(const std::string& name, int index) const {
    return nth(findAll([&](const Node* n) { return n->getName() == name; }), index);
}

std::string Harness::dump() const {
    return orvanta::dumpTree(getRunningScene());
}

// On failure the test is marked failed and null is returned, which imagesMatch reports as a
// missing picture.
RefPtr<Image> Harness::screenshot() {
    RefPtr<Image> image = adopt(new Image());
    if (!isReady() || !_runner->capture(image.get())) {
        ADD_FAILURE() << "cannot read the frame";
        return nullptr;
    }
    return image;
}

RefPtr<Image> makeImage(int width, int height, const std::function<Color4B(int x, int y)>& f,
                        bool premultiplied) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = f(x, y);
            // Rows are packed without padding. With width 10, pixel (3, 2) is number 23 and starts
            // at byte 92; the cast keeps the product out of int range limits.
            unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    RefPtr<Image> image = adopt(new Image());
    // The flag is only passed along; the bytes stay as f returned them.
    if (!image->initWithRawData(rgba.data(), width, height, premultiplied)) return nullptr;
    return image;
}

namespace {

// Pixels as premultiplied bytes, whatever the image's flag.
std::vector<unsigned char> premultipliedBytes(Image* image) {
    const unsigned char* data = image->getData();
    std::vector<unsigned char> out(data, data + image->getDataLen());
    if (image->hasPremultipliedAlpha()) return out;
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        unsigned a = out[i + 3];
        for (int c = 0; c < 3; ++c)
            out[i + c] = static_cast<unsigned char>((out[i + c] * a + 127) / 255);
    }
    return out;
}

}  // namespace

::testing::AssertionResult imagesMatch(Image* result, Image* reference, const Tolerance& tolerance,
                                       const std::string& name) {
    if (!result || !reference) return ::testing::AssertionFailure() << name << ": missing picture";
    int w = reference->getWidth(), h = reference->getHeight();
    // Equal sizes are required before the loop below, which reads both buffers with one index.
    if (result->getWidth() != w || result->getHeight() != h) {
        return ::testing::AssertionFailure()
               << name << ": size " << result->getWidth() << "x" << result->getHeight()
               << ", reference " << w << "x" << h;
    }
    std::vector<unsigned char> a = premultipliedBytes(result), b = premultipliedBytes(reference);
    std::vector<unsigned char> diff(a.size());
    long off = 0;
    int worst = 0;
    int firstX = -1, firstY = -1;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        int delta = 0;
        for (int c = 0; c < 4; ++c)
            delta = std::max(delta, std::abs(a[i + c] - b[i + c]));
        worst = std::max(worst, delta);
        bool bad = delta > tolerance.maxChannelDelta;
        if (bad) {
            // Still zero only at the first bad pixel, so its position is kept. Byte 92 at width 10
            // is pixel 23, giving (3, 2).
            if (off == 0) {
                firstX = static_cast<int>((i / 4) % w);
                firstY = static_cast<int>((i / 4) / w);
            }
            ++off;
            diff[i] = 255, diff[i + 1] = 0, diff[i + 2] = 0, diff[i + 3] = 255;
        } else {
            unsigned char grey = static_cast<unsigned char>(
                192 + (b[i] * 30 + b[i + 1] * 59 + b[i + 2] * 11) / 100 / 4);
            diff[i] = diff[i + 1] = diff[i + 2] = grey;
            diff[i + 3] = 255;
        }
    }
    double fraction = a.empty() ? 0.0 : static_cast<double>(off) / (static_cast<double>(w) * h);
    // The limit is inclusive. A fraction of 0.002 on 1080 x 1920 lets up to 4147 of the 2073600
    // pixels be off.
    if (off == 0 || fraction <= tolerance.maxDifferentFraction)
        return ::testing::AssertionSuccess();

    std::string base = testOutputDir() + "/" + name;
    RefPtr<Image> d = adopt(new Image());
    // The chain stops at the first failed write, so later pictures may be absent. Comparisons
    // sharing a name overwrite each other's files.
    const bool kept = reference->saveToFile(base + ".reference.png", false) &&
                      result->saveToFile(base + ".result.png", false) &&
                      d->initWithRawData(diff.data(), w, h, false) &&
                      d->saveToFile(base + ".diff.png", false);
    return ::testing::AssertionFailure()
           << name << ": " << off << " of " << w * h << " pixels differ beyond tolerance '"
           << tolerance.name << "' (largest channel difference " << worst << ", first at " << firstX
           << "," << firstY << "); "
           << (kept ? "see " : "the pictures could not all be written to ") << base
           << ".{reference,result,diff}.png";
}

::testing::AssertionResult imageMatchesFile(Image* result, const std::string& referencePath,
                                            const Tolerance& tolerance, const std::string& name) {
    RefPtr<Image> reference = adopt(new Image());
    if (!reference->initWithImageFile(referencePath))
        return ::testing::AssertionFailure() << name << ": cannot read " << referencePath;
    return imagesMatch(result, reference.get(), tolerance, name);
}

}  // namespace lace::test
