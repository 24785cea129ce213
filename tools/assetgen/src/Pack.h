// The asset pack: the manifest rows, the drawing rules that turn a row into a file, and
// the writers. A rule is a regular expression over the manifest path; its numbered groups
// are handed to the drawing function as integers (item numbers, bride index and so on).
#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Art.h"

namespace assetgen {

struct Item {
    std::string path;    // the name the game asks for
    std::string folder;  // the search-path folder it lives in
    std::string kind;    // picture, plist, particle, sound, font
    std::string notes;
    int width = 0;   // 0 = free
    int height = 0;  // 0 = free
    // A picture drawn finer than its design size: its pixels ("WxH:TWxTH" in the manifest),
    // 0 when one a unit.
    int texelsWide = 0, texelsHigh = 0;
    double pixelScale() const { return texelsWide ? static_cast<double>(texelsWide) / width : 1; }
    std::string file(const std::string& root) const { return root + "/" + folder + "/" + path; }
};

// Reads the tab-separated manifest; on a malformed row returns false and says why.
bool readManifest(const std::string& path, std::vector<Item>& items, std::string& error);

using DrawFn = std::function<Surface(const Item&, const std::vector<int>&)>;

class Registry {
public:
    void add(const std::string& pattern, DrawFn fn);
    // The first rule whose pattern matches the whole path, or null; nums gets its groups.
    const DrawFn* find(const std::string& path, std::vector<int>& nums) const;

private:
    struct Rule {
        std::regex re;
        DrawFn fn;
    };
    std::vector<Rule> _rules;
};

// Each art module adds its rules; later modules never shadow earlier ones.
void addSceneRules(Registry& r);
void addUiRules(Registry& r);
void addFigureRules(Registry& r);
void addFaceRules(Registry& r);
void addCakeRules(Registry& r);
void addCardRules(Registry& r);
void addToolRules(Registry& r);
void addLifeRules(Registry& r);

// The generic look for a picture no rule draws yet: a pastel badge with a glyph chosen
// from the name, at the manifest's size or a size chosen from the name.
Surface fallbackPicture(const Item& item);

// The pack's list of pixel scales (the engine reads it): each picture drawn finer than its
// design size, by its path in the pack, with its pixels per design unit.
std::string pixelScalesPlist(const std::vector<Item>& items);
// Pictures of the pack read back (the sheets) show at their design size: the scales of the
// manifest's finer pictures, by file, noted before any is read.
void notePixelScales(const std::vector<Item>& items, const std::string& root);
double pixelScaleOfFile(const std::string& file);

bool writePng(cairo_surface_t* s, const std::string& path);
bool writeJpeg(cairo_surface_t* s, const std::string& path, int quality);
bool writeText(const std::string& path, const std::string& text);
bool copyFile(const std::string& from, const std::string& to);

// Property lists, particle descriptions and sounds.
std::string particlePlist(const Item& item);
std::string tablePlist(const Item& item);  // lipsHSV, cakehsv, cards
bool writeSound(const Item& item, const std::string& path, std::string& error);

// The program's icon, size x size pixels (the desktop's icon theme and the window's).
Surface appIcon(int size);

// Review sheets: one contact sheet per folder and the assembly sheets.
void writeSheets(const std::vector<Item>& items, const std::string& root, const std::string& dir,
                 unsigned threads);

}  // namespace assetgen
