// On the tallest phone the game is laid out for, 1080 x 2400, every screen's textures stay
// within the memory a screen may hold, and the backgrounds (with the pictures shown at their
// scale) have a texel for every pixel the phone shows them on, at their unchanged design
// size: read from the real program's trace (each shot's frame row) and dumps.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "Json.h"
#include "Run.h"

using namespace clitest;

namespace {

const std::string kBin = ORVANTA_BIN;
constexpr long long kBudget = 64LL << 20;  // texture bytes a screen may hold
// The phone shows the canvas's 768 design units across its 1080 pixels.
constexpr double kPixelsPerUnit = 1080.0 / 768;

// The map is shown at its own scale, which is 1 on this phone: its houses at their map places.
const char* const kStart = "wait 3.5\ntap c(384,200,b)\nwait 0.6\n";
const char* const kBride = "tap c(214,784)\nwait 0.6\n";

struct Picture {
    const char* name;
    int width, height;  // design units
};

struct Screen {
    const char* name;
    const char* run;  // the run that shows it
    std::vector<Picture> crisp;  // shown texel for pixel
};

struct PlayRun {
    const char* name;
    bool wedding;  // on the data of an autoplayed wedding (every house open, favorites kept)
    std::string script;
};

const Picture kMenu{"start.jpg", 768, 1024}, kCouple{"couple.png", 480, 440};

const std::vector<Screen> kScreens = {
    {"menu", "bride", {kMenu, kCouple}},
    {"map", "bride", {{"map.jpg", 768, 1136}, {"map_top.jpg", 768, 286}, {"map_bottom.jpg", 768, 286}}},
    {"makeup", "bride", {{"makeup.jpg", 768, 1024}}},
    {"grooming", "groom", {{"makeup.jpg", 768, 1024}}},
    {"rail", "dress", {{"dressup.jpg", 768, 1024}}},
    {"accessories", "dress", {{"dressup.jpg", 768, 1024}}},
    {"cake", "cake", {{"cake.jpg", 768, 1024}}},
    {"card", "card", {{"card.jpg", 768, 1024}}},
    {"ceremony", "ceremony", {{"weddingbk.jpg", 768, 1024}}},
    {"booth", "ceremony", {}},  // the studio backdrop over the hidden church
    {"gallery", "gallery", {kMenu, kCouple}},
};

std::string shoot(const std::string& name) {
    return "shot " + name + ".png\ndump " + name + ".json\n";
}

const std::vector<PlayRun> kRuns = {
    {"bride", false,
     "wait 3.5\n" + shoot("menu") + "tap c(384,200,b)\nwait 0.6\n" + kBride + shoot("map") +
         "tap c(624.5,432)\nwait 1.0\n" + shoot("makeup")},
    {"groom", false,
     std::string(kStart) + "tap c(214,302)\nwait 0.6\ntap c(624.5,432)\nwait 0.8\n" +
         shoot("grooming")},
    {"dress", true,
     std::string(kStart) + kBride + "tap c(459,262)\nwait 1.0\n" + shoot("rail") +
         "tap c(703,150,br)\nwait 1.5\n" + shoot("accessories")},
    {"cake", true,
     std::string(kStart) + kBride + "tap c(165.5,380)\nwait 1.0\ntap c(196,656)\nwait 1.0\n" +
         shoot("cake")},
    {"card", true,
     std::string(kStart) + kBride + "tap c(383.5,618)\nwait 1.0\ntap c(216,650)\nwait 1.0\n" +
         shoot("card")},
    {"ceremony", true,
     std::string(kStart) + kBride + "tap c(206,853)\nwait 0.6\ntap c(354,382)\nwait 1.5\n" +
         shoot("ceremony") + "tap c(693,180,br)\nwait 1.5\n" + shoot("booth")},
    {"gallery", true, "wait 3.5\ntap c(594,200,b)\nwait 1.0\n" + shoot("gallery")},
};

// Each visible sprite of the picture, with its scale on the screen (its own and its parents').
void findShown(const Json& node, const std::string& picture, double scale,
               std::vector<std::pair<const Json*, double>>& out) {
    if (!node["visible"].boolean) return;
    scale *= node["scaleX"].number;
    if (node["picture"].text == picture) out.emplace_back(&node, scale);
    for (const Json& child : node["children"].items)
        findShown(child, picture, scale, out);
}

TEST(PhonePictures, EveryScreenHoldsItsTexturesWithinBudgetAndShowsItsBackgroundTexelForPixel) {
    const std::string dir = freshDir("phone_pictures");
    const std::vector<std::string> frame = {"--headless", "--frame", "1080x2400"};
    auto args = [&](std::vector<std::string> more) {
        more.insert(more.begin(), frame.begin(), frame.end());
        return more;
    };
    RunResult wedding = runProgram(
        kBin, args({"--autoplay", "--data-dir", "wedding/data", "--storage-dir", "wedding/storage"}),
        {}, 280, dir);
    ASSERT_EQ(wedding.status, 0) << wedding.err;
    std::vector<Started> started;
    for (const PlayRun& r : kRuns) {
        const std::string home = dir + "/" + r.name;
        std::filesystem::create_directories(home);
        if (r.wedding) {
            std::filesystem::copy(dir + "/wedding", home, std::filesystem::copy_options::recursive);
        }
        ASSERT_TRUE(writeText(home + "/script.txt", r.script));
        started.push_back(startProgram(
            kBin,
            args({"--script", "script.txt", "--data-dir", "data", "--storage-dir", "storage",
                  "--screenshot-dir", "out", "--trace", "trace.jsonl"}),
            {}, home));
    }
    // Each run's shots in order, with the texture bytes of the frame drawn for each.
    std::map<std::string, long long> bytes;
    for (size_t i = 0; i < kRuns.size(); ++i) {
        RunResult r = finishProgram(started[i], 120);
        ASSERT_EQ(r.status, 0) << kRuns[i].name << ": " << r.err;
        std::vector<std::string> shots;
        for (const std::string& line : lines(kRuns[i].script))
            if (line.rfind("shot ", 0) == 0) shots.push_back(line.substr(5, line.size() - 9));
        std::vector<long long> frames;
        for (const std::string& line : lines(readText(dir + "/" + kRuns[i].name + "/trace.jsonl"))) {
            Json row;
            if (parseJson(line, row) && row["kind"].text == "frame")
                frames.push_back(static_cast<long long>(row["textureBytes"].number));
        }
        ASSERT_EQ(frames.size(), shots.size()) << kRuns[i].name << ": a frame row for each shot";
        for (size_t k = 0; k < shots.size(); ++k)
            bytes[shots[k]] = frames[k];
    }
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(bytes.count(s.name));
        EXPECT_LE(bytes[s.name], kBudget) << bytes[s.name] / 1048576.0 << " MiB of textures";
        Json dump;
        std::string error;
        ASSERT_TRUE(parseJson(readText(dir + "/" + s.run + "/out/" + s.name + ".json"), dump, &error))
            << error;
        for (const Picture& p : s.crisp) {
            SCOPED_TRACE(p.name);
            std::vector<std::pair<const Json*, double>> shown;
            findShown(dump, p.name, 1.0, shown);
            ASSERT_FALSE(shown.empty()) << "not on the screen";
            for (const auto& [sprite, scale] : shown) {
                const Json& node = *sprite;
                // The design size the game places it by is what it was.
                EXPECT_EQ(node["width"].number, p.width);
                EXPECT_EQ(node["height"].number, p.height);
                const std::vector<Json>& texels = node["texels"].items;
                ASSERT_EQ(texels.size(), 2u) << "drawn at its design size";
                // Half a texel of rounding to spare.
                const double pixelsWide = p.width * scale * kPixelsPerUnit;
                const double pixelsHigh = p.height * scale * kPixelsPerUnit;
                EXPECT_GE(texels[0].number + 0.5, pixelsWide);
                EXPECT_GE(texels[1].number + 0.5, pixelsHigh);
            }
        }
    }
}

}  // namespace
