// orvanta-recolour IN.png HUE SAT BRI OUT.png
//
// Applies the game's HSB recolouring to a picture, for whoever draws the pictures and
// writes the colour tables. The operation sees the file's straight bytes and its result is
// written as it stands. Exit status: 0 done, 2 bad arguments or an unreadable picture,
// 1 the result cannot be written.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "StraightPng.h"
#include "lace/lace.h"
#include "widgets/ImageColorSpace.h"

namespace {

constexpr const char* kUsage = "usage: orvanta-recolour IN.png HUE SAT BRI OUT.png";

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "orvanta-recolour: %s\n", message.c_str());
    return status;
}

bool parseShift(const char* text, int limit, int& value) {
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE) return false;
    if (parsed < -limit || parsed > limit) return false;
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    lace::Log::setQuiet(true);  // every failure is reported below, in one line
    if (argc != 6) return fail(2, kUsage);
    struct Shift {
        const char* name;
        int limit;
        int value;
    } shifts[] = {{"hue", 300, 0}, {"saturation", 100, 0}, {"brightness", 100, 0}};
    for (int i = 0; i < 3; ++i) {
        Shift& shift = shifts[i];
        if (!parseShift(argv[2 + i], shift.limit, shift.value)) {
            return fail(2, std::string(shift.name) + " must be a whole number from -" +
                               std::to_string(shift.limit) + " to " + std::to_string(shift.limit) +
                               ", not \"" + argv[2 + i] + "\"");
        }
    }

    const std::string in = argv[1], out = argv[5];
    StraightPicture picture;
    std::string error;
    if (!readStraightPng(in, picture, error)) {
        return fail(2, "cannot read picture \"" + in + "\": " + error);
    }
    // Straight bytes, not flagged: the operation sees exactly what the file holds.
    auto* image = new lace::Image();
    if (!image->initWithRawData(picture.rgba.data(), picture.width, picture.height, false)) {
        image->release();
        return fail(2, "cannot read picture \"" + in + "\": too large");
    }
    image->autorelease();
    lace::Image* result =
        ImageColorSpace::imageWithHSB(image, shifts[0].value, shifts[1].value, shifts[2].value);
    if (result == nullptr) return fail(2, "cannot read picture \"" + in + "\": no pixels");
    picture.rgba.assign(result->getData(), result->getData() + result->getDataLen());
    lace::AutoreleasePool::getInstance().clear();
    if (!writeStraightPng(out, picture, error)) {
        return fail(1, "cannot write \"" + out + "\": " + error);
    }
    return 0;
}
