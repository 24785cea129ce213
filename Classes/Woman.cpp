/*
 * Builds the bride from stacked sprites and changes what she wears. Body, dress, necklace, gloves
 * and veil share the body layer, while face and hair are the figure's own children above it. The
 * change methods follow one path: choose() decides whether the index is taken, the picture is
 * loaded and put on, and a sparkle marks it. Hair goes to GameData as a path when it is picked,
 * the body layer when saveHuman() is called.
 */
#include "Woman.h"

#include <cstdio>
#include <string>

#include "FigureLayout.h"
#include "GameData.h"
#include "SpriteHelper.h"
#include "framework/Create.h"
#include "framework/PictureName.h"

namespace Bride = FigureLayout::Bride;

namespace {

// Tells which dresses are worn in their second picture: index 3 loads dress3_h.png, index 5 loads
// dress5.png.
bool wornWithHangerCut(int dress) {
    return dress == 0 || dress == 3 || dress == 4 || dress == 6 || dress == 7;
}

}  // namespace

Woman* Woman::create() {
    return initAndAutorelease(new Woman(), &Woman::init);
}

bool Woman::init() {
    const int h = _human;
    // The hair loaded below is number h of figure h, so the index that changeHair() hands to
    // choose() starts there.
    _hairIndex = h;
    _bodyLayer = lace::Layer::create();
    if (!Human::init()) return false;
    addChild(_bodyLayer, 0);

    _body = lace::Sprite::create(FigureLayout::bodyPicture("bridebody0.png", h));
    if (_body) {
        setPosition(_body, Bride::kBody);
        _bodyLayer->addChild(_body, 0);
    }

    // A face kept in GameData comes first; without one the plain picture is loaded. Either is
    // scaled to a width of 118, so a picture 236 wide gets 0.5.
    lace::Sprite* face = GameData::getFacePicture();
    if (!face)
        face = SpriteHelper::spriteCreateWithNoCache(
            pictureName("famale face/head%d_1.png", h).c_str());
    if (face) {
        face->setAnchorPoint(lace::Vec2(0.5f, 0.5f));
        face->setScale(118.0f / face->getContentSize().width);
        setPosition(face, Bride::face(h));
        addChild(face, 1);
    }

    _hair = SpriteHelper::spriteCreateWithNoCache(
        pictureName("famale_hair/f_hair%d_%d.png", h, h).c_str());
    if (_hair) {
        setPosition(_hair, Bride::kHair);
        addChild(_hair, 2);
    }

    // Lies over the dress and necklace at 1 and under the gloves at 3. It copies the body's
    // position so that the two pictures line up, and takes kBody itself when there is no body
    // sprite.
    if (auto* overlay = SpriteHelper::spriteCreateWithNoCache(
            FigureLayout::bodyPicture("bridebody1.png", h).c_str())) {
        overlay->setPosition(_body ? _body->getPosition() : lace::Vec2());
        if (!_body) setPosition(overlay, Bride::kBody);
        _bodyLayer->addChild(overlay, 2);
    }
    return true;
}

void Woman::changeCloth(int index) {
    if (!choose(_clothIndex, index)) return;
    // Every dress is drawn for the body's place.
    const std::string picture =
        pictureName(wornWithHangerCut(index) ? "dress%d_h.png" : "dress%d.png", index);
    if (lace::Sprite* cloth =
            wear(_cloth, lace::Sprite::create(picture), _bodyLayer, Bride::kBody, 1))
        sparkle(cloth->getPosition() + lace::Vec2(0, 100));
}

void Woman::changeHair(int index) {
    if (!choose(_hairIndex, index)) return;
    std::string picture = pictureName("famale_hair/f_hair%d_%d.png", _human, index);
    // Stored before the sprite is touched, so the chosen path is kept even when this figure has no
    // hair sprite.
    GameData::setBrideHairPath(picture);
    if (!_hair) return;
    if (!replaceFrame(_hair, SpriteHelper::spriteCreateWithNoCache(picture.c_str()))) {
        lace::log("Woman: no hair picture \"%s\"", picture.c_str());
        return;
    }
    sparkle(_hair->getPosition() + lace::Vec2(0, 50));
}

void Woman::changeNeck(int index) {
    if (!choose(_neckIndex, index)) return;
    if (lace::Sprite* neck = wear(_neck, uncached("necklace/necklace_%d.png", index), _bodyLayer,
                                  Bride::kNecklace, 1))
        sparkle(neck->getPosition() - lace::Vec2(0, 50));
}

void Woman::changeGlove(int index) {
    if (!choose(_gloveIndex, index)) return;
    if (lace::Sprite* glove =
            wear(_glove, uncached("glove/glove%d.png", index), _bodyLayer, Bride::kGloves, 3))
        sparkle(glove->getPosition() - lace::Vec2(50, 0));
}

void Woman::changeVeil(int index) {
    if (!choose(_veilIndex, index)) return;
    // Behind her, so it sparkles where her hair is.
    if (wear(_veil, uncached("vail/vail%d.png", index), _bodyLayer, Bride::kVeil, -1) && _hair)
        sparkle(_hair->getPosition() + lace::Vec2(0, 50));
}

void Woman::saveHuman() {
    GameData::setBrideFigure(_bodyLayer);
}
