// A figure breathing: its height swells a little and settles again, over and over, about the
// node's anchor point, so its position (its place in the layout) never changes. A layer that
// ignores its anchor for its position can take any anchor, its feet say, without moving.
// It can also hop in place: the one thing it moves, by what it adds itself, so a slide or a
// jump run at the same time adds its own.
//
// It knows the node's place and height without the breath and the hop, for a still picture
// (see FigureLife::Still). It never ends; stopping it puts the node back at rest.
#pragma once

#include "lace/lace.h"

class Breath : public lace::Action {
public:
    // One breath every period seconds, the height growing by depth (a fraction) at its fullest.
    static Breath* create(float period, float depth);
    Breath* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(lace::Node* target) override;
    void stop() override;
    void step(float dt) override;

    // A hop of height over duration, on top of the breath.
    void hop(float height, float duration);
    bool isHopping() const { return _hopLeft > 0; }

    // The node's place and height scale without the breath and the hop.
    lace::Vec2 restPosition() const;
    float restScaleY() const { return _baseScaleY; }
    // The height the breath gives now, as a share of the height at rest (1 at rest).
    float swell() const { return static_cast<float>(_swell); }

protected:
    Breath() = default;
    void apply();

    float _period = 1;
    float _depth = 0;
    double _time = 0;
    float _baseScaleY = 1;
    // Where the node would be without the hop, and where this action put it last.
    lace::Vec2 _start, _previous;
    double _swell = 1;
    float _hopHeight = 0, _hopDuration = 0;
    double _hopLeft = 0;
};
