// Pictures from outside the asset pack: bounded before they are read, bounded while they
// decode, and shrunk to the size asked for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
// jpeglib.h needs size_t and FILE first.
#include <cstdio>
#include <jpeglib.h>

#include <chrono>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "io_test_util.h"
#include "lace/lace.h"
#include "lace/platform/ImageCodec.h"

using namespace lace;
using iotest::LogRecorder;
using iotest::ScratchDir;

namespace {

std::vector<unsigned char> encodePng(const std::vector<unsigned char>& rgba, int w, int h) {
    std::vector<unsigned char> out;
    std::string error;
    EXPECT_TRUE(codec::encodePng(rgba.data(), w, h, 4, codec::fastPngSettings(), &out, &error))
        << error;
    return out;
}

struct JpegSink {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// A grey progressive JPEG. scans 0: the library's own ten-scan script; else the first
// scans of one that sends each coefficient alone, one bit at a time (704 in all, as many as
// the format allows), a valid file all the same.
std::vector<unsigned char> progressiveGreyJpeg(int w, int h, int scans) {
    JpegSink s;
    s.cinfo.err = jpeg_std_error(&s.err);
    jpeg_create_compress(&s.cinfo);
    jpeg_mem_dest(&s.cinfo, &s.buffer, &s.size);
    s.cinfo.image_width = static_cast<JDIMENSION>(w);
    s.cinfo.image_height = static_cast<JDIMENSION>(h);
    s.cinfo.input_components = 1;
    s.cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&s.cinfo);
    std::vector<jpeg_scan_info> script;
    if (scans > 0) {
        const int bits = 10;
        for (int al = bits; al >= 0; --al)
            script.push_back({1, {0}, 0, 0, al == bits ? 0 : al + 1, al});
        for (int k = 1; k < 64; ++k)
            for (int al = bits; al >= 0; --al)
                script.push_back({1, {0}, k, k, al == bits ? 0 : al + 1, al});
        script.resize(static_cast<size_t>(scans));
        s.cinfo.scan_info = script.data();
        s.cinfo.num_scans = static_cast<int>(script.size());
    } else {
        jpeg_simple_progression(&s.cinfo);
    }
    jpeg_start_compress(&s.cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w));
    while (s.cinfo.next_scanline < s.cinfo.image_height) {
        for (int x = 0; x < w; ++x)
            row[size_t(x)] = static_cast<unsigned char>((x * 7 + s.cinfo.next_scanline * 3) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&s.cinfo, rows, 1);
    }
    jpeg_finish_compress(&s.cinfo);
    std::vector<unsigned char> bytes(s.buffer, s.buffer + s.size);
    jpeg_destroy_compress(&s.cinfo);
    std::free(s.buffer);
    return bytes;
}

// A PNG of w x h with nothing but transparent black: a few hundred bytes per megapixel.
std::vector<unsigned char> emptyPng(int w, int h) {
    return encodePng(std::vector<unsigned char>(size_t(w) * size_t(h) * 4, 0), w, h);
}

}  // namespace

// The file is refused before a byte of it is read: an 8 GB sparse file costs nothing, a
// FIFO without a writer does not hold the caller, and each refusal names the file.
TEST(OutsidePicture, FilesPastTheBoundOrNotRegularAreRefusedUnread) {
    ScratchDir dir;
    const std::string sparse = dir / "1700000000.png";
    {
        int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 8LL << 30), 0);
        ::close(fd);
    }
    const std::string justOver = dir / "over.png";
    {
        int fd = ::open(justOver.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(Image::kOutsideMaxFileBytes) + 1), 0);
        ::close(fd);
    }
    // At the bound itself, 32 MiB (a large camera's JPEG): read, then judged by its bytes.
    const std::string atBound = dir / "at_bound.jpg";
    {
        int fd = ::open(atBound.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 32 << 20), 0);
        ::close(fd);
    }
    const std::string fifo = dir / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {sparse, "file too large (8589934592 bytes"},
        {justOver, "file too large"},
        {fifo, "not a regular file"},
        {atBound, "neither PNG, JPEG nor WebP"},
        {dir / "missing.png", "No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogRecorder logs;
        RefPtr<Image> image = adopt(new Image());
        EXPECT_FALSE(image->initWithOutsideFile(c.path));
        EXPECT_TRUE(logs.hasAll({"Image: cannot", c.path, c.reason})) << logs.joined();
        EXPECT_EQ(image->getData(), nullptr);
        EXPECT_EQ(Image::createWithOutsideFile(c.path), nullptr);
    }
    struct rusage usage {};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "KiB";  // nothing near the 8 GB was taken
}

// A small file may claim a huge picture: what a PNG from outside may hold is bounded by its
// header, before anything is inflated; a JPEG past its own bound likewise. The asset pack's
// bound stays Image's.
TEST(OutsidePicture, PicturesPastThePixelBoundAreRefusedFromTheirHeader) {
    ScratchDir dir;
    const std::vector<unsigned char> big = emptyPng(4097, 4096);
    ASSERT_LT(big.size(), 300u * 1024);
    iotest::writeBytes(dir / "big.png", big);
    const std::vector<unsigned char> edge = emptyPng(4096, 4096);
    iotest::writeBytes(dir / "edge.png", edge);
    // A WebP is decoded whole before it shrinks: the same bound.
    const std::vector<unsigned char> clear(size_t(4097) * 4096 * 4, 0);
    iotest::writeBytes(dir / "big.webp", iotest::encodeWebp(clear, 4097, 4096));
    iotest::writeBytes(dir / "edge.webp", iotest::encodeWebp(clear, 4096, 4096));

    for (const char* kind : {".png", ".webp"}) {
        SCOPED_TRACE(kind);
        LogRecorder logs;
        RefPtr<Image> image = adopt(new Image());
        EXPECT_FALSE(image->initWithOutsideFile(dir / ("big" + std::string(kind))));
        EXPECT_TRUE(logs.hasAll({"big" + std::string(kind), "too large (4097x4096)"}))
            << logs.joined();

        RefPtr<Image> atBound = adopt(new Image());
        ASSERT_TRUE(atBound->initWithOutsideFile(dir / ("edge" + std::string(kind)), 256, 256));
        EXPECT_EQ(atBound->getWidth(), 256);
        EXPECT_EQ(atBound->getHeight(), 256);

        RefPtr<Image> asset = adopt(new Image());
        EXPECT_TRUE(asset->initWithImageFile(dir / ("big" + std::string(kind))));
    }
}

// Asked for a box, the picture comes out as large as fits inside it, its shape kept and
// never grown; a JPEG scales while it decodes, so a 4000 x 6000 camera picture takes a
// fraction of its full size; colours are averaged, and a transparent pixel's colour does
// not bleed into what shows.
TEST(OutsidePicture, ADecodeFitsInsideTheBoxAskedFor) {
    ScratchDir dir;
    // Left half opaque red, right half transparent with green colour bytes.
    const int w = 400, h = 600;
    std::vector<unsigned char> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(size_t(y) * w + x) * 4];
            const bool left = x < w / 2;
            p[0] = left ? 255 : 0;
            p[1] = left ? 0 : 255;
            p[2] = 0;
            p[3] = left ? 255 : 0;
        }
    }
    iotest::writeBytes(dir / "half.png", encodePng(px, w, h));
    iotest::writeBytes(dir / "half.webp", iotest::encodeWebp(px, w, h));
    // Stripes one pixel wide: average to a flat grey.
    std::vector<unsigned char> stripes(size_t(w) * h * 4);
    for (size_t i = 0; i < size_t(w) * h; ++i) {
        const unsigned char v = (i % size_t(w)) % 2 ? 200 : 100;
        stripes[i * 4] = stripes[i * 4 + 1] = stripes[i * 4 + 2] = v;
        stripes[i * 4 + 3] = 255;
    }
    iotest::writeBytes(dir / "stripes.png", encodePng(stripes, w, h));
    iotest::writeBytes(dir / "stripes.webp", iotest::encodeWebp(stripes, w, h));
    std::vector<unsigned char> camera;
    {
        std::vector<unsigned char> rgb(size_t(4000) * 6000 * 3, 90);
        std::string error;
        ASSERT_TRUE(codec::encodeJpeg(rgb.data(), 4000, 6000, 3, 80, &camera, &error)) << error;
        iotest::writeBytes(dir / "camera.jpg", camera);
    }
    struct Case {
        const char* name;
        int boxW, boxH;
        int wantW, wantH;
    } cases[] = {
        {"half.png", 249, 568, 249, 374},   {"half.png", 100, 100, 67, 100},
        {"half.png", 4000, 4000, 400, 600}, {"half.png", 0, 0, 400, 600},
        {"stripes.png", 40, 1000, 40, 60},  {"half.webp", 249, 568, 249, 374},
        {"half.webp", 0, 0, 400, 600},      {"stripes.webp", 40, 1000, 40, 60},
        {"camera.jpg", 249, 568, 249, 374}, {"camera.jpg", 0, 0, 2731, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.boxW) + "x" +
                     std::to_string(c.boxH));
        RefPtr<Image> image = adopt(new Image());
        ASSERT_TRUE(image->initWithOutsideFile(dir / c.name, c.boxW, c.boxH));
        EXPECT_EQ(image->getWidth(), c.wantW);
        EXPECT_EQ(image->getHeight(), c.wantH);
        ASSERT_EQ(image->getDataLen(), size_t(c.wantW) * c.wantH * 4);
        const unsigned char* mid = image->getData() + (size_t(c.wantH / 2) * c.wantW) * 4;
        const std::string stem = std::string(c.name).substr(0, std::string(c.name).find('.'));
        if (stem == "half") {
            // Premultiplied: the left edge red, the right edge nothing at all.
            EXPECT_EQ(mid[0], 255);
            EXPECT_EQ(mid[3], 255);
            const unsigned char* right = mid + size_t(c.wantW - 1) * 4;
            EXPECT_EQ(right[1], 0);
            EXPECT_EQ(right[3], 0);
        } else if (stem == "stripes") {
            EXPECT_NEAR(mid[4 * 5], 150, 1);
        } else {
            EXPECT_NEAR(mid[0], 90, 3);
        }
    }
}

// A progressive JPEG decodes once per scan: a file of hundreds of scans is refused when its
// scans pass the bound, not decoded for as long as it likes; an ordinary progressive file
// (ten scans) decodes. The scans allowed shrink as the picture grows (scans times stored
// pixels is bounded too): at 4096 x 4096, 64.
TEST(OutsidePicture, AProgressiveJpegOfTooManyScansIsRefused) {
    struct Case {
        int w, h, scans;
        const char* refusal;  // "" decodes
    } cases[] = {
        {64, 64, 704, "more than 100 scans"},
        {64, 64, 101, "more than 100 scans"},
        {64, 64, 100, ""},
        {64, 64, 0, ""},
        {4096, 4096, 65, "more than 64 scans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + ", " +
                     std::to_string(c.scans) + " scans");
        const std::vector<unsigned char> jpeg = progressiveGreyJpeg(c.w, c.h, c.scans);
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        std::string error;
        const bool ok = codec::decodeJpeg(jpeg.data(), jpeg.size(), &rgba, &w, &h, &error);
        if (*c.refusal) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            EXPECT_TRUE(rgba.empty());
        } else {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(w, c.w);
        }
    }
    ScratchDir dir;
    iotest::writeBytes(dir / "many.jpg", progressiveGreyJpeg(64, 64, 704));
    LogRecorder logs;
    RefPtr<Image> image = adopt(new Image());
    EXPECT_FALSE(image->initWithOutsideFile(dir / "many.jpg"));
    EXPECT_TRUE(logs.hasAll({"many.jpg", "scans"})) << logs.joined();
}
