// Figures that live, on every screen that shows one: the eyes shut for a blink at the times
// the gaps say, the body breathes without leaving its place, and every picture the game keeps
// of a figure is the one it would keep of the figure standing still.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "BaseDressLayer.h"
#include "FigurePicture.h"
#include "Human.h"
#include "MainMenuLayer.h"
#include "ManMakeUpLayer.h"
#include "MapLayer.h"
#include "WomanMakeUpLayer.h"
#include "ceremony_fixtures.h"
#include "life/Breath.h"
#include "life/FigureLife.h"
#include "widgets/ClothesRail.h"

using lace::Vec2;

namespace {

std::vector<FigureLife*> livesUnder(lace::Node* node) {
    std::vector<FigureLife*> found;
    if (!node) return found;
    if (auto* life = dynamic_cast<FigureLife*>(node)) found.push_back(life);
    for (lace::Node* child : node->getChildren()) {
        auto more = livesUnder(child);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every life under root as if it never lived: the eyes open, the breath stopped (which puts
// its body back at rest).
void calm(lace::Node* root) {
    for (FigureLife* life : livesUnder(root)) {
        for (lace::Sprite* eyes : life->shutEyes())
            eyes->setVisible(false);
        for (lace::Sprite* eyes : life->smilingEyes())
            eyes->setVisible(false);
        if (Breath* b = life->breath(); b && b->getTarget()) b->getTarget()->stopAction(b);
    }
}

// Any life under root not at rest: eyes shut or smiling, a breath taken.
bool anyAlive(lace::Node* root) {
    for (FigureLife* life : livesUnder(root)) {
        for (lace::Sprite* eyes : life->shutEyes())
            if (eyes->isVisible()) return true;
        for (lace::Sprite* eyes : life->smilingEyes())
            if (eyes->isVisible()) return true;
        if (Breath* b = life->breath(); b && b->getTarget() && b->swell() != 1) return true;
    }
    return false;
}

class LifeTest : public gametest::CeremonyFixture {
protected:
    // The game scene with the map of a game whose figure is made.
    MapLayer* openMap(int human, GameStep step) {
        GameData::setGameData("dress_key", true);
        GameData::setHuman(human);
        GameData::saveHumanPicture();
        GameData::setGameStep(step);
        GameScene* scene = GameScene::create();
        host = WeddingStepHost::create();
        scene->setOper(host);
        GameControl::getInstance().changeScene(scene);
        h().step(2);
        return current<MapLayer>();
    }
    void house(MapLayer::HouseTag tag) {
        MapLayer* map = current<MapLayer>();
        ASSERT_NE(map, nullptr);
        press(map->getHouse(tag));
        h().step();
    }
    void openMenu() {
        GameControl::getInstance().changeScene(MainMenuLayer::scene());
        h().step(2);
    }
    void openDressUp(int human) {
        openMap(human, GameStep::MadeUp);
        house(MapLayer::kDress);
        h().wait(2);  // the rail slides in
        ASSERT_NE(current<BaseDressLayer>(), nullptr);
    }
    void openMakeup(int human) {
        openMap(human, human < 2 ? GameStep::MadeUp : GameStep::CardDone);
        house(MapLayer::kMakeup);
    }
    lace::Node* scene() const { return lace::Director::getInstance()->getRunningScene(); }
};

struct Screen {
    const char* name;
    std::function<void()> open;
    int heads;              // heads that blink
    int breathing;          // bodies that breathe
    float breathDepth;      // how much taller at the fullest
    const char* firstLids;  // the first head's shut eyes
};

// The eyes shut at the blink times, one gap after another, each blink as long as it should
// be, every head on its own; the bodies swell and settle over a breath and never move.
TEST_P(LifeTest, FiguresBlinkEveryFewSecondsAndBreatheInPlaceOnEveryScreen) {
    const Screen screens[] = {
        {"menu", [this] { openMenu(); }, 2, 1, FigureLife::kBreathDepth,
         "life/couple_lids0.png"},
        {"dress-up, bride", [this] { openDressUp(1); }, 1, 1, FigureLife::kBreathDepth,
         "life/lids_bride1.png"},
        {"dress-up, groom", [this] { openDressUp(3); }, 1, 1, FigureLife::kBreathDepth,
         "life/lids_groom1.png"},
        {"makeup", [this] { openMakeup(0); }, 1, 1, FigureLife::kCloseUpBreathDepth,
         "life/lids_bride0.png"},
        {"grooming", [this] { openMakeup(2); }, 1, 1,
         FigureLife::kCloseUpBreathDepth, "life/lids_groom0.png"},
        {"ceremony",
         [this] {
             makeCouple();
             openCeremony();
         },
         2, 2, FigureLife::kBreathDepth, "life/lids_groom0.png"},
    };
    const std::vector<float>& gaps = FigureLife::blinkGaps();
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        GameData::clearData();
        s.open();
        std::vector<FigureLife*> lives = livesUnder(scene());
        std::vector<lace::Sprite*> lids;
        // When each head's blinks are due, in frames from now.
        std::vector<std::vector<double>> due;
        std::vector<Breath*> breaths;
        for (FigureLife* life : lives) {
            for (size_t n = 0; n < life->shutEyes().size(); ++n) {
                lids.push_back(life->shutEyes()[n]);
                // Two heads of one life blink kNextHeadLater apart; the ceremony's two lives
                // (bride after groom) too.
                const double later = FigureLife::kNextHeadLater * static_cast<double>(lids.size() - 1);
                std::vector<double> frames;
                double t = FigureLife::kFirstBlink + later;
                for (size_t k = 0; t - life->age() < 12; ++k) {
                    if (t > life->age()) frames.push_back((t - life->age()) * 60);
                    t += gaps[k % gaps.size()];
                }
                due.push_back(frames);
            }
            if (life->breath()) breaths.push_back(life->breath());
        }
        ASSERT_EQ(static_cast<int>(lids.size()), s.heads);
        EXPECT_EQ(lids[0]->getPictureName(), s.firstLids);
        ASSERT_EQ(static_cast<int>(breaths.size()), s.breathing);

        // Twelve seconds, frame by frame.
        std::vector<std::vector<long long>> shutFrom(lids.size()), shutFor(lids.size());
        std::vector<std::optional<Vec2>> places(breaths.size());
        std::vector<float> lowest, highest;
        for (size_t i = 0; i < breaths.size(); ++i) {
            lowest.push_back(1e9f);
            highest.push_back(-1e9f);
        }
        for (long long frame = 0; frame < 12 * 60; ++frame) {
            h().step();
            for (size_t i = 0; i < lids.size(); ++i) {
                if (!lids[i]->isVisible()) continue;
                if (shutFor[i].empty() || shutFrom[i].back() + shutFor[i].back() != frame) {
                    shutFrom[i].push_back(frame);
                    shutFor[i].push_back(0);
                }
                ++shutFor[i].back();
            }
            for (size_t i = 0; i < breaths.size(); ++i) {
                lace::Node* body = breaths[i]->getTarget();
                if (!body) continue;  // a body that waits for its first breath
                if (!places[i]) places[i] = body->getPosition();
                EXPECT_EQ(body->getPosition(), *places[i]) << "frame " << frame;
                const float swell = body->getScaleY() / breaths[i]->restScaleY();
                lowest[i] = std::min(lowest[i], swell);
                highest[i] = std::max(highest[i], swell);
            }
        }
        for (size_t i = 0; i < lids.size(); ++i) {
            SCOPED_TRACE("head " + std::to_string(i));
            // Every blink when it is due, each shut for its length.
            ASSERT_GE(shutFrom[i].size(), 3u);
            ASSERT_EQ(shutFrom[i].size(), due[i].size());
            for (size_t k = 0; k < shutFrom[i].size(); ++k) {
                EXPECT_NEAR(shutFrom[i][k], due[i][k], 1) << "blink " << k;
                EXPECT_NEAR(shutFor[i][k], FigureLife::kBlinkShut * 60, 1) << "blink " << k;
            }
        }
        if (lids.size() == 2) {
            EXPECT_NE(shutFrom[0][0], shutFrom[1][0]) << "two heads blink as one";
        }
        for (size_t i = 0; i < breaths.size(); ++i) {
            EXPECT_FLOAT_EQ(lowest[i], 1.0f);
            EXPECT_NEAR(highest[i], 1 + s.breathDepth, 1e-4);
        }
    }
}

// A kept picture of a figure (the groom dressed, the made-up face, the ceremony) is the same
// whatever the figure is doing at that moment: its eyes are open and it stands at res
TEST_P(LifeTest, EveryKeptPictureShowsTheFigureStill) {
    struct Kept {
        const char* name;
        std::function<void()> open;
        // Keeps the picture the screen keeps; returns its bytes.
        std::function<std::string()> keep;
        // The node whose lives are calmed for the same picture of the figure at res
        std::function<lace::Node*()> figure;
    };
    auto file = [this](const char* name) { return bytesOf(dataDir() + "/" + name); };
    const Kept kept[] = {
        {"the groom dressed",
         [this] {
             openDressUp(2);
             auto* d = current<BaseDressLayer>();
             press(d->getClothList()->getButtons()[0].get());
             d->touchEnd(nullptr, 99, nullptr);
         },
         [this, file] {
             // The second press of next keeps him and leaves for the map.
             auto* d = current<BaseDressLayer>();
             if (d) d->touchEnd(nullptr, 99, nullptr);
             return file("manCache.png");
         },
         nullptr},
        {"the made-up face",
         [this] { openMakeup(1); },
         [this, file] {
             current<WomanMakeUpLayer>()->keepFace();
             return file("womanFaceCache.png");
         },
         [this]() -> lace::Node* { return current<WomanMakeUpLayer>(); }},
        {"the ceremony",
         [this] {
             makeCouple();
             openCeremony();
         },
         [this] {
             lace::Image* image = ceremony()->getImage()->newImage();
             std::string bytes(reinterpret_cast<const char*>(image->getData()),
                               image->getDataLen());
             image->release();
             return bytes;
         },
         [this]() -> lace::Node* { return ceremony(); }},
    };
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.name);
        GameData::clearData();
        k.open();
        // A moment when the figure is not at rest: a blink, or a breath, or both.
        int frames = 0;
        while (!anyAlive(scene()) && frames++ < 600)
            h().step();
        lace::Node* figure = k.figure ? k.figure() : nullptr;
        Human* dressed = nullptr;
        if (auto* d = current<BaseDressLayer>()) dressed = d->getFigure();
        while (!(anyAlive(scene()) && (!dressed || dressed->getScaleY() != 1)) && frames++ < 600)
            h().step();
        ASSERT_TRUE(anyAlive(scene()));
        if (dressed) dressed->retain();
        const std::string alive = k.keep();
        ASSERT_FALSE(alive.empty());
        // The same picture in the same frame, of the figure that never lived.
        std::string still;
        if (dressed) {
            calm(dressed);
            dressed->saveHuman();
            still = file("manCache.png");
            dressed->release();
        } else {
            calm(figure);
            still = k.keep();
        }
        EXPECT_TRUE(alive == still) << "the kept picture shows the figure alive";
    }
}

GAMETEST_ON_PHONE_AND_TABLET(LifeTest);

}  // namespace
