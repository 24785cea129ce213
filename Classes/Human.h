// The dressable figure of the dress-up screen: a bride (Woman) or a groom (Man) built
// from layered pictures. Choosing an item swaps the picture of one part, with sparkles;
// choosing what is already worn does nothing. No part is ever taken off again.
#pragma once

#include "lace/lace.h"

class Human : public lace::Layer {
public:
    virtual void changeCloth(int index) = 0;
    virtual void changeHair(int index) = 0;
    virtual void changeNeck(int index) = 0;
    virtual void changeGlove(int /*index*/) {}
    virtual void changeVeil(int /*index*/) {}
    virtual void changeBrooch(int /*index*/) {}
    virtual void changeShoose(int /*index*/) {}
    // Writes the figure's picture for the map and the ceremony.
    virtual void saveHuman() {}

    // A canvas point pinned to the left edge of the visible area.
    using lace::Layer::setPosition;
    static void setPosition(lace::Node* node, float x, float y);
    static void setPosition(lace::Node* node, const lace::Vec2& canvas) {
        setPosition(node, canvas.x, canvas.y);
    }

    lace::Sprite* getBody() const { return _body; }
    lace::Sprite* getFace() const { return _face; }
    lace::Sprite* getHair() const { return _hair; }
    lace::Sprite* getCloth() const { return _cloth; }
    lace::Sprite* getNeck() const { return _neck; }
    int getHuman() const { return _human; }

protected:
    Human();

    // Shows on sprite the picture of a new sprite (position and z-order stay).
    [[nodiscard]] static bool replaceFrame(lace::Sprite* sprite, lace::Sprite* from);
    // The item's picture (pattern with its index), outside the texture cache.
    [[nodiscard]] static lace::Sprite* uncached(const char* pattern, int index);
    // False when index is what is worn already; otherwise it is worn from now on.
    static bool choose(int& worn, int index);
    // A part takes a new picture: its sprite shows it, or the picture's sprite becomes the
    // part, placed at the canvas point under parent at z. The part's sprite, null when it has
    // none (the first picture missing).
    [[nodiscard]] static lace::Sprite* wear(lace::Sprite*& part, lace::Sprite* picture, lace::Node* parent,
                              const lace::Vec2& canvas, int z);
    void sparkle(const lace::Vec2& at);

    // Children of the figure (or of its body layer), so the figure keeps them alive.
    lace::Sprite* _body = nullptr;
    lace::Sprite* _face = nullptr;
    lace::Sprite* _hair = nullptr;
    lace::Sprite* _cloth = nullptr;
    lace::Sprite* _neck = nullptr;
    int _human = 0;
};
