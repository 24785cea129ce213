/*
 * Makes lip pictures on demand by recolouring one of two base images and gives them to a scribble
 * canvas as its target. load must come before use, or no colour is found in the table and the
 * plain base is shown. Pixels are recoloured in straight alpha and premultiplied again just before
 * they become a texture.
 */
#include "makeup/LipColours.h"

#include <cstdio>
#include <vector>

#include "framework/PictureName.h"
#include "items/ScribbleNode.h"
#include "makeup/BrideMakeupLayout.h"
#include "makeup/MakeupStage.h"

namespace Paint = BrideMakeupLayout::Paint;

void LipColours::load() {
    _table = lace::FileUtils::getInstance()->getValueMapFromFile("lipsHSV.plist");
    if (_table.empty())
        lace::log("WomanMakeUpLayer: no lip colours in lipsHSV.plist; the lips keep their base");
}

// Decodes a base on first use and caches it; a failed load is not cached, so it is tried again.
// The index must be 0 or 1, and the returned image stays owned by _bases.
lace::Image* LipColours::base(int which) {
    if (_bases[which]) return _bases[which].get();
    const std::string file = pictureName("famale face/lips/lip%d_%d.png", makeup::couple(), which);
    lace::RefPtr<lace::Image> decoded(new lace::Image());
    // A new object starts with one reference and RefPtr adds its own; this drops the first,
    // leaving RefPtr the only owner.
    decoded->release();
    if (!decoded->initWithImageFile(file)) {
        lace::log("WomanMakeUpLayer: no lip base %s", file.c_str());
        return nullptr;
    }
    // The colour table was made for the picture's own (straight) colours.
    std::vector<unsigned char> straight(decoded->getData(),
                                        decoded->getData() + decoded->getDataLen());
    // Four bytes make a pixel, hence the division: 400 bytes are 100 pixels.
    if (decoded->hasPremultipliedAlpha())
        lace::Image::unpremultiplyPixels(straight.data(), straight.size() / 4);
    lace::RefPtr<lace::Image> base(new lace::Image());
    base->release();
    if (!base->initWithRawData(straight.data(), decoded->getWidth(), decoded->getHeight(), false))
        return nullptr;
    _bases[which] = base;
    return base.get();
}

void LipColours::use(ScribbleNode* lips, int colour) {
    if (!lips) return;
    const lace::Vec2 at = Paint::kCanvases[BrideMakeupLayout::kLipstick].target;
    const std::string name =
        pictureName("famale face/lips/lip%d_%d.png", makeup::couple(), colour);
    // Made the first time: its table entry and the sprite stay for every later use.
    if (lips->isHasTarget(name) && lips->useTarget(nullptr, name, at)) return;
    // Colours up to and including the limit use base 0, higher ones base 1.
    lace::Image* picked = base(colour <= Paint::kLastOnFirstLipBase ? 0 : 1);
    if (!picked) return;
    lace::Image* coloured = picked;
    // Colour 3 gives the key "lip3". Even the longest int takes 3 + 11 characters and the
    // terminator, 15 bytes in all, so the key always fits.
    char key[16];
    std::snprintf(key, sizeof key, "lip%d", colour);
    auto found = _table.find(key);
    if (found != _table.end() && found->second.getType() == lace::Value::Type::VECTOR &&
        found->second.asValueVector().size() >= 3) {
        const lace::ValueVector& hsb = found->second.asValueVector();
        coloured = _recolourer.imageWithHSB(picked, hsb[0].asInt(), hsb[1].asInt(), hsb[2].asInt());
        ++_recolours;
        // If recolouring fails, the lips still get the uncoloured base.
        if (!coloured) coloured = picked;
    } else {
        lace::log("WomanMakeUpLayer: no colour %s in lipsHSV.plist; the base picture is used", key);
    }
    std::vector<unsigned char> bytes(coloured->getData(),
                                     coloured->getData() + coloured->getDataLen());
    // Works on a copy, because coloured may be the cached base, which has to stay straight for the
    // next colour.
    lace::Image::premultiplyPixels(bytes.data(), bytes.size() / 4);
    lace::RefPtr<lace::Image> picture(new lace::Image());
    picture->release();
    if (!picture->initWithRawData(bytes.data(), coloured->getWidth(), coloured->getHeight(), true))
        return;
    lace::Texture2D* texture = lace::Texture2D::createWithImage(picture.get());
    lace::Sprite* sprite = texture ? lace::Sprite::createWithTexture(texture) : nullptr;
    if (!sprite || !lips->useTarget(sprite, name, at))
        lace::log("WomanMakeUpLayer: the lipstick colour %d cannot be made", colour);
}
