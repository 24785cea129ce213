/*
 * Sends two sources to the debug log. SDL's messages come through a callback; stderr is caught by
 * pointing fd 2 at an in-memory file, _file, with the real one kept in _saved. The destructor puts
 * fd 2 back and replays the file line by line, skipping empty lines; if the setup failed, _file is
 * -1 and it does nothing.
 */
#include "lace/window/SDLLog.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

#include "lace/base/Log.h"

namespace lace {

namespace {
void toLog(void*, int, SDL_LogPriority, const char* message) {
    logDebug("SDL: %s", message ? message : "");
}
}  // namespace

void routeSDLLog() {
    SDL_LogSetOutputFunction(toLog, nullptr);
}

StderrCapture::StderrCapture(std::string prefix) : _prefix(std::move(prefix)) {
    // Text buffered earlier belongs to the terminal, so it goes out before fd 2 changes.
    std::fflush(stderr);
#ifdef __EMSCRIPTEN__
    // The browser has no sound-library noise to keep off a terminal (and no memfd).
    _file = -1;
#else
    _file = ::memfd_create("orvanta-stderr", MFD_CLOEXEC);
#endif
    if (_file < 0) return;
    _saved = ::dup(STDERR_FILENO);
    if (_saved < 0 || ::dup2(_file, STDERR_FILENO) < 0) {
        if (_saved >= 0) ::close(_saved);
        ::close(_file);
        _saved = _file = -1;
        return;
    }
    Log::holdTerminal(true);
}

StderrCapture::~StderrCapture() {
    if (_file < 0) return;
    std::fflush(stderr);
    ::dup2(_saved, STDERR_FILENO);
    ::close(_saved);
    // Comes after fd 2 is restored, since the held lines are meant for the real terminal.
    Log::holdTerminal(false);
    std::string text;
    char buf[4096];
    ssize_t n;
    ::lseek(_file, 0, SEEK_SET);
    while ((n = ::read(_file, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    ::close(_file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) logDebug("%s%s", _prefix.c_str(), text.substr(start, end - start).c_str());
        start = end + 1;
    }
}

}  // namespace lace
