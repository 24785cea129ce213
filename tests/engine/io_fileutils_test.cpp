#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "io_test_util.h"
#include "lace/lace.h"

using namespace lace;
using iotest::LogRecorder;
using iotest::ScratchDir;

namespace {

class IoFileUtils : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->reset(); }
    void TearDown() override {
        EXPECT_TRUE(Trace::close());
        FileUtils::getInstance()->reset();
    }
    FileUtils* fu = FileUtils::getInstance();
};

// Creates missing parent folders first, so a test can ask for b/sub/w.png in one step. The default
// text "x" is what SearchPathsAreTriedInOrderThenTheRoot reads back at its end.
void makeFile(const std::string& path, const std::string& text = "x") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    iotest::writeText(path, text);
}

// Looks only at the direct entries of dir, not at subfolders. An empty result after a write, good
// or failed, means its temporary file was renamed or removed.
std::vector<std::string> leftovers(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp.") != std::string::npos)
            names.push_back(e.path().filename().string());
    return names;
}

}  // namespace

// A name is looked up under each search path in order, then under the root itself.
TEST_F(IoFileUtils, SearchPathsAreTriedInOrderThenTheRoot) {
    // The second folder lies outside the root, so a hit there can only come from an absolute
    // search path or an absolute name.
    ScratchDir root, elsewhere;
    makeFile(root / "a/x.png");
    makeFile(root / "b/x.png");
    makeFile(root / "b/y.png");
    makeFile(root / "b/sub/w.png");
    makeFile(root / "x.png");
    makeFile(root / "z.png");
    makeFile(elsewhere / "y.png");
    makeFile(elsewhere / "abs.png");
    fu->setResourceRoot(root.path());
    // Three spellings on purpose: without a slash, with one, and absolute. The expected paths hold
    // exactly one slash at the joint, so "b/" must not give "b//y.png".
    fu->setSearchPaths({"a", "b/", elsewhere.path()});
    EXPECT_EQ(fu->getSearchPaths().size(), 3u);

    // The same name exists in several folders, so the expected path tells which one won: x.png is
    // in a, b and the root, y.png in b and elsewhere.
    struct Case {
        std::string name;
        std::string expected;  // "" = not found
    } cases[] = {
        {"x.png", root / "a/x.png"},         // first search path wins over later ones and the root
        {"y.png", root / "b/y.png"},         // second before an absolute third
        {"abs.png", elsewhere / "abs.png"},  // an absolute search path is used as it stands
        {"sub/w.png", root / "b/sub/w.png"},
        {"z.png", root / "z.png"},                   // the root itself last
        {elsewhere / "y.png", elsewhere / "y.png"},  // absolute names stay as they are
        {"missing.png", ""},
        {elsewhere / "missing.png", ""},
        {"a", ""},  // a folder is not a file
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so that a "not found" line from an earlier name cannot
        // satisfy this one.
        LogRecorder logs;
        EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected);
        // Both calls must agree: a name exists exactly when it resolves to a path.
        EXPECT_EQ(fu->isFileExist(c.name), !c.expected.empty());
        if (c.expected.empty()) {
            EXPECT_TRUE(logs.hasAll({"not found", c.name})) << logs.joined();
        }
    }

    // Setting the list replaces the old one. x.png was found in a/ before, so an answer remembered
    // from the old order would show up here as a wrong path.
    fu->setSearchPaths({"b", "a"});
    EXPECT_EQ(fu->fullPathForFilename("x.png"), root / "b/x.png");
    // The flag puts the path at the front: a/ is already last in the list, and only a place ahead
    // of b/ makes a/x.png win.
    fu->addSearchPath("a", true);
    EXPECT_EQ(fu->fullPathForFilename("x.png"), root / "a/x.png");
    EXPECT_EQ(fu->getStringFromFile("x.png"), "x");
}

// A root given relative to the working folder (orvanta --assets build/Resources) resolves
// to absolute paths, which read as they stand.
TEST_F(IoFileUtils, RelativeRootGivesPathsThatResolveAgain) {
    ScratchDir root;
    makeFile(root / "button/b.png", "button");
    // The working folder belongs to the whole process, so it is saved here and restored before the
    // checks.
    std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(root.path());
    // "." means the scratch folder only while the process stands in it, so the root has to be tied
    // to that place now.
    fu->setResourceRoot(".");
    fu->setSearchPaths({"button"});
    std::string full = fu->fullPathForFilename("b.png");
    // Moving away before the checks is the point of the test: a path still relative to the scratch
    // folder would no longer resolve.
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(FileUtils::isAbsolutePath(full)) << full;
    EXPECT_EQ(fu->fullPathForFilename(full), full);
    // This lookup starts from the bare name after the move, so the root and its search path must
    // still work, not only the path computed earlier.
    EXPECT_EQ(fu->getStringFromFile("b.png"), "button");
}

// The slash matters because callers append a file name directly, as the last check here does.
// Given with or without it, the stored path ends in exactly one.
TEST_F(IoFileUtils, WritablePathEndsWithSlashAndIsCreated) {
    ScratchDir dir;
    EXPECT_TRUE(fu->setWritablePath(dir / "deep/er"));
    EXPECT_EQ(fu->getWritablePath(), dir / "deep/er/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "deep/er"));

    EXPECT_TRUE(fu->setWritablePath(dir / "other/"));
    EXPECT_EQ(fu->getWritablePath(), dir / "other/");

    // Below a regular file nothing can be created: reported, and writes there fail.
    makeFile(dir / "plain");
    LogRecorder logs;
    EXPECT_FALSE(fu->setWritablePath(dir / "plain/data"));
    // The refused path is still stored, slash included. The setter's return value and the log line
    // are thus the only signs of failure before a write fails.
    EXPECT_EQ(fu->getWritablePath(), dir / "plain/data/");
    EXPECT_TRUE(logs.hasAll({"writable folder", "plain/data"})) << logs.joined();
    EXPECT_FALSE(fu->writeStringToFile("x", fu->getWritablePath() + "f.txt"));
}

// Covers text with an entity, numbers, booleans, a date, data, and nested and empty containers in
// one list. Types are compared as well as values where a conversion could hide a wrong type.
TEST_F(IoFileUtils, PropertyListsBecomeValueMaps) {
    ScratchDir dir;
    iotest::writeText(dir / "all.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>name</key><string>veil &amp; gloves</string>
    <key>count</key><integer>-42</integer>
    <key>scale</key><real>0.27</real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>when</key><date>2026-01-01T00:00:00Z</date>
    <key>blob</key><data>
        aGVs
        bG8=
    </data>
    <key>list</key><array><integer>1</integer><string>two</string><dict><key>k</key><real>3.5</real></dict></array>
    <key>empty</key><dict/>
    <key>blank</key><string></string>
</dict>
</plist>)");
    LogRecorder logs;
    ValueMap m = fu->getValueMapFromFile(dir / "all.plist");
    // A valid list must load silently; the broken ones in the next test are told apart by their
    // log line.
    EXPECT_TRUE(logs.lines.empty()) << logs.joined();
    // Ten counts the top-level keys only; "k" sits in the map inside the list. It is checked
    // before the lookups by key, so a dropped entry fails here first.
    ASSERT_EQ(m.size(), 10u);
    EXPECT_EQ(m["name"].asString(), "veil & gloves");
    EXPECT_EQ(m["count"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(m["count"].asInt(), -42);
    EXPECT_EQ(m["scale"].getType(), Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(m["scale"].asDouble(), 0.27);
    EXPECT_EQ(m["yes"], Value(true));
    EXPECT_EQ(m["no"], Value(false));
    EXPECT_EQ(m["when"].asString(), "2026-01-01T00:00:00Z");
    // Data stays base64 text and is not turned into bytes; only the line break and indentation go,
    // so "aGVs" and "bG8=" join to one string.
    EXPECT_EQ(m["blob"].asString(), "aGVsbG8=");
    const ValueVector& list = m["list"].asValueVector();
    // Fatal on purpose: the next lines index the list up to 2.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], Value(1));
    EXPECT_EQ(list[1], Value("two"));
    EXPECT_DOUBLE_EQ(list[2].asValueMap().at("k").asDouble(), 3.5);
    // An empty dict must arrive as a map without entries, not as a missing or null value.
    EXPECT_EQ(m["empty"].getType(), Value::Type::MAP);
    EXPECT_EQ(m["blank"], Value(""));
}

// Any error, at whatever depth, gives up the whole list: deep_error.plist fails two containers
// down, and still no partial map comes back.
TEST_F(IoFileUtils, BrokenPropertyListsGiveAnEmptyMapAndALogLine) {
    ScratchDir dir;
    struct Case {
        std::string name;
        std::string text;
    };
    std::vector<Case> cases = {
        {"unclosed.plist", "<plist><dict><key>a</key><string>b</string></dict>"},
        {"garbage.plist", "\x01\x02 not xml at all"},
        {"empty.plist", ""},
        {"binary.plist", "bplist00\xd1\x01\x02"},
        {"no_dict.plist", "<plist><array/></plist>"},
        {"no_plist.plist", "<dict><key>a</key><true/></dict>"},
        {"key_without_value.plist", "<plist><dict><key>a</key></dict></plist>"},
        {"two_keys.plist", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>"},
        {"value_without_key.plist", "<plist><dict><true/></dict></plist>"},
        {"bad_integer.plist", "<plist><dict><key>a</key><integer>12x</integer></dict></plist>"},
        {"bad_real.plist", "<plist><dict><key>a</key><real>fast</real></dict></plist>"},
        {"unknown.plist", "<plist><dict><key>a</key><colour>red</colour></dict></plist>"},
        {"deep_error.plist",
         "<plist><dict><key>a</key><array><dict><key>b</key></dict></array></dict></plist>"},
    };
    // Well formed, with 100000 arrays inside one another, so its depth is the only ground for
    // refusing it. A parser that calls itself once per level without a limit could run out of
    // stack here.
    std::string deep = "<plist><dict><key>a</key>";
    for (int i = 0; i < 100000; ++i)
        deep += "<array>";
    for (int i = 0; i < 100000; ++i)
        deep += "</array>";
    deep += "</dict></plist>";
    cases.push_back({"deep.plist", deep});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iotest::writeText(dir / c.name, c.text);
        LogRecorder logs;
        EXPECT_TRUE(fu->getValueMapFromFile(dir / c.name).empty());
        EXPECT_TRUE(logs.hasAll({"broken property list", c.name})) << logs.joined();
    }
    // A missing file gives an empty map too, but its log line only has to name the file, not call
    // it broken.
    LogRecorder logs;
    EXPECT_TRUE(fu->getValueMapFromFile(dir / "missing.plist").empty());
    EXPECT_TRUE(logs.hasAll({"missing.plist"})) << logs.joined();
}

// The new file takes the old one's place whole: a reader that opened the old one before
// keeps reading it as it was (a write into the old file would change what it reads).
TEST_F(IoFileUtils, AtomicWriteReplacesTheFileAndLeavesNothingBehind) {
    ScratchDir dir;
    std::string path = dir / "pic.png";
    ASSERT_TRUE(fu->writeStringToFile("first", path));
    EXPECT_EQ(fu->getStringFromFile(path), "first");
    const int before = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(before, 0);
    ASSERT_TRUE(fu->writeStringToFile("second, longer", path));
    EXPECT_EQ(fu->getStringFromFile(path), "second, longer");
    char old[32] = {};
    EXPECT_EQ(::pread(before, old, sizeof old, 0), 5);
    EXPECT_EQ(std::string(old), "first");
    ::close(before);
    ASSERT_TRUE(fu->writeStringToFile("", path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

// Another reader opening the file at any moment of a write finds the old file or the new one,
// whole: never no file, nor a part of one. Large files written over and over while it reads.
TEST_F(IoFileUtils, AReaderDuringAWriteFindsTheOldOrTheNewFileWhole) {
    ScratchDir dir;
    const std::string path = dir / "womanCache.png";
    const std::string a(1 << 21, 'a'), b((1 << 21) + 4096, 'b');
    ASSERT_TRUE(fu->writeStringToFile(a, path));
    std::atomic<bool> writing{true};
    std::atomic<int> reads{0};
    int bad = 0;
    std::string first;  // the first wrong read, for the message
    std::thread reader([&] {
        std::vector<char> buf(b.size() + 1);
        while (writing.load()) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                if (bad++ == 0) first = std::string("no file: ") + std::strerror(errno);
                continue;
            }
            size_t got = 0;
            for (ssize_t n; (n = ::read(fd, buf.data() + got, buf.size() - got)) > 0;)
                got += static_cast<size_t>(n);
            ::close(fd);
            const std::string_view text(buf.data(), got);
            if (text != a && text != b && bad++ == 0)
                first = std::to_string(got) + " bytes, neither file";
            ++reads;
        }
    });
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(fu->writeStringToFile(i % 2 ? a : b, path));
    writing = false;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(bad, 0) << "the first: " << first;
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

// A full disk (here: a file size limit) makes the write fail: the old file stays whole,
// the temporary file is gone and a log line says why.
TEST_F(IoFileUtils, FailedWriteKeepsTheOldFile) {
    ScratchDir dir;
    std::string path = dir / "womanCache.png";
    ASSERT_TRUE(fu->writeStringToFile("old picture", path));

    // 256 KiB against a limit of 64 KiB: the write starts normally and fails partway, the case in
    // which writing straight into the target would ruin it.
    std::vector<unsigned char> big(256 * 1024, 0xAB);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit goes down. The hard limit stays, so a process without special rights can
    // raise the soft one again afterwards.
    small.rlim_cur = 64 * 1024;
    // By default the kernel ends a process that passes the limit with SIGXFSZ. With the signal
    // ignored, the write call returns an error instead, and that error is what the test needs.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogRecorder logs;
    bool ok = fu->writeDataToFile(big, path);
    // Restored before any check, because the limit would hit whatever the process writes next,
    // other tests included.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(logs.hasAll({"cannot write", "womanCache.png", "old file is kept"}))
        << logs.joined();
    EXPECT_EQ(fu->getStringFromFile(path), "old picture");
    EXPECT_TRUE(leftovers(dir.path()).empty());

    // A folder that does not exist: refused the same way.
    LogRecorder logs2;
    EXPECT_FALSE(fu->writeStringToFile("x", dir / "nowhere/file.txt"));
    EXPECT_TRUE(logs2.hasAll({"cannot write", "nowhere/file.txt"})) << logs2.joined();
    // The target is a folder: the rename fails and the folder stays.
    std::filesystem::create_directories(dir / "folder");
    // The temporary file can be written here, as its folder exists; the failure comes only at the
    // rename, so the cleanup after that step is tested too.
    EXPECT_FALSE(fu->writeStringToFile("x", dir / "folder"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

// A picture save goes through the same atomic write.
TEST_F(IoFileUtils, FailedPictureSaveKeepsTheOldPicture) {
    ScratchDir dir;
    std::string path = dir / "cakeCache.png";
    // 300 x 300 pixels of 4 bytes are 360000 bytes. As noise barely compresses, the PNG stays far
    // above the 16 KiB limit set below.
    std::vector<unsigned char> px(300 * 300 * 4);
    std::mt19937 rng(7);  // noise: the file cannot shrink below the limit
    for (auto& b : px)
        b = uint8_t(rng());
    auto* image = new Image();
    ASSERT_TRUE(image->initWithRawData(px.data(), 300, 300));
    ASSERT_TRUE(fu->writeStringToFile("old picture", path));
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = image->saveToFile(path, false);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    image->release();
    EXPECT_FALSE(ok);
    // Compared inside EXPECT_TRUE, so a failure does not print the bytes of a picture into the
    // test output.
    EXPECT_TRUE(fu->getStringFromFile(path) == "old picture");
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

// Writes and deletes in the data and storage folders leave trace rows with relative paths.
TEST_F(IoFileUtils, WritesAndDeletesAreTraced) {
    ScratchDir dir, outside;
    ASSERT_TRUE(fu->setWritablePath(dir / "data"));
    fu->setStorageRoot(dir / "sd");
    std::filesystem::create_directories(dir / "sd/Orvanta/fav");
    ASSERT_TRUE(Trace::open(dir / "trace.jsonl"));
    Trace::setFrame(7);
    std::string data = fu->getWritablePath();
    EXPECT_TRUE(fu->writeStringToFile("a", data + "womanCache.png"));
    EXPECT_TRUE(fu->writeStringToFile("b", dir / "sd/Orvanta/fav/123.png"));
    EXPECT_TRUE(fu->removeFile(data + "womanCache.png"));
    EXPECT_TRUE(fu->removeFile(data + "cakeCache.png"));  // missing: no error, still traced
    EXPECT_FALSE(fu->writeStringToFile("c", data + "nofolder/x.png"));
    EXPECT_TRUE(fu->writeStringToFile("d", outside / "shot.png"));  // not the game's files
    auto* image = new Image();
    unsigned char px[4] = {1, 2, 3, 4};
    ASSERT_TRUE(image->initWithRawData(px, 1, 1));
    EXPECT_TRUE(image->saveToFile(data + "cardCache.png", false));
    image->release();
    EXPECT_TRUE(Trace::close());

    std::vector<std::string> rows;
    std::istringstream in(fu->getStringFromFile(dir / "trace.jsonl"));
    for (std::string line; std::getline(in, line);)
        if (line.find("\"kind\":\"file\"") != std::string::npos) rows.push_back(line);
    std::vector<std::string> expected = {
        R"({"frame":7,"kind":"file","op":"write","dir":"data","path":"womanCache.png","ok":true})",
        R"({"frame":7,"kind":"file","op":"write","dir":"storage","path":"Orvanta/fav/123.png","ok":true})",
        R"({"frame":7,"kind":"file","op":"delete","dir":"data","path":"womanCache.png","existed":true})",
        R"({"frame":7,"kind":"file","op":"delete","dir":"data","path":"cakeCache.png","existed":false})",
        R"({"frame":7,"kind":"file","op":"write","dir":"data","path":"nofolder/x.png","ok":false})",
        R"({"frame":7,"kind":"file","op":"write","dir":"data","path":"cardCache.png","ok":true})",
    };
    EXPECT_EQ(rows, expected);
    EXPECT_FALSE(std::filesystem::exists(data + "womanCache.png"));
}

// The change listener hears each file of the game's own that a write replaced or a delete
// removed; failed writes, deletes of missing files and files elsewhere change nothing it keeps.
TEST_F(IoFileUtils, ChangeListenerHearsTheGamesOwnFilesThatChanged) {
    ScratchDir dir, outside;
    ASSERT_TRUE(fu->setWritablePath(dir / "data"));
    fu->setStorageRoot(dir / "sd");
    std::filesystem::create_directories(dir / "sd/Orvanta");
    std::vector<std::string> heard;
    fu->setChangeListener([&](const std::string& path) { heard.push_back(path); });
    std::string data = fu->getWritablePath();
    EXPECT_TRUE(fu->writeStringToFile("a", data + "UserDefault.xml"));
    EXPECT_TRUE(fu->writeStringToFile("b", dir / "sd/Orvanta/1.jpg"));
    EXPECT_FALSE(fu->writeStringToFile("c", data + "nofolder/x.png"));
    EXPECT_TRUE(fu->writeStringToFile("d", outside / "shot.png"));
    EXPECT_TRUE(fu->removeFile(data + "cakeCache.png"));  // was not there
    EXPECT_TRUE(fu->removeFile(dir / "sd/Orvanta/1.jpg"));
    auto* image = new Image();
    unsigned char px[4] = {1, 2, 3, 4};
    ASSERT_TRUE(image->initWithRawData(px, 1, 1));
    EXPECT_TRUE(image->saveToFile(data + "womanCache.png", false));
    image->release();
    std::vector<std::string> expected = {data + "UserDefault.xml", dir / "sd/Orvanta/1.jpg",
                                         dir / "sd/Orvanta/1.jpg", data + "womanCache.png"};
    EXPECT_EQ(heard, expected);

    fu->setChangeListener(nullptr);
    EXPECT_TRUE(fu->writeStringToFile("e", data + "UserDefault.xml"));
    EXPECT_EQ(heard.size(), expected.size());
}

// The sweep of temporary files: what dead writers left goes, a live writer's recent one
// stays (a second run on the same folder), as does this process's own; names that only
// look alike are not touched.
TEST_F(IoFileUtils, StaleTemporaryFilesOfDeadWritersAreSwept) {
    ScratchDir dir;
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string self = std::to_string(getpid()), other = "1",  // pid 1 is always alive
        gone = std::to_string(dead);
    struct Case {
        std::string name;
        int ageSeconds;
        bool swept;
    } cases[] = {
        {"womanCache.png.tmp." + gone + ".0", 0, true},
        {"UserDefault.xml.tmp." + gone + ".17", 0, true},
        {"cakeCache.png.tmp." + other + ".3", 0, false},    // in flight elsewhere
        {"cakeCache.png.tmp." + other + ".4", 3600, true},  // no write takes an hour
        {"cardCache.png.tmp." + self + ".5", 3600, false},  // ours: maybe in flight
        {"notes.tmp.txt", 3600, false},
        {"manCache.png.tmp." + gone, 0, false},  // no counter
        {"manCache.png.tmp.12x.3", 0, false},
        {"manCache.png.tmp.0" + gone + ".3", 0, false},  // not a pid as it is written
        {"manCache.png.tmp.+" + gone + ".3", 0, false},
        {"manCache.png.tmp." + gone + ".07", 0, false},
        {"manCache.png", 0, false},
    };
    for (const Case& c : cases) {
        makeFile(dir / c.name);
        auto when =
            std::filesystem::file_time_type::clock::now() - std::chrono::seconds(c.ageSeconds);
        std::filesystem::last_write_time(dir / c.name, when);
    }
    int swept = 0;
    for (const Case& c : cases)
        swept += c.swept;
    EXPECT_EQ(fu->removeStaleTempFilesIn(dir.path()), swept);
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.swept) << c.name;

    // One target's sweep takes only that target's, by the same rule.
    makeFile(dir / ("womanCache.png.tmp." + gone + ".1"));
    makeFile(dir / ("womanCache.png.bak.tmp." + gone + ".1"));
    fu->removeStaleTempFiles(dir / "womanCache.png");
    EXPECT_FALSE(std::filesystem::exists(dir / ("womanCache.png.tmp." + gone + ".1")));
    EXPECT_TRUE(std::filesystem::exists(dir / ("womanCache.png.bak.tmp." + gone + ".1")));
    EXPECT_TRUE(std::filesystem::exists(dir / ("cakeCache.png.tmp." + other + ".3")));

    // Told which targets are its own, the sweep leaves every other writer's alone.
    makeFile(dir / ("1234.png.tmp." + gone + ".1"));
    makeFile(dir / ("my photo.tmp." + gone + ".1"));
    EXPECT_EQ(fu->removeStaleTempFilesIn(
                  dir.path(), [](const std::string& target) { return target == "1234.png"; }),
              1);
    EXPECT_FALSE(std::filesystem::exists(dir / ("1234.png.tmp." + gone + ".1")));
    EXPECT_TRUE(std::filesystem::exists(dir / ("my photo.tmp." + gone + ".1")));
}

// A new file never replaces what has its name: a file, a folder, a link (whose target keeps
// its bytes) or a FIFO stays as it was and the write says Taken; a free name is written.
TEST_F(IoFileUtils, ANewFileTakesOnlyAFreeName) {
    ScratchDir dir;
    makeFile(dir / "victim.txt", "the user's");
    makeFile(dir / "file.png", "old");
    std::filesystem::create_directories(dir / "folder.png");
    std::filesystem::create_symlink("victim.txt", dir / "link.png");
    std::filesystem::create_symlink("nowhere.txt", dir / "dangling.png");
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0644), 0);
    struct Case {
        const char* name;
        FileUtils::Placed placed;
    } cases[] = {
        {"free.png", FileUtils::Placed::Written},   {"file.png", FileUtils::Placed::Taken},
        {"folder.png", FileUtils::Placed::Taken},   {"link.png", FileUtils::Placed::Taken},
        {"dangling.png", FileUtils::Placed::Taken}, {"fifo.png", FileUtils::Placed::Taken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fu->writeDataToNewFile(std::vector<unsigned char>{'n', 'e', 'w'}, dir / c.name),
                  c.placed);
    }
    EXPECT_EQ(iotest::readBytes(dir / "free.png"), (std::vector<unsigned char>{'n', 'e', 'w'}));
    EXPECT_EQ(iotest::readBytes(dir / "file.png"), (std::vector<unsigned char>{'o', 'l', 'd'}));
    EXPECT_EQ(iotest::readBytes(dir / "victim.txt").size(), 10u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.png"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.txt"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.png"));
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}

// Two processes writing the same new names at once: each name goes to exactly one of them,
// and holds that one's bytes whole.
TEST_F(IoFileUtils, TwoWritersNeverBothTakeOneName) {
    ScratchDir dir;
    const int names = 60;
    int pipes[2][2];
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        ASSERT_EQ(::pipe(pipes[w]), 0);
        children[w] = fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            ::close(pipes[w][0]);
            const std::vector<unsigned char> bytes(20000, static_cast<unsigned char>('A' + w));
            std::string won;
            for (int i = 0; i < names; ++i) {
                const std::string path = dir / (std::to_string(i) + ".png");
                won += fu->writeDataToNewFile(bytes, path) == FileUtils::Placed::Written ? '1' : '0';
            }
            (void)!::write(pipes[w][1], won.data(), won.size());
            _exit(0);
        }
        ::close(pipes[w][1]);
    }
    std::string won[2];
    for (int w = 0; w < 2; ++w) {
        char buffer[256];
        ssize_t n;
        while ((n = ::read(pipes[w][0], buffer, sizeof buffer)) > 0)
            won[w].append(buffer, static_cast<size_t>(n));
        ::close(pipes[w][0]);
        waitpid(children[w], nullptr, 0);
        ASSERT_EQ(won[w].size(), static_cast<size_t>(names));
    }
    for (int i = 0; i < names; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(won[0][i], won[1][i]);  // one, and only one, took it
        const std::vector<unsigned char> got = iotest::readBytes(dir / (std::to_string(i) + ".png"));
        const unsigned char winner = won[0][i] == '1' ? 'A' : 'B';
        EXPECT_EQ(got, std::vector<unsigned char>(20000, winner));
    }
}

namespace {

// A host whose files come later: the listed ones are on their way; waiting for one makes it
// (as a page writes a file once its part of the pack has arrived).
class LateFiles : public FileUtils::Arrivals {
public:
    std::set<std::string> onTheWay;
    std::vector<std::string> waited;
    bool onItsWay(const std::string& fullPath) const override {
        return onTheWay.count(fullPath) > 0;
    }
    void waitFor(const std::string& fullPath) override {
        waited.push_back(fullPath);
        makeFile(fullPath, "arrived");
        onTheWay.erase(fullPath);
    }
};

}  // namespace

// A file on its way counts where it will be: the search paths pick what they pick once every
// file has come, reading waits for it, asking whether it exists does not.
TEST_F(IoFileUtils, FilesOnTheirWayResolveWhereTheyWillBeAndReadsWaitForThem) {
    ScratchDir root;
    makeFile(root / "b/x.png", "later search path");
    makeFile(root / "b/here.png", "here");
    LateFiles late;
    late.onTheWay = {root / "a/x.png", root / "b/y.png", root / "abs.png"};
    fu->setResourceRoot(root.path());
    fu->setSearchPaths({"a", "b"});
    fu->setArrivals(&late);

    EXPECT_TRUE(fu->isFileExist("x.png"));
    EXPECT_TRUE(fu->isFileExist("y.png"));
    EXPECT_FALSE(fu->isFileExist("none.png"));
    EXPECT_TRUE(late.waited.empty());

    struct Case {
        std::string name, resolved, content;
    } cases[] = {
        {"x.png", root / "a/x.png", "arrived"},   // on its way in the first search path
        {"here.png", root / "b/here.png", "here"},  // here: no wait
        {root / "abs.png", root / "abs.png", "arrived"},
        {"none.png", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        late.waited.clear();
        EXPECT_EQ(fu->fullPathForFilename(c.name), c.resolved);
        EXPECT_EQ(fu->getStringFromFile(c.name), c.content);
        bool waits = c.content == "arrived";
        EXPECT_EQ(late.waited, waits ? std::vector<std::string>{c.resolved}
                                     : std::vector<std::string>{});
    }
    fu->setArrivals(nullptr);
    EXPECT_FALSE(fu->isFileExist("y.png"));
}
