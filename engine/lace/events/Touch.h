// One finger on the screen, in scene coordinates, from down to up.
#pragma once

#include "lace/base/Geometry.h"
#include "lace/base/Ref.h"

namespace lace {

class Touch : public Ref {
public:
    [[nodiscard]] static Touch* create(int id, const Vec2& location);

    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    // The previous location becomes the old current one.
    void moveTo(const Vec2& location);

private:
    Touch() = default;
    int _id = 0;
    Vec2 _start, _previous, _location;
};

}  // namespace lace
