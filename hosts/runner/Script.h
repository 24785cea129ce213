// Input scripts: one command a line, '#' starts a comment. The whole script is read
// before the first frame, so a bad line stops the run before anything happens.
#pragma once

#include <string>
#include <vector>

namespace orvanta {

// A point as written: screen pixels (origin top left), or c(X,Y[,FLAGS]) on the game's
// canvas, which only the game can convert.
struct ScriptPoint {
    float x = 0, y = 0;
    bool canvas = false;
    bool top = false, bottom = false, left = false, right = false;
};

struct Command {
    enum class Kind {
        WAIT,
        TAP,
        DOWN,
        MOVE,
        UP,
        DRAG,
        KEY_BACK,
        BACKGROUND,
        FOREGROUND,
        SHOT,
        DUMP,
        DROP,  // a file dropped on the window: name is its path
        // Desktop window tests only: events pushed into the window system's queue.
        SDL_MOUSE,
        SDL_FINGER,
        SDL_MINIMIZE,
        SDL_RESTORE,
        SDL_KEY,
        SDL_RESIZE,  // the window's new client size in a (x = width, y = height)
        SDL_SHOT,    // what the window shows, bars included, into name
    };
    Kind kind = Kind::WAIT;
    int line = 0;      // 1-based line in the script
    std::string text;  // the line as written, without its comment
    double seconds = 0;
    ScriptPoint a, b;
    std::string name;  // shot/dump file name; dropped file's path; sdl phase ("down", "move", "up"); key name
    long long id = 0;  // sdl finger id; the finger of down, move and up (0 unless written)

    long long frames() const;  // round(seconds x 60)
};

// down, move and up name their finger 0 to 9 (a hand's worth); tap and drag are finger 0's.
constexpr long long kLastFinger = 9;

struct ScriptResult {
    bool ok = false;
    std::string error;  // "script line N: why: text"
    std::vector<Command> commands;
};

ScriptResult parseScript(const std::string& source);

// Scripts are typed or generated, never this big; past it the file is refused unread.
constexpr size_t kMaxScriptBytes = 16u << 20;
// Reads a script file whole; false and *error ("is a folder", "is not a regular file",
// "is larger than 16 MiB", the system's reason) when it cannot or must not be read.
[[nodiscard]] bool readScriptFile(const std::string& path, std::string* text, std::string* error);

// What the line says, for messages.
std::string describePoint(const ScriptPoint& p);

}  // namespace orvanta
