// The host bridge's desktop form, the album copies and the file operations under them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FileUtility.h"
#include "codebase/core/platform/systemfunction/SystemBridge.h"
#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"
#include "desktop/bridges/SystemFunctionManager_Desktop.h"
#include "game_test_util.h"
#include "lace/lace.h"

namespace {

namespace fs = std::filesystem;

// Gives a test its own scratch tree, a freshly installed desktop bridge and an open trace file,
// and undoes this afterwards. The bridge, the file utilities, the trace and the clock are
// process-wide, so a test may change or destroy them and leave the restoring to TearDown. Tests
// act through SystemBridge first and read the trace last.
class BridgeTest : public ::testing::Test {
protected:
    // reset() comes before the new paths so that those of an earlier test do not carry over, and
    // both folders exist before the file utilities are pointed at them.
    void SetUp() override {
        fs::create_directories(_dir / "storage");
        fs::create_directories(_dir / "data");
        lace::FileUtils* files = lace::FileUtils::getInstance();
        files->reset();
        ASSERT_TRUE(files->setWritablePath(_dir / "data"));
        files->setStorageRoot(_dir / "storage");
        SystemFunctionManager::install(new SystemFunctionManager_Desktop());
        ASSERT_TRUE(lace::Trace::open(_dir / "trace.jsonl"));
    }
    // Closing the trace and destroying the bridge must both work a second time: traceRows has
    // often closed the trace already, and two tests destroy the bridge themselves. The clock is
    // put back because a virtual time would otherwise stay in force for later tests.
    void TearDown() override {
        EXPECT_TRUE(lace::Trace::close());
        SystemFunctionManager::destroyInstance();
        lace::Clock::useSystemClock();
        lace::FileUtils::getInstance()->reset();
    }
    // Closes the trace before reading it, so call it only after the actions to be checked. Rows
    // are picked by plain text search, which relies on the trace writing "kind":"host" with no
    // spaces; they come back in file order.
    std::vector<std::string> traceRows(const std::string& kind) {
        EXPECT_TRUE(lace::Trace::close());
        std::vector<std::string> rows;
        for (const auto& line : gametest::readLines(_dir / "trace.jsonl"))
            if (line.find("\"kind\":\"" + kind + "\"") != std::string::npos) rows.push_back(line);
        return rows;
    }
    // A 4 x 4 picture of four bytes a pixel, all 200: enough to be encoded and recognised by its
    // size when read back.
    lace::RefPtr<lace::Image> picture() {
        std::vector<unsigned char> rgba(4 * 4 * 4, 200);
        lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
        EXPECT_TRUE(image->initWithRawData(rgba.data(), 4, 4));
        return image;
    }
    // Ends in a slash, so a test can append a relative name directly.
    std::string storage() const { return _dir / "storage/"; }

    gametest::ScratchDir _dir;
};

bool contains(const std::string& row, const std::string& part) {
    return row.find(part) != std::string::npos;
}

}  // namespace

TEST_F(BridgeTest, DesktopFormTracesWhatADeviceWouldShow) {
    // The bridge reports the storage folder without the closing slash that storage() adds.
    EXPECT_EQ(SystemBridge::getSDCardPath(), storage().substr(0, storage().size() - 1));
    SystemBridge::showMoreGame();
    SystemBridge::showNewsPopup(3);
    SystemBridge::refreshDCIM(storage() + "Orvanta/1.jpg");
    auto rows = traceRows("host");
    // Three rows for four calls: asking for the path leaves none. The count is asserted because
    // the rows are indexed next.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(contains(rows[0], "\"op\":\"showMoreGame\""));
    EXPECT_TRUE(contains(rows[1], "\"op\":\"newsPopup\""));
    EXPECT_TRUE(contains(rows[2], "\"op\":\"refreshDCIM\""));
    // The traced path is relative to the storage folder, so the row does not depend on where the
    // scratch folder lies.
    EXPECT_TRUE(contains(rows[2], "\"path\":\"Orvanta/1.jpg\""));
}

// With no instance installed, the path comes back empty and each call logs its own failure
// message, while no host row reaches the trace.
TEST_F(BridgeTest, WithoutABridgeEveryCallIsALogLineAndNothingElse) {
    SystemFunctionManager::destroyInstance();
    gametest::LogRecorder log;
    EXPECT_EQ(SystemBridge::getSDCardPath(), "");
    SystemBridge::showMoreGame();
    SystemBridge::refreshDCIM("/x.jpg");
    SystemBridge::showNewsPopup();
    EXPECT_TRUE(log.has("SystemFunctionManager::getSdCardPath() failed!"));
    EXPECT_TRUE(log.has("SystemFunctionManager::showMoreGame() failed!"));
    EXPECT_TRUE(log.has("SystemFunctionManager::refreshDCIM() failed!"));
    EXPECT_TRUE(log.has("SystemFunctionManager::showNewsPopup() failed!"));
    EXPECT_TRUE(traceRows("host").empty());
}

// The three saves ask for the same 32-bit name. The first gets stamp, the second finds it taken
// and gets stamp + 1, and the third, a full wrap later, steps over both to stamp + 2.
TEST_F(BridgeTest, AlbumCopiesInOneMillisecondAreBothKept) {
    const int64_t epoch = 1767225600000LL;  // wraps to 1,131,975,680 - 2^32 ... as int32
    lace::Clock::useVirtualClock(epoch);
    // The low 32 bits of the clock: 1767225600000 - 411 x 2^32 = 1994041344. That is below 2^31,
    // so the signed cast yields the same digits as an unsigned name.
    const long stamp = static_cast<int32_t>(static_cast<uint32_t>(epoch));
    std::vector<bool> results;
    auto done = [&](bool ok) { results.push_back(ok); };
    // The temporary picture lives only until the end of this statement, so the pointer is good for
    // the call and no longer.
    SystemBridge::saveToAlbum(picture().get(), done, "Orvanta");
    SystemBridge::saveToAlbum(picture().get(), done, "Orvanta");
    // 2^32 ms later the 32-bit name comes round again: still no overwrite.
    lace::Clock::useVirtualClock(epoch + (int64_t(1) << 32));
    SystemBridge::saveToAlbum(picture().get(), done, "Orvanta");
    // Read straight after the calls with no waiting, so each result must have been delivered by
    // then.
    EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
    for (long n : {stamp, stamp + 1, stamp + 2})
        EXPECT_TRUE(
            FileUtility::isFile((storage() + "Orvanta/" + std::to_string(n) + ".jpg").c_str()))
            << n;
    auto rows = traceRows("host");
    ASSERT_EQ(rows.size(), 3u);
    // The second row must carry the name actually written, not the taken one that was tried first.
    EXPECT_TRUE(contains(rows[1], "\"path\":\"Orvanta/" + std::to_string(stamp + 1) + ".jpg\""));
    // Each copy is a real JPEG of the picture.
    lace::RefPtr<lace::Image> back = lace::adopt(new lace::Image());
    // The first copy is read after the later saves, so it also shows that they left it intact.
    EXPECT_TRUE(back->initWithImageFile(storage() + "Orvanta/" + std::to_string(stamp) + ".jpg"));
    EXPECT_EQ(back->getWidth(), 4);
}

// Names are the wrapped 32-bit clock as an unsigned number: never a leading minus, which
// every shell tool would read as an option.
TEST_F(BridgeTest, PictureNamesWrapAsUnsigned32BitValues) {
    // A clock value in milliseconds, the names already in the folder (a trailing slash makes a
    // folder instead of a file) and the name expected.
    struct Case {
        int64_t clock;
        std::vector<std::string> existing;
        std::string expected;
    };
    // The name is the clock modulo 2^32: 0x1ffffffff leaves 4294967295, and -508570288 +
    // 4294967296 gives 3786397008. Counting past a taken name wraps too, so with 4294967295 and 0
    // both taken the next is 1.
    const std::vector<Case> cases = {
        {1000, {}, "1000.jpg"},
        {0x7fffffffLL, {}, "2147483647.jpg"},
        {0x80000000LL, {}, "2147483648.jpg"},
        {0xffffffffLL, {}, "4294967295.jpg"},
        {0x1ffffffffLL, {}, "4294967295.jpg"},
        {-508570288LL, {}, "3786397008.jpg"},
        // Taken names count on, across the wrap too.
        {0x7fffffffLL, {"2147483647.jpg"}, "2147483648.jpg"},
        {0xffffffffLL, {"4294967295.jpg", "0.jpg"}, "1.jpg"},
        // A folder of that name is taken as well.
        {5, {"5.jpg/"}, "6.jpg"},
    };
    for (const Case& c : cases) {
        // A new folder for each row, or names made for one would count as taken in the next.
        gametest::ScratchDir dir;
        for (const auto& name : c.existing) {
            if (name.back() == '/')
                fs::create_directories(dir / name);
            else
                gametest::writeText(dir / name, "x");
        }
        EXPECT_EQ(SystemBridge::freePictureName(dir.path(), c.clock, ".jpg"), c.expected)
            << c.clock;
    }
}

// With no bridge the storage path is empty, and joining the album name to it would give a folder
// at the file system's root. The save must stop before that and still call back once, with false.
TEST_F(BridgeTest, WithoutAStoragePathNothingIsWrittenAtTheRoot) {
    SystemFunctionManager::destroyInstance();
    std::vector<bool> results;
    SystemBridge::saveToAlbum(
        picture().get(), [&](bool ok) { results.push_back(ok); }, "OrvantaTestAlbum");
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(fs::exists("/OrvantaTestAlbum"));
    EXPECT_TRUE(traceRows("host").empty());
}

TEST_F(BridgeTest, AFailedAlbumSaveIsReportedAsFailed) {
    // A regular file holds the album's name, so the folder cannot be created.
    gametest::writeText(storage() + "Orvanta", "a file where the folder should be");
    std::vector<bool> results;
    SystemBridge::saveToAlbum(
        picture().get(), [&](bool ok) { results.push_back(ok); }, "Orvanta");
    EXPECT_EQ(results, std::vector<bool>{false});
}

// --- FileUtility ------------------------------------------------------------------------

TEST(FileUtility, CreateDirectoryKeepsTheProcessMask) {
    gametest::ScratchDir dir;
    // umask has no plain getter: setting a value returns the previous one. The second call
    // therefore both reads the mask after createDirectory and restores the original, before an
    // assertion can leave the test early.
    mode_t old = ::umask(027);
    EXPECT_TRUE(FileUtility::createDirectory((dir / "a").c_str()));
    EXPECT_TRUE(FileUtility::createDirectory((dir / "a").c_str()));  // exists: fine
    mode_t now = ::umask(old);
    EXPECT_EQ(now, mode_t(027));  // left alone
    struct stat st;
    ASSERT_EQ(::stat((dir / "a").c_str(), &st), 0);
    // 0777 with the bits of 027 removed is 0750, so the folder's mode follows the process mask.
    EXPECT_EQ(st.st_mode & 0777, mode_t(0750));
    // Parents are not made; a file in the way is no directory.
    EXPECT_FALSE(FileUtility::createDirectory((dir / "b/c").c_str()));
    gametest::writeText(dir / "f", "x");
    EXPECT_FALSE(FileUtility::createDirectory((dir / "f").c_str()));
}

// One slash is put between folder and name unless the folder already ends in one; an empty folder
// counts as not ending in one, which gives "/1.png".
TEST(FileUtility, GetFilePathIsBounded) {
    EXPECT_EQ(FileUtility::getFilePath("/s/fav", "1.png"), "/s/fav/1.png");
    EXPECT_EQ(FileUtility::getFilePath("/s/fav/", "1.png"), "/s/fav/1.png");
    EXPECT_EQ(FileUtility::getFilePath("", "1.png"), "/1.png");
    // Long names that once overran a caller's buffer come back whole.
    std::string longDir(5000, 'd');
    // 5000 for the folder, 1 for the slash and 5 for "x.png".
    EXPECT_EQ(FileUtility::getFilePath(longDir.c_str(), "x.png").size(), 5006u);
}

// removeDir clears nested folders and files but keeps the folder it was given. A link inside is
// removed as an entry, and what it points to stays.
TEST(FileUtility, RemoveDirEmptiesTheFolderButNeverFollowsLinks) {
    gametest::ScratchDir dir;
    fs::create_directories(dir / "fav/thumbnail/deeper");
    gametest::writeText(dir / "fav/1.png", "x");
    gametest::writeText(dir / "fav/thumbnail/1.png", "x");
    gametest::writeText(dir / "fav/thumbnail/deeper/2.png", "x");
    gametest::writeText(dir / "outside.png", "keep me");
    fs::create_directories(dir / "outside_dir");
    gametest::writeText(dir / "outside_dir/keep.png", "keep me");
    fs::create_symlink(dir / "outside.png", dir / "fav/link.png");
    fs::create_directory_symlink(dir / "outside_dir", dir / "fav/linkdir");

    // Both targets exist, so false here means that isFile and isDir judge the link itself and not
    // its target.
    EXPECT_FALSE(FileUtility::isFile((dir / "fav/link.png").c_str()));
    EXPECT_FALSE(FileUtility::isDir((dir / "fav/linkdir").c_str()));
    EXPECT_TRUE(FileUtility::removeDir(dir / "fav"));
    EXPECT_TRUE(FileUtility::isDir((dir / "fav").c_str()));
    EXPECT_TRUE(fs::is_empty(dir / "fav"));
    // These would be gone if the removal had gone through either link.
    EXPECT_TRUE(FileUtility::isFile((dir / "outside.png").c_str()));
    EXPECT_TRUE(FileUtility::isFile((dir / "outside_dir/keep.png").c_str()));
    // A regular file is simply deleted; a missing folder cannot be opened.
    EXPECT_TRUE(FileUtility::removeDir(dir / "outside.png"));
    EXPECT_FALSE(fs::exists(dir / "outside.png"));
    EXPECT_FALSE(FileUtility::removeDir(dir / "nothing"));
}
