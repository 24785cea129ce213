// Saving the game's own pictures as PNG: zlib level and PNG filter chosen by measurement.
//
// The pictures are made the way the game makes them, from the asset pack: the dressed bride
// and groom and a skipped figure's default picture (Woman/Man::saveHuman, 637 x 913 and
// 229 x 913, alpha), the made-up face (118 x 147), a cake over transparency at the real
// design size, a 717 x 624 card, and a favorite (the church with the couple, cake and card
// at the visible size, 768 x 1365 on the phone, no alpha) with its 0.27 thumbnail (207 x 368). Each candidate setting encodes all
// of them; the report gives its time against the zlib level-1 floor (deflating the raw rows
// at level 1, no PNG filtering: the least any encoder must do), its size against the
// smallest any candidate reaches, and picks the fastest at most 5% bigger than that
// smallest. The engine's own setting (codec::fastPngSettings) and libpng's defaults are
// candidates too.
//
// Reading: every picture of the asset pack decoded as the game loads it (Image, which
// premultiplies), from its PNG and from the lossless WebP the web pack holds instead.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BenchStage.h"
#include "FigurePicture.h"
#include "GameData.h"
#include "Man.h"
#include "Woman.h"
#include "framework/VisibleRect.h"
#include "lace/lace.h"
#include "lace/platform/ImageCodec.h"
#include "webp-pack/WebpLossless.h"

namespace {

// Rows are packed without padding, so a filled picture holds width * height * channels bytes.
// Empty bytes mean the picture could not be made, which is what pictures() tests for at its end.
struct Picture {
    std::string name;
    int width = 0, height = 0, channels = 4;
    std::vector<unsigned char> bytes;  // what the save hands the encoder: straight RGBA or RGB
};

// As Image::saveToFile prepares an image for the encoder.
Picture prepared(const std::string& name, lace::Image* image, bool alpha) {
    Picture p;
    p.name = name;
    if (!image) return p;
    p.width = image->getWidth();
    p.height = image->getHeight();
    p.channels = alpha ? 4 : 3;
    const size_t count = size_t(p.width) * size_t(p.height);
    const unsigned char* src = image->getData();
    if (alpha) {
        // The pixels are copied before they are un-premultiplied in place, so the image keeps its
        // own data. The cake and card images depend on this, because they are made into textures
        // afterwards.
        p.bytes.assign(src, src + count * 4);
        if (image->hasPremultipliedAlpha()) lace::Image::unpremultiplyPixels(p.bytes.data(), count);
    } else {
        // The picture as it shows over black: premultiplied colour as it is.
        p.bytes.resize(count * 3);
        // Every fourth source byte, the alpha, is dropped: the red of pixel 1 moves from src[4] to
        // bytes[3].
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c)
                p.bytes[i * 3 + c] = src[i * 4 + c];
    }
    return p;
}

lace::Sprite* placed(lace::Node* parent, const std::string& file, float x, float y,
                     float scale = 1) {
    lace::Sprite* s = lace::Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(x, y);
    s->setScale(scale);
    parent->addChild(s);
    return s;
}

// The caller owns the returned image and has to adopt or release it; null means there was no
// render target.
lace::Image* rendered(lace::Node* node, int w, int h) {
    lace::RenderTexture* target = FigurePicture::render(node, w, h);
    return target ? target->newImage() : nullptr;
}

// On success the caller owns the image. On failure it is released here and null is returned, which
// prepared() turns into a picture without bytes.
lace::Image* fromFile(const std::string& path) {
    auto* image = new lace::Image();
    if (!image->initWithImageFile(path)) {
        image->release();
        return nullptr;
    }
    return image;
}

// The game's pictures, made once on the stage.
const std::vector<Picture>& pictures() {
    static std::vector<Picture> made = [] {
        std::vector<Picture> out;
        if (!openStage()) return out;
        const lace::Size& real = VisibleRect::getRealDesignSize();
        auto* files = lace::FileUtils::getInstance();
        files->addSearchPath("images/cake/category/category");
        const std::string data = scratchFolder("bench_image");
        if (!files->setWritablePath(data)) return out;
        const std::string dir = files->getWritablePath();
        lace::Scene* scene = lace::Scene::create();
        lace::Director::getInstance()->runWithScene(scene);

        GameData::clearData();
        GameData::setHuman(0);
        Woman* bride = Woman::create();
        scene->addChild(bride);
        bride->changeCloth(3);
        bride->changeHair(1);
        bride->changeVeil(1);
        bride->changeNeck(1);
        bride->changeGlove(1);
        bride->saveHuman();
        lace::RefPtr<lace::Image> brideImage = lace::adopt(fromFile(dir + "womanCache.png"));
        out.push_back(prepared("bride", brideImage.get(), true));
        GameData::setHuman(2);
        Man* groom = Man::create();
        scene->addChild(groom);
        groom->changeCloth(4);
        groom->changeHair(1);
        groom->changeBrooch(1);
        groom->changeShoose(1);
        groom->saveHuman();
        lace::RefPtr<lace::Image> groomImage = lace::adopt(fromFile(dir + "manCache.png"));
        out.push_back(prepared("groom", groomImage.get(), true));
        GameData::setHuman(1);
        GameData::saveHumanPicture();
        lace::RefPtr<lace::Image> skipped = lace::adopt(fromFile(dir + "womanCache.png"));
        out.push_back(prepared("default bride", skipped.get(), true));

        lace::Node* faceLayer = lace::Node::create();
        placed(faceLayer, "famale face/head0_1.png", 258, 321);
        lace::RenderTexture* snapshot = FigurePicture::render(faceLayer, 516, 642);
        if (!FigurePicture::writeFace(snapshot, "womanFaceCache.png"))
            std::fprintf(stderr, "bench_image: the face picture is not written\n");
        lace::RefPtr<lace::Image> face = lace::adopt(fromFile(dir + "womanFaceCache.png"));
        out.push_back(prepared("face", face.get(), true));

        const int w = static_cast<int>(real.width), h = static_cast<int>(real.height);
        lace::Node* cake = lace::Node::create();
        placed(cake, "cake_stand0.png", w / 2.0f, h * 0.35f);
        placed(cake, "cake0.png", w / 2.0f, h * 0.5f);
        for (int i = 0; i < 6; ++i)
            placed(cake, "extra/extra" + std::to_string(i * 3) + ".png", w * (0.3f + 0.08f * i),
                   h * (0.45f + 0.03f * (i % 3)));
        lace::RefPtr<lace::Image> cakeImage = lace::adopt(rendered(cake, w, h));
        out.push_back(prepared("cake", cakeImage.get(), true));

        lace::Node* card = lace::Node::create();
        placed(card, "card0.png", 358.5f, 312);
        for (int i = 0; i < 4; ++i)
            placed(card, "stickers/sticker" + std::to_string(i * 5) + ".png", 150.0f + 140 * i,
                   200.0f + 60 * (i % 2));
        lace::RefPtr<lace::Image> cardImage = lace::adopt(rendered(card, 717, 624));
        out.push_back(prepared("card", cardImage.get(), true));

        lace::Node* church = lace::Node::create();
        placed(church, "weddingbk.jpg", w / 2.0f, h / 2.0f);
        placed(church, dir + "womanCache.png", w * 0.38f, h * 0.4f);
        placed(church, dir + "manCache.png", w * 0.62f, h * 0.4f);
        if (lace::Sprite* s = lace::Sprite::createWithTexture(
                lace::Texture2D::createWithImage(cakeImage.get()))) {
            s->setScale(0.3f);
            s->setPosition(w * 0.15f, h * 0.25f);
            church->addChild(s);
        }
        if (lace::Sprite* s = lace::Sprite::createWithTexture(
                lace::Texture2D::createWithImage(cardImage.get()))) {
            s->setScale(0.3f);
            s->setPosition(w * 0.85f, h * 0.25f);
            church->addChild(s);
        }
        // A favorite is the visible part of the frame (768 x 1365 on the phone), its thumbnail
        // that at the ceremony's 0.27 (207 x 368), as the ceremony sizes them.
        const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
        const int fw = static_cast<int>(visible.width), fh = static_cast<int>(visible.height);
        church->setPosition((fw - w) / 2.0f, (fh - h) / 2.0f);
        lace::RefPtr<lace::Image> favorite = lace::adopt(rendered(church, fw, fh));
        out.push_back(prepared("favorite", favorite.get(), false));
        church->setScale(0.27f);
        church->setAnchorPoint(lace::Vec2::ZERO);
        church->setPosition((fw - w) / 2.0f * 0.27f, (fh - h) / 2.0f * 0.27f);
        lace::RefPtr<lace::Image> thumb = lace::adopt(rendered(
            church, static_cast<int>(fw * 0.27f), static_cast<int>(fh * 0.27f)));
        out.push_back(prepared("favorite thumbnail", thumb.get(), false));
        lace::AutoreleasePool::getInstance().clear();
        std::filesystem::remove_all(data);
        for (const Picture& p : out)
            if (p.bytes.empty()) return std::vector<Picture>();
        return out;
    }();
    return made;
}

// The name is also the key under which BM_PngSave stores its result and report() finds it, so no
// two candidates may share one.
struct Candidate {
    std::string name;
    lace::codec::PngSettings settings;
};

// The order matters, because BM_PngSave picks a candidate by its index. Eight levels times five
// filters give 40, the filtered strategy adds 3 and the last two make 45, so the indices run from
// 0 to 44. Index 7, for example, is level 2 with paeth. Adding or removing an entry means changing
// the DenseRange too.
std::vector<Candidate> candidates() {
    std::vector<Candidate> out;
    // A mask with a single filter fixes it for the rows; with several, libpng chooses one for each
    // row by a heuristic, which costs time during encoding.
    const struct {
        const char* name;
        int mask;
    } filters[] = {{"none", PNG_FILTER_NONE},
                   {"up", PNG_FILTER_UP},
                   {"paeth", PNG_FILTER_PAETH},
                   {"none+up+paeth", PNG_FILTER_NONE | PNG_FILTER_UP | PNG_FILTER_PAETH},
                   {"adaptive", PNG_ALL_FILTERS}};
    for (int level : {1, 2, 3, 4, 5, 6, 7, 9}) {
        for (const auto& f : filters) {
            Candidate c;
            c.name = "level " + std::to_string(level) + ", " + f.name;
            c.settings.level = level;
            c.settings.filters = f.mask;
            c.settings.bufferSize = 1 << 16;
            out.push_back(c);
        }
    }
    for (int level : {4, 5, 6}) {
        Candidate c;
        c.name = "level " + std::to_string(level) + ", adaptive, filtered";
        c.settings.level = level;
        c.settings.filters = PNG_ALL_FILTERS;
        // Z_FILTERED makes zlib lean more on Huffman coding and less on string matching, which is
        // meant for the small, scattered values that PNG filters produce.
        c.settings.strategy = Z_FILTERED;
        c.settings.bufferSize = 1 << 16;
        out.push_back(c);
    }
    out.push_back({"engine's choice", lace::codec::fastPngSettings()});
    out.push_back({"libpng defaults", lace::codec::libraryDefaultPngSettings()});
    return out;
}

// Both values describe one pass over all the pictures: the mean time and the total encoded size.
struct Result {
    double ms = 0;
    double bytes = 0;
};
// The library may call a benchmark several times while it searches for an iteration count. Each
// call overwrites its entry, so the last one is what report() sees.
std::map<std::string, Result>& results() {
    static std::map<std::string, Result> r;
    return r;
}

// A steady clock cannot jump when the system time is adjusted. The benchmarks time themselves with
// it because report() needs the means after the library has finished.
double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Deflating the raw rows at level 1: what any PNG save costs at the least.
void BM_ZlibLevel1Floor(benchmark::State& state) {
    const auto& all = pictures();
    if (all.empty()) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    double bytes = 0, ms = 0;
    for (auto _ : state) {
        double start = nowMs();
        // The size starts again in each iteration while ms keeps adding up. Three iterations of 20
        // ms leave ms at 60, stored as 20, and bytes at the size of one pass.
        bytes = 0;
        for (const Picture& p : all) {
            // compressBound gives the worst-case size, so the buffer is large enough. compress2
            // takes size as the capacity and replaces it with the length written.
            uLongf size = compressBound(p.bytes.size());
            std::vector<unsigned char> out(size);
            compress2(out.data(), &size, p.bytes.data(), p.bytes.size(), 1);
            bytes += double(size);
        }
        ms += nowMs() - start;
    }
    results()["zlib level 1 floor"] = {ms / double(state.iterations()), bytes};
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_ZlibLevel1Floor)->Unit(benchmark::kMillisecond);

void BM_PngSave(benchmark::State& state) {
    const auto& all = pictures();
    if (all.empty()) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    // Copied, not referenced, because the vector returned by candidates() is gone at the end of
    // this statement.
    const Candidate c = candidates()[static_cast<size_t>(state.range(0))];
    state.SetLabel(c.name);
    double bytes = 0, ms = 0;
    std::vector<unsigned char> out;
    std::string error;
    for (auto _ : state) {
        double start = nowMs();
        bytes = 0;
        for (const Picture& p : all) {
            if (!lace::codec::encodePng(p.bytes.data(), p.width, p.height, p.channels, c.settings,
                                        &out, &error)) {
                // Returning here stores no result, so report() leaves this candidate out instead
                // of showing a partial total.
                state.SkipWithError(error.c_str());
                return;
            }
            bytes += double(out.size());
        }
        ms += nowMs() - start;
    }
    results()[c.name] = {ms / double(state.iterations()), bytes};
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_PngSave)->DenseRange(0, 44)->Unit(benchmark::kMillisecond);

// The whole save as the game does it: a premultiplied image, un-premultiplied, encoded and
// written atomically (fsync included), for the bride's figure.
void BM_ImageSaveToFile(benchmark::State& state) {
    const auto& all = pictures();
    if (all.empty()) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    const Picture& bride = all[0];
    std::vector<unsigned char> px = bride.bytes;
    lace::Image::premultiplyPixels(px.data(), size_t(bride.width) * bride.height);
    lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
    if (!image->initWithRawData(px.data(), bride.width, bride.height, true)) {
        state.SkipWithError("the bride's picture cannot be made");
        return;
    }
    // A folder of this run's own: two runs at once must not write one file.
    const std::string folder = scratchFolder("bench_image_save");
    const std::string path = folder + "/bride.png";
    bool saved = true;
    for (auto _ : state) {
        if (!image->saveToFile(path, false)) {
            state.SkipWithError("save failed");
            saved = false;
            break;
        }
    }
    if (saved) state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImageSaveToFile)->Unit(benchmark::kMillisecond);

// The pack's pictures as files: their PNG bytes and the web pack's WebP of each.
struct PackFiles {
    std::vector<std::vector<unsigned char>> png, webp;
};

const PackFiles& packFiles() {
    static const PackFiles files = [] {
        PackFiles f;
        namespace fs = std::filesystem;
        for (const auto& e : fs::recursive_directory_iterator(ORVANTA_RESOURCES_DIR)) {
            if (!e.is_regular_file() || e.path().extension() != ".png") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), {});
            std::vector<unsigned char> rgba, webp;
            int w = 0, h = 0;
            std::string error;
            if (!lace::codec::decodePng(png.data(), png.size(), &rgba, &w, &h, &error) ||
                !webppack::encodeLossless(rgba.data(), w, h, &webp))
                continue;
            f.png.push_back(std::move(png));
            f.webp.push_back(std::move(webp));
        }
        return f;
    }();
    return files;
}

// Arg 0: from PNG, 1: from WebP. Time is for the whole pack; us_per_picture the mean.
void BM_PackDecode(benchmark::State& state) {
    const PackFiles& files = packFiles();
    const auto& all = state.range(0) ? files.webp : files.png;
    if (all.empty()) {
        state.SkipWithError("no pictures in the asset pack (build the assets target)");
        return;
    }
    size_t bytes = 0, pixels = 0;
    for (const auto& f : all)
        bytes += f.size();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pixels = 0;
        for (const auto& f : all) {
            lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
            if (!image->initWithImageData(f.data(), f.size())) {
                state.SkipWithError("a picture did not decode");
                return;
            }
            pixels += size_t(image->getWidth()) * size_t(image->getHeight());
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetLabel(state.range(0) ? "webp" : "png");
    state.counters["pictures"] = double(all.size());
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["us_per_picture"] =
        seconds * 1e6 / double(state.iterations()) / double(all.size());
    state.counters["Mpixels"] = double(pixels) / 1e6;
}
BENCHMARK(BM_PackDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void report() {
    const auto& r = results();
    auto floor = r.find("zlib level 1 floor");
    if (floor == r.end() || r.size() < 3) return;
    double best = 1e300;
    for (const auto& [name, res] : r)
        if (name != floor->first) best = std::min(best, res.bytes);
    std::string pick;
    double pickMs = 1e300;
    for (const auto& [name, res] : r) {
        if (name == floor->first || res.bytes > best * 1.05) continue;
        if (res.ms < pickMs) pickMs = res.ms, pick = name;
    }
    std::printf("\nPNG save of the game's pictures (%zu of them), per candidate:\n",
                pictures().size());
    std::printf("%-30s %9s %11s %9s %9s\n", "setting", "ms", "bytes", "size/best", "time/floor");
    for (const auto& c : candidates()) {
        auto it = r.find(c.name);
        if (it == r.end()) continue;
        std::printf("%-30s %9.2f %11.0f %9.3f %9.2f%s\n", c.name.c_str(), it->second.ms,
                    it->second.bytes, it->second.bytes / best, it->second.ms / floor->second.ms,
                    c.name == pick ? "  <- fastest within 5% of the smallest" : "");
    }
    std::printf("%-30s %9.2f %11.0f %9.3f %9.2f\n", floor->first.c_str(), floor->second.ms,
                floor->second.bytes, floor->second.bytes / best, 1.0);
    // Per picture: bytes of the smallest candidate, and of the pick, the engine's choice and
    // level 1 without a filter (the fastest), relative to it.
    std::printf("\n%-20s %6s %6s %6s %9s %6s %6s %6s\n", "picture", "width", "height", "alpha",
                "smallest", "pick", "engine", "level1");
    std::vector<unsigned char> out;
    std::string error;
    for (const Picture& p : pictures()) {
        // Not a number (shown as nan) for a picture that does not encode.
        auto size = [&](const lace::codec::PngSettings& settings) {
            if (!lace::codec::encodePng(p.bytes.data(), p.width, p.height, p.channels, settings,
                                        &out, &error)) {
                std::fprintf(stderr, "bench_image: cannot encode %s: %s\n", p.name.c_str(),
                             error.c_str());
                return std::nan("");
            }
            return double(out.size());
        };
        double smallest = 1e300, picked = 0;
        for (const auto& c : candidates()) {
            double b = size(c.settings);
            smallest = std::min(smallest, b);
            if (c.name == pick) picked = b;
        }
        lace::codec::PngSettings fastest;
        fastest.level = 1;
        fastest.filters = PNG_FILTER_NONE;
        std::printf("%-20s %6d %6d %6s %9.0f %6.3f %6.3f %6.3f\n", p.name.c_str(), p.width,
                    p.height, p.channels == 4 ? "yes" : "no", smallest, picked / smallest,
                    size(lace::codec::fastPngSettings()) / smallest, size(fastest) / smallest);
    }
}

}  // namespace

// Written out because report() has to run between the benchmarks and the shutdown. Initialize
// takes the library's own flags out of argv, so whatever is left over is reported and ends the
// program with 1.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    report();
    benchmark::Shutdown();
    return 0;
}
