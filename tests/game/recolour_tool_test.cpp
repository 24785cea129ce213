// Runs the real orvanta-recolour program.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "widgets/ImageColorSpace.h"

namespace fs = std::filesystem;

namespace {

// The status stays -1 if the program could not be started or did not end by a normal exit, so it
// can't be mistaken for one of the exit codes tested here.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Each argument goes to the shell in single quotes, so an empty one or one with spaces arrives as
// a single argument. An argument must not contain a single quote itself.
ToolRun runTool(const std::vector<std::string>& args) {
    std::string command = ORVANTA_RECOLOUR_PATH;
    for (const std::string& a : args)
        command += " '" + a + "'";
    // Error text joins the normal output, so `output` holds whatever the program printed on either
    // stream.
    command += " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    size_t n;
    // The pipe is read to its end before pclose; a program with much to print would otherwise
    // block on a full pipe while we wait for it.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Written with libpng's own simple interface, independent of the tool's reader.
void writePng(const fs::path& path, int width, int height, const std::vector<unsigned char>& px,
              png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    // A row stride of 0 means tightly packed rows. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, px.data(), 0, nullptr))
        << image.message;
}

// An empty result means the file could not be read. The three outputs describe the file as stored
// and are left untouched if even its header can't be read.
std::vector<unsigned char> readPng(const fs::path& path, png_uint_32* fileFormat, int* width,
                                   int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    *fileFormat = image.format;
    *width = image.width;
    *height = image.height;
    // From here libpng converts to RGBA, so the stored format has to be copied out before this
    // line.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
    return px;
}

// Each test gets a fresh folder with a 4 x 2 RGBA picture at `in`. Nothing is at `out` until the
// tool writes it, so the file's existence tells whether a result was made.
class RecolourTool : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of this run's own: two checkouts may run the suite at once.
        scratch = std::make_unique<testsupport::ScratchDir>("recolour");
        dir = scratch->path();
        in = dir / "in.png";
        out = dir / "out.png";
        // Soft and dark pixels: a premultiplying reader would change these bytes.
        pixels = {200, 100, 50, 255, 20,  10, 5, 3,   0,  0,   0,   40,  128, 128, 128, 254,
                  3,   200, 90, 1,   255, 0,  0, 128, 77, 250, 180, 200, 9,   9,   10,  17};
        writePng(in, 4, 2, pixels, PNG_FORMAT_RGBA);
    }
    void TearDown() override { scratch.reset(); }

    std::unique_ptr<testsupport::ScratchDir> scratch;
    fs::path dir, in, out;
    std::vector<unsigned char> pixels;
};

TEST_F(RecolourTool, WritesTheOperationsBytesUnchanged) {
    ToolRun run = runTool({in, "-30", "50", "20", out});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    png_uint_32 format = 0;
    int width = 0, height = 0;
    std::vector<unsigned char> got = readPng(out, &format, &width, &height);
    EXPECT_EQ(format, static_cast<png_uint_32>(PNG_FORMAT_RGBA));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    std::vector<unsigned char> want = pixels;
    // The expected bytes come from running the operation directly on the same pixels. The length
    // is in pixels, not bytes: 32 / 4 = 8.
    ImageColorSpace::recolourPixels(want.data(), want.size() / 4, -30, 50, 20);
    EXPECT_EQ(got, want);
}

TEST_F(RecolourTool, PictureWithoutAlphaComesOutOpaqueRgba) {
    const std::vector<unsigned char> rgb = {200, 100, 50, 0, 0, 0, 10, 200, 30};
    writePng(in, 3, 1, rgb, PNG_FORMAT_RGB);
    ToolRun run = runTool({in, "120", "0", "-10", out});
    ASSERT_EQ(run.status, 0) << run.output;
    png_uint_32 format = 0;
    int width = 0, height = 0;
    std::vector<unsigned char> got = readPng(out, &format, &width, &height);
    EXPECT_EQ(format, static_cast<png_uint_32>(PNG_FORMAT_RGBA));
    // The three RGB pixels with alpha 255 put in, which is what the operation must have been
    // given.
    std::vector<unsigned char> want = {200, 100, 50, 255, 0, 0, 0, 255, 10, 200, 30, 255};
    ImageColorSpace::recolourPixels(want.data(), 3, 120, 0, -10);
    EXPECT_EQ(got, want);
}

TEST_F(RecolourTool, RefusesBadArgumentsAndUnreadablePictures) {
    std::ofstream(dir / "text.png") << "not a picture at all";
    {
        std::ifstream whole(in, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(whole)), {});
        // The first half of a valid file: the signature and header are right, but the picture data
        // breaks off.
        std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const std::string i = in, o = out;
    // First come wrong argument counts, then each shift one past its limits (300 for the first,
    // 100 for the others), then text that is not a whole number or doesn't fit one, and last good
    // shifts with unreadable pictures.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {i, "0", "0", "0"},
        {i, "0", "0", "0", o, "extra"},
        {i, "301", "0", "0", o},
        {i, "-301", "0", "0", o},
        {i, "0", "101", "0", o},
        {i, "0", "-101", "0", o},
        {i, "0", "0", "101", o},
        {i, "0", "0", "-101", o},
        {i, "red", "0", "0", o},
        {i, "0", "1.5", "0", o},
        {i, "0", "0", "", o},
        {i, "12x", "0", "0", o},
        {i, "99999999999999999999", "0", "0", o},
        {(dir / "missing.png").string(), "10", "0", "0", o},
        {(dir / "text.png").string(), "10", "0", "0", o},
        {(dir / "cut.png").string(), "10", "0", "0", o},
    };
    for (const auto& args : bad) {
        std::string shown;
        for (const auto& a : args)
            shown += " [" + a + "]";
        ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << shown;
        // This has to stop the test: for empty output both find and size() - 1 give npos, and the
        // next check would pass.
        ASSERT_FALSE(run.output.empty()) << shown;
        // The first newline is also the last character, so the message is exactly one line.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << shown << ": " << run.output;
        EXPECT_FALSE(fs::exists(out)) << shown;
    }
}

// A side chunk is skipped unread, whatever length it claims: a file of a hundred bytes
// that claims 2 GB for one must not take 2 GB to refuse.
TEST_F(RecolourTool, AChunkClaimingGigabytesIsSkippedUnread) {
    std::string bytes;
    {
        std::ifstream whole(in, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(whole), {});
    }
    // This is 33, the boundary between the header chunk and the next one, where a new chunk can be
    // put in. The type name is at 12, after the 8-byte signature and the 4-byte length.
    const size_t afterHeader = 8 + 4 + 4 + 13 + 4;  // signature, then the IHDR chunk
    ASSERT_EQ(bytes.substr(12, 4), "IHDR");
    // A suggested palette: a chunk libpng knows, and would read whole before looking at it.
    const std::string claim = {'\x73', '\x73', '\x73', '\x73', 's', 'P', 'L', 'T'};
    std::ofstream(dir / "claims.png", std::ios::binary)
        << bytes.substr(0, afterHeader) + claim + bytes.substr(afterHeader);

    ToolRun run = runTool({(dir / "claims.png").string(), "10", "0", "0", out.string()});
    // Only children already waited for are counted, so this must follow runTool, whose pclose does
    // the waiting. The figure is a peak over all such children, earlier runs in this process
    // included.
    struct rusage children {};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_FALSE(fs::exists(out));
    // ru_maxrss is in KiB: the largest of the programs this test waited for.
    EXPECT_LT(children.ru_maxrss, 256L * 1024) << run.output;
}

TEST_F(RecolourTool, AcceptsTheEndsOfEachRange) {
    // The last row checks that an explicit plus sign and a negative zero are read as whole
    // numbers.
    const std::vector<std::vector<std::string>> good = {
        {"300", "100", "100"}, {"-300", "-100", "-100"}, {"+15", "-0", "7"}};
    for (const auto& shift : good) {
        ToolRun run = runTool({in, shift[0], shift[1], shift[2], out});
        EXPECT_EQ(run.status, 0) << shift[0] << " " << run.output;
        EXPECT_TRUE(fs::exists(out));
        // Without this, the file from one round would satisfy the existence check of the next.
        fs::remove(out);
    }
}

TEST_F(RecolourTool, UnwritableResultFailsWithoutLeavingAFile) {
    const fs::path nowhere = dir / "no-such-folder" / "out.png";
    ToolRun run = runTool({in, "10", "10", "10", nowhere});
    // A result that can't be written exits with 1, apart from the 2 given for bad arguments and
    // unreadable pictures.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    EXPECT_FALSE(fs::exists(nowhere));
}

// The result goes through a temporary name of the run's own, made exclusively: a link
// lying where a fixed temporary name would be is never followed (the file it points to
// keeps its bytes), and the picture is written whole.
TEST_F(RecolourTool, ALinkBesideTheOutputIsNeverWrittenThrough) {
    fs::create_directories(dir / "victim");
    std::ofstream(dir / "victim" / "notes.txt") << "the user's notes";
    fs::create_symlink("victim/notes.txt", dir / "out.png.part");
    ToolRun run = runTool({in, "10", "0", "0", out});
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream notes(dir / "victim" / "notes.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(notes)), {}), "the user's notes");
    EXPECT_TRUE(fs::is_symlink(dir / "out.png.part"));
    png_uint_32 format = 0;
    int width = 0, height = 0;
    EXPECT_EQ(readPng(out, &format, &width, &height).size(), pixels.size());
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
}

// Two runs on one output at once: each writes a file of its own and renames it whole, so
// the output is always one whole picture, never two writers' bytes mixed.
TEST_F(RecolourTool, TwoRunsOnOneOutputLeaveOneWholePicture) {
    // Large enough that the two writes overlap.
    const int w = 1200, h = 1200;
    std::vector<unsigned char> noise(size_t(w) * h * 4);
    uint32_t seed = 12345;
    for (unsigned char& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 24);
    }
    writePng(in, w, h, noise, PNG_FORMAT_RGBA);
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string command = std::string(ORVANTA_RECOLOUR_PATH) + " '" + in.string() +
                                    "' 10 0 0 '" + out.string() + "' 2>&1";
        FILE* a = popen(command.c_str(), "r");
        FILE* b = popen(command.c_str(), "r");
        ASSERT_TRUE(a && b);
        char buffer[256];
        std::string said;
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, a)) > 0)
            said.append(buffer, n);
        while ((n = fread(buffer, 1, sizeof buffer, b)) > 0)
            said.append(buffer, n);
        const int ra = pclose(a), rb = pclose(b);
        EXPECT_EQ(ra, 0) << said;
        EXPECT_EQ(rb, 0) << said;
        png_uint_32 format = 0;
        int width = 0, height = 0;
        EXPECT_EQ(readPng(out, &format, &width, &height).size(), noise.size());
    }
}

}  // namespace
