#include "life/Breath.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Breath* Breath::create(float period, float depth) {
    auto* b = new Breath();
    b->_period = period > 0 ? period : 1;
    b->_depth = depth;
    b->autorelease();
    return b;
}

Breath* Breath::clone() const {
    Breath* b = create(_period, _depth);
    b->_breathingAnchor = _breathingAnchor;
    return b;
}

void Breath::startWithTarget(lace::Node* target) {
    lace::Action::startWithTarget(target);
    _time = 0;
    _swell = 1;
    _hopLeft = 0;
    _baseScaleY = target->getScaleY();
    _restAnchor = target->getAnchorPoint();
    _start = _previous = target->getPosition();
}

void Breath::stop() {
    if (_target) {
        _target->setScaleY(_baseScaleY);
        _target->setAnchorPoint(_restAnchor);
        _target->setPosition(restPosition());
    }
    lace::Action::stop();
}

lace::Vec2 Breath::restPosition() const {
    if (!_target) return _start;
    // Anything else that moved the node since this action last did is kept.
    return _start + (_target->getPosition() - _previous);
}

void Breath::hop(float height, float duration) {
    if (duration <= 0) return;
    _hopHeight = height;
    _hopDuration = duration;
    _hopLeft = duration;
}

void Breath::setHeld(bool held) {
    if (held == _held) return;
    _held = held;
    // The breath starts again from rest once let go.
    _time = 0;
    if (_target) apply();
}

void Breath::step(float dt) {
    if (!_target) return;
    if (!_held) _time += dt;
    apply();
    if (!_held && _hopLeft > 0) _hopLeft = std::max(0.0, _hopLeft - dt);
}

void Breath::apply() {
    if (_held) {
        _swell = 1;
    } else {
        const double phase = std::fmod(_time, _period) / _period;
        _swell = 1 + _depth * (1 - std::cos(2 * kPi * phase)) / 2;
    }
    // At rest the node has exactly the transform it had before it breathed.
    const bool rest = _swell == 1;
    _target->setScaleY(rest ? _baseScaleY : static_cast<float>(_baseScaleY * _swell));
    _target->setAnchorPoint(!rest && _breathingAnchor ? *_breathingAnchor : _restAnchor);
    // The node is moved only while it hops, and lands exactly where it was; otherwise it is
    // wherever anything else puts it.
    const lace::Vec2 now = _target->getPosition();
    const bool hopping = !_held && _hopLeft > 0;
    if (!hopping && _previous == _start) {
        _start = _previous = now;
        return;
    }
    _start += now - _previous;
    float lift = 0;
    if (hopping) {
        const double u = 1 - _hopLeft / _hopDuration;
        lift = static_cast<float>(_hopHeight * 4 * u * (1 - u));
    }
    const lace::Vec2 p = _start + lace::Vec2(0, lift);
    _target->setPosition(p);
    _previous = p;
}
