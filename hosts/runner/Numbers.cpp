/*
 * Turns a string into a number and refuses it when a character is left over, so "12x" and "" both
 * fail.
 */
#include "runner/Numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <version>

namespace orvanta {

// std::from_chars takes no leading plus, so one is skipped by hand. For "12x" out has already
// become 12 when false is returned, so callers must look at the result first.
bool parseInteger(const std::string& text, long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    if (begin == end) return false;
    auto [p, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && p == end;
}

bool parseNumber(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    if (begin == end) return false;
#if defined(__cpp_lib_to_chars)
    auto [p, ec] = std::from_chars(begin, end, out);
    // from_chars reads "inf" and "nan" as numbers; the isfinite test turns them away.
    return ec == std::errc() && p == end && std::isfinite(out);
#else
    // A standard library without floating-point from_chars (the web build's): strtod on
    // the same strict terms, plain decimal only (no spaces, no hexadecimal).
    for (const char* c = begin; c != end; ++c)
        if (!(std::isdigit(static_cast<unsigned char>(*c)) || *c == '.' || *c == '-' || *c == 'e' ||
              *c == 'E' || *c == '+'))
            return false;
    std::string digits(begin, end);
    char* stop = nullptr;
    out = std::strtod(digits.c_str(), &stop);
    // A number too large for a double comes back from strtod as infinity and fails here.
    return stop == digits.c_str() + digits.size() && std::isfinite(out);
#endif
}

}  // namespace orvanta
