/*
 * Reads PNG, JPEG and WebP bytes into straight RGBA8 pixels and writes PNG and JPEG, on top of
 * libpng, libjpeg and libwebp. Each decoder checks the picture's size before it allocates pixels,
 * asks fitInside for the final size and uses RowShrinker when rows still have to be averaged down
 * to it. libpng and libjpeg report errors through longjmp, so their decoding and encoding calls
 * sit in small helpers that arm setjmp themselves, while the contexts and C++ objects live in the
 * public functions above them. Those functions destroy the library state and turn the context's
 * message into the caller's error string.
 */
#include "lace/platform/ImageCodec.h"

#include <png.h>
#include <zlib.h>
// jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>
#include <webp/decode.h>
#include <cstdio>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "lace/platform/Image.h"

namespace lace::codec {

namespace {

// Averages a picture's rows, given in order, into a smaller one. Colour is weighted by
// alpha, so the colour of transparent pixels does not bleed into what shows.
class RowShrinker {
public:
    // Each source column gets its target column in advance: 5 columns into 2 map to 0, 0, 0, 1, 1.
    // The target must not be larger than the source, or some target pixels would receive nothing
    // and stay transparent black. out is filled through a pointer, so it has to outlive the
    // shrinker and keep its size.
    RowShrinker(int sourceWidth, int sourceHeight, int width, int height,
                std::vector<unsigned char>* out)
        : _sh(sourceHeight), _w(width), _h(height), _out(out), _column(size_t(sourceWidth)),
          _sums(size_t(width) * 4), _counts(size_t(width)) {
        for (int x = 0; x < sourceWidth; ++x)
            _column[size_t(x)] = static_cast<int>(int64_t(x) * width / sourceWidth);
        out->assign(size_t(width) * size_t(height) * 4, 0);
    }

    // Rows must come top to bottom, sourceHeight of them, each sourceWidth pixels wide. Sums
    // gather until the next row would belong to another band: with 5 rows into 2, the third row
    // moves _y to 3, 3 * 2 / 5 = 1 differs from band 0, and band 0 is written.
    void addRow(const unsigned char* rgba) {
        const int band = static_cast<int>(int64_t(_y) * _h / _sh);
        for (size_t x = 0; x < _column.size(); ++x, rgba += 4) {
            const size_t at = size_t(_column[x]);
            const uint64_t a = rgba[3];
            uint64_t* sum = &_sums[at * 4];
            sum[0] += rgba[0] * a;
            sum[1] += rgba[1] * a;
            sum[2] += rgba[2] * a;
            sum[3] += a;
            ++_counts[at];
        }
        ++_y;
        if (_y == _sh || static_cast<int>(int64_t(_y) * _h / _sh) != band) flush(band);
    }

private:
    // An opaque red and a fully transparent green pixel give red (65025 + 127) / 255 = 255 and
    // alpha (255 + 1) / 2 = 128, so the green does not show. When a whole cell is transparent, a
    // is 0 and the colour stays at the zeros the constructor wrote.
    void flush(int band) {
        unsigned char* row = _out->data() + size_t(band) * size_t(_w) * 4;
        for (size_t x = 0; x < size_t(_w); ++x) {
            uint64_t* sum = &_sums[x * 4];
            const uint64_t a = sum[3], n = _counts[x];
            for (int c = 0; c < 3 && a > 0; ++c)
                row[x * 4 + size_t(c)] = static_cast<unsigned char>((sum[c] + a / 2) / a);
            row[x * 4 + 3] = n ? static_cast<unsigned char>((a + n / 2) / n) : 0;
            sum[0] = sum[1] = sum[2] = sum[3] = 0;
            _counts[x] = 0;
        }
    }

    int _sh, _w, _h, _y = 0;
    std::vector<unsigned char>* _out;
    std::vector<int> _column;
    std::vector<uint64_t> _sums;
    std::vector<uint64_t> _counts;
};

// Writes into a plain char buffer, since pngBegin and jpegBegin call it below their setjmp. A
// maxSourcePixels of 0 or less sets no limit beyond isSizeAllowed, which runs first and keeps both
// sides small enough for the later casts to int.
[[nodiscard]] bool sourceAllowed(unsigned width, unsigned height, const DecodeLimits& limits,
                                 char* error, size_t errorSize) {
    if (!Image::isSizeAllowed(width, height) ||
        (limits.maxSourcePixels > 0 &&
         static_cast<long long>(width) * static_cast<long long>(height) > limits.maxSourcePixels)) {
        std::snprintf(error, errorSize, "picture too large (%ux%u)", width, height);
        return false;
    }
    return true;
}

// ---- PNG reading ----

struct PngReadContext {
    const unsigned char* data = nullptr;
    size_t len = 0;
    // Bytes handed to libpng so far; never above len, so len - pos cannot wrap.
    size_t pos = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_bytep* rows = nullptr;
    bool interlaced = false;
    char error[256] = {};
    // Set again by every helper, because a jump target is invalid once the function that called
    // setjmp has returned.
    std::jmp_buf jump;
};

// libpng requires that its error handler does not return. The jump lands in the helper that last
// called setjmp, which then returns false to decodePng.
[[noreturn]] void pngReadError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<PngReadContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->error, sizeof ctx->error, "%s", message);
    std::longjmp(ctx->jump, 1);
}

// Warnings are dropped; without a handler libpng would print them to stderr.
void pngQuietWarning(png_structp, png_const_charp) {}

void pngReadData(png_structp png, png_bytep out, png_size_t length) {
    auto* ctx = static_cast<PngReadContext*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when enough bytes are left.
    if (ctx->len - ctx->pos < length) png_error(png, "file is truncated");
    std::memcpy(out, ctx->data + ctx->pos, length);
    ctx->pos += length;
}

// Reads the header and sets up the expansion to RGBA8. No C++ objects live here.
[[nodiscard]] bool pngBegin(PngReadContext* ctx, const DecodeLimits* limits) {
    if (setjmp(ctx->jump)) return false;
    png_set_read_fn(ctx->png, ctx, pngReadData);
    // Only the pixels and their transparency are read; every other chunk (text, profiles,
    // suggested palettes...) is skipped unread. libpng would allocate such a chunk's whole
    // claimed length first, and only warn that it is too large: a 99-byte file claiming a
    // 2 GB side chunk took 2 GB. The pixels themselves are streamed.
    png_set_keep_unknown_chunks(ctx->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(ctx->png, ctx->info);
    int depth = 0, colorType = 0;
    png_get_IHDR(ctx->png, ctx->info, &ctx->width, &ctx->height, &depth, &colorType, nullptr,
                 nullptr, nullptr);
    if (!sourceAllowed(ctx->width, ctx->height, *limits, ctx->error, sizeof ctx->error))
        return false;
    ctx->interlaced = png_get_interlace_type(ctx->png, ctx->info) != PNG_INTERLACE_NONE;
    bool hasTrns = png_get_valid(ctx->png, ctx->info, PNG_INFO_tRNS) != 0;
    // Palette, grey and 16-bit pictures are all brought to four 8-bit channels. A 1-bit grey
    // picture without transparency is widened to 8 bits, copied into three channels and given an
    // alpha of 255; with a tRNS chunk the alpha comes from that and no filler is added.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(ctx->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(ctx->png);
    if (hasTrns) png_set_tRNS_to_alpha(ctx->png);
    if (depth == 16) png_set_scale_16(ctx->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(ctx->png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns)
        png_set_filler(ctx->png, 0xFF, PNG_FILLER_AFTER);
    // Must be requested before png_read_update_info, which fixes the row layout from the
    // transformations set so far.
    png_set_interlace_handling(ctx->png);
    png_read_update_info(ctx->png, ctx->info);
    // The callers' rows hold width * 4 bytes; a longer libpng row would run past their end.
    if (png_get_rowbytes(ctx->png, ctx->info) != size_t(ctx->width) * 4) {
        std::snprintf(ctx->error, sizeof ctx->error, "unexpected pixel layout");
        return false;
    }
    return true;
}

// png_read_end reads on to the end of the picture's data, so a file cut off after its pixels still
// fails.
[[nodiscard]] bool pngFinish(PngReadContext* ctx) {
    if (setjmp(ctx->jump)) return false;
    png_read_image(ctx->png, ctx->rows);
    png_read_end(ctx->png, nullptr);
    return true;
}

[[nodiscard]] bool pngReadRow(PngReadContext* ctx, png_bytep row) {
    if (setjmp(ctx->jump)) return false;
    png_read_row(ctx->png, row, nullptr);
    return true;
}

[[nodiscard]] bool pngEnd(PngReadContext* ctx) {
    if (setjmp(ctx->jump)) return false;
    png_read_end(ctx->png, nullptr);
    return true;
}

// ---- PNG writing ----

struct PngWriteContext {
    std::vector<unsigned char>* out = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    bool outOfMemory = false;
    char error[256] = {};
    std::jmp_buf jump;
};

[[noreturn]] void pngWriteError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<PngWriteContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->error, sizeof ctx->error, "%s", message);
    std::longjmp(ctx->jump, 1);
}

void pngWriteData(png_structp png, png_bytep data, png_size_t length) {
    auto* ctx = static_cast<PngWriteContext*>(png_get_io_ptr(png));
    // No exception may cross libpng; a failed growth becomes a libpng error.
    try {
        ctx->out->insert(ctx->out->end(), data, data + length);
    } catch (...) {
        ctx->outOfMemory = true;
    }
    // Raised only after the catch block has closed, because jumping out of a handler would skip
    // the end of the exception's handling.
    if (ctx->outOfMemory) png_error(png, "out of memory");
}

// A vector has nothing to flush, but passing null would make libpng use its default, which treats
// the context as a FILE.
void pngFlush(png_structp) {}

// A negative level, strategy or filter set, or a buffer size of 0 or less, leaves libpng's own
// choice. The settings go in before png_write_info, and channels is 3 or 4, as encodePng has
// checked.
[[nodiscard]] bool pngWrite(PngWriteContext* ctx, int width, int height, int channels,
                            const PngSettings* settings) {
    if (setjmp(ctx->jump)) return false;
    png_set_write_fn(ctx->png, ctx, pngWriteData, pngFlush);
    png_set_IHDR(ctx->png, ctx->info, width, height, 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (settings->level >= 0) png_set_compression_level(ctx->png, settings->level);
    if (settings->strategy >= 0) png_set_compression_strategy(ctx->png, settings->strategy);
    if (settings->filters >= 0) png_set_filter(ctx->png, PNG_FILTER_TYPE_BASE, settings->filters);
    if (settings->bufferSize > 0) png_set_compression_buffer_size(ctx->png, settings->bufferSize);
    png_write_info(ctx->png, ctx->info);
    png_write_image(ctx->png, ctx->rows);
    png_write_end(ctx->png, ctx->info);
    return true;
}

// ---- JPEG ----

struct JpegError {
    // mgr must stay the first member: libjpeg hands back a pointer to it, and the handlers cast
    // that to JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool warned = false;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// A warning means the data is damaged (truncated, bad Huffman code): the picture would be
// partly invented, so it counts as an error once decoding is done.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level < 0 && !err->warned) {
        (*cinfo->err->format_message)(cinfo, err->message);
        err->warned = true;
    }
}

// Refuses a progressive file past its allowance of scans while its input is read.
struct JpegScanLimit {
    // First for the same reason as in JpegError: jpegCountScans casts back from cinfo->progress.
    jpeg_progress_mgr mgr;
    JpegError* err = nullptr;
    int maxScans = kMaxJpegScans;
};

// libjpeg calls this while it works. A progressive file can hold many tiny scans that each make it
// pass over the whole picture, so it is time, not size, that is limited here. With an allowance of
// 20, scan 20 passes and scan 21 jumps out.
void jpegCountScans(j_common_ptr cinfo) {
    auto* limit = reinterpret_cast<JpegScanLimit*>(cinfo->progress);
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number <= limit->maxScans) return;
    std::snprintf(limit->err->message, sizeof limit->err->message,
                  "more than %d scans in a progressive picture", limit->maxScans);
    std::longjmp(limit->err->jump, 1);
}

struct JpegReadContext {
    jpeg_decompress_struct cinfo;
    JpegError err;
    JpegScanLimit scans;
    bool created = false;
    // The saved markers go with the image's memory at the end of decompression: read first.
    jpeg_saved_marker_ptr markers = nullptr;
    int orientation = 1;
};

// The largest DCT scale (1/2, 1/4, 1/8) whose result still covers the size wanted.
int jpegScaleDenominator(unsigned width, unsigned height, int wantWidth, int wantHeight) {
    // Tries the smallest result first, rounding up as libjpeg does. For 4000 x 3000 wanted at 800
    // x 600, 1/8 gives 500 x 375, which is too small, and 1/4 gives 1000 x 750, so 4 is returned
    // and RowShrinker does the rest. The result must not fall below the wanted size, since
    // RowShrinker cannot enlarge.
    for (int denom = 8; denom > 1; denom /= 2) {
        if ((width + unsigned(denom) - 1) / unsigned(denom) >= unsigned(wantWidth) &&
            (height + unsigned(denom) - 1) / unsigned(denom) >= unsigned(wantHeight))
            return denom;
    }
    return 1;
}

int exifOrientation(jpeg_saved_marker_ptr marker);

// Reads the header, then sets the scale for the size wanted (*fitWidth x *fitHeight, in
// the stored orientation, worked out here) and starts decompressing.
[[nodiscard]] bool jpegBegin(JpegReadContext* ctx, const unsigned char* data, size_t len,
                             const DecodeLimits* limits, int* fitWidth, int* fitHeight) {
    if (setjmp(ctx->err.jump)) return false;
    jpeg_create_decompress(&ctx->cinfo);
    ctx->created = true;
    // Set after the create, which clears the struct.
    ctx->cinfo.progress = &ctx->scans.mgr;
    // The source reads straight from data, without a copy, so data must last until decompression
    // ends.
    jpeg_mem_src(&ctx->cinfo, data, static_cast<unsigned long>(len));
    // APP1 holds the Exif block with the orientation a camera wrote its picture in.
    jpeg_save_markers(&ctx->cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&ctx->cinfo, TRUE);
    ctx->markers = ctx->cinfo.marker_list;
    const unsigned sw = ctx->cinfo.image_width, sh = ctx->cinfo.image_height;
    if (!sourceAllowed(sw, sh, *limits, ctx->err.message, sizeof ctx->err.message)) return false;
    ctx->orientation = exifOrientation(ctx->markers);
    // The box is upright; the stored rows of orientations 5 to 8 are turned a quarter.
    const bool swaps = ctx->orientation >= 5;
    // With orientation 6 and a box of 600 x 800, stored rows of 4000 x 3000 are fitted into 800 x
    // 600; the quarter turn in applyOrientation then makes the 600 x 800 asked for.
    fitInside(static_cast<int>(sw), static_cast<int>(sh),
              swaps ? limits->fitHeight : limits->fitWidth,
              swaps ? limits->fitWidth : limits->fitHeight, fitWidth, fitHeight);
    ctx->cinfo.scale_num = 1;
    ctx->cinfo.scale_denom =
        static_cast<unsigned>(jpegScaleDenominator(sw, sh, *fitWidth, *fitHeight));
    const long long pixels = static_cast<long long>(sw) * sh;
    // The bigger the picture, the fewer scans it may have, but always at least one. pixels cannot
    // be 0 here, since sourceAllowed has refused empty pictures.
    ctx->scans.maxScans =
        static_cast<int>(std::max(1LL, std::min<long long>(kMaxJpegScans, kMaxJpegScanPixels / pixels)));
    // A libjpeg-turbo colour space that fills the fourth byte with 255, so a JPEG comes out
    // opaque.
    ctx->cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&ctx->cinfo);
    if (ctx->cinfo.output_components != 4) {
        std::snprintf(ctx->err.message, sizeof ctx->err.message, "unexpected pixel layout");
        return false;
    }
    return true;
}

[[nodiscard]] bool jpegReadRow(JpegReadContext* ctx, unsigned char* row) {
    if (setjmp(ctx->err.jump)) return false;
    JSAMPROW rows[1] = {row};
    jpeg_read_scanlines(&ctx->cinfo, rows, 1);
    return true;
}

[[nodiscard]] bool jpegEnd(JpegReadContext* ctx) {
    if (setjmp(ctx->err.jump)) return false;
    jpeg_finish_decompress(&ctx->cinfo);
    return true;
}

// rgba must hold output_width * output_height * 4 bytes. jpeg_read_scanlines advances
// output_scanline, which is what ends the loop.
[[nodiscard]] bool jpegFinish(JpegReadContext* ctx, unsigned char* rgba) {
    if (setjmp(ctx->err.jump)) return false;
    size_t stride = size_t(ctx->cinfo.output_width) * 4;
    while (ctx->cinfo.output_scanline < ctx->cinfo.output_height) {
        JSAMPROW row = rgba + stride * ctx->cinfo.output_scanline;
        jpeg_read_scanlines(&ctx->cinfo, &row, 1);
    }
    jpeg_finish_decompress(&ctx->cinfo);
    return true;
}

struct JpegWriteContext {
    jpeg_compress_struct cinfo;
    JpegError err;
    bool created = false;
    // Allocated by libjpeg, as it starts out null; encodeJpeg copies the bytes out and frees it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

[[nodiscard]] bool jpegWrite(JpegWriteContext* ctx, const unsigned char* pixels, int width,
                             int height, int channels, int quality) {
    if (setjmp(ctx->err.jump)) return false;
    jpeg_create_compress(&ctx->cinfo);
    ctx->created = true;
    jpeg_mem_dest(&ctx->cinfo, &ctx->buffer, &ctx->size);
    ctx->cinfo.image_width = static_cast<JDIMENSION>(width);
    ctx->cinfo.image_height = static_cast<JDIMENSION>(height);
    ctx->cinfo.input_components = channels;
    // Has to be set before jpeg_set_defaults, which derives the file's colour space from it.
    ctx->cinfo.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&ctx->cinfo);
    jpeg_set_quality(&ctx->cinfo, quality, TRUE);
    jpeg_start_compress(&ctx->cinfo, TRUE);
    size_t stride = size_t(width) * size_t(channels);
    while (ctx->cinfo.next_scanline < ctx->cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels) + stride * ctx->cinfo.next_scanline;
        jpeg_write_scanlines(&ctx->cinfo, &row, 1);
    }
    jpeg_finish_compress(&ctx->cinfo);
    return true;
}

// The pointers borrow the pixel buffer and are void once it is resized or freed. The const is cast
// away because libpng takes the same pointer type for reading and writing; for encodePng the
// pixels are only read.
std::vector<png_bytep> rowPointers(const unsigned char* pixels, int height, size_t stride) {
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(pixels + stride * size_t(y));
    return rows;
}

}  // namespace

// Chosen by bench_image over the game's own pictures (figures, face, cake, card, a favorite
// and its thumbnail): the fastest setting whose files are at most 5% bigger than the
// smallest any setting gives (level 9, all filters). Levels 1-3 are 1.2-1.3x that size
// whatever the filter; from level 4 the per-row choice among none, up and Paeth earns as
// much as all five filters (sub and average are almost never the best row here) in 80% of
// their time; level 5 is the first within 5%. The strategy stays libpng's (Z_FILTERED for
// filtered rows).
PngSettings fastPngSettings() {
    PngSettings s;
    s.level = 5;
    s.filters = PNG_FILTER_NONE | PNG_FILTER_UP | PNG_FILTER_PAETH;
    s.bufferSize = 1 << 16;
    return s;
}

PngSettings libraryDefaultPngSettings() {
    return PngSettings();
}

// Each length test comes before the bytes it covers are read, so short data ends as UNKNOWN. Bytes
// 4 to 7 of a WebP hold a length, which decodeWebp checks.
FileKind sniff(const unsigned char* data, size_t len) {
    static const unsigned char pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (len >= 8 && std::memcmp(data, pngSig, 8) == 0) return FileKind::PNG;
    if (len >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return FileKind::JPG;
    if (len >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return FileKind::WEBP;
    return FileKind::UNKNOWN;
}

// Keeps the picture's shape and never enlarges; a box side of 0 or less means no box. For 4000 x
// 3000 into 1000 x 1000, 4000 * 1000 is at least 3000 * 1000, so the width becomes 1000 and the
// height (3000000 + 2000) / 4000 = 750. A very thin picture, such as 10000 x 1 into 100 x 100,
// would round to height 0 and is raised to 1.
void fitInside(int width, int height, int boxWidth, int boxHeight, int* fitWidth, int* fitHeight) {
    *fitWidth = width;
    *fitHeight = height;
    if (boxWidth <= 0 || boxHeight <= 0 || (width <= boxWidth && height <= boxHeight)) return;
    // The side that meets the box first decides; the other follows, rounded.
    if (int64_t(width) * boxHeight >= int64_t(height) * boxWidth) {
        *fitWidth = boxWidth;
        *fitHeight = static_cast<int>((int64_t(height) * boxWidth + width / 2) / width);
    } else {
        *fitHeight = boxHeight;
        *fitWidth = static_cast<int>((int64_t(width) * boxHeight + height / 2) / height);
    }
    *fitWidth = std::max(1, *fitWidth);
    *fitHeight = std::max(1, *fitHeight);
}

// When decoding fails, rgba is emptied, while width and height keep what the caller had in them.
bool decodePng(const unsigned char* data, size_t len, std::vector<unsigned char>* rgba, int* width,
               int* height, std::string* error, const DecodeLimits& limits) {
    PngReadContext ctx;
    ctx.data = data;
    ctx.len = len;
    ctx.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, pngReadError, pngQuietWarning);
    if (ctx.png) ctx.info = png_create_info_struct(ctx.png);
    if (!ctx.png || !ctx.info) {
        png_destroy_read_struct(&ctx.png, nullptr, nullptr);
        *error = "out of memory";
        return false;
    }
    bool ok = pngBegin(&ctx, &limits);
    int w = 0, h = 0;
    if (ok) {
        const int sw = static_cast<int>(ctx.width), sh = static_cast<int>(ctx.height);
        fitInside(sw, sh, limits.fitWidth, limits.fitHeight, &w, &h);
        const size_t stride = size_t(sw) * 4;
        if (w == sw && h == sh) {
            rgba->assign(stride * size_t(sh), 0);
            std::vector<png_bytep> rows = rowPointers(rgba->data(), sh, stride);
            ctx.rows = rows.data();
            ok = pngFinish(&ctx);
        } else if (ctx.interlaced) {
            // Each pass fills rows all over the picture: it is held whole, then averaged.
            std::vector<unsigned char> whole(stride * size_t(sh), 0);
            std::vector<png_bytep> rows = rowPointers(whole.data(), sh, stride);
            ctx.rows = rows.data();
            ok = pngFinish(&ctx);
            if (ok) {
                RowShrinker shrinker(sw, sh, w, h, rgba);
                for (int y = 0; y < sh; ++y)
                    shrinker.addRow(whole.data() + stride * size_t(y));
            }
        } else {
            // Only one full-width row is held at a time, so the pixel memory follows the target
            // size, not the source.
            std::vector<unsigned char> row(stride);
            RowShrinker shrinker(sw, sh, w, h, rgba);
            for (int y = 0; ok && y < sh; ++y) {
                ok = pngReadRow(&ctx, row.data());
                if (ok) shrinker.addRow(row.data());
            }
            if (ok) ok = pngEnd(&ctx);
        }
    }
    png_destroy_read_struct(&ctx.png, &ctx.info, nullptr);
    if (!ok) {
        rgba->clear();
        *error = ctx.error;
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

namespace {

// The Exif orientation (1 to 8) of the markers read, 1 when there is none or it is broken.
int exifOrientation(jpeg_saved_marker_ptr marker) {
    for (; marker; marker = marker->next) {
        // The 14 bytes are the 6 of the Exif mark and the 8 of the TIFF header, so the fixed reads
        // up to offset 7 stay inside.
        if (marker->marker != JPEG_APP0 + 1 || marker->data_length < 14) continue;
        const unsigned char* d = marker->data;
        if (std::memcmp(d, "Exif\0\0", 6) != 0) continue;
        const unsigned char* tiff = d + 6;
        const size_t size = marker->data_length - 6;
        const bool little = tiff[0] == 'I' && tiff[1] == 'I';
        if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) continue;
        auto u16 = [&](size_t at) -> unsigned {
            return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
        };
        auto u32 = [&](size_t at) -> size_t {
            return little ? size_t(u16(at)) | size_t(u16(at + 2)) << 16
                          : size_t(u16(at)) << 16 | size_t(u16(at + 2));
        };
        if (u16(2) != 42) continue;
        const size_t ifd = u32(4);
        // Leaves room for the two-byte entry count; size is at least 8, so the subtraction cannot
        // wrap.
        if (ifd > size - 2) continue;
        const unsigned entries = u16(ifd);
        for (unsigned i = 0; i < entries; ++i) {
            // Entries are 12 bytes: tag, type, a 4-byte count, then the value at offset 8. The
            // little-endian bytes 12 01 03 00 01 00 00 00 06 00 00 00 give orientation 6.
            const size_t at = ifd + 2 + size_t(i) * 12;
            if (at + 12 > size) break;
            // Tag 0x0112, a SHORT: the value sits in the entry itself.
            if (u16(at) != 0x0112 || u16(at + 2) != 3) continue;
            const unsigned value = u16(at + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

// The pixels as they are meant to be seen: orientation o says how the stored rows must be
// turned (2-4 mirror or turn in place, 5-8 swap width and height).
void applyOrientation(int o, std::vector<unsigned char>* rgba, int* width, int* height) {
    if (o <= 1 || o > 8) return;
    const int w = *width, h = *height;
    const bool swaps = o >= 5;
    const int ow = swaps ? h : w, oh = swaps ? w : h;
    std::vector<unsigned char> out(rgba->size());
    const uint32_t* in = reinterpret_cast<const uint32_t*>(rgba->data());
    uint32_t* px = reinterpret_cast<uint32_t*>(out.data());
    // Walks the upright picture and fetches each pixel from where it was stored. With orientation
    // 6 and a stored 3 x 2, the output is 2 x 3; its top left takes sx = 0, sy = 1, the stored
    // bottom left, which makes a clockwise quarter turn.
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            int sx = x, sy = y;
            switch (o) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                // Swaps rows and columns, a mirror along the main diagonal; 7 does the same along
                // the other one.
                case 5:
                    sx = y;
                    sy = x;
                    break;
                case 6:
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y;
                    sy = x;
                    break;
                default:
                    break;
            }
            px[size_t(y) * ow + x] = in[size_t(sy) * w + sx];
        }
    }
    rgba->swap(out);
    *width = ow;
    *height = oh;
}

}  // namespace

bool decodeJpeg(const unsigned char* data, size_t len, std::vector<unsigned char>* rgba, int* width,
                int* height, std::string* error, const DecodeLimits& limits) {
    JpegReadContext ctx;
    std::memset(&ctx.cinfo, 0, sizeof ctx.cinfo);
    ctx.cinfo.err = jpeg_std_error(&ctx.err.mgr);
    ctx.err.mgr.error_exit = jpegErrorExit;
    ctx.err.mgr.emit_message = jpegEmitMessage;
    ctx.scans.mgr.progress_monitor = jpegCountScans;
    ctx.scans.err = &ctx.err;
    int fw = 0, fh = 0;
    bool ok = jpegBegin(&ctx, data, len, &limits, &fw, &fh);
    if (ok) {
        const int ow = static_cast<int>(ctx.cinfo.output_width);
        const int oh = static_cast<int>(ctx.cinfo.output_height);
        // The DCT scale alone may already give the wanted size, as 8000 x 6000 into a 1000 x 1000
        // box does at 1/8; then no averaging is needed.
        if (ow == fw && oh == fh) {
            rgba->assign(size_t(ow) * size_t(oh) * 4, 0);
            ok = jpegFinish(&ctx, rgba->data());
        } else {
            std::vector<unsigned char> row(size_t(ow) * 4);
            RowShrinker shrinker(ow, oh, fw, fh, rgba);
            for (int y = 0; ok && y < oh; ++y) {
                ok = jpegReadRow(&ctx, row.data());
                if (ok) shrinker.addRow(row.data());
            }
            if (ok) ok = jpegEnd(&ctx);
        }
    }
    // Checked separately, because libjpeg carries on after a warning and returns normally.
    if (ok && ctx.err.warned) ok = false;
    if (ok) {
        *width = fw;
        *height = fh;
    }
    if (ctx.created) jpeg_destroy_decompress(&ctx.cinfo);
    // Turning comes last, on the already shrunken pixels, and swaps width and height for
    // orientations 5 to 8.
    if (ok) applyOrientation(ctx.orientation, rgba, width, height);
    if (!ok) {
        rgba->clear();
        *error = ctx.err.message;
    }
    return ok;
}

bool decodeWebp(const unsigned char* data, size_t len, std::vector<unsigned char>* rgba, int* width,
                int* height, std::string* error, const DecodeLimits& limits) {
    rgba->clear();
    // libwebp also takes a bare bitstream without its RIFF header; Image would not.
    if (sniff(data, len) != FileKind::WEBP) {
        *error = "not a WebP file";
        return false;
    }
    // The RIFF header holds the file's length: a shorter file was cut off.
    const size_t riffLength = size_t(data[4]) | size_t(data[5]) << 8 | size_t(data[6]) << 16 |
                              size_t(data[7]) << 24;
    // The length leaves out the first 8 bytes: a whole file of 1000 bytes says 992, and cut to 900
    // it fails, since 992 + 8 > 900. Extra bytes at the end are accepted.
    const bool cut = riffLength + 8 > len;
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(data, len, &features);
    char message[256] = {};
    if (cut || status == VP8_STATUS_NOT_ENOUGH_DATA) {
        *error = "file is truncated";
        return false;
    }
    if (status != VP8_STATUS_OK) {
        *error = "broken WebP header";
        return false;
    }
    if (features.has_animation) {
        *error = "animated WebP";
        return false;
    }
    const unsigned sw = unsigned(features.width), sh = unsigned(features.height);
    if (!sourceAllowed(sw, sh, limits, message, sizeof message)) {
        *error = message;
        return false;
    }
    int w = 0, h = 0;
    fitInside(int(sw), int(sh), limits.fitWidth, limits.fitHeight, &w, &h);
    const size_t stride = size_t(sw) * 4;
    // The picture is decoded at full size even when it will be shrunk, so the size check above is
    // what bounds this memory.
    std::vector<unsigned char> whole(stride * sh);
    // Straight alpha: Image premultiplies with its own rounding, the same as for a PNG.
    if (!WebPDecodeRGBAInto(data, len, whole.data(), whole.size(), int(stride))) {
        *error = "broken WebP data";
        return false;
    }
    if (w == int(sw) && h == int(sh)) {
        rgba->swap(whole);
    } else {
        RowShrinker shrinker(int(sw), int(sh), w, h, rgba);
        for (unsigned y = 0; y < sh; ++y)
            shrinker.addRow(whole.data() + stride * y);
    }
    *width = w;
    *height = h;
    return true;
}

bool encodePng(const unsigned char* pixels, int width, int height, int channels,
               const PngSettings& settings, std::vector<unsigned char>* out, std::string* error) {
    if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
        *error = "nothing to save";
        return false;
    }
    PngWriteContext ctx;
    ctx.out = out;
    out->clear();
    // A first guess of half the raw size, 2000000 bytes for 1000 x 1000 RGBA, to spare regrowing;
    // pngWriteData extends it when needed.
    out->reserve(size_t(width) * size_t(height) * size_t(channels) / 2);
    ctx.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, pngWriteError, pngQuietWarning);
    if (ctx.png) ctx.info = png_create_info_struct(ctx.png);
    if (!ctx.png || !ctx.info) {
        png_destroy_write_struct(&ctx.png, nullptr);
        *error = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows = rowPointers(pixels, height, size_t(width) * size_t(channels));
    ctx.rows = rows.data();
    bool ok = pngWrite(&ctx, width, height, channels, &settings);
    png_destroy_write_struct(&ctx.png, &ctx.info);
    if (!ok) {
        // A failed write can leave part of a file in out, so it is emptied.
        out->clear();
        *error = ctx.error;
    }
    return ok;
}

// Unlike in encodePng, out is touched only on success. jpegEmitMessage records warnings here too,
// but they do not fail a save.
bool encodeJpeg(const unsigned char* pixels, int width, int height, int channels, int quality,
                std::vector<unsigned char>* out, std::string* error) {
    if (!pixels || width <= 0 || height <= 0 || (channels != 1 && channels != 3)) {
        *error = "nothing to save";
        return false;
    }
    JpegWriteContext ctx;
    std::memset(&ctx.cinfo, 0, sizeof ctx.cinfo);
    ctx.cinfo.err = jpeg_std_error(&ctx.err.mgr);
    ctx.err.mgr.error_exit = jpegErrorExit;
    ctx.err.mgr.emit_message = jpegEmitMessage;
    bool ok = jpegWrite(&ctx, pixels, width, height, channels, quality);
    if (ok) out->assign(ctx.buffer, ctx.buffer + ctx.size);
    if (ctx.created) jpeg_destroy_compress(&ctx.cinfo);
    std::free(ctx.buffer);
    if (!ok) *error = ctx.err.message;
    return ok;
}

}  // namespace lace::codec
