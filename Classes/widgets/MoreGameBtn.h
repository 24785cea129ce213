// The animated more-games button pinned to the top right corner of the visible
// area; a release over its picture opens the host's more-games page. Only a host that has
// such a page gets one: create() is null elsewhere (the desktop, the web).
#pragma once

#include "widgets/AlphaButton.h"

class MoreGameBtn : public AlphaButton, public ButtonTouchListener {
public:
    [[nodiscard]] static MoreGameBtn* create();
    [[nodiscard]] bool init() override;
    void touchEnd(Button* button, int tag, lace::Touch* touch) override;

protected:
    MoreGameBtn() = default;
};
