// Every text of the game in every language: the catalogue has it, the typeface has its
// letters, and drawn at its size in its box it fits whole (shrunk no further than half).
#include <fstream>
#include <map>
#include <set>

#include "dress_fixtures.h"
#include "PhotoBoothLayer.h"
#include "widgets/Captions.h"

namespace {

// The source texts, as the template lists them for translators.
std::vector<std::string> sourceTexts() {
    // A template that cannot be opened gives an empty list, which the count check at the start of
    // the first test turns into a failure.
    std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/po/orvanta.pot");
    std::vector<std::string> texts;
    const std::string open = "msgid \"";
    for (std::string line; std::getline(in, line);) {
        // Takes only entries written on one line. The opening is 7 characters long, so an empty
        // msgid, 8 in all, is skipped, while msgid "Hi" with its 10 gives the 2 characters from
        // position 7. Escapes stay as the template writes them.
        if (line.size() > open.size() + 1 && line.starts_with(open) && line.back() == '"')
            texts.push_back(line.substr(open.size(), line.size() - open.size() - 1));
    }
    return texts;
}

class CaptionsTest : public gametest::AssetFixture,
                     public ::testing::WithParamInterface<lace::Size> {
protected:
    lace::test::Harness::Config config() override {
        useFrame(GetParam());
        return AssetFixture::config();
    }
    // The catalogue is shared by the whole process, so the language a test preferred is taken back
    // here, or it would carry over to the next test.
    void TearDown() override {
        lace::Catalogue::getInstance().reset();
        AssetFixture::TearDown();
    }
};

}  // namespace

TEST_P(CaptionsTest, EveryTextOfEveryLanguageIsThereAndFitsItsBox) {
    const std::vector<std::string> texts = sourceTexts();
    // A text added to the template or taken out has to change this number too. It also stops the
    // test when nothing was read, where the loops below would pass over an empty list.
    ASSERT_EQ(texts.size(), 33u);
    // One text can stand on several pictures, each with a look of its own, so the map keeps more
    // than one entry for it.
    std::multimap<std::string, Captions::Look> looks;
    for (const Captions::PictureWords& w : Captions::pictureWords())
        looks.emplace(w.english, w.look);
    // Texts on a screen of their own look, neither on a picture nor a dialog's message.
    const std::map<std::string, Captions::Look> screenLooks = {
        {PhotoBoothLayer::kDropHintText, PhotoBoothLayer::kDropHintLook}};
    const std::string font = lace::FileUtils::getInstance()->fullPathForFilename(Captions::kFont);
    lace::Catalogue& catalogue = lace::Catalogue::getInstance();
    const std::vector<std::string> languages = catalogue.availableLanguages();
    EXPECT_EQ(languages, (std::vector<std::string>{"en", "es", "pt_BR", "fr", "de", "it", "nl",
                                                   "pl", "tr", "ru", "uk", "id"}));
    for (const std::string& language : languages) {
        catalogue.prefer({language}, "test");
        // The checks below would speak of another language if the preferred one had not been
        // taken, so the test stops here.
        ASSERT_EQ(catalogue.language(), language);
        for (const std::string& english : texts) {
            SCOPED_TRACE(language + ": " + english);
            const lace::Translated t = catalogue.translate(english);
            EXPECT_EQ(t.language, language) << "not translated";
            // Compared with an empty list instead of asked whether it is empty, so that a failure
            // prints the code points the typeface lacks.
            EXPECT_EQ(lace::TextRasterizer::missingGlyphs(font, t.text), std::vector<uint32_t>{});
            // Every place the text is shown (a sticker's words also on its grid icon).
            std::vector<Captions::Look> itsLooks;
            for (auto [at, end] = looks.equal_range(english); at != end; ++at)
                itsLooks.push_back(at->second);
            const bool onPicture = !itsLooks.empty();
            // A text that no picture carries takes its screen's own look if the table above has
            // one, else that of a dialog's message, so the loop below has at least one look to
            // check.
            if (!onPicture) {
                const auto own = screenLooks.find(english);
                itsLooks.push_back(own != screenLooks.end() ? own->second : Captions::kMessage);
            }
            for (const Captions::Look& look : itsLooks) {
                SCOPED_TRACE(look.size);
                lace::Label* label = Captions::text(english, look);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->getString(), t.text);
                EXPECT_TRUE(label->textFits());
                EXPECT_LE(label->getTextExtent().width, look.box.width);
                EXPECT_LE(label->getTextExtent().height, look.box.height);
                // The letters may shrink to fit the box, but a look of size 40 must still be drawn
                // at 20 or more.
                EXPECT_GE(label->getRenderedFontSize(), look.size / 2) << "too small to read";
                // The English words keep the size their pictures had them in.
                if (language == "en" && onPicture) {
                    EXPECT_EQ(label->getRenderedFontSize(), look.size);
                }
            }
        }
    }
}

TEST_P(CaptionsTest, PicturesWithWordsGetThemAtTheirPlaces) {
    lace::Catalogue::getInstance().prefer({"de"}, "test");
    // The words are listed in the order of the sprite's children; an empty list means the picture
    // must get no label.
    struct Case {
        const char* picture;
        std::vector<std::string> shown;
    } cases[] = {
        {"start.jpg", {"Orvanta", "Hochzeitstag"}},
        {"btn_start.png", {"Spielen"}},
        {"dialogbox1.png", {"Machen wir die Braut schick?"}},
        {"icon_human3.png", {"Wer ist der Bräutigam?"}},
        {"btn_favorite.png", {}},
        {"category/category/topper/topper10.png", {"LIEBE"}},
        {"category/icon_category/topper/icon_topper11.png", {"Herr & Frau"}},
        {"category/category/topper/topper12.png", {}},
        {"extra/extra15.png", {"Frisch verheiratet"}},
        {"icon/extra/icon_extra6.png", {"Für immer"}},
        {"icon/extra/icon_extra10.png", {"Herr & Frau"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        lace::Sprite* sprite = lace::Sprite::create(c.picture);
        ASSERT_NE(sprite, nullptr);
        Captions::addTo(sprite, c.picture);
        std::vector<std::string> shown;
        for (lace::Node* child : sprite->getChildren()) {
            auto* label = dynamic_cast<lace::Label*>(child);
            ASSERT_NE(label, nullptr);
            shown.push_back(label->getString());
            EXPECT_EQ(label->getLanguage(), "de");
            // Inside the picture, apart from the popup's heading, which spans its row.
            if (std::string(c.picture) != "icon_human3.png") {
                // The label's position is taken as its middle: one 100 wide at 60 reaches from 10
                // to 110, and both ends have to lie within the picture's width.
                EXPECT_GE(label->getPositionX() - label->getContentSize().width / 2, 0);
                EXPECT_LE(label->getPositionX() + label->getContentSize().width / 2,
                          sprite->getContentSize().width);
            }
        }
        EXPECT_EQ(shown, c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, CaptionsTest,
                         ::testing::Values(lace::Size(1080, 1920), lace::Size(1536, 2048)));
