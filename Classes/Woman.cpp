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

bool wornWithHangerCut(int dress) {
    return dress == 0 || dress == 3 || dress == 4 || dress == 6 || dress == 7;
}

}  // namespace

Woman* Woman::create() {
    return initAndAutorelease(new Woman(), &Woman::init);
}

bool Woman::init() {
    const int h = _human;
    _hairIndex = h;
    _bodyLayer = lace::Layer::create();
    if (!Human::init()) return false;
    addChild(_bodyLayer, 0);

    _body = lace::Sprite::create("bridebody0.png");
    if (_body) {
        setPosition(_body, Bride::kBody);
        _bodyLayer->addChild(_body, 0);
    }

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

    if (auto* overlay = SpriteHelper::spriteCreateWithNoCache("bridebody1.png")) {
        overlay->setPosition(_body ? _body->getPosition() : lace::Vec2());
        if (!_body) setPosition(overlay, Bride::kBody);
        _bodyLayer->addChild(overlay, 2);
    }
    return true;
}

void Woman::changeCloth(int index) {
    if (index == _clothIndex) return;
    _clothIndex = index;
    std::string picture =
        pictureName(wornWithHangerCut(index) ? "dress%d_h.png" : "dress%d.png", index);
    if (_cloth) {
        replaceFrame(_cloth, lace::Sprite::create(picture));
    } else {
        _cloth = lace::Sprite::create(picture);
        if (!_cloth) return;
        if (_body) {
            _cloth->setPosition(_body->getPosition());
        } else {
            setPosition(_cloth, Bride::kBody);
        }
        _bodyLayer->addChild(_cloth, 1);
    }
    sparkle(_cloth->getPosition() + lace::Vec2(0, 100));
}

void Woman::changeHair(int index) {
    if (index == _hairIndex) return;
    _hairIndex = index;
    std::string picture = pictureName("famale_hair/f_hair%d_%d.png", _human, index);
    GameData::setBrideHairPath(picture);
    if (!_hair) return;
    replaceFrame(_hair, SpriteHelper::spriteCreateWithNoCache(picture.c_str()));
    sparkle(_hair->getPosition() + lace::Vec2(0, 50));
}

void Woman::changeNeck(int index) {
    if (index == _neckIndex) return;
    _neckIndex = index;
    std::string picture = pictureName("necklace/necklace_%d.png", index);
    if (_neck) {
        replaceFrame(_neck, SpriteHelper::spriteCreateWithNoCache(picture.c_str()));
    } else {
        _neck = SpriteHelper::spriteCreateWithNoCache(picture.c_str());
        if (!_neck) return;
        setPosition(_neck, Bride::kNecklace);
        _bodyLayer->addChild(_neck, 1);
    }
    sparkle(_neck->getPosition() - lace::Vec2(0, 50));
}

void Woman::changeGlove(int index) {
    if (index == _gloveIndex) return;
    _gloveIndex = index;
    std::string picture = pictureName("glove/glove%d.png", index);
    if (_glove) {
        replaceFrame(_glove, SpriteHelper::spriteCreateWithNoCache(picture.c_str()));
    } else {
        _glove = SpriteHelper::spriteCreateWithNoCache(picture.c_str());
        if (!_glove) return;
        setPosition(_glove, Bride::kGloves);
        _bodyLayer->addChild(_glove, 3);
    }
    sparkle(_glove->getPosition() - lace::Vec2(50, 0));
}

void Woman::changeVeil(int index) {
    if (index == _veilIndex) return;
    _veilIndex = index;
    std::string picture = pictureName("vail/vail%d.png", index);
    if (_veil) {
        replaceFrame(_veil, SpriteHelper::spriteCreateWithNoCache(picture.c_str()));
    } else {
        _veil = SpriteHelper::spriteCreateWithNoCache(picture.c_str());
        if (!_veil) return;
        setPosition(_veil, Bride::kVeil);
        _bodyLayer->addChild(_veil, -1);
    }
    if (_hair) sparkle(_hair->getPosition() + lace::Vec2(0, 50));
}

void Woman::saveHuman() {
    GameData::setBrideFigure(_bodyLayer);
}
