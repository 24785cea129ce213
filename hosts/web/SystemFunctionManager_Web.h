// The bridge as the page offers it: the storage path is the storage folder kept in the
// browser's database; a picture saved to the album is handed to the player as a download
// (the browser's downloads are the page's album), after which the page keeps no copy of
// it; there are no promotion screens, so those calls are log lines.
#pragma once

#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"

namespace orvanta::web {

class SystemFunctionManager_Web : public SystemFunctionManager {
public:
    std::string getSdCardPath() override;
    void refreshDCIM(const std::string& path) override;
    void showMoreGame() override;
    void showNewsPopup() override;
};

}  // namespace orvanta::web
