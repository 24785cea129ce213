#include "StraightPng.h"

#include <png.h>

#include <cstdio>

#include "lace/lace.h"

namespace {

// libpng requires that its error handler does not return, hence the jump; the message is copied
// first.
void pngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message;
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to stderr.
void pngWarning(png_structp, png_const_charp) {}

}  // namespace

bool readStraightPng(const std::string& path, StraightPicture& picture, std::string& error) {
    picture = StraightPicture();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open";
        return false;
    }
    const bool ok = readStraightPng(file, picture, error);
    std::fclose(file);
    return ok;
}

bool readStraightPng(FILE* file, StraightPicture& picture, std::string& error) {
    picture = StraightPicture();
    unsigned char signature[8];
    if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // The destroy call accepts a null png, so one branch covers failure of either create call.
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    // Nothing with a destructor is created below this point in this frame except through
    // `picture`, which lives in the caller.
    if (setjmp(png_jmpbuf(png))) {
        // Reached by the jump from pngError, with error already filled; resetting picture drops
        // any rows decoded so far.
        png_destroy_read_struct(&png, &info, nullptr);
        picture = StraightPicture();
        return false;
    }
    png_init_io(png, file);
    // The signature check has already consumed these 8 bytes, so libpng must not look for them
    // again.
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, lace::Image::kMaxSide, lace::Image::kMaxSide);
    // Pixels and transparency are all the tool needs; any other chunk is skipped unread, as
    // the engine's reader does, so a chunk claiming gigabytes is never allocated.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    // Keeps the high byte of each 16-bit sample: 0x12FF becomes 0x12.
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // png_set_expand turns a tRNS chunk into alpha, so opaque filler is added only when the file
    // has neither an alpha channel nor that chunk.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Refused before anything is allocated for it.
    if (!lace::Image::isSizeAllowed(width, height)) png_error(png, "picture too large");
    // The buffer offsets below rely on four bytes per pixel: a width of 3 must give rows of 12
    // bytes.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        png_error(png, "unexpected pixel layout");
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgba.resize(static_cast<size_t>(width) * height * 4);
    // Row by row, so that no row table of our own is skipped by a longjmp.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            // An interlaced picture visits each row once per pass and libpng merges new pixels
            // into those already there, so the buffer must persist between passes.
            png_read_row(png, picture.rgba.data() + static_cast<size_t>(y) * width * 4, nullptr);
        }
    }
    // Reads on to the end chunk, so a file cut off after its last row still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

bool encodeRows(const StraightPicture& picture, std::vector<unsigned char>& out,
                std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    std::vector<png_bytep> rows(picture.height);
    for (int y = 0; y < picture.height; ++y) {
        rows[y] =
            const_cast<png_bytep>(picture.rgba.data()) + static_cast<size_t>(y) * picture.width * 4;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeStraightPng(const std::string& path, const StraightPicture& picture, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
        error = "empty picture";
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!encodeRows(picture, bytes, error)) return false;
    // The game's own atomic write: a temporary name of this run's own, made exclusively (a
    // link in its place is never followed), synced, then renamed over the target. Its log
    // line says which step failed.
    std::string reason;
    const int id = lace::Log::addObserver([&](const std::string& line) { reason = line; });
    const bool ok = lace::FileUtils::getInstance()->writeDataToFile(bytes, path);
    lace::Log::removeObserver(id);
    if (!ok) {
        const size_t open = reason.rfind(" ("), close = reason.rfind(')');
        error = open != std::string::npos && close > open ? reason.substr(open + 2, close - open - 2)
                                                          : "write failed";
    }
    return ok;
}
