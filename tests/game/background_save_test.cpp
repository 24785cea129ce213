// Saves written on the engine's worker: a favorite, an album copy and the cake leave the same
// files, the same trace rows in the same order and the same notice whether the worker is
// paced to the frames (scripted runs) or runs beside them (a player's window); a write that
// fails still shows the one failure dialog and keeps what was stored; a read of the cake
// while its write is on its way gets the new picture, and a new game's clearing is not undone.
#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "ceremony_fixtures.h"

namespace {

class BackgroundSaveTest : public gametest::CeremonyFixture {
protected:
    // The trace only where no write is made to fail: a trace that cannot be written ends
    // the run.
    void traced() { ASSERT_TRUE(lace::Trace::open(tracePath())); }
    void TearDown() override {
        EXPECT_TRUE(lace::Trace::close());
        CeremonyFixture::TearDown();
    }
    std::string tracePath() const { return _dir / "trace.jsonl"; }
    // The trace's rows of the kinds a save leaves, from the mark on, without their frames and
    // with the clock's names as N.
    std::vector<std::string> rowsSince(size_t mark) const {
        std::ifstream in(tracePath());
        std::vector<std::string> rows;
        size_t n = 0;
        static const std::regex frame(R"(^\{"frame":\d+,)"), name(R"(/\d{6,}\.)");
        for (std::string line; std::getline(in, line); ++n) {
            if (n < mark) continue;
            if (line.find(R"("kind":"file")") == std::string::npos &&
                line.find(R"("kind":"host")") == std::string::npos &&
                line.find(R"("kind":"log")") == std::string::npos &&
                line.find(R"("kind":"label")") == std::string::npos)
                continue;
            rows.push_back(std::regex_replace(std::regex_replace(line, frame, "{"), name, "/N."));
        }
        return rows;
    }
    size_t mark() const {
        std::ifstream in(tracePath());
        size_t n = 0;
        for (std::string line; std::getline(in, line);)
            ++n;
        return n;
    }
    // Frames until the worker has told everything (at most ten seconds of waiting).
    void untilToldAll() {
        for (int i = 0; i < 10000 && !lace::Worker::isIdle(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            h().step();
        }
        ASSERT_TRUE(lace::Worker::isIdle());
    }
    // Yes on the open question, then frames until the save it starts (once the question has
    // closed) is told: its notice up.
    void yesAndTold() {
        h().wait(0.3);
        Dialog* d = dialog();
        ASSERT_NE(d, nullptr);
        const std::string question = textOf(d);
        press(d->getBtnYes());
        for (int i = 0; i < 10000 && (!dialog() || textOf(dialog()) == question); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            h().step();
        }
        untilToldAll();
        h().wait(0.3);
    }
    // OK on the notice once it has opened, and frames until it has gone.
    void dismiss() {
        h().wait(0.3);
        ASSERT_NE(dialog(), nullptr);
        press(dialog()->getBtnYes());
        for (int i = 0; i < 600 && dialog(); ++i)
            h().step();
        ASSERT_EQ(dialog(), nullptr);
    }
    lace::RenderTexture* plain(int w, int h, lace::Color4B c) {
        lace::RenderTexture* rt = lace::RenderTexture::create(w, h);
        rt->beginWithClear(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        rt->end();
        return rt;
    }
    static std::string bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::vector<std::string> stored() const { return filesUnder(storageDir()); }
    Button* menu(CeremonyLayer::MenuIndex index) const { return ceremony()->getMenuButton(index); }
};

struct Save {
    const char* what;
    CeremonyLayer::MenuIndex entry;  // or the cake when kMenuHome
    std::vector<std::string> rows;
    std::vector<std::string> files;  // under the storage, with the clock's names as N
};

// The notice's button.
#define OK_LABEL R"({"kind":"label","text":"OK","language":"en","fontSize":32.400001525878906,"fits":true})"

const std::vector<Save>& saves() {
    static const std::vector<Save> table = {
        {"favorite",
         CeremonyLayer::kMenuFavorite,
         {R"({"kind":"file","op":"write","dir":"storage","path":"Orvanta/fav/N.png","ok":true})",
          R"({"kind":"file","op":"write","dir":"storage","path":"Orvanta/fav/thumbnail/N.png","ok":true})",
          R"({"kind":"label","text":"Your picture has been added to your favorites","language":"en","fontSize":36,"fits":true})",
          OK_LABEL},
         {"Orvanta/fav/N.png", "Orvanta/fav/thumbnail/N.png"}},
        {"album copy",
         CeremonyLayer::kMenuAlbum,
         {R"({"kind":"file","op":"write","dir":"storage","path":"Orvanta/N.jpg","ok":true})",
          R"({"kind":"label","text":"Your Orvanta picture has been added to your album","language":"en","fontSize":36,"fits":true})",
          OK_LABEL,
          R"({"kind":"log","text":"host: refreshDCIM Orvanta/N.jpg"})",
          R"({"kind":"host","op":"refreshDCIM","path":"Orvanta/N.jpg"})"},
         {"Orvanta/N.jpg"}},
        {"cake",
         CeremonyLayer::kMenuHome,
         {R"({"kind":"file","op":"write","dir":"data","path":"cakeCache.png","ok":true})"},
         {}},
    };
    return table;
}

std::vector<std::string> named(std::vector<std::string> files) {
    static const std::regex name(R"(/\d{6,}\.)");
    for (std::string& f : files)
        f = std::regex_replace(f, name, "/N.");
    return files;
}

TEST_P(BackgroundSaveTest, EachSaveLeavesTheSameFilesRowsAndNoticePacedOrBesideTheFrames) {
    traced();
    makeCouple();
    openCeremony();
    for (bool paced : {true, false}) {
        for (const Save& save : saves()) {
            SCOPED_TRACE(std::string(save.what) + (paced ? ", paced" : ", beside the frames"));
            std::filesystem::remove_all(storageDir() + "/Orvanta");
            lace::Worker::setPaced(paced);
            h().step(2);  // a new millisecond
            size_t from = 0;
            if (save.entry == CeremonyLayer::kMenuHome) {
                from = mark();
                GameData::setCakePicture(plain(300, 400, {20, 180, 60, 255}));
                untilToldAll();
                Button* cake = GameData::getCakePicture();
                ASSERT_NE(cake, nullptr);
                EXPECT_EQ(cake->getTexture()->getContentSize(), lace::Size(300, 400));
            } else {
                press(menu(save.entry));
                h().wait(0.3);
                from = mark();
                yesAndTold();
                EXPECT_TRUE(inputOn());
                dismiss();
            }
            EXPECT_EQ(rowsSince(from), save.rows);
            EXPECT_EQ(named(stored()), save.files);
        }
    }
}

// A full storage: the save fails with the one message, and what was stored stays as it was,
// whether the worker runs paced or beside the frames.
TEST_P(BackgroundSaveTest, AFailedWriteOnTheWorkerShowsTheFailureAndKeepsWhatWasStored) {
    makeCouple();
    openCeremony();
    press(menu(CeremonyLayer::kMenuFavorite));
    yesAndTold();
    dismiss();
    const auto before = stored();
    ASSERT_EQ(before.size(), 2u);
    std::map<std::string, std::string> contents;
    for (const auto& f : before)
        contents[f] = bytesOf(storageDir() + "/" + f);
    for (bool paced : {true, false}) {
        for (CeremonyLayer::MenuIndex entry :
             {CeremonyLayer::kMenuFavorite, CeremonyLayer::kMenuAlbum}) {
            SCOPED_TRACE(std::to_string(entry) + (paced ? ", paced" : ", beside the frames"));
            lace::Worker::setPaced(paced);
            h().step(2);
            press(menu(entry));
            withFullStorage(4096, [&] { yesAndTold(); });
            EXPECT_EQ(textOf(dialog()),
                      "Pictrue was unable to be saved. Please check your device storage and try "
                      "again");
            dismiss();
            EXPECT_EQ(stored(), before);
            for (const auto& [f, bytes] : contents)
                EXPECT_EQ(bytesOf(storageDir() + "/" + f), bytes) << f;
        }
    }
}

// The cake read while its write is on the worker: the read waits, and gets the new picture;
// on a full data folder it gets the picture kept in memory, the old file stays whole and the
// failure is told once.
TEST_P(BackgroundSaveTest, TheCakeReadWhileItIsBeingWrittenIsTheNewOne) {
    makeCouple();
    openCeremony();
    lace::Worker::setPaced(true);
    GameData::setCakePicture(plain(200, 200, {200, 30, 30, 255}));
    const std::string cakeFile = dataDir() + "/cakeCache.png";
    const std::string oldCake = bytesOf(cakeFile);
    ASSERT_FALSE(oldCake.empty());
    lace::Worker::setPaced(false);
    struct Case {
        const char* what;
        size_t limit;  // file bytes allowed; 0: a full folder
        lace::Color4B colour;
        bool kept;
    } cases[] = {{"a folder with room", size_t(64) << 20, {20, 180, 60, 255}, true},
                 {"a full folder", 0, {30, 60, 200, 255}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = bytesOf(cakeFile);
        gametest::LogRecorder log;
        Button* cake = nullptr;
        withFullStorage(c.limit, [&] {
            GameData::setCakePicture(plain(300, 400, c.colour));
            cake = GameData::getCakePicture();
        });
        ASSERT_NE(cake, nullptr);
        EXPECT_EQ(cake->getTexture()->getContentSize(), lace::Size(300, 400));
        lace::RefPtr<lace::Image> pixels = lace::adopt(cake->getTexture()->newImage());
        ASSERT_TRUE(pixels);
        const unsigned char* p = pixels->getData() + (size_t(200) * 300 + 150) * 4;
        EXPECT_EQ(lace::Color4B(p[0], p[1], p[2], p[3]), c.colour);
        EXPECT_EQ(log.has("GameData: cannot write cakeCache.png"), !c.kept);
        if (c.kept) {
            lace::RefPtr<lace::Image> file = lace::adopt(new lace::Image());
            ASSERT_TRUE(file->initWithImageFile(cakeFile));
            EXPECT_EQ(file->getWidth(), 300);
        } else {
            EXPECT_EQ(bytesOf(cakeFile), before);  // the old file, whole
            EXPECT_EQ(textOf(dialog()),
                      "Pictrue was unable to be saved. Please check your device storage and try "
                      "again");
        }
    }
    // A new game while the cake is on its way: it is not written back after the clearing.
    GameData::setCakePicture(plain(300, 400, {20, 180, 60, 255}));
    GameData::clearData();
    untilToldAll();
    EXPECT_FALSE(std::filesystem::exists(cakeFile));
    EXPECT_EQ(GameData::getCakePicture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Phone, BackgroundSaveTest, ::testing::Values(lace::Size(1080, 1920)));

}  // namespace
