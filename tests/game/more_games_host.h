// A host bridge with a more-games page, as a device host has (the desktop and the web have
// none): it counts the times the game asks to show the page.
#pragma once

#include <memory>
#include <string>

#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"
#include "desktop/bridges/SystemFunctionManager_Desktop.h"

namespace gametest {

class MoreGamesHost : public SystemFunctionManager_Desktop {
public:
    explicit MoreGamesHost(std::shared_ptr<int> shown = std::make_shared<int>(0))
        : _shown(std::move(shown)) {}
    bool hasMoreGames() const override { return true; }
    void showMoreGame() override { ++*_shown; }

    // Installs one; the count stays readable after it is replaced.
    static std::shared_ptr<int> install() {
        auto shown = std::make_shared<int>(0);
        SystemFunctionManager::install(new MoreGamesHost(shown));
        return shown;
    }

private:
    std::shared_ptr<int> _shown;
};

}  // namespace gametest
