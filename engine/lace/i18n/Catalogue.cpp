/*
 * Picks one language for the run and looks texts up in its catalogue, giving back the source text
 * where there is no entry. prefer() just stores the wishes; the first language(), because() or
 * translate() after it runs choose(), which matches them against LINGUAS and loads a single .mo
 * file into _texts. _chosen marks that step as done until reset() clears it.
 */
#include "lace/i18n/Catalogue.h"

#include <sstream>

#include "lace/base/Log.h"
#include "lace/i18n/Languages.h"
#include "lace/i18n/MoFile.h"
#include "lace/platform/FileUtils.h"

namespace lace {

namespace {

std::string path(const std::string& name) {
    return std::string(Catalogue::kFolder) + "/" + name;
}

}  // namespace

Catalogue& Catalogue::getInstance() {
    static Catalogue c;
    return c;
}

std::vector<std::string> Catalogue::availableLanguages() const {
    std::vector<std::string> codes{kSourceLanguage};
    FileUtils* files = FileUtils::getInstance();
    const std::string linguas = path("LINGUAS");
    if (!files->isFileExist(linguas)) return codes;
    std::istringstream in(files->getStringFromFile(linguas));
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr takes the whole line; "de fr # later" yields
        // "de" and "fr".
        std::istringstream words(line.substr(0, line.find('#')));
        std::string code;
        while (words >> code) {
            LanguageTag tag;
            // Only codes spelt as the catalogue files are: a LINGUAS line cannot name a path.
            if (!parseLanguageTag(code, &tag) || tag.code() != code) {
                logWarning("Catalogue: LINGUAS names '%s', not a language code; left out",
                           code.c_str());
                continue;
            }
            // The source language already heads the list, so naming it in LINGUAS adds no second
            // entry.
            if (code != kSourceLanguage) codes.push_back(code);
        }
    }
    return codes;
}

void Catalogue::prefer(std::vector<std::string> wishes, std::string because) {
    // Drops a choice made under earlier wishes, so the next text asked for chooses again.
    reset();
    _wishes = std::move(wishes);
    _because = std::move(because);
}

void Catalogue::reset() {
    _wishes.clear();
    _because.clear();
    _chosen = false;
    _language = kSourceLanguage;
    _texts.clear();
}

const std::string& Catalogue::language() {
    if (!_chosen) choose();
    return _language;
}

const std::string& Catalogue::because() {
    if (!_chosen) choose();
    return _because;
}

void Catalogue::choose() {
    // Set before the work, so a catalogue that cannot be read is tried and warned of once, not at
    // each text.
    _chosen = true;
    _language = chooseLanguage(_wishes, availableLanguages(), kSourceLanguage);
    if (_language == kSourceLanguage) return;
    const std::string file = path(_language + ".mo");
    const std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(file);
    std::string header, why;
    if (data.empty()) {
        why = "missing or empty";
    } else if (MoFile::parse(data.data(), data.size(), &_texts, &header, &why)) {
        return;
    }
    logWarning("Catalogue: cannot read \"%s\" (%s); the texts stay in English", file.c_str(),
               why.c_str());
    // Goes back together with _texts, so language() names the language the texts are really in.
    _language = kSourceLanguage;
    _texts.clear();
}

Translated Catalogue::translate(const std::string& source) {
    if (!_chosen) choose();
    auto it = _texts.find(source);
    if (it == _texts.end()) return {source, kSourceLanguage};
    return {it->second, _language};
}

}  // namespace lace
