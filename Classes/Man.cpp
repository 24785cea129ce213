/*
 * Builds the groom's figure from sprites and changes one piece of it at a time. init places body,
 * face and hair, and the suit, brooch and shoes go on through wear, while a tie or hair already
 * there only gets a new frame. Each change first compares the index with the recorded one, through
 * choose or directly for the tie, and sparkles only when a picture was put on.
 */
#include "Man.h"

#include <cstdio>
#include <string>

#include "FigureLayout.h"
#include "GameData.h"
#include "SpriteHelper.h"
#include "framework/Create.h"
#include "framework/PictureName.h"

namespace Groom = FigureLayout::Groom;

Man* Man::create() {
    return initAndAutorelease(new Man(), &Man::init);
}

bool Man::init() {
    if (!Human::init()) return false;
    const int h = _human;
    // Faces are numbered by figure, but hair and places come in two kinds: figure 3 takes
    // head4.png and m_hair1_1.png.
    const int k = h % 2;
    _hairIndex = k;

    _body = lace::Sprite::create(FigureLayout::bodyPicture("groombody0.png", h));
    if (_body) {
        setPosition(_body, Groom::kBody);
        addChild(_body, 0);
    }

    _face =
        SpriteHelper::spriteCreateWithNoCache(pictureName("male face/head%d.png", h + 1).c_str());
    if (_face) {
        // Brings any face picture to a width of 118; one 236 wide is scaled by 0.5.
        _face->setScale(118.0f / _face->getContentSize().width);
        setPosition(_face, Groom::face(k));
        addChild(_face, 1);
    }

    _hair = SpriteHelper::spriteCreateWithNoCache(
        pictureName("male hair/m_hair%d_%d.png", k, k).c_str());
    if (_hair) {
        setPosition(_hair, Groom::hair(k));
        addChild(_hair, 1);
    }
    return true;
}

void Man::changeCloth(int index) {
    if (!choose(_clothIndex, index)) return;
    // Every suit is drawn for the body's place; the first comes with its tie.
    const bool first = !_cloth;
    lace::Sprite* cloth =
        wear(_cloth, lace::Sprite::create(pictureName("suit%d.png", index)), this, Groom::kBody, 1);
    if (!cloth) return;
    sparkle(cloth->getPosition() + lace::Vec2(0, 100));
    // Without a tie yet, this takes the default branch and leaves _neckIndex at -1, so a later
    // choice of tie 0 still gets past the check there.
    if (first) changeNeck(0);
}

void Man::changeNeck(int index) {
    if (index == _neckIndex) return;
    if (!_neck) {
        // The default tie of the first suit: not a choice, so nothing is recorded.
        _neck = lace::Sprite::create("necktie0.png");
        if (!_neck) return;
        setPosition(_neck, Groom::kBody);
        addChild(_neck, 0);
        return;
    }
    // The index is recorded only once the new frame is on, so a tie whose picture failed can be
    // chosen again.
    if (!replaceFrame(_neck, SpriteHelper::spriteCreateWithNoCache(
                                 pictureName("necktie/necktie%d.png", index).c_str())))
        return;
    _neckIndex = index;
    sparkle(_neck->getPosition() + lace::Vec2(0, 250));
}

void Man::changeHair(int index) {
    if (!choose(_hairIndex, index)) return;
    if (!_hair) return;
    const std::string picture = pictureName("male hair/m_hair%d_%d.png", _human % 2, index);
    if (!replaceFrame(_hair, SpriteHelper::spriteCreateWithNoCache(picture.c_str()))) {
        lace::log("Man: no hair picture \"%s\"", picture.c_str());
        return;
    }
    sparkle(_hair->getPosition() + lace::Vec2(0, 50));
}

void Man::changeBrooch(int index) {
    if (!choose(_broochIndex, index)) return;
    if (lace::Sprite* brooch =
            wear(_brooch, uncached("brooch/brooch%d.png", index), this, Groom::kBrooch, 2))
        sparkle(brooch->getPosition());
}

void Man::changeShoose(int index) {
    if (!choose(_shoesIndex, index)) return;
    if (lace::Sprite* shoes =
            wear(_shoes, uncached("shoes/shoes%d.png", index), this, Groom::kShoes, 0))
        sparkle(shoes->getPosition());
}

void Man::saveHuman() {
    GameData::setGroomFigure(this);
}
