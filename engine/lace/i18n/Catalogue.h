// The texts the player reads, in the language chosen for this run.
//
// How it works: the game writes its texts in the source language (English) and asks
// `translate` for each one as it shows it. The pack holds one compiled catalogue per
// language, "locale/<code>.mo", and "locale/LINGUAS" listing their codes (one a line or
// space-separated, "#" comments), all read through FileUtils. A host says what the player
// wants (`prefer`: the wishes and where they came from) before the game starts; the choice
// is made when a text is first asked for, so a host may state it before the pack is
// reachable. A text the catalogue lacks stays in the source language, that text alone, and
// says so: every translation carries the language it is in. A catalogue that cannot be
// read leaves the whole run in the source language, with a warning.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace lace {

struct Translated {
    std::string text;
    std::string language;  // the code of the catalogue the text came from, or the source's
};

class Catalogue {
public:
    static Catalogue& getInstance();

    static constexpr const char* kFolder = "locale";
    static constexpr const char* kSourceLanguage = "en";

    // The codes in the pack's LINGUAS, the source language first; read anew each call.
    std::vector<std::string> availableLanguages() const;

    // Wishes, most wanted first (locale names or language tags), and a few words on where
    // they came from for --help and the log ("LANG=de_DE.UTF-8", "--lang", ...).
    void prefer(std::vector<std::string> wishes, std::string because);
    // The code in use (chosen now if it is not yet), and why.
    const std::string& language();
    const std::string& because();

    Translated translate(const std::string& source);

    // Forgets the choice and the catalogue (tests, and a host that changes its mind).
    void reset();

private:
    Catalogue() = default;
    void choose();

    std::vector<std::string> _wishes;
    std::string _because;
    bool _chosen = false;
    std::string _language = kSourceLanguage;
    std::map<std::string, std::string> _texts;
};

// The game's short form: the text in the language in use.
inline std::string tr(const std::string& source) {
    return Catalogue::getInstance().translate(source).text;
}

}  // namespace lace
