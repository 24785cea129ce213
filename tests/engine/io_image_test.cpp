#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "io_test_util.h"
#include "lace/lace.h"
#include "lace/platform/ImageCodec.h"

using namespace lace;
using iotest::LogRecorder;
using iotest::ScratchDir;

namespace {

const std::string kSuite = std::string(ORVANTA_SOURCE_DIR) + "/tests/data/pngsuite/png/";

// Width and height straight from the IHDR chunk, independent of the decoder.
bool headerSize(const std::vector<unsigned char>& b, int* w, int* h) {
    // 24 bytes reach just past the height: 8 of signature, 4 of length, 4 of chunk type at offset
    // 12, then two 4-byte sizes. On failure w and h are left unchanged.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
    // PNG stores numbers with the highest byte first: 00 00 00 20 gives 32. The bytes become
    // unsigned before the shift, since shifting a large byte by 24 could overflow an int.
    auto be32 = [&](size_t o) {
        return int((unsigned(b[o]) << 24) | (unsigned(b[o + 1]) << 16) | (unsigned(b[o + 2]) << 8) |
                   unsigned(b[o + 3]));
    };
    *w = be32(16);
    *h = be32(20);
    return true;
}

// The checksum PNG chunks carry, computed bit by bit without a table. 0u - (c & 1u) is all ones
// when the lowest bit is set and zero otherwise, so the constant is mixed in without a branch.
uint32_t crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A picture with soft edges, dark translucent pixels and every alpha from 1 to 254.
std::vector<unsigned char> softPicture(int w, int h, bool premultiplied) {
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(size_t(y) * w + x) * 4];
            // The remainder lies in 0 to 253, so alpha lies in 1 to 254. At x = 3, y = 2 it is 1 +
            // 47 = 48. Alpha 0 is avoided because premultiplying by it would lose the colour.
            uint8_t a = uint8_t(1 + (x * 7 + y * 13) % 254);
            uint8_t r = uint8_t((x * 31 + y) & 0xFF), g = uint8_t((y * 5) & 0xFF),
                    b = uint8_t((x ^ y) & 0x0F);  // dark blue
            // Both variants start from the same straight colours, so the premultiplied one is
            // exactly what a straight picture should become when loaded.
            if (premultiplied) {
                r = Image::premultiplyChannel(r, a);
                g = Image::premultiplyChannel(g, a);
                b = Image::premultiplyChannel(b, a);
            }
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        }
    }
    return px;
}

}  // namespace

// Every file of the suite: valid ones decode to their header's size with premultiplied
// pixels; the fourteen intentionally broken ones are refused with a line naming them.
TEST(IoImage, PngSuiteTable) {
    int valid = 0, broken = 0;
    // Keyed by file name because the folder is read in no fixed order; the twins can only be
    // compared once the loop has seen them all.
    std::map<std::string, std::vector<unsigned char>> decoded;
    for (const auto& entry : std::filesystem::directory_iterator(kSuite)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(name);
        LogRecorder logs;
        auto* image = new Image();
        bool ok = image->initWithImageFile(entry.path().string());
        // In this suite a name starting with x marks a file that is broken on purpose.
        if (name[0] == 'x') {
            ++broken;
            EXPECT_FALSE(ok);
            EXPECT_TRUE(logs.hasAll({"Image", name})) << logs.joined();
            EXPECT_EQ(image->getDataLen(), 0u);
        } else {
            ++valid;
            int w = 0, h = 0;
            // Fatal, because without the header's size the checks below have nothing to compare
            // with.
            ASSERT_TRUE(headerSize(iotest::readBytes(entry.path()), &w, &h));
            ASSERT_TRUE(ok) << logs.joined();
            EXPECT_EQ(image->getWidth(), w);
            EXPECT_EQ(image->getHeight(), h);
            // Four bytes a pixel whatever the file holds, be it 1-bit grey, a palette or 16-bit
            // colour.
            EXPECT_EQ(image->getDataLen(), size_t(w) * h * 4);
            EXPECT_TRUE(image->hasPremultipliedAlpha());
            EXPECT_EQ(image->getFilePath(), entry.path().string());
            const unsigned char* p = image->getData();
            size_t notPremultiplied = 0;
            // A colour multiplied by alpha / 255 cannot exceed alpha, so a larger one shows a
            // pixel that was not premultiplied. Offenders are counted, to get one failure per file
            // instead of one per pixel.
            for (size_t i = 0; i < size_t(w) * h; ++i, p += 4)
                if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) ++notPremultiplied;
            EXPECT_EQ(notPremultiplied, 0u);
            // Copied, as the image and its pixels are released at the end of this round.
            decoded[name] = std::vector<unsigned char>(image->getData(),
                                                       image->getData() + image->getDataLen());
        }
        image->release();
    }
    // Fixed totals keep the test from passing on a missing or partial folder: 161 valid files and
    // 14 broken ones.
    EXPECT_EQ(broken, 14);
    EXPECT_EQ(valid, 175 - 14);

    // Interlaced files and files with split data chunks decode to the very same pixels as
    // their plain counterparts.
    int pairs = 0;
    for (const auto& [name, pixels] : decoded) {
        std::vector<std::string> twins;
        // basi0g01.png is compared with basn0g01.png: the fourth letter tells interlaced from
        // plain.
        if (name.rfind("basi", 0) == 0) twins.push_back("basn" + name.substr(4));
        // The size tests carry the letter after two digits: s01i3p01.png keeps "s01", takes "n"
        // for "i" and becomes s01n3p01.png.
        if (name[0] == 's' && name[3] == 'i')
            twins.push_back(name.substr(0, 3) + "n" + name.substr(4));
        // Split data: from oi1n0g16.png the first four characters are dropped and "basn" put in
        // front, giving basn0g16.png.
        if (name.rfind("oi", 0) == 0) twins.push_back("basn" + name.substr(4));
        for (const auto& twin : twins) {
            ASSERT_TRUE(decoded.count(twin)) << twin;
            EXPECT_TRUE(decoded[twin] == pixels) << name << " vs " << twin;
            ++pairs;
        }
    }
    // Guards the name matching itself: if no name led to a twin, the loop would compare nothing
    // and still pass.
    EXPECT_GT(pairs, 30);
}

// Known pixels: fully transparent palette entries become zero bytes, 16-bit grey is scaled.
TEST(IoImage, PngSuitePixelValues) {
    struct Case {
        const char* file;
        int x, y;
        unsigned char rgba[4];
    } cases[] = {
        {"basn0g01.png", 0, 0, {255, 255, 255, 255}},  // 1-bit grey, white corner
        {"basn2c08.png", 0, 0, {255, 255, 255, 255}},
        {"tbbn3p08.png", 0, 0, {0, 0, 0, 0}},  // transparent corner, premultiplied to zero
        {"basn6a08.png", 0, 0, {0, 0, 0, 0}},  // alpha 0 in the top-left corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto* image = new Image();
        ASSERT_TRUE(image->initWithImageFile(kSuite + c.file));
        // Rows lie one after another without padding, so pixel (x, y) begins at (y * width + x) *
        // 4.
        const unsigned char* p = image->getData() + (size_t(c.y) * image->getWidth() + c.x) * 4;
        // Compared as vectors of int, so a failure prints numbers rather than raw characters.
        EXPECT_EQ(std::vector<int>(p, p + 4), std::vector<int>(c.rgba, c.rgba + 4));
        image->release();
    }
}

// The web pack holds its pictures as lossless WebP under the PNG's own name: each decodes,
// by its content, to the PNG's straight pixels byte for byte (the colour under clear pixels
// too), and the Image from it holds the same premultiplied bytes.
TEST(IoImage, AWebpOfAPngDecodesToTheSamePixels) {
    ScratchDir dir;
    // Every alpha from 1 to 254 and a clear band whose colour is not black.
    std::vector<unsigned char> soft = softPicture(61, 37, false);
    for (size_t i = 0; i < 61 * 8; ++i)
        soft[i * 4 + 3] = 0;
    const std::string softPng = dir / "soft.png";
    auto* maker = new Image();
    ASSERT_TRUE(maker->initWithRawData(soft.data(), 61, 37));
    ASSERT_TRUE(maker->saveToFile(softPng, false));
    maker->release();
    const char* suite[] = {
        "basn6a08.png",  // RGBA
        "basn3p08.png",  // palette
        "tbrn2c08.png",  // RGB with a transparent colour
        "basn4a16.png",  // 16-bit grey with alpha
        "basn2c16.png",  // 16-bit RGB
        "basi6a08.png",  // interlaced
    };
    std::vector<std::string> files = {softPng};
    for (const char* name : suite)
        files.push_back(kSuite + name);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::vector<unsigned char> png = iotest::readBytes(file);
        std::vector<unsigned char> straight, again;
        int w = 0, h = 0, w2 = 0, h2 = 0;
        std::string error;
        ASSERT_TRUE(codec::decodePng(png.data(), png.size(), &straight, &w, &h, &error)) << error;
        const std::vector<unsigned char> webp = iotest::encodeWebp(straight, w, h);
        ASSERT_EQ(codec::sniff(webp.data(), webp.size()), codec::FileKind::WEBP);
        ASSERT_TRUE(codec::decodeWebp(webp.data(), webp.size(), &again, &w2, &h2, &error)) << error;
        EXPECT_EQ(w2, w);
        EXPECT_EQ(h2, h);
        EXPECT_TRUE(again == straight);

        const std::string asPng = dir / "webp_named.png";
        iotest::writeBytes(asPng, webp);
        RefPtr<Image> fromPng = adopt(new Image()), fromWebp = adopt(new Image());
        ASSERT_TRUE(fromPng->initWithImageFile(file));
        ASSERT_TRUE(fromWebp->initWithImageFile(asPng));
        EXPECT_TRUE(fromWebp->hasPremultipliedAlpha());
        ASSERT_EQ(fromWebp->getDataLen(), fromPng->getDataLen());
        EXPECT_EQ(std::memcmp(fromWebp->getData(), fromPng->getData(), fromPng->getDataLen()), 0);
    }
}

// The rounding pair is exact: any premultiplied byte survives un-premultiply + premultiply.
TEST(IoImage, PremultiplyRoundTripIsExactForEveryByteAndAlpha) {
    // Failures are counted, since 255 alphas times 256 colours would otherwise mean up to 65280
    // separate messages. One trip: 200 at alpha 128 becomes 100, goes back to 199, and 199 gives
    // 100 again. The straight value may differ from the first; the premultiplied one may not.
    int failures = 0;
    for (int a = 1; a <= 255; ++a) {
        for (int c = 0; c <= 255; ++c) {
            uint8_t p = Image::premultiplyChannel(uint8_t(c), uint8_t(a));
            // The premultiplied value is the nearest one to c * a / 255.
            if (std::abs(p - c * a / 255.0) > 0.5) ++failures;
            uint8_t straight = Image::unpremultiplyChannel(p, uint8_t(a));
            if (Image::premultiplyChannel(straight, uint8_t(a)) != p) ++failures;
        }
        // Takes the premultiplied bytes directly, from 0 up to alpha, the largest value possible
        // at that alpha.
        for (int p = 0; p <= a; ++p) {
            uint8_t straight = Image::unpremultiplyChannel(uint8_t(p), uint8_t(a));
            if (Image::premultiplyChannel(straight, uint8_t(a)) != p) ++failures;
        }
    }
    EXPECT_EQ(failures, 0);
    // At alpha 0 no colour can be recovered and a division would be by zero; the result has to be
    // 0.
    EXPECT_EQ(Image::unpremultiplyChannel(0, 0), 0);
    EXPECT_EQ(Image::unpremultiplyChannel(200, 100), 255);  // impossible input clamps
}

// A premultiplied picture saved as PNG with alpha and loaded again gives the same bytes;
// the file itself holds straight alpha.
TEST(IoImage, SaveAndLoadIsByteExact) {
    ScratchDir dir;
    // Width and height differ and both are odd, so a mix-up of the two or an assumed row alignment
    // would show.
    const int w = 61, h = 37;
    struct Case {
        bool premultiplied;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.premultiplied ? "premultiplied" : "straight");
        std::vector<unsigned char> src = softPicture(w, h, c.premultiplied);
        auto* image = new Image();
        ASSERT_TRUE(image->initWithRawData(src.data(), w, h, c.premultiplied));
        EXPECT_EQ(image->hasPremultipliedAlpha(), c.premultiplied);
        EXPECT_EQ(image->getFilePath(), "");
        std::string path = dir / "round.png";
        ASSERT_TRUE(image->saveToFile(path, false));
        image->release();

        auto* back = new Image();
        ASSERT_TRUE(back->initWithImageFile(path));
        ASSERT_EQ(back->getWidth(), w);
        ASSERT_EQ(back->getHeight(), h);
        EXPECT_TRUE(back->hasPremultipliedAlpha());
        std::vector<unsigned char> loaded(back->getData(), back->getData() + back->getDataLen());
        // Either source must load as the same premultiplied picture: the first unchanged, the
        // second converted once.
        std::vector<unsigned char> expected = c.premultiplied ? src : softPicture(w, h, true);
        EXPECT_TRUE(loaded == expected);
        back->release();
    }
    // Found through the search paths, the image keeps the name the caller used.
    FileUtils::getInstance()->reset();
    // With the scratch folder as root, the bare name round.png resolves there through FileUtils.
    FileUtils::getInstance()->setResourceRoot(dir.path());
    auto* byName = new Image();
    EXPECT_TRUE(byName->initWithImageFile("round.png"));
    EXPECT_EQ(byName->getFilePath(), "round.png");
    byName->release();
    // These tests have no fixture, so the root set above is cleared by hand before another test
    // uses the shared object.
    FileUtils::getInstance()->reset();
}

// Without alpha (PNG or JPEG) the picture is stored as it shows over black.
TEST(IoImage, SaveWithoutAlphaFlattensOverBlack) {
    ScratchDir dir;
    const int w = 16, h = 16;
    std::vector<unsigned char> px(w * h * 4);
    for (int i = 0; i < w * h; ++i) {
        px[i * 4 + 0] = 100;  // premultiplied: straight 200 at alpha 128
        px[i * 4 + 1] = 50;
        px[i * 4 + 2] = 0;
        px[i * 4 + 3] = 128;
    }
    // PNG loses nothing, hence tolerance 0, while JPEG may shift a channel by up to 3. The third
    // name checks that an upper-case extension is accepted as well.
    struct Case {
        const char* name;
        int tolerance;
    } cases[] = {{"flat.png", 0}, {"flat.jpg", 3}, {"flat.JPEG", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* image = new Image();
        ASSERT_TRUE(image->initWithRawData(px.data(), w, h, true));
        ASSERT_TRUE(image->saveToFile(dir / c.name, true));
        image->release();
        auto* back = new Image();
        ASSERT_TRUE(back->initWithImageFile(dir / c.name));
        // A pixel in the middle, (8, 8). Premultiplied colours already are the picture over black,
        // so 100, 50, 0 must come back as they were, now with alpha 255.
        const unsigned char* p = back->getData() + (8 * w + 8) * 4;
        EXPECT_NEAR(p[0], 100, c.tolerance);
        EXPECT_NEAR(p[1], 50, c.tolerance);
        EXPECT_NEAR(p[2], 0, c.tolerance);
        EXPECT_EQ(p[3], 255);
        back->release();
    }
}

// Broken input is refused with a line naming it; nothing crashes, nothing is allocated.
TEST(IoImage, BrokenFilesAreRefusedWithALogLine) {
    ScratchDir dir;
    // A valid PNG and JPEG to cut up.
    std::vector<unsigned char> src = softPicture(40, 30, false);
    auto* maker = new Image();
    ASSERT_TRUE(maker->initWithRawData(src.data(), 40, 30));
    ASSERT_TRUE(maker->saveToFile(dir / "good.png", false));
    ASSERT_TRUE(maker->saveToFile(dir / "good.jpg", true));
    maker->release();
    std::vector<unsigned char> png = iotest::readBytes(dir / "good.png");
    std::vector<unsigned char> jpg = iotest::readBytes(dir / "good.jpg");
    const std::vector<unsigned char> webp = iotest::encodeWebp(src, 40, 30);

    auto cut = [](std::vector<unsigned char> b, size_t n) {
        b.resize(n);
        return b;
    };
    auto flip = [](std::vector<unsigned char> b, size_t from) {
        for (size_t i = from; i < b.size() && i < from + 64; ++i)
            b[i] ^= 0x5A;
        return b;
    };
    // A header claiming 100000 x 100000 pixels.
    std::vector<unsigned char> huge = png;
    huge[16] = 0, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    huge[20] = 0, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
    uint32_t crc = crc32(huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = uint8_t(crc >> (24 - 8 * i));
    // A lossless header claiming its largest size, 16384 x 16384.
    std::vector<unsigned char> hugeWebp = webp;
    hugeWebp[21] = hugeWebp[22] = hugeWebp[23] = 0xFF;
    hugeWebp[24] = (hugeWebp[24] & 0xF0) | 0x0F;
    // An animation's extended header and nothing else.
    std::vector<unsigned char> animated = {'R', 'I', 'F', 'F', 22,  0,   0,  0, 'W', 'E',
                                           'B', 'P', 'V', 'P', '8', 'X', 10, 0, 0,   0,
                                           2,   0,   0,   0,   9,   0,   0,  9, 0,   0};

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    } cases[] = {
        {"empty.png", {}, ""},
        {"truncated_header.png", cut(png, 20), ""},
        {"truncated_data.png", cut(png, png.size() / 2), ""},
        {"corrupt_data.png", flip(png, png.size() / 2), ""},
        {"huge.png", huge, "too large (100000x100000)"},
        {"truncated.jpg", cut(jpg, jpg.size() / 2), ""},
        {"truncated_header.jpg", cut(jpg, 40), ""},
        {"corrupt.jpg", flip(jpg, jpg.size() / 2), ""},
        {"truncated_header.webp", cut(webp, 20), "file is truncated"},
        {"truncated_data.webp", cut(webp, webp.size() / 2), "file is truncated"},
        {"corrupt_header.webp", flip(webp, 20), "broken WebP header"},
        {"corrupt_data.webp", flip(webp, webp.size() / 2), "broken WebP data"},
        {"huge.webp", hugeWebp, "too large (16384x16384)"},
        {"animated.webp", animated, "animated WebP"},
        {"text.png", {'h', 'e', 'l', 'l', 'o'}, "neither PNG, JPEG nor WebP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        iotest::writeBytes(dir / c.name, c.bytes);
        LogRecorder logs;
        auto* image = new Image();
        EXPECT_FALSE(image->initWithImageFile(dir / c.name));
        EXPECT_TRUE(logs.hasAll({c.name, c.reason})) << logs.joined();
        EXPECT_EQ(image->getData(), nullptr);
        EXPECT_EQ(image->getWidth(), 0);
        image->release();
        // The same bytes from memory.
        LogRecorder memLogs;
        auto* fromMemory = new Image();
        EXPECT_FALSE(fromMemory->initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(memLogs.has("Image: cannot decode data")) << memLogs.joined();
        fromMemory->release();
    }
    LogRecorder logs;
    auto* image = new Image();
    EXPECT_FALSE(image->initWithImageFile(dir / "missing.png"));
    EXPECT_TRUE(logs.hasAll({"missing.png", "not found"})) << logs.joined();
    image->release();
}

TEST(IoImage, JpegDecodesGreyAndColourAsOpaque) {
    const int w = 64, h = 48;
    // One channel for grey, three for colour. Both pictures are a single flat colour, so whichever
    // pixel is looked at later has the same expected value.
    std::vector<unsigned char> grey(w * h), rgb(w * h * 3);
    for (int i = 0; i < w * h; ++i) {
        grey[i] = 77;
        rgb[i * 3] = 200, rgb[i * 3 + 1] = 30, rgb[i * 3 + 2] = 90;
    }
    struct Case {
        const char* name;
        const unsigned char* pixels;
        int channels;
        int r, g, b;
    } cases[] = {{"grey", grey.data(), 1, 77, 77, 77}, {"colour", rgb.data(), 3, 200, 30, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> jpg;
        std::string error;
        // Encoded straight through the codec, as Image holds four channels and could not supply a
        // one-channel JPEG.
        ASSERT_TRUE(codec::encodeJpeg(c.pixels, w, h, c.channels, 95, &jpg, &error)) << error;
        auto* back = new Image();
        ASSERT_TRUE(back->initWithImageData(jpg.data(), jpg.size()));
        EXPECT_EQ(back->getWidth(), w);
        EXPECT_EQ(back->getHeight(), h);
        EXPECT_EQ(back->getFileType(), Image::Format::JPG);
        const unsigned char* p = back->getData() + (20 * w + 30) * 4;
        // Grey must be spread over all three channels, 77 in each. The margin of 3 allows for
        // JPEG's loss.
        EXPECT_NEAR(p[0], c.r, 3);
        EXPECT_NEAR(p[1], c.g, 3);
        EXPECT_NEAR(p[2], c.b, 3);
        EXPECT_EQ(p[3], 255);
        back->release();
    }
}

TEST(IoImage, OversizedRawPicturesAreRefused) {
    // Two limits show in the table: a side of 16385 is refused even for one row, and 16384 x 16384
    // is refused although each side alone is allowed, so the number of pixels is limited as well.
    struct Case {
        int w, h;
        bool allowed;
    } cases[] = {{16384, 4096, true},   {16385, 1, false}, {1, 16385, false},
                 {16384, 16384, false}, {0, 10, false},    {-4, 10, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Image::isSizeAllowed(c.w, c.h), c.allowed) << c.w << "x" << c.h;
    LogRecorder logs;
    unsigned char px[4] = {};
    auto* image = new Image();
    // The buffer holds one pixel while 20000 x 1 would need 80000 bytes, so the refusal has to
    // come before any pixel is read.
    EXPECT_FALSE(image->initWithRawData(px, 20000, 1));
    EXPECT_TRUE(logs.has("refused"));
    image->release();
}

namespace {

const std::string kExif = std::string(ORVANTA_SOURCE_DIR) + "/tests/data/exif-orientation/";

// Mean brightness of each cell of a 24 x 36 grid, the middle left out (the file's number is
// printed there): the words "top", "bottom", "left" and "right" at the edges decide.
std::vector<double> edgeCells(const Image& image) {
    const int cols = 24, rows = 36;
    std::vector<double> cells;
    // At 1200 x 1800 both divisions give cells of 50 x 50 pixels. A picture must be large enough
    // for cells of at least 2 x 2, or the mean below would divide by zero.
    const int cw = image.getWidth() / cols, ch = image.getHeight() / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Leaves out the middle 12 x 18 cells, 216 of 864, so 648 are compared.
            if (c >= 6 && c < 18 && r >= 9 && r < 27) continue;
            double sum = 0;
            for (int y = r * ch; y < (r + 1) * ch; y += 2) {
                const unsigned char* p = image.getData() + (size_t(y) * image.getWidth()) * 4;
                for (int x = c * cw; x < (c + 1) * cw; x += 2)
                    sum += p[x * 4] + p[x * 4 + 1] + p[x * 4 + 2];
            }
            // Every second pixel of every second row was added, 25 x 25 in a cell of 50, with
            // three channels each. The divisor matches that number as long as the cell sides are
            // even.
            cells.push_back(sum / ((cw / 2) * (ch / 2) * 3));
        }
    }
    return cells;
}

// The first vector sets the length: it must not be empty, and the second must be at least as long.
double meanDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i)
        d += std::abs(a[i] - b[i]);
    return d / static_cast<double>(a.size());
}

}  // namespace

// A camera's JPEG carries the way it was held as its Exif orientation: every one of the nine
// decodes upright, 1200 x 1800, its edges as those of the picture stored upright.
TEST(ImageExif, EveryOrientationDecodesUpright) {
    RefPtr<Image> upright = adopt(new Image());
    ASSERT_TRUE(upright->initWithImageFile(kExif + "Portrait_1.jpg"));
    const std::vector<double> reference = edgeCells(*upright);
    // Exif defines orientations 1 to 8; file 0 carries a value outside that range and has to come
    // out upright too.
    for (int o = 0; o <= 8; ++o) {
        SCOPED_TRACE("orientation " + std::to_string(o));
        RefPtr<Image> image = adopt(new Image());
        ASSERT_TRUE(image->initWithImageFile(kExif + "Portrait_" + std::to_string(o) + ".jpg"));
        // Fatal, because the grid cells depend on the size: a picture left on its side would have
        // other cells, and comparing them would mean nothing.
        ASSERT_EQ(image->getWidth(), 1200);
        ASSERT_EQ(image->getHeight(), 1800);
        // Less than one brightness step out of 255 on average leaves room for JPEG noise, but not
        // for edge words that ended up on another side.
        EXPECT_LT(meanDifference(edgeCells(*image), reference), 1.0);
    }
}

// An Exif block that points outside itself, or names no orientation, leaves the picture as
// it was stored.
TEST(ImageExif, ABrokenExifBlockLeavesThePictureAsStored) {
    std::vector<unsigned char> bytes =
        FileUtils::getInstance()->getDataFromFile(kExif + "Portrait_6.jpg");
    ASSERT_FALSE(bytes.empty());
    const unsigned char exif[] = {'E', 'x', 'i', 'f', 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(exif), std::end(exif));
    ASSERT_NE(at, bytes.end());
    // The six bytes "Exif" and two zeros come before the TIFF header, and offsets inside the block
    // count from that header.
    const size_t tiff = static_cast<size_t>(at - bytes.begin()) + 6;
    struct Case {
        const char* name;
        size_t offset;
        unsigned char value;
    };
    // Each case changes one byte. The directory's offset is at 4; the directory itself starts at 8
    // with a 2-byte count, then 12-byte entries: tag, type, count, value. In the first entry, byte
    // 3 is the low byte of the type and byte 9 that of the value, given high byte first.
    const Case cases[] = {
        {"first directory past the block", tiff + 4, 0x7f},
        {"orientation 9", tiff + 8 + 2 + 9, 9},
        {"not a SHORT", tiff + 8 + 2 + 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> broken = bytes;
        broken[c.offset] = c.value;
        RefPtr<Image> image = adopt(new Image());
        // A bad Exif block is no reason to refuse the picture: decoding has to succeed, only
        // without the turn.
        ASSERT_TRUE(image->initWithImageData(broken.data(), broken.size()));
        // Stored on its side, 1800 x 1200. Had the orientation still been applied, the two numbers
        // would be swapped.
        EXPECT_EQ(image->getWidth(), 1800);
        EXPECT_EQ(image->getHeight(), 1200);
    }
}
