// What a distribution reads about the program agrees with the program: the version (in the
// metainfo, the manual page and the Debian changelog), the options, the screenshots, the
// application's id, the package's dependencies. (No std::regex: the sanitizer build's
// compiler warns inside it.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "Run.h"

using namespace clitest;

namespace {

const std::string kLinux = std::string(ORVANTA_SOURCE_DIR) + "/hosts/desktop/linux/";

// What follows the first `before` in text, up to the next `after`; "" when either is missing.
std::string between(const std::string& text, const std::string& before, const std::string& after) {
    const size_t from = text.find(before);
    if (from == std::string::npos) return "";
    const size_t start = from + before.size(), end = text.find(after, start);
    return end == std::string::npos ? "" : text.substr(start, end - start);
}

// A manual page's source as it reads: "\-" is a minus.
std::string manText() {
    std::string text = readText(kLinux + "orvanta.6");
    for (size_t at; (at = text.find("\\-")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

// The words of a text, split at spaces, brackets, bars and commas.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text + " ") {
        if (std::string(" \t\n[]|,\"").find(c) == std::string::npos) {
            word += c;
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

}  // namespace

TEST(Release, TheMetainfoTheManualPageAndThePackageGiveTheVersionTheProgramPrints) {
    RunResult r = runProgram(ORVANTA_BIN, {"--version"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string version = between(r.out, "orvanta ", "\n");
    EXPECT_EQ(version, ORVANTA_VERSION) << r.out;
    EXPECT_EQ(r.out, "orvanta " + version + "\n");
    const std::string metainfo = readText(kLinux + "org.orvanta.orvanta.metainfo.xml");
    // The newest release comes first.
    EXPECT_EQ(between(metainfo, "<release version=\"", "\""), version);
    const std::string th = between(manText(), ".TH ORVANTA 6 ", "\n");
    EXPECT_EQ(between(th, "\"Orvanta ", "\""), version) << th;
    // A native package: its version is the program's, the newest entry first.
    const std::string changelog = readText(std::string(ORVANTA_SOURCE_DIR) + "/debian/changelog");
    EXPECT_EQ(changelog.rfind("orvanta (", 0), 0u);
    EXPECT_EQ(between(changelog, "orvanta (", ") "), version);
}

TEST(Release, TheManualPageNamesEveryOptionOfTheHelp) {
    RunResult r = runProgram(ORVANTA_BIN, {"--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::set<std::string> options;
    for (const std::string& w : words(r.out.substr(0, r.out.find("\n\n"))))
        if (w.size() > 1 && w[0] == '-' && std::isalpha(static_cast<unsigned char>(w.back())))
            options.insert(w);
    ASSERT_GE(options.size(), 20u) << r.out;
    const std::string man = manText();
    const std::string synopsis = man.substr(0, man.find(".SH DESCRIPTION"));
    const std::vector<std::string> inSynopsis = words(synopsis);
    // An option is described by a paragraph of its own: .TP, then a line naming it in bold.
    std::set<std::string> described;
    const std::string section = man.substr(man.find(".SH OPTIONS"));
    for (size_t at = 0; (at = section.find("\n.TP\n.B", at)) != std::string::npos; ++at) {
        const size_t line = section.find(' ', at + 5);
        for (const std::string& w : words(section.substr(line, section.find('\n', line) - line)))
            described.insert(w);
    }
    for (const std::string& o : options) {
        EXPECT_NE(std::find(inSynopsis.begin(), inSynopsis.end(), o), inSynopsis.end())
            << o << " is not in the synopsis";
        EXPECT_TRUE(described.count(o)) << o << " is not described";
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
    std::string metainfo = readText(kLinux + "org.orvanta.orvanta.metainfo.xml");
    int count = 0;
    // Every screenshot a shot of the tour's phone frame, at its size, on the web.
    for (size_t at; (at = metainfo.find("<image")) != std::string::npos; ++count) {
        const std::string image = between(metainfo.substr(at), "<image", "</image>");
        metainfo.erase(0, at + 6);
        const std::string prefix = " type=\"source\" width=\"1080\" height=\"1920\">https://";
        EXPECT_EQ(image.rfind(prefix, 0), 0u) << image;
        const std::string name = image.substr(image.rfind('/') + 1);
        EXPECT_TRUE(shots.count(name)) << name << " is no shot of the tour";
    }
    EXPECT_GE(count, 3);
}

TEST(Release, TheDesktopEntryTheMetainfoAndTheWindowShareOneId) {
    const std::string id = "org.orvanta.orvanta";
    const std::string metainfo = readText(kLinux + id + ".metainfo.xml");
    EXPECT_EQ(between(metainfo, "<id>", "</id>"), id);
    EXPECT_EQ(between(metainfo, "<launchable type=\"desktop-id\">", "</launchable>"),
              id + ".desktop");
    EXPECT_EQ(between(readText(kLinux + id + ".desktop"), "\nStartupWMClass=", "\n"), id);
}

namespace {

// The package names of a control file's field (versions and alternatives aside).
std::set<std::string> controlField(const std::string& control, const std::string& field) {
    std::set<std::string> names;
    const size_t at = control.find("\n" + field + ":");
    if (at == std::string::npos) return names;
    // The field goes on while its lines start with a space.
    size_t end = at + 1;
    while ((end = control.find('\n', end)) != std::string::npos && end + 1 < control.size() &&
           control[end + 1] == ' ')
        ++end;
    const std::string value = control.substr(at + field.size() + 2, end - at - field.size() - 2);
    for (const std::string& w : words(value))
        if (!w.empty() && w[0] != '(' && w.back() != ')') names.insert(w);
    return names;
}

}  // namespace

// The package builds with what scripts/play.sh installs, and installs the font the pack
// links to.
TEST(Release, ThePackageNeedsWhatPlayingNeedsAndTheBuildsFont) {
    RunResult r = runProgram(std::string(ORVANTA_SOURCE_DIR) + "/scripts/install-deps.sh",
                             {"play", "--dry-run"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string play = between(r.out, "install-deps: play needs ", "\n");
    ASSERT_FALSE(play.empty()) << r.out;
    const std::string control = readText(std::string(ORVANTA_SOURCE_DIR) + "/debian/control");
    const std::set<std::string> build = controlField(control, "Build-Depends");
    ASSERT_TRUE(build.count("debhelper-compat")) << control;
    std::istringstream names(play);
    for (std::string p; names >> p;) {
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
