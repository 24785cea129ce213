// Strict number reading for options and script lines: the whole text must be the number.
#pragma once

#include <string>

namespace orvanta {

bool parseInteger(const std::string& text, long long& out);
bool parseNumber(const std::string& text, double& out);  // finite only

}  // namespace orvanta
