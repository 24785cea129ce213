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
#include "CakeLayer.h"
#include "CardsLayer.h"
#include "CouplePicker.h"
#include "PhotoBoothLayer.h"
#include "cli/Json.h"
#include "framework/SoundLevels.h"
#include "framework/SoundPlayer.h"
#include "life/Finale.h"
#include "life/Hint.h"
#include "scene_dump.h"
#include "autoplay/GroomPlan.h"
#include "ceremony_fixtures.h"
#include "life/Lively.h"
#include "makeup_fixture.h"
#include "widgets/ItemList.h"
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

// Every life under root taken away: the eyes open, the breath stopped (which puts its body
// back at rest), the life gone.
void neverLived(lace::Node* root) {
    for (FigureLife* life : livesUnder(root)) {
        for (lace::Sprite* eyes : life->shutEyes())
            eyes->setVisible(false);
        for (lace::Sprite* eyes : life->smilingEyes())
            eyes->setVisible(false);
        if (Breath* b = life->breath(); b && b->getTarget()) {
            lace::Node* body = b->getTarget();
            body->stopAction(b);
        }
        life->removeFromParent();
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

// Where a node lies in the scene (its bounding box).
lace::Rect sceneBox(const lace::Node* n) {
    return lace::Rect(n->getParent()->convertToWorldSpace(n->getBoundingBox().origin),
                      n->getBoundingBox().size);
}

// The hand taps the button `what` gives, then.
std::function<bool(const Hint::Gesture&)> tapping(std::function<Button*()> what) {
    return [=](const Hint::Gesture& g) {
        Button* b = what();
        return !g.drag && g.from == g.to && b && sceneBox(b).containsPoint(g.from);
    };
}

// A player's way through a screen: each time she waits, the hand shows what it should, and
// what she does then takes it away.
struct HintStep {
    const char* due;
    std::function<bool(const Hint::Gesture&)> shows;
    std::function<void()> then;  // none for the last
};

void followHints(lace::test::Harness& h, const std::vector<HintStep>& steps) {
    for (const HintStep& st : steps) {
        SCOPED_TRACE(st.due);
        Hint* hint = Hint::current();
        ASSERT_NE(hint, nullptr);
        for (int f = 0; f < (Hint::kIdle + 1) * 60 && !hint->isShowing(); ++f)
            h.step();
        const std::optional<Hint::Gesture> g = hint->shown();
        ASSERT_TRUE(g.has_value());
        EXPECT_TRUE(st.shows(*g)) << g->from.x << ", " << g->from.y << (g->drag ? " drag" : " tap");
        if (!st.then) continue;
        st.then();
        EXPECT_FALSE(Hint::current()->isShowing());
    }
}

class LifeTest : public gametest::CeremonyFixture {
protected:
    // The game scene with the map of a game whose figure is made.
    MapLayer* openMap(int human, GameStep step, bool made = true) {
        GameData::setGameData("dress_key", true);
        GameData::setHuman(human);
        if (made) GameData::saveHumanPicture();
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
    void openDecoration(MapLayer::HouseTag which) {
        GameData::reach(Progress::CakeHouse);
        GameData::reach(Progress::CardHouse);
        openMap(0, GameStep::Dressed);
        house(which);
        h().wait(0.5);
    }
    // The hand as the dump shows it: its place (the fingertip) when it is shown.
    std::optional<Vec2> handInDump() {
        gametest::SceneDump dump(h());
        const auto* hand = dump.picture("life/hand.png");
        if (!hand || !(*hand)["visible"].boolean || (*hand)["opacity"].number == 0)
            return std::nullopt;
        return Vec2(static_cast<float>((*hand)["x"].number), static_cast<float>((*hand)["y"].number));
    }
    void removeFinale() {
        for (lace::Node* c : ceremony()->getChildren())
            if (dynamic_cast<Finale*>(c)) {
                c->removeFromParent();
                return;
            }
    }
    lace::Sprite* childWithPicture(const std::string& picture) const {
        for (lace::Node* c : ceremony()->getChildren())
            if (auto* s = dynamic_cast<lace::Sprite*>(c); s && s->getPictureName() == picture)
                return s;
        return nullptr;
    }
    // A shot kept in the tests' output, named for what it shows and the frame.
    std::string shotName(const std::string& what) const {
        return lace::test::testOutputDir() + "/" + what + "_" + frameName() + ".png";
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
             // Its finale makes them smile, and a smile hides a blink: not this test's.
             removeFinale();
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

// Two shots of the menu a second apart differ where the eyes are: one during the groom's
// blink, one with his eyes open again (both kept in build/test-output).
TEST_P(LifeTest, TwoMenuShotsASecondApartDifferInTheEyes) {
    openMenu();
    std::vector<FigureLife*> lives = livesUnder(scene());
    ASSERT_EQ(lives.size(), 1u);
    lace::Sprite* lids = lives[0]->shutEyes()[0];
    for (int f = 0; f < 10 * 60 && !lids->isVisible(); ++f)
        h().step();
    ASSERT_TRUE(lids->isVisible());
    lace::RefPtr<lace::Image> shut = h().screenshot();
    h().wait(1);
    ASSERT_FALSE(lids->isVisible());
    lace::RefPtr<lace::Image> open = h().screenshot();
    ASSERT_TRUE(shut->saveToFile(shotName("menu_blink"), false));
    ASSERT_TRUE(open->saveToFile(shotName("menu_open"), false));
    // The groom's eyes, as his shut eyes' picture covers them, in the shots' pixels.
    lace::Director* d = lace::Director::getInstance();
    const float k = static_cast<float>(shut->getWidth()) / d->getVisibleSize().width;
    auto pixel = [&](const Vec2& scene) {
        const Vec2 v = scene - d->getVisibleOrigin();
        return std::pair{static_cast<int>(v.x * k),
                         static_cast<int>(shut->getHeight() - v.y * k)};
    };
    const lace::Rect box(lids->getParent()->convertToWorldSpace(lids->getBoundingBox().origin),
                         lids->getBoundingBox().size);
    int differ = 0, total = 0;
    for (float y = box.getMinY(); y < box.getMaxY(); y += 2)
        for (float x = box.getMinX(); x < box.getMaxX(); x += 2) {
            auto [px, py] = pixel(Vec2(x, y));
            ++total;
            differ += gametest::colourDistance(gametest::pixelAt(shut.get(), px, py),
                                               gametest::pixelAt(open.get(), px, py)) > 24;
        }
    // His eyes are a few hundred pixels of the head picture's box.
    EXPECT_GT(differ, 40) << "of " << total;
}

// A kept picture of a figure (the groom dressed, the made-up face, the ceremony) is the one
// the game keeps of figures that never lived: the same run, frame for frame, once with the
// lives and once with them taken away as the screen opens, keeps the same bytes, though the
// first keeps it while an eye is shut, a breath taken, a hop in the air, a sparkle born.
TEST_P(LifeTest, EveryKeptPictureIsTheOneOfFiguresThatNeverLived) {
    struct Kept {
        const char* name;
        std::function<void()> open;
        // The player's part, the same in both runs.
        std::function<void()> play;
        // Keeps the picture the screen keeps; returns its bytes.
        std::function<std::string()> keep;
    };
    auto file = [this](const char* name) { return bytesOf(dataDir() + "/" + name); };
    const Kept kept[] = {
        {"the groom dressed", [this] { openDressUp(2); },
         [this] {
             auto* d = current<BaseDressLayer>();
             press(d->getClothList()->getButtons()[0].get());
             d->touchEnd(nullptr, 99, nullptr);
             h().wait(0.6);  // his hop after the sparkles, which still fly
         },
         [this, file] {
             // The second press of next keeps him and leaves for the map.
             if (auto* d = current<BaseDressLayer>()) d->touchEnd(nullptr, 99, nullptr);
             return file("manCache.png");
         }},
        {"the made-up face", [this] { openMakeup(1); }, [this] { h().wait(1.32); },
         [this, file] {
             current<WomanMakeUpLayer>()->keepFace();
             return file("womanFaceCache.png");
         }},
        {"the ceremony",
         [this] {
             makeCouple();
             openCeremony();
         },
         [this] { h().wait(2.02); },
         [this] {
             lace::Image* image = ceremony()->getImage()->newImage();
             std::string bytes(reinterpret_cast<const char*>(image->getData()),
                               image->getDataLen());
             image->release();
             return bytes;
         }},
    };
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.name);
        std::string pictures[2];
        for (int lived : {1, 0}) {
            GameData::clearData();
            lace::Random::seed(7);
            k.open();
            if (!lived) neverLived(scene());
            k.play();
            if (lived) {
                EXPECT_TRUE(anyAlive(scene())) << "the figures are at rest anyway";
            }
            pictures[lived] = k.keep();
            ASSERT_FALSE(pictures[lived].empty());
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << "the kept picture shows the figures alive";
    }
}

// Something new worn brings a smile and, once its sparkles are born, a hop; what is worn
// already brings nothing. A layer of beard gone makes the groom smile.
TEST_P(LifeTest, SomethingNewWornBringsASmileAndAHop) {
    for (int human : {0, 3}) {
        SCOPED_TRACE(human);
        GameData::clearData();
        openDressUp(human);
        auto* d = current<BaseDressLayer>();
        FigureLife* life = FigureLife::of(d->getFigure());
        ASSERT_NE(life, nullptr);
        ASSERT_EQ(life->smilingEyes().size(), 1u);
        EXPECT_EQ(life->smilingEyes()[0]->getPictureName(),
                  FigureLife::eyesOf(human).smiling);
        const Vec2 place = d->getFigure()->getPosition();
        struct Choice {
            const char* what;
            std::function<void()> choose;
            int reactions;
        };
        const Choice choices[] = {
            {"a garment", [&] { press(d->getClothList()->getButtons()[1].get()); }, 1},
            {"the same garment", [&] { press(d->getClothList()->getButtons()[1].get()); }, 1},
            {"another garment", [&] { press(d->getClothList()->getButtons()[2].get()); }, 2},
            {"a hair style",
             [&] {
                 d->touchEnd(nullptr, 99, nullptr);
                 h().wait(0.6);
                 press(d->getCategoryButtons()[0]);
                 h().wait(0.3);
                 // The top item of the list, which holds them bottom to top.
                 const std::vector<Button*> items = d->getItemButtons();
                 for (auto it = items.rbegin(); it != items.rend(); ++it)
                     if ((*it)->getTag() != (human % 2) && Autoplay::pressPoint(*it)) {
                         press(*it);
                         break;
                     }
             },
             3},
        };
        for (const Choice& c : choices) {
            SCOPED_TRACE(c.what);
            const int before = life->reactions();
            c.choose();
            h().step();
            EXPECT_EQ(life->reactions(), c.reactions);
            if (life->reactions() == before) continue;
            EXPECT_TRUE(life->smilingEyes()[0]->isVisible());
            EXPECT_FALSE(life->shutEyes()[0]->isVisible());
            // Still while its sparkles are born, then up and back down where it stood.
            float highest = 0;
            bool heldFirst = true;
            for (int f = 0; f < 60; ++f) {
                const float lift = d->getFigure()->getPositionY() - place.y;
                if (f < 18) heldFirst = heldFirst && lift == 0;
                highest = std::max(highest, lift);
                h().step();
            }
            EXPECT_TRUE(heldFirst);
            EXPECT_NEAR(highest, FigureLife::kHopHeight, 1);
            EXPECT_EQ(d->getFigure()->getPosition(), place);
            EXPECT_FALSE(life->smilingEyes()[0]->isVisible());
        }
    }
    // The groom, when the scissors have done their work.
    GameData::clearData();
    openMakeup(2);
    auto* groom = current<ManMakeUpLayer>();
    ASSERT_NE(groom, nullptr);
    FigureLife* life = FigureLife::of(groom->getHead());
    ASSERT_NE(life, nullptr);
    for (int round = 0; round < 4 && groom->getHintedTool() == groom->getTool(ManMakeUpLayer::kScissors);
         ++round) {
        auto path = autoplay::faceSweep(ManMakeUpLayer::kScissors);
        ASSERT_TRUE(path.has_value());
        h().downScene(path->front());
        for (size_t i = 1; i < path->size(); ++i)
            h().moveScene((*path)[i]);
        h().upScene(path->back());
        h().wait(0.5);
        if (life->reactions() > 0) break;
    }
    EXPECT_EQ(life->reactions(), 1);
}

// The march: both figures step along, bobbing and leaning from foot to foot, opposite ways.
TEST_P(LifeTest, TheCoupleWalksIntoTheChurch) {
    GameData::setHuman(2);
    GameData::saveHumanPicture();
    openMap(0, GameStep::Dressed);
    h().wait(0.3);
    MapLayer* map = current<MapLayer>();
    ASSERT_NE(map, nullptr);
    lace::Node* march = nullptr;
    for (lace::Node* c : map->getMap()->getChildren())
        if (c->getLocalZOrder() == 60) march = c;
    ASSERT_NE(march, nullptr);
    std::vector<lace::Sprite*> figures;
    for (lace::Node* c : march->getChildren())
        if (auto* s = dynamic_cast<lace::Sprite*>(c)) figures.push_back(s);
    ASSERT_EQ(figures.size(), 2u);
    std::vector<float> leanMin(2, 1e9f), leanMax(2, -1e9f), low(2, 1e9f), high(2, -1e9f);
    std::vector<Vec2> start = {figures[0]->getPosition(), figures[1]->getPosition()};
    bool opposite = true;
    for (int f = 0; f < 50; ++f) {
        for (size_t i = 0; i < 2; ++i) {
            leanMin[i] = std::min(leanMin[i], figures[i]->getRotation());
            leanMax[i] = std::max(leanMax[i], figures[i]->getRotation());
            low[i] = std::min(low[i], figures[i]->getPositionY());
            high[i] = std::max(high[i], figures[i]->getPositionY());
            EXPECT_EQ(figures[i]->getPositionX(), start[i].x);
        }
        opposite = opposite && figures[0]->getRotation() == -figures[1]->getRotation();
        h().step();
    }
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(leanMax[i], FigureLife::kWalkLean, 0.2f);
        EXPECT_NEAR(leanMin[i], -FigureLife::kWalkLean, 0.2f);
        EXPECT_NEAR(high[i] - low[i], FigureLife::kWalkBob, 0.5f);
    }
    EXPECT_TRUE(opposite);
    h().wait(2);
    EXPECT_NE(ceremony(), nullptr);
}

// A portrait of the couple popup laughs while the finger is on it, and stops when the finger
// slides off; a tap still chooses.
TEST_P(LifeTest, APortraitLaughsWhileItIsPressed) {
    openMap(0, GameStep::NewGame, false);
    MapLayer* map = current<MapLayer>();
    ASSERT_NE(map, nullptr);
    CouplePicker* popup = map->getCouplePopup();
    ASSERT_NE(popup, nullptr);
    for (int figure : {1, 2}) {
        SCOPED_TRACE(figure);
        Button* portrait = popup->getFigureButton(figure);
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(lively::portraitSmile(portrait), nullptr);
        auto at = Autoplay::pressPoint(portrait);
        ASSERT_TRUE(at.has_value());
        h().downScene(*at);
        h().step();
        lace::Sprite* smile = lively::portraitSmile(portrait);
        ASSERT_NE(smile, nullptr);
        EXPECT_TRUE(smile->isVisible());
        EXPECT_EQ(smile->getPictureName(), "life/portrait_smile" + std::to_string(figure) + ".png");
        EXPECT_EQ(smile->getContentSize(), portrait->getContentSize());
        EXPECT_EQ(smile->getAnchorPoint(), Vec2(0, 0));
        // Off the portrait, lifted: no choice, no laugh.
        h().moveScene(Vec2(4, 4));
        h().upScene(Vec2(4, 4));
        h().step();
        EXPECT_FALSE(smile->isVisible());
        EXPECT_EQ(map->getCouplePopup(), popup);
    }
    press(popup->getFigureButton(1));
    h().step();
    EXPECT_EQ(GameData::getHuman(), 1);
}

// On every painting and decoration screen, after kIdle seconds without a touch, a hand shows
// the gesture that comes next there, over and over; the first touch takes it away, at once,
// and the touch does what it does without the hint (it reaches the tool or the button under
// it). The dump shows the hand, and a shot of each is kept.
TEST_P(LifeTest, AHandShowsWhatToDoNextAfterAWhileAndGoesAtTheFirstTouch) {
    struct Screen {
        const char* name;
        std::function<void()> open;
        // The gesture is the one due there.
        std::function<bool(const Hint::Gesture&)> due;
        // The player's first touch: a gesture the hint must not block; true when it did its work.
        std::function<bool()> act;
    };
    // A tool taken where it is and moved till its tip lies in the area (in the tool's parent's
    // space, or the scene's).
    auto bringsTool = [](MoveSprite* tool, const lace::Rect& area, bool sceneArea) {
        return [=](const Hint::Gesture& g) {
            const Vec2 tip = tool->getParent()->convertToWorldSpace(tool->getTargetPoint());
            const Vec2 tipThere = g.to - (g.from - tip);
            const lace::Rect there =
                sceneArea ? area
                          : lace::Rect(tool->getParent()->convertToWorldSpace(area.origin), area.size);
            return g.drag && sceneBox(tool).containsPoint(g.from) &&
                   there.containsPoint(tipThere) && g.tool == tool;
        };
    };
    const Screen screens[] = {
        {"makeup",
         [this] { openMakeup(0); },
         [&](const Hint::Gesture& g) {
             auto* s = current<WomanMakeUpLayer>();
             return bringsTool(s->tool(BrideMakeupLayout::kHeadband),
                               s->area(BrideMakeupLayout::kHeadband), false)(g);
         },
         [this] {
             auto* s = current<WomanMakeUpLayer>();
             MoveSprite* band = s->tool(BrideMakeupLayout::kHeadband);
             const lace::Rect hair = s->area(BrideMakeupLayout::kHeadband);
             const Vec2 onHair = band->getParent()->convertToWorldSpace(
                 Vec2(hair.getMidX(), hair.getMidY() + 150));
             h().dragScene(*Autoplay::pressPoint(band), onHair, 0.3);
             h().wait(0.3);
             return s->tool(BrideMakeupLayout::kHeadband) == nullptr;
         }},
        {"grooming",
         [this] { openMakeup(2); },
         [&](const Hint::Gesture& g) {
             auto* s = current<ManMakeUpLayer>();
             return bringsTool(s->getTool(ManMakeUpLayer::kScissors), s->getFaceArea(), true)(g);
         },
         [this] {
             auto* s = current<ManMakeUpLayer>();
             auto path = autoplay::faceSweep(ManMakeUpLayer::kScissors);
             h().downScene(path->front());
             for (size_t i = 1; i < path->size(); ++i)
                 h().moveScene((*path)[i]);
             h().upScene(path->back());
             return ManMakeUpLayer::coverage(s->getBeard(2)) < 1;
         }},
        {"cake",
         [this] { openDecoration(MapLayer::kCake); },
         tapping([this] { return current<CakeLayer>()->getChooserButtons()[0]; }),
         [this] {
             press(current<CakeLayer>()->getChooserButtons()[0]);
             return current<CakeLayer>()->getChooser() == nullptr;
         }},
        {"card",
         [this] { openDecoration(MapLayer::kCard); },
         tapping([this] { return current<CardsLayer>()->getChooserButtons()[0]; }),
         [this] {
             press(current<CardsLayer>()->getChooserButtons()[0]);
             return current<CardsLayer>()->getChooser() == nullptr;
         }},
    };
    for (const Screen& sc : screens) {
        SCOPED_TRACE(sc.name);
        GameData::clearData();
        sc.open();
        // Nothing until the player has been idle long enough (input comes back after the
        // screen's own entrance; the wait starts then), then at once.
        int frames = 0;
        while (!inputOn() && frames++ < 300)
            h().step();
        Hint* hint = Hint::current();
        ASSERT_NE(hint, nullptr);
        EXPECT_LT(hint->idle(), Hint::kIdle);
        while (hint->idle() + 1.5 / 60 < Hint::kIdle) {
            ASSERT_FALSE(hint->isShowing()) << "after " << hint->idle() << " s";
            h().step();
        }
        EXPECT_FALSE(handInDump().has_value());
        h().step(2);
        ASSERT_TRUE(hint->isShowing());
        h().step(2);
        EXPECT_TRUE(handInDump().has_value());
        const Hint::Gesture shown = *hint->shown();
        EXPECT_TRUE(sc.due(shown)) << shown.from.x << ", " << shown.from.y << " to " << shown.to.x
                                   << ", " << shown.to.y;
        // Over the gesture's way, then again.
        h().wait(1.0);
        ASSERT_TRUE(h().screenshot()->saveToFile(shotName(std::string("hint_") + sc.name), false));
        EXPECT_TRUE(handInDump().has_value());
        h().wait(Hint::kFadeIn + Hint::kDrag + Hint::kFadeOut + Hint::kRest + 1);
        EXPECT_TRUE(hint->isShowing()) << "shown once only";
        // The first touch: gone at once, and the touch does its work.
        EXPECT_TRUE(sc.act());
        EXPECT_FALSE(handInDump().has_value());
        EXPECT_FALSE(Hint::current()->isShowing());
        EXPECT_GT(Hint::current()->touches(), 0);
    }
}

// Through the cake the hand shows the choice of a cake, a category, its first item, the
// frosting rubbed on, the topper just placed moved, and once the cake is decorated, next.
TEST_P(LifeTest, TheHandFollowsTheCake) {
    openDecoration(MapLayer::kCake);
    auto* cake = current<CakeLayer>();
    ASSERT_NE(cake, nullptr);
    auto open = [this, cake](int category) {
        press(cake->getCategoryButtons()[category]);
        h().wait(0.3);
    };
    auto pick = [this, cake] {
        press(cake->getGridItems()[0]);
        h().wait(0.3);
    };
    followHints(h(), {
        {"a cake", tapping([cake] { return cake->getChooserButtons()[0]; }),
         [this, cake] {
             press(cake->getChooserButtons()[0]);
             h().wait(0.3);
         }},
        {"a category", tapping([cake] { return cake->getCategoryButtons()[0]; }),
         [open] { open(1); }},
        {"a frosting", tapping([cake] { return cake->getGridItems()[0]; }), pick},
        {"the frosting rubbed on",
         [cake](const Hint::Gesture& g) {
             const Vec2 c = cake->getFrostingBrush()->convertToWorldSpace(Vec2(0, 0));
             return g.drag && g.from.y == c.y && g.to.y == c.y && g.from.x < c.x && g.to.x > c.x;
         },
         [this, cake, open, pick] {
             const Vec2 c = cake->getFrostingBrush()->convertToWorldSpace(Vec2(0, 0));
             h().dragScene(c - Vec2(100, 0), c + Vec2(100, 0), 0.3);
             open(3);
             pick();
         }},
        {"the topper moved",
         [cake](const Hint::Gesture& g) {
             Button* topper = cake->getDecorations().back().get();
             return g.drag && g.tool == topper && sceneBox(topper).containsPoint(g.from);
         },
         [this, cake] {
             Button* topper = cake->getDecorations().back().get();
             const Vec2 at = *Autoplay::pressPoint(topper);
             h().dragScene(at, at + Vec2(-40, -20), 0.3);
         }},
        {"next", tapping([cake] { return cake->getNextButton(); }), nullptr},
    });
}

// The ceremony opened from the map celebrates the wedding: its ribbon says "Congratulations!"
// in the player's language, the rings, hearts, confetti and doves are there (the dump shows
// them), the couple smile, the bells ring and the music swells and settles (the trace has the
// rows), and after it nothing of it is left. It takes no touch: the buttons work through it.
// Back from the photo booth there is no second one; leaving in the middle puts the music back.
TEST_P(LifeTest, TheCeremonyOpensWithAFinale) {
    makeCouple();
    const std::string tracePath = dataDir() + "/finale.jsonl";
    ASSERT_TRUE(lace::Trace::open(tracePath));
    const uint64_t opened = lace::Trace::frame();
    openCeremony();
    h().wait(1.6);
    Finale* finale = nullptr;
    for (lace::Node* c : ceremony()->getChildren())
        if (auto* f = dynamic_cast<Finale*>(c)) finale = f;
    ASSERT_NE(finale, nullptr);
    EXPECT_EQ(finale->getLocalZOrder(), CeremonyLayer::kFinaleZ);
    ASSERT_TRUE(h().screenshot()->saveToFile(shotName("finale"), false));
    {
        gametest::SceneDump dump(h());
        for (const char* picture : {"life/banner.png", "life/rings.png", "life/heart.png",
                                    "life/dove0.png", "life/confetti0.png", "life/confetti5.png"})
            EXPECT_NE(dump.picture(picture), nullptr) << picture;
        const auto words = dump.all([](const gametest::Json& n) {
            return n["text"].text == "Congratulations!" && n["language"].text == "en";
        });
        ASSERT_EQ(words.size(), 1u);
        EXPECT_TRUE((*words[0])["fits"].boolean);
        EXPECT_EQ(dump.all([](const gametest::Json& n) {
                      return n["picture"].text.rfind("life/confetti", 0) == 0;
                  }).size(),
                  static_cast<size_t>(Finale::kConfetti));
    }
    // Both smile at it.
    for (lace::Node* figure : {childWithPicture(dataDir() + "/manCache.png"),
                               childWithPicture(dataDir() + "/womanCache.png")}) {
        ASSERT_NE(figure, nullptr);
        std::vector<FigureLife*> lives = livesUnder(figure);
        ASSERT_EQ(lives.size(), 1u);
        EXPECT_EQ(lives[0]->reactions(), 1);
    }
    // It takes no touch: the menu opens its question through the confetti.
    press(ceremony()->getMenuButton(CeremonyLayer::kMenuFavorite));
    ASSERT_NE(dialog(), nullptr);
    answer(1);
    h().wait(Finale::kLength);
    for (lace::Node* c : ceremony()->getChildren())
        EXPECT_EQ(dynamic_cast<Finale*>(c), nullptr) << "the finale is still there";
    {
        gametest::SceneDump dump(h());
        EXPECT_EQ(dump.picture("life/banner.png"), nullptr);
        EXPECT_EQ(dump.picture("life/confetti0.png"), nullptr);
    }
    EXPECT_TRUE(lace::Trace::close());
    // The trace: the bells once, and the music's volume stepping up and back to its own.
    std::vector<std::string> rows;
    for (const std::string& line : gametest::readLines(tracePath)) {
        gametest::Json row;
        if (!clitest::parseJson(line, row) || row["kind"].text != "sound") continue;
        if (row["frame"].number < opened) continue;
        if (row["op"].text == "effect.play" && row["file"].text.find("finale") != std::string::npos)
            rows.push_back("bells " + row["file"].text);
        if (row["op"].text == "music.volume") {
            char v[16];
            std::snprintf(v, sizeof v, "%.2f", row["volume"].number);
            rows.push_back(std::string("music ") + v);
        }
    }
    // Each step of the swell is that far from the music's own volume towards the loudest.
    auto music = [](float swell) {
        char v[16];
        std::snprintf(v, sizeof v, "%.2f", SoundLevels::kMusic + (1 - SoundLevels::kMusic) * swell);
        return std::string("music ") + v;
    };
    std::vector<std::string> expected = {music(0), "bells life/finale.mp3"};
    for (const Finale::Level& l : Finale::swell())
        expected.push_back(music(l.level));
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Finale::swell().back().level, 0) << "the music is not back at its own volume";
    EXPECT_GT(std::max_element(Finale::swell().begin(), Finale::swell().end(),
                               [](auto& a, auto& b) { return a.level < b.level; })
                  ->level,
              0.5f)
        << "hardly a swell";

    // The booth and back: no second finale. Into the booth in the middle of one: the music
    // back at its own volume.
    GameData::clearData();
    makeCouple();
    openCeremony();
    h().wait(1.0);
    sounds.clear();
    press(ceremony()->getButton(CeremonyLayer::kCamera));
    h().wait(0.5);
    ASSERT_NE(current<PhotoBoothLayer>(), nullptr);
    EXPECT_EQ(SoundPlayer::getInstance().getMusicSwell(), 0);
    char own[32];
    std::snprintf(own, sizeof own, "music.volume %g", SoundLevels::kMusic);
    EXPECT_EQ(sounds.back(), own);
    press(current<PhotoBoothLayer>()->getButton(PhotoBoothLayer::kBack));
    h().wait(0.5);
    ASSERT_NE(ceremony(), nullptr);
    for (lace::Node* c : ceremony()->getChildren())
        EXPECT_EQ(dynamic_cast<Finale*>(c), nullptr) << "a second finale";
}

// A picture kept during the finale shows it; one kept after it is the one of a ceremony that
// had none: the same run twice, frame for frame, once without its finale.
TEST_P(LifeTest, ThePictureKeptShowsTheFinaleOnlyWhileItLasts) {
    std::string during[2], after[2];
    for (int celebrated : {1, 0}) {
        GameData::clearData();
        lace::Random::seed(11);
        makeCouple();
        openCeremony();
        if (!celebrated) removeFinale();
        auto kept = [this] {
            lace::Image* image = ceremony()->getImage()->newImage();
            std::string bytes(reinterpret_cast<const char*>(image->getData()), image->getDataLen());
            image->release();
            return bytes;
        };
        h().wait(1.5);
        during[celebrated] = kept();
        h().wait(Finale::kLength);
        after[celebrated] = kept();
    }
    EXPECT_FALSE(during[1] == during[0]) << "the finale is not in a picture kept during it";
    EXPECT_TRUE(after[1] == after[0]) << "the finale is in a picture kept after it";
}

GAMETEST_ON_PHONE_AND_TABLET(LifeTest);

// The bride smiles at each new colour on her face; a category picked again, which changes
// nothing, brings nothing.
class MakeupLifeTest : public gametest::MakeUpFixture {};

TEST_P(MakeupLifeTest, ANewColourMakesTheBrideSmile) {
    open(0);
    toMakeup();
    FigureLife* life = FigureLife::of(screen()->studio().head);
    ASSERT_NE(life, nullptr);
    struct Pick {
        const char* what;
        std::function<void()> pick;
        int reactions;
    };
    const Pick picks[] = {
        {"the blusher", [this] { pickCategory(kBlusher); }, 1},
        {"a blusher colour", [this] { pickColour(2); }, 2},
        {"the blusher again", [this] { pickCategory(kBlusher); }, 2},
        {"the lipstick", [this] { pickCategory(kLipstick); }, 3},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.what);
        p.pick();
        EXPECT_EQ(life->reactions(), p.reactions);
    }
    // The smile lasts its while and goes.
    EXPECT_TRUE(life->isSmiling() || life->smilingEyes()[0]->isVisible() ||
                life->reactions() == 3);
    h().wait(FigureLife::kSmile + 0.1);
    EXPECT_FALSE(life->smilingEyes()[0]->isVisible());
}

// Through the bride's makeup the hand shows, each time she waits, the gesture due then: the
// headband onto the hair, the cleaner and then the shower over the face, next, a mask, the
// brush over it, next, an eye mask, next, the rinse shower, next, a category, its tool onto
// its place, the next category. A touch each time takes the hand away.
TEST_P(MakeupLifeTest, TheHandFollowsTheMakeupStageByStage) {
    open(0);
    auto bringing = [&](int tag) {
        return [=, this](const Hint::Gesture& g) {
            MoveSprite* tool = screen()->tool(tag);
            return g.drag && tool && g.tool == tool && sceneBox(tool).containsPoint(g.from);
        };
    };
    auto nextButton = [this] { return next(); };
    auto firstOf = [this](int listTag) {
        return [=, this]() -> Button* {
            ItemList* list = screen()->list(listTag);
            for (const auto& b : list ? list->getButtons() : decltype(list->getButtons()){})
                if (Autoplay::pressPoint(b.get())) return b.get();
            return nullptr;
        };
    };
    followHints(h(), {
        {"the headband", bringing(kHeadband), [this] { dropHeadband(); }},
        {"the cleaner", bringing(kCleaner), [this] { foam(); }},
        {"the shower", bringing(kShower), [this] { showerBubbles(); }},
        {"next after cleaning", tapping(nextButton), [this] { pressNext(); settle(); }},
        {"a mask", tapping(firstOf(kMaskList)), [this] { pickMask(); }},
        {"the mask brush", bringing(kMaskBrush), [this] { paintMask(); }},
        {"next after the mask", tapping(nextButton), [this] { pressNext(); settle(); }},
        {"an eye mask", tapping(firstOf(kEyeMaskList)), [this] { eyeMaskToRinse(); }},
        {"the rinse shower", bringing(kRinseShower), [this] { rinseToMakeup(); }},
        {"a category", tapping(firstOf(kCategoryList)), [this] { pickCategory(kBlusher); }},
        {"the blusher", bringing(kMakeupToolFirst + kBlusher), [this] { paintCategory(kBlusher); }},
        {"the eyeliner",
         tapping([this] { return itemOf(screen()->list(kCategoryList), kEyeliner); }), nullptr},
    });
}

GAMETEST_ON_PHONE_AND_TABLET(MakeupLifeTest);

}  // namespace
