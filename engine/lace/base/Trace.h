// The run trace: one JSON object a line, each with the frame number and a kind.
// Off until a file is opened; rows are cheap to build and dropped when off.
//
// Every row is written whole or not at all: a write that fails (a full disk, a file-size
// limit) is cut back to the end of the last whole row, the trace stops there and
// failed() says why, so the host can end the run with an error instead of a trace that
// silently lost its end.
#pragma once

#include <cstdint>
#include <string>

namespace lace {

class Trace {
public:
    [[nodiscard]] static bool open(
        const std::string& path);  // false (and a log line) if it cannot be written
    // False when a row or the close failed since the trace was opened.
    [[nodiscard]] static bool close();
    static bool isOpen();
    // Why the last write failed ("" while every row went out); hasFailed is the cheap ask.
    static std::string failed();
    static bool hasFailed();
    static void setFrame(uint64_t frame);
    static uint64_t frame();

    class Row {
    public:
        explicit Row(const char* kind);
        Row& str(const char* key, const std::string& value);
        Row& num(const char* key, double value);
        Row& integer(const char* key, long long value);
        Row& flag(const char* key, bool value);
        void emit();

    private:
        std::string _json;
        bool _active;
    };
};

// JSON string contents: quotes, backslashes and control characters escaped, and text
// that is not valid UTF-8 (a damaged file name) made valid: each stray byte becomes
// U+FFFD. Control characters of the C1 range and DEL are escaped too, so no byte that
// a terminal acts on is left raw.
std::string jsonEscape(const std::string& s);
// Shortest text that reads back as the same float: dumps keep full precision.
std::string jsonNumber(double value);

// The length of the valid UTF-8 sequence at s[i] (1 to 4), or 0 for a stray byte:
// overlong forms, surrogates and code points past U+10FFFF are not valid.
size_t utf8SequenceLength(const std::string& s, size_t i);

}  // namespace lace
