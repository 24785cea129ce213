// The words the player reads, drawn at run time in the language in use and in the game's
// typeface: the messages, and the words that belong on the game's pictures (the title, a
// button's word, a question on a box, a sticker's word), which the pack draws without them.
#pragma once

#include <string>
#include <vector>

#include "lace/lace.h"

namespace Captions {

constexpr const char* kFont = "myfelt.ttf";

struct Look {
    float size;        // the font size asked for; smaller when the text needs it to fit
    lace::Size box;    // the text never leaves it: wrapped at spaces, then shrunk
    lace::Color3B fill;
    lace::Color3B outline;
    float outlineWidth;  // 0: none
};

// The look of the dialogs' messages (white on the box's berry panel).
constexpr Look kMessage{36, {540, 220}, {255, 255, 255}, {0, 0, 0}, 0};

// Every word the pictures leave for the game, with its look (tests: each fits its box).
struct PictureWords {
    std::string picture, english;
    Look look;
};
std::vector<PictureWords> pictureWords();

// The text translated, centred in its box; null (with the engine's log line) without the font.
[[nodiscard]] lace::Label* text(const std::string& english, const Look& look);

// Puts on node (made from picture: a sprite or a button) the words its art leaves for the
// game, at their places in the picture; nothing for a picture without words.
void addTo(lace::Node* node, const std::string& picture);

}  // namespace Captions
