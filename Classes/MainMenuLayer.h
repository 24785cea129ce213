// The main menu: the title picture with the couple sliding in, then the start,
// favorites, sound and more-games buttons. The back key asks whether to quit.
#pragma once

#include "framework/Step.h"
#include "framework/DialogClick.h"
#include "widgets/Button.h"

class MainMenuLayer : public Step, public ButtonTouchListener, public DialogClick {
public:
    [[nodiscard]] static lace::Scene* scene();
    [[nodiscard]] static MainMenuLayer* create();
    [[nodiscard]] bool init() override;
    bool onBack() override;
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;
    void DialogBtnClick(Dialog* dialog, int dialogTag, int button) override;

    enum Tag { kStart = 1, kFavorite = 3, kSound = 4 };
    // The menu's button of a tag (what autoplay taps).
    Button* getButton(Tag tag) const { return dynamic_cast<Button*>(getChildByTag(tag)); }

protected:
    MainMenuLayer() = default;
    void addButtons();
};
