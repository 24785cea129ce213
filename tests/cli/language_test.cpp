// The language of a run as the program chooses it: --lang over the environment, read as
// gettext reads it, and named by --help.
#include <gtest/gtest.h>

#include "Run.h"

using namespace clitest;

namespace {

const std::string kBin = ORVANTA_BIN;

// "de (LANG=de_DE.UTF-8)": the line --help prints after "Language in use:".
std::string languageInUse(const std::string& help) {
    const std::string label = "Language in use:";
    auto at = help.find(label);
    // Help without the label gives "?", which equals no expected value, so the comparison fails
    // instead of cutting from a bad position.
    if (at == std::string::npos) return "?";
    auto start = help.find_first_not_of(' ', at + label.size());
    // If no newline follows, npos - start still exceeds what is left, and substr takes the rest.
    return help.substr(start, help.find('\n', start) - start);
}

}  // namespace

// LC_ALL beats LANG. LANGUAGE is a list read left to right, so ja:ru gives ru because the game has
// no ja, but it counts for nothing when LANG is C.UTF-8. --lang beats the environment, and pt-BR
// is shown as pt_BR.
TEST(Language, HelpNamesTheLanguageInUseAndWhy) {
    struct Case {
        std::vector<std::string> args;
        // A leading '-' stands for a variable that must be unset, so the tester's own locale
        // cannot decide the row.
        std::vector<std::string> env;
        const char* shown;
    } cases[] = {
        {{}, {"LANG=de_DE.UTF-8", "-LC_ALL", "-LC_MESSAGES", "-LANGUAGE"}, "de (LANG=de_DE.UTF-8)"},
        {{}, {"LANG=de_DE.UTF-8", "LC_ALL=tr_TR.UTF-8", "-LC_MESSAGES", "-LANGUAGE"},
         "tr (LC_ALL=tr_TR.UTF-8)"},
        {{}, {"LANG=de_DE.UTF-8", "LANGUAGE=ja:ru", "-LC_ALL", "-LC_MESSAGES"},
         "ru (LANGUAGE=ja:ru)"},
        {{}, {"LANG=C.UTF-8", "LANGUAGE=ru", "-LC_ALL", "-LC_MESSAGES"}, "en (LANG=C.UTF-8)"},
        {{}, {"-LANG", "-LC_ALL", "-LC_MESSAGES", "-LANGUAGE"}, "en (nothing set)"},
        {{"--lang", "pt-BR"}, {"LANG=de_DE.UTF-8", "-LC_ALL"}, "pt_BR (--lang pt_BR)"},
        {{"--lang=uk"}, {"LC_ALL=fr_FR.UTF-8"}, "uk (--lang uk)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--help");
        RunResult r = runProgram(kBin, args, c.env);
        EXPECT_EQ(r.status, 0) << c.shown;
        EXPECT_EQ(languageInUse(r.out), c.shown);
        EXPECT_NE(r.out.find("the game has:    en es pt_BR fr de it nl pl tr ru uk id"),
                  std::string::npos);
    }
}

// "ja" has the form of a code and fails against the list; the other two fail on form alone, though
// LANG may carry a suffix such as .UTF-8.
TEST(Language, ALanguageThePackLacksIsBadUsage) {
    const std::string dir = freshDir("language-bad");
    struct Case {
        const char* lang;
        const char* says;
    } cases[] = {
        {"ja", "--lang 'ja' is not a language of this game (en es pt_BR fr de it nl pl tr ru uk id)"},
        {"de.UTF-8", "--lang 'de.UTF-8' is not CODE"},
        {"../locale/de", "--lang '../locale/de' is not CODE"},
    };
    for (const Case& c : cases) {
        RunResult r = runProgram(kBin, {"--headless", "--data-dir", dir + "/data", "--storage-dir",
                                        dir + "/storage", "--lang", c.lang, "--frames", "1"});
        EXPECT_EQ(r.status, 2) << c.lang;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The refusal must be the whole of stderr, with no second line after it.
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
    }
}
