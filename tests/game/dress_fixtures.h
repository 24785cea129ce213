// A phone-sized headless frame on the real asset pack, fresh stored settings and game
// state per test, and the sounds played, for the figure, rail, map and dress-up tests.
#pragma once

#include <string>
#include <vector>

#include "GameData.h"
#include "widget_fixtures.h"

namespace gametest {

inline const std::vector<std::string>& gameSearchPaths() {
    static const std::vector<std::string> paths = {
        "button",        "images",      "images/bg",      "images/cake", "images/dressup",
        "images/makeup", "images/card", "btn_decoration", "particle",    "sound"};
    return paths;
}

class AssetFixture : public GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        lace::UserDefault::destroyInstance();
        lace::FileUtils* files = lace::FileUtils::getInstance();
        files->setResourceRoot(ORVANTA_RESOURCES_DIR);
        std::vector<std::string> paths;
        for (const auto& extra : extraSearchPaths)
            paths.push_back(extra);
        for (const auto& p : gameSearchPaths())
            paths.push_back(p);
        files->setSearchPaths(paths);
        lace::AudioEngine::getInstance()->useBackend(std::make_unique<RecordingAudio>(&sounds));
        GameData::clearData();
        GameData::setHuman(0);
    }
    void TearDown() override {
        GameFrameFixture::TearDown();
        lace::UserDefault::destroyInstance();
        lace::AudioEngine::end();
    }
    int countSounds(const std::string& call) const {
        int n = 0;
        for (const auto& s : sounds)
            n += s == call;
        return n;
    }
    // Children of node that are sparkle bursts.
    static int sparkles(const lace::Node* node) {
        int n = 0;
        for (const lace::Node* c : node->getChildren())
            n += dynamic_cast<const lace::ParticleSystem*>(c) != nullptr;
        return n;
    }

    // Folders searched before the pack's own (absolute: fixture pictures that stand in).
    std::vector<std::string> extraSearchPaths;
    std::vector<std::string> sounds;
};

}  // namespace gametest
