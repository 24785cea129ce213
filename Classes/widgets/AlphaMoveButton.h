// An alpha-tested button that follows the finger. A drag starts only on an opaque
// pixel, and touchEnd comes only when the finger is lifted over one.
#pragma once

#include "widgets/AlphaButton.h"

class AlphaMoveButton : public AlphaButton {
public:
    // Null when the file search cannot find the picture.
    [[nodiscard]] static AlphaMoveButton* create(const std::string& file);

    void onTouchMoved(lace::Touch* touch, lace::Event* event) override;

protected:
    AlphaMoveButton();
};
