/*
 * Composes a photo of the saved bride and groom figures over a camera picture. Whatever belongs in
 * the photo goes into _photoLayer and the buttons stay outside it, so getImage can draw that layer
 * alone. The shutter asks CameraHelper for a picture, which comes back through completeCapture and
 * brings up the save buttons. Saving runs through a question dialog, whose tag tells
 * DialogBtnClick where the picture should go. onResume registers for captures and changes the host
 * screen, and onExit undoes both.
 */
#include "CameraLayer.h"

#include "FavoriteManager.h"
#include "FigureLayout.h"
#include "GameControl.h"
#include "GameData.h"
#include "ShareLayer.h"
#include "framework/Create.h"
#include "framework/KWVisibleRect.h"
#include "framework/MyDialog.h"
#include "framework/MyOperateLayer.h"
#include "framework/PictureName.h"
#include "framework/SoundPlayer.h"
#include "widgets/Button.h"
#include "widgets/MoreGameBtn.h"
#include "widgets/TranslantMoveBtn.h"

using lace::Vec2;
using namespaceKW::KWVisibleRect;
namespace Bride = FigureLayout::Bride;

namespace {

constexpr const char* kSaveFailed =
    "Pictrue was unable to be saved. Please check your device storage and try again";
// Above _photoLayer at 1, so the buttons stay visible and get their touches over the figures.
constexpr int kButtonZ = 10;

// The figure, the face and the hair are all converted with the same pin, so a shift common to them
// cancels out when placeCouple subtracts.
Vec2 leftPinned(const Vec2& canvas) {
    return KWVisibleRect::getRealPoint(canvas.x, canvas.y, false, false, true);
}

}  // namespace

CameraLayer* CameraLayer::create() {
    return initAndAutorelease(new CameraLayer(), &CameraLayer::init);
}

// The helper is never destroyed, so a pointer left there would outlive this layer. It is cleared
// only if it still points here, which leaves another listener's registration alone.
CameraLayer::~CameraLayer() {
    CameraHelper& camera = CameraHelper::getInstance();
    if (camera.getCaptureCall() == this) camera.setCaptureCall(nullptr);
}

// The photo layer has to exist before placeCouple, which adds the figures to it.
bool CameraLayer::init() {
    if (!BaseStepLayer::init()) return false;
    _photoLayer = lace::Layer::create();
    addChild(_photoLayer, 1);
    setCamer(true);
    placeCouple();
    return true;
}

// Either figure may be missing. Together they stand at x 454 and 334; one alone moves to the
// middle at 384. The bride is added at 3 and so stands in front of the groom at 2.
void CameraLayer::placeCouple() {
    const std::string dir = lace::FileUtils::getInstance()->getWritablePath();
    _groom = TranslantMoveBtn::create(dir + "manCache.png");
    _bride = TranslantMoveBtn::create(dir + "womanCache.png");
    if (_groom) {
        const Vec2 at = _bride ? Vec2(454, 430) : Vec2(384, 430);
        KWVisibleRect::setPosition(_groom, at.x, at.y);
        _groom->setSwallowTouches(true);
        _photoLayer->addChild(_groom, 2);
    }
    if (!_bride) return;
    const Vec2 at = _groom ? Vec2(334, 350) : Vec2(384, 350);
    KWVisibleRect::setPosition(_bride, at.x, at.y);
    _bride->setSwallowTouches(true);
    _photoLayer->addChild(_bride, 3);

    // Her picture is the body alone: face and hair go back on top, and take part in her
    // touches as the rest of her does.
    const Vec2 offset = Bride::kPicture.landsAt - leftPinned(Bride::kPicture.standsOn);
    const int index = GameData::getWomanIndex();
    // A face kept in GameData comes first; the head picture for her index is used only when there
    // is none.
    lace::Sprite* face = GameData::get_GameFace();
    if (!face) face = lace::Sprite::create(pictureName("famale face/head%d_1.png", index));
    if (face) {
        face->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Brings a face of any size to a width of 118: a picture 236 wide gets the scale 0.5, and
        // its height follows.
        face->setScale(118 / face->getContentSize().width);
        // The offset turns a screen point into a point inside her picture: one that equals
        // standsOn comes out at landsAt.
        face->setPosition(leftPinned(Bride::face(index)) + offset);
        _bride->addChild(face, 1);
        _bride->addExtraSprite(face);
    }
    if (lace::Sprite* hair = lace::Sprite::create(GameData::getWoManHairPath())) {
        hair->setPosition(leftPinned(Bride::kBoothHair) + offset);
        // Same depth as the face but added after it, so the hair is drawn on top.
        _bride->addChild(hair, 1);
        _bride->addExtraSprite(hair);
    }
}

// Returns null when the picture cannot be loaded. The callers test their field for null, so they
// try again at their next call.
Button* CameraLayer::makeButton(const char* picture, int tag, float x, float y, bool left,
                                bool right) {
    Button* button = Button::create(picture);
    if (!button) return nullptr;
    button->setTag(tag);
    button->setSwallowTouches(true);
    button->setOnClickListner(this);
    KWVisibleRect::setPosition(button, x, y, false, true, left, right);
    addChild(button, kButtonZ);
    return button;
}

// The first call creates the back button and the shutter. show applies to the shutter alone; back
// stays usable the whole time.
void CameraLayer::setCamer(bool show) {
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
                // As a child of the shutter, the sparkle effect appears and disappears together
                // with it.
                _shutterButton->addChild(sparkles);
            }
        }
    }
    if (!_shutterButton) return;
    _shutterButton->setVisible(show);
    _shutterButton->setEnable(show);
}

// The two buttons are created at the first call, so until then getButton returns null for them.
void CameraLayer::setSaveBtn(bool show) {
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

Button* CameraLayer::getButton(Tag tag) const {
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

// Draws the photo layer into a texture of the size of the visible area. Null if the texture cannot
// be created.
lace::RenderTexture* CameraLayer::getImage() {
    lace::Director* director = lace::Director::getInstance();
    const lace::Size visible = director->getVisibleSize();
    lace::RenderTexture* picture = lace::RenderTexture::create(static_cast<int>(visible.width),
                                                               static_cast<int>(visible.height));
    if (!picture) return nullptr;
    // Moves the visible area's lower left corner to the texture's origin: with an origin of (50,
    // 0) the layer goes to (-50, 0), and what stood at x 50 is drawn at 0.
    _photoLayer->setPosition(Vec2() - director->getVisibleOrigin());
    picture->begin();
    _photoLayer->visit(director->getRenderer(), lace::Mat4(), 0);
    picture->end();
    // Visiting only queues the drawing. Rendering here fills the texture before the caller reads
    // it.
    director->getRenderer()->render();
    _photoLayer->setPosition(0, 0);
    return picture;
}

// A question gets a yes and a no button, a notice a single OK. A negative tag is not set, and
// without a listener the answer is not reported here. The dialog is added to the host, not to this
// step, and so needs one to be shown.
void CameraLayer::showDialog(const char* text, int tag, DialogClick* listener, bool question) {
    MyDialog* dialog = MyDialog::create(text, question ? "btn_yes@2x.png" : "ui02_btn_ok.png",
                                        question ? "btn_no@2x.png" : "");
    if (!dialog) return;
    if (tag >= 0) dialog->setTag(tag);
    if (listener) dialog->setDialogClick(listener);
    if (OporationLayer* host = GameControl::getInstance().isOperateLayer()) host->addChild(dialog);
}

void CameraLayer::touchEnd(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    switch (tag) {
        case kBack: {
            GameControl& control = GameControl::getInstance();
            control.endStep(ShareLayer::create());
            if (OporationLayer* host = control.isOperateLayer())
                host->touchEnd(nullptr, 0, nullptr);
            SoundPlayer::getInstance().playEffect("previous.mp3");
            break;
        }
        case kShutter:
            CameraHelper::getInstance().capture();
            // Hidden straight after the request, so one visit asks for one picture.
            setCamer(false);
            break;
        case kDownload:
            // Nothing is saved yet; the answer comes to DialogBtnClick with this tag.
            showDialog("Do you want to save this picture to your album?", kAlbumDialog, this, true);
            break;
        case kFavorite:
            showDialog("Do you want to save this picture to your favorites?", kFavoriteDialog, this,
                       true);
            break;
        default:
            break;
    }
}

void CameraLayer::DialogBtnClick(MyDialog* /*dialog*/, int tag, int button) {
    // Button 0 is yes; any other answer leaves everything as it is.
    if (button != 0) return;
    if (tag == kFavoriteDialog) {
        bool ok = FavoriteManager::getInstace().saveToFavorite(getImage(), "Orvanta");
        showDialog(ok ? "Your picture has been added to your favorites" : kSaveFailed, -1, nullptr,
                   false);
    } else if (tag == kAlbumDialog) {
        lace::RenderTexture* picture = getImage();
        // newImage hands over an image that this code has to release. That happens in the
        // callback, once the result is known, because the save may still be reading the image
        // until then.
        lace::Image* image = picture ? picture->newImage() : nullptr;
        KWSystemFunction::saveToAlbum(
            image,
            [this, image](bool ok) {
                if (image) image->release();
                showDialog(ok ? "Your Orvanta picture has been added to your album" : kSaveFailed,
                           -1, nullptr, false);
            },
            "Orvanta");
    }
}

void CameraLayer::completeCapture(lace::Texture2D* texture) {
    if (!texture) return;
    if (!_photo) {
        _photo = lace::Sprite::createWithTexture(texture);
        if (!_photo) return;
        KWVisibleRect::setPosition(_photo, 384, 512);
        // Fits the photo to the height of the visible area: a texture 2048 high on a visible
        // height of 1024 gets 0.5. The width follows in proportion.
        _photo->setScale(lace::Director::getInstance()->getVisibleSize().height /
                         texture->getContentSize().height);
        // Depth 0 puts the photo behind both figures.
        _photoLayer->addChild(_photo, 0);
    } else {
        _photo->setTexture(texture);
        // A new texture does not change the part the sprite shows, so the rectangle is set to the
        // whole of it.
        _photo->setTextureRect(lace::Rect(Vec2(), texture->getContentSize()));
    }
    // The camera is closed only after the photo stands in the scene, and saving is offered from
    // then on.
    CameraHelper::getInstance().close();
    setSaveBtn(true);
}

// Required by the interface. Album results come through the lambda in DialogBtnClick instead.
void CameraLayer::saveToAlbum(bool /*ok*/) {}

// Hides the host's background and its extra button for as long as this step is shown. A host of
// another type gives null in the cast and is left alone.
void CameraLayer::onResume() {
    auto* host = dynamic_cast<MyOperateLayer*>(GameControl::getInstance().isOperateLayer());
    if (host) {
        if (lace::Sprite* background = host->getBgSprite()) background->setVisible(false);
        if (MoreGameBtn* more = host->getMoreGame()) {
            more->setEnable(false);
            more->setVisible(false);
        }
    }
    CameraHelper::getInstance().setCaptureCall(this);
}

void CameraLayer::onEnter() {
    BaseStepLayer::onEnter();
    // Drops cached textures that nothing uses any more, which makes room for the large photo.
    lace::TextureCache::getInstance()->removeUnusedTextures();
}

void CameraLayer::onExit() {
    auto* host = dynamic_cast<MyOperateLayer*>(GameControl::getInstance().isOperateLayer());
    if (host) {
        if (MoreGameBtn* more = host->getMoreGame()) {
            more->setEnable(true);
            more->setVisible(true);
        }
        if (lace::Sprite* background = host->getBgSprite()) background->setVisible(true);
    }
    CameraHelper& camera = CameraHelper::getInstance();
    // Closes the camera also when the player leaves without taking a picture; after a capture
    // completeCapture has already done it.
    camera.close();
    if (camera.getCaptureCall() == this) camera.setCaptureCall(nullptr);
    BaseStepLayer::onExit();
}
