// The church at the end of a wedding: the couple between the table with the cake and the
// table with the card, rose petals falling, the wedding march. From here the player zooms
// the cake or the card, makes a missing one, opens the photo booth, saves the scene to the
// favorites or the album, starts over, or goes back to the map.
//
// The UI layer (back, camera, the side menu) sits above the scene at z 800 in visible-area
// coordinates and is left out of the saved picture, as are the dialogs (they belong to
// the host). A zoomed cake or card lies over a dimmed overlay (z 801) that covers the
// whole screen and closes the zoom when tapped after the zoom-in has ended.
#pragma once

#include "codebase/core/platform/systemfunction/SystemBridge.h"
#include "framework/Step.h"
#include "framework/DialogClick.h"
#include "widgets/ButtonTouchListener.h"

class Button;
class ItemList;

class CeremonyLayer : public Step, public ButtonTouchListener, public DialogClick {
public:
    enum Tag {
        kBack = 10,
        kCamera = 11,
        kCakeTable = 12,
        kCardTable = 13,
        kCake = 14,
        kCard = 15,
        kZoomOverlay = 16
    };
    enum DialogTag {
        kStartOverDialog = 1,
        kFavoriteDialog = 2,
        kAlbumDialog = 3,
        kMakeCakeDialog = 4,
        kMakeCardDialog = 5
    };
    enum MenuIndex { kMenuHome = 0, kMenuFavorite = 1, kMenuAlbum = 2 };
    static constexpr int kUILayerZ = 800;
    // The finale, over the couple and under the UI layer.
    static constexpr int kFinaleZ = 700;

    [[nodiscard]] static CeremonyLayer* create();
    ~CeremonyLayer() override;
    [[nodiscard]] bool init() override;
    // What the back button does.
    bool onBack() override;

    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void DialogBtnClick(Dialog* dialog, int tag, int button) override;
    void itemClick(Button* button, int index, ItemList* list);

    // The visible area as it shows without the UI layer and the dialogs; lives until the
    // end of the frame.
    [[nodiscard]] lace::RenderTexture* getImage();
    void cakeOrCard(Button* button, int tag);

    // What autoplay and the tests press and look at.
    lace::Layer* getUILayer() const { return _uiLayer; }
    ItemList* getMenu() const { return _menu; }
    Button* getMenuButton(MenuIndex index) const;
    Button* getButton(Tag tag) const;
    bool isZoomReady() const { return _zoomReady; }

protected:
    CeremonyLayer() = default;
    void onShown() override;
    void initUI();
    void initScene();
    // The back button and key: the map, the menu's music, and a new game step.
    void backToMap();
    void closeZoom(Button* button, const lace::Vec2& position, float scaleX, float scaleY);

    SystemBridge _systemFunction;
    bool _zoomReady = false;
    lace::Layer* _uiLayer = nullptr;
    ItemList* _menu = nullptr;
};
