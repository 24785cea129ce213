// The photo booth for the webcam tests: a script that reaches it, and GStreamer's test
// picture, which stands in for a webcam, as the booth shows it: its colour bars mirrored, as
// tall as the screen, so that across the top of a portrait screen a ninth in from the left
// is magenta, the middle green and a ninth in from the right cyan. Said by the hue alone
// (the bars may be at full or three-quarter strength).
#pragma once

#include <string>

#include "Run.h"

namespace clitest {

// The review tour's way to the ceremony on that frame (tools/assetgen/tour, kept true to
// the layout), then the ceremony's camera button at its bottom right, which opens the booth.
// "" when the tour's script cannot be made.
inline std::string toBoothScript(const std::string& frame, const std::string& dir) {
    RunResult r = runProgram("/usr/bin/python3",
                             {std::string(ORVANTA_SOURCE_DIR) + "/tools/assetgen/tour/tour.py",
                              frame, dir});
    if (r.status != 0) return "";
    std::string script;
    for (const std::string& line : lines(readText(dir + "/ceremony.txt"))) {
        if (line.rfind("shot ", 0) == 0) break;
        script += line + "\n";
    }
    return script + "tap c(693,180,br)\n";
}

// The booth: `shot` (or "sdl shot") booth.png before the shutter and photo.png after it,
// `wait` seconds apart. "" when the tour's script cannot be made.
inline std::string boothScript(const std::string& frame, const std::string& dir,
                               const std::string& shot, const std::string& wait) {
    const std::string script = toBoothScript(frame, dir);
    if (script.empty()) return "";
    // the booth's shutter at the bottom middle
    return script + "wait " + wait + "\n" + shot + " booth.png\n" + "tap c(384,180,b)\nwait " +
           wait + "\n" + shot + " photo.png\n";
}

inline std::string barHue(const unsigned char* rgb) {
    const bool r = rgb[0] > 150, g = rgb[1] > 150, b = rgb[2] > 150;
    const bool r0 = rgb[0] < 60, g0 = rgb[1] < 60, b0 = rgb[2] < 60;
    if (r && g0 && b) return "magenta";
    if (r0 && g && b0) return "green";
    if (r0 && g && b) return "cyan";
    return "other";
}

// The hues at a ninth of the height from the top, at 1/9, 1/2 and 8/9 of the width, of a
// picture whose pixel (x, y) is at(x, y): "magenta green cyan" when it shows the bars.
template <typename At>
std::string barHues(int width, int height, At at) {
    const int y = height / 9;
    return barHue(at(width / 9, y)) + " " + barHue(at(width / 2, y)) + " " +
           barHue(at(width * 8 / 9, y));
}

}  // namespace clitest
