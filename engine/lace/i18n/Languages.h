// Which language the player wants, from what the system says, and which of the
// catalogues the pack has answers it.
//
// How it works: every wish is a locale name or a language tag as systems spell them
// ("de_DE.UTF-8@euro", "pt-BR", "sr-Latn-RS", "tr"), reduced to a language and a region.
// A wish is answered by the catalogue of its language and region, else of its language
// alone, else of its language in any region the pack has ("pt_PT" takes "pt_BR": a child
// reads the other Portuguese sooner than English). The first wish answered wins; none
// answered is the source language, which needs no catalogue.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lace {

struct LanguageTag {
    std::string language;  // lower case, "pt"
    std::string region;    // upper case, "BR", or ""
    // The catalogue's spelling: "pt_BR", or "pt" without a region.
    std::string code() const { return region.empty() ? language : language + "_" + region; }
};

// False for what names no language: "", "C", "POSIX", "C.UTF-8", or a first part that is
// not two or three letters. A script ("Latn") and variants are skipped.
[[nodiscard]] bool parseLanguageTag(std::string_view name, LanguageTag* tag);

// The wishes of a POSIX environment, as gettext reads them: the locale of messages is the
// first set of LC_ALL, LC_MESSAGES and LANG; when that is "C" or "POSIX" the program is
// not translated (LANGUAGE then counts for nothing); otherwise LANGUAGE's colon-separated
// list, when set, comes first and the locale after it. `because` says where the first wish
// came from ("LANGUAGE=de:fr", "LC_ALL=C"), or is "" with no wish at all.
struct Wishes {
    std::vector<std::string> names;
    std::string because;
};
Wishes wishesFromEnvironment(const std::function<const char*(const char*)>& getenv);

// The code of the first wish answered by one of `available` (catalogue codes, "de",
// "pt_BR"), or `source` when none is. The source language answers its own wishes.
std::string chooseLanguage(const std::vector<std::string>& wishes,
                           const std::vector<std::string>& available, const std::string& source);

}  // namespace lace
