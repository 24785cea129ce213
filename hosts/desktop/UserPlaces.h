// Where the program keeps a player's things when the command line does not say: progress
// and the game's cached pictures in the XDG data home ($XDG_DATA_HOME/orvanta, else
// ~/.local/share/orvanta), the pictures a player saves in their Pictures folder (the game
// puts them in Orvanta/ and Orvanta/fav/ inside it). The Pictures folder is the one the
// desktop names: XDG_PICTURES_DIR in user-dirs.dirs, read as xdg-user-dir reads it, else
// $XDG_PICTURES_DIR, else ~/Pictures.
#pragma once

#include <string>

namespace orvanta {

struct UserPlaces {
    std::string data;     // "" when nothing tells where
    std::string storage;  // likewise
};

// From the environment (HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_PICTURES_DIR); a relative
// value counts as unset.
UserPlaces findUserPlaces();

}  // namespace orvanta
