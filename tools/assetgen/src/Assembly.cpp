#include "Pack.h"
#include "Sheets.h"

namespace assetgen {
void writeAssemblySheets(const std::string&, const std::string&) {}
}  // namespace assetgen
