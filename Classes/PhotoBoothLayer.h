// The photo booth: the host's camera takes a picture, which becomes the backdrop of the
// couple. Previewing (camera open, shutter shown) -> waiting (shutter gone, picture asked
// for) -> captured (camera closed, the download and favorites buttons shown). The photo
// layer holds the picture and the couple and is exactly what is saved. The host hides its
// background and more-games button while the booth is current (the booth's registry row).
// Leaving, by back from any state, always closes the camera; a picture reported after that
// finds no callback and is dropped.
// Until the photo comes, where the host's camera shows no live picture, the photo's place
// shows what the shutter would take (the host's still picture, followed as it changes), and
// where the host takes a picture dropped on its window, a line says so.
#pragma once

#include "CameraHelper.h"
#include "codebase/core/platform/systemfunction/SystemBridge.h"
#include "framework/Step.h"
#include "framework/DialogClick.h"
#include "widgets/ButtonTouchListener.h"
#include "widgets/Captions.h"

class Button;
class AlphaMoveButton;

class PhotoBoothLayer : public Step,
                    public ButtonTouchListener,
                    public CaptureCallback,
                    public DialogClick {
public:
    enum Tag { kBack = 0, kShutter = 1, kDownload = 3, kFavorite = 4 };
    enum DialogTag { kFavoriteDialog = 2, kAlbumDialog = 3 };

    [[nodiscard]] static PhotoBoothLayer* create();
    [[nodiscard]] bool init() override;

    // The shutter shown and enabled, or hidden and disabled (back always stays).
    void setCamer(bool show);
    void setSaveBtn(bool show);
    // The photo layer drawn into a picture of the visible size; lives to the end of the frame.
    [[nodiscard]] lace::RenderTexture* getImage();

    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void completeCapture(lace::Texture2D* texture) override;
    void saveToAlbum(bool ok) override;
    // Says so, and shows the shutter again for another picture.
    void captureFailed() override;
    void DialogBtnClick(Dialog* dialog, int tag, int button) override;

    // What autoplay and the tests press and look at.
    lace::Layer* getPhotoLayer() const { return _photoLayer; }
    lace::Sprite* getPhoto() const { return _photo; }
    lace::Sprite* getPreview() const { return _preview; }
    lace::Sprite* getDropHint() const { return _dropHint; }
    // The words of the drop hint, and how they are drawn (every language fits its box).
    static const char* const kDropHintText;
    static const Captions::Look kDropHintLook;
    Button* getButton(Tag tag) const;
    AlphaMoveButton* getGroom() const { return _groom; }
    AlphaMoveButton* getBride() const { return _bride; }

protected:
    PhotoBoothLayer() = default;
    // The capture callback is this booth's while it is current; leaving closes the camera.
    void onShown() override;
    void onLeaving() override;
    void placeCouple();
    void update(float dt) override;
    // The host's still picture in the photo's place, and the drop hint, as the host says now.
    void showPreview();
    // Where the photo goes: centred, as tall as the visible area.
    static void placeAsPhoto(lace::Sprite* picture);
    [[nodiscard]] Button* makeButton(const char* picture, int tag, float x, float y, bool left,
                                     bool right);

    lace::Layer* _photoLayer = nullptr;
    lace::Sprite* _photo = nullptr;
    lace::Sprite* _preview = nullptr;
    std::string _previewPath;
    lace::Sprite* _dropHint = nullptr;
    Button* _backButton = nullptr;
    Button* _shutterButton = nullptr;
    Button* _downloadButton = nullptr;
    Button* _favoriteButton = nullptr;
    SystemBridge _systemFunction;
    AlphaMoveButton* _groom = nullptr;
    AlphaMoveButton* _bride = nullptr;
};
