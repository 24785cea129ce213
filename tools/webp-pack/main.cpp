// orvanta-webp-pack IN OUT LIST
// Writes each PNG named in LIST (paths under IN, one a line) to the same path under OUT as
// lossless WebP, under its own name: the engine reads a picture by its content, so the game
// asks for the same files. A picture whose WebP would not be smaller is copied as it is.
// Every WebP is decoded again by the engine's own reader and must give the PNG's pixels
// exactly, or the run fails: the pack must show what the native game shows.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "WebpLossless.h"
#include "lace/platform/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    size_t pngBytes = 0;
    size_t outBytes = 0;
    bool asWebp = false;
    std::string error;  // empty when written
};

bool readFile(const fs::path& path, std::vector<unsigned char>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const fs::path& path, const unsigned char* data, size_t size) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return bool(out.flush());
}

Result packOne(const fs::path& in, const fs::path& out) {
    Result r;
    std::vector<unsigned char> png;
    if (!readFile(in, &png)) {
        r.error = "cannot read";
        return r;
    }
    r.pngBytes = png.size();
    std::vector<unsigned char> rgba, webp, again;
    int w = 0, h = 0, w2 = 0, h2 = 0;
    std::string error;
    if (!lace::codec::decodePng(png.data(), png.size(), &rgba, &w, &h, &error)) {
        r.error = "not a picture the engine reads: " + error;
        return r;
    }
    if (!webppack::encodeLossless(rgba.data(), w, h, &webp)) {
        r.error = "the WebP encoder failed";
        return r;
    }
    if (!lace::codec::decodeWebp(webp.data(), webp.size(), &again, &w2, &h2, &error) || w2 != w ||
        h2 != h || again != rgba) {
        r.error = "its WebP does not decode to the same pixels";
        return r;
    }
    r.asWebp = webp.size() < png.size();
    const std::vector<unsigned char>& kept = r.asWebp ? webp : png;
    if (!writeFile(out, kept.data(), kept.size())) {
        r.error = "cannot write " + out.string();
        return r;
    }
    r.outBytes = kept.size();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: orvanta-webp-pack IN OUT LIST\n");
        return 2;
    }
    const fs::path in = argv[1], out = argv[2];
    std::vector<std::string> names;
    std::ifstream list(argv[3]);
    if (!list) {
        std::fprintf(stderr, "webp pack: cannot read %s\n", argv[3]);
        return 1;
    }
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) names.push_back(line);

    std::vector<Result> results(names.size());
    std::atomic<size_t> next{0};
    unsigned jobs = std::thread::hardware_concurrency();
    if (const char* env = std::getenv("ORVANTA_JOBS")) jobs = unsigned(std::atoi(env));
    jobs = std::max(1u, std::min<unsigned>(jobs, unsigned(names.size())));
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < names.size();)
                results[i] = packOne(in / names[i], out / names[i]);
        });
    for (auto& t : workers)
        t.join();

    size_t pngBytes = 0, outBytes = 0, webps = 0;
    int failed = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const Result& r = results[i];
        if (!r.error.empty()) {
            std::fprintf(stderr, "webp pack: %s: %s\n", names[i].c_str(), r.error.c_str());
            ++failed;
        }
        pngBytes += r.pngBytes;
        outBytes += r.outBytes;
        webps += r.asWebp;
    }
    if (failed) return 1;
    std::printf("webp pack: %zu of %zu pictures as WebP, %.2f MB -> %.2f MB\n", webps, names.size(),
                double(pngBytes) / 1e6, double(outBytes) / 1e6);
    return 0;
}
