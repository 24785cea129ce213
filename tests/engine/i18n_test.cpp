// The catalogue reader, the choice of language and the look-up with its fallback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "io_test_util.h"
#include "lace/lace.h"

using lace::MoFile;

namespace {

using Entries = std::map<std::string, std::string>;

std::vector<unsigned char> bytes(const std::string& s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}

// Drops the catalogue header, for the tests that look only at the entries and the reason for a
// refusal. An empty vector may hand over a null pointer with size 0, so the reader has to check
// the length before it touches a byte.
bool parse(const std::vector<unsigned char>& data, Entries* entries, std::string* why) {
    std::string header;
    return MoFile::parse(data.data(), data.size(), entries, &header, why);
}

// The sample catalogue as GNU msgfmt compiles it, in the byte order asked for.
std::vector<unsigned char> compiledSample(const iotest::ScratchDir& dir, const char* endianness) {
    const std::string mo = dir / (std::string(endianness) + ".mo");
    // --check makes msgfmt verify the .po source as well as compile it, so a bad sample shows up
    // here and not as a reader's failure.
    const std::string command = std::string(ORVANTA_MSGFMT) + " --check --endianness=" +
                                endianness + " -o " + mo + " " + ORVANTA_SOURCE_DIR +
                                "/tests/data/i18n/sample.po";
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning a vector does not allow.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return iotest::readBytes(mo);
}

}  // namespace

TEST(MoFile, ReadsWhatMsgfmtWritesInBothByteOrders) {
    iotest::ScratchDir dir;
    // A text with a context is keyed as context, byte 4, text. The byte is added as a char of its
    // own because a hex escape takes every hex digit after it: "\x04Back" would swallow B, a and c
    // too. The map is compared whole, so the header, which the file stores under the empty text,
    // must not turn up among the entries.
    const Entries expected = {
        {"Start", "Spielen"},
        {std::string("button") + '\x04' + "Back", "Zurück"},
        {"one picture", "ein Bild"},
        {"Who is the groom?", "Wer ist der Bräutigam?"},
    };
    for (const char* order : {"little", "big"}) {
        SCOPED_TRACE(order);
        Entries entries;
        std::string header, why;
        const auto data = compiledSample(dir, order);
        ASSERT_TRUE(MoFile::parse(data.data(), data.size(), &entries, &header, &why)) << why;
        EXPECT_EQ(entries, expected);
        EXPECT_NE(header.find("Language: de"), std::string::npos);
    }
}

TEST(MoFile, WrittenEntriesReadBack) {
    const Entries entries = {{"a", "b"}, {"Who is the bride?", "Кто невеста?"}, {"x y", "z"}};
    const std::string file = MoFile::write(entries, "Content-Type: text/plain; charset=UTF-8\n");
    Entries back;
    std::string why;
    ASSERT_TRUE(parse(bytes(file), &back, &why)) << why;
    EXPECT_EQ(back, entries);
}

TEST(MoFile, RefusesBrokenFilesWithAReason) {
    // One entry and no header text keep the offsets below simple: the originals' table starts at
    // 28 and the translations' at 36, each with a 4-byte length and a 4-byte offset. So 28 patches
    // the length of "Start" and 40 the offset of "Spielen". That offset set to 0xffffffff plus the
    // length 7 would wrap to 6 in 32 bits, so the bounds check must not add that way.
    const std::string good = MoFile::write({{"Start", "Spielen"}}, "");
    // Overwrites four bytes of a copy, lowest byte first, which is the order the writer uses; the
    // good file stays as it is for the next case.
    auto patched = [&](size_t at, uint32_t v) {
        std::string s = good;
        for (int k = 0; k < 4; ++k)
            s[at + size_t(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
        return s;
    };
    // The last byte is the NUL that ends the last translation. Replacing it leaves the size and
    // all offsets valid, so only the check for the terminator can refuse this file.
    std::string noNul = good;
    noNul.back() = 'x';
    struct Case {
        const char* what;
        std::string file;
        const char* reason;
    } cases[] = {
        {"empty", "", "shorter than the header"},
        {"cut header", good.substr(0, 20), "shorter than the header"},
        {"bad magic", patched(0, 0x12345678), "bad magic"},
        {"major revision 2", patched(4, 2u << 16), "unknown major revision"},
        {"count past the end", patched(8, 1000), "string table outside the file"},
        {"table offset past the end", patched(16, 0xfffffff0u), "string table outside the file"},
        {"string length past the end", patched(28, 0x7fffffff), "original string outside"},
        {"translation offset past the end", patched(40, 0xffffffffu), "translation outside"},
        {"no NUL after the last string", noNul, "translation outside"},
        {"a charset other than UTF-8",
         MoFile::write({{"a", "b"}}, "Content-Type: text/plain; charset=ISO-8859-1\n"),
         "charset other than UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with an entry in it, so the test sees that a refused file empties the caller's
        // map and does not merely leave it alone.
        Entries entries{{"left", "over"}};
        std::string why;
        EXPECT_FALSE(parse(bytes(c.file), &entries, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_TRUE(entries.empty());
    }
}

TEST(Languages, TagsAsSystemsSpellThem) {
    struct Case {
        const char* name;
        bool ok;
        // Compared only where ok is true; the refused names carry an empty string here. The
        // encoding, the modifier and the script are dropped, and the case is evened out:
        // "sr-Latn-RS" gives sr_RS, "PT_br" gives pt_BR.
        const char* code;
    } cases[] = {
        {"de_DE.UTF-8", true, "de_DE"}, {"de_DE.UTF-8@euro", true, "de_DE"},
        {"pt-BR", true, "pt_BR"},       {"PT_br", true, "pt_BR"},
        {"sr-Latn-RS", true, "sr_RS"},  {"es-419", true, "es_419"},
        {"tr", true, "tr"},             {"uk_UA", true, "uk_UA"},
        {"C", false, ""},               {"POSIX", false, ""},
        {"C.UTF-8", false, ""},         {"", false, ""},
        {"../x", false, ""},            {"d", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lace::LanguageTag tag;
        EXPECT_EQ(lace::parseLanguageTag(c.name, &tag), c.ok);
        if (c.ok) {
            EXPECT_EQ(tag.code(), c.code);
        }
    }
}

TEST(Languages, EnvironmentPrecedenceAsGettextReadsIt) {
    // No "en" here: English is the fallback handed to chooseLanguage, yet a wish for it must still
    // end the search, as "en_GB:de" shows by not going on to German.
    const std::vector<std::string> pack = {"de", "fr", "pt_BR", "tr", "ru", "uk"};
    // A null pointer is a variable that is not set, "" one that is set but empty; both let the
    // next variable decide.
    struct Case {
        const char* language;  // LANGUAGE
        const char* all;       // LC_ALL
        const char* messages;  // LC_MESSAGES
        const char* lang;      // LANG
        const char* chosen;
        // Names the variable that led the wishes, not the one that supplied the language: with
        // LANGUAGE=it and LANG=de_DE.UTF-8 the pack has no Italian, German comes from LANG, and
        // the reason is still "LANGUAGE=it".
        const char* because;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en", ""},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de", "LANG=de_DE.UTF-8"},
        {nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr", "LC_MESSAGES=fr_FR.UTF-8"},
        {nullptr, "tr_TR.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "tr", "LC_ALL=tr_TR.UTF-8"},
        {nullptr, "", "", "ru_RU.UTF-8", "ru", "LANG=ru_RU.UTF-8"},
        {"uk:de", nullptr, nullptr, "de_DE.UTF-8", "uk", "LANGUAGE=uk:de"},
        {"it:fr", nullptr, nullptr, "de_DE.UTF-8", "fr", "LANGUAGE=it:fr"},
        {"it", nullptr, nullptr, "de_DE.UTF-8", "de", "LANGUAGE=it"},
        {"", nullptr, nullptr, "fr_CA.UTF-8", "fr", "LANG=fr_CA.UTF-8"},
        // "C" turns translation off, and LANGUAGE with it; with no locale at all it is C too.
        {"de", "C", nullptr, "fr_FR.UTF-8", "en", "LC_ALL=C"},
        {"de", nullptr, nullptr, "C.UTF-8", "en", "LANG=C.UTF-8"},
        {"de", nullptr, nullptr, nullptr, "en", ""},
        {nullptr, nullptr, nullptr, "POSIX", "en", "LANG=POSIX"},
        // Portuguese from Portugal reads the Brazilian catalogue; English asks for English.
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", "pt_BR", "LANG=pt_PT.UTF-8"},
        {"en_GB:de", nullptr, nullptr, "de_DE.UTF-8", "en", "LANGUAGE=en_GB:de"},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "en", "LANG=ja_JP.UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LANGUAGE=") + (c.language ? c.language : "-") +
                     " LC_ALL=" + (c.all ? c.all : "-") +
                     " LC_MESSAGES=" + (c.messages ? c.messages : "-") +
                     " LANG=" + (c.lang ? c.lang : "-"));
        const std::map<std::string, const char*> env = {
            {"LANGUAGE", c.language}, {"LC_ALL", c.all}, {"LC_MESSAGES", c.messages},
            {"LANG", c.lang}};
        // Takes the place of getenv, so the cases neither depend on the environment of the test
        // run nor change it.
        const lace::Wishes w = lace::wishesFromEnvironment([&](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second;
        });
        EXPECT_EQ(lace::chooseLanguage(w.names, pack, "en"), c.chosen);
        EXPECT_EQ(w.because, c.because);
    }
}

// A pack with a German catalogue that lacks one text, and a Turkish one that is broken.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(_pack / "locale");
        iotest::writeText(_pack / "locale/LINGUAS", "# ours\nde tr\n../../etc\n");
        const std::string de = MoFile::write(
            {{"Start", "Spielen"}, {"Who is the groom?", "Wer ist der Bräutigam?"}},
            "Content-Type: text/plain; charset=UTF-8\n");
        iotest::writeText(_pack / "locale/de.mo", de);
        // 40 bytes keep the 28-byte header whole but cut the table after it: two entries need 16
        // bytes there, up to 44. The file thus looks like a catalogue until its tables are
        // checked.
        iotest::writeText(_pack / "locale/tr.mo", de.substr(0, 40));
        lace::FileUtils::getInstance()->setResourceRoot(_pack.path());
        // The catalogue is one object for the whole process; without this a test would start with
        // the language an earlier one chose.
        lace::Catalogue::getInstance().reset();
    }
    void TearDown() override {
        lace::Catalogue::getInstance().reset();
        lace::FileUtils::getInstance()->reset();
    }
    iotest::ScratchDir _pack;
};

TEST_F(CatalogueTest, AMissingTextFallsBackToEnglishForThatTextAlone) {
    lace::Catalogue& c = lace::Catalogue::getInstance();
    c.prefer({"de_AT.UTF-8"}, "LANG=de_AT.UTF-8");
    EXPECT_EQ(c.language(), "de");
    EXPECT_EQ(c.because(), "LANG=de_AT.UTF-8");
    // The language belongs to each text, not to the run: a missing text comes back as its source
    // marked "en" while the catalogue stays German. The empty text must give an empty string,
    // since in a .mo file the empty key holds the header.
    struct Case {
        const char* source;
        const char* text;
        const char* language;
    } cases[] = {
        {"Start", "Spielen", "de"},
        {"Who is the groom?", "Wer ist der Bräutigam?", "de"},
        {"Who is the bride?", "Who is the bride?", "en"},
        {"", "", "en"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.source);
        const lace::Translated t = c.translate(k.source);
        EXPECT_EQ(t.text, k.text);
        EXPECT_EQ(t.language, k.language);
    }
    EXPECT_EQ(lace::tr("Start"), "Spielen");
}

TEST_F(CatalogueTest, LinguasListsThePacksLanguagesAndNoPaths) {
    iotest::LogRecorder logs;
    // English comes first although LINGUAS does not name it, and Turkish is listed although its
    // file is broken: the list comes from LINGUAS, not from reading the catalogues.
    EXPECT_EQ(lace::Catalogue::getInstance().availableLanguages(),
              (std::vector<std::string>{"en", "de", "tr"}));
    EXPECT_TRUE(logs.has("LINGUAS names '../../etc'"));
}

TEST_F(CatalogueTest, ABrokenCatalogueLeavesTheRunInEnglish) {
    iotest::LogRecorder logs;
    lace::Catalogue& c = lace::Catalogue::getInstance();
    c.prefer({"tr"}, "--lang");
    EXPECT_EQ(c.translate("Start").text, "Start");
    // The reported language falls back together with the texts, so nothing claims Turkish while
    // English is shown.
    EXPECT_EQ(c.language(), "en");
    EXPECT_TRUE(logs.hasAll({"locale/tr.mo", "the texts stay in English"}));
}

TEST_F(CatalogueTest, TheChoiceWaitsForTheFirstText) {
    lace::Catalogue& c = lace::Catalogue::getInstance();
    // A host may say what the player wants before the pack is reachable (Android's bridge).
    lace::FileUtils::getInstance()->setResourceRoot("/nonexistent");
    // No LINGUAS can be found under this root. Settling the language now would find no German and
    // stay with English; the wish has to be kept and looked up once the root below is set, with no
    // second call to prefer.
    c.prefer({"de"}, "device");
    lace::FileUtils::getInstance()->setResourceRoot(_pack.path());
    EXPECT_EQ(c.translate("Start").text, "Spielen");
}
