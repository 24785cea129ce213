// The program built without a game (the fuzzing build): nothing to give it.
#include "desktop/bridges/DesktopBridges.h"

void installDesktopBridges() {}

bool setDesktopCameraPicture(const std::string&) {
    return false;
}

bool setDesktopWebcam(const std::string&) {
    return false;
}
