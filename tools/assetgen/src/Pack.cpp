/*
 * Turns manifest rows into Items, matches their paths to drawing rules and writes the results to
 * disk. readManifest passes a row's size column to parseSizes, which sets the texel fields only
 * when the row gives finer pixels, and the pixel-scale functions pick their items by those fields.
 * notePixelScales fills the map that pixelScaleOfFile searches, so it has to run first. The
 * writers stand apart from this and share no state.
 */
#include "Pack.h"

#include <cstddef>
#include <cstdio>
// jpeglib needs size_t and FILE declared first.
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace assetgen {

namespace {
// A dash leaves both sides 0, and a question mark frees the width alone: ?x40 gives 0 and 40. stoi
// throws on text that is no number or doesn't fit an int, which the catch turns into false.
bool parseSize(const std::string& s, int& w, int& h) {
    w = h = 0;
    if (s == "-") return true;
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    const std::string a = s.substr(0, x), b = s.substr(x + 1);
    try {
        size_t used = 0;
        if (a != "?") w = std::stoi(a);
        h = std::stoi(b, &used);
        if (used != b.size()) return false;
    } catch (...) {
        return false;
    }
    return h > 0 && w >= 0;
}

// "WxH" or "WxH:TWxTH": a finer picture has a fixed design size and the same scale both ways.
bool parseSizes(const std::string& s, Item& it) {
    const auto colon = s.find(':');
    if (colon == std::string::npos) return parseSize(s, it.width, it.height);
    if (!parseSize(s.substr(0, colon), it.width, it.height) ||
        !parseSize(s.substr(colon + 1), it.texelsWide, it.texelsHigh))
        return false;
    // Cross-multiplying compares the two scales exactly: 100x50:200x100 passes because 200 * 50
    // equals 100 * 100. The products are widened first as they may overflow an int, and a free
    // width is refused because pixelScale divides by it.
    return it.width > 0 && it.texelsWide > 0 &&
           static_cast<long long>(it.texelsWide) * it.height ==
               static_cast<long long>(it.texelsHigh) * it.width;
}

// No lock guards this map, so threads may look scales up only once the noting is done.
std::map<std::string, double> g_fileScales;

// Gives the shortest text, from 6 digits up, that reads back as the same double: 1.5 stops at
// once, 4/3 needs all 17 digits, which are enough for any finite double.
std::string number(double v) {
    char buf[32];
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}
}  // namespace

std::string pixelScalesPlist(const std::vector<Item>& items) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const Item& it : items) {
        if (!it.texelsWide) continue;
        const std::string path = it.folder == "." ? it.path : it.folder + "/" + it.path;
        out += "\t<key>" + path + "</key>\n\t<real>" + number(it.pixelScale()) + "</real>\n";
    }
    return out + "</dict>\n</plist>\n";
}

void notePixelScales(const std::vector<Item>& items, const std::string& root) {
    for (const Item& it : items)
        if (it.texelsWide) g_fileScales[it.file(root)] = it.pixelScale();
}

double pixelScaleOfFile(const std::string& file) {
    // The match is on the exact string, so callers need the spelling Item::file builds from the
    // same root, including "/./" for the folder ".".
    auto at = g_fileScales.find(file);
    return at == g_fileScales.end() ? 1 : at->second;
}

// Rows are appended to items, and those read before a malformed row stay there when it returns
// false.
bool readManifest(const std::string& path, std::vector<Item>& items, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The first line is skipped unread as the header; blank lines still count, so errors name
        // the file's real line.
        if (lineNo == 1 || line.empty()) continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t'))
            cols.push_back(col);
        Item it;
        if (cols.size() < 4 || !parseSizes(cols[3], it)) {
            error = path + ":" + std::to_string(lineNo) + ": malformed row";
            return false;
        }
        it.path = cols[0];
        it.folder = cols[1];
        it.kind = cols[2];
        it.notes = cols.size() > 4 ? cols[4] : "";
        items.push_back(it);
    }
    return true;
}

void Registry::add(const std::string& pattern, DrawFn fn) {
    // Order is priority, since find stops at the first match. An invalid pattern throws
    // std::regex_error here.
    _rules.push_back({std::regex(pattern), std::move(fn)});
}

// The pointer refers into _rules, so a later add may invalidate it. Without a match nums keeps its
// old contents.
const DrawFn* Registry::find(const std::string& path, std::vector<int>& nums) const {
    for (const Rule& r : _rules) {
        std::smatch m;
        if (std::regex_match(path, m, r.re)) {
            nums.clear();
            for (size_t i = 1; i < m.size(); ++i) {
                const std::string g = m[i].str();
                // A group that took no part pushes 0, keeping later numbers at their positions.
                nums.push_back(g.empty() ? 0 : std::atoi(g.c_str()));
            }
            return &r.fn;
        }
    }
    return nullptr;
}

bool writePng(cairo_surface_t* s, const std::string& path) {
    cairo_surface_flush(s);
    return cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool writeJpeg(cairo_surface_t* s, const std::string& path, int quality) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The standard handler exits the process on a fatal libjpeg error, so false covers only
    // opening and closing the file.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on the colour space set above and reset the quality, hence this order.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (c.next_scanline < c.image_height) {
        const auto* px = reinterpret_cast<const uint32_t*>(data + c.next_scanline * stride);
        for (int x = 0; x < w; ++x) {
            // Backgrounds are opaque; anything transparent is composed over white.
            const uint32_t p = px[x];
            const unsigned a = p >> 24;
            // Cairo's colours are premultiplied by alpha, so adding 255 - a is the whole blend:
            // half-transparent red (a 128, red 128) becomes 255, 127, 127.
            row[x * 3 + 0] = static_cast<unsigned char>(((p >> 16) & 255) + (255 - a));
            row[x * 3 + 1] = static_cast<unsigned char>(((p >> 8) & 255) + (255 - a));
            row[x * 3 + 2] = static_cast<unsigned char>((p & 255) + (255 - a));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Closing flushes the last buffered bytes, so its result counts too.
    return std::fclose(f) == 0;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary);
    // An empty source makes this return false, because inserting no characters sets failbit.
    out << in.rdbuf();
    return static_cast<bool>(out);
}

}  // namespace assetgen
