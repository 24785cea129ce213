// Where the program keeps a player's things without --data-dir and --storage-dir: read
// back from --help, and from a real run that stores a setting.
#include <gtest/gtest.h>

#include "Run.h"

using namespace clitest;

namespace {

// Runs the program as a child process with a controlled set of folder variables and checks which
// folders it settles on. One test reads them from the help text, and two start headless runs and
// look at the exit status, the error text and the files left behind. The last test covers the
// fixed parts of the help and version output. Each folder test works below its own fresh
// directory, which is also the child's working folder, so a stray relative write would show up
// there.
const std::string kBin = ORVANTA_BIN;

// The environment of one case: only the variables named, the others left out.
std::vector<std::string> only(std::vector<std::string> set) {
    // A name missing from the set goes in as "-NAME", so the caller's own value can't decide the
    // result. An empty set yields four such entries.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) {
        bool given = false;
        for (const auto& s : set)
            given = given || s.rfind(std::string(name) + "=", 0) == 0;
        if (!given) set.push_back(std::string("-") + name);
    }
    return set;
}

// The folder --help names on the line that starts with label.
std::string helpFolder(const std::string& help, const std::string& label) {
    // The match needs a line break and exactly two spaces before the label. Those three characters
    // are the 3 added below to step past it. "?" equals no expected folder, so a missing label
    // fails the case.
    auto at = help.find("\n  " + label);
    if (at == std::string::npos) return "?";
    auto start = help.find_first_not_of(' ', at + 3 + label.size());
    // The folder ends at the first space, so a path containing one would come back cut short.
    auto end = help.find_first_of(" \n", start);
    return help.substr(start, end - start);
}

}  // namespace

TEST(Places, DataInTheXdgDataHomeAndPicturesWhereTheDesktopSays) {
    std::string dir = freshDir("places");
    const std::string h = dir + "/home";
    freshDir("places/home/.config");
    freshDir("places/config");
    // $HOME in this file stands for the HOME of the case, so "$HOME/Bilder" is expected as h +
    // "/Bilder".
    writeText(h + "/.config/user-dirs.dirs",
              "# written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    writeText(dir + "/config/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/photos\"\n");
    struct Case {
        const char* what;
        std::vector<std::string> env;
        std::string data, storage;
    } cases[] = {
        {"HOME only, no user-dirs.dirs",
         {"HOME=" + dir + "/bare"},
         dir + "/bare/.local/share/orvanta",
         dir + "/bare/Pictures"},
        {"XDG variables",
         {"HOME=" + dir + "/bare", "XDG_DATA_HOME=/x/data", "XDG_PICTURES_DIR=/x/pictures"},
         "/x/data/orvanta",
         "/x/pictures"},
        {"user-dirs.dirs over $XDG_PICTURES_DIR",
         {"HOME=" + h, "XDG_PICTURES_DIR=/x/pictures"},
         h + "/.local/share/orvanta",
         h + "/Bilder"},
        {"user-dirs.dirs in XDG_CONFIG_HOME, an absolute path",
         {"HOME=" + h, "XDG_CONFIG_HOME=" + dir + "/config"},
         h + "/.local/share/orvanta",
         "/srv/photos"},
        {"no HOME, the XDG variables tell",
         {"XDG_DATA_HOME=/x/data", "XDG_PICTURES_DIR=/x/pictures"},
         "/x/data/orvanta",
         "/x/pictures"},
        {"a relative HOME counts as none", {"HOME=home"}, "none:", "none:"},
    };
    for (const auto& c : cases) {
        RunResult r = runProgram(kBin, {"--help"}, only(c.env), 120, dir);
        EXPECT_EQ(r.status, 0) << c.what;
        // Without a usable HOME the first word after the label is "none:", which helpFolder
        // returns like a path.
        EXPECT_EQ(helpFolder(r.out, "progress and cached pictures"), c.data) << c.what;
        EXPECT_EQ(helpFolder(r.out, "saved pictures"), c.storage) << c.what;
    }
}

TEST(Places, WithoutHomeTheProgramSaysSoInsteadOfWritingHere) {
    std::string dir = freshDir("places-nohome");
    freshDir("places-nohome/assets");
    const std::vector<std::string> headless = {"--headless", "--frame",  "216x384", "--assets",
                                               "assets",     "--frames", "2"};
    // Each row adds the option that the row before it was refused for, so the two folders are
    // checked separately.
    struct Case {
        std::vector<std::string> extra;
        const char* mentions;  // "" when the run goes on
    } cases[] = {
        {{}, "--data-dir"},
        {{"--data-dir", "data"}, "--storage-dir"},
        {{"--data-dir", "data", "--storage-dir", "storage"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = headless;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        RunResult r = runProgram(kBin, args, only({}), 120, dir);
        if (*c.mentions) {
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find("HOME is not set"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.status, 0) << r.err;
        }
    }
    // Nothing was written into the folder the program was started in.
    EXPECT_FALSE(exists(dir + "/UserDefault.xml"));
    EXPECT_FALSE(exists(dir + "/Orvanta"));
}

TEST(Places, AStoredSettingLandsInTheHomesDataFolder) {
    std::string dir = freshDir("places-run");
    // The menu's sound button on a 216x384 frame: canvas (174, 200), pinned to the bottom.
    writeText(dir + "/script.txt", "wait 3.3\ntap 48.9 327.7\nwait 0.1\n");
    // The tap is in frame pixels at a scale of 0.28125: 174 * 0.28125 is about 48.9, and 384 - 200
    // * 0.28125 is about 327.7. Another frame size needs another tap.
    RunResult r = runProgram(kBin,
                             {"--headless", "--frame", "216x384", "--assets", ORVANTA_RESOURCES_DIR,
                              "--script", "script.txt"},
                             only({"HOME=" + dir + "/home"}), 120, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(exists(dir + "/home/.local/share/orvanta/UserDefault.xml"));
    // The pictures folder is there although the script only taps the sound button.
    EXPECT_TRUE(exists(dir + "/home/Pictures"));
    EXPECT_FALSE(exists(dir + "/UserDefault.xml"));
}

TEST(Places, HelpNamesTheWindowDefaultAndShortFormsWork) {
    RunResult help = runProgram(kBin, {"--help"});
    RunResult h = runProgram(kBin, {"-h"});
    RunResult version = runProgram(kBin, {"--version"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(h.status, 0);
    // Both runs inherit the same environment, so even the folder lines must match.
    EXPECT_EQ(h.out, help.out);
    for (const char* part : {"9:16", "1080x1920", "F11", "Alt+Return", "--verbose", "--version",
                             "Folders in use"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("orvanta ") + ORVANTA_VERSION + "\n");
}
