/*
 * Draws nodes off screen and hands the result to GameData to keep under a file name. Both figure
 * and face writing prepare a node first, then pass through the same render and save steps. Canvas
 * points are turned into screen points in one way throughout, so a part placed on a live figure
 * and a part added to a saved picture meet at the same spot.
 */
#include "FigurePicture.h"

#include <vector>

#include "GameData.h"
#include "SpriteHelper.h"
#include "framework/VisibleRect.h"
#include "framework/PictureName.h"

using lace::Vec2;

namespace Bride = FigureLayout::Bride;
namespace Groom = FigureLayout::Groom;

namespace {

// Uses the same three flags as place(); if the two differed, frame offsets would no longer match
// where the parts really stand.
Vec2 onScreen(const Vec2& canvas) {
    return VisibleRect::getRealPoint(canvas.x, canvas.y, false, false, true);
}

// From scene coordinates to those of the frame's picture.
Vec2 pictureOffset(const FigureLayout::Frame& frame) {
    // If the screen point equals the canvas point, the groom's frame gives (114.5 - 157.5, 446.5 -
    // 574.5) = (-43, -128), and a part at standsOn then draws exactly at landsAt.
    return frame.landsAt - onScreen(frame.standsOn);
}

void place(lace::Node* node, const Vec2& canvas) {
    VisibleRect::setPosition(node, canvas.x, canvas.y, false, false, true);
}

}  // namespace

lace::RenderTexture* FigurePicture::render(lace::Node* node, int width, int height) {
    lace::RenderTexture* target = lace::RenderTexture::create(width, height);
    if (!target) {
        lace::log("FigurePicture: cannot make a %d x %d picture", width, height);
        return nullptr;
    }
    target->beginWithClear(0, 0, 0, 0);
    // A null node leaves a fully transparent picture rather than failing.
    if (node) node->visit(lace::Director::getInstance()->getRenderer(), lace::Mat4(), 0);
    target->end();
    // The drawing must be finished before returning, because callers then show hidden nodes again.
    lace::Director::getInstance()->getRenderer()->render();
    return target;
}

bool FigurePicture::write(lace::Node* node, int width, int height, const char* file) {
    // Stopped here because render accepts null, and a blank picture would then be saved.
    if (!node) return false;
    lace::RenderTexture* picture = render(node, width, height);
    return picture && write(picture, file);
}

bool FigurePicture::write(lace::RenderTexture* picture, const char* file) {
    return GameData::savePicture(picture, file);
}

namespace {

// The sparkles of the last choice belong to that moment, not to the figure: every screen that
// shows the saved picture would keep a star beside the hand.
void hideSparkles(lace::Node* node, std::vector<lace::Node*>& hidden) {
    // Walks the whole subtree but does not go below a particle system, since hiding it hides its
    // children too.
    for (lace::Node* c : node->getChildren()) {
        if (dynamic_cast<lace::ParticleSystem*>(c)) {
            // Only the visible ones are recorded, so a system that was already hidden is not
            // switched on afterwards.
            if (c->isVisible()) {
                c->setVisible(false);
                hidden.push_back(c);
            }
            continue;
        }
        hideSparkles(c, hidden);
    }
}

}  // namespace

bool FigurePicture::writeFigure(lace::Node* figure, const FigureLayout::Frame& frame,
                                const char* file) {
    if (!figure) return false;
    figure->setPosition(pictureOffset(frame));
    std::vector<lace::Node*> hidden;
    hideSparkles(figure, hidden);
    const bool written = write(figure, frame.width, frame.height, file);
    // Runs whether or not the write succeeded, so the live figure gets its sparkles back either
    // way.
    for (lace::Node* c : hidden)
        c->setVisible(true);
    return written;
}

bool FigurePicture::writeFace(lace::RenderTexture* snapshot, const char* file) {
    lace::Sprite* face = snapshot ? snapshot->getSprite() : nullptr;
    if (!face) return false;
    // Shrunk in two halvings, each averaging neighbours, rather than in one step of more than
    // four: one step samples a pixel here and there, and the lips' edge and the lashes came
    // out ragged on the figures.
    face->setScale(236.0f / 516);
    face->setAnchorPoint(Vec2(0, 0));
    // 516 wide times 236/516 fills the 236 exactly; the second pass halves 236 x 294 to 118 x 147.
    lace::RenderTexture* half = render(face, 236, 294);
    lace::Sprite* halfSprite = half ? half->getSprite() : nullptr;
    if (!halfSprite) return false;
    halfSprite->setScale(0.5f);
    halfSprite->setAnchorPoint(Vec2(0, 0));
    return write(halfSprite, 118, 147, file);
}

void FigurePicture::addBrideHead(lace::Sprite* body, lace::Sprite* face, int bride,
                                 const std::string& hair) {
    if (!body) return;
    // The body picture was framed with this same offset, so adding it turns a screen point into a
    // point inside that picture. For bride 1's face, with screen equal to canvas, x is 164.5 -
    // 148.5 + 308.5 = 324.5.
    const Vec2 off = pictureOffset(Bride::kPicture);
    if (!face) face = lace::Sprite::create(pictureName("famale face/head%d_1.png", bride));
    if (face) {
        face->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Brings a face of any width to 118, the width writeFace produces.
        face->setScale(118 / face->getContentSize().width);
        face->setPosition(onScreen(Bride::face(bride)) + off);
        body->addChild(face, 1);
    }
    if (lace::Sprite* hairSprite = lace::Sprite::create(hair)) {
        hairSprite->setPosition(onScreen(Bride::kHair) + off);
        body->addChild(hairSprite, 1);
    }
}

// Parts stand at their screen places, not yet framed. A part whose picture cannot be loaded is
// left out and the layer is still returned.
lace::Layer* FigurePicture::defaultFigure(int human) {
    lace::Layer* layer = lace::Layer::create();
    if (human == 0 || human == 1) {
        if (lace::Sprite* body =
                lace::Sprite::create(FigureLayout::bodyPicture("bridebody0_h.png", human))) {
            place(body, Bride::kBody);
            layer->addChild(body, 0);
        }
        return layer;
    }
    // Humans 2 and 3 become 0 and 1, the index the groom's layout and hair names use; the head
    // files count from human + 1, so human 2 wears head3.png.
    const int k = human % 2;
    if (lace::Sprite* body =
            lace::Sprite::create(FigureLayout::bodyPicture("groombody0_h.png", human))) {
        place(body, Groom::kBody);
        layer->addChild(body, 0);
    }
    std::string facePath = pictureName("male face/head%d.png", human + 1);
    if (lace::Sprite* face = SpriteHelper::spriteCreateWithNoCache(facePath.c_str())) {
        face->setScale(118 / face->getContentSize().width);
        place(face, Groom::face(k));
        layer->addChild(face, 1);
    }
    std::string hairPath = pictureName("male hair/m_hair%d_%d.png", k, k);
    if (lace::Sprite* hair = SpriteHelper::spriteCreateWithNoCache(hairPath.c_str())) {
        place(hair, Groom::kDefaultHair);
        layer->addChild(hair, 1);
    }
    return layer;
}

void FigurePicture::addSparkle(lace::Node* parent, const Vec2& point, int z) {
    if (!parent) return;
    lace::ParticleSystemQuad* particle = lace::ParticleSystemQuad::create("addPlist.plist");
    if (!particle) return;
    // Without this texture the particle is still added, as create() left it.
    if (lace::Texture2D* texture = lace::TextureCache::getInstance()->addImage("addPlist.png"))
        particle->setTexture(texture);
    particle->setPosition(point);
    parent->addChild(particle, z);
}
