// A picture in memory, always RGBA8, rows top to bottom.
//
// Alpha, one policy everywhere: files on disk hold straight alpha; an image
// decoded from a file holds premultiplied bytes and says so
// (hasPremultipliedAlpha); saving a flagged image un-premultiplies it again.
// The two roundings are chosen so that premultiplied bytes survive a save and
// a load exactly. An image built from raw bytes is premultiplied only when its
// maker says so.
//
// Decoding never trusts the file: a missing, truncated, corrupt or oversized
// picture makes init* return false with a log line naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lace/base/Ref.h"

namespace lace {

class Image : public Ref {
public:
    enum class Format { UNKNOWN, PNG, JPG, WEBP, RAW };

    // Pictures larger than this are refused before any memory is taken for them.
    static constexpr int kMaxSide = 16384;
    static constexpr size_t kMaxBytes = size_t(1) << 28;

    // Pictures from outside the asset pack (the player's favorites and their thumbnails, a
    // camera's picture, a dropped file) are bounded further, so that one file can neither
    // exhaust memory nor hold the main thread for long: the file is refused unread past
    // kOutsideMaxFileBytes (a 50-megapixel camera JPEG is about 20 MB); a PNG, all of whose
    // pixels are inflated whatever the result, past kOutsideMaxPngPixels (4096 x 4096); a
    // JPEG past kOutsideMaxJpegPixels (8192 x 8192: it scales down while it decodes); a
    // WebP, decoded whole before it is shrunk, past kOutsideMaxWebpPixels; and the result
    // is at most kOutsideMaxSide a side (what every GPU takes as a texture).
    static constexpr size_t kOutsideMaxFileBytes = size_t(32) << 20;
    static constexpr long long kOutsideMaxPngPixels = 4096LL * 4096;
    static constexpr long long kOutsideMaxJpegPixels = 8192LL * 8192;
    static constexpr long long kOutsideMaxWebpPixels = 4096LL * 4096;
    static constexpr int kOutsideMaxSide = 4096;

    Image();
    ~Image() override;

    // A picture file decoded on its own, apart from the texture cache: autoreleased, or null
    // with initWithImageFile's log line.
    [[nodiscard]] static Image* createWithImageFile(const std::string& path);

    [[nodiscard]] bool initWithImageFile(const std::string& path);  // resolved through FileUtils
    // A picture from outside the asset pack, under the bounds above, shrunk while it
    // decodes to fit inside fitWidth x fitHeight pixels when they are given (keeping its
    // shape; never grown). An absolute path, taken as it is.
    [[nodiscard]] bool initWithOutsideFile(const std::string& fullPath, int fitWidth = 0,
                                           int fitHeight = 0);
    // The same, autoreleased, or null with initWithOutsideFile's log line.
    [[nodiscard]] static Image* createWithOutsideFile(const std::string& fullPath, int fitWidth = 0,
                                                      int fitHeight = 0);
    // PNG, JPEG or WebP bytes.
    [[nodiscard]] bool initWithImageData(const unsigned char* data, size_t len);
    [[nodiscard]] bool initWithRawData(const unsigned char* rgba, int width, int height,
                                       bool premultiplied = false);

    unsigned char* getData() { return _data.empty() ? nullptr : _data.data(); }
    const unsigned char* getData() const { return _data.empty() ? nullptr : _data.data(); }
    size_t getDataLen() const { return _data.size(); }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    Format getFileType() const { return _fileType; }

    // .png or .jpg/.jpeg by extension; written beside the old file and renamed over it,
    // so a failed save keeps the old picture. isToRGB drops alpha (the picture over black).
    [[nodiscard]] bool saveToFile(const std::string& path, bool isToRGB = true) const;
    // The bytes saveToFile would write for path, without writing them (a writer that places
    // the file itself, on any thread while nothing changes the image); false with a log line.
    bool encode(const std::string& path, bool isToRGB, std::vector<unsigned char>* encoded) const;

    // The name the image was made from, as the caller gave it ("" for raw data).
    const std::string& getFilePath() const { return _filePath; }

    // Whether a width x height RGBA picture may be held at all.
    static bool isSizeAllowed(long long width, long long height);

    // The two halves of the alpha policy, per channel and in place over pixels.
    static uint8_t premultiplyChannel(uint8_t c, uint8_t a);
    static uint8_t unpremultiplyChannel(uint8_t p, uint8_t a);
    static void premultiplyPixels(unsigned char* rgba, size_t pixelCount);
    static void unpremultiplyPixels(unsigned char* rgba, size_t pixelCount);

private:
    // outside: under the bounds for pictures from outside, fitted as initWithOutsideFile says.
    [[nodiscard]] bool decode(const unsigned char* data, size_t len, const std::string& what,
                              bool outside = false, int fitWidth = 0, int fitHeight = 0);

    std::vector<unsigned char> _data;
    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
    Format _fileType = Format::UNKNOWN;
    std::string _filePath;
};

}  // namespace lace
