// The web build reads script and option numbers as the desktop does: its standard library
// has no floating-point from_chars, so the reader takes another way there. Run under node
// by the browser tests; exit status 0 when every case reads as on the desktop.
#include <cstdio>
#include <string>

#include "runner/Numbers.h"

int main() {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"0", true, 0},      {"1.5", true, 1.5}, {"+2", true, 2},   {"-0.25", true, -0.25},
        {"1e3", true, 1000}, {"3.", true, 3},    {".5", true, 0.5}, {"", false, 0},
        {"+", false, 0},     {"-", false, 0},    {" 1", false, 0},  {"1 ", false, 0},
        {"0x10", false, 0},  {"1e", false, 0},   {"inf", false, 0}, {"nan", false, 0},
        {"1e999", false, 0}, {"+-1", true, -1},  {"1,5", false, 0}, {"12abc", false, 0},
    };
    int failures = 0;
    for (const Case& c : cases) {
        double value = -99;
        bool ok = orvanta::parseNumber(c.text, value);
        if (ok != c.ok || (ok && value != c.value)) {
            std::printf("numbers: \"%s\" read as %s %g, expected %s %g\n", c.text,
                        ok ? "ok" : "refused", value, c.ok ? "ok" : "refused", c.value);
            ++failures;
        }
    }
    long long whole = 0;
    if (!orvanta::parseInteger("42", whole) || whole != 42 || orvanta::parseInteger("4.2", whole)) {
        std::printf("numbers: whole numbers misread\n");
        ++failures;
    }
    std::printf("numbers: %d case(s) wrong\n", failures);
    return failures == 0 ? 0 : 1;
}
