// Input scripts through the parser that reads them before the first frame. A script
// that parses names its lines, and each command's own text parses again to the same
// command.
#include <cstdint>
#include <string>
#include <utility>

#include "FuzzCheck.h"
#include "runner/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvanta::ScriptResult r =
        orvanta::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!r.ok) {
        FUZZ_CHECK(!r.error.empty() && r.commands.empty());
        return 0;
    }
    int line = 0;
    for (const orvanta::Command& c : r.commands) {
        FUZZ_CHECK(c.line > line);
        line = c.line;
        FUZZ_CHECK(c.frames() >= 0);
        orvanta::ScriptResult again = orvanta::parseScript(c.text);
        FUZZ_CHECK(again.ok && again.commands.size() == 1);
        const orvanta::Command& d = again.commands[0];
        FUZZ_CHECK(d.kind == c.kind && d.seconds == c.seconds && d.name == c.name && d.id == c.id &&
                   d.text == c.text);
        for (auto [p, q] : {std::pair{&c.a, &d.a}, std::pair{&c.b, &d.b}})
            FUZZ_CHECK(p->x == q->x && p->y == q->y && p->canvas == q->canvas && p->top == q->top &&
                       p->bottom == q->bottom && p->left == q->left && p->right == q->right);
    }
    return 0;
}
