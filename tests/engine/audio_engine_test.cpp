/*
 * Runs the same tests of AudioEngine on three backends: one that only traces, one that traces and
 * also decodes, and the real mixer on a dummy driver. Calls go through the engine, and the results
 * are read back from three places: the engine's return values and state, the rows in the trace
 * file and the captured log. The fixture sets up a new folder, trace and backend for each test,
 * and takes them down in the reverse sense, engine first. Backends may differ in what they log
 * about a broken file, but not in what they trace or report as playing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "audio_fixtures.h"

using namespace lace;
using namespace audiotest;

namespace {

struct BackendCase {
    const char* label;
    // A factory, not an object, because the engine takes ownership of its backend and each test
    // needs a new one.
    std::function<std::unique_ptr<AudioBackend>()> make;
    bool decodes;  // decodes files, so a broken one is logged
};

// Found by GoogleTest through its name and arguments; it prints the label of a failing case where
// the raw bytes of the struct would otherwise be shown.
void PrintTo(const BackendCase& c, std::ostream* os) {
    *os << c.label;
}

// The cast gives the last factory the base type that `make` returns. The mixer may fail to open
// and give null, which SetUp checks.
const BackendCase kBackends[] = {
    {"trace", [] { return std::make_unique<AudioBackendTrace>(false); }, false},
    {"traceDecoding", [] { return std::make_unique<AudioBackendTrace>(true); }, true},
    {"mixerOnDummy",
     [] { return std::unique_ptr<AudioBackend>(AudioBackendMixer::create("dummy")); }, true},
};

class AudioEngineTest : public ::testing::TestWithParam<BackendCase> {
protected:
    void SetUp() override {
        // The engine is a single shared instance, so whatever an earlier test left behind is ended
        // before this one starts.
        AudioEngine::end();
        dir = makeTempDir("engine");
        writeWav(dir / "bg.wav", 100);
        writeWav(dir / "next.wav", 30);
        writeWav(dir / "tool.wav", 50);
        writeGarbage(dir / "broken.mp3");
        // Open before the first call to the engine, since the tests compare the complete list of
        // sound rows.
        ASSERT_TRUE(Trace::open((dir / "trace.jsonl").string()));
        Trace::setFrame(0);
        engine = AudioEngine::getInstance();
        auto backend = GetParam().make();
        ASSERT_NE(backend, nullptr) << GetParam().label;
        engine->useBackend(std::move(backend));
        // Game names are looked up in the test's folder, as in the assets folder.
        FileUtils::getInstance()->setSearchPaths({});
        FileUtils::getInstance()->setResourceRoot(dir.string());
    }
    void TearDown() override {
        // The engine goes before the trace is closed and the folder deleted, as it may still be
        // playing a file from there.
        AudioEngine::end();
        EXPECT_TRUE(Trace::close());
        Trace::setFrame(0);
        fs::remove_all(dir);
    }

    fs::path dir;
    AudioEngine* engine = nullptr;
};

// A session as the sound player drives it. Each row is exactly what the trace
// must hold; `ret` is the call's result where it has one.
TEST_P(AudioEngineTest, ScriptedCallsGiveExactlyTheseRows) {
    struct Step {
        uint64_t frame;
        std::function<long(AudioEngine*)> call;
        long ret;
        bool musicPlaying;
        const char* row;
    };
    const long none = -1;
    // Wraps a call that returns nothing into one that returns -1, so both kinds fit the same
    // table.
    auto v = [](auto fn) {
        return [fn](AudioEngine* e) -> long {
            fn(e);
            return -1;
        };
    };
    // Worth noting in the rows: an effect that cannot be found gets id 0 and uses up no number, so
    // the ids run 1, 2, 0, 3. Stopping an unknown id such as 77 is still traced. Volumes are
    // traced as applied, not as asked for: 2.5 becomes 1 and NAN becomes 0. The name " " ends the
    // music that was playing, though its row looks like any other play.
    const Step steps[] = {
        {0, v([](AudioEngine* e) { e->setBackgroundMusicVolume(0.1f); }), none, false,
         R"({"frame":0,"kind":"sound","op":"music.volume","volume":0.1})"},
        {0, v([](AudioEngine* e) { e->stopBackgroundMusic(false); }), none, false,
         R"({"frame":0,"kind":"sound","op":"music.stop"})"},
        {0, v([](AudioEngine* e) { e->playBackgroundMusic("bg.wav", true); }), none, true,
         R"({"frame":0,"kind":"sound","op":"music.play","file":"bg.wav","loop":true})"},
        {3, v([](AudioEngine* e) { e->setEffectsVolume(1.0f); }), none, true,
         R"({"frame":3,"kind":"sound","op":"effect.volume","volume":1})"},
        {3, [](AudioEngine* e) { return long(e->playEffect("next.wav", false, 1.0f, 0.0f, 1.0f)); },
         1, true,
         R"({"frame":3,"kind":"sound","op":"effect.play","file":"next.wav","loop":false,"id":1})"},
        {4, [](AudioEngine* e) { return long(e->playEffect("tool.wav", true, 1.0f, 0.0f, 1.0f)); },
         2, true,
         R"({"frame":4,"kind":"sound","op":"effect.play","file":"tool.wav","loop":true,"id":2})"},
        {5, v([](AudioEngine* e) { e->pauseBackgroundMusic(); }), none, false,
         R"({"frame":5,"kind":"sound","op":"music.pause"})"},
        {9, v([](AudioEngine* e) { e->resumeBackgroundMusic(); }), none, true,
         R"({"frame":9,"kind":"sound","op":"music.resume"})"},
        {9, v([](AudioEngine* e) { e->stopEffect(2); }), none, true,
         R"({"frame":9,"kind":"sound","op":"effect.stop","id":2})"},
        {9, v([](AudioEngine* e) { e->stopEffect(77); }), none, true,
         R"({"frame":9,"kind":"sound","op":"effect.stop","id":77})"},
        {10, [](AudioEngine* e) { return long(e->playEffect("missing.wav", true)); }, 0, true,
         R"({"frame":10,"kind":"sound","op":"effect.play","file":"missing.wav","loop":true,"id":0})"},
        {10, v([](AudioEngine* e) { e->stopAllEffects(); }), none, true,
         R"({"frame":10,"kind":"sound","op":"effect.stopAll"})"},
        {11, v([](AudioEngine* e) { e->setBackgroundMusicVolume(2.5f); }), none, true,
         R"({"frame":11,"kind":"sound","op":"music.volume","volume":1})"},
        {11, v([](AudioEngine* e) { e->setEffectsVolume(NAN); }), none, true,
         R"({"frame":11,"kind":"sound","op":"effect.volume","volume":0})"},
        {12,
         [](AudioEngine* e) { return long(e->playEffect("tool.wav", false, 1.0f, 0.0f, 1.0f)); }, 3,
         true,
         R"({"frame":12,"kind":"sound","op":"effect.play","file":"tool.wav","loop":false,"id":3})"},
        // The placeholder track of a player who switched on before any screen asked.
        {12, v([](AudioEngine* e) { e->playBackgroundMusic(" ", true); }), none, false,
         R"({"frame":12,"kind":"sound","op":"music.play","file":" ","loop":true})"},
        {13, v([](AudioEngine* e) { e->stopBackgroundMusic(true); }), none, false,
         R"({"frame":13,"kind":"sound","op":"music.stop"})"},
    };

    std::vector<std::string> expected;
    for (const Step& s : steps) {
        // Set before the call, because the row takes its frame number from the trace at that
        // moment.
        Trace::setFrame(s.frame);
        EXPECT_EQ(s.call(engine), s.ret) << s.row;
        EXPECT_EQ(engine->isBackgroundMusicPlaying(), s.musicPlaying) << s.row;
        expected.push_back(s.row);
    }
    // The file is read while the trace is still open, so rows must reach it as they are made.
    // Comparing the whole list also catches a row too many or out of order.
    EXPECT_EQ(soundRows(dir / "trace.jsonl"), expected);
    EXPECT_FLOAT_EQ(engine->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine->getEffectsVolume(), 0.0f);
}

// Mixes short and looping effects with stops and failed plays, because an id must not be used
// again even when its effect has ended or its channel is free.
TEST_P(AudioEngineTest, EffectIdsAreUniqueAndIncreasing) {
    unsigned int last = 0;
    std::set<unsigned int> seen;
    for (int i = 0; i < 40; ++i) {
        unsigned int id = engine->playEffect(i % 3 ? "next.wav" : "tool.wav", i % 4 == 0);
        EXPECT_GT(id, last);
        EXPECT_TRUE(seen.insert(id).second);
        last = id;
        if (i % 5 == 0) engine->stopAllEffects();
        // A failed play returns 0 and leaves `last` as it is; the next successful one must still
        // be higher.
        if (i % 7 == 0) {
            EXPECT_EQ(engine->playEffect("missing.wav"), 0u);
        }
    }
}

// A stale id must not stop the effect that took over its channel.
TEST_P(AudioEngineTest, StopTargetsOnlyItsOwnEffect) {
    unsigned int a = engine->playEffect("tool.wav", true);
    unsigned int b = engine->playEffect("tool.wav", true);
    // The backend is asked directly, as it knows which effects are really playing.
    AudioBackend* backend = engine->getBackend();
    // 0 is what a failed play returns, so a caller may well pass it back here; neither it nor an
    // id not yet given out may stop anything.
    engine->stopEffect(0);
    engine->stopEffect(b + 100);
    EXPECT_TRUE(backend->isEffectPlaying(a));
    EXPECT_TRUE(backend->isEffectPlaying(b));

    engine->stopEffect(a);
    EXPECT_FALSE(backend->isEffectPlaying(a));
    EXPECT_TRUE(backend->isEffectPlaying(b));

    // Started after `a` has freed its channel, so it may be given the same one. The second stop of
    // `a` must then go by the id and not by the channel.
    unsigned int c = engine->playEffect("tool.wav", true);
    engine->stopEffect(a);
    EXPECT_TRUE(backend->isEffectPlaying(c));
    EXPECT_TRUE(backend->isEffectPlaying(b));

    engine->stopAllEffects();
    EXPECT_FALSE(backend->isEffectPlaying(b));
    EXPECT_FALSE(backend->isEffectPlaying(c));
}

// Starts music that does play first: a missing track must end it, not leave the old one running
// under the new name.
TEST_P(AudioEngineTest, MissingFileIsLoggedTracedAndSilent) {
    LogCapture logs;
    engine->playBackgroundMusic("bg.wav", true);
    ASSERT_TRUE(engine->isBackgroundMusicPlaying());
    engine->playBackgroundMusic("gone.mp3", true);
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    EXPECT_EQ(engine->playEffect("gone_effect.mp3", true), 0u);
    // Logs the missing file once more, hence at least two lines for this name, but adds no row to
    // the trace.
    engine->preloadEffect("gone_effect.mp3");
    engine->stopEffect(0);

    EXPECT_GE(logs.countContaining("gone.mp3"), 1);
    EXPECT_GE(logs.countContaining("gone_effect.mp3"), 2);
    auto rows = soundRows(dir / "trace.jsonl");
    // The four rows are two music plays, one effect play and the stop of id 0.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[1].find(R"("file":"gone.mp3")"), std::string::npos);
    EXPECT_NE(rows[2].find(R"("file":"gone_effect.mp3","loop":true,"id":0)"), std::string::npos);
}

// A file that exists but does not decode is treated apart from a missing one: the effect still
// gets an id, and the log names the file only the first time, so a sound used over and over does
// not fill the log.
TEST_P(AudioEngineTest, UndecodableFileIsLoggedOncePerUseByName) {
    LogCapture logs;
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(engine->playEffect("broken.mp3", true), 0u);
        engine->playBackgroundMusic("broken.mp3", true);
        engine->stopBackgroundMusic(false);
    }
    // Two rounds with a music and an effect use in each give two lines, not four. The backend that
    // does not decode cannot know and logs none.
    EXPECT_FALSE(engine->isBackgroundMusicPlaying());
    // Music and effects decode apart, so each use is reported, and only once.
    EXPECT_EQ(logs.countContaining("cannot decode"), GetParam().decodes ? 2 : 0);
    EXPECT_EQ(logs.countContaining("broken.mp3"), GetParam().decodes ? 2 : 0);
    // Three rows a round: effect play, music play and music stop.
    EXPECT_EQ(soundRows(dir / "trace.jsonl").size(), 6u);
    // The engine goes on playing what does decode.
    engine->playBackgroundMusic("bg.wav", true);
    EXPECT_TRUE(engine->isBackgroundMusicPlaying());
}

TEST_P(AudioEngineTest, DecodableFixturesPlayWithoutComplaint) {
    struct Fixture {
        const char* name;
        // Returns whether the file could be made. The MP3 needs an outside encoder, while the WAVE
        // case simply returns true after writing.
        std::function<bool(const fs::path&)> write;
    };
    const Fixture fixtures[] = {
        {"tone.wav", [](const fs::path& p) { return writeWav(p, 40), true; }},
        {"tone.mp3", [](const fs::path& p) { return writeMp3(p); }},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        if (!f.write(dir / f.name)) {
            ADD_FAILURE() << "lame is missing (scripts/install-deps.sh installs it)";
            // Fails the test but goes on, so the remaining fixtures are still tried.
            continue;
        }
        LogCapture logs;
        engine->preloadBackgroundMusic(f.name);
        engine->playBackgroundMusic(f.name, true);
        EXPECT_TRUE(engine->isBackgroundMusicPlaying());
        engine->preloadEffect(f.name);
        // Other values than the 1, 0, 1 of the session above, which must be accepted without a
        // line in the log.
        unsigned int id = engine->playEffect(f.name, true, 1.5f, -0.5f, 0.5f);
        EXPECT_TRUE(engine->getBackend()->isEffectPlaying(id));
        // Unloaded while the effect is still looping, and stopped only afterwards: that order must
        // not cause a complaint either.
        engine->unloadEffect(f.name);
        engine->stopAllEffects();
        engine->stopBackgroundMusic(true);
        // Compares with an empty list instead of counting, so a failure prints the lines that were
        // logged.
        EXPECT_EQ(logs.lines, std::vector<std::string>{});
    }
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P(Backends, AudioEngineTest, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
