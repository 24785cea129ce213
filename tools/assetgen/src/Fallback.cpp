/*
 * Draws a generic badge for an item, with a pastel background and a glyph suggested by words in
 * its path. The size is settled first, from the item's own numbers or from defaults where they are
 * zero. The path then supplies both the colour seed and the glyph, so items of equal size differ
 * only through their paths.
 */
#include <string>

#include "Pack.h"

namespace assetgen {

namespace {
bool has(const std::string& s, const char* w) {
    return s.find(w) != std::string::npos;
}

Glyph glyphFor(const std::string& p) {
    struct Word {
        const char* word;
        Glyph glyph;
    };
    // Order decides ties, since the first word found wins: a path with "card_back" gives Card
    // because "card" stands before "back". Folder names count too.
    static const Word words[] = {
        {"hair", Glyph::Hair},         {"vail", Glyph::Veil},         {"veil", Glyph::Veil},
        {"glove", Glyph::Glove},       {"necklace", Glyph::Necklace}, {"necktie", Glyph::Necktie},
        {"brooch", Glyph::Brooch},     {"shoe", Glyph::Shoe},         {"dress", Glyph::Dress},
        {"suit", Glyph::Suit},         {"cake", Glyph::Cake},         {"card", Glyph::Card},
        {"topper", Glyph::Crown},      {"icing", Glyph::Drop},        {"frosting", Glyph::Drop},
        {"sticker", Glyph::Heart},     {"extra", Glyph::Flower},      {"bk", Glyph::Card},
        {"color", Glyph::Brush},       {"lip", Glyph::Heart},         {"eye", Glyph::Sparkle},
        {"blush", Glyph::Brush},       {"mask", Glyph::Flower},       {"camara", Glyph::Camera},
        {"download", Glyph::Download}, {"delete", Glyph::Trash},      {"reset", Glyph::Refresh},
        {"close", Glyph::Close},       {"home", Glyph::Home},         {"back", Glyph::Back},
        {"next", Glyph::Next},         {"fav", Glyph::Heart},         {"start", Glyph::Play},
        {"sound", Glyph::Speaker},     {"yes", Glyph::Check},         {"ok", Glyph::Check},
        {"no@", Glyph::Cross},         {"human", Glyph::Heart},       {"house", Glyph::Home},
    };
    for (const Word& w : words)
        if (has(p, w.word)) return w.glyph;
    return Glyph::Star;
}
}  // namespace

Surface fallbackPicture(const Item& it) {
    int w = it.width, h = it.height;
    // A zero height discards the given width as well.
    if (!h) {
        // Free sizes: icons fit the 120-unit list cells, everything else a medium badge.
        const std::string name = it.path.substr(it.path.rfind('/') + 1);
        // Searching backwards from position 0 can match only at the start, making this a prefix
        // test.
        if (name.rfind("icon", 0) == 0)
            w = h = 120;
        else if (name.rfind("btn_", 0) == 0)
            w = 150, h = 120;
        else
            w = h = 140;
    } else if (!w) {
        // Integer division truncates: height 893 gives width 669.
        w = h * 3 / 4;
    }
    Rng rng(it.path);
    return badge(w, h, pastel(rng.below(12)), glyphFor(it.path));
}

}  // namespace assetgen
