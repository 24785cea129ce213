// What a distribution reads about the program agrees with the program: the version (in the
// metainfo, the manual page and the Debian changelog), the options, the screenshots, the
// application's id.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "Run.h"

using namespace clitest;

namespace {

const std::string kLinux = std::string(ORVANTA_SOURCE_DIR) + "/hosts/desktop/linux/";

std::string firstMatch(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "";
}

// A manual page's source as it reads: "\-" is a minus.
std::string manText() {
    return std::regex_replace(readText(kLinux + "orvanta.6"), std::regex(R"(\\-)"), "-");
}

}  // namespace

TEST(Release, TheMetainfoTheManualPageAndThePackageGiveTheVersionTheProgramPrints) {
    RunResult r = runProgram(ORVANTA_BIN, {"--version"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string version = firstMatch(r.out, R"(^orvanta (\S+)\n$)");
    EXPECT_EQ(version, ORVANTA_VERSION) << r.out;
    const std::string metainfo = readText(kLinux + "org.orvanta.orvanta.metainfo.xml");
    // The newest release comes first.
    EXPECT_EQ(firstMatch(metainfo, R"re(<release version="([^"]+)")re"), version);
    EXPECT_EQ(firstMatch(manText(), R"re(^\.TH ORVANTA 6 \S+ "Orvanta (\S+)")re"), version);
    // A native package: its version is the program's, the newest entry first.
    EXPECT_EQ(firstMatch(readText(std::string(ORVANTA_SOURCE_DIR) + "/debian/changelog"),
                         R"re(^orvanta \(([^)]+)\) )re"),
              version);
}

TEST(Release, TheManualPageNamesEveryOptionOfTheHelp) {
    RunResult r = runProgram(ORVANTA_BIN, {"--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> options;
    const std::regex option(R"((^|[\s\[|])(--?[a-z][a-z-]*))");
    const std::string usage = r.out.substr(0, r.out.find("\n\n"));
    for (auto i = std::sregex_iterator(usage.begin(), usage.end(), option);
         i != std::sregex_iterator(); ++i)
        options.insert((*i)[2].str());
    ASSERT_GE(options.size(), 20u) << usage;
    const std::string man = manText();
    const std::string synopsis = man.substr(0, man.find(".SH DESCRIPTION"));
    const std::string described = man.substr(man.find(".SH OPTIONS"));
    for (const std::string& o : options) {
        EXPECT_NE(synopsis.find(o), std::string::npos) << o << " is not in the synopsis";
        EXPECT_TRUE(std::regex_search(described, std::regex("\n\\.TP\n\\.B[IR]? ([^\n]*[ \"])?" + o + "\\b")))
            << o << " is not described";
    }
}

TEST(Release, TheMetainfosScreenshotsAreShotsOfTheReviewTour) {
    const std::string dir = freshDir("tour-scripts");
    RunResult r = runProgram("/usr/bin/python3",
                             {std::string(ORVANTA_SOURCE_DIR) + "/tools/assetgen/tour/tour.py",
                              "1080x1920", dir});
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> shots;
    for (const char* script : {"bride", "grooming", "dress", "groom", "makeup", "cake", "card",
                               "ceremony", "gallery"})
        for (const std::string& line : lines(readText(dir + "/" + script + ".txt")))
            if (line.rfind("shot ", 0) == 0) shots.insert(line.substr(5));
    ASSERT_FALSE(shots.empty());
    const std::string metainfo = readText(kLinux + "org.orvanta.orvanta.metainfo.xml");
    const std::regex image(R"re(<image type="source" width="1080" height="1920">https://[^<]+/([^/<]+)</image>)re");
    int count = 0;
    for (auto i = std::sregex_iterator(metainfo.begin(), metainfo.end(), image);
         i != std::sregex_iterator(); ++i, ++count)
        EXPECT_TRUE(shots.count((*i)[1].str())) << (*i)[1].str() << " is no shot of the tour";
    EXPECT_GE(count, 3);
    // Every screenshot is one of these (the size the tour's phone frame gives).
    const std::regex anyImage("<image[ >]");
    EXPECT_EQ(count, std::distance(std::sregex_iterator(metainfo.begin(), metainfo.end(), anyImage),
                                   std::sregex_iterator()));
}

TEST(Release, TheDesktopEntryTheMetainfoAndTheWindowShareOneId) {
    const std::string id = "org.orvanta.orvanta";
    const std::string metainfo = readText(kLinux + id + ".metainfo.xml");
    EXPECT_EQ(firstMatch(metainfo, "<id>([^<]+)</id>"), id);
    EXPECT_EQ(firstMatch(metainfo, R"re(<launchable type="desktop-id">([^<]+)</launchable>)re"),
              id + ".desktop");
    EXPECT_EQ(firstMatch(readText(kLinux + id + ".desktop"), R"(\nStartupWMClass=(\S+))"), id);
}

namespace {

// The package names of a control file's field (versions and alternatives aside).
std::set<std::string> controlField(const std::string& control, const std::string& field) {
    std::set<std::string> names;
    const std::string value = firstMatch(control, "\n" + field + ":((\n? [^\n]*)*)");
    const std::regex name(R"re(([a-z0-9][a-z0-9.+-]+|\$\{[^}]+\}))re");
    for (auto i = std::sregex_iterator(value.begin(), value.end(), name);
         i != std::sregex_iterator(); ++i)
        names.insert((*i)[1].str());
    return names;
}

}  // namespace

// The package builds with what scripts/play.sh installs, and installs the font the pack
// links to.
TEST(Release, ThePackageNeedsWhatPlayingNeedsAndTheBuildsFont) {
    RunResult r = runProgram(std::string(ORVANTA_SOURCE_DIR) + "/scripts/install-deps.sh",
                             {"play", "--dry-run"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string play = firstMatch(r.out, "install-deps: play needs ([^\n]+)");
    ASSERT_FALSE(play.empty()) << r.out;
    const std::string control = readText(std::string(ORVANTA_SOURCE_DIR) + "/debian/control");
    const std::set<std::string> build = controlField(control, "Build-Depends");
    std::istringstream words(play);
    for (std::string p; words >> p;) {
        // Debian's builds assume build-essential.
        if (p != "build-essential") {
            EXPECT_TRUE(build.count(p)) << p << " is no Build-Depends";
        }
    }
    r = runProgram("/usr/bin/dpkg-query", {"-S", ASSETGEN_FONT});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string fontPackage = r.out.substr(0, r.out.find(':'));
    EXPECT_TRUE(controlField(control, "Depends").count(fontPackage))
        << fontPackage << ", which installs " << ASSETGEN_FONT << ", is no Depends";
}
