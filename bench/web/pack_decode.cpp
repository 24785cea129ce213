// The web pack's pictures decoded in wasm as the page decodes them (Image, which
// premultiplies): each picture from its PNG and from the pack's WebP, best of a few rounds.
// Built by hand (cmake --build build-web --target pack_decode) and run under node:
//   node --no-experimental-fetch build-web/pack_decode.js PNG_DIR WEBP_DIR LIST
// LIST names the pictures (one a line), the same paths under both folders.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lace/lace.h"

namespace {

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Seconds for one decode of every picture, the best of `rounds`; -1 when one fails.
double decodeAll(const std::vector<std::vector<unsigned char>>& files, int rounds) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& f : files) {
            lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
            if (!image->initWithImageData(f.data(), f.size())) return -1;
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                            start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pack_decode PNG_DIR WEBP_DIR LIST\n");
        return 2;
    }
    std::vector<std::vector<unsigned char>> png, webp;
    size_t pngBytes = 0, webpBytes = 0;
    std::ifstream list(argv[3]);
    for (std::string name; std::getline(list, name);) {
        if (name.empty()) continue;
        png.push_back(readFile(std::string(argv[1]) + "/" + name));
        webp.push_back(readFile(std::string(argv[2]) + "/" + name));
        pngBytes += png.back().size();
        webpBytes += webp.back().size();
    }
    if (png.empty()) {
        std::fprintf(stderr, "pack_decode: no pictures in %s\n", argv[3]);
        return 1;
    }
    const double p = decodeAll(png, 3), w = decodeAll(webp, 3);
    if (p < 0 || w < 0) {
        std::fprintf(stderr, "pack_decode: a picture did not decode\n");
        return 1;
    }
    const double n = double(png.size());
    std::printf("%zu pictures\n", png.size());
    std::printf("png   %8.2f MB  %8.1f ms  %7.1f us a picture\n", pngBytes / 1e6, p * 1e3,
                p * 1e6 / n);
    std::printf("webp  %8.2f MB  %8.1f ms  %7.1f us a picture\n", webpBytes / 1e6, w * 1e3,
                w * 1e6 / n);
    return 0;
}
