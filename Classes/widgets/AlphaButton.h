// A button that takes a touch only where its look is not fully transparent, so
// irregular shapes that overlap can be tapped precisely.
//
// The alpha test draws the button's picture (and its extra sprites) shifted so
// that the tested pixel falls on a 1 x 1 render texture, and reads that pixel
// back: whatever the look is made of, the pixel on screen decides. A point
// tests the pixel whose upper right corner is the point (rounded up to whole
// pixels, so texels line up and the test is exact).
#pragma once

#include <string>
#include <vector>

#include "widgets/Button.h"

class AlphaButton : public Button {
public:
    [[nodiscard]] static AlphaButton* create(const std::string& file);

    // Alpha 0 to 255 of the look at a point of the button's own node space.
    float getPixelAt(const lace::Vec2& point);

    // Sprites drawn as part of the button's look (held by the list).
    void addExtraSprite(lace::Sprite* sprite);
    const std::vector<lace::RefPtr<lace::Sprite>>& getExtraSprites() const { return _extraSprites; }

    bool onTouchBegan(lace::Touch* touch, lace::Event* event) override;
    void onTouchEnded(lace::Touch* touch, lace::Event* event) override;
    void onEnter() override;
    void onExit() override;

protected:
    AlphaButton() = default;
    bool isOpaqueAt(lace::Touch* touch);

    std::vector<lace::RefPtr<lace::Sprite>> _extraSprites;
};
