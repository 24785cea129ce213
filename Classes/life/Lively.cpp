#include "life/Lively.h"

#include <string>

#include "FigureLayout.h"
#include "Human.h"
#include "Man.h"
#include "framework/VisibleRect.h"
#include "life/FigureLife.h"

namespace lively {

namespace {

// A figure wears its head 118 wide, whatever the head picture's size.
constexpr float kFigureFaceWidth = 118;
constexpr float kHeadWidth = 516;

// The bride keeps her face out of the figure's fields: it is her one picture at z 1.
lace::Sprite* faceOf(Human* figure) {
    if (dynamic_cast<Man*>(figure)) return figure->getFace();
    for (lace::Node* child : figure->getChildren())
        if (auto* sprite = dynamic_cast<lace::Sprite*>(child);
            sprite && child->getLocalZOrder() == 1)
            return sprite;
    return nullptr;
}

// A point of the canvas where a figure stands, in the figure's kept picture.
lace::Vec2 inPicture(const lace::Vec2& canvas, const FigureLayout::Frame& frame) {
    return canvas - frame.standsOn + frame.landsAt;
}

// The bride's picture carries her face and her hair as children: the face is the one that
// does not show her hair.
lace::Sprite* brideFaceOn(lace::Sprite* bride, const std::string& hair) {
    for (lace::Node* child : bride->getChildren())
        if (auto* sprite = dynamic_cast<lace::Sprite*>(child);
            sprite && sprite->getPictureName() != hair)
            return sprite;
    return nullptr;
}

void livePicture(lace::Sprite* figure, int human, float later, lace::Sprite* face) {
    // The eyes go on her face, under her hair; the groom's face is part of his picture.
    FigureLife* life = FigureLife::attach(face ? face : figure);
    if (!life) return;
    const float firstBlink = FigureLife::kFirstBlink + later;
    if (face) {
        life->addEyes(face,
                      lace::Vec2(face->getContentSize().width / 2, face->getContentSize().height / 2),
                      face->getContentSize().width / kHeadWidth, FigureLife::eyesOf(human),
                      firstBlink);
    } else {
        const bool groom = human >= 2;
        const FigureLayout::Frame& frame =
            groom ? FigureLayout::Groom::kPicture : FigureLayout::Bride::kPicture;
        const lace::Vec2 at = groom ? FigureLayout::Groom::face(human % 2)
                                    : FigureLayout::Bride::face(human % 2);
        life->addEyes(figure, inPicture(at, frame), kFigureFaceWidth / kHeadWidth,
                      FigureLife::eyesOf(human), firstBlink);
    }
    life->breathe(figure, later);
}

}  // namespace

FigureLife* menuCouple(lace::Sprite* couple, float arrivesAfter) {
    FigureLife* life = FigureLife::attach(couple);
    if (!life) return nullptr;
    const lace::Size size = couple->getContentSize();
    for (const char* lids : {"life/couple_lids0.png", "life/couple_lids1.png"})
        life->addEyes(couple, lace::Vec2(size.width / 2, size.height / 2), 1, {lids, ""});
    life->breathe(couple, arrivesAfter);
    return life;
}

FigureLife* dressFigure(Human* figure) {
    FigureLife* life = FigureLife::attach(figure);
    if (!life) return nullptr;
    life->addEyesOnHead(faceOf(figure), FigureLife::eyesOf(figure->getHuman()));
    // The figure's space is the screen's: it breathes about its feet, on the floor's line.
    life->breatheAbout(figure, lace::Vec2(figure->getContentSize().width / 2,
                                          VisibleRect::getRealPoint(0, FigureLife::kFeetY).y));
    life->watch(figure);
    return life;
}

FigureLife* closeUp(lace::Sprite* head, lace::Sprite* neck, int human) {
    FigureLife* life = FigureLife::attach(head);
    if (!life) return nullptr;
    life->addEyesOnHead(head, FigureLife::eyesOf(human));
    life->breathe(neck, 0, FigureLife::kCloseUpBreathDepth);
    return life;
}

void ceremonyCouple(lace::Sprite* groom, int groomHuman, lace::Sprite* bride, int brideHuman,
                    const std::string& brideHair) {
    // The two blink and breathe out of step.
    if (groom) livePicture(groom, groomHuman, 0, nullptr);
    if (bride)
        livePicture(bride, brideHuman, FigureLife::kNextHeadLater, brideFaceOn(bride, brideHair));
}

lace::Sprite* portraitSmile(const lace::Node* portrait) {
    return portrait ? dynamic_cast<lace::Sprite*>(portrait->getChildByTag(kPortraitSmileTag))
                    : nullptr;
}

void showPortraitSmile(lace::Node* portrait, int figure, bool on) {
    if (!portrait) return;
    lace::Sprite* smile = portraitSmile(portrait);
    if (!smile && on) {
        smile = lace::Sprite::create("life/portrait_smile" + std::to_string(figure) + ".png");
        if (!smile) return;
        smile->setAnchorPoint(lace::Vec2(0, 0));
        smile->setPosition(0, 0);
        portrait->addChild(smile, 1, kPortraitSmileTag);
    }
    if (smile) smile->setVisible(on);
}

}  // namespace lively
