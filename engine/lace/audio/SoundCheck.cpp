/*
 * Judges a sound file from its content without playing it. checkSound reads the first twelve bytes
 * and picks a path: a WAVE file has its chunks walked here, an MP3 goes to libmpg123, and anything
 * else is Broken. The use matters on both paths, since effects may be ADPCM and have their MP3
 * data decoded to the end, while music needs only a readable start. The decoder's function table
 * is the one thing kept between calls.
 */
#include "lace/audio/SoundCheck.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
// Plain names: the library exports both, and the plain ones are what is looked up.
#define MPG123_NO_LARGENAME
#include <mpg123.h>
#endif

namespace lace {

namespace {

// Builds the number byte by byte, so the host's byte order does not matter: 44 AC 00 00 in hex
// gives 0xAC44, or 44100. Widening before the shift keeps a high top byte out of the sign bit of
// an int.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// A RIFF WAVE file whose format the mixer's WAVE loader knows, with its data chunk.
bool checkWave(std::ifstream& in, SoundUse use, std::string* why) {
    unsigned char head[12];
    // checkSound has already consumed these twelve bytes. Reading them again from the start leaves
    // the stream at the first chunk.
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    bool format = false;
    unsigned char chunk[8];
    // Each chunk opens with a four-letter id and a little-endian size. The walk ends when no whole
    // chunk header is left.
    while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) break;
            const uint16_t tag = le16(fmt), channels = le16(fmt + 2), bits = le16(fmt + 14);
            // PCM, IEEE float, A-law, mu-law, extensible; decoded whole, also ADPCM (MS, IMA).
            const bool adpcm = tag == 2 || tag == 0x11;
            const bool known = tag == 1 || tag == 3 || tag == 6 || tag == 7 || tag == 0xFFFE ||
                               (adpcm && use == SoundUse::Effect);
            // Bit depth is tested only for PCM and float, so 12-bit PCM is refused while the other
            // known tags pass with any depth.
            const bool sized = tag == 1   ? bits == 8 || bits == 16 || bits == 24 || bits == 32
                               : tag == 3 ? bits == 32 || bits == 64
                                          : true;
            if (!known || !sized || channels == 0 || le32(fmt + 4) == 0) {
                if (why) *why = "a WAVE format the mixer cannot read";
                return false;
            }
            format = true;
            // Skips what is left of the chunk, plus the pad byte that follows an odd size. A size
            // of 18 leaves 2 bytes to skip after the 16 read.
            in.seekg(std::streamoff(size - sizeof fmt + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Data counts only after a format chunk. Finding the chunk is enough; its samples are
            // not read.
            if (format) return true;
            break;
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    if (why) *why = format ? "a WAVE file without data" : "a WAVE file without its format";
    return false;
}

#ifndef __EMSCRIPTEN__
// The libmpg123 functions the check uses, loaded once for the process.
struct Mpg123 {
    decltype(&mpg123_init) init = nullptr;
    decltype(&mpg123_new) create = nullptr;
    decltype(&mpg123_param) param = nullptr;
    decltype(&mpg123_open) open = nullptr;
    decltype(&mpg123_getformat) getformat = nullptr;
    decltype(&mpg123_read) read = nullptr;
    decltype(&mpg123_close) close = nullptr;
    decltype(&mpg123_delete) destroy = nullptr;
    decltype(&mpg123_strerror) strerror = nullptr;
    decltype(&mpg123_plain_strerror) plainStrerror = nullptr;
    std::string failure;  // why it cannot be used, "" when it can
};

const Mpg123& mpg123() {
    // Runs once, on the first call, and the result serves the whole process. The library is never
    // closed, because the table points into it.
    static const Mpg123 api = [] {
        Mpg123 a;
        void* lib = dlopen("libmpg123.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* e = dlerror();
            a.failure = std::string("cannot load libmpg123: ") + (e ? e : "unknown reason");
            return a;
        }
        bool all = true;
        auto bind = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn != nullptr;
        };
        bind(a.init, "mpg123_init");
        bind(a.create, "mpg123_new");
        bind(a.param, "mpg123_param");
        bind(a.open, "mpg123_open");
        bind(a.getformat, "mpg123_getformat");
        bind(a.read, "mpg123_read");
        bind(a.close, "mpg123_close");
        bind(a.destroy, "mpg123_delete");
        bind(a.strerror, "mpg123_strerror");
        bind(a.plainStrerror, "mpg123_plain_strerror");
        if (!all)
            a.failure = "this libmpg123 lacks a function the check uses";
        else
            a.init();  // needed before 1.27, harmless after
        return a;
    }();
    return api;
}

SoundVerdict checkMp3(const std::string& path, SoundUse use, std::string* why) {
    // Failures before a handle exists say nothing about the file, so they give Unchecked; later
    // ones give Broken.
    const Mpg123& m = mpg123();
    if (!m.failure.empty()) {
        if (why) *why = m.failure;
        return SoundVerdict::Unchecked;
    }
    int error = MPG123_OK;
    mpg123_handle* h = m.create(nullptr, &error);
    if (!h) {
        if (why) *why = m.plainStrerror(error);
        return SoundVerdict::Unchecked;
    }
    // The decoder's own warnings would reach the terminal.
    m.param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    long rate = 0;
    int channels = 0, encoding = 0;
    // getformat has to find and parse the first frame, and for music that is the whole check.
    bool ok = m.open(h, path.c_str()) == MPG123_OK &&
              m.getformat(h, &rate, &channels, &encoding) == MPG123_OK;
    size_t decoded = 0;
    if (ok && use == SoundUse::Effect) {
        std::vector<unsigned char> buffer(16384);
        // Reads to the end of the file, throwing the samples away. The byte count is added before
        // rc is looked at, since a read that ends the file can still deliver data.
        // MPG123_NEW_FORMAT only announces a format and is no error.
        for (;;) {
            size_t done = 0;
            const int rc = m.read(h, buffer.data(), buffer.size(), &done);
            decoded += done;
            if (rc == MPG123_DONE) break;
            if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
                ok = false;
                break;
            }
        }
        // A file that ends without error but gave no samples is broken too.
        ok = ok && decoded > 0;
    }
    // The text belongs to the handle, so it is fetched before the handle is deleted. When the
    // decoder has no error to report, as with an empty result, a reason of our own replaces its
    // "no error" text.
    if (!ok && why) {
        const char* e = m.strerror(h);
        *why = e && *e && std::strcmp(e, "No error... (code 0)") != 0 ? e : "no MPEG audio in it";
    }
    m.close(h);
    m.destroy(h);
    return ok ? SoundVerdict::Decodes : SoundVerdict::Broken;
}
#endif

}  // namespace

SoundVerdict checkSound(const std::string& path, SoundUse use, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12] = {};
    if (!in || !in.read(reinterpret_cast<char*>(head), sizeof head)) {
        if (why) *why = in ? "too short for a sound" : "cannot open it";
        return SoundVerdict::Broken;
    }
    // Bytes 4 to 7 hold the RIFF size, which is not compared.
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return checkWave(in, use, why) ? SoundVerdict::Decodes : SoundVerdict::Broken;
    // An ID3 tag or an MPEG frame's sync word, as the mixer tells MP3 apart; music it also
    // knows by its name.
    const bool named = path.size() > 4 && (path.compare(path.size() - 4, 4, ".mp3") == 0 ||
                                           path.compare(path.size() - 4, 4, ".MP3") == 0);
    // A sync word is eleven set bits: FF FB matches because FB & E0 is E0. The name counts only
    // for music, so an effect called .mp3 with neither mark is refused.
    const bool mp3 = std::memcmp(head, "ID3", 3) == 0 ||
                     (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) ||
                     (use == SoundUse::Music && named);
    if (!mp3) {
        if (why) *why = "Unrecognized audio format";
        return SoundVerdict::Broken;
    }
#ifdef __EMSCRIPTEN__
    (void)use;
    // In the trace backend this verdict ends checking altogether, for WAVE files as well.
    if (why) *why = "the browser's build checks no MP3";
    return SoundVerdict::Unchecked;
#else
    return checkMp3(path, use, why);
#endif
}

}  // namespace lace
