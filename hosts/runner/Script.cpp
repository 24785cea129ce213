/*
 * Loads a script from disk and turns its text into commands. parseScript takes one line at a time,
 * cuts it into tokens, looks the first one up in a table and has parseArguments fill in the rest
 * with small readers for numbers, points and file names. Those helpers report a misfit as a bare
 * false, and parseScript adds the reason and line number. Nothing is kept between calls.
 */
#include "runner/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sstream>

#include "runner/Numbers.h"

namespace orvanta {

// Rounds to the nearest frame, halves away from zero: 0.01 s is 0.6 and gives 1 frame, 0.008 s is
// 0.48 and gives none. Parsed times stop at 1e6 s, so the product stays within 60,000,000.
long long Command::frames() const {
    return std::llround(seconds * 60.0);
}

// Flags come out in the fixed order t, b, l, r, whatever order the script used: c(10,20,rt) reads
// c(10,20,tr). Numbers have the stream's default six significant digits, so large ones are
// shortened.
std::string describePoint(const ScriptPoint& p) {
    std::ostringstream s;
    if (p.canvas) {
        s << "c(" << p.x << "," << p.y;
        // The second comma appears only with a flag after it, since readCanvas refuses an empty
        // flag part.
        if (p.top || p.bottom || p.left || p.right) {
            s << ",";
            if (p.top) s << "t";
            if (p.bottom) s << "b";
            if (p.left) s << "l";
            if (p.right) s << "r";
        }
        s << ")";
    } else {
        s << p.x << " " << p.y;
    }
    return s.str();
}

namespace {

// Splits on blanks, keeping c(...) whole even when written with blanks inside.
bool tokenize(const std::string& line, std::vector<std::string>& out) {
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        size_t start = i;
        // Tested only where a token starts; a "c(" in the middle of a word is plain text.
        if (line.compare(i, 2, "c(") == 0) {
            size_t close = line.find(')', i);
            if (close == std::string::npos) return false;
            std::string token;
            // Blanks are dropped here, so "c( 10, 20 )" becomes "c(10,20)" and the readers need
            // not expect any.
            for (size_t k = start; k <= close; ++k)
                if (line[k] != ' ' && line[k] != '\t') token += line[k];
            out.push_back(token);
            // The next token may follow the bracket directly: "c(1,2)c(3,4)" gives two.
            i = close + 1;
            continue;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        out.push_back(line.substr(start, i - start));
    }
    return true;
}

bool readFloat(const std::string& s, float& out) {
    double d = 0;
    // The bound is checked on the double, before narrowing. Up to 1e7 a float still holds every
    // whole number exactly, so whole pixel positions survive the cast.
    if (!parseNumber(s, d) || std::fabs(d) > 1e7) return false;
    out = static_cast<float>(d);
    return true;
}

bool readCanvas(const std::string& token, ScriptPoint& p) {
    // The length test also keeps size() - 3 below from wrapping round.
    if (token.size() < 5 || token.compare(0, 2, "c(") != 0 || token.back() != ')') return false;
    std::vector<std::string> parts;
    // Takes off "c(" and ")": the 10 characters of "c(10,20,t)" leave the 7 of "10,20,t".
    std::string inner = token.substr(2, token.size() - 3);
    size_t start = 0;
    while (true) {
        size_t comma = inner.find(',', start);
        // With no comma left the count is huge and substr stops at the end of the text. After a
        // trailing comma start equals the length, which substr allows, and the part is empty.
        parts.push_back(inner.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) return false;
    // A failure here or below can leave p partly filled, so a caller that tries another reading
    // must reset it first.
    if (!readFloat(parts[0], p.x) || !readFloat(parts[1], p.y)) return false;
    p.canvas = true;
    if (parts.size() == 3) {
        if (parts[2].empty()) return false;
        for (char f : parts[2]) {
            // Points at the field for the letter, so that one test catches both unknown and
            // repeated flags: "tt" is refused, while "tb" passes.
            bool* flag = f == 't'   ? &p.top
                         : f == 'b' ? &p.bottom
                         : f == 'l' ? &p.left
                         : f == 'r' ? &p.right
                                    : nullptr;
            if (!flag || *flag) return false;  // unknown or repeated flag
            *flag = true;
        }
    }
    return true;
}

// Reads one point starting at tokens[i]: "X Y" (two tokens) or "c(...)" (one).
bool readPoint(const std::vector<std::string>& t, size_t& i, ScriptPoint& p) {
    if (i >= t.size()) return false;
    // i moves on even when the canvas point is refused; the two-number form moves it only on
    // success.
    if (t[i].compare(0, 2, "c(") == 0) return readCanvas(t[i++], p);
    if (i + 1 >= t.size()) return false;
    if (!readFloat(t[i], p.x) || !readFloat(t[i + 1], p.y)) return false;
    i += 2;
    return true;
}

// A plain file name with the given extension: scripts must not write outside the folder.
bool readFileName(const std::string& s, const char* extension) {
    std::string ext = extension;
    // The length is compared first so the subtraction cannot wrap, and <= refuses a bare ".png"
    // with no name before it. Case counts: "A.PNG" does not match ".png".
    if (s.size() <= ext.size() || s.compare(s.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    return s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
           s.find('\0') == std::string::npos;
}

// Ties a command word to its kind and to the usage text shown when its arguments do not fit. For
// "sdl" the kind is only a start: parseArguments replaces it according to the second word.
struct Grammar {
    const char* word;
    Command::Kind kind;
    const char* usage;
};

const Grammar kGrammar[] = {
    {"wait", Command::Kind::WAIT, "wait S"},
    {"tap", Command::Kind::TAP, "tap X Y"},
    {"down", Command::Kind::DOWN, "down [FINGER] X Y"},
    {"move", Command::Kind::MOVE, "move [FINGER] X Y"},
    {"up", Command::Kind::UP, "up [FINGER] X Y"},
    {"drag", Command::Kind::DRAG, "drag X1 Y1 X2 Y2 S"},
    {"key", Command::Kind::KEY_BACK, "key back"},
    {"background", Command::Kind::BACKGROUND, "background"},
    {"foreground", Command::Kind::FOREGROUND, "foreground"},
    {"shot", Command::Kind::SHOT, "shot NAME.png"},
    {"dump", Command::Kind::DUMP, "dump NAME.json"},
    {"drop", Command::Kind::DROP, "drop FILE"},
    {"sdl", Command::Kind::SDL_MOUSE,
     "sdl mouse down|move|up X Y, sdl finger down|move|up ID X Y, sdl key NAME, sdl minimize, "
     "sdl restore, sdl resize W H, sdl shot NAME.png"},
};

// Fills c from the tokens after the command word; false when they do not fit.
bool parseArguments(const std::vector<std::string>& t, Command& c) {
    size_t i = 1;
    // Guards against leftovers: "tap 1 2 3" reads a point, stops at i = 3 of 4 tokens and is
    // refused.
    auto done = [&] { return i == t.size(); };
    switch (c.kind) {
        case Command::Kind::WAIT: {
            double s = 0;
            if (t.size() != 2 || !parseNumber(t[1], s) || s < 0 || s > 1e6) return false;
            c.seconds = s;
            return true;
        }
        case Command::Kind::TAP:
            return readPoint(t, i, c.a) && done();
        case Command::Kind::DOWN:
        case Command::Kind::MOVE:
        case Command::Kind::UP: {
            // "down 1 X Y": a finger of its own, kept apart by its number from the first (0).
            if (readPoint(t, i, c.a) && done()) return true;
            // Clears what the first try left behind, such as x = 1, y = 300 in that example.
            c.a = ScriptPoint();
            i = 2;
            if (t.size() < 2 || !parseInteger(t[1], c.id) || c.id < 0 || c.id > kLastFinger)
                return false;
            return readPoint(t, i, c.a) && done();
        }
        case Command::Kind::DRAG: {
            double s = 0;
            // Each point takes one or two tokens, so the position of the time varies. In "drag
            // c(1,2) 30 40 0.5" i goes 1, 2, 4, and token 4 must be the last.
            if (!readPoint(t, i, c.a) || !readPoint(t, i, c.b) || i + 1 != t.size()) return false;
            if (!parseNumber(t[i], s) || s < 0 || s > 1e6) return false;
            c.seconds = s;
            return true;
        }
        case Command::Kind::KEY_BACK:
            return t.size() == 2 && t[1] == "back";
        case Command::Kind::BACKGROUND:
        case Command::Kind::FOREGROUND:
            return t.size() == 1;
        case Command::Kind::SHOT:
            if (t.size() != 2 || !readFileName(t[1], ".png")) return false;
            c.name = t[1];
            return true;
        case Command::Kind::DUMP:
            if (t.size() != 2 || !readFileName(t[1], ".json")) return false;
            c.name = t[1];
            return true;
        case Command::Kind::DROP:
            // A path with blanks in it splits into several tokens and is refused here.
            if (t.size() != 2) return false;
            c.name = t[1];
            return true;
        // Only "sdl" gets here, as the other kinds in the table have cases of their own.
        default: {
            if (t.size() == 2 && t[1] == "minimize") {
                c.kind = Command::Kind::SDL_MINIMIZE;
                return true;
            }
            if (t.size() == 2 && t[1] == "restore") {
                c.kind = Command::Kind::SDL_RESTORE;
                return true;
            }
            if (t.size() == 3 && t[1] == "key") {
                c.kind = Command::Kind::SDL_KEY;
                c.name = t[2];
                return true;
            }
            if (t.size() == 3 && t[1] == "shot") {
                if (!readFileName(t[2], ".png")) return false;
                c.kind = Command::Kind::SDL_SHOT;
                c.name = t[2];
                return true;
            }
            if (t.size() >= 2 && t[1] == "resize") {
                long long w = 0, h = 0;
                if (t.size() != 4 || !parseInteger(t[2], w) || !parseInteger(t[3], h) || w < 1 ||
                    h < 1 || w > 16384 || h > 16384)
                    return false;
                c.kind = Command::Kind::SDL_RESIZE;
                c.a.x = static_cast<float>(w);
                c.a.y = static_cast<float>(h);
                return true;
            }
            if (t.size() < 3 || (t[2] != "down" && t[2] != "move" && t[2] != "up")) return false;
            c.name = t[2];
            i = 3;
            if (t[1] == "mouse") {
                c.kind = Command::Kind::SDL_MOUSE;
            } else if (t[1] == "finger") {
                c.kind = Command::Kind::SDL_FINGER;
                // Unlike the finger of down, move and up, this id has no upper bound of
                // kLastFinger.
                if (i >= t.size() || !parseInteger(t[i], c.id) || c.id < 0) return false;
                ++i;
            } else {
                return false;
            }
            // readPoint would accept c(...) too, but these events take window pixels only.
            return readPoint(t, i, c.a) && !c.a.canvas && done();
        }
    }
}

}  // namespace

bool readScriptFile(const std::string& path, std::string* text, std::string* error) {
    // Non-blocking, so that a pipe with no writer is refused rather than waited on.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    struct stat st;
    bool ok = false;
    // Asks about the open descriptor, not the path, so the checks hold for the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        *error = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        *error = "is a folder";
    } else if (!S_ISREG(st.st_mode)) {
        *error = "is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > kMaxScriptBytes) {
        *error = "is larger than 16 MiB";
    } else {
        ok = true;
        text->clear();
        char buffer[65536];
        // Read to the end, but never past the limit: the file may grow while it is read.
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                *error = std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;
            text->append(buffer, static_cast<size_t>(n));
            // Checked after each append, so text can pass the limit by at most one buffer before
            // the file is refused. A file of exactly 16 MiB is accepted.
            if (text->size() > kMaxScriptBytes) {
                *error = "is larger than 16 MiB";
                ok = false;
                break;
            }
        }
    }
    ::close(fd);
    // A read that breaks off halfway must not hand the caller the first part of a script.
    if (!ok) text->clear();
    return ok;
}

ScriptResult parseScript(const std::string& source) {
    ScriptResult r;
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line an editor
        // shows.
        ++number;
        // '#' cuts the line wherever it stands, even inside a file name: "shot a#b.png" is left as
        // "shot a" and refused. Without one, find gives npos and the whole line stays.
        std::string line = raw.substr(0, raw.find('#'));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line = line.substr(first);

        auto fail = [&](const std::string& why) {
            r.ok = false;
            r.commands.clear();
            r.error = "script line " + std::to_string(number) + ": " + why + ": " + line;
            return r;
        };
        std::vector<std::string> tokens;
        if (!tokenize(line, tokens)) return fail("unclosed c(");
        const Grammar* g = nullptr;
        for (const auto& entry : kGrammar)
            if (tokens[0] == entry.word) g = &entry;
        // tokens[0] exists because the line is not empty and starts with a non-blank.
        if (!g) return fail("unknown command '" + tokens[0] + "'");
        Command c;
        c.kind = g->kind;
        c.line = number;
        c.text = line;
        if (!parseArguments(tokens, c)) return fail(std::string("expected ") + g->usage);
        r.commands.push_back(c);
    }
    // A script with only blanks and comments is valid and has no commands.
    r.ok = true;
    return r;
}

}  // namespace orvanta
