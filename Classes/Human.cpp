/*
 * Shared steps for changing a figure's parts: choose filters out a repeated choice, uncached loads
 * the picture, wear puts it on the figure and sparkle marks the change.
 */
#include "Human.h"

#include "GameData.h"
#include "SpriteHelper.h"
#include "framework/PictureName.h"
#include "framework/VisibleRect.h"

// Copied once, so a later GameData::setHuman does not change a figure already made.
Human::Human() : _human(GameData::getHuman()) {}

void Human::setPosition(lace::Node* node, float x, float y) {
    VisibleRect::setPosition(node, x, y, false, false, true, false);
}

bool Human::replaceFrame(lace::Sprite* sprite, lace::Sprite* from) {
    if (!sprite || !from) return false;
    sprite->setSpriteFrame(from->getSpriteFrame());
    return true;
}

lace::Sprite* Human::uncached(const char* pattern, int index) {
    return SpriteHelper::spriteCreateWithNoCache(pictureName(pattern, index).c_str());
}

bool Human::choose(int& worn, int index) {
    if (index == worn) return false;
    worn = index;
    return true;
}

lace::Sprite* Human::wear(lace::Sprite*& part, lace::Sprite* picture, lace::Node* parent,
                          const lace::Vec2& canvas, int z) {
    // An existing part takes over only the frame; parent, canvas and z count for the first picture
    // alone. Without a new picture the old one stays.
    if (part) {
        if (!replaceFrame(part, picture)) lace::log("Human: no new picture; the part stays as it was");
        return part;
    }
    if (!picture) return nullptr;
    part = picture;
    setPosition(part, canvas);
    parent->addChild(part, z);
    return part;
}

void Human::sparkle(const lace::Vec2& at) {
    GameData::addParticle(this, at, 100);
}
