/*
 * Builds trace rows as JSON text and appends them to the file, one line each. Row collects the
 * fields, and emit either hands them to the thread's HeldOutput or passes them to writeRow, which
 * adds the frame number and closing brace. HeldOutput::release later replays its entries, rows
 * through writeRow and log lines through Log::write. The file descriptor, the count of good bytes
 * and the failure text share one mutex, while the frame and the failure flag are atomics read
 * without it.
 */
#include "lace/base/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "lace/base/HeldOutput.h"
#include "lace/base/Log.h"

namespace lace {

namespace {
std::mutex g_mutex;
int g_fd = -1;
off_t g_written = 0;  // bytes of whole rows in the file
std::string g_failed;
std::atomic<bool> g_hasFailed{false};
// Rows come from host threads too (a camera reporting), while the main thread counts frames.
std::atomic<uint64_t> g_frame{0};

// Callers hold g_mutex. After a failed write g_fd is already -1, so this returns early and the
// reason for that failure stays.
void closeLocked() {
    if (g_fd < 0) return;
    if (::close(g_fd) != 0 && g_failed.empty()) {
        g_failed = std::string("close failed: ") + std::strerror(errno);
        g_hasFailed = true;
    }
    g_fd = -1;
}
}  // namespace

bool Trace::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_mutex);
    closeLocked();
    // A new trace starts with a clean record, so a failure to close the previous file is dropped
    // here too.
    g_failed.clear();
    g_hasFailed = false;
    g_written = 0;
    g_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return g_fd >= 0;
}

bool Trace::close() {
    std::lock_guard<std::mutex> lock(g_mutex);
    closeLocked();
    return g_failed.empty();
}

bool Trace::isOpen() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_fd >= 0;
}

std::string Trace::failed() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_failed;
}

bool Trace::hasFailed() {
    return g_hasFailed.load(std::memory_order_relaxed);
}

void Trace::setFrame(uint64_t frame) {
    g_frame = frame;
}
uint64_t Trace::frame() {
    return g_frame;
}

// The frame is the one the row is said in (a held row's is the main thread's, later).
Trace::Row::Row(const char* kind) : _active(isOpen()) {
    // Decided once, at construction: a row begun while the trace is closed stays empty even if a
    // file is opened before emit.
    if (!_active) return;
    // Starts with a comma because the frame is put in front later. Kind "log" with text "hi", said
    // in frame 7, ends as {"frame":7,"kind":"log","text":"hi"}.
    _json = std::string(",\"kind\":\"") + kind + "\"";
}

Trace::Row& Trace::Row::str(const char* key, const std::string& value) {
    // Only the value is escaped; kind and keys go in as they are, so they must need no escaping.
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

namespace {

// One per thread, so setting and reading it needs no lock.
thread_local HeldOutput* t_held = nullptr;

void writeRow(const std::string& body) {
    const std::string line = "{\"frame\":" + std::to_string(g_frame.load()) + body + "}\n";
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_fd < 0) return;
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(g_fd, p, left);
        // A signal came before any byte was written, so the same bytes are tried again. A short
        // write just moves p on.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as a full disk.
            g_failed = std::strerror(n < 0 ? errno : ENOSPC);
            g_hasFailed = true;
            // No half row at the end: back to the last whole one (a device that cannot be
            // cut, such as /dev/full, has nothing to cut).
            (void)!::ftruncate(g_fd, g_written);
            ::close(g_fd);
            // Ends the trace: later rows find no descriptor and are dropped until the next open.
            g_fd = -1;
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Counted only once the whole row is out. If 120 bytes are good and the next row fails after
    // 20, the file is cut from 140 back to 120.
    g_written += static_cast<off_t>(line.size());
}

}  // namespace

void Trace::Row::emit() {
    if (!_active) return;
    if (HeldOutput* held = HeldOutput::current()) {
        held->holdRow(_json);
        return;
    }
    writeRow(_json);
}

// Keeps the holder it replaces, so scopes can nest; they must end in reverse order on the thread
// that made them.
HeldOutput::Scope::Scope(HeldOutput* held) : _previous(t_held) {
    t_held = held;
}

HeldOutput::Scope::~Scope() {
    t_held = _previous;
}

HeldOutput* HeldOutput::current() {
    return t_held;
}

void HeldOutput::holdLine(LogLevel level, const std::string& line) {
    _entries.push_back({false, level, line});
}

void HeldOutput::holdRow(const std::string& row) {
    // The level is only a filler here; release does not read it for rows.
    _entries.push_back({true, LogLevel::INFO, row});
}

void HeldOutput::release() {
    std::vector<Entry> entries;
    // Swapped out first, so an entry added during the loop lands in a fresh vector and cannot
    // disturb the iteration. The calling thread should have no Scope active, or Log::write would
    // hold the lines again.
    entries.swap(_entries);
    for (const Entry& e : entries) {
        if (e.row)
            writeRow(e.text);
        else
            Log::write(e.level, e.text);
    }
}

// Needs i < s.size(). The lead byte gives the length and top bits, and each following byte adds
// six: E2 82 AC goes 0x2, 0x82, 0x20AC.
size_t utf8SequenceLength(const std::string& s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    size_t len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;  // a continuation byte alone, an overlong lead (C0, C1) or past F4
    }
    // A sequence cut off by the end of the text counts as stray, which also keeps the loop within
    // bounds.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // E0 80 AF decodes to 0x2F, which fits in one byte. Two-byte overlongs were already refused by
    // their lead.
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return 0;  // overlong
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;                            // a surrogate
    if (cp > 0x10FFFF) return 0;
    return len;
}

std::string jsonEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = utf8SequenceLength(s, i);
        if (len == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        if (len == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(s[i + 1]));
            out += buf;  // C1 control, U+0080..U+009F
            i += 2;
            continue;
        }
        if (len > 1) {
            out.append(s, i, len);
            i += len;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    return out;
}

std::string jsonNumber(double value) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) return "null";
    // Whole numbers avoid exponents: 1000000 stays 1000000, where six digits of %g would give
    // 1e+06.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    char buf[32];
    // Stops at the first precision that reads back equal, so 0.1 ends at 6 digits and 1.0/3 at 16;
    // 17 digits are enough for every double.
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    return buf;
}

}  // namespace lace
