// The camera as the page offers it: the four host calls go to the browser's camera
// (WebCamera), and its report goes to the game's camera entry, as a device's does. The
// page reports on the main thread between two frames; the entry queues the picture for
// the next frame's main-loop queue, so the booth gets it as on the other hosts.
#pragma once

#include "codebase/core/platform/systemfunction/CameraHost.h"

namespace orvanta::web {

class CameraHost_Web : public CameraHost {
public:
    CameraHost_Web();
    ~CameraHost_Web() override;

    std::function<void()> findStaticMethod(const char* name) override;
};

}  // namespace orvanta::web
