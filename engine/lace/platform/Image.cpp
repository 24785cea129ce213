/*
 * Holds RGBA8 pictures and turns files, bytes in memory or raw pixels into them and back. Apart
 * from raw pixels, everything is read through decode, which picks a codec by the first bytes and
 * premultiplies the result. encode goes the other way into PNG or JPEG bytes, and saveToFile hands
 * those to FileUtils. _premultiplied records which form _data is in and steers what encode does
 * with the alpha. A failed init leaves the picture empty with zero size, so getData then returns
 * null.
 */
#include "lace/platform/Image.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "lace/base/Log.h"
#include "lace/platform/FileUtils.h"
#include "lace/platform/ImageCodec.h"

namespace lace {

namespace {

// Both directions as tables: saving a big picture must not wait for a division per byte.
// premultiply = round(c * a / 255); unpremultiply = round(p * 255 / a), clamped. For
// a < 255 the error of either rounding stays below half a step, so un-premultiplying and
// premultiplying again gives back every premultiplied byte p <= a exactly.
struct AlphaTables {
    uint8_t mul[256][256];
    uint8_t div[256][256];
    // The row is the alpha, the column the channel value. With a = 128, c = 200 gives mul (25600 +
    // 127) / 255 = 100, and p = 100 gives div (25500 + 64) / 128 = 199; multiplying 199 again
    // gives 100. So a straight colour may shift on the way, while the premultiplied one holds.
    AlphaTables() {
        for (int a = 0; a < 256; ++a) {
            for (int c = 0; c < 256; ++c) {
                mul[a][c] = static_cast<uint8_t>((c * a + 127) / 255);
                // Alpha 0 has no colour to recover and gives 0, which also avoids dividing by
                // zero. A value above its alpha, such as p = 200 with a = 100, would give 510 and
                // is held at 255.
                div[a][c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
            }
        }
    }
};

// Built on first use and shared from then on. C++ runs the initialisation of a local static once
// even when threads race for it, which matters because encode may be called off the main thread.
const AlphaTables& alphaTables() {
    static const AlphaTables tables;
    return tables;
}

std::string lowerExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "a.b/pic" has no extension, while
    // "a/pic.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

Image::Image() = default;
Image::~Image() = default;

// The sides are checked first and in long long, so the product cannot overflow. The byte limit
// equals 67108864 pixels: 16384 x 4096 just passes, while 16384 x 16384 passes the side test but
// needs 1 GiB and is refused.
bool Image::isSizeAllowed(long long width, long long height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    return static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4 <=
           kMaxBytes;
}

uint8_t Image::premultiplyChannel(uint8_t c, uint8_t a) {
    return alphaTables().mul[a][c];
}
uint8_t Image::unpremultiplyChannel(uint8_t p, uint8_t a) {
    return alphaTables().div[a][p];
}

void Image::premultiplyPixels(unsigned char* rgba, size_t pixelCount) {
    const AlphaTables& t = alphaTables();
    for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        uint8_t a = rgba[3];
        // Opaque pixels are the same in both forms.
        if (a == 255) continue;
        const uint8_t* row = t.mul[a];
        rgba[0] = row[rgba[0]];
        rgba[1] = row[rgba[1]];
        rgba[2] = row[rgba[2]];
    }
}

void Image::unpremultiplyPixels(unsigned char* rgba, size_t pixelCount) {
    const AlphaTables& t = alphaTables();
    for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        uint8_t a = rgba[3];
        if (a == 255) continue;
        const uint8_t* row = t.div[a];
        rgba[0] = row[rgba[0]];
        rgba[1] = row[rgba[1]];
        rgba[2] = row[rgba[2]];
    }
}

// The state is reset before anything can fail, and the members are filled only after a codec has
// succeeded, so a failure never leaves half a picture.
bool Image::decode(const unsigned char* data, size_t len, const std::string& what, bool outside,
                   int fitWidth, int fitHeight) {
    _data.clear();
    _width = _height = 0;
    _premultiplied = false;
    _fileType = Format::UNKNOWN;
    if (!data || len == 0) {
        logWarning("Image: cannot decode %s: no data", what.c_str());
        return false;
    }
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    std::string error;
    bool ok = false;
    Format format = Format::UNKNOWN;
    codec::DecodeLimits limits;
    if (outside) {
        // A missing or too large fit is replaced by kOutsideMaxSide, so an outside picture is
        // always bounded: a fit of 0 x 200 becomes 4096 x 200.
        limits.fitWidth = fitWidth > 0 ? std::min(fitWidth, kOutsideMaxSide) : kOutsideMaxSide;
        limits.fitHeight = fitHeight > 0 ? std::min(fitHeight, kOutsideMaxSide) : kOutsideMaxSide;
    }
    // The content decides, not the file name: a JPEG named .png decodes and reports Format::JPG.
    switch (codec::sniff(data, len)) {
        case codec::FileKind::PNG:
            format = Format::PNG;
            if (outside) limits.maxSourcePixels = kOutsideMaxPngPixels;
            ok = codec::decodePng(data, len, &pixels, &w, &h, &error, limits);
            break;
        case codec::FileKind::JPG:
            format = Format::JPG;
            if (outside) limits.maxSourcePixels = kOutsideMaxJpegPixels;
            ok = codec::decodeJpeg(data, len, &pixels, &w, &h, &error, limits);
            break;
        case codec::FileKind::WEBP:
            format = Format::WEBP;
            if (outside) limits.maxSourcePixels = kOutsideMaxWebpPixels;
            ok = codec::decodeWebp(data, len, &pixels, &w, &h, &error, limits);
            break;
        case codec::FileKind::UNKNOWN:
            error = "neither PNG, JPEG nor WebP";
            break;
    }
    if (!ok) {
        logWarning("Image: cannot decode %s: %s", what.c_str(), error.c_str());
        return false;
    }
    // The codecs return straight alpha; multiplying here keeps one rounding for all three formats.
    premultiplyPixels(pixels.data(), size_t(w) * size_t(h));
    _data = std::move(pixels);
    _width = w;
    _height = h;
    _premultiplied = true;
    _fileType = format;
    return true;
}

Image* Image::createWithImageFile(const std::string& path) {
    auto* image = new Image();
    if (!image->initWithImageFile(path)) {
        image->release();
        return nullptr;
    }
    image->autorelease();
    return image;
}

bool Image::initWithImageFile(const std::string& path) {
    _filePath = path;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    std::vector<unsigned char> bytes;
    if (!fullPath.empty()) bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (bytes.empty()) {
        _data.clear();
        _width = _height = 0;
        logWarning("Image: cannot load \"%s\": %s", path.c_str(),
                   fullPath.empty() ? "file not found" : "file is empty or unreadable");
        return false;
    }
    return decode(bytes.data(), bytes.size(), "\"" + path + "\"");
}

Image* Image::createWithOutsideFile(const std::string& fullPath, int fitWidth, int fitHeight) {
    auto* image = new Image();
    if (!image->initWithOutsideFile(fullPath, fitWidth, fitHeight)) {
        image->release();
        return nullptr;
    }
    image->autorelease();
    return image;
}

bool Image::initWithOutsideFile(const std::string& fullPath, int fitWidth, int fitHeight) {
    _filePath = fullPath;
    _data.clear();
    _width = _height = 0;
    std::vector<unsigned char> bytes;
    std::string error;
    if (!FileUtils::readFileBounded(fullPath, kOutsideMaxFileBytes, &bytes, &error)) {
        logWarning("Image: cannot load \"%s\": %s", fullPath.c_str(), error.c_str());
        return false;
    }
    return decode(bytes.data(), bytes.size(), "\"" + fullPath + "\"",
                  true, fitWidth, fitHeight);
}

bool Image::initWithImageData(const unsigned char* data, size_t len) {
    _filePath.clear();
    return decode(data, len, "data (" + std::to_string(len) + " bytes)");
}

// The pixels are copied, so the caller keeps its buffer, which must hold width x height x 4 bytes.
// They are stored as given, and nothing checks that the premultiplied flag matches them.
bool Image::initWithRawData(const unsigned char* rgba, int width, int height, bool premultiplied) {
    _filePath.clear();
    _data.clear();
    _width = _height = 0;
    _premultiplied = false;
    _fileType = Format::UNKNOWN;
    if (!rgba || !isSizeAllowed(width, height)) {
        logWarning("Image: raw picture refused (%dx%d)", width, height);
        return false;
    }
    _data.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    _width = width;
    _height = height;
    _premultiplied = premultiplied;
    _fileType = Format::RAW;
    return true;
}

// JPEG has no alpha channel, so a .jpg takes the three-channel branch even with isToRGB false.
bool Image::encode(const std::string& path, bool isToRGB,
                   std::vector<unsigned char>* encoded) const {
    std::string ext = lowerExtension(path);
    bool png = ext == "png";
    bool jpg = ext == "jpg" || ext == "jpeg";
    if (!png && !jpg) {
        logWarning("Image: cannot save \"%s\": only .png and .jpg are written", path.c_str());
        return false;
    }
    if (_data.empty()) {
        logWarning("Image: cannot save \"%s\": the image is empty", path.c_str());
        return false;
    }
    size_t count = size_t(_width) * size_t(_height);
    std::vector<unsigned char> pixels;
    int channels = 4;
    if (png && !isToRGB) {
        // Works on a copy, because encode is const and _data must stay premultiplied.
        pixels = _data;
        if (_premultiplied) unpremultiplyPixels(pixels.data(), count);
    } else {
        // Without alpha the picture is what it shows over black: a premultiplied image's
        // colour bytes as they are, a straight one's multiplied by its alpha.
        channels = 3;
        pixels.resize(count * 3);
        const AlphaTables& t = alphaTables();
        const unsigned char* src = _data.data();
        unsigned char* dst = pixels.data();
        for (size_t i = 0; i < count; ++i, src += 4, dst += 3) {
            if (_premultiplied || src[3] == 255) {
                std::memcpy(dst, src, 3);
            } else {
                const uint8_t* row = t.mul[src[3]];
                dst[0] = row[src[0]];
                dst[1] = row[src[1]];
                dst[2] = row[src[2]];
            }
        }
    }
    std::string error;
    bool ok = png ? codec::encodePng(pixels.data(), _width, _height, channels,
                                     codec::fastPngSettings(), encoded, &error)
                  : codec::encodeJpeg(pixels.data(), _width, _height, 3, 90, encoded, &error);
    if (!ok) {
        logWarning("Image: cannot encode \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    std::vector<unsigned char> encoded;
    if (!encode(path, isToRGB, &encoded)) {
        // writeDataToFile is not reached when encoding fails, so the failed write is reported to
        // FileUtils here.
        FileUtils::getInstance()->traceWrite(path, false);
        return false;
    }
    return FileUtils::getInstance()->writeDataToFile(encoded, path);
}

}  // namespace lace
