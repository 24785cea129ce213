// Sounds are synthesised here and encoded with LAME. Loops are rendered circularly (a
// note's tail wraps to the start) or cross-faded end into start, so they repeat without
// a click; effects start and end at silence.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Art.h"
#include "Pack.h"

namespace assetgen {

namespace {
constexpr int kRate = 44100;
// Integrated loudness (BS.1770) of the files. The game plays the music at half volume
// (framework/SoundLevels.h), 6 dB down, and the effects at full: heard, the tunes sit near
// -24 LUFS, 4 LU under the effects, and every effect lands near the others.
constexpr double kMusicLoudness = -18;   // LUFS
constexpr double kEffectLoudness = -20;  // LUFS, each effect heard alone in silence
constexpr double kEffectPeak = 0.89;     // -1 dBFS: a peaky effect stays under it, a little softer
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

enum class Voice { Bell, MusicBox, Organ, Pluck, Pad, Brass };

// Held voices sound for their whole length and then die away over kRelease, so that a chord
// or a tune note played up to the next one overlaps it instead of leaving a hole.
constexpr double kRelease = 0.3;
double release(double s, double dur) {
    if (s <= dur) return 1;
    const double k = 1 - (s - dur) / kRelease;
    return k > 0 ? k * k : 0;
}

// Adds one note at time t (seconds); with wrap the note's tail continues at the start.
// A voice is a sum of partials, each a sine at a multiple of the note's frequency with its
// own exponential decay, under the voice's attack and its overall decay or release.
struct Partial {
    double ratio, amp, decay;  // frequency multiple, level, decay per second
};
struct VoiceShape {
    double attack;  // 1 / attack time in seconds
    double decay;   // overall exponential decay per second (struck voices)
    double gain;
    std::vector<Partial> partials;
};
const VoiceShape& shapeOf(Voice v) {
    static const VoiceShape bell{400, 3.2, 1, {{1, 1, 0}, {2.76, 0.5, 4}, {5.4, 0.25, 8}}};
    static const VoiceShape musicBox{300, 4.5, 1, {{1, 1, 0}, {2, 0.3, 6}, {4.1, 0.12, 12}}};
    static const VoiceShape pluck{500, 7, 1, {{1, 1, 0}, {2, 0.4, 10}}};
    static const VoiceShape organ{
        18, 0, 0.55, {{1, 1, 0}, {2, 0.5, 0}, {3, 0.25, 0}, {4, 0.18, 0}, {6, 0.1, 0}}};
    static const VoiceShape brass{25, 0, 0.45, {{1, 1, 0}, {2, 0.6, 0}, {3, 0.4, 0}, {5, 0.2, 0}}};
    static const VoiceShape pad{3, 0, 0.6, {{1, 1, 0}, {2.006, 0.3, 0}, {2.991, 0.2, 0}}};
    switch (v) {
        case Voice::Bell: return bell;
        case Voice::MusicBox: return musicBox;
        case Voice::Pluck: return pluck;
        case Voice::Organ: return organ;
        case Voice::Brass: return brass;
        default: return pad;
    }
}

// Adds one note at time t (seconds); with wrap the note's tail continues at the start.
// Each partial turns as a phasor, so a sample costs a few multiplications and no sine.
void note(Buffer& b, double t, double midi, double dur, double amp, Voice v, bool wrap = false) {
    const double f = midiHz(midi);
    const bool struck = v == Voice::Bell || v == Voice::MusicBox || v == Voice::Pluck;
    const VoiceShape& shape = shapeOf(v);
    const double len = dur + (struck ? 1.2 : kRelease);
    const size_t n = static_cast<size_t>(len * kRate), start = static_cast<size_t>(t * kRate);
    struct Osc {
        double re, im, stepRe, stepIm, amp;
    };
    std::vector<Osc> osc;
    for (const Partial& q : shape.partials) {
        const double w = 2 * kPi * f * q.ratio / kRate, k = std::exp(-(q.decay + shape.decay) / kRate);
        osc.push_back({1, 0, k * std::cos(w), k * std::sin(w), q.amp});
    }
    const double brassSwell = std::exp(-6.0 / kRate);
    double swell = 1;
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kRate;
        double y = 0;
        for (Osc& o : osc) {
            y += o.amp * o.im;
            const double re = o.re * o.stepRe - o.im * o.stepIm;
            o.im = o.re * o.stepIm + o.im * o.stepRe;
            o.re = re;
        }
        double env = std::min(1.0, s * shape.attack) * shape.gain;
        if (!struck) env *= release(s, dur);
        if (v == Voice::Brass) env *= 0.85 + 0.15 * swell, swell *= brassSwell;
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
    // the fade-out is squared, so that a sound ends in true silence
    for (size_t i = 0; i < fo && i < b.size(); ++i) {
        const float t = static_cast<float>(i) / fo;
        b[b.size() - 1 - i] *= t * t;
    }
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

// Integrated loudness of a mono buffer as ITU-R BS.1770 measures it (K-weighting, 400 ms
// blocks, absolute and relative gates), in LUFS. The two tunes are set to the same figure.
double loudness(const Buffer& b) {
    struct Biquad {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        double run(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    double k = std::tan(kPi * 1681.974450955533 / kRate), q = 0.7071752369554196;
    const double vh = std::pow(10, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / kRate), q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    std::vector<double> sq(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        const double y = highPass.run(shelf.run(b[i]));
        sq[i] = y * y;
    }
    const size_t block = kRate * 4 / 10, hop = kRate / 10;
    std::vector<double> ms;
    double run = 0;
    for (size_t i = 0; i < block && i < sq.size(); ++i)
        run += sq[i];
    for (size_t at = 0; at + block <= sq.size(); at += hop) {
        ms.push_back(run / block);
        for (size_t i = 0; i < hop && at + block + i < sq.size(); ++i)
            run += sq[at + block + i] - sq[at + i];
    }
    auto gated = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double m : ms)
            if (-0.691 + 10 * std::log10(m + 1e-20) > gate) sum += m, ++n;
        return n ? sum / n : 1e-20;
    };
    const double relative = -0.691 + 10 * std::log10(gated(-70)) - 10;
    return -0.691 + 10 * std::log10(gated(std::max(-70.0, relative)));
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

// Scissors: each cut a blade sliding shut (a short rising rasp) ending in the snip of the
// blades meeting, long enough to be heard as loud as the other tools.
Buffer snips(double len, int count) {
    Buffer b = seconds(len);
    Noise nz(11);
    for (int c = 0; c < count; ++c) {
        const size_t at = static_cast<size_t>((c + 0.2) * len / count * kRate);
        const size_t slide = static_cast<size_t>(0.09 * kRate);
        for (size_t i = 0; i < slide + 3000 && at + i < b.size(); ++i) {
            const double s = static_cast<double>(i) / kRate;
            double y = 0;
            if (i < slide) {  // the rasp swells as the blades close
                const double u = static_cast<double>(i) / slide;
                y = nz.low(0.45) * 1.6 * u * u;
            } else {
                const double t = s - 0.09, env = std::exp(-t * 60);
                y = (nz.white() * 0.7 + std::sin(2 * kPi * 3200 * t) * 0.5) * env;
            }
            b[at + i] += static_cast<float>(y);
        }
    }
    return b;
}

// A knock on a small wooden door: a short thump of the panel and the tap of a knuckle.
void knock(Buffer& b, double t, double amp, uint64_t seed) {
    Noise nz(seed);
    const size_t at = static_cast<size_t>(t * kRate);
    for (size_t i = 0; i < static_cast<size_t>(0.12 * kRate) && at + i < b.size(); ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double panel =
            std::sin(2 * kPi * 190 * s) * std::exp(-s * 45) + 0.5 * std::sin(2 * kPi * 310 * s) * std::exp(-s * 70);
        b[at + i] += static_cast<float>(amp * (panel + nz.low(0.3) * 1.4 * std::exp(-s * 90)));
    }
}

// A sine whose pitch runs from f0 to f1 over len seconds under a rise and fall.
void glide(Buffer& b, double t, double len, double f0, double f1, double amp) {
    const size_t at = static_cast<size_t>(t * kRate), n = static_cast<size_t>(len * kRate);
    double phase = 0;
    for (size_t i = 0; i < n && at + i < b.size(); ++i) {
        const double u = static_cast<double>(i) / n;
        phase += 2 * kPi * (f0 + (f1 - f0) * u) / kRate;
        b[at + i] += static_cast<float>(amp * std::sin(phase) * std::sin(kPi * u));
    }
}

// The shower: water drops plinking (each a pitch that rises as it dies) over a soft rush of
// falling water.
Buffer droplets(double len, int count, uint64_t seed) {
    Buffer rush = seconds(len + 0.25);
    Noise nz(seed);
    for (float& v : rush)
        v = static_cast<float>(nz.low(0.22) * 0.1);
    Buffer b = crossLoop(rush, len, 0.25);
    for (int d = 0; d < count; ++d) {
        // none across the seam, where the loop's ends are compared: there only the rush plays
        const double t = 0.04 + nz.rng.uniform() * (len - 0.18), f0 = 700 + nz.rng.uniform() * 900;
        const double amp = 0.2 + nz.rng.uniform() * 0.35, dur = 0.03 + nz.rng.uniform() * 0.02;
        double phase = 0;
        const size_t start = static_cast<size_t>(t * kRate);
        for (size_t i = 0; i < static_cast<size_t>(dur * kRate * 2); ++i) {
            const double s = static_cast<double>(i) / kRate;
            phase += 2 * kPi * f0 * (1 + 1.6 * std::min(1.0, s / dur)) / kRate;
            const double env = std::min(1.0, s * 3000) * std::exp(-s * 85);
            if (start + i < b.size()) b[start + i] += static_cast<float>(amp * std::sin(phase) * env);
        }
    }
    return b;
}

// The lipstick gliding on: a soft waxy rub in strokes, each with a faint rising squeak that
// starts and ends with its stroke, so the loop joins where a stroke begins.
Buffer lipstickGlide() {
    const double len = 1.6;
    Buffer b = noiseLoop(len, 0.03, 2.5, 0.85, 26);
    const double period = len / std::round(len * 2.5);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = std::fmod(static_cast<double>(i) / kRate, period), u = t / period;
        const double phase = 2 * kPi * (950 * t + 125 * t * t / period);
        b[i] += static_cast<float>(0.06 * std::sin(phase) * std::pow(std::sin(kPi * u), 2));
    }
    return b;
}

// Turns a circular buffer so that it starts `lead` seconds before its first downbeat: the
// seam then falls in the quiet just before a beat, where the end and the start are alike.
void rotateBefore(Buffer& b, double lead) {
    const size_t k = static_cast<size_t>(lead * kRate);
    std::rotate(b.begin(), b.end() - static_cast<long>(k), b.end());
}

// Menu tune: a music-box waltz in C, 48 bars (A, B, A with a descant), about 65 s, rendered
// circularly so that it loops seamlessly.
Buffer menuTune() {
    const double beat = 60.0 / 132;  // 3/4 at 132
    const int bars = 48;
    Buffer b = seconds(beat * 3 * bars);
    const int a[16][3] = {{76, 79, 84}, {83, 79, 76}, {77, 81, 84}, {83, 81, 77},
                          {76, 79, 84}, {86, 84, 79}, {81, 79, 77}, {76, 74, 72},
                          {72, 76, 79}, {81, 79, 76}, {77, 76, 74}, {79, 77, 74},
                          {76, 79, 83}, {84, 83, 81}, {79, 77, 74}, {72, 74, 76}};
    const int aBass[16] = {48, 43, 41, 43, 48, 43, 45, 43, 48, 45, 41, 43, 48, 41, 43, 48};
    const int bMelody[16][3] = {{77, 81, 84}, {83, 79, 74}, {76, 79, 83}, {84, 81, 76},
                                {77, 81, 86}, {86, 83, 79}, {84, 79, 76}, {76, 79, 82},
                                {81, 77, 81}, {79, 83, 86}, {88, 83, 79}, {81, 84, 88},
                                {86, 84, 81}, {79, 83, 77}, {76, 79, 84}, {83, 79, 74}};
    const int bBass[16] = {41, 43, 40, 45, 38, 43, 48, 48, 41, 43, 40, 45, 38, 43, 48, 43};
    for (int bar = 0; bar < bars; ++bar) {
        const int section = bar / 16, k0 = bar % 16;
        const int* mel = section == 1 ? bMelody[k0] : a[k0];
        const int bass = section == 1 ? bBass[k0] : aBass[k0];
        const double t0 = bar * 3 * beat;
        for (int k = 0; k < 3; ++k)
            note(b, t0 + k * beat, mel[k], beat, 0.32, Voice::MusicBox, true);
        // the B section lets the third note ring on; the last A adds a descant on the downbeat
        if (section == 1 && k0 % 4 == 3)
            note(b, t0 + 2 * beat, mel[2] - 12, beat, 0.12, Voice::MusicBox, true);
        if (section == 2) note(b, t0, mel[0] + 12, beat, 0.1, Voice::Bell, true);
        note(b, t0, bass, beat, 0.28, Voice::Pluck, true);
        note(b, t0 + beat, bass + 12 + 4 * (bar % 2 == 0), beat, 0.12, Voice::Pluck, true);
        note(b, t0 + 2 * beat, bass + 19, beat, 0.12, Voice::Pluck, true);
        // a soft held chord under every bar keeps the waltz from thinning out between notes
        note(b, t0, bass + 12, 3 * beat, 0.05, Voice::Pad, true);
    }
    rotateBefore(b, 0.06);
    return b;
}

// The note a third below in C major (two steps down the scale).
int thirdBelow(int midi) {
    static const int scale[7] = {0, 2, 4, 5, 7, 9, 11};
    const int pc = midi % 12;
    int degree = 0;
    while (degree < 6 && scale[degree + 1] <= pc)
        ++degree;
    const int target = degree - 2;
    const int octave = target < 0 ? -12 : 0;
    return midi - pc + scale[(target + 7) % 7] + octave;
}

// Church tune: a stately processional on organ and brass, 24 bars (A, B, A with a second
// voice), about 76 s, every chord held into the next, looped circularly.
Buffer marchTune() {
    const double beat = 60.0 / 76;
    const int bars = 24;
    Buffer b = seconds(beat * 4 * bars);
    struct N {
        double at, len;
        int midi;
    };
    const std::vector<N> a = {
        {0, 1.5, 67},    {1.5, 0.5, 72},  {2, 1, 72},      {3, 1, 72},   {4, 1.5, 67},
        {5.5, 0.5, 74},  {6, 1, 71},      {7, 1, 72},      {8, 1.5, 67}, {9.5, 0.5, 72},
        {10, 1, 77},     {11, 1, 77},     {12, 1, 76},     {13, 1, 74},  {14, 1, 72},
        {15, 1, 71},     {16, 1.5, 67},   {17.5, 0.5, 72}, {18, 1, 72},  {19, 1, 72},
        {20, 1.5, 67},   {21.5, 0.5, 74}, {22, 1, 71},     {23, 1, 72},  {24, 1.5, 76},
        {25.5, 0.5, 74}, {26, 1, 72},     {27, 1, 71},     {28, 2, 72},  {30, 2, 67}};
    const std::vector<N> bTune = {
        {0, 2, 76},      {2, 1, 72},      {3, 1, 76},   {4, 2, 79},      {6, 2, 71},
        {8, 1.5, 77},    {9.5, 0.5, 76},  {10, 1, 74},  {11, 1, 72},     {12, 3, 72},
        {15, 1, 67},     {16, 1.5, 74},   {17.5, 0.5, 76}, {18, 1, 77},  {19, 1, 74},
        {20, 2, 79},     {22, 1, 77},     {23, 1, 74},  {24, 1.5, 76},   {25.5, 0.5, 74},
        {26, 1, 72},     {27, 1, 76},     {28, 2, 74},  {30, 2, 71}};
    const int aChords[8][3] = {{48, 55, 64}, {43, 55, 62}, {48, 53, 65}, {43, 53, 62},
                               {48, 55, 64}, {43, 55, 62}, {45, 53, 60}, {43, 50, 59}};
    const int bChords[8][3] = {{45, 52, 60}, {40, 52, 59}, {41, 53, 60}, {48, 55, 64},
                               {38, 53, 62}, {43, 50, 59}, {48, 55, 64}, {43, 50, 59}};
    for (int section = 0; section < 3; ++section) {
        const double s0 = section * 32;
        for (const N& n : section == 1 ? bTune : a) {
            note(b, (s0 + n.at) * beat, n.midi, n.len * beat, 0.3, Voice::Brass, true);
            if (section == 2)  // the return brings a second voice a sixth below
                note(b, (s0 + n.at) * beat, thirdBelow(n.midi), n.len * beat, 0.14, Voice::Brass,
                     true);
        }
        for (int bar = 0; bar < 8; ++bar) {
            const int(&chord)[3] = section == 1 ? bChords[bar] : aChords[bar];
            for (int k = 0; k < 3; ++k)
                note(b, (s0 + bar * 4) * beat, chord[k], 4 * beat, 0.2, Voice::Organ, true);
            for (int k = 0; k < 4; k += 2)
                note(b, (s0 + bar * 4 + k) * beat, 84 + (k ? 7 : 0), 0.2, 0.05, Voice::Bell,
                     true);
        }
    }
    rotateBefore(b, 0.06);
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
        // Short twinkle, silent at both ends.
        Buffer b = seconds(0.62);
        note(b, 0.015, 88, 0.1, 0.35, Voice::Bell);
        note(b, 0.085, 93, 0.1, 0.25, Voice::Bell);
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
    if (name == "life/finale.mp3") {
        // bells running up, a held brass chord under them, then the bells pealing
        Buffer b = chime({72, 76, 79, 84, 88, 91, 96}, 0.08, 0.3);
        b.resize(static_cast<size_t>(3.4 * kRate), 0.0f);
        for (double n : {60.0, 64.0, 67.0, 72.0})
            note(b, 0.56, n, 1.5, 0.16, Voice::Brass);
        for (int k = 0; k < 6; ++k)
            note(b, 0.7 + k * 0.26, k % 2 ? 91 : 96, 0.2, 0.22, Voice::Bell);
        fadeEdges(b, 0.002, 0.5);
        return b;
    }
    if (name == "house.mp3") {
        // knock, knock, and the door's little bell
        Buffer b = seconds(1.5);
        knock(b, 0.0, 0.5, 41);
        knock(b, 0.15, 0.45, 42);
        note(b, 0.32, 84, 0.1, 0.3, Voice::Bell);
        note(b, 0.41, 88, 0.1, 0.3, Voice::Bell);
        fadeEdges(b, 0.002, 0.3);
        return b;
    }
    if (name == "portrait.mp3") {
        // a happy bloop up and two music-box notes
        Buffer b = seconds(1.1);
        glide(b, 0, 0.16, 520, 1220, 0.5);
        note(b, 0.1, 91, 0.1, 0.3, Voice::MusicBox);
        note(b, 0.17, 96, 0.1, 0.22, Voice::MusicBox);
        fadeEdges(b, 0.002, 0.3);
        return b;
    }
    if (name == "button.mp3") {
        // a soft round pop, with the tick of the press at its start
        Buffer b = seconds(0.3);
        Noise nz(43);
        double phase = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const double s = static_cast<double>(i) / kRate;
            phase += 2 * kPi * (440 + 660 * std::exp(-s * 30)) / kRate;
            b[i] = static_cast<float>(0.6 * std::sin(phase) * std::exp(-s * 22) +
                                      (s < 0.004 ? nz.white() * 0.25 * (1 - s / 0.004) : 0));
        }
        fadeEdges(b, 0.001, 0.1);
        return b;
    }
    if (name == "gallery.mp3") {
        // a page turned, then a music-box run up to the pictures
        Buffer w = whoosh(0.3, 0.08, 0.5, 9);
        Buffer c = chime({79, 83, 86, 91}, 0.06, 0.3, Voice::MusicBox);
        for (size_t i = 0; i < w.size() && i < c.size(); ++i)
            c[i] += w[i] * 0.45f;
        return c;
    }
    if (name == "shutter.mp3") {
        // a camera: the shutter's two clicks with the whirr of the blade between them
        Buffer b = seconds(0.45);
        Noise nz(44);
        for (double t : {0.0, 0.085}) {
            const size_t at = static_cast<size_t>(t * kRate);
            for (size_t i = 0; i < static_cast<size_t>(0.03 * kRate); ++i) {
                const double s = static_cast<double>(i) / kRate, env = std::exp(-s * 200);
                b[at + i] += static_cast<float>(
                    (nz.white() * 0.7 + std::sin(2 * kPi * 2300 * s) * 0.4) * env * (t ? 0.8 : 1));
            }
        }
        for (size_t i = static_cast<size_t>(0.015 * kRate); i < static_cast<size_t>(0.085 * kRate); ++i)
            b[i] += static_cast<float>(nz.low(0.5) * 0.12);
        fadeEdges(b, 0.001, 0.15);
        return b;
    }
    if (name == "lipstick_use.mp3") return lipstickGlide();
    if (name == "blusher_use.mp3") return noiseLoop(2.0, 0.08, 3, 0.8, 21);
    if (name == "wash face.mp3") return droplets(3.0, 60, 22);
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
    // The tag frame tells the decoder the encoder's delay and padding, so that it plays
    // exactly the samples given: without it a loop gets a hole at its seam.
    lame_set_bWriteVbrTag(g, 1);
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
    if (m < 0) {
        lame_close(g);
        return err = "lame_encode_flush failed", false;
    }
    // the stream starts with a placeholder frame of the tag's size; the final tag replaces it
    unsigned char tag[2880];
    const size_t t = lame_get_lametag_frame(g, tag, sizeof tag);
    lame_close(g);
    if (t == 0 || t > static_cast<size_t>(n + m)) return err = "no LAME tag", false;
    std::copy(tag, tag + t, out.begin());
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
    if (music) {
        // every tune at one loudness, whatever its peak (both stay well under full scale)
        const float k = static_cast<float>(std::pow(10, (kMusicLoudness - loudness(b)) / 20));
        for (float& v : b)
            v *= k;
    } else {
        // every effect at one loudness, heard alone (silence round it); a peaky one is held
        // under the peak limit instead and stays a little softer
        Buffer heard = seconds(0.4);
        heard.insert(heard.end(), b.begin(), b.end());
        heard.resize(heard.size() + static_cast<size_t>(0.4 * kRate), 0.0f);
        float peak = 1e-6f;
        for (float v : b)
            peak = std::max(peak, std::fabs(v));
        const double k = std::min(std::pow(10, (kEffectLoudness - loudness(heard)) / 20),
                                  kEffectPeak / peak);
        for (float& v : b)
            v *= static_cast<float>(k);
    }
    return encode(b, path, music ? 96 : 64, err);
}

}  // namespace assetgen
