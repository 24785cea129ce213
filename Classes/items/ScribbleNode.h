// A canvas to paint on by revealing named target pictures (see Scribble). Screens paint
// through it with world positions; the canvas picture is centred on the node's position.
// ScribbleTouchNode paints under the player's finger while it is enabled.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "items/Scribble.h"
#include "lace/lace.h"

class ScribbleNode : public lace::Node {
public:
    [[nodiscard]] static ScribbleNode* create(const lace::Size& size);
    [[nodiscard]] static ScribbleNode* create(int width, int height);
    ~ScribbleNode() override;

    [[nodiscard]] virtual bool init(const lace::Size& size);

    lace::RenderTexture* getCanvas() const { return _canvas; }
    lace::RenderTexture* getRender() const { return _canvas; }
    Scribble* getScribble() const { return _scribble.get(); }

    // Picture through the texture cache. False, with the brush unchanged, for an empty path
    // or a picture that cannot be loaded.
    [[nodiscard]] bool useBrush(const std::string& path, Scribble::BrushType type);
    void useBrush(Scribble::BrushType type);

    // Target positions are canvas coordinates. A picture that cannot be loaded is not entered
    // in the table, and these return false.
    [[nodiscard]] bool addTarget(const std::string& name, const lace::Vec2& point);
    [[nodiscard]] bool addTarget(const std::string& name);
    [[nodiscard]] bool useTarget(const std::string& name, const lace::Vec2& point);
    [[nodiscard]] bool useTarget(const std::string& name);
    [[nodiscard]] bool useTarget(lace::Sprite* sprite, const std::string& name, const lace::Vec2& point);
    bool isHasTarget(const std::string& name) const;

    void resetCanvas();

    // World positions.
    void paint(const lace::Vec2& point);
    void paint(const lace::Vec2& a, const lace::Vec2& b);
    void paint(const std::vector<lace::Vec2>& points);

protected:
    ScribbleNode();

private:
    std::map<std::string, lace::RefPtr<lace::Sprite>> _targets;
    lace::RenderTexture* _canvas = nullptr;  // retained, and our child
    lace::Size _canvasSize;
    std::unique_ptr<Scribble> _scribble;
};

class ScribbleTouchNode : public ScribbleNode {
public:
    // Starts disabled.
    [[nodiscard]] static ScribbleTouchNode* create(const lace::Size& size);
    ~ScribbleTouchNode() override;

    [[nodiscard]] bool init(const lace::Size& size) override;
    void onExit() override;

    void enable() { _enabled = true; }
    void disable() { _enabled = false; }
    bool isEnabled() const { return _enabled; }

    virtual bool touchBegan(lace::Touch* touch, lace::Event* event);
    virtual void touchMoved(lace::Touch* touch, lace::Event* event);
    virtual void touchEnded(lace::Touch* touch, lace::Event* event);

protected:
    ScribbleTouchNode() = default;

private:
    void dropListener();

    lace::EventListenerTouchOneByOne* _touchListener = nullptr;  // retained; null after onExit
    bool _enabled = false;
};
