/*
 * Narrows a button's touches to the visible parts of its picture. A touch has to pass the box test
 * and then the pixel test, at its start and again at its end, before Button handles it; the pixel
 * test draws copies of the button and its extra sprites, leaving the originals unchanged.
 */
#include "widgets/AlphaButton.h"

#include <cmath>

#include "framework/Create.h"

using lace::Sprite;
using lace::Vec2;

AlphaButton* AlphaButton::create(const std::string& file) {
    return initAndAutorelease(new AlphaButton(), [&](AlphaButton* button) {
        return button->Sprite::init() && button->initWithFile(file);
    });
}

// The sprite is held for the alpha test; this does not make it a child or show it. Null is
// ignored.
void AlphaButton::addExtraSprite(Sprite* sprite) {
    if (sprite) _extraSprites.emplace_back(sprite);
}

float AlphaButton::getPixelAt(const Vec2& point) {
    if (!getTexture()) return 0;
    // Every part of the look drawn over transparent black with (ONE, ONE_MINUS_SRC_ALPHA)
    // leaves the alpha it covers the pixel with, straight or premultiplied.
    const lace::BlendFunc over = lace::BlendFunc::ALPHA_PREMULTIPLIED;
    Sprite* probe = Sprite::createWithTexture(getTexture(), getTextureRect());
    if (!probe) return 0;
    probe->setBlendFunc(over);
    for (const auto& extra : _extraSprites) {
        if (!extra->getTexture()) continue;
        Sprite* part = Sprite::createWithTexture(extra->getTexture(), extra->getTextureRect());
        if (!part) continue;
        part->setBlendFunc(over);
        part->setPosition(extra->getPosition());
        probe->addChild(part, extra->getLocalZOrder());
    }
    probe->setAnchorPoint(Vec2(0, 0));
    // For the point (10.3, 5) the probe goes to (-10, -4), so the texel from (10, 4) to (11, 5)
    // fills the target's single pixel.
    probe->setPosition(Vec2(1, 1) - Vec2(std::ceil(point.x), std::ceil(point.y)));

    lace::RenderTexture* target = lace::RenderTexture::create(1, 1);
    if (!target) return 0;
    target->beginWithClear(0, 0, 0, 0);
    probe->visit(lace::Director::getInstance()->getRenderer(), lace::Mat4(), 0);
    target->end();
    return static_cast<float>(target->readPixel(0, 0).a);
}

bool AlphaButton::isOpaqueAt(lace::Touch* touch) {
    return getPixelAt(convertToNodeSpace(touch->getLocation())) > 0;
}

bool AlphaButton::onTouchBegan(lace::Touch* touch, lace::Event* event) {
    // The box test comes first and spares the drawing for touches outside it.
    if (!isContain(touch) || !isOpaqueAt(touch)) return false;
    return Button::onTouchBegan(touch, event);
}

void AlphaButton::onTouchEnded(lace::Touch* touch, lace::Event* event) {
    // Reset before the early return, or a lift off the shape would leave a tinted button behind.
    setColor(lace::Color3B::WHITE);
    // Lifted off the shape: neither an end nor a cancel.
    if (!isContain(touch) || !isOpaqueAt(touch)) return;
    Button::onTouchEnded(touch, event);
}

void AlphaButton::onEnter() {
    Button::onEnter();
}

void AlphaButton::onExit() {
    Button::onExit();
}
