// The game's one touchable widget: a sprite with a touch listener of its own that
// tints itself while pressed and reports the life of a touch to one listener.
//
// The touch listener is registered from the constructor with scene-graph priority
// on the button, so buttons drawn on top hear a touch first. A click is: down
// inside with touchDown accepted, up inside. Leaving and re-entering during the
// drag does not cancel the press; only the lift point counts. After onExit the
// button never reacts again.
#pragma once

#include <string>

#include "lace/lace.h"
#include "widgets/ButtonTouchListener.h"

class Button : public lace::Sprite {
public:
    // The texture is made from the picture directly, outside the texture cache.
    [[nodiscard]] static Button* create(const std::string& path);
    // Through the texture cache (shared, stays cached).
    [[nodiscard]] static Button* createWithCache(const std::string& path);
    [[nodiscard]] static Button* createWithTex(lace::Texture2D* texture);

    virtual bool onTouchBegan(lace::Touch* touch, lace::Event* event);
    virtual void onTouchMoved(lace::Touch* touch, lace::Event* event);
    virtual void onTouchEnded(lace::Touch* touch, lace::Event* event);
    virtual void onTouchCancel(lace::Touch* touch, lace::Event* event);

    void onExit() override;

    void setOnClickListener(ButtonTouchListener* listener) { _clickListener = listener; }
    ButtonTouchListener* getOnClickListener() const { return _clickListener; }
    // Re-registers the listener at a fixed priority (no longer tied to drawing order).
    void setTouchProtity(int priority);
    void setSwallowTouches(bool swallow);
    void setEnable(bool enable);
    bool isEnable() const;
    void setDownColor(const lace::Color3B& color) { _downColor = color; }
    const lace::Color3B& getDownColor() const { return _downColor; }
    // Inside the content rectangle, in the button's own space (scale, rotation and
    // parents included; visibility, opacity and alpha ignored).
    bool isContain(lace::Touch* touch) const;

    void describe(lace::NodeDescription& d) const override;

protected:
    Button();
    ~Button() override;

    lace::RefPtr<lace::EventListenerTouchOneByOne> _touchListener;
    ButtonTouchListener* _clickListener = nullptr;
    lace::Color3B _downColor;
};
