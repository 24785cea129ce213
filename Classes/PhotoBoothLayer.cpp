/*
 * Puts the couple over a still preview or the taken photo, and draws that layer into a texture
 * when the picture is to be kept. onShown registers the booth for camera results, so it has to
 * come before a shutter press; the result arrives in completeCapture or captureFailed. Until there
 * is a photo, update follows the host's still picture each frame. Saving runs from button to
 * question to DialogBtnClick, which calls getImage and hands the result to PictureKeeping. Buttons
 * and drop hint are children of the booth, not of _photoLayer, and so stay out of saved pictures.
 */
#include "PhotoBoothLayer.h"

#include "FigureLayout.h"
#include "GameControl.h"
#include "GameData.h"
#include "PictureKeeping.h"
#include "framework/Create.h"
#include "framework/Dialog.h"
#include "framework/PictureName.h"
#include "framework/SoundPlayer.h"
#include "framework/VisibleRect.h"
#include "widgets/AlphaMoveButton.h"
#include "widgets/Button.h"

using lace::Vec2;
namespace Bride = FigureLayout::Bride;

namespace {

constexpr const char* kCaptureFailed = "This picture cannot be shown. Please take another one";
// Over the photo layer, which init adds at 1.
constexpr int kButtonZ = 10;
// Under the top of the visible area, above the couple's heads on every shape; its words
// right of the panel's arrow, from the panel's top left.
constexpr lace::Vec2 kDropHintAt{384, 930};
constexpr lace::Vec2 kDropHintWords{440, 85};

Vec2 leftPinned(const Vec2& canvas) {
    return VisibleRect::getRealPoint(canvas.x, canvas.y, false, false, true);
}

}  // namespace

const char* const PhotoBoothLayer::kDropHintText = "Drop a picture on the window to use it in your photo!";
const Captions::Look PhotoBoothLayer::kDropHintLook{
    38, {500, 140}, {255, 255, 255}, {138, 69, 92}, 7};

PhotoBoothLayer* PhotoBoothLayer::create() {
    return initAndAutorelease(new PhotoBoothLayer(), &PhotoBoothLayer::init);
}

bool PhotoBoothLayer::init() {
    if (!Step::init()) return false;
    // Must come first: placeCouple and showPreview both add their sprites to this layer.
    _photoLayer = lace::Layer::create();
    addChild(_photoLayer, 1);
    setCamer(true);
    placeCouple();
    showPreview();
    scheduleUpdate();
    return true;
}

void PhotoBoothLayer::update(float /*dt*/) {
    // Polled because the host's still picture may change at any time. After the photo there is
    // nothing to follow; completeCapture makes the last call, which clears the preview.
    if (!_photo) showPreview();
}

void PhotoBoothLayer::placeAsPhoto(lace::Sprite* picture) {
    VisibleRect::setPosition(picture, 384, 512);
    // Height alone sets the scale: a picture 682 high in a visible height of 1364 is doubled. Its
    // width follows by the same factor, so the sides may be cut or left open.
    picture->setScale(lace::Director::getInstance()->getVisibleSize().height /
                      picture->getContentSize().height);
}

// Safe to call every frame: the picture is loaded only when its path changes, and the hint is
// built only while it is wanted and absent. Once _photo is set the path counts as empty, which
// removes both.
void PhotoBoothLayer::showPreview() {
    CameraHelper& camera = CameraHelper::getInstance();
    const std::string path = _photo ? "" : camera.stillPicture();
    if (path != _previewPath) {
        // Remembered before loading, so a picture that fails is tried and logged once and not on
        // every frame.
        _previewPath = path;
        if (_preview) _preview->removeFromParent();
        _preview = nullptr;
        // From outside, as the photo will be (a dropped file): bounded, and out of the cache.
        lace::Image* image = path.empty() ? nullptr : lace::Image::createWithOutsideFile(path);
        lace::Texture2D* texture = image ? lace::Texture2D::createWithImage(image) : nullptr;
        if (texture) {
            _preview = lace::Sprite::createWithTexture(texture);
            placeAsPhoto(_preview);
            _photoLayer->addChild(_preview, 0);
        } else if (!path.empty()) {
            lace::log("PhotoBoothLayer: the picture %s cannot be shown before the shutter",
                      path.c_str());
        }
    }
    // Said while another picture can still be dropped: until the photo comes.
    const bool hint = !path.empty() && camera.takesDroppedPictures();
    if (hint && !_dropHint) {
        _dropHint = lace::Sprite::create("booth_hint.png");
        if (_dropHint) {
            VisibleRect::setPosition(_dropHint, kDropHintAt.x, kDropHintAt.y, true);
            addChild(_dropHint, kButtonZ);
            if (lace::Label* words = Captions::text(kDropHintText, kDropHintLook)) {
                // The hint's height runs upwards, so 85 below its top in a panel 200 high is y =
                // 115.
                words->setPosition(kDropHintWords.x,
                                   _dropHint->getContentSize().height - kDropHintWords.y);
                _dropHint->addChild(words);
            }
        }
    }
    if (!hint && _dropHint) {
        _dropHint->removeFromParent();
        _dropHint = nullptr;
    }
}

void PhotoBoothLayer::placeCouple() {
    const std::string dir = lace::FileUtils::getInstance()->getWritablePath();
    // Both are made before either is placed, as each one's place depends on whether the other is
    // there. A missing one leaves the other on the middle column, 384.
    _groom = AlphaMoveButton::create(dir + "manCache.png");
    _bride = AlphaMoveButton::create(dir + "womanCache.png");
    if (_groom) {
        const Vec2 at = _bride ? Vec2(454, 430) : Vec2(384, 430);
        VisibleRect::setPosition(_groom, at.x, at.y);
        _groom->setSwallowTouches(true);
        // Inside the photo layer the photo or preview is at 0, the groom at 2 and the bride at 3,
        // so she is drawn over him.
        _photoLayer->addChild(_groom, 2);
    }
    if (!_bride) return;
    const Vec2 at = _groom ? Vec2(334, 350) : Vec2(384, 350);
    VisibleRect::setPosition(_bride, at.x, at.y);
    _bride->setSwallowTouches(true);
    _photoLayer->addChild(_bride, 3);

    // Her picture is the body alone: face and hair go back on top, and take part in her
    // touches as the rest of her does.
    const Vec2 offset = Bride::kPicture.landsAt - leftPinned(Bride::kPicture.standsOn);
    const int index = GameData::getBrideIndex();
    lace::Sprite* face = GameData::getFacePicture();
    // Without a face picture in GameData, the drawn face of the bride's index is used.
    if (!face) face = lace::Sprite::create(pictureName("famale face/head%d_1.png", index));
    if (face) {
        face->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Any face ends up 118 wide: one of 236 is halved. This has to use the face's own width,
        // as pictures may differ in size.
        face->setScale(118 / face->getContentSize().width);
        // The offset turns layout points into points of her picture: the point of
        // kPicture.standsOn itself lands exactly on kPicture.landsAt, and the others keep their
        // distance from it.
        face->setPosition(leftPinned(Bride::face(index)) + offset);
        _bride->addChild(face, 1);
        _bride->addExtraSprite(face);
    }
    if (lace::Sprite* hair = lace::Sprite::create(GameData::getBrideHairPath())) {
        hair->setPosition(leftPinned(Bride::kBoothHair) + offset);
        _bride->addChild(hair, 1);
        _bride->addExtraSprite(hair);
    }
}

// Gives back null when the picture does not load, and callers keep that null and check it. The
// left and right flags go to VisibleRect::setPosition; back uses left, the two save buttons right,
// and the shutter neither.
Button* PhotoBoothLayer::makeButton(const char* picture, int tag, float x, float y, bool left,
                                bool right) {
    Button* button = Button::create(picture);
    if (!button) return nullptr;
    button->setTag(tag);
    button->setSwallowTouches(true);
    button->setOnClickListener(this);
    VisibleRect::setPosition(button, x, y, false, true, left, right);
    addChild(button, kButtonZ);
    return button;
}

// Makes back and shutter on the first call and only switches the shutter afterwards, so it can be
// called for each new state.
void PhotoBoothLayer::setCamer(bool show) {
    if (!_backButton) _backButton = makeButton("btn_back.png", kBack, 65, 180, true, false);
    if (!_shutterButton) {
        _shutterButton = makeButton("btn_camara@2x.png", kShutter, 384, 180, false, false);
        if (_shutterButton) {
            if (auto* sparkles = lace::ParticleSystemQuad::create("camerPati.plist")) {
                if (lace::Texture2D* t =
                        lace::TextureCache::getInstance()->addImage("addPlist.png"))
                    sparkles->setTexture(t);
                const lace::Size size = _shutterButton->getContentSize();
                sparkles->setPosition(size.width / 2, size.height / 2);
                // A child of the shutter, so the sparkles vanish with it when it is hidden.
                _shutterButton->addChild(sparkles);
            }
        }
    }
    if (!_shutterButton) return;
    _shutterButton->setVisible(show);
    _shutterButton->setEnable(show);
}

// First called when a photo has arrived, so the two save buttons do not exist before that.
void PhotoBoothLayer::setSaveBtn(bool show) {
    if (!_downloadButton)
        _downloadButton = makeButton("btn_download@2x.png", kDownload, 703, 180, false, true);
    if (!_favoriteButton)
        _favoriteButton = makeButton("btn_fav.png", kFavorite, 703, 296, false, true);
    for (Button* button : {_downloadButton, _favoriteButton}) {
        if (!button) continue;
        button->setVisible(show);
        button->setEnable(show);
    }
}

// Null for a button that is not made yet, such as download before the first photo.
Button* PhotoBoothLayer::getButton(Tag tag) const {
    switch (tag) {
        case kBack:
            return _backButton;
        case kShutter:
            return _shutterButton;
        case kDownload:
            return _downloadButton;
        case kFavorite:
            return _favoriteButton;
    }
    return nullptr;
}

lace::RenderTexture* PhotoBoothLayer::getImage() {
    lace::Director* director = lace::Director::getInstance();
    const lace::Size visible = director->getVisibleSize();
    lace::RenderTexture* picture = lace::RenderTexture::create(static_cast<int>(visible.width),
                                                               static_cast<int>(visible.height));
    if (!picture) return nullptr;
    // Shifts the visible area's lower left corner to the texture's origin: with a visible origin
    // of (0, 86) the layer moves to (0, -86). It is put back to (0, 0) after drawing.
    _photoLayer->setPosition(Vec2() - director->getVisibleOrigin());
    picture->begin();
    _photoLayer->visit(director->getRenderer(), lace::Mat4(), 0);
    picture->end();
    // Draws the queued commands now, so that the texture is filled when the caller reads it in
    // this same frame.
    director->getRenderer()->render();
    _photoLayer->setPosition(0, 0);
    return picture;
}

void PhotoBoothLayer::touchEnd(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    switch (tag) {
        case kBack:
            GameControl::getInstance().goTo(StepId::Ceremony);
            SoundPlayer::getInstance().playEffect("previous.mp3");
            break;
        case kShutter:
            SoundPlayer::getInstance().playEffect("shutter.mp3");
            CameraHelper::getInstance().capture();
            // With the shutter gone, no second picture can be asked for by a press while this one
            // is awaited; captureFailed brings it back.
            setCamer(false);
            break;
        case kDownload:
            if (!GameControl::getInstance().showDialog(
                    "Do you want to save this picture to your album?", kAlbumDialog, this, true))
                lace::log("PhotoBoothLayer: no dialog; the picture is not saved to the album");
            break;
        case kFavorite:
            if (!GameControl::getInstance().showDialog(
                    "Do you want to save this picture to your favorites?", kFavoriteDialog, this,
                    true))
                lace::log("PhotoBoothLayer: no dialog; the picture is not saved to the favorites");
            break;
        default:
            break;
    }
}

void PhotoBoothLayer::DialogBtnClick(Dialog* /*dialog*/, int tag, int button) {
    // Only yes, button 0, saves. The picture is drawn after the answer, so declining costs
    // nothing. kAlbumDialog has the same value as kDownload, but dialog tags come here and button
    // tags go to touchEnd.
    if (button != 0) return;
    if (tag == kFavoriteDialog) {
        PictureKeeping::toFavorites(getImage());
    } else if (tag == kAlbumDialog) {
        PictureKeeping::toAlbum(getImage());
    }
}

void PhotoBoothLayer::completeCapture(lace::Texture2D* texture) {
    if (!texture) return;
    if (!_photo) {
        _photo = lace::Sprite::createWithTexture(texture);
        if (!_photo) return;
        placeAsPhoto(_photo);
        _photoLayer->addChild(_photo, 0);
    } else {
        _photo->setTexture(texture);
        // A sprite keeps its old texture rectangle, so a photo of another size would show only in
        // part or with too much around it.
        _photo->setTextureRect(lace::Rect(Vec2(), texture->getContentSize()));
    }
    CameraHelper::getInstance().close();
    // Comes after _photo is set: only then does showPreview see an empty path and take the preview
    // and the hint away.
    showPreview();
    setSaveBtn(true);
}

// Nothing to do here, as PictureKeeping::toAlbum tells the player how the saving went through its
// own callback.
void PhotoBoothLayer::saveToAlbum(bool /*ok*/) {}

void PhotoBoothLayer::captureFailed() {
    // No listener and a tag of -1: this only informs, and no answer comes back to DialogBtnClick.
    if (!GameControl::getInstance().showDialog(kCaptureFailed, -1, nullptr, false))
        lace::log("PhotoBoothLayer: the capture failed, and no dialog can say so");
    setCamer(true);
}

void PhotoBoothLayer::onShown() {
    CameraHelper::getInstance().setCaptureCall(this);
}

void PhotoBoothLayer::onLeaving() {
    CameraHelper& camera = CameraHelper::getInstance();
    camera.close();
    // Cleared only if it is still this booth's, so a callback that another screen has set in the
    // meantime survives.
    if (camera.getCaptureCall() == this) camera.setCaptureCall(nullptr);
}
