#include "lace/base/Trace.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "lace/base/Log.h"

namespace lace {

namespace {
std::mutex g_mutex;
FILE* g_file = nullptr;
// Rows come from host threads too (a camera reporting), while the main thread counts frames.
std::atomic<uint64_t> g_frame{0};
}  // namespace

bool Trace::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = std::fopen(path.c_str(), "w");
    return g_file != nullptr;
}

void Trace::close() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

bool Trace::isOpen() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_file != nullptr;
}

void Trace::setFrame(uint64_t frame) { g_frame = frame; }
uint64_t Trace::frame() { return g_frame; }

Trace::Row::Row(const char* kind) : _active(isOpen()) {
    if (!_active) return;
    _json = "{\"frame\":" + std::to_string(g_frame.load()) + ",\"kind\":\"" + kind + "\"";
}

Trace::Row& Trace::Row::str(const char* key, const std::string& value) {
    if (_active) _json += std::string(",\"") + key + "\":\"" + jsonEscape(value) + "\"";
    return *this;
}

Trace::Row& Trace::Row::num(const char* key, double value) {
    if (_active) _json += std::string(",\"") + key + "\":" + jsonNumber(value);
    return *this;
}

Trace::Row& Trace::Row::integer(const char* key, long long value) {
    if (_active) _json += std::string(",\"") + key + "\":" + std::to_string(value);
    return *this;
}

Trace::Row& Trace::Row::flag(const char* key, bool value) {
    if (_active) _json += std::string(",\"") + key + "\":" + (value ? "true" : "false");
    return *this;
}

void Trace::Row::emit() {
    if (!_active) return;
    _json += "}\n";
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_file) {
        std::fputs(_json.c_str(), g_file);
        std::fflush(g_file);
    }
}

std::string jsonEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    char buf[32];
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

}  // namespace lace
