// A GL texture made from an Image. Its pixel scale says how many texels make one design
// unit: 1 unless set (a picture drawn finer for a phone's pixels keeps its design size, the
// size the game places it by, and has more texels); the content size, the bounds below and a
// sprite's rectangle are design units, the texels only the GL side and newImage see.
//
// The texture keeps the image's premultiplied flag (it decides the default
// blend: (ONE, ONE_MINUS_SRC_ALPHA) premultiplied, (SRC_ALPHA,
// ONE_MINUS_SRC_ALPHA) straight) and the file name the image was made from,
// which a sprite's describe reports as its "picture".
//
// Made from known pixels, it also knows where they show: the smallest texel
// rectangle outside which every texel is transparent (alpha 0; premultiplied,
// all zero), widened by one texel so that filtered samples near its edge stay
// inside. Sprites draw only that part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lace/base/Color.h"
#include "lace/base/Geometry.h"
#include "lace/base/Ref.h"

namespace lace {

class Image;

class Texture2D : public Ref {
public:
    Texture2D();
    ~Texture2D() override;

    // Autoreleased; null and a log line when the image is missing or GL fails.
    [[nodiscard]] static Texture2D* createWithImage(Image* image);
    // The texture of a picture file outside the texture cache, so it goes with its last user;
    // named as given. A file decoded already, in the cache or for a user still alive, and not
    // changed since, is not decoded again: that texture is shared. Autoreleased; null and a
    // log line when it cannot be made.
    [[nodiscard]] static Texture2D* createWithImageFile(const std::string& path);

    [[nodiscard]] bool initWithImage(Image* image);
    // rgba may be null (contents undefined, as for a render texture's target).
    [[nodiscard]] bool initWithData(const void* rgba, int pixelsWide, int pixelsHigh,
                                    bool premultiplied);
    // New texels for a texture of the same size, as a live camera picture changes every
    // frame: the texture keeps its name and the bounds of the contents it was made with.
    // False (and a log line) when the size differs or the texture is gone with its context.
    [[nodiscard]] bool updateWithData(const void* rgba, int pixelsWide, int pixelsHigh);

    uint32_t getName() const { return _name; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // Design units: the texels over the pixel scale.
    Size getContentSize() const {
        return Size(static_cast<float>(_pixelsWide / _pixelScale),
                    static_cast<float>(_pixelsHigh / _pixelScale));
    }
    Size getContentSizeInPixels() const {
        return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
    }
    // Texels per design unit (> 0). Setting it keeps the texels and changes the content size
    // and the bounds; a value that is not a finite number above 0 is refused with a log line.
    // The parts below are chosen in design units for the scale set before the texels (a pack's
    // picture gets its scale first).
    double getPixelScale() const { return _pixelScale; }
    void setPixelScale(double scale);

    // Design units, origin top left (as a sprite's texture rectangle); the whole texture
    // when the contents were not given (a render texture's target), empty when every texel
    // is transparent.
    const Rect& getAlphaBounds() const { return _alphaBounds; }
    // For contents drawn on the GPU (a render texture's target): where they may show, in
    // texture pixels (rows as the framebuffer's); widened by a texel for filtering, within
    // the texture.
    void setShownPixels(const Rect& pixels);
    // Where a filtered sample reads only opaque texels (alpha 255), design units, origin top
    // left: the larger of the longest run of whole opaque rows and (for a large picture) the
    // widest opaque columns common to the rows of one of its bands, a texel in from every
    // side; empty when none (or the contents were not given). What a sprite draws there hides
    // what was below.
    const Rect& getOpaqueBounds() const { return _opaqueBounds; }
    // For a large picture that leaves much of its alpha bounds clear (a dress, a hollow wig,
    // a mirror's frame): the alpha bounds cut into bands of rows and each band into the spans
    // of columns that show there (with the texel either side and the row either side: what a
    // filtered sample may read). The parts share no texel, and together they hold every
    // texel that shows; at most kMostAlphaParts, in rows from the top; empty when the bounds
    // alone do nearly as well.
    static constexpr size_t kMostAlphaParts = 16;
    const std::vector<Rect>& getAlphaParts() const { return _alphaParts; }

    bool hasPremultipliedAlpha() const { return _premultiplied; }
    // The blend the alpha policy gives this texture.
    BlendFunc getDefaultBlendFunc() const {
        return _premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }

    // The file the texture was made from, "" for textures made in memory.
    const std::string& getFilePath() const { return _filePath; }
    void setFilePath(const std::string& path) { _filePath = path; }

    // Linear filtering (the default) or nearest.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAliased() const { return _antiAliased; }

    // Whether the GL texture belongs to the context current now.
    bool isValid() const;

    // The pixels as they were uploaded (rows from the picture's top, premultiplied as the
    // texture is), read back from GL: a new image the caller releases, null when the texture
    // cannot be read (no context, an ended one).
    [[nodiscard]] Image* newImage() const;

private:
    friend class TextureCache;
    void destroy();
    void applyFilter();
    // The bounds in design units, from the texel bounds and the pixel scale.
    void scaleBounds();

    // The file it was decoded from, when it was: the full path and what the file was then
    // (modification time in ns, size, inode), so a changed file is decoded again.
    std::string _fileKey;
    int64_t _fileTime = 0;
    int64_t _fileSize = -1;
    uint64_t _fileInode = 0;
    bool _loose = false;  // listed by the texture cache as a one-off texture
    uint32_t _name = 0;
    uint64_t _generation = 0;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    bool _premultiplied = false;
    bool _antiAliased = true;
    double _pixelScale = 1;
    // In texels as found, and in design units as handed out.
    Rect _texelAlphaBounds, _texelOpaqueBounds;
    std::vector<Rect> _texelAlphaParts;
    Rect _alphaBounds;
    Rect _opaqueBounds;
    std::vector<Rect> _alphaParts;
    std::string _filePath;
};

}  // namespace lace
