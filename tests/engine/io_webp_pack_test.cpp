// orvanta-webp-pack, run as web.sh runs it: the web pack's pictures keep their names and
// give the game the pixels their PNGs give, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "io_test_util.h"
#include "lace/lace.h"
#include "lace/platform/ImageCodec.h"

using namespace lace;
using iotest::ScratchDir;

namespace {

const std::string kSuite = std::string(ORVANTA_SOURCE_DIR) + "/tests/data/pngsuite/png/";

// The tool's status and what it wrote to stderr.
int pack(const ScratchDir& dir, const std::string& list, std::string* errors) {
    iotest::writeText(dir / "list.txt", list);
    const std::string command = std::string(ORVANTA_WEBP_PACK) + " '" + dir / "in" + "' '" +
                                dir / "out" + "' '" + dir / "list.txt" + "' 2>'" +
                                dir / "errors.txt" + "' >/dev/null";
    const int status = std::system(command.c_str());
    const std::vector<unsigned char> e = iotest::readBytes(dir / "errors.txt");
    errors->assign(e.begin(), e.end());
    return status;
}

}  // namespace

// Each row: a picture in, whether it goes in as WebP (a PNG whose WebP would be larger stays
// as it is, byte for byte), and the same premultiplied pixels out either way.
TEST(WebpPack, ThePicturesKeepTheirNamesAndPixels) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "in/sub dir");
    struct Case {
        const char* suite;
        const char* name;
        bool asWebp;
    } cases[] = {
        {"basn6a08.png", "sub dir/rgba.png", true},       {"basn3p08.png", "palette.png", true},
        {"tbrn2c08.png", "transparent colour.png", true}, {"basn4a16.png", "grey16.png", true},
        {"z09n2c08.png", "smaller as png.png", false},
    };
    std::string list;
    for (const Case& c : cases) {
        std::filesystem::copy_file(kSuite + c.suite, dir / "in/" + c.name);
        list += std::string(c.name) + "\n";
    }
    std::string errors;
    ASSERT_EQ(pack(dir, list, &errors), 0) << errors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> in = iotest::readBytes(dir / "in/" + c.name);
        const std::vector<unsigned char> out = iotest::readBytes(dir / "out/" + c.name);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(codec::sniff(out.data(), out.size()),
                  c.asWebp ? codec::FileKind::WEBP : codec::FileKind::PNG);
        if (c.asWebp)
            EXPECT_LT(out.size(), in.size());
        else
            EXPECT_TRUE(out == in);
        RefPtr<Image> original = adopt(new Image()), packed = adopt(new Image());
        ASSERT_TRUE(original->initWithImageFile(dir / "in/" + c.name));
        ASSERT_TRUE(packed->initWithImageFile(dir / "out/" + c.name));
        EXPECT_EQ(packed->getWidth(), original->getWidth());
        EXPECT_EQ(packed->getHeight(), original->getHeight());
        ASSERT_EQ(packed->getDataLen(), original->getDataLen());
        EXPECT_EQ(std::memcmp(packed->getData(), original->getData(), original->getDataLen()), 0);
    }
}

// A picture the engine cannot read fails the pack, by name, rather than ship unseen.
TEST(WebpPack, ABrokenPictureFailsThePackByName) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "in");
    std::filesystem::copy_file(kSuite + "basn6a08.png", dir / "in/good.png");
    std::filesystem::copy_file(kSuite + "xcrn0g04.png", dir / "in/broken.png");
    std::string errors;
    EXPECT_NE(pack(dir, "good.png\nbroken.png\nmissing.png\n", &errors), 0);
    EXPECT_NE(errors.find("broken.png: not a picture the engine reads"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("missing.png: cannot read"), std::string::npos) << errors;
}
