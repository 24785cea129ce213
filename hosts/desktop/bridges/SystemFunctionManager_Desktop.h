// The bridge as the orvanta program offers it: the storage path is the program's
// --storage-dir, and what a device would show (the album refresh, the more-games
// page, the news popup) is written to the trace and the log.
#pragma once

#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"

class SystemFunctionManager_Desktop : public SystemFunctionManager {
public:
    std::string getSdCardPath() override;
    void refreshDCIM(const std::string& path) override;
    void showMoreGame() override;
    void showNewsPopup() override;
};
