// Sounds are synthesised here and encoded with LAME. Loops are rendered circularly (a
// note's tail wraps to the start) or cross-faded end into start, so they repeat without
// a click; effects start and end at silence.
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Art.h"
#include "Pack.h"

namespace assetgen {

namespace {
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

enum class Voice { Bell, MusicBox, Organ, Pluck, Pad, Brass };

// Adds one note at time t (seconds); with wrap the note's tail continues at the start.
void note(Buffer& b, double t, double midi, double dur, double amp, Voice v, bool wrap = false) {
    const double f = midiHz(midi);
    double len = dur;
    if (v == Voice::Bell || v == Voice::MusicBox || v == Voice::Pluck) len = dur + 1.2;
    const size_t n = static_cast<size_t>(len * kRate), start = static_cast<size_t>(t * kRate);
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kRate;
        double env = 0, y = 0;
        const double w = 2 * kPi * f * s;
        switch (v) {
            case Voice::Bell:
                env = std::min(1.0, s * 400) * std::exp(-s * 3.2);
                y = std::sin(w) + 0.5 * std::sin(w * 2.76) * std::exp(-s * 4) +
                    0.25 * std::sin(w * 5.4) * std::exp(-s * 8);
                break;
            case Voice::MusicBox:
                env = std::min(1.0, s * 300) * std::exp(-s * 4.5);
                y = std::sin(w) + 0.3 * std::sin(2 * w) * std::exp(-s * 6) +
                    0.12 * std::sin(4.1 * w) * std::exp(-s * 12);
                break;
            case Voice::Pluck:
                env = std::min(1.0, s * 500) * std::exp(-s * 7);
                y = std::sin(w) + 0.4 * std::sin(2 * w) * std::exp(-s * 10);
                break;
            case Voice::Organ: {
                const double a = std::min(1.0, s * 18),
                             r = s > dur ? 0 : std::min(1.0, (dur - s) * 10);
                env = a * r;
                y = std::sin(w) + 0.5 * std::sin(2 * w) + 0.25 * std::sin(3 * w) +
                    0.18 * std::sin(4 * w) + 0.1 * std::sin(6 * w);
                y *= 0.55;
                break;
            }
            case Voice::Brass: {
                const double a = std::min(1.0, s * 25),
                             r = s > dur ? 0 : std::min(1.0, (dur - s) * 12);
                env = a * r * (0.85 + 0.15 * std::exp(-s * 6));
                y = std::sin(w) + 0.6 * std::sin(2 * w) + 0.4 * std::sin(3 * w) +
                    0.2 * std::sin(5 * w);
                y *= 0.45;
                break;
            }
            case Voice::Pad: {
                const double a = std::min(1.0, s * 3),
                             r = s > dur ? 0 : std::min(1.0, (dur - s) * 3);
                env = a * r;
                y = std::sin(w) + 0.3 * std::sin(w * 1.003 * 2) + 0.2 * std::sin(w * 0.997 * 3);
                y *= 0.6;
                break;
            }
        }
        size_t at = start + i;
        if (at >= b.size()) {
            if (!wrap) break;
            at %= b.size();
        }
        b[at] += static_cast<float>(amp * env * y);
    }
}

// A deterministic noise source, smoothed by a one-pole low pass.
struct Noise {
    Rng rng;
    double lp = 0;
    explicit Noise(uint64_t seed) : rng(seed) {}
    double white() { return rng.uniform() * 2 - 1; }
    double low(double k) { return lp += (white() - lp) * k; }
};

void fadeEdges(Buffer& b, double inSec, double outSec) {
    const size_t fi = static_cast<size_t>(inSec * kRate), fo = static_cast<size_t>(outSec * kRate);
    for (size_t i = 0; i < fi && i < b.size(); ++i)
        b[i] *= static_cast<float>(i) / fi;
    for (size_t i = 0; i < fo && i < b.size(); ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / fo;
}

// Makes a loop of `len` seconds from a buffer rendered `len + fade` long: the extra tail is
// faded into the head so that the end runs on into the start.
Buffer crossLoop(const Buffer& src, double len, double fade) {
    const size_t n = static_cast<size_t>(len * kRate), f = static_cast<size_t>(fade * kRate);
    Buffer out(src.begin(), src.begin() + static_cast<long>(n));
    for (size_t i = 0; i < f && n + i < src.size(); ++i) {
        const float t = static_cast<float>(i) / f;
        out[i] = out[i] * t + src[n + i] * (1 - t);
    }
    return out;
}

void normalise(Buffer& b, double peak) {
    float m = 1e-6f;
    for (float v : b)
        m = std::max(m, std::fabs(v));
    const float k = static_cast<float>(peak / m);
    for (float& v : b)
        v *= k;
}

Buffer seconds(double s) {
    return Buffer(static_cast<size_t>(s * kRate), 0.0f);
}

Buffer chime(const std::vector<double>& notes, double step, double amp = 0.5,
             Voice v = Voice::Bell) {
    Buffer b = seconds(step * notes.size() + 1.3);
    for (size_t i = 0; i < notes.size(); ++i)
        note(b, i * step, notes[i], 0.2, amp, v);
    fadeEdges(b, 0.002, 0.3);
    return b;
}

Buffer whoosh(double len, double from, double to, uint64_t seed) {
    Buffer b = seconds(len);
    Noise nz(seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / b.size();
        const double k = from + (to - from) * t;
        b[i] = static_cast<float>(nz.low(k) * std::sin(kPi * t) * 1.5);
    }
    return b;
}

Buffer noiseLoop(double len, double k, double rateHz, double depth, uint64_t seed,
                 double tone = 0) {
    // Strokes: noise shaped by a periodic envelope whose period divides the loop.
    Buffer b = seconds(len + 0.25);
    Noise nz(seed);
    const double period = len / std::max(1.0, std::round(len * rateHz));
    for (size_t i = 0; i < b.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double ph = std::fmod(s, period) / period;
        const double env = (1 - depth) + depth * std::pow(std::sin(kPi * ph), 2);
        double y = nz.low(k) * env;
        if (tone > 0) y += 0.25 * std::sin(2 * kPi * tone * s) * env;
        b[i] = static_cast<float>(y);
    }
    return crossLoop(b, len, 0.25);
}

Buffer buzz(double len, double hz) {
    // A periodic buzz: hz is rounded so that the loop holds whole cycles.
    const double f = std::round(hz * len) / len;
    Buffer b = seconds(len);
    Noise nz(7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        double y = 0;
        for (int h = 1; h <= 8; ++h)
            y += std::sin(2 * kPi * f * h * s) / h;
        const double wob = 0.8 + 0.2 * std::sin(2 * kPi * (4 / len) * s);
        b[i] = static_cast<float>(y * 0.35 * wob + nz.white() * 0.04);
    }
    return b;
}

Buffer snips(double len, int count) {
    Buffer b = seconds(len);
    Noise nz(11);
    for (int c = 0; c < count; ++c) {
        const size_t at = static_cast<size_t>((c + 0.25) * len / count * kRate);
        for (size_t i = 0; i < 3000 && at + i < b.size(); ++i) {
            const double s = static_cast<double>(i) / kRate;
            const double env = std::exp(-s * 90);
            b[at + i] +=
                static_cast<float>((nz.white() * 0.7 + std::sin(2 * kPi * 3200 * s) * 0.5) * env);
        }
    }
    return b;
}

// Menu tune: a music-box waltz in C, rendered circularly so it loops seamlessly.
Buffer menuTune() {
    const double beat = 60.0 / 132;  // 3/4 at 132
    const int bars = 16;
    Buffer b = seconds(beat * 3 * bars);
    const int melody[bars][3] = {{76, 79, 84}, {83, 79, 76}, {77, 81, 84}, {83, 81, 77},
                                 {76, 79, 84}, {86, 84, 79}, {81, 79, 77}, {76, 74, 72},
                                 {72, 76, 79}, {81, 79, 76}, {77, 76, 74}, {79, 77, 74},
                                 {76, 79, 83}, {84, 83, 81}, {79, 77, 74}, {72, 74, 76}};
    const int bass[bars] = {48, 43, 41, 43, 48, 43, 45, 43, 48, 45, 41, 43, 48, 41, 43, 48};
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * 3 * beat;
        for (int k = 0; k < 3; ++k)
            note(b, t0 + k * beat, melody[bar][k], beat, 0.32, Voice::MusicBox, true);
        note(b, t0, bass[bar], beat, 0.28, Voice::Pluck, true);
        note(b, t0 + beat, bass[bar] + 12 + 4 * (bar % 2 == 0), beat, 0.12, Voice::Pluck, true);
        note(b, t0 + 2 * beat, bass[bar] + 19, beat, 0.12, Voice::Pluck, true);
    }
    return b;
}

// Church tune: a stately processional on organ and brass, I-IV-V-I, looped circularly.
Buffer marchTune() {
    const double beat = 60.0 / 76;
    const int bars = 8;
    Buffer b = seconds(beat * 4 * bars);
    struct N {
        double at, len;
        int midi;
    };
    const std::vector<N> tune = {
        {0, 1.5, 67},    {1.5, 0.5, 72},  {2, 1, 72},      {3, 1, 72},   {4, 1.5, 67},
        {5.5, 0.5, 74},  {6, 1, 71},      {7, 1, 72},      {8, 1.5, 67}, {9.5, 0.5, 72},
        {10, 1, 77},     {11, 1, 77},     {12, 1, 76},     {13, 1, 74},  {14, 1, 72},
        {15, 1, 71},     {16, 1.5, 67},   {17.5, 0.5, 72}, {18, 1, 72},  {19, 1, 72},
        {20, 1.5, 67},   {21.5, 0.5, 74}, {22, 1, 71},     {23, 1, 72},  {24, 1.5, 76},
        {25.5, 0.5, 74}, {26, 1, 72},     {27, 1, 71},     {28, 2, 72},  {30, 2, 67}};
    for (const N& n : tune)
        note(b, n.at * beat, n.midi, n.len * beat * 0.95, 0.3, Voice::Brass, true);
    const int chords[bars][3] = {{48, 55, 64}, {43, 55, 62}, {48, 53, 65}, {43, 53, 62},
                                 {48, 55, 64}, {43, 55, 62}, {45, 53, 60}, {43, 50, 59}};
    for (int bar = 0; bar < bars; ++bar)
        for (int k = 0; k < 3; ++k)
            note(b, bar * 4 * beat, chords[bar][k], 4 * beat * 0.98, 0.2, Voice::Organ, true);
    for (int bar = 0; bar < bars; ++bar)
        for (int k = 0; k < 4; k += 2)
            note(b, (bar * 4 + k) * beat, 84 + (k ? 7 : 0), 0.2, 0.05, Voice::Bell, true);
    return b;
}

Buffer soundFor(const std::string& name) {
    if (name == "bg_JAMJ015.mp3") return menuTune();
    if (name == "bg_marry_Tolvane.mp3") return marchTune();
    if (name == "start.mp3") return chime({72, 76, 79, 84}, 0.09);
    if (name == "next.mp3") return chime({79, 84}, 0.1);
    if (name == "previous.mp3") return chime({84, 79}, 0.1);
    if (name == "sound/previous page.mp3") {
        Buffer b = whoosh(0.35, 0.5, 0.08, 5);
        fadeEdges(b, 0.005, 0.05);
        return b;
    }
    if (name == "add.mp3") {
        // Short twinkle that also serves as the lipstick's loop: silent at both ends.
        Buffer b = seconds(0.6);
        note(b, 0, 88, 0.1, 0.35, Voice::Bell);
        note(b, 0.07, 93, 0.1, 0.25, Voice::Bell);
        fadeEdges(b, 0.003, 0.25);
        return b;
    }
    if (name == "select.mp3") {
        Buffer b = seconds(0.25);
        note(b, 0, 81, 0.05, 0.5, Voice::Pluck);
        fadeEdges(b, 0.002, 0.12);
        return b;
    }
    if (name == "reset.mp3") {
        Buffer w = whoosh(0.45, 0.05, 0.4, 3);
        Buffer c = chime({79, 74, 67}, 0.08, 0.35, Voice::MusicBox);
        for (size_t i = 0; i < w.size() && i < c.size(); ++i)
            c[i] += w[i] * 0.5f;
        return c;
    }
    if (name == "female_pellory_fantastic_igirl.mp3") {
        Buffer b = chime({72, 76, 79, 84, 88, 91, 96}, 0.07, 0.35);
        note(b, 0.55, 84, 0.6, 0.25, Voice::Brass);
        note(b, 0.55, 88, 0.6, 0.2, Voice::Brass);
        note(b, 0.55, 91, 0.6, 0.2, Voice::Brass);
        fadeEdges(b, 0.002, 0.4);
        return b;
    }
    if (name == "delete.mp3") {
        Buffer b = seconds(0.4);
        for (size_t i = 0; i < b.size(); ++i) {
            const double s = static_cast<double>(i) / kRate;
            const double f = 700 * std::exp(-s * 5);
            b[i] = static_cast<float>(std::sin(2 * kPi * f * s) * std::exp(-s * 7) * 0.6);
        }
        fadeEdges(b, 0.003, 0.1);
        return b;
    }
    if (name == "star effect.mp3") return chime({84, 88, 91, 96, 100}, 0.06, 0.3);
    if (name == "blusher_use.mp3") return noiseLoop(2.0, 0.08, 3, 0.8, 21);
    if (name == "wash face.mp3") return noiseLoop(3.0, 0.35, 0.5, 0.2, 22);
    if (name == "eyeliner_use.mp3") return noiseLoop(1.5, 0.6, 4, 0.7, 23);
    if (name == "shaver_use.mp3") return snips(1.0, 2);
    if (name == "aftershavecream_use.mp3") return noiseLoop(2.0, 0.04, 2, 0.6, 24, 90);
    if (name == "razor_use.mp3") return noiseLoop(1.6, 0.5, 2.5, 0.9, 25);
    if (name == "electric_razor_withbeard_use.mp3") return buzz(1.0, 118);
    return chime({79}, 0.1);
}

bool encode(const Buffer& pcm, const std::string& path, int kbps, std::string& err) {
    lame_global_flags* g = lame_init();
    if (!g) return err = "lame_init failed", false;
    lame_set_num_channels(g, 1);
    lame_set_in_samplerate(g, kRate);
    lame_set_out_samplerate(g, kRate);
    lame_set_mode(g, MONO);
    lame_set_brate(g, kbps);
    lame_set_quality(g, 5);
    lame_set_bWriteVbrTag(g, 0);
    lame_set_write_id3tag_automatic(g, 0);
    if (lame_init_params(g) < 0) {
        lame_close(g);
        return err = "lame_init_params failed", false;
    }
    std::vector<short> s(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        s[i] = static_cast<short>(std::lround(std::max(-1.0f, std::min(1.0f, pcm[i])) * 32767));
    std::vector<unsigned char> out(s.size() * 5 / 4 + 7200 + 16384);
    const int n = lame_encode_buffer(g, s.data(), s.data(), static_cast<int>(s.size()), out.data(),
                                     static_cast<int>(out.size()));
    if (n < 0) {
        lame_close(g);
        return err = "lame_encode_buffer failed", false;
    }
    const int m = lame_encode_flush(g, out.data() + n, static_cast<int>(out.size()) - n);
    lame_close(g);
    if (m < 0) return err = "lame_encode_flush failed", false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return err = "cannot write", false;
    const size_t total = static_cast<size_t>(n + m);
    const bool ok = std::fwrite(out.data(), 1, total, f) == total;
    return (std::fclose(f) == 0 && ok) || (err = "cannot write", false);
}

}  // namespace

bool writeSound(const Item& it, const std::string& path, std::string& err) {
    Buffer b = soundFor(it.path);
    const bool music = it.path.rfind("bg_", 0) == 0;
    normalise(b, music ? 0.8 : 0.7);
    return encode(b, path, music ? 96 : 64, err);
}

}  // namespace assetgen
