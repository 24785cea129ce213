#include "web/SystemFunctionManager_Web.h"

#include "lace/lace.h"
#include "web/WebStorage.h"

extern "C" {
// Offers the file's bytes to the player as a download named `name`; false when the file
// cannot be read.
int web_offer_download(const char* path, const char* name);
}

namespace orvanta::web {

std::string SystemFunctionManager_Web::getSdCardPath() {
    return WebStorage::kStorageDir;
}

void SystemFunctionManager_Web::refreshDCIM(const std::string& path) {
    auto slash = path.rfind('/');
    std::string name = "Orvanta-" + (slash == std::string::npos ? path : path.substr(slash + 1));
    if (!web_offer_download(path.c_str(), name.c_str())) {
        lace::log("web: cannot offer \"%s\" as a download", path.c_str());
        return;
    }
    lace::log("web: album picture offered as the download \"%s\"", name.c_str());
    lace::Trace::Row("host").str("op", "refreshDCIM").str("download", name).emit();
    // The download is the player's copy; the database need not hold a second one.
    if (!lace::FileUtils::getInstance()->removeFile(path))
        lace::log("web: \"%s\" stays in the page's storage as well", path.c_str());
}

void SystemFunctionManager_Web::showMoreGame() {
    lace::log("web: showMoreGame (no promotion screens on the web)");
    lace::Trace::Row("host").str("op", "showMoreGame").emit();
}

void SystemFunctionManager_Web::showNewsPopup() {
    lace::log("web: newsPopup (no promotion screens on the web)");
    lace::Trace::Row("host").str("op", "newsPopup").emit();
}

}  // namespace orvanta::web
