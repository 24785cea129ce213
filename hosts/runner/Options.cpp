/*
 * Turns the argument list into an Options value, or stops at the first mistake with a single error
 * line. parseOptions looks each name up in two tables, one of plain flags and one of options with
 * a reader for their value, and both write straight into the result being built. Rules that
 * involve several options are checked after the loop, once everything given is known.
 * minimumFrames later turns the chosen length into a frame count, and usageText holds the help
 * text that states the same defaults and limits in words.
 */
#include "runner/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "lace/i18n/Languages.h"
#include "runner/Numbers.h"

namespace orvanta {

// The adjacent literals join into one constant string that lives as long as the program, so the
// caller frees nothing. Defaults and ranges are written here by hand: a change to the seed's
// default in Options, or to the 60 frames a second in minimumFrames, has to be repeated in this
// text.
const char* usageText() {
    return "usage: orvanta [--headless] [--frame WxH] [--data-dir DIR] [--storage-dir DIR]\n"
           "               [--assets DIR] [--script FILE | --autoplay | --monkey N]\n"
           "               [--camera-image FILE] [--camera-device DEV] [--trace FILE]\n"
           "               [--screenshot-dir DIR] [--seconds T | --frames N]\n"
           "               [--draw-every-frame] [--seed S] [--epoch-ms MS] [--lang CODE]\n"
           "               [--verbose] [--version] [-h | --help]\n"
           "\n"
           "  --headless          run without a window (EGL, offscreen)\n"
           "  --frame WxH         frame size in pixels (headless default 1080x1920; the window's\n"
           "                      default is the largest 9:16 frame that fits the display,\n"
           "                      at most 1080x1920, shown letterboxed at any window size);\n"
           "                      a shape the game is not laid out for shows the nearest\n"
           "                      one it is, letterboxed (portrait 3:4 to 9:20)\n"
           "  --data-dir DIR      writable directory (progress, cached pictures)\n"
           "  --storage-dir DIR   shared storage (album copies in Orvanta/, favorites in\n"
           "                      Orvanta/fav/; default the Pictures folder)\n"
           "  --assets DIR        resource root (default the asset pack beside the program)\n"
           "  --script FILE       play input from FILE, one command a line\n"
           "  --autoplay          play a whole wedding by itself\n"
           "  --monkey N          send N random events seeded by --seed\n"
           "  --camera-image FILE the picture the camera takes\n"
           "  --camera-device DEV the webcam the photo booth shows: a device (/dev/video0),\n"
           "                      test (GStreamer's test picture) or none (window default:\n"
           "                      the first webcam found; headless: none)\n"
           "  --trace FILE        write one JSON object a line for what the game does\n"
           "  --screenshot-dir DIR  where shot and dump write (default .)\n"
           "  --seconds T         run at least T seconds (60 frames a second)\n"
           "  --frames N          run at least N frames\n"
           "  --draw-every-frame  headless: draw every frame, not only for shots\n"
           "  --seed S            random seed (default 1)\n"
           "  --epoch-ms MS       virtual wall clock start (headless default 1767225600000)\n"
           "  --lang CODE         the language of the texts (de, pt_BR, ...; default as\n"
           "                      LANGUAGE, LC_ALL, LC_MESSAGES and LANG say)\n"
           "  --verbose           every log line on the terminal (default: warnings, errors)\n"
           "  --version           the program's version\n"
           "  -h, --help          this text, the folders and the language in use\n"
           "\n"
           "In the window: the mouse or a touch screen is the finger, Escape or Backspace the\n"
           "back key, F11 or Alt+Return fullscreen.\n"
           "\n"
           "exit status: 0 done; 1 cannot run (no GL, assets missing, a folder in use or not\n"
           "writable, a shot, dump or trace not written); 2 bad usage or script; 3 a monkey\n"
           "finding; 128 + N stopped by signal N (SIGTERM, SIGINT)\n";
}

namespace {

// Splits at the first x and reads both sides strictly: "1080x1920" gives 1080 and 1920, while
// "10x20x30" fails because "20x30" is no number. w and h are written only after every check has
// passed, so a refused text leaves them as they were.
bool parseFrame(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!parseInteger(s.substr(0, x), a) || !parseInteger(s.substr(x + 1), b)) return false;
    // A frame beyond a GL texture's reach is a typo, not a request.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    // Both numbers are at most 16384 by now, so narrowing them to int loses nothing.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult r;
    Options& o = r.options;
    // Holds names as they were typed, to refuse repeats. -h and --help are two different names
    // here, so giving both is accepted.
    std::set<std::string> seen;

    // Each option with a value: how to read it, and what to say when it is wrong.
    using Reader = std::function<bool(const std::string&)>;
    // The text in what ends two messages, "needs a value: ..." and "... is not ...", so it has to
    // read well after either.
    struct Valued {
        const char* what;
        Reader read;
    };
    // The readers hold references to o, which lives inside r, so the table must not outlive this
    // call. The short ones for paths store the text first and then report whether it was
    // non-empty; an empty path is therefore an error and never reaches the checks after the loop.
    std::map<std::string, Valued> valued = {
        {"--frame",
         {"WxH (two whole numbers from 1 to 16384, e.g. 1080x1920)",
          [&](const std::string& v) { return parseFrame(v, o.frameWidth, o.frameHeight); }}},
        {"--data-dir", {"DIR", [&](const std::string& v) { return !(o.dataDir = v).empty(); }}},
        {"--storage-dir",
         {"DIR", [&](const std::string& v) { return !(o.storageDir = v).empty(); }}},
        {"--assets", {"DIR", [&](const std::string& v) { return !(o.assetsDir = v).empty(); }}},
        {"--script", {"FILE", [&](const std::string& v) { return !(o.script = v).empty(); }}},
        {"--monkey",
         {"N (a whole number of events, at least 1)",
          [&](const std::string& v) {
              long long n = 0;
              // The upper bound keeps the count within an int for the cast below. Zero is refused,
              // so a stored count means at least one event.
              if (!parseInteger(v, n) || n < 1 || n > 1000000000) return false;
              o.monkey = static_cast<int>(n);
              return true;
          }}},
        {"--camera-image",
         {"FILE", [&](const std::string& v) { return !(o.cameraImage = v).empty(); }}},
        {"--camera-device",
         {"DEV (a device such as /dev/video0, test or none)",
          [&](const std::string& v) {
              if (v.empty()) return false;
              o.cameraDevice = v;
              return true;
          }}},
        {"--trace", {"FILE", [&](const std::string& v) { return !(o.trace = v).empty(); }}},
        {"--screenshot-dir",
         {"DIR", [&](const std::string& v) { return !(o.screenshotDir = v).empty(); }}},
        {"--seconds",
         {"T (seconds, a number from 0 up)",
          [&](const std::string& v) {
              double t = 0;
              // The limit also bounds minimumFrames: 1e7 seconds make 600000000 frames, well
              // within a long long.
              if (!parseNumber(v, t) || t < 0 || t > 1e7) return false;
              o.seconds = t;
              return true;
          }}},
        {"--frames",
         {"N (a whole number of frames from 0 up)",
          [&](const std::string& v) {
              long long n = 0;
              if (!parseInteger(v, n) || n < 0 || n > 1000000000) return false;
              o.frames = n;
              return true;
          }}},
        {"--seed",
         {"S (a whole number from 0 to 4294967295)",
          [&](const std::string& v) {
              long long n = 0;
              // Read as a long long because the upper half of the seed's range does not fit a
              // signed 32-bit integer. The range is checked before the cast, so -1 is refused
              // instead of wrapping round to 4294967295.
              if (!parseInteger(v, n) || n < 0 || n > 4294967295LL) return false;
              o.seed = static_cast<uint32_t>(n);
              return true;
          }}},
        {"--epoch-ms",
         {"MS (milliseconds since 1970, a whole number)",
          [&](const std::string& v) {
              long long n = 0;
              if (!parseInteger(v, n) || n < 0) return false;
              o.epochMs = n;
              return true;
          }}},
        {"--lang",
         {"CODE (a language code, e.g. de or pt_BR)",
          [&](const std::string& v) {
              // The pack is not read yet: whether it has this language is checked at start.
              lace::LanguageTag tag;
              // A locale name with an encoding or a modifier, such as de_DE.UTF-8, is refused here
              // even if the tag parser would take it.
              if (!lace::parseLanguageTag(v, &tag) || v.find_first_of(".@") != std::string::npos)
                  return false;
              // Keeps the code the parsed tag gives, not the text as typed.
              o.lang = tag.code();
              return true;
          }}},
    };
    // Each name points at the bool it sets, so a new flag needs only a field and a row here. Both
    // spellings of help share one field.
    std::map<std::string, bool*> flags = {
        {"--headless", &o.headless},
        {"--autoplay", &o.autoplay},
        {"--draw-every-frame", &o.drawEveryFrame},
        {"--verbose", &o.verbose},
        {"--help", &o.help},
        {"-h", &o.help},
        {"--version", &o.version},
    };

    // Returns a copy of r, whose options still hold whatever was read before the mistake; callers
    // must look at ok before using them.
    auto fail = [&](const std::string& message) {
        r.ok = false;
        r.error = "orvanta: " + message + " (see orvanta --help)";
        return r;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, because the name may be cut at the equals sign below while the messages quote
        // args[i] whole.
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            // Only the first equals sign splits, so "--trace=a=b" has the value "a=b". Names with
            // a single dash are not split: "-h=1" stays whole and ends as an unknown option.
            auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                // Tells "--trace=" from "--trace": the first has an empty value, which the reader
                // refuses, and the second takes the next argument.
                inlineValue = true;
            }
        }
        if (auto f = flags.find(name); f != flags.end()) {
            if (inlineValue) return fail(name + " takes no value");
            if (!seen.insert(name).second) return fail(name + " given twice");
            *f->second = true;
            continue;
        }
        auto v = valued.find(name);
        if (v == valued.end()) {
            if (name.rfind("-", 0) == 0) return fail("unknown option '" + args[i] + "'");
            return fail("unexpected argument '" + args[i] + "'");
        }
        if (!seen.insert(name).second) return fail(name + " given twice");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail(name + " needs a value: " + v->second.what);
            // The next argument is taken whatever it looks like, and the increment keeps the loop
            // from reading it again as an option. "--epoch-ms -5" thus fails as a bad value, not
            // as an unknown option.
            value = args[++i];
        }
        if (!v->second.read(value)) return fail(name + " '" + value + "' is not " + v->second.what);
    }

    // monkey counts by being set, and script by being non-empty. "--autoplay --monkey 5" adds up
    // to 2 and is refused; none at all is allowed.
    int drivers = (o.script.empty() ? 0 : 1) + (o.autoplay ? 1 : 0) + (o.monkey ? 1 : 0);
    if (drivers > 1) return fail("--script, --autoplay and --monkey exclude each other");
    // Tests whether the options were given, not their values, so "--seconds 0 --frames 0" is
    // refused too.
    if (o.seconds && o.frames) return fail("--seconds and --frames exclude each other");

    r.ok = true;
    return r;
}

long long minimumFrames(const Options& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) return std::llround(*options.seconds * 60.0);
    return 0;
}

}  // namespace orvanta
