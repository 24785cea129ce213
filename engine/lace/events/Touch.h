// One finger on the screen, in scene coordinates, from down to up. A mouse button or a pen
// held down is a touch too; the touch says which of them it is.
#pragma once

#include "lace/base/Geometry.h"
#include "lace/base/Ref.h"
#include "lace/base/TouchSource.h"

namespace lace {

class Touch : public Ref {
public:
    [[nodiscard]] static Touch* create(int id, const Vec2& location,
                                       TouchSource source = TouchSource::FINGER);

    int getID() const { return _id; }
    TouchSource getSource() const { return _source; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    // The previous location becomes the old current one.
    void moveTo(const Vec2& location);

private:
    Touch() = default;
    int _id = 0;
    TouchSource _source = TouchSource::FINGER;
    Vec2 _start, _previous, _location;
};

}  // namespace lace
