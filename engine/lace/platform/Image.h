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
    enum class Format { UNKNOWN, PNG, JPG, RAW };

    // Pictures larger than this are refused before any memory is taken for them.
    static constexpr int kMaxSide = 16384;
    static constexpr size_t kMaxBytes = size_t(1) << 28;

    Image();
    ~Image() override;

    // A picture file decoded on its own, apart from the texture cache: autoreleased, or null
    // with initWithImageFile's log line.
    static Image* createWithImageFile(const std::string& path);

    bool initWithImageFile(const std::string& path);                // resolved through FileUtils
    bool initWithImageData(const unsigned char* data, size_t len);  // PNG or JPEG bytes
    bool initWithRawData(const unsigned char* rgba, int width, int height,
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
    bool saveToFile(const std::string& path, bool isToRGB = true);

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
    bool decode(const unsigned char* data, size_t len, const std::string& what);

    std::vector<unsigned char> _data;
    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
    Format _fileType = Format::UNKNOWN;
    std::string _filePath;
};

}  // namespace lace
