// The generated asset pack against the asset manifest: every file where the game's search
// paths find it, the sizes the layout fixes, pictures that paint and recolour, property
// lists with their keys, MP3 streams that decode frame by frame, and a generator that
// gives the same bytes twice.
#include <gtest/gtest.h>
#include <mpg123.h>
#include <png.h>

#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/SoundLevels.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSearchPaths = {
    "button",        "images",      "images/bg",      "images/cake", "images/dressup",
    "images/makeup", "images/card", "btn_decoration", "particle",    "sound",
    // The pack's root, where the engine looks last: for names that carry their folder.
    "."};

struct Row {
    std::string path, folder, kind, notes;
    int width = 0, height = 0;  // 0 = free
    int texelsWide = 0, texelsHigh = 0;  // a picture drawn finer: its pixels
    bool whole() const { return notes.find("[whole]") != std::string::npos; }
    bool looped() const { return kind == "sound" && notes.find("loop") != std::string::npos; }
};

std::vector<Row> readManifest() {
    std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/tools/assetgen/manifest.tsv");
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string size;
        Row r;
        std::getline(ss, r.path, '\t');
        std::getline(ss, r.folder, '\t');
        std::getline(ss, r.kind, '\t');
        std::getline(ss, size, '\t');
        std::getline(ss, r.notes, '\t');
        if (const auto colon = size.find(':'); colon != std::string::npos) {
            const std::string texels = size.substr(colon + 1);
            size = size.substr(0, colon);
            const auto x = texels.find('x');
            r.texelsWide = std::stoi(texels.substr(0, x));
            r.texelsHigh = std::stoi(texels.substr(x + 1));
        }
        if (size != "-") {
            const auto x = size.find('x');
            r.width = size.substr(0, x) == "?" ? 0 : std::stoi(size.substr(0, x));
            r.height = std::stoi(size.substr(x + 1));
        }
        rows.push_back(r);
    }
    return rows;
}

// Read at the first call and then shared by the tests of this process, so the file is parsed once.
const std::vector<Row>& manifest() {
    static const std::vector<Row> rows = readManifest();
    return rows;
}

// The file the game would open: the first search path holding the name.
std::string resolve(const std::string& root, const std::string& name) {
    for (const std::string& sp : kSearchPaths) {
        const std::string f = root + "/" + sp + "/" + name;
        if (fs::exists(f)) return f;
    }
    // An empty path stands for "not found". Opening it fails, so the readers below then give an
    // empty result.
    return "";
}

// A file that cannot be opened comes back as zero bytes, not as an error.
std::vector<unsigned char> readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes the size from the file's header without decoding the picture; false when it is neither a
// PNG nor a JPEG it can follow. In a PNG the header chunk comes first, with the width at byte 16
// and the height at byte 20, both big-endian: the bytes 0 0 2 128 mean 2 * 256 + 128 = 640.
bool pictureSize(const std::string& file, int& w, int& h) {
    const auto d = readAll(file);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (d.size() > 24 && std::equal(sig, sig + 8, d.begin())) {
        w = (d[16] << 24) | (d[17] << 16) | (d[18] << 8) | d[19];
        h = (d[20] << 24) | (d[21] << 16) | (d[22] << 8) | d[23];
        return true;
    }
    if (d.size() > 4 && d[0] == 0xff && d[1] == 0xd8) {
        // Walks the JPEG segments after the two-byte start mark. A segment is ff, its marker, then
        // a big-endian length that counts its own two bytes but not the marker, hence the step of
        // 2 + len: a segment of length 16 at offset 2 puts the next one at 20. The bound i + 9
        // keeps the reads up to d[i + 8] inside the file.
        for (size_t i = 2; i + 9 < d.size();) {
            if (d[i] != 0xff) return false;
            const int marker = d[i + 1];
            const size_t len = (d[i + 2] << 8) | d[i + 3];
            // These markers start a frame header: one byte of sample precision, then the height
            // before the width. The range stops at c3 because c4 holds Huffman tables, not a size.
            if (marker >= 0xc0 && marker <= 0xc3) {
                h = (d[i + 5] << 8) | d[i + 6];
                w = (d[i + 7] << 8) | d[i + 8];
                return true;
            }
            i += 2 + len;
        }
    }
    return false;
}

// Four bytes a pixel, rows from the top down: pixel (x, y) starts at (y * w + x) * 4 and its alpha
// is the byte three further on. A width of 0 means the file did not decode, which is why tests
// assert on w before they index px.
struct Rgba {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
};

// Decodes with libpng's simplified interface. Asking for RGBA gives grey, palette and opaque files
// the same four-byte layout. The format must be set before PNG_IMAGE_SIZE, which works out the
// buffer from it. The sizes are filled in last, so they are non-zero only after a full decode.
Rgba decodePng(const std::string& file) {
    Rgba img;
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, file.c_str())) return img;
    pi.format = PNG_FORMAT_RGBA;
    img.px.resize(PNG_IMAGE_SIZE(pi));
    // The 0 is the row stride and means rows packed without gaps. On failure a fresh Rgba goes
    // back, so a half-filled buffer does not get out.
    if (!png_image_finish_read(&pi, nullptr, img.px.data(), 0, nullptr)) return {};
    img.w = static_cast<int>(pi.width), img.h = static_cast<int>(pi.height);
    return img;
}

// MPEG-1/2 layer III: walk the frames from the first to the last byte.
bool mp3Frames(const std::string& file, int& frames, double& seconds) {
    const auto d = readAll(file);
    // Bit rates in kbit/s by the header's four-bit index, for MPEG-1 and for the lower versions.
    // Index 15 is refused below, so 14 is the last entry needed; hz likewise has no entry for
    // index 3.
    static const int rates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int rates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int hz[] = {44100, 48000, 32000};
    size_t i = 0;
    // Skips an ID3v2 tag in front of the audio: ten header bytes plus a size kept in four bytes of
    // seven bits each. Size bytes 0 0 2 1 mean 2 * 128 + 1 = 257, so the first frame starts at
    // byte 267.
    if (d.size() > 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3')
        i = 10 + ((d[6] << 21) | (d[7] << 14) | (d[8] << 7) | d[9]);
    frames = 0;
    seconds = 0;
    while (i + 4 <= d.size()) {
        // A frame starts with eleven set bits. When they are not here, the length of the frame
        // before did not lead to a next header; a tag after the last frame fails in the same way.
        if (d[i] != 0xff || (d[i + 1] & 0xe0) != 0xe0) return false;
        const int version = (d[i + 1] >> 3) & 3, layer = (d[i + 1] >> 1) & 3;
        const int bi = d[i + 2] >> 4, si = (d[i + 2] >> 2) & 3, pad = (d[i + 2] >> 1) & 1;
        // Layer bits 01 mean layer III. Version 1, bit rate index 15 and sample rate index 3 are
        // reserved, and index 0 is the free format, whose frame length cannot be worked out from
        // the table.
        if (layer != 1 || version == 1 || bi == 0 || bi == 15 || si == 3) return false;
        const bool v1 = version == 3;
        const int rate = (v1 ? rates1 : rates2)[bi] * 1000;
        // Version bits 3 are MPEG-1, 2 are MPEG-2 at half its sample rates and 0 is MPEG-2.5 at a
        // quarter: index 0 gives 44100, 22050 or 11025 Hz.
        const int sr = hz[si] / (v1 ? 1 : (version == 2 ? 2 : 4));
        const int samples = v1 ? 1152 : 576;
        // The frame's length in bytes with its header, rounded down before the padding byte is
        // added. For MPEG-1 at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 = 417, or 418 with
        // padding.
        const size_t len = static_cast<size_t>(samples / 8 * rate / sr + pad);
        if (len < 4) return false;
        i += len;
        ++frames;
        seconds += static_cast<double>(samples) / sr;
    }
    // The chain must end exactly on the last byte. A frame cut short leaves i past the end, and
    // one to three stray bytes leave it before the end.
    return i == d.size() && frames > 0;
}

// Mono samples as the game's mixer decodes them: libmpg123 with its default gapless
// handling, which trims the encoder's delay and padding when the stream's tag gives them.
std::vector<float> decodeMp3(const std::string& file, long& rate) {
    // The library is set up once for the process. If that fails, each decode returns no samples
    // and leaves rate as the caller set it.
    static const bool ready = mpg123_init() == MPG123_OK;
    std::vector<float> out;
    if (!ready) return out;
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return out;
    // Adding flags keeps the library's defaults, gapless handling among them, where setting them
    // would replace the lot. Forced mono and float make the output one plain run of float samples,
    // which the cast below relies on.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_FORCE_MONO | MPG123_FORCE_FLOAT, 0);
    int channels = 0, encoding = 0;
    if (mpg123_open(h, file.c_str()) == MPG123_OK &&
        mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK) {
        std::vector<unsigned char> buf(1 << 16);
        size_t got = 0;
        int rc;
        // The call that reaches the end may bring samples along with a code other than MPG123_OK,
        // so what was got is stored first and the code looked at afterwards.
        while ((rc = mpg123_read(h, buf.data(), buf.size(), &got)) == MPG123_OK || got > 0) {
            const size_t n = got / sizeof(float);
            const float* f = reinterpret_cast<const float*>(buf.data());
            out.insert(out.end(), f, f + n);
            if (rc != MPG123_OK) break;
        }
        mpg123_close(h);
    }
    mpg123_delete(h);
    return out;
}

// The level of n samples starting at `from`, in dB against full scale. It takes 10 * log10 of the
// mean square, which equals 20 * log10 of the root: a steady 0.1 has mean square 0.01 and gives
// -20 dB. The 1e-20 keeps the logarithm finite, so silence reads as -200 dB. The sum is divided by
// n even when the signal ends inside the window, as if zeros followed.
double rmsDb(const std::vector<float>& x, size_t from, size_t n) {
    double sum = 0;
    for (size_t i = from; i < from + n && i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return 10 * std::log10(sum / static_cast<double>(n) + 1e-20);
}

// Integrated loudness after ITU-R BS.1770 (K-weighting, 400 ms blocks, both gates), LUFS.
double loudness(const std::vector<float>& x, long rate) {
    // One second-order filter stage whose coefficients are already divided by a0. z1 and z2 carry
    // the past from sample to sample, so samples must go through in order and each signal needs
    // stages of its own.
    struct Biquad {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        double run(double v) {
            const double y = b0 * v + z1;
            z1 = b1 * v - a1 * y + z2;
            z2 = b2 * v - a2 * y;
            return y;
        }
    };
    const double pi = 3.14159265358979323846;
    // The first stage is a high shelf: it lifts what lies above roughly 1.7 kHz by about 4 dB. The
    // coefficients are worked out through the tangent for the given rate, so files of different
    // sample rates are measured alike.
    double k = std::tan(pi * 1681.974450955533 / rate), q = 0.7071752369554196;
    const double vh = std::pow(10, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                 (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    // The second stage is a high-pass near 38 Hz, which takes out rumble and any constant offset.
    // It reuses k, q and a0, so the shelf has to be built before this line.
    k = std::tan(pi * 38.13547087602444 / rate), q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    std::vector<double> sq(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const double y = highPass.run(shelf.run(x[i]));
        sq[i] = y * y;
    }
    // At 44100 Hz a block is 17640 samples and the hop 4410, so neighbouring blocks share three
    // quarters of their samples. What is left at the end and does not fill a block is not
    // measured.
    const size_t block = static_cast<size_t>(rate) * 4 / 10, hop = static_cast<size_t>(rate) / 10;
    std::vector<double> ms;
    for (size_t at = 0; at + block <= sq.size(); at += hop) {
        double sum = 0;
        for (size_t i = 0; i < block; ++i)
            sum += sq[at + i];
        ms.push_back(sum / block);
    }
    // Averages the blocks louder than the gate. It averages power, not dB values, so loud blocks
    // weigh as much as they should. With no block over the gate it returns 1e-20, which keeps the
    // logarithms below finite.
    auto gated = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double m : ms)
            if (-0.691 + 10 * std::log10(m + 1e-20) > gate) sum += m, ++n;
        return n ? sum / n : 1e-20;
    };
    // The first pass, gated at -70, leaves out silence; its loudness less 10 is the gate of the
    // second. If the first pass gives -20, blocks at -30 or lower no longer count. The maximum on
    // the next line keeps -70 as the floor when the relative gate falls below it, as it does for a
    // silent file.
    const double relative = -0.691 + 10 * std::log10(gated(-70)) - 10;
    return -0.691 + 10 * std::log10(gated(std::max(-70.0, relative)));
}

// The tests read the pack already generated at ORVANTA_RESOURCES_DIR and write nothing into it.
class Pack : public ::testing::Test {
protected:
    const std::string root = ORVANTA_RESOURCES_DIR;
};

TEST_F(Pack, ManifestIsReadable) {
    // Most tests loop over the manifest and would pass on an empty one, so a file that is missing
    // or cut short has to fail here.
    ASSERT_GT(manifest().size(), 1000u);
    std::set<std::string> seen;
    for (const Row& r : manifest()) {
        // Paths must be unique across all folders, not just within one, because resolve looks a
        // name up without knowing its folder.
        EXPECT_TRUE(seen.insert(r.path).second) << "listed twice: " << r.path;
        EXPECT_NE(std::find(kSearchPaths.begin(), kSearchPaths.end(), r.folder), kSearchPaths.end())
            << r.path << " is in " << r.folder << ", which is no search path";
    }
}

TEST_F(Pack, EveryFileIsFoundWhereTheGameLooks) {
    for (const Row& r : manifest()) {
        const std::string found = resolve(root, r.path);
        // This must stop the test: fs::file_size throws on an empty path.
        ASSERT_FALSE(found.empty()) << "missing: " << r.path;
        // A file earlier in the search order with the same name would shadow ours.
        EXPECT_EQ(found, root + "/" + r.folder + "/" + r.path) << r.path;
        EXPECT_GT(fs::file_size(found), 0u) << r.path;
    }
}

TEST_F(Pack, PicturesHaveTheSizesTheLayoutFixes) {
    int fixed = 0;
    for (const Row& r : manifest()) {
        if (r.kind != "picture") continue;
        int w = 0, h = 0;
        ASSERT_TRUE(pictureSize(resolve(root, r.path), w, h)) << "not a PNG or JPEG: " << r.path;
        EXPECT_GT(w, 0);
        // A picture drawn finer has the pixels the manifest gives it.
        if (r.width) {
            EXPECT_EQ(w, r.texelsWide ? r.texelsWide : r.width) << r.path;
            ++fixed;
        }
        if (r.height) {
            EXPECT_EQ(h, r.texelsHigh ? r.texelsHigh : r.height) << r.path;
        }
        EXPECT_EQ(r.path.substr(r.path.size() - 4) == ".jpg",
                  readAll(resolve(root, r.path))[0] == 0xff)
            << r.path << ": the extension must match the format";
    }
    EXPECT_GT(fixed, 100);
}

// Pictures swapped for one another on the same sprite must share a frame.
TEST_F(Pack, SwappedFramesShareTheirSize) {
    // The first name of a group sets the size the others are held to. Names go through resolve, so
    // the members of a group may lie in different folders.
    const std::vector<std::vector<std::string>> groups = {
        {"btn_sound.png", "btn_sound_off.png"},
        {"moregame0.png", "moregame1.png", "moregame2.png", "moregame3.png"},
        {"Bubble_1@2x.png", "Bubble_2@2x.png", "Bubble_3@2x.png"},
        {"scissors.png", "scissors_use0.png", "scissors_use1.png"},
        {"shower.png", "shower_use.png"},
        {"cleaner.png", "cleaner_use.png"},
        {"foam.png", "foam_use.png"},
        {"razor.png", "razor_use.png"},
        {"shaver.png", "shaver_use.png"},
        {"blushes.png", "blushes_h.png"},
        {"eyeliner.png", "eyeliner_h.png"},
        {"eyeshadow.png", "eyeshadow_h.png"},
        {"lips.png", "lips_h.png"},
        {"masecura.png", "masecura_h.png"},
        {"btn_extra@2x.png", "btn_extra_h@2x.png"},
        {"btn_frosting@2x.png", "btn_frosting_h@2x.png"},
        {"btn_icing@2x.png", "btn_icing_h@2x.png"},
        {"btn_topper@2x.png", "btn_topper_h@2x.png"},
        {"btn_bk@2x.png", "btn_bk_h@2x.png"},
        {"btn_color@2x.png", "btn_color_h@2x.png"},
        {"btn_carddec@2x.png", "btn_carddec_h@2x.png"},
        {"btn_sticker@2x.png", "btn_sticker_h@2x.png"},
        {"icon_human0.png", "icon_human2.png"},
        {"icon_human1.png", "icon_human3.png"},
        {"human_unlock0.png", "human_unlock1.png"},
        {"bridebody0.png", "bridebody1.png", "bridebody0_h.png", "dress0_h.png", "dress1.png"},
        {"groombody0.png", "groombody0_h.png", "suit0.png", "necktie0.png", "necktie/necktie5.png"},
        {"cake_stand0.png", "cake_stand_1.png"},
    };
    std::vector<std::vector<std::string>> all = groups;
    std::vector<std::string> lipsticks;
    // Thirteen lipsticks, 0 to 12, as many as the "lip" keys the colour table test asks of
    // lipsHSV.plist.
    for (int i = 0; i <= 12; ++i)
        lipsticks.push_back("famale face/lips/uselip_" + std::to_string(i) + ".png");
    all.push_back(lipsticks);
    for (const auto& g : all) {
        int w0 = 0, h0 = 0;
        ASSERT_TRUE(pictureSize(resolve(root, g[0]), w0, h0)) << g[0];
        for (const std::string& name : g) {
            int w = 0, h = 0;
            ASSERT_TRUE(pictureSize(resolve(root, name), w, h)) << name;
            EXPECT_TRUE(w == w0 && h == h0)
                << name << " is " << w << "x" << h << ", " << g[0] << " is " << w0 << "x" << h0;
        }
    }
}

// Coverage counts pixels with alpha above 10 that are not pure black; a target without
// them could never be finished.
TEST_F(Pack, PaintTargetsHaveCountablePixels) {
    for (const Row& r : manifest()) {
        // rfind with position 0 can only match at the start, so this is a test for a prefix.
        const bool target =
            r.path.rfind("famale face/dirty", 0) == 0 || r.path.rfind("mask/mask", 0) == 0 ||
            r.path.rfind("male face/beard", 0) == 0 || r.path.rfind("male face/foam", 0) == 0;
        // mask_use.png shares the "mask/mask" prefix but is the tool in the player's hand, as the
        // list in HandHeldToolsAreOnePiece shows, and not something to be painted.
        if (!target || r.path == "mask/mask_use.png") continue;
        const Rgba img = decodePng(resolve(root, r.path));
        ASSERT_GT(img.w, 0) << r.path;
        size_t counted = 0;
        for (size_t i = 0; i < img.px.size(); i += 4)
            counted += img.px[i + 3] > 10 && (img.px[i] || img.px[i + 1] || img.px[i + 2]);
        // px has four bytes a pixel, so this asks for more than a twentieth of the pixels: over
        // 500 in a picture of 100 x 100.
        EXPECT_GT(counted, img.px.size() / 4 / 20) << r.path << ": too few countable pixels";
    }
}

// Grey and black pixels take no hue change, so recolour bases must be mostly coloured.
TEST_F(Pack, RecolourBasesAreColoured) {
    for (const Row& r : manifest()) {
        // frostings 23 and 24 are pictures of their own; only _0 and _1 are recoloured
        const bool frostingBase = r.path.rfind("category/category/frosting/cake", 0) == 0 &&
                                  (r.path.find("_0.png") != std::string::npos ||
                                   r.path.find("_1.png") != std::string::npos);
        // The three kinds of base: lips, the frosting bases picked out above, and the card
        // colours. A new recoloured series needs its prefix added here to be checked.
        const bool base = r.path.rfind("famale face/lips/lip", 0) == 0 || frostingBase ||
                          r.path.rfind("color/color", 0) == 0;
        if (!base) continue;
        const Rgba img = decodePng(resolve(root, r.path));
        ASSERT_GT(img.w, 0) << r.path;
        size_t opaque = 0, coloured = 0;
        for (size_t i = 0; i < img.px.size(); i += 4) {
            // Nearly transparent pixels are left out, as the colour stored in them hardly shows
            // and would distort the share.
            if (img.px[i + 3] <= 10) continue;
            ++opaque;
            const int mx = std::max({img.px[i], img.px[i + 1], img.px[i + 2]});
            const int mn = std::min({img.px[i], img.px[i + 1], img.px[i + 2]});
            // The gap between the strongest and the weakest channel tells colour from grey: 200,
            // 180, 170 has a gap of 30 and counts, while 120, 110, 100 has 20 and does not.
            coloured += mx - mn > 24;
        }
        EXPECT_GT(opaque, 0u) << r.path;
        // Asks for more than 80% in whole numbers: 801 of 1000 pass (8010 > 8000), 800 do not.
        EXPECT_GT(coloured * 10, opaque * 8) << r.path << ": under 80% of its pixels carry a hue";
    }
}

TEST_F(Pack, BrushesAreSoftDabsAtLeastFourPixelsWide) {
    for (const char* name :
         {"hole_stencil.png", "hole_stencimiddle.png", "hole_stencilsamll.png"}) {
        const Rgba img = decodePng(resolve(root, name));
        // The lookups below do not check their range, so a brush that failed to decode has to stop
        // the test here.
        ASSERT_GE(img.w, 4) << name;
        auto alpha = [&](int x, int y) {
            return img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 3];
        };
        EXPECT_GT(alpha(img.w / 2, img.h / 2), 200) << name << ": the centre must paint";
        EXPECT_EQ(alpha(0, 0), 0) << name << ": the corners must not";
        // A point on the middle row, about two thirds of the way from the centre to the right
        // edge: in a brush 64 wide, x = 32 + 21 = 53. A hard-edged disc would have 255 there and a
        // dab that is too small 0; both fail.
        const int mid = alpha(img.w / 2 + img.w / 3, img.h / 2);
        EXPECT_TRUE(mid > 0 && mid < 230) << name << ": the rim should be soft, alpha " << mid;
    }
}

TEST_F(Pack, AlphaTestedButtonsHaveTransparentSurroundings) {
    for (const char* name :
         {"btn_next.png", "moregame0.png", "house_cake.png", "house_card.png", "house_dress.png",
          "house_makeup.png", "mirro.png", "dress3.png", "suit2.png", "table1.png"}) {
        const Rgba img = decodePng(resolve(root, name));
        ASSERT_GT(img.w, 0) << name;
        size_t clear = 0;
        // Starting at byte 3 in steps of four visits the alpha bytes alone. Only an alpha of
        // exactly 0 counts as clear here.
        for (size_t i = 3; i < img.px.size(); i += 4)
            clear += img.px[i] == 0;
        EXPECT_GT(clear, img.px.size() / 4 / 20) << name << ": nothing to fall through";
        EXPECT_EQ(img.px[3], 0) << name << ": top-left corner should be transparent";
    }
}

// The element's type decides, not its text: a number written in a "string" element does not count.
bool isNumber(const pugi::xml_node& n) {
    return std::string(n.name()) == "real" || std::string(n.name()) == "integer";
}

// The caller owns the document because the node returned is only a handle into it: doc must live
// as long as the node and the map entries makes from it. A file that does not load gives a null
// node, which entries turns into an empty map.
pugi::xml_node plistDict(pugi::xml_document& doc, const std::string& file) {
    if (!doc.load_file(file.c_str())) return {};
    return doc.child("plist").child("dict");
}

// A property list's dictionary is a flat row of key, value, key, value, so a key's value is the
// element right after it. Only direct children are walked, so keys of a nested dictionary do not
// show up. A key given twice keeps the last value and makes the map smaller than the list.
std::map<std::string, pugi::xml_node> entries(const pugi::xml_node& dict) {
    std::map<std::string, pugi::xml_node> m;
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        m[k.text().get()] = k.next_sibling();
    return m;
}

TEST_F(Pack, ParticleDescriptionsCarryTheDesignerKeys) {
    // Each key is required whatever the emitter's type: maxRadius and gravityx must both be there,
    // with no allowance for a description that has a use for only one of them.
    const std::vector<std::string> numeric = {"emitterType",
                                              "maxParticles",
                                              "duration",
                                              "particleLifespan",
                                              "particleLifespanVariance",
                                              "angle",
                                              "angleVariance",
                                              "speed",
                                              "speedVariance",
                                              "gravityx",
                                              "gravityy",
                                              "radialAcceleration",
                                              "tangentialAcceleration",
                                              "sourcePositionVariancex",
                                              "sourcePositionVariancey",
                                              "startParticleSize",
                                              "startParticleSizeVariance",
                                              "finishParticleSize",
                                              "finishParticleSizeVariance",
                                              "startColorRed",
                                              "startColorGreen",
                                              "startColorBlue",
                                              "startColorAlpha",
                                              "startColorVarianceAlpha",
                                              "finishColorRed",
                                              "finishColorGreen",
                                              "finishColorBlue",
                                              "finishColorAlpha",
                                              "maxRadius",
                                              "minRadius",
                                              "rotatePerSecond",
                                              "rotationStart",
                                              "rotationEnd",
                                              "blendFuncSource",
                                              "blendFuncDestination"};
    for (const Row& r : manifest()) {
        if (r.kind != "particle") continue;
        // Declared inside the loop but before the map, so it outlives the handles the map holds.
        pugi::xml_document doc;
        const auto e = entries(plistDict(doc, resolve(root, r.path)));
        ASSERT_FALSE(e.empty()) << r.path << " is no property list";
        for (const std::string& k : numeric) {
            // Stops before at(), which would throw for a key that is not there.
            ASSERT_TRUE(e.count(k)) << r.path << " lacks " << k;
            EXPECT_TRUE(isNumber(e.at(k))) << r.path << ": " << k << " is " << e.at(k).name();
        }
        ASSERT_TRUE(e.count("textureFileName")) << r.path;
        EXPECT_TRUE(fs::exists(resolve(root, e.at("textureFileName").text().get())))
            << r.path << " names a texture that is not in the pack";
        const double type = e.at("emitterType").text().as_double();
        EXPECT_TRUE(type == 0 || type == 1) << r.path;
        EXPECT_GT(e.at("maxParticles").text().as_double(), 0) << r.path;
        EXPECT_GT(e.at("particleLifespan").text().as_double(), 0) << r.path;
        const double duration = e.at("duration").text().as_double();
        EXPECT_TRUE(duration == -1 || duration > 0) << r.path;
    }
}

TEST_F(Pack, ColourTablesHoldEveryKeyAsThreeIntegers) {
    // One table file and its keys, prefix0 up to prefix(count - 1). The map must have exactly
    // count entries and each of these keys must be found, so no other key can hide in the file.
    struct Table {
        const char* file;
        const char* prefix;
        int count;
    };
    for (const Table& t : {Table{"lipsHSV.plist", "lip", 13}, Table{"cakehsv.plist", "fro", 23},
                           Table{"cards.plist", "color", 20}}) {
        pugi::xml_document doc;
        const auto e = entries(plistDict(doc, resolve(root, t.file)));
        ASSERT_EQ(e.size(), static_cast<size_t>(t.count)) << t.file;
        std::set<std::string> distinct;
        for (int i = 0; i < t.count; ++i) {
            const std::string key = t.prefix + std::to_string(i);
            ASSERT_TRUE(e.count(key)) << t.file << " lacks " << key;
            const pugi::xml_node arr = e.at(key);
            ASSERT_STREQ(arr.name(), "array") << t.file << " " << key;
            std::vector<int> v;
            // pugixml's default parsing drops the white space between elements, so the siblings
            // met here are the array's values and not the line breaks of an indented file.
            for (pugi::xml_node n = arr.first_child(); n; n = n.next_sibling()) {
                EXPECT_STREQ(n.name(), "integer") << t.file << " " << key;
                v.push_back(n.text().as_int());
            }
            ASSERT_EQ(v.size(), 3u) << t.file << " " << key;
            // The first value must lie strictly within one full turn either way; the other two may
            // reach 100 and -100 themselves.
            EXPECT_TRUE(v[0] > -360 && v[0] < 360) << key;
            EXPECT_TRUE(v[1] >= -100 && v[1] <= 100 && v[2] >= -100 && v[2] <= 100) << key;
            // The suffix splits the table in two, and equal triples are refused only within one
            // half. With 23 keys, 23 / 2 is 11: fro0 to fro10 get "a" and fro11 to fro22 get "b",
            // so fro3 may equal fro15 but not fro5.
            distinct.insert(std::to_string(v[0]) + "," + std::to_string(v[1]) + "," +
                            std::to_string(v[2]) + (i < t.count / 2 ? "a" : "b"));
        }
        EXPECT_EQ(distinct.size(), static_cast<size_t>(t.count))
            << t.file << ": two colours look alike";
    }
}

TEST_F(Pack, SoundsAreWholeMp3Streams) {
    for (const Row& r : manifest()) {
        if (r.kind != "sound") continue;
        int frames = 0;
        double seconds = 0;
        EXPECT_TRUE(mp3Frames(resolve(root, r.path), frames, seconds))
            << r.path << ": broken frame chain";
        // The manifest gives music and effects the same kind, so the file name's prefix tells them
        // apart: music must last 60 to 120 seconds, anything else 0.1 to 4. The time is counted in
        // whole frames, so the encoder's padding is part of it.
        const bool music = r.path.rfind("bg_", 0) == 0;
        EXPECT_GE(seconds, music ? 60.0 : 0.1) << r.path;
        EXPECT_LE(seconds, music ? 120.0 : 4.0) << r.path;
    }
}

TEST_F(Pack, FontIsAnOpenTypeFileWithItsLicence) {
    const std::string font = resolve(root, "myfelt.ttf");
    const auto d = readAll(font);
    ASSERT_GT(d.size(), 1000u);
    // The first four bytes name the outline format: "OTTO" for PostScript outlines, 0 1 0 0 or
    // "true" for TrueType. The explicit length of 4 in the comparison is needed because that tag
    // begins with a zero byte, at which a plain C string would end.
    const std::string tag(d.begin(), d.begin() + 4);
    EXPECT_TRUE(tag == "OTTO" || tag == std::string("\0\1\0\0", 4) || tag == "true")
        << "not a font";
    // The extension comes off first, so the licence of myfelt.ttf is looked for as
    // myfelt-LICENSE.txt in the same folder.
    EXPECT_TRUE(fs::exists(fs::path(font).replace_extension("").string() + "-LICENSE.txt"));
}

// A picture the manifest marks whole must not run off its own edge: no opaque pixel in its
// outermost rows and columns (that is how a glove cut flat at the right looks).
TEST_F(Pack, PicturesMarkedWholeAreNotCutAtTheirEdges) {
    int checked = 0;
    for (const Row& r : manifest()) {
        if (r.kind != "picture" || !r.whole()) continue;
        const Rgba img = decodePng(resolve(root, r.path));
        // A picture of one or two columns would be all border, with no inside to tell from its
        // edge.
        ASSERT_GT(img.w, 2) << r.path;
        auto alpha = [&](int x, int y) {
            return img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 3];
        };
        int top = 0, bottom = 0, left = 0, right = 0;
        // Alpha up to 16 is let through, so a faint soft rim may touch the edge. Corner pixels are
        // counted in a row and again in a column, which does no harm because the sum has to be 0.
        for (int x = 0; x < img.w; ++x)
            top += alpha(x, 0) > 16, bottom += alpha(x, img.h - 1) > 16;
        for (int y = 0; y < img.h; ++y)
            left += alpha(0, y) > 16, right += alpha(img.w - 1, y) > 16;
        EXPECT_EQ(top + bottom + left + right, 0)
            << r.path << " is cut at its edge: top " << top << ", bottom " << bottom << ", left "
            << left << ", right " << right << " pixels";
        ++checked;
    }
    // Without this floor the test would pass unseen if the "[whole]" marks went missing from the
    // manifest.
    EXPECT_GT(checked, 300);
}

// A sticker of the cake or card screen is drawn in the middle of its picture: it lands
// where the finger lets it go, and a drawing pushed to one side reads as cut off (the card's
// lace corner, quarter rings from the picture's corner, looked like a rainbow cut at its top).
TEST_F(Pack, StickersAreDrawnInTheMiddleOfTheirPictures) {
    int checked = 0;
    for (const Row& r : manifest()) {
        const bool sticker = r.path.rfind("extra/extra", 0) == 0 ||
                             r.path.rfind("stickers/sticker", 0) == 0 ||
                             r.path.rfind("category/category/extra/extra", 0) == 0;
        if (r.kind != "picture" || !sticker) continue;
        const Rgba img = decodePng(resolve(root, r.path));
        int minX = img.w, maxX = -1, minY = img.h, maxY = -1;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 3] > 16) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        ASSERT_GE(maxX, 0) << r.path << " is empty";
        const double dx = (minX + maxX + 1) / 2.0 - img.w / 2.0;
        const double dy = (minY + maxY + 1) / 2.0 - img.h / 2.0;
        EXPECT_LE(std::abs(dx), 0.06 * img.w) << r.path << " lies to one side by " << dx;
        EXPECT_LE(std::abs(dy), 0.12 * img.h) << r.path << " lies high or low by " << dy;
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

// The series of a path: its name with the item number (the last number) replaced, so that
// "mask/eyemask4.png" and "mask/eyemask0.png" belong together, while bride 0's
// "famale_hair/f_hair0_3.png" and bride 1's "famale_hair/f_hair1_3.png" do not.
std::string seriesOf(const std::string& path) {
    // Finds the last digit and walks back to the first of its run, so "extra/extra12.png" becomes
    // "extra/extra#.png" and not "extra/extra1#.png". A path without digits is a series of its
    // own.
    const size_t end = path.find_last_of("0123456789");
    if (end == std::string::npos) return path;
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(path[begin - 1])))
        --begin;
    return path.substr(0, begin) + "#" + path.substr(end + 1);
}

// No two pictures of a series are the same picture.
TEST_F(Pack, NoTwoPicturesOfASeriesAreAlike) {
    // For each series, the fingerprint of a picture's pixels and the first path that had it.
    std::map<std::string, std::map<size_t, std::string>> seen;
    int compared = 0;
    for (const Row& r : manifest()) {
        // decodePng cannot read the JPEG pictures of the manifest, so only names ending in ".png"
        // go on. The length is tested first to keep substr in range.
        if (r.kind != "picture" || r.path.size() < 4 || r.path.substr(r.path.size() - 4) != ".png")
            continue;
        const Rgba img = decodePng(resolve(root, r.path));
        ASSERT_GT(img.w, 0) << r.path;
        const std::string bytes(img.px.begin(), img.px.end());
        // The hash covers only the run of pixel bytes, so the width is mixed in: a blank picture
        // of 20 x 10 and one of 10 x 20 have the same bytes but get different keys.
        const size_t key = std::hash<std::string>()(bytes) ^ (static_cast<size_t>(img.w) << 20);
        auto& series = seen[seriesOf(r.path)];
        // emplace leaves an entry that is already there alone, so on a match at->second is the
        // earlier picture and the message can name both.
        const auto [at, fresh] = series.emplace(key, r.path);
        EXPECT_TRUE(fresh) << r.path << " is the same picture as " << at->second;
        ++compared;
    }
    EXPECT_GT(compared, 900);
}

// In the dress-up, cake and card catalogues every item has a shape of its own, not only a
// colour: two items of these series may not cover (nearly) the same pixels. (Frostings and
// card colours are colours by nature; card backgrounds fill the card whatever their pattern.)
TEST_F(Pack, CatalogueItemsDifferInShape) {
    const std::vector<std::string> series = {
        "dress#.png",       "suit#.png",          "vail/vail#.png",
        "glove/glove#.png", "necklace/necklace_#.png", "brooch/brooch#.png",
        "shoes/shoes#.png", "famale_hair/f_hair0_#.png", "famale_hair/f_hair1_#.png",
        "male hair/m_hair0_#.png", "male hair/m_hair1_#.png",
        "category/category/extra/extra#.png", "category/category/topper/topper#.png",
        "category/category/icing/icing0_#.png", "category/category/icing/icing1_#.png",
        "category/category/icing/icing2_#.png", "extra/extra#.png", "stickers/sticker#.png"};
    // For each series, the path and mask of the items met so far. A new item is compared with
    // those before it, so each pair is looked at once.
    std::map<std::string, std::vector<std::pair<std::string, std::vector<bool>>>> shapes;
    for (const Row& r : manifest()) {
        const std::string group = seriesOf(r.path);
        if (std::find(series.begin(), series.end(), group) == series.end()) continue;
        const Rgba img = decodePng(resolve(root, r.path));
        ASSERT_GT(img.w, 0) << r.path;
        std::vector<bool> mask(img.px.size() / 4);
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = img.px[i * 4 + 3] > 128;
        for (const auto& [other, m] : shapes[group]) {
            // Masks of different lengths cannot be compared pixel by pixel; such a pair is passed
            // over.
            if (m.size() != mask.size()) continue;
            size_t differ = 0, covered = 0;
            // differ counts pixels opaque in just one of the two, covered those opaque in at least
            // one. With 20,000 covered, 200 must differ; from 30,000 up the demand stays at 300.
            for (size_t i = 0; i < mask.size(); ++i)
                differ += mask[i] != m[i], covered += mask[i] || m[i];
            // a hundredth of the pair's pixels, or 300 on large garments, where a cut that
            // reads at a glance may still be a small part of the whole
            EXPECT_GE(differ, std::min<size_t>(covered / 100, 300))
                << r.path << " has the shape of " << other << " (" << differ << " of " << covered
                << " pixels differ)";
        }
        // Stored only after the comparison, or the item would be compared with itself. The mask is
        // moved away here and must not be used afterwards.
        shapes[group].emplace_back(r.path, std::move(mask));
    }
    // Each pattern in the list must have met at least one picture, so a renamed or misspelt series
    // fails here and is not silently left out.
    EXPECT_EQ(shapes.size(), series.size());
}

// The couple popup's portraits and the map's hopping figures show each bride and groom with
// the hair the figure is given at first (style k of figure k), so the one the player picks is
// the one who turns up: a fair share of the portrait's pixels take the dominant colours of
// that hair picture, and more of them than of any other style of the same figure.
TEST_F(Pack, PortraitsWearTheFiguresDefaultHair) {
    // figure does two jobs: it is the figure's number and also the number of the hair style it
    // starts with. The small icons need 1% of their pixels in the hair's colours, the map figures
    // 5%.
    struct Case {
        const char* portrait;
        const char* series;  // the figure's hair pictures, # = the style
        int figure;
        double share;  // of the portrait's opaque pixels
    };
    const Case cases[] = {
        {"icon_human0.png", "famale_hair/f_hair0_#.png", 0, 0.01},
        {"icon_human1.png", "famale_hair/f_hair1_#.png", 1, 0.01},
        {"icon_human2.png", "male hair/m_hair0_#.png", 0, 0.01},
        {"icon_human3.png", "male hair/m_hair1_#.png", 1, 0.01},
        {"s_human0.png", "famale_hair/f_hair0_#.png", 0, 0.05},
        {"s_human1.png", "famale_hair/f_hair1_#.png", 1, 0.05},
        {"s_human2.png", "male hair/m_hair0_#.png", 0, 0.05},
        {"s_human3.png", "male hair/m_hair1_#.png", 1, 0.05},
    };
    // colours binned by 16 levels a channel; a hair's palette is the bins holding at least a
    // twentieth of its opaque pixels
    auto bin = [](const unsigned char* px) { return (px[0] >> 4) << 8 | (px[1] >> 4) << 4 | px[2] >> 4; };
    // A pixel of 200, 100, 50 falls in bin c63 (hexadecimal), one digit a channel. Only pixels of
    // alpha 250 and up are counted, so soft edges add nothing. Of 10,000 such pixels a bin needs
    // 500 to belong to the palette, so at most 20 bins can. A picture that did not decode gives an
    // empty palette, which matches no pixel.
    auto palette = [&](const std::string& name) {
        const Rgba img = decodePng(resolve(root, name));
        std::map<int, int> count;
        int opaque = 0;
        for (size_t i = 0; i + 3 < img.px.size(); i += 4)
            if (img.px[i + 3] >= 250) ++count[bin(&img.px[i])], ++opaque;
        std::set<int> bins;
        for (const auto& [b, n] : count)
            if (n * 20 >= opaque) bins.insert(b);
        return bins;
    };
    for (const Case& c : cases) {
        const Rgba img = decodePng(resolve(root, c.portrait));
        ASSERT_GT(img.w, 0) << c.portrait;
        // Counts the portrait's pixels that fall in the given bins, with the same alpha limit as
        // the palette, so both sides of the comparison go by the same kind of pixel.
        auto matching = [&](const std::set<int>& bins) {
            int n = 0;
            for (size_t i = 0; i + 3 < img.px.size(); i += 4)
                n += img.px[i + 3] >= 250 && bins.count(bin(&img.px[i]));
            return n;
        };
        int opaque = 0;
        for (size_t i = 0; i + 3 < img.px.size(); i += 4) opaque += img.px[i + 3] >= 250;
        const std::string series = c.series;
        // Puts the style number in the place of the '#': style 2 of "male hair/m_hair1_#.png" is
        // "male hair/m_hair1_2.png". The series must contain a '#'.
        auto styleName = [&](int s) {
            return series.substr(0, series.find('#')) + std::to_string(s) +
                   series.substr(series.find('#') + 1);
        };
        const int own = matching(palette(styleName(c.figure)));
        // A portrait with 20,000 opaque pixels and a share of 0.01 needs 200 in the colours of its
        // hair.
        EXPECT_GE(own, opaque * c.share) << c.portrait << ": " << own << " of " << opaque
                                         << " pixels in the colours of " << styleName(c.figure);
        // The figure's own hair is held against the other two of styles 0 to 2, and a tie counts
        // as a failure.
        for (int s = 0; s < 3; ++s) {
            if (s == c.figure) continue;
            const int other = matching(palette(styleName(s)));
            EXPECT_GT(own, other) << c.portrait << " is closer to " << styleName(s) << " ("
                                  << other << " pixels) than to " << styleName(c.figure) << " ("
                                  << own << ")";
        }
    }
}

// A tool the player holds is drawn as one piece: its opaque pixels (alpha above 128) are
// all joined, bar specks of a few pixels (a glint), so no part of it floats free of the rest.
// (The held cleaner foams: its bubbles float over it.)
TEST_F(Pack, HandHeldToolsAreOnePiece) {
    const char* tools[] = {
        "mask/mask_use.png",  "cleaner.png",
        "shower.png",         "shower_use.png",    "blushes_use.png",
        "eyeliner_use.png",   "eyeshadow_use.png", "masecura_use.png",
        "famale face/lips/uselip_0.png", "scissors.png", "scissors_use0.png",
        "scissors_use1.png",  "razor.png",         "razor_use.png",
        "shaver.png",         "shaver_use.png",    "foam.png",
        "foam_use.png"};
    for (const char* name : tools) {
        const Rgba img = decodePng(resolve(root, name));
        ASSERT_GT(img.w, 0) << name;
        // Marks the pixels already given to a piece. It is shared by the whole scan of the
        // picture, not reset for each piece.
        std::vector<int> seen(static_cast<size_t>(img.w) * img.h, 0);
        auto opaque = [&](int x, int y) {
            return img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 3] > 128;
        };
        std::vector<int> pieces;  // pixels of each piece
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                // An opaque pixel not yet marked belongs to a new piece. The fill below marks that
                // whole piece, so the scan cannot start it a second time.
                if (!opaque(x, y) || seen[y * img.w + x]) continue;
                int n = 0;
                // A stack of its own in place of recursion, whose depth would grow with the piece
                // and could exhaust the call stack on a large picture.
                std::vector<std::pair<int, int>> todo = {{x, y}};
                // Pixels are marked when they are pushed, not when they are popped; otherwise
                // several neighbours could push the same one and n would count it more than once.
                seen[y * img.w + x] = 1;
                while (!todo.empty()) {
                    const auto [cx, cy] = todo.back();
                    todo.pop_back();
                    ++n;
                    // All eight neighbours count, so parts that touch only at a corner are joined.
                    // The pixel itself comes up too, and is skipped because it is already marked.
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = cx + dx, ny = cy + dy;
                            // The range must be tested before the index is formed: x = -1 would
                            // otherwise read the last pixel of the row above.
                            if (nx < 0 || ny < 0 || nx >= img.w || ny >= img.h) continue;
                            if (seen[ny * img.w + nx] || !opaque(nx, ny)) continue;
                            seen[ny * img.w + nx] = 1;
                            todo.push_back({nx, ny});
                        }
                }
                // Pieces of up to 30 pixels are let pass as specks. A picture with nothing larger
                // ends with no piece at all and fails too.
                if (n > 30) pieces.push_back(n);
            }
        EXPECT_EQ(pieces.size(), 1u) << name << " is drawn in " << pieces.size() << " pieces";
    }
}

// The groom's body wears a default pair of shoes; every pair of the catalogue, placed where
// the figure puts it, covers them wholly. Both pictures are placed by their centres: the body
// at canvas (157.5, 574), the shoes at (151.5, 255.5); below canvas y 300 the body shows
// nothing but its shoes.
TEST_F(Pack, ChosenShoesCoverTheDefaultPair) {
    const Rgba body = decodePng(resolve(root, "groombody0.png"));
    ASSERT_GT(body.w, 0);
    // Outside the picture everything is transparent, so body pixels beyond the shoe picture's edge
    // count as uncovered and need no case of their own.
    auto alpha = [](const Rgba& img, int x, int y) {
        if (x < 0 || y < 0 || x >= img.w || y >= img.h) return 0;
        return static_cast<int>(img.px[(static_cast<size_t>(y) * img.w + x) * 4 + 3]);
    };
    for (int i = 0; i < 5; ++i) {
        const std::string name = "shoes/shoes" + std::to_string(i) + ".png";
        const Rgba shoes = decodePng(resolve(root, name));
        ASSERT_GT(shoes.w, 0) << name;
        // Canvas y grows upwards while picture rows run downwards, so a picture's top edge is its
        // centre plus half its height. A body 1000 pixels high would have its top at 574 + 500 =
        // 1074.
        const double bodyLeft = 157.5 - body.w / 2.0, bodyTop = 574 + body.h / 2.0;
        const double shoesLeft = 151.5 - shoes.w / 2.0, shoesTop = 255.5 + shoes.h / 2.0;
        int shoePixels = 0, uncovered = 0;
        for (int by = 0; by < body.h; ++by) {
            // The height of the row's centre, hence the half. With the top at 1074, row 774 lies
            // at 299.5 and is the first one looked at.
            const double y = bodyTop - by - 0.5;
            if (y >= 300) continue;
            for (int bx = 0; bx < body.w; ++bx) {
                if (alpha(body, bx, by) <= 128) continue;
                ++shoePixels;
                // the two pictures sit half a pixel apart: either neighbour may cover
                const double sx = bodyLeft + bx + 0.5 - shoesLeft, sy = shoesTop - y;
                // floor is needed because a cast alone rounds towards zero: -0.3 would become
                // column 0, inside the picture, and not column -1. When sx is exactly 40 the point
                // lies on the border between columns 39 and 40, and both are tried.
                const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
                const int cover = std::max({alpha(shoes, x0, y0), alpha(shoes, x0 - 1, y0),
                                            alpha(shoes, x0, y0 - 1), alpha(shoes, x0 - 1, y0 - 1)});
                uncovered += cover <= 128;
            }
        }
        // Guards the fixed positions above: if the body had no shoes below 300, there would be
        // nothing to cover and the next check would pass without having tested a pixel.
        EXPECT_GT(shoePixels, 200) << "the body's default shoes are not where they were";
        EXPECT_EQ(uncovered, 0) << name << " leaves " << uncovered << " of " << shoePixels
                                << " pixels of the default shoes showing";
    }
}

// A sound the game loops (the manifest says so) joins its end to its start without a step:
// the last and the first 10 ms are within 3 dB of each other, or both silent.
TEST_F(Pack, LoopedSoundsJoinWithoutAStep) {
    int loops = 0;
    for (const Row& r : manifest()) {
        if (!r.looped()) continue;
        long rate = 0;
        const std::vector<float> x = decodeMp3(resolve(root, r.path), rate);
        // A tenth of a second at 44100 Hz. Besides catching a file that does not decode, this
        // keeps x.size() - n from wrapping below zero at the usual sample rates.
        ASSERT_GT(x.size(), 4410u) << r.path << " does not decode";
        const size_t n = static_cast<size_t>(rate / 100);
        // n is 441 at 44100 Hz. The gapless decoding matters here: the encoder's silence left at
        // either end would look like a step in level.
        const double head = rmsDb(x, 0, n), tail = rmsDb(x, x.size() - n, n);
        // Two very quiet ends may lie far apart in dB and still join unheard: -80 and -95 differ
        // by 15 but pass, as both are under -60.
        const bool silent = head < -60 && tail < -60;
        EXPECT_TRUE(silent || std::fabs(head - tail) <= 3)
            << r.path << ": first 10 ms at " << head << " dB, last 10 ms at " << tail << " dB";
        ++loops;
    }
    // The exact number catches a loop whose note got lost and which would then go unchecked.
    // Adding a loop to the manifest means raising it.
    EXPECT_EQ(loops, 10);
}

// The menu and the church music: a minute at least before they repeat, no drop-out (20 ms
// fallen 30 dB under the tune's loudness) anywhere, and one loudness for both.
TEST_F(Pack, MusicPlaysAMinuteWithoutDropOutsAtOneLoudness) {
    std::vector<double> levels;
    for (const char* name : {"bg_JAMJ015.mp3", "bg_marry_Tolvane.mp3"}) {
        long rate = 0;
        const std::vector<float> x = decodeMp3(resolve(root, name), rate);
        // Also stops a file that could not be opened, as rate is then still 0. The lengths and
        // windows below are reckoned from this rate.
        ASSERT_EQ(rate, 44100) << name;
        EXPECT_GE(x.size(), static_cast<size_t>(60 * rate)) << name;
        const double lufs = loudness(x, rate);
        levels.push_back(lufs);
        // 882 samples at 44100 Hz. The window moves by half its length, so a gap of 30 ms or more
        // holds at least one whole window wherever it starts.
        const size_t win = static_cast<size_t>(rate / 50);
        int drops = 0;
        // The time of the first drop-out in seconds, for the message. It is set only while
        // negative, so later ones do not overwrite it.
        double at = -1;
        // The threshold follows the tune: at a loudness of -16, a window under -46 dB is a
        // drop-out.
        for (size_t i = 0; i + win <= x.size(); i += win / 2)
            if (rmsDb(x, i, win) < lufs - 30) ++drops, at = at < 0 ? i / double(rate) : at;
        EXPECT_EQ(drops, 0) << name << ": drops out, first at " << at << " s";
    }
    // The levels were pushed in the order of the names above, so both must have been measured
    // before this line.
    EXPECT_NEAR(levels[0], levels[1], 1.0) << "the two tunes differ in loudness";
}

// A cast to choose from: the second bride and the second groom have a skin clearly darker than
// the first two, on their heads and on their bodies alike (read at the forehead and the neck).
TEST_F(Pack, TheSecondBrideAndGroomHaveADarkerSkin) {
    const struct {
        const char* fair;
        const char* dark;
        int x, y;  // a skin pixel of both, from the picture's top left
    } pairs[] = {
        {"famale face/head0_1.png", "famale face/head1_1.png", 268, 200},
        {"male face/head3.png", "male face/head4.png", 265, 230},
        {"bridebody0.png", "bridebody0_skin1.png", 320, 100},
        {"bridebody0_h.png", "bridebody0_h_skin1.png", 320, 100},
        {"groombody0.png", "groombody0_skin1.png", 116, 130},
        {"groombody0_h.png", "groombody0_h_skin1.png", 116, 130},
    };
    auto luma = [&](const char* name, int x, int y) {
        const Rgba img = decodePng(resolve(root, name));
        if (x >= img.w || y >= img.h) return -1.0;
        const unsigned char* px = &img.px[(static_cast<size_t>(y) * img.w + x) * 4];
        EXPECT_GE(px[3], 250) << name << " has no skin at " << x << ", " << y;
        return (0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2]) / 255;
    };
    for (const auto& p : pairs) {
        const double fair = luma(p.fair, p.x, p.y), dark = luma(p.dark, p.x, p.y);
        EXPECT_GT(fair, 0.75) << p.fair;
        EXPECT_LT(dark, fair - 0.25) << p.dark << " beside " << p.fair;
    }
}

// The mix as a player hears it: every sound of the pack at the volume the game plays it
// (the music at SoundLevels::kMusic, the effects at kEffects), each effect measured alone in
// silence (BS.1770 needs 400 ms blocks, so a short one is heard in the block round it). No
// effect is more than 8 LU louder or softer than the music, and the scissors' snips are as
// loud as the other grooming tools (within 3 LU).
TEST_F(Pack, MusicAndEffectsAreHeardWithinEightLoudnessUnits) {
    const double musicGain = 20 * std::log10(SoundLevels::kMusic),
                 effectGain = 20 * std::log10(SoundLevels::kEffects);
    std::vector<std::pair<std::string, double>> music, effects;
    for (const Row& r : manifest()) {
        if (r.kind != "sound") continue;
        long rate = 0;
        std::vector<float> x = decodeMp3(resolve(root, r.path), rate);
        ASSERT_GT(x.size(), 0u) << r.path << " does not decode";
        const size_t pad = static_cast<size_t>(rate) * 4 / 10;
        x.insert(x.begin(), pad, 0.0f);
        x.insert(x.end(), pad, 0.0f);
        const bool tune = r.path.rfind("bg_", 0) == 0;
        (tune ? music : effects).emplace_back(r.path, loudness(x, rate) + (tune ? musicGain : effectGain));
    }
    ASSERT_EQ(music.size(), 2u);
    ASSERT_GE(effects.size(), 20u);
    std::map<std::string, double> heard;
    for (const auto& [name, tuneLufs] : music) {
        for (const auto& [effect, lufs] : effects) {
            EXPECT_LE(std::fabs(lufs - tuneLufs), 8.0)
                << effect << " is heard at " << lufs << " LUFS, " << name << " at " << tuneLufs;
            heard[effect] = lufs;
        }
    }
    for (const char* tool : {"razor_use.mp3", "electric_razor_withbeard_use.mp3",
                             "aftershavecream_use.mp3"})
        EXPECT_NEAR(heard["shaver_use.mp3"], heard[tool], 3.0) << "the scissors beside " << tool;
}

// Two runs of the generator give the same bytes.
TEST_F(Pack, GeneratorIsDeterministic) {
    const fs::path tmp = fs::temp_directory_path() / ("assetgen-" + std::to_string(::getpid()));
    const std::string cmd = std::string("\"") + ASSETGEN_EXE + "\" --manifest \"" +
                            ORVANTA_SOURCE_DIR + "/tools/assetgen/manifest.tsv\" --out \"" +
                            tmp.string() + "\" --font \"" + ASSETGEN_FONT + "\" --font-licence \"" +
                            ASSETGEN_FONT_LICENCE + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const Row& r : manifest()) {
        const std::string a = root + "/" + r.folder + "/" + r.path,
                          b = tmp.string() + "/" + r.folder + "/" + r.path;
        EXPECT_TRUE(readAll(a) == readAll(b)) << r.path << " differs between two runs";
    }
    fs::remove_all(tmp);
    fs::remove(tmp.string() + ".assetgen-files");
}

// A row taken out of the manifest takes its file out of the pack (and a folder it leaves
// empty), while what other tools write into the pack stays.
TEST(AssetGenerator, ARowNoLongerListedLeavesThePack) {
    const fs::path tmp = fs::temp_directory_path() / ("assetgen-rows-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp / "pack" / "locale");
    const std::string header = "path\tfolder\tkind\tsize\tnotes\n";
    const std::string kept = "kept.png\timages\tpicture\t-\t\n";
    const std::string gone = "sound/gone.png\t.\tpicture\t-\t\n";
    auto run = [&](const std::string& rows) {
        std::ofstream(tmp / "manifest.tsv") << header << rows;
        const std::string cmd = std::string("\"") + ASSETGEN_EXE + "\" --manifest \"" +
                                (tmp / "manifest.tsv").string() + "\" --out \"" +
                                (tmp / "pack").string() + "\" --font \"" + ASSETGEN_FONT +
                                "\" --font-licence \"" + ASSETGEN_FONT_LICENCE + "\" > /dev/null";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(run(kept + gone), 0);
    ASSERT_TRUE(fs::exists(tmp / "pack" / "sound" / "gone.png"));
    std::ofstream(tmp / "pack" / "locale" / "de.mo") << "another tool's";
    ASSERT_EQ(run(kept), 0);
    EXPECT_TRUE(fs::exists(tmp / "pack" / "images" / "kept.png"));
    EXPECT_FALSE(fs::exists(tmp / "pack" / "sound"));
    EXPECT_TRUE(fs::exists(tmp / "pack" / "locale" / "de.mo"));
    fs::remove_all(tmp);
}

// std::system returns a wait status, not the exit code, so WEXITSTATUS takes the code out. The two
// failures must stay distinct: 2 for an option the generator does not know, 1 for a manifest it
// cannot read. The second call passes the other options too, so that the manifest is what it fails
// on.
TEST(AssetGenerator, RejectsABadOptionAndAMissingManifest) {
    const std::string exe = std::string("\"") + ASSETGEN_EXE + "\"";
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " --bogus 2>/dev/null").c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system(
                  (exe + " --manifest /nonexistent.tsv --out /tmp/x --font a --font-licence b "
                         "2>/dev/null")
                      .c_str())),
              1);
}

// The engine gives a picture drawn finer its design size from the pack's list of scales: the
// list names every such picture by its path in the pack with its pixels over its design size,
// the same both ways, and names nothing else.
TEST_F(Pack, TheListOfPixelScalesNamesEveryPictureDrawnFiner) {
    pugi::xml_document doc;
    const auto listed = entries(plistDict(doc, root + "/pixelscales.plist"));
    std::set<std::string> finer;
    for (const Row& r : manifest()) {
        if (!r.texelsWide) continue;
        const std::string path = r.folder == "." ? r.path : r.folder + "/" + r.path;
        finer.insert(path);
        ASSERT_TRUE(listed.count(path)) << path << " is not listed";
        ASSERT_TRUE(isNumber(listed.at(path))) << path;
        const double scale = listed.at(path).text().as_double();
        EXPECT_EQ(scale * r.width, r.texelsWide) << path;
        EXPECT_EQ(scale * r.height, r.texelsHigh) << path;
    }
    EXPECT_GE(finer.size(), 7u) << "the backgrounds are drawn finer";
    for (const auto& [path, value] : listed)
        EXPECT_TRUE(finer.count(path)) << path << " is listed but not drawn finer";
}

}  // namespace
