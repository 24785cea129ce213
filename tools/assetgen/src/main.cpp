// assetgen: draws every file of the manifest into the resources folder.
//
// usage: assetgen --manifest FILE --out DIR [--sheets DIR] [--icons DIR] --font FILE
//                 --font-licence FILE [--threads N]
// --icons writes the program's icon as an icon theme lays it out: DIR/NxN/apps/orvanta.png.
// Exit status 0 when every file was written, 1 when any failed, 2 on a bad option.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "Pack.h"

using namespace assetgen;

namespace {

// Filled by main from the command line and then only read. An empty string means the option was
// not given.
struct Options {
    std::string manifest, out, sheets, icons, font, fontLicence;
    // 0 leaves the choice to main, which asks the hardware.
    unsigned threads = 0;
};

// The size test must come first: the subtraction is unsigned and would wrap for a string shorter
// than its ending.
bool endsWith(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// Returns false with the reason in err. The file is written only after the drawing has passed
// every size check, so a picture of the wrong size never reaches the pack.
bool makePicture(const Registry& reg, const Item& it, const std::string& file, std::string& err) {
    std::vector<int> nums;
    const DrawFn* fn = reg.find(it.path, nums);
    // The rule draws in design units whatever the pixels.
    DrawScale finer(it.pixelScale());
    // A path that no rule claims is not an error: it gets the fallback picture, which must pass
    // the same checks.
    Surface s = fn ? (*fn)(it, nums) : fallbackPicture(it);
    // Cairo reports failure through a surface's status as well, so a non-null surface alone proves
    // nothing.
    if (!s || cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        err = "drawing failed";
        return false;
    }
    const int w = widthOf(s), h = heightOf(s);
    // A side the manifest gives as 0 is free, and each side is tested on its own: 64x0 fixes the
    // width and accepts any height.
    if ((it.width && w != it.width) || (it.height && h != it.height)) {
        err = "drawn " + std::to_string(w) + "x" + std::to_string(h) + ", the manifest fixes " +
              std::to_string(it.width) + "x" + std::to_string(it.height);
        return false;
    }
    // These are the pixels actually stored, checked apart from w and h. A zero texelsWide skips
    // the check of both sides.
    const int pw = cairo_image_surface_get_width(s.get()), ph = cairo_image_surface_get_height(s.get());
    if (it.texelsWide && (pw != it.texelsWide || ph != it.texelsHigh)) {
        err = "drawn in " + std::to_string(pw) + "x" + std::to_string(ph) + " pixels, the manifest says " +
              std::to_string(it.texelsWide) + "x" + std::to_string(it.texelsHigh);
        return false;
    }
    // The ending decides the format, and the match is exact: whatever does not end in lower-case
    // .jpg is written as PNG.
    const bool ok =
        endsWith(it.path, ".jpg") ? writeJpeg(s.get(), file, 90) : writePng(s.get(), file);
    if (!ok) err = "cannot write";
    return ok;
}

// Picks the writer by the item's kind. The workers in main call this at the same time, so
// everything they share comes in as const; only the index needs the whole item list.
bool makeItem(const Registry& reg, const Options& o, const std::vector<Item>& items, const Item& it,
              std::string& err) {
    const std::string file = it.file(o.out);
    if (it.kind == "picture") return makePicture(reg, it, file, err);
    if (it.kind == "index") {
        // The comma sets err first, then yields false as the value returned.
        if (!writeText(file, pixelScalesPlist(items))) return err = "cannot write", false;
        return true;
    }
    if (it.kind == "particle") {
        if (!writeText(file, particlePlist(it))) return err = "cannot write", false;
        return true;
    }
    if (it.kind == "plist") {
        if (!writeText(file, tablePlist(it))) return err = "cannot write", false;
        return true;
    }
    if (it.kind == "sound") return writeSound(it, file, err);
    if (it.kind == "font") {
        // fonts/a.ttf gives fonts/a-LICENSE.txt. removeStaleFiles builds the same name for its
        // list; if the two differed, the licence of a dropped font would stay in the pack.
        const std::string licence =
            std::filesystem::path(file).replace_extension("").string() + "-LICENSE.txt";
        if (!copyFile(o.font, file) || !copyFile(o.fontLicence, licence))
            return err = "cannot copy the font " + o.font, false;
        return true;
    }
    err = "unknown kind " + it.kind;
    return false;
}

// A file of an earlier manifest left in the pack would be installed with it: what the last
// run wrote is listed beside the pack (other tools write into it too, so only assetgen's
// own files are its to remove), and what this manifest no longer lists goes.
void removeStaleFiles(const std::vector<Item>& items, const std::string& out) {
    namespace fs = std::filesystem;
    // Serves twice: as the files to keep now, and as the list the next run will read.
    std::set<std::string> written;
    for (const Item& it : items) {
        // Paths are compared as text, so pack/./a.png must first become pack/a.png.
        fs::path file = fs::path(it.file(out)).lexically_normal();
        if (it.kind == "font")
            written.insert(fs::path(file).replace_extension("").string() + "-LICENSE.txt");
        written.insert(file.string());
    }
    // For build/pack the list is build/pack.assetgen-files.
    const std::string list = fs::path(out).lexically_normal().string() + ".assetgen-files";
    // On a first run there is no list, the open fails and the loop below does nothing.
    std::ifstream in(list);
    std::error_code ec;
    for (std::string line; std::getline(in, line);) {
        if (written.count(line) || !fs::exists(line, ec)) continue;
        std::printf("assetgen: removing %s, which the manifest no longer lists\n", line.c_str());
        fs::remove(line, ec);
        // Folders it leaves empty go too, up to the pack.
        for (fs::path dir = fs::path(line).parent_path();
             dir.string().size() > fs::path(out).lexically_normal().string().size() &&
             fs::is_empty(dir, ec);
             dir = dir.parent_path())
            fs::remove(dir, ec);
    }
    // The old list has to be read to its end and closed before the same file is truncated.
    in.close();
    std::ofstream next(list, std::ios::trunc);
    for (const std::string& f : written) next << f << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read a value as an
        // option. Returns false when the option is the last argument.
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        std::string n;
        bool ok = true;
        if (a == "--manifest")
            ok = value(o.manifest);
        else if (a == "--out")
            ok = value(o.out);
        else if (a == "--sheets")
            ok = value(o.sheets);
        else if (a == "--icons")
            ok = value(o.icons);
        else if (a == "--font")
            ok = value(o.font);
        else if (a == "--font-licence")
            ok = value(o.fontLicence);
        else if (a == "--threads" && (ok = value(n)))
            o.threads = static_cast<unsigned>(std::atoi(n.c_str()));
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "assetgen: bad option %s\n", a.c_str());
            return 2;
        }
    }
    if (o.manifest.empty() || o.out.empty() || o.font.empty() || o.fontLicence.empty()) {
        std::fprintf(stderr,
                     "usage: assetgen --manifest FILE --out DIR [--sheets DIR] [--icons DIR] "
                     "--font FILE --font-licence FILE [--threads N]\n");
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<Item> items;
    std::string err;
    if (!readManifest(o.manifest, items, err)) {
        std::fprintf(stderr, "assetgen: %s\n", err.c_str());
        return 1;
    }
    // A set, so a folder shared by many items is created once, and before any worker writes into
    // it.
    std::set<std::string> dirs;
    for (const Item& it : items)
        dirs.insert(std::filesystem::path(it.file(o.out)).parent_path());
    for (const std::string& d : dirs) {
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s: %s\n", d.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }

    notePixelScales(items, o.out);
    // Filled completely before the workers start; they then share it by const reference without a
    // lock.
    Registry reg;
    addSceneRules(reg);
    addUiRules(reg);
    addFigureRules(reg);
    addFaceRules(reg);
    addCakeRules(reg);
    addCardRules(reg);
    addToolRules(reg);
    addLifeRules(reg);

    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    unsigned n = o.threads ? o.threads : std::max(1u, std::thread::hardware_concurrency());
    // The cap holds for --threads too: 32 becomes 8.
    n = std::min(n, 8u);
    std::atomic<size_t> next{0};
    // Guards failures, the one container the workers write to.
    std::mutex mu;
    // Ordered by path, so the messages come out in the same order however the threads ran.
    std::map<std::string, std::string> failures;
    auto work = [&] {
        // Each fetch_add hands an index to one worker only. With 3 items and 2 workers, 0 to 2 are
        // drawn, then each worker draws a number past the end and stops.
        for (size_t i; (i = next.fetch_add(1)) < items.size();) {
            std::string e;
            bool ok = false;
            // An exception leaving a thread's function would end the whole program; here it
            // becomes this item's failure and the worker goes on.
            try {
                ok = makeItem(reg, o, items, items[i], e);
            } catch (const std::exception& ex) {
                e = ex.what();
            }
            if (!ok) {
                std::lock_guard<std::mutex> l(mu);
                failures[items[i].path] = e;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t)
        pool.emplace_back(work);
    // Once all are joined, failures can be used without the lock, as the code below does.
    for (auto& t : pool)
        t.join();
    for (int size : {48, 128, 256, 512}) {
        if (o.icons.empty()) break;
        // Hides the thread count n inside this loop only; the calls further down use the count
        // again.
        const std::string n = std::to_string(size);
        const std::string dir = o.icons + "/" + n + "x" + n + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        Surface icon = appIcon(size);
        if (ec || !writePng(icon.get(), dir + "/orvanta.png"))
            failures[dir] = "cannot write the icon";
    }
    for (const auto& [path, e] : failures)
        std::fprintf(stderr, "assetgen: %s: %s\n", path.c_str(), e.c_str());
    // Leaving here keeps the old files and their list untouched, so stale files go only after a
    // run in which everything was written.
    if (!failures.empty()) return 1;
    removeStaleFiles(items, o.out);
    const auto t1 = std::chrono::steady_clock::now();
    if (!o.sheets.empty()) writeSheets(items, o.out, o.sheets, n);
    const auto t2 = std::chrono::steady_clock::now();
    std::printf("assetgen: %zu files in %.1f s, sheets in %.1f s (%u threads)\n", items.size(),
                std::chrono::duration<double>(t1 - t0).count(),
                std::chrono::duration<double>(t2 - t1).count(), n);
    return 0;
}
