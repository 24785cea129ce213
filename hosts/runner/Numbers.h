// Strict number reading for options and script lines: the whole text must be the number.
#pragma once

#include <string>

namespace orvanta {

[[nodiscard]] bool parseInteger(const std::string& text, long long& out);
[[nodiscard]] bool parseNumber(const std::string& text, double& out);  // finite only

}  // namespace orvanta
