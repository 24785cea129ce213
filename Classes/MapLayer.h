// The wedding map, the hub of a game: five houses that open as the wedding goes on, a
// small figure hopping by the house to visit next, the couple popup, the questions
// about the partner, and the couple's march into the church.
#pragma once

#include "framework/Step.h"
#include "framework/DialogClick.h"
#include "lace/lace.h"
#include "widgets/ButtonTouchListener.h"

class CouplePicker;

class MapLayer : public Step, public ButtonTouchListener, public DialogClick {
public:
    enum HouseTag { kCake = 1, kCard = 2, kChurch = 3, kDress = 4, kMakeup = 5 };
    static constexpr int kHoppingFigureTag = 6;
    enum DialogTag { kPartnerDialog = 7, kDecorateDialog = 8, kStartOverDialog = 9 };

    [[nodiscard]] static MapLayer* create();
    [[nodiscard]] bool init() override;

    bool onBack() override;
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void DialogBtnClick(Dialog* dialog, int tag, int button) override;

    void enterMap();
    void initButtonState();
    void initPeope2();
    void goTohouse_church(float dt);

    lace::Sprite* getMap() const { return _map; }
    // The house of a tag, and the couple popup while it is open (what autoplay taps).
    Button* getHouse(HouseTag tag) const;
    CouplePicker* getCouplePopup() const;

    // The map picture's scale for a real design size and visible size.
    static float mapScale(const lace::Size& real, const lace::Size& visible);

protected:
    MapLayer() = default;
    void openCouplePopup();

    lace::Sprite* _map = nullptr;
    // From the moment the march is due the map takes no press: the host switches input
    // back on for the 0.2 s wait, and a dialog opened then would outlive the map.
    bool _marching = false;
};
