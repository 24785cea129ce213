#include "Human.h"

#include "GameData.h"
#include "framework/VisibleRect.h"

Human::Human() : _human(GameData::getHuman()) {}

void Human::setPosition(lace::Node* node, float x, float y) {
    VisibleRect::setPosition(node, x, y, false, false, true, false);
}

bool Human::replaceFrame(lace::Sprite* sprite, lace::Sprite* from) {
    if (!sprite || !from) return false;
    sprite->setSpriteFrame(from->getSpriteFrame());
    return true;
}

void Human::sparkle(const lace::Vec2& at) {
    GameData::addParticle(this, at, 100);
}
