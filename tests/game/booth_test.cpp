// The photo booth: its buttons and the couple, the capture from shutter to photo, back to
// the ceremony from any state, the late report, the picture it saves, and camera pictures
// in every Exif orientation.
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "PhotoBoothLayer.h"
#include "Favorites.h"
#include "FigureLayout.h"
#include "ceremony_fixtures.h"
#include "framework/VisibleRect.h"
#include "widgets/MoreGameBtn.h"
#include "more_games_host.h"
#include "widgets/AlphaMoveButton.h"

using lace::Vec2;

namespace {

class BoothTest : public gametest::CeremonyFixture {
protected:
    // The desktop's bridge, with a device's more-games page: the host shows its button.
    void SetUp() override {
        CeremonyFixture::SetUp();
        gametest::MoreGamesHost::install();
    }
    // The ceremony, then its camera button.
    void openBooth() {
        openCeremony();
        press(ceremony()->getButton(CeremonyLayer::kCamera));
        ASSERT_NE(booth(), nullptr);
        h().step();
    }
    PhotoBoothLayer* booth() const { return current<PhotoBoothLayer>(); }
    Button* button(PhotoBoothLayer::Tag tag) const { return booth()->getButton(tag); }
    bool shown(Button* b) const { return b && b->isVisible() && b->isEnable(); }
    // A camera picture of one colour.
    std::string cameraPicture(int w, int h, lace::Color4B c) {
        std::string path = dataDir() + "/camera.png";
        gametest::writeSolid(path, w, h, c);
        return path;
    }
    void shutter() {
        press(button(PhotoBoothLayer::kShutter));
        h().step(CameraHost_Desktop::kAnswerFrames + 1);
    }
};

}  // namespace

TEST_P(BoothTest, TheButtonsAndTheCoupleInThePhotoLayer) {
    makeCouple();
    openBooth();
    PhotoBoothLayer* b = booth();
    struct Expect {
        const char* what;
        Button* node;
        Vec2 at;
        const char* picture;
    };
    const Expect buttons[] = {
        {"back", button(PhotoBoothLayer::kBack),
         VisibleRect::getRealPoint(65, 180, false, true, true), "btn_back.png"},
        {"shutter", button(PhotoBoothLayer::kShutter),
         VisibleRect::getRealPoint(384, 180, false, true), "btn_camara@2x.png"},
    };
    for (const Expect& e : buttons) {
        SCOPED_TRACE(e.what);
        ASSERT_NE(e.node, nullptr);
        EXPECT_EQ(e.node->getPosition(), e.at);
        EXPECT_EQ(e.node->getPictureName(), e.picture);
        EXPECT_EQ(e.node->getLocalZOrder(), 10);
        EXPECT_EQ(e.node->getParent(), b);
        EXPECT_TRUE(shown(e.node));
    }
    EXPECT_EQ(button(PhotoBoothLayer::kShutter)->getTag(), 1);
    EXPECT_EQ(button(PhotoBoothLayer::kBack)->getTag(), 0);
    EXPECT_EQ(button(PhotoBoothLayer::kDownload), nullptr);  // only after a capture
    EXPECT_EQ(button(PhotoBoothLayer::kFavorite), nullptr);
    EXPECT_EQ(b->getPhotoLayer()->getLocalZOrder(), 1);

    AlphaMoveButton* groom = b->getGroom();
    AlphaMoveButton* bride = b->getBride();
    ASSERT_NE(groom, nullptr);
    ASSERT_NE(bride, nullptr);
    EXPECT_EQ(groom->getParent(), b->getPhotoLayer());
    EXPECT_EQ(groom->getPosition(), VisibleRect::getRealPoint(454, 430));
    EXPECT_EQ(groom->getLocalZOrder(), 2);
    EXPECT_EQ(bride->getPosition(), VisibleRect::getRealPoint(334, 350));
    EXPECT_EQ(bride->getLocalZOrder(), 3);
    // Her face (118 wide) and the booth's own hair place, where she wears them on her picture.
    ASSERT_EQ(bride->getExtraSprites().size(), 2u);
    const Vec2 offset = FigureLayout::Bride::kPicture.landsAt -
                        VisibleRect::getRealPoint(148.5f, 549, false, false, true);
    lace::Sprite* face = bride->getExtraSprites()[0].get();
    lace::Sprite* hair = bride->getExtraSprites()[1].get();
    EXPECT_EQ(face->getPictureName(), "famale face/head0_1.png");
    EXPECT_NEAR(face->getBoundingBox().size.width, 118, 1e-3);
    EXPECT_EQ(face->getPosition(),
              VisibleRect::getRealPoint(174.5f, 943.5f, false, false, true) + offset);
    EXPECT_EQ(hair->getPictureName(), GameData::getBrideHairPath());
    EXPECT_EQ(hair->getPosition(),
              VisibleRect::getRealPoint(154, 925.5f, false, false, true) + offset);
    EXPECT_EQ(face->getParent(), bride);

    // The host gives up its background and more-games button while the booth is on.
    EXPECT_FALSE(host->getBgSprite()->isVisible());
    EXPECT_FALSE(host->getMoreGame()->isVisible());
    EXPECT_FALSE(host->getMoreGame()->isEnable());
    EXPECT_EQ(CameraHelper::getInstance().getCaptureCall(), b);
}

TEST_P(BoothTest, TheShutterAsksForOnePictureWhichBecomesTheBackdrop) {
    makeCouple();
    camera->setPicture(cameraPicture(600, 900, lace::Color4B(40, 90, 200, 255)));
    openBooth();
    gametest::LogRecorder log;
    press(button(PhotoBoothLayer::kShutter));
    EXPECT_TRUE(log.has("from jni: JNI: capture method exit!"));
    EXPECT_FALSE(shown(button(PhotoBoothLayer::kShutter)));
    EXPECT_FALSE(button(PhotoBoothLayer::kShutter)->isVisible());
    EXPECT_EQ(booth()->getPhoto(), nullptr);  // waiting
    h().step(CameraHost_Desktop::kAnswerFrames + 1);

    lace::Sprite* photo = booth()->getPhoto();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getParent(), booth()->getPhotoLayer());
    EXPECT_EQ(photo->getLocalZOrder(), 0);
    EXPECT_EQ(photo->getPosition(), VisibleRect::getRealPoint(384, 512));
    EXPECT_FLOAT_EQ(photo->getScaleX(), photo->getScaleY());
    EXPECT_NEAR(photo->getBoundingBox().size.height,
                lace::Director::getInstance()->getVisibleSize().height, 1e-2);
    EXPECT_TRUE(log.has("from jni: JNI: close method exit!"));
    Button* download = button(PhotoBoothLayer::kDownload);
    Button* favorite = button(PhotoBoothLayer::kFavorite);
    ASSERT_TRUE(shown(download));
    ASSERT_TRUE(shown(favorite));
    EXPECT_EQ(download->getPosition(),
              VisibleRect::getRealPoint(703, 180, false, true, false, true));
    EXPECT_EQ(favorite->getPosition(),
              VisibleRect::getRealPoint(703, 296, false, true, false, true));
    EXPECT_EQ(download->getPictureName(), "btn_download@2x.png");
    EXPECT_EQ(favorite->getPictureName(), "btn_fav.png");
    EXPECT_FALSE(shown(button(PhotoBoothLayer::kShutter)));  // one picture a visit
    shot("booth_with_photo");
}

// Back from each state: a new ceremony, the sound, the host's background and more-games
// button back, the camera closed and no longer reporting to the booth.
TEST_P(BoothTest, BackFromAnyStateReturnsToANewCeremony) {
    enum State { Previewing, Waiting, Captured };
    for (State state : {Previewing, Waiting, Captured}) {
        SCOPED_TRACE(state);
        GameData::clearData();
        makeCouple();
        camera->setPicture(cameraPicture(60, 90, lace::Color4B(200, 40, 40, 255)));
        openBooth();
        if (state != Previewing) press(button(PhotoBoothLayer::kShutter));
        if (state == Captured) h().step(CameraHost_Desktop::kAnswerFrames + 1);
        sounds.clear();
        gametest::LogRecorder log;
        press(button(PhotoBoothLayer::kBack));
        h().step();
        EXPECT_NE(ceremony(), nullptr);
        EXPECT_EQ(GameData::getGameStep(), GameStep::Married);
        EXPECT_EQ(countSounds("effect.play previous.mp3"), 1);
        EXPECT_TRUE(host->getBgSprite()->isVisible());
        EXPECT_TRUE(host->getMoreGame()->isVisible());
        EXPECT_TRUE(host->getMoreGame()->isEnable());
        EXPECT_TRUE(log.has("from jni: JNI: close method exit!"));
        EXPECT_EQ(CameraHelper::getInstance().getCaptureCall(), nullptr);
        // A report still on its way finds nobody and is dropped.
        h().step(CameraHost_Desktop::kAnswerFrames + 1);
        EXPECT_EQ(log.has("captureEnd "), state == Waiting);
        EXPECT_NE(ceremony(), nullptr);
    }
}

// After a visit the shutter is back: a second visit takes a new picture.
TEST_P(BoothTest, ASecondVisitTakesANewPicture) {
    makeCouple();
    camera->setPicture(cameraPicture(60, 90, lace::Color4B(200, 40, 40, 255)));
    openBooth();
    shutter();
    press(button(PhotoBoothLayer::kBack));
    h().step();
    press(ceremony()->getButton(CeremonyLayer::kCamera));
    h().step();
    ASSERT_NE(booth(), nullptr);
    EXPECT_TRUE(shown(button(PhotoBoothLayer::kShutter)));
    EXPECT_EQ(booth()->getPhoto(), nullptr);
    shutter();
    EXPECT_NE(booth()->getPhoto(), nullptr);
}

// The saved picture is the photo layer: the camera picture and the couple, no button.
TEST_P(BoothTest, TheSavedPictureIsThePhotoAndTheCoupleOnly) {
    makeCouple();
    const lace::Color4B blue(40, 90, 200, 255);
    camera->setPicture(cameraPicture(600, 900, blue));
    openBooth();
    shutter();
    lace::RefPtr<lace::Image> picture = lace::adopt(booth()->getImage()->newImage());
    const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
    ASSERT_EQ(picture->getWidth(), static_cast<int>(visible.width));
    ASSERT_EQ(picture->getHeight(), static_cast<int>(visible.height));
    lace::RefPtr<lace::Image> screen = h().screenshot();
    const Vec2 origin = lace::Director::getInstance()->getVisibleOrigin();
    for (PhotoBoothLayer::Tag tag :
         {PhotoBoothLayer::kBack, PhotoBoothLayer::kDownload, PhotoBoothLayer::kFavorite}) {
        SCOPED_TRACE(tag);
        const Vec2 at = button(tag)->getPosition();
        const Vec2 px = toPixels(at);
        // On screen the button, in the picture the photo behind it.
        EXPECT_GT(
            gametest::colourDistance(gametest::pixelAt(screen.get(), (int)px.x, (int)px.y), blue),
            30);
        const Vec2 inPicture = at - origin;
        EXPECT_LE(
            gametest::colourDistance(gametest::pixelAt(picture.get(), (int)inPicture.x,
                                                       picture->getHeight() - 1 - (int)inPicture.y),
                                     blue),
            2);
    }
    // The couple is in it: the groom's middle is not the photo.
    const Vec2 groom = booth()->getGroom()->getPosition() - origin;
    EXPECT_GT(gametest::colourDistance(gametest::pixelAt(picture.get(), (int)groom.x,
                                                         picture->getHeight() - 1 - (int)groom.y),
                                       blue),
              30);
    EXPECT_EQ(booth()->getPhotoLayer()->getPosition(), Vec2(0, 0));
}

TEST_P(BoothTest, ThePhotoGoesToTheFavoritesAndTheAlbumWithInputOn) {
    makeCouple();
    camera->setPicture(cameraPicture(600, 900, lace::Color4B(40, 90, 200, 255)));
    openBooth();
    shutter();
    struct Case {
        PhotoBoothLayer::Tag button;
        const char* question;
        int tag;
        const char* done;
        size_t files;
    };
    const Case cases[] = {
        {PhotoBoothLayer::kFavorite, "Do you want to save this picture to your favorites?", 2,
         "Your picture has been added to your favorites", 2},
        {PhotoBoothLayer::kDownload, "Do you want to save this picture to your album?", 3,
         "Your Orvanta picture has been added to your album", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        press(button(c.button));
        h().wait(0.3);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(textOf(dialog()), c.question);
        EXPECT_EQ(dialog()->getTag(), c.tag);
        answer(0);
        EXPECT_EQ(textOf(dialog()), c.done);
        EXPECT_TRUE(inputOn());
        answer(0);
        EXPECT_EQ(filesUnder(storageDir()).size(), c.files);
    }
    std::vector<std::string> pictures, thumbnails;
    Favorites::getInstance().obtainFavoritePaths(pictures, thumbnails, "Orvanta");
    ASSERT_EQ(pictures.size(), 1u);

    // On a full storage the failure, and the earlier files stay.
    const auto before = filesUnder(storageDir());
    h().step(2);
    press(button(PhotoBoothLayer::kFavorite));
    h().wait(0.3);
    withFullStorage(4096, [&] { answer(0); });
    EXPECT_EQ(textOf(dialog()),
              "Pictrue was unable to be saved. Please check your device storage and try again");
    EXPECT_EQ(filesUnder(storageDir()), before);
}

// With no picture of its own the desktop camera takes the studio backdrop; scaled to the
// visible height it reaches across the whole visible width too, on the phone's frame and the
// tablet's, so the photo (and the picture kept of it) shows no black bands at the sides.
TEST_P(BoothTest, TheStudioBackdropFillsTheVisibleArea) {
    makeCouple();
    ASSERT_TRUE(camera->getPicture().empty());
    openBooth();
    shutter();
    lace::Sprite* photo = booth()->getPhoto();
    ASSERT_NE(photo, nullptr);
    const lace::Rect box = photo->getBoundingBox();
    const Vec2 origin = lace::Director::getInstance()->getVisibleOrigin();
    const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
    EXPECT_LE(box.getMinX(), origin.x + 0.5f);
    EXPECT_GE(box.getMaxX(), origin.x + visible.width - 0.5f);
    EXPECT_LE(box.getMinY(), origin.y + 0.5f);
    EXPECT_GE(box.getMaxY(), origin.y + visible.height - 0.5f);
}

// A camera picture in any Exif orientation is the backdrop upright: 1200 x 1800.
TEST_P(BoothTest, APictureInAnyOrientationShowsUpright) {
    makeCouple();
    for (int o = 0; o <= 8; ++o) {
        SCOPED_TRACE(o);
        camera->setPicture(std::string(ORVANTA_SOURCE_DIR) +
                           "/tests/data/exif-orientation/Portrait_" + std::to_string(o) + ".jpg");
        openBooth();
        shutter();
        ASSERT_NE(booth()->getPhoto(), nullptr);
        EXPECT_EQ(booth()->getPhoto()->getTexture()->getContentSize(), lace::Size(1200, 1800));
        if (o == 8) {
            h().wait(0.5);
            shot("booth_with_camera_photo");
        }
    }
}

// A picture the booth cannot read (not a picture, cut short, a file far past the bound for
// pictures from outside, a FIFO) is logged and said, and the shutter is there again for
// another; the next good picture becomes the backdrop.
TEST_P(BoothTest, AnUnreadablePictureIsSaidAndTheShutterComesBack) {
    makeCouple();
    const std::string text = dataDir() + "/text.jpg", cut = dataDir() + "/cut.jpg",
                      huge = dataDir() + "/huge.jpg", fifo = dataDir() + "/fifo.jpg";
    gametest::writeText(text, "not a picture");
    {
        std::ifstream in(std::string(ORVANTA_SOURCE_DIR) +
                             "/tests/data/exif-orientation/Portrait_1.jpg",
                         std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        gametest::writeText(cut, bytes.substr(0, bytes.size() / 2));
    }
    gametest::writeText(huge, "x");
    std::filesystem::resize_file(huge, 8ull << 30);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& broken : {text, cut, huge, fifo}) {
        SCOPED_TRACE(broken);
        camera->setPicture(broken);
        openBooth();
        gametest::LogRecorder log;
        shutter();
        EXPECT_TRUE(log.has("captureEnd get texture from file " + broken + " failed"));
        EXPECT_EQ(booth()->getPhoto(), nullptr);
        EXPECT_EQ(button(PhotoBoothLayer::kFavorite), nullptr);
        EXPECT_EQ(textOf(dialog()), "This picture cannot be shown. Please take another one");
        answer(0);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_TRUE(shown(button(PhotoBoothLayer::kShutter)));
    }
    camera->setPicture(cameraPicture(600, 800, {30, 90, 200, 255}));
    shutter();
    EXPECT_NE(booth()->getPhoto(), nullptr);
    EXPECT_FALSE(shown(button(PhotoBoothLayer::kShutter)));
}

// The desktop camera has the booth show what it would take, and say a picture can be
// dropped on the window; a device's camera shows its own live picture and takes no dropped
// file: the booth adds neither.
TEST_P(BoothTest, OnlyTheDesktopCameraGetsAPreviewAndTheDropHint) {
    struct DeviceCamera : CameraHost {
        std::function<void()> findStaticMethod(const char*) override { return [] {}; }
    };
    makeCouple();
    for (bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "the desktop's camera" : "a device's camera");
        if (!desktop) CameraHost::install(new DeviceCamera());
        openBooth();
        EXPECT_EQ(booth()->getPreview() != nullptr, desktop);
        EXPECT_EQ(booth()->getDropHint() != nullptr, desktop);
        if (desktop) {
            EXPECT_EQ(booth()->getPreview()->getParent(), booth()->getPhotoLayer());
            EXPECT_EQ(booth()->getPreview()->getContentSize(), lace::Size(1200, 1600));
        }
        press(button(PhotoBoothLayer::kBack));
        h().step();
    }
}

GAMETEST_ON_PHONE_AND_TABLET(BoothTest);
