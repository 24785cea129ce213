// Review sheets: contact sheets (every picture of a folder with its name under it, on a
// checkerboard so that transparency shows) and assembly sheets that put the pieces
// together at the positions the game uses.
#include <cstddef>
#include <cstdio>
// jpeglib needs size_t and FILE declared first.
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "Pack.h"
#include "Sheets.h"

namespace assetgen {

namespace {
// Picks the decoder from the last four characters: ".jpg", in lower case, goes to libjpeg, any
// other name to cairo's PNG loader. A JPEG that can't be opened or a PNG that cairo rejects comes
// back as a 1x1 surface, so callers always have something to measure and draw.
Surface readPicture(const std::string& file) {
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0) {
        FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) return makeSurface(1, 1);
        jpeg_decompress_struct c;
        jpeg_error_mgr err;
        c.err = jpeg_std_error(&err);
        jpeg_create_decompress(&c);
        jpeg_stdio_src(&c, f);
        jpeg_read_header(&c, TRUE);
        // Has to come after jpeg_read_header, which sets the default, and before
        // jpeg_start_decompress. RGB output is what makes three bytes per pixel right for the row
        // buffer.
        c.out_color_space = JCS_RGB;
        jpeg_start_decompress(&c);
        // output_width and output_height are filled in by jpeg_start_decompress, so the surface
        // can't be made sooner.
        Surface s =
            makeSurface(static_cast<int>(c.output_width), static_cast<int>(c.output_height));
        unsigned char* data = cairo_image_surface_get_data(s.get());
        const int stride = cairo_image_surface_get_stride(s.get());
        std::vector<unsigned char> row(c.output_width * 3);
        while (c.output_scanline < c.output_height) {
            // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
            const unsigned y = c.output_scanline;
            JSAMPROW r = row.data();
            jpeg_read_scanlines(&c, &r, 1);
            // The stride counts bytes and may include padding, so the row is found in bytes before
            // the cast to 32-bit pixels. Bytes 10 20 30 (hex) then become 0xff102030, fully
            // opaque.
            auto* px = reinterpret_cast<uint32_t*>(data + y * stride);
            for (unsigned x = 0; x < c.output_width; ++x)
                px[x] = 0xff000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
        }
        jpeg_finish_decompress(&c);
        jpeg_destroy_decompress(&c);
        std::fclose(f);
        // The pixels were written behind cairo's back; this makes it drop anything it cached for
        // the surface.
        cairo_surface_mark_dirty(s.get());
        return s;
    }
    Surface s(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return makeSurface(1, 1);
    return s;
}
}  // namespace

Surface loadPicture(const std::string& file) {
    Surface s = readPicture(file);
    // A finer picture is placed and measured at its design size, as the game shows it.
    if (const double k = pixelScaleOfFile(file); k != 1) cairo_surface_set_device_scale(s.get(), k, k);
    return s;
}

// Fills the whole area light, then paints alternate cells darker, odd rows starting one cell in.
// The cell size must be above zero, or the loops never reach the edge.
void checkerboard(Pen& p, double x, double y, double w, double h, double cell) {
    p.rect(x, y, w, h);
    p.flat({0.95, 0.95, 0.95});
    for (int j = 0; j * cell < h; ++j)
        for (int i = (j % 2); i * cell < w; i += 2) {
            // Cells at the right and bottom are cut to the area: at width 172 and cell 12, the one
            // starting at 168 is 4 wide.
            p.rect(x + i * cell, y + j * cell, std::min(cell, w - i * cell),
                   std::min(cell, h - j * cell));
            p.flat({0.86, 0.86, 0.88});
        }
}

namespace {

void contactSheet(const std::vector<const Item*>& items, const std::string& root,
                  const std::string& file, const std::string& title) {
    const int cols = 8, cell = 180, label = 34, head = 50;
    // Rounds up, so 9 items take (9 + 7) / 8 = 2 rows.
    const int rows = static_cast<int>((items.size() + cols - 1) / cols);
    Surface sheet = makeSurface(cols * cell, head + rows * (cell + label));
    Pen p(sheet);
    p.rect(0, 0, cols * cell, head + rows * (cell + label));
    p.flat({1, 1, 1});
    p.text(title, cols * cell / 2.0, head / 2.0, 26, {0.35, 0.25, 0.4});
    for (size_t i = 0; i < items.size(); ++i) {
        // Item 10 lands in column 2, row 1: cx = 360, cy = 50 + 214 = 264.
        const int cx = static_cast<int>(i % cols) * cell,
                  cy = head + static_cast<int>(i / cols) * (cell + label);
        checkerboard(p, cx + 4, cy + 4, cell - 8, cell - 8, 12);
        Surface pic = loadPicture(items[i]->file(root));
        const int w = widthOf(pic), h = heightOf(pic);
        // Shrinks to fit 168 units but never enlarges. A 360x180 picture gets k = 0.467, is drawn
        // 168x84 and sits 6 from the left and 48 from the top of its cell.
        const double k = std::min(1.0, (cell - 12.0) / std::max(w, h));
        blit(p, pic.get(), cx + (cell - w * k) / 2, cy + (cell - h * k) / 2, k);
        std::string name = items[i]->path;
        const auto slash = name.rfind('/');
        if (slash != std::string::npos) name = name.substr(slash + 1);
        p.text(name, cx + cell / 2.0, cy + cell + 8, 13, {0.2, 0.2, 0.25}, false);
        // Shows the size from before the shrinking by k.
        p.text(std::to_string(w) + "x" + std::to_string(h), cx + cell / 2.0, cy + cell + 24, 11,
               {0.5, 0.5, 0.55}, false);
    }
    writePng(sheet.get(), file);
}

}  // namespace

void writeSheets(const std::vector<Item>& items, const std::string& root, const std::string& dir,
                 unsigned threads) {
    std::vector<std::function<void()>> jobs;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::map<std::string, std::vector<const Item*>> byFolder;
    for (const Item& it : items)
        if (it.kind == "picture") {
            // Groups by folder plus the first directory of the path: folder "a" with path "b/c/d"
            // joins "a/b", while a path without a slash stays in "a".
            std::string group = it.folder;
            const auto slash = it.path.find('/');
            if (slash != std::string::npos) group += "/" + it.path.substr(0, slash);
            byFolder[group].push_back(&it);
        }
    for (const auto& [group, list] : byFolder) {
        std::string name = group;
        // The group becomes part of a file name, where a slash would point into a subdirectory.
        std::replace(name.begin(), name.end(), '/', '_');
        std::replace(name.begin(), name.end(), ' ', '-');
        const size_t page = 64;
        for (size_t s = 0; s < list.size(); s += page) {
            std::vector<const Item*> part(
                list.begin() + static_cast<long>(s),
                list.begin() + static_cast<long>(std::min(list.size(), s + page)));
            // Pages are numbered from 1 once a group exceeds 64: 130 pictures give "-1", "-2" and
            // "-3", the last holding 2, while exactly 64 give one sheet without a suffix.
            const std::string suffix = list.size() > page ? "-" + std::to_string(s / page + 1) : "";
            const std::string file = dir + "/contact-" + name + suffix + ".png",
                              title = group + suffix;
            // The page's list and names are copied because they end with this loop pass. The root
            // reference and the item pointers stay valid, as the jobs finish before this function
            // returns.
            jobs.push_back([part, &root, file, title] { contactSheet(part, root, file, title); });
        }
    }
    for (auto& job : assemblySheetJobs(root, dir))
        jobs.push_back(std::move(job));
    // each sheet is drawn on its own surface: they share nothing but the pack they read
    std::atomic<size_t> next{0};
    // fetch_add hands each index to one worker, so no job runs twice. The job list must be
    // complete by now, since workers read it without a lock.
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
            jobs[i]();
    };
    // The calling thread works too: threads = 4 starts 3 more, and 0 or 1 starts none.
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::max(1u, threads); ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
}

}  // namespace assetgen
