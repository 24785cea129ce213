// A figure breathing: its height swells a little and settles again, over and over, about the
// node's anchor point, so its position (its place in the layout) never changes. A layer, which
// its anchor does not move, may breathe about another anchor (its feet) than its own.
// It can also hop in place: the one thing it moves, by what it adds itself, so a slide or a
// jump run at the same time adds its own.
//
// Held, the node stands exactly as it would without the breath (its own anchor, its height,
// its place), the breath waiting at its start; a hop asked meanwhile comes once it is let go.
// Pictures kept of a figure, and sparkles born on it, see it so. It never ends; stopping it
// puts the node back at rest.
#pragma once

#include <optional>

#include "lace/lace.h"

class Breath : public lace::Action {
public:
    // One breath every period seconds, the height growing by depth (a fraction) at its fullest.
    // Never null.
    [[nodiscard]] static Breath* create(float period, float depth);
    Breath* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(lace::Node* target) override;
    void stop() override;
    void step(float dt) override;

    // Breathes about this anchor (a share of the content) instead of the node's own.
    void breatheAbout(const lace::Vec2& anchor) { _breathingAnchor = anchor; }
    // A hop of height over duration, on top of the breath.
    void hop(float height, float duration);
    bool isHopping() const { return _hopLeft > 0; }
    void setHeld(bool held);
    bool isHeld() const { return _held; }

    // The node's place, height scale and anchor without the breath and the hop.
    lace::Vec2 restPosition() const;
    float restScaleY() const { return _baseScaleY; }
    lace::Vec2 restAnchor() const { return _restAnchor; }
    // The height the breath gives now, as a share of the height at rest (1 at rest).
    float swell() const { return static_cast<float>(_swell); }

protected:
    Breath() = default;
    void apply();

    float _period = 1;
    float _depth = 0;
    double _time = 0;
    float _baseScaleY = 1;
    lace::Vec2 _restAnchor;
    std::optional<lace::Vec2> _breathingAnchor;
    // Where the node would be without the hop, and where this action put it last.
    lace::Vec2 _start, _previous;
    double _swell = 1;
    float _hopHeight = 0, _hopDuration = 0;
    double _hopLeft = 0;
    bool _held = false;
};
