// A sticker: a MoveSprite that keeps the offset at which the finger grabbed it, and whose
// touch order follows its drawing order after every drag.
#pragma once

#include <string>

#include "widgets/MoveSprite.h"

class DecorationMoveSprite : public MoveSprite {
public:
    [[nodiscard]] static DecorationMoveSprite* create(const std::string& file);

    bool onTouchBegan(lace::Touch* touch, lace::Event* event) override;
    void onTouchMoved(lace::Touch* touch, lace::Event* event) override;
    void onTouchEnded(lace::Touch* touch, lace::Event* event) override;

protected:
    DecorationMoveSprite() = default;

    lace::Vec2 _grabPoint;
};
