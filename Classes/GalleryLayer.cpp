#include "GalleryLayer.h"

#include <algorithm>
#include <cmath>

#include "Favorites.h"
#include "SpriteHelper.h"
#include "framework/Create.h"
#include "framework/VisibleRect.h"
#include "framework/KeyBackEvent.h"
#include "framework/Dialog.h"
#include "framework/SoundPlayer.h"
#include "widgets/Button.h"
#include "widgets/FavoriteAdapter.h"
#include "widgets/GridView.h"

namespace {

constexpr float kGridWidth = 498, kGridHeight = 645;
constexpr float kLargeFrameHeight = 536;
constexpr const char* kDeleteFailed =
    "Your picture could not be deleted. Please check your device storage and try again";

float visibleHeight() {
    return lace::Director::getInstance()->getVisibleSize().height;
}

}  // namespace

GalleryLayer* GalleryLayer::create() {
    return initAndAutorelease(new GalleryLayer(), &GalleryLayer::init);
}

bool GalleryLayer::init() {
    _selected = -1;
    _viewerBlocker = nullptr;
    if (!EventLayer::init()) return false;

    _frame = SpriteHelper::spriteCreateWithNoCache("fav_frame.png");
    if (!_frame) return false;
    VisibleRect::setPosition(_frame, 384, 512);
    addChild(_frame, 0);
    const lace::Size frameSize = _frame->getContentSize();

    if (Button* close = Button::create("btn_close@2x.png")) {
        close->setTag(kClose);
        close->setOnClickListener(this);
        close->setPosition(frameSize.width - 20, frameSize.height - 50);
        _frame->addChild(close, 30);
    }

    Favorites::getInstance().obtainFavoritePaths(_pictures, _thumbnails, "Orvanta");
    _adapter = FavoriteAdapter::create(_thumbnails);
    _adapter->setItemClick(
        [this](Button* button, int index, ItemList* list) { itemClick(button, index, list); });

    _grid = GridView::create(kGridWidth, kGridHeight);
    if (!_grid) {
        lace::log("GalleryLayer: no grid for the pictures; no gallery");
        return false;
    }
    _grid->setItemSize(lace::Size(249, visibleHeight() * 0.27f + 50));
    _grid->setCol(2);
    _grid->setDirection(lace::ScrollView::Direction::VERTICAL);
    _grid->setAnchorPoint(lace::Vec2(0.5f, 0.5f));
    _grid->setPosition(291.5f, 370.5f);
    _grid->setAdapter(_adapter);
    _frame->addChild(_grid);
    showEmptyIfNone();
    // The thumbnails in view are there from the first frame; the rest as they scroll in.
    _adapter->showThumbnailsInView();
    scheduleUpdate();
    return true;
}

void GalleryLayer::update(float /*dt*/) {
    _adapter->showThumbnailsInView();
}

void GalleryLayer::onEnter() {
    KeyBackEvent::getInstance().addBackEvent([this]() { return onBack(); }, this);
    EventLayer::onEnter();
}

bool GalleryLayer::onBack() {
    removeFromParentAndCleanup(true);
    return true;
}

void GalleryLayer::itemClick(Button* /*button*/, int index, ItemList* /*list*/) {
    if (index < 0 || index >= static_cast<int>(_pictures.size())) return;
    // A file from the player's storage: bounded, and no larger than the screen it was taken
    // of (what a favorite the game saved is); it goes with its sprite.
    const lace::Size visible = lace::Director::getInstance()->getVisibleSize();
    lace::Image* image = lace::Image::createWithOutsideFile(
        _pictures[index], static_cast<int>(std::ceil(visible.width)),
        static_cast<int>(std::ceil(visible.height)));
    lace::Texture2D* texture = image ? lace::Texture2D::createWithImage(image) : nullptr;
    lace::Sprite* picture = texture ? lace::Sprite::createWithTexture(texture) : nullptr;
    if (!picture) return;
    SoundPlayer::getInstance().playEffect("gallery.mp3");
    _selected = index;
    _grid->setViewSize(lace::Size(0, 0));

    if (!_viewerBlocker) {
        // Without it the grid under the picture stays touchable; the picture shows all the same.
        _viewerBlocker = EventLayer::create();
        if (_viewerBlocker) {
            _viewerBlocker->setOpacity(0);
            _frame->addChild(_viewerBlocker, 2);
        }
    } else {
        _viewerBlocker->setTouchEnable(true);
    }

    const lace::Size frameSize = _frame->getContentSize();
    const float H = visibleHeight();
    if (lace::Sprite* large = lace::Sprite::create("frame0_ipad.png")) {
        large->setTag(kLargeFrame);
        large->setPosition(frameSize.width / 2, frameSize.height / 2);
        // The picture at 0.46 of its size, the frame 65 taller: within the panel, 20 short of
        // either edge, so on the tallest phones (a taller picture) both are smaller.
        const float frameHeight = std::min(H * 0.46f + 65, frameSize.height - 40);
        const float scale = (frameHeight - 65) / H;
        large->setScaleY(frameHeight / kLargeFrameHeight);
        _frame->addChild(large, 2);
        // Shown at that scale both ways, whatever the frame's stretch.
        picture->setScaleX(scale);
        picture->setScaleY(kLargeFrameHeight / frameHeight * scale);
        const lace::Size largeSize = large->getContentSize();
        picture->setPosition(largeSize.width * 0.5f, largeSize.height * 0.515f);
        large->addChild(picture);
    }
    struct Spec {
        const char* picture;
        int tag;
        float x;
    };
    for (const Spec& s :
         {Spec{"btn_favback.png", kBackToGrid, 145.75f}, Spec{"btn_delete.png", kDelete, 437}}) {
        Button* button = Button::createWithCache(s.picture);
        if (!button) continue;
        button->setTag(s.tag);
        button->setOnClickListener(this);
        button->setPosition(s.x, 80);
        _frame->addChild(button, 3);
    }
}

void GalleryLayer::backToGrid() {
    _grid->setViewSize(lace::Size(kGridWidth, kGridHeight));
    if (_viewerBlocker) _viewerBlocker->setTouchEnable(false);
    for (int tag :
         {static_cast<int>(kLargeFrame), static_cast<int>(kBackToGrid), static_cast<int>(kDelete)})
        _frame->removeChildByTag(tag, true);
}

void GalleryLayer::touchEnd(Button* /*button*/, int tag, lace::Touch* /*touch*/) {
    switch (tag) {
        case kClose:
            onBack();
            break;
        case kBackToGrid:
            SoundPlayer::getInstance().playEffect("previous.mp3");
            backToGrid();
            break;
        case kDelete:
            if (Dialog* dialog = Dialog::create("Do you want to delete your picture?",
                                                    "btn_yes@2x.png", "btn_no@2x.png")) {
                dialog->setDialogClick(this);
                addChild(dialog);
            }
            break;
        default:
            break;
    }
}

void GalleryLayer::DialogBtnClick(Dialog* /*dialog*/, int /*tag*/, int button) {
    if (button != 0) return;
    deleteSelected();
}

void GalleryLayer::deleteSelected() {
    backToGrid();
    if (_viewerBlocker) _viewerBlocker->setTouchEnable(false);
    const int index = _selected;
    if (index < 0 || index >= static_cast<int>(_pictures.size())) return;
    lace::FileUtils* files = lace::FileUtils::getInstance();
    // The thumbnail first: without it the favorite is no longer listed. When it cannot go
    // (a read-only storage) nothing has changed: the item stays and the player is told.
    if (!files->removeFile(_thumbnails[index])) {
        showDeleteFailed();
        return;
    }
    const bool pictureGone = files->removeFile(_pictures[index]);
    SoundPlayer::getInstance().playEffect("delete.mp3");
    _adapter->deleteTex(index);
    _grid->changeAdapter(_adapter);
    _thumbnails.erase(_thumbnails.begin() + index);
    _pictures.erase(_pictures.begin() + index);
    showEmptyIfNone();
    if (!pictureGone) showDeleteFailed();
}

void GalleryLayer::showEmptyIfNone() {
    // No favorite: a picture says, without words, that the ceremony's heart puts them here.
    if (!_pictures.empty() || _frame->getChildByTag(kEmpty)) return;
    if (lace::Sprite* empty = lace::Sprite::create("fav_empty.png")) {
        empty->setPosition(291.5f, 370.5f);
        _frame->addChild(empty, 1, kEmpty);
    }
}

void GalleryLayer::showDeleteFailed() {
    if (Dialog* dialog = Dialog::create(kDeleteFailed, "ui02_btn_ok.png", "")) addChild(dialog);
}
