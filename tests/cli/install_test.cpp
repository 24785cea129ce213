// cmake --install as a packager runs it: into a temporary prefix, then moved elsewhere, and
// the moved program run headless without --assets.
#include <gtest/gtest.h>

#include <cstdio>

#include "Run.h"
#include "lace/lace.h"

using namespace clitest;

namespace {

// Runs a shell command and returns what it printed, with stderr folded into the same text so that
// a failed check can show the tool's own message.
std::string commandOutput(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    // Read to the end before pclose: a child with more output than the pipe holds would otherwise
    // block.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int rc = ::pclose(p);
    // pclose gives a wait status, not an exit code: an exit with 3 is unpacked to 3, and death by
    // a signal becomes -1.
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

}  // namespace

TEST(Install, AMovedInstallRunsAndFindsItsLibrariesAndAssets) {
    std::string dir = freshDir("install");
    int status = -1;
    std::string log = commandOutput(std::string(ORVANTA_CMAKE) + " --install '" +
                                        ORVANTA_BUILD_DIR + "' --prefix '" + dir + "/prefix'",
                                    &status);
    ASSERT_EQ(status, 0) << log;
    ASSERT_EQ(std::rename((dir + "/prefix").c_str(), (dir + "/moved").c_str()), 0);
    const std::string p = dir + "/moved";

    for (const char* file :
         {"bin/orvanta", "lib/orvanta/liblace.so", "lib/orvanta/liborvanta.so",
          "lib/orvanta/liblace_window.so", "share/orvanta/images/bg/start.jpg",
          "share/orvanta/images/myfelt.ttf", "share/applications/org.orvanta.orvanta.desktop",
          "share/metainfo/org.orvanta.orvanta.metainfo.xml"})
        EXPECT_TRUE(exists(p + "/" + file)) << file;
    // GStreamer's side of the webcam, loaded when a webcam starts, is private to it as well.
    EXPECT_EQ(exists(p + "/lib/orvanta/liborvanta_webcam.so"), ORVANTA_WEBCAM_SUPPORTED);
    // A sound named with its folder sits in the one sound/ folder, not in a nested one.
    EXPECT_TRUE(exists(p + "/share/orvanta/sound/previous page.mp3"));
    EXPECT_FALSE(exists(p + "/share/orvanta/sound/sound"));
    for (int size : {48, 128, 256, 512}) {
        std::string n = std::to_string(size);
        std::string icon = p + "/share/icons/hicolor/" + n + "x" + n + "/apps/orvanta.png";
        lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
        ASSERT_TRUE(image->initWithImageFile(icon)) << icon;
        EXPECT_EQ(image->getWidth(), size);
        EXPECT_EQ(image->getHeight(), size);
    }
    // The desktop's own checkers accept the entry and the metainfo.
    std::string check = commandOutput(
        "desktop-file-validate '" + p + "/share/applications/org.orvanta.orvanta.desktop'",
        &status);
    EXPECT_EQ(status, 0) << check;
    // Not a hint, even a pedantic one.
    check = commandOutput("appstreamcli validate --pedantic --no-net '" + p +
                              "/share/metainfo/org.orvanta.orvanta.metainfo.xml'",
                          &status);
    EXPECT_EQ(status, 0) << check;
    for (const std::string& line : lines(check))
        EXPECT_FALSE(line.size() > 2 && line[1] == ':' && line[2] == ' ') << check;
    // The manual page, and the licence of the code and the pack (the font's is beside it).
    check = commandOutput("man --warnings -l '" + p + "/share/man/man6/orvanta.6' >/dev/null",
                          &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_TRUE(check.empty()) << check;
    EXPECT_NE(readText(p + "/share/doc/orvanta/LICENSE").find("MIT License"), std::string::npos);
    EXPECT_NE(readText(p + "/share/orvanta/images/myfelt-LICENSE.txt").find("OFL"),
              std::string::npos);

    // The moved program loads the moved libraries, whatever the build tree holds; the
    // system's library folder gets none.
    std::string ldd = commandOutput("ldd '" + p + "/bin/orvanta'");
    for (const char* lib : {"liblace.so", "liborvanta.so"}) {
        EXPECT_NE(ldd.find(std::string(lib) + " => " + p + "/bin/../lib/orvanta/" + lib),
                  std::string::npos)
            << ldd;
        EXPECT_FALSE(exists(p + "/lib/" + lib)) << lib;
    }
    // The window library, loaded only for a window, finds lace beside itself; without a
    // display the window run gets as far as opening the window.
    ldd = commandOutput("ldd '" + p + "/lib/orvanta/liblace_window.so'");
    EXPECT_NE(ldd.find("liblace.so => " + p + "/lib/orvanta/liblace.so"), std::string::npos)
        << ldd;
    RunResult window = runProgram(p + "/bin/orvanta", {"--data-dir", "data", "--storage-dir", "storage"},
                                  {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, 120, dir);
    EXPECT_EQ(window.status, 1) << window.err;
    EXPECT_NE(window.err.find("cannot open a GL ES 2 window"), std::string::npos) << window.err;
    // Without the window library a window run says so, and what runs without it.
    ASSERT_EQ(std::rename((p + "/lib/orvanta/liblace_window.so").c_str(),
                          (dir + "/liblace_window.so").c_str()), 0);
    window = runProgram(p + "/bin/orvanta", {"--data-dir", "data", "--storage-dir", "storage"},
                        {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, 120, dir);
    EXPECT_EQ(window.status, 1) << window.err;
    EXPECT_NE(window.err.find("cannot load the window library"), std::string::npos) << window.err;
    EXPECT_NE(window.err.find("try --headless"), std::string::npos) << window.err;

    writeText(dir + "/script.txt", "wait 3.3\ndump menu.json\nshot menu.png\n");
    RunResult r = runProgram(p + "/bin/orvanta",
                             {"--headless", "--frame", "216x384", "--data-dir", "data",
                              "--storage-dir", "storage", "--script", "script.txt"},
                             {}, 120, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string menu = readText(dir + "/menu.json");
    for (const char* part : {"\"class\": \"MainMenuLayer\"", "\"picture\": \"btn_start.png\""})
        EXPECT_NE(menu.find(part), std::string::npos) << part;
    EXPECT_TRUE(exists(dir + "/menu.png"));
}
