// The run trace: one JSON object a line, each with the frame number and a kind.
// Off until a file is opened; rows are cheap to build and dropped when off.
#pragma once

#include <cstdint>
#include <string>

namespace lace {

class Trace {
public:
    static bool open(const std::string& path);  // false (and a log line) if it cannot be written
    static void close();
    static bool isOpen();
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

std::string jsonEscape(const std::string& s);
// Shortest text that reads back as the same float: dumps keep full precision.
std::string jsonNumber(double value);

}  // namespace lace
