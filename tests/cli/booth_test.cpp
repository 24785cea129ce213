// The desktop booth before the shutter, through the real program, headless: what a capture
// would take shows in the photo's place (the studio backdrop, the picture given, the picture
// dropped), with the hint that a picture can be dropped on the window; the webcam's live
// picture shows instead, without the hint; after the shutter the photo, without the hint.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Booth.h"
#include "Json.h"
#include "Run.h"
#include "lace/lace.h"

using namespace clitest;

namespace {

constexpr bool kWebcam = ORVANTA_WEBCAM_SUPPORTED;
const std::string kData = std::string(ORVANTA_SOURCE_DIR) + "/tests/data/";
constexpr const char* kHintWords = "Drop a picture on the window to use it in your photo!";

// A node of the dump with the nodes it lies in, booth first.
struct Found {
    const Json* node = nullptr;
    std::vector<const Json*> parents;
};

void collect(const Json& node, std::vector<const Json*>& parents, std::vector<Found>& out) {
    out.push_back({&node, parents});
    parents.push_back(&node);
    for (const Json& child : node["children"].items)
        collect(child, parents, out);
    parents.pop_back();
}

// Every node at and under the booth's layer, in root (read from the dump).
std::vector<Found> boothNodes(const std::string& dumpPath, Json& root) {
    std::vector<Found> all, booth;
    if (!parseJson(readText(dumpPath), root)) return booth;
    std::vector<const Json*> parents;
    collect(root, parents, all);
    for (const Found& f : all)
        if ((*f.node)["class"].text == "PhotoBoothLayer") {
            std::vector<const Json*> none;
            collect(*f.node, none, booth);
        }
    return booth;
}

const Found* find(const std::vector<Found>& nodes, const std::function<bool(const Json&)>& is) {
    for (const Found& f : nodes)
        if ((*f.node)["visible"].boolean && is(*f.node)) return &f;
    return nullptr;
}

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A canvas point (768 x 1024) where the game puts it on a portrait frame: the visible area
// is the canvas's width and the frame's shape, its middle the canvas's middle; a top-pinned
// point keeps its distance from the top.
struct Frame {
    int w, h;
    double k() const { return (h * 768.0) / (w * 1024.0); }
    double visibleHeight() const { return 1024 * k(); }
    double x(double cx) const { return cx + 768 * (k() - 1) / 2; }
    double y(double cy, bool top) const { return cy + 1024 * (k() - 1) / (top ? 1 : 2); }
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

}  // namespace

TEST(BoothPreview, WhatTheShutterWouldTakeShowsWithTheDropHintWhereAPictureCanBeDropped) {
    struct Case {
        const char* name;
        Frame frame;
        std::vector<std::string> extra;
        const char* before;  // the picture shown before the drop; null: none (a live one)
    };
    const std::string given = kData + "page_turn_first.png";
    const std::string dropped = kData + "page_turn_middle.png";
    std::vector<Case> cases = {
        {"the studio backdrop", {1536, 2048}, {}, "/camera_studio.jpg"},
        {"the picture given", {1080, 1920}, {"--camera-image", given}, "/page_turn_first.png"},
    };
    if (kWebcam)
        cases.push_back({"the webcam's live picture", {1080, 2400}, {"--camera-device", "test"},
                         nullptr});
    const std::string dir = freshDir("booth_preview");
    RunResult wedding = runProgram(ORVANTA_BIN,
                                   {"--headless", "--frame", "216x384", "--autoplay",
                                    "--data-dir", "data", "--storage-dir", "storage"},
                                   {}, 120, dir);
    ASSERT_EQ(wedding.status, 0) << wedding.err;
    lace::RefPtr<lace::Image> droppedImage = lace::adopt(new lace::Image());
    ASSERT_TRUE(droppedImage->initWithImageFile(dropped));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame& f = c.frame;
        const std::string shots = dir + "/" + f.name();
        const std::string way = toBoothScript(f.name(), shots + "/tour");
        ASSERT_FALSE(way.empty());
        ASSERT_TRUE(writeText(shots + "/booth.txt",
                              way + "wait 1.5\ndump before.json\ndrop " + dropped +
                                  "\nwait 0.1\ndump dropped.json\ntap c(384,180,b)\nwait 1.5\n"
                                  "dump photo.json\n"));
        std::vector<std::string> args = {"--headless", "--frame", f.name(), "--script",
                                         shots + "/booth.txt", "--data-dir", dir + "/data",
                                         "--storage-dir", shots + "/storage", "--screenshot-dir",
                                         shots};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        RunResult r = runProgram(ORVANTA_BIN, args, {"TMPDIR=" + shots}, 120, dir);
        ASSERT_EQ(r.status, 0) << r.err;

        struct Stage {
            const char* dump;
            const char* picture;  // the preview's; null: no preview
            double height;        // its picture's
            bool hint;
        };
        const Stage stages[] = {
            {"before.json", c.before, c.before && endsWith(c.before, ".jpg") ? 1600.0 : 128.0,
             c.before != nullptr},
            // what is dropped is what the shutter takes, so it shows, and is said, even over
            // the webcam's live picture
            {"dropped.json", "/page_turn_middle.png", double(droppedImage->getHeight()), true},
            {"photo.json", nullptr, 0, false},
        };
        for (const Stage& s : stages) {
            SCOPED_TRACE(s.dump);
            Json dump;
            const std::vector<Found> nodes = boothNodes(shots + "/" + s.dump, dump);
            ASSERT_FALSE(nodes.empty());
            // The photo layer (z 1) holds the preview at z 0, under the couple, where the
            // photo goes.
            const Found* preview = nullptr;
            for (const Found& n : nodes)
                if (n.parents.size() == 2 && (*n.parents.back())["z"].number == 1 &&
                    (*n.node)["class"].text == "Sprite" && (*n.node)["z"].number == 0)
                    preview = &n;
            const Found* panel =
                find(nodes, [](const Json& n) { return n["picture"].text == "booth_hint.png"; });
            const Found* words =
                find(nodes, [](const Json& n) { return n["text"].text == kHintWords; });
            if (std::string(s.dump) == "photo.json") {
                // The photo in the preview's place (one picture there), and no more hint.
                ASSERT_NE(preview, nullptr);
                EXPECT_TRUE(endsWith((*preview->node)["picture"].text, "/page_turn_middle.png"));
            } else if (s.picture) {
                ASSERT_NE(preview, nullptr);
                const Json& p = *preview->node;
                EXPECT_TRUE(endsWith(p["picture"].text, s.picture)) << p["picture"].text;
                EXPECT_EQ(p["height"].number, s.height);
                EXPECT_NEAR(p["x"].number, f.x(384), 0.01);
                EXPECT_NEAR(p["y"].number, f.y(512, false), 0.01);
                EXPECT_NEAR(p["scaleY"].number, f.visibleHeight() / s.height, 1e-4);
            } else {
                EXPECT_EQ(preview, nullptr) << (*preview->node)["picture"].text;
            }
            if (!s.hint) {
                EXPECT_EQ(panel, nullptr);
                EXPECT_EQ(words, nullptr);
                continue;
            }
            ASSERT_NE(panel, nullptr);
            ASSERT_NE(words, nullptr);
            const Json& h = *panel->node;
            EXPECT_EQ(panel->parents.size(), 1u);  // on the booth, over the photo layer
            EXPECT_EQ(h["z"].number, 10);
            EXPECT_NEAR(h["x"].number, f.x(384), 0.01);
            EXPECT_NEAR(h["y"].number, f.y(930, true), 0.01);
            // inside the visible area, under its top
            EXPECT_LE(h["y"].number + h["height"].number / 2, f.visibleHeight());
            const Json& w = *words->node;
            EXPECT_EQ(words->parents.back(), panel->node);
            EXPECT_NEAR(w["x"].number, h["x"].number - 360 + 440, 0.01);
            EXPECT_NEAR(w["y"].number, h["y"].number, 0.01);
            EXPECT_TRUE(w["fits"].boolean);
        }
    }
}
