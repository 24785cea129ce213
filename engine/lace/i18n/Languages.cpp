/*
 * Turns locale settings into an ordered list of wishes and matches them against the catalogue
 * codes a pack has. wishesFromEnvironment() keeps the names as the system spells them;
 * chooseLanguage() runs each through parseLanguageTag(), so "pt-BR" and "pt_BR.UTF-8" compare
 * alike. Nothing here keeps state: the environment comes in as a function and the results go out
 * by value.
 */
#include "lace/i18n/Languages.h"

#include <algorithm>
#include <cctype>

namespace lace {

namespace {

bool allLetters(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalpha(c) != 0;
    });
}

std::string cased(std::string_view s, bool upper) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const char* nonEmpty(const std::function<const char*(const char*)>& getenv, const char* name) {
    const char* v = getenv(name);
    // A variable set to the empty string counts as not set.
    return v && *v ? v : nullptr;
}

}  // namespace

bool parseLanguageTag(std::string_view name, LanguageTag* tag) {
    // The codeset and modifier of a locale name say nothing of the language.
    name = name.substr(0, std::min(name.find('.'), name.find('@')));
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The <= makes an empty name still yield one empty part, so parts[0] exists. "pt-BR" gives
    // "pt" from 0 to 2, "BR" from 3 to 5, and start 6 ends the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("_-", start);
        if (end == std::string_view::npos) end = name.size();
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    const std::string_view language = parts[0];
    // "C" and "POSIX" fall out here by their length. The tag is left untouched on false.
    if (language.size() < 2 || language.size() > 3 || !allLetters(language)) return false;
    tag->language = cased(language, false);
    tag->region.clear();
    // After the language: a four-letter script, then a region of two letters or three digits.
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string_view p = parts[i];
        // A script is skipped only right after the language: "sr-Latn-RS" passes over "Latn" and
        // takes "RS".
        if (p.size() == 4 && allLetters(p) && i == 1) continue;
        const bool digits = p.size() == 3 && std::all_of(p.begin(), p.end(), [](unsigned char c) {
                                return std::isdigit(c) != 0;
                            });
        if ((p.size() == 2 && allLetters(p)) || digits) tag->region = cased(p, true);
        // Just one part after the language and script is looked at; if it is no region, the region
        // stays empty.
        break;
    }
    return true;
}

Wishes wishesFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    Wishes w;
    const char* localeName = nullptr;
    const char* localeVariable = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = nonEmpty(getenv, name)) {
            localeName = v;
            localeVariable = name;
            break;
        }
    }
    if (localeName) {
        const std::string_view l(localeName);
        const std::string_view base = l.substr(0, std::min(l.find('.'), l.find('@')));
        // Returns with a reason but no names, so LANGUAGE is not consulted; "C.UTF-8" ends here
        // too, its base being "C".
        if (base == "C" || base == "POSIX") {
            w.because = std::string(localeVariable) + "=" + localeName;
            return w;
        }
    }
    if (const char* list = nonEmpty(getenv, "LANGUAGE"); list && localeName) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view item = rest.substr(0, colon);
            // Empty items are passed over, so "de::fr" gives "de" and "fr".
            if (!item.empty()) w.names.emplace_back(item);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        if (!w.names.empty()) w.because = std::string("LANGUAGE=") + list;
    }
    if (localeName) {
        // The locale follows the list. LANGUAGE=de:fr with LANG=pt_BR gives de, fr, pt_BR, and the
        // reason stays "LANGUAGE=de:fr".
        w.names.emplace_back(localeName);
        if (w.because.empty()) w.because = std::string(localeVariable) + "=" + localeName;
    }
    return w;
}

std::string chooseLanguage(const std::vector<std::string>& wishes,
                           const std::vector<std::string>& available, const std::string& source) {
    LanguageTag sourceTag;
    const bool sourceParsed = parseLanguageTag(source, &sourceTag);
    for (const std::string& wish : wishes) {
        LanguageTag t;
        if (!parseLanguageTag(wish, &t)) continue;
        // Tested before the catalogues, so with source "en" a wish for "en_GB" ends the search
        // even if "de" comes next.
        if (sourceParsed && t.language == sourceTag.language) return source;
        const std::string exact = t.code();
        for (const std::string& a : available)
            if (a == exact) return a;
        // The three loops run per wish, so a loose match for the first wish beats an exact one for
        // the second.
        for (const std::string& a : available)
            if (a == t.language) return a;
        for (const std::string& a : available) {
            LanguageTag at;
            if (parseLanguageTag(a, &at) && at.language == t.language) return a;
        }
    }
    return source;
}

}  // namespace lace
