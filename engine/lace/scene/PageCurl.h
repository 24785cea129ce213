// The geometry of a page rolled up by a moving cylinder, on its own (no GL).
//
// How it works: the page lies flat in z = 0. A cylinder of radius R rests on it
// with its axis across the diagonal from the bottom-right corner to the
// top-left one, starts on the bottom-right corner and rolls along that
// diagonal. Everything it has passed is wound up on it, like a carpet: a point
// whose distance behind the contact line is s (its arc length into the roll)
// sits at the angle theta of a spiral whose radius shrinks by a small gap per
// turn, r(theta) = R - gap * theta / 2pi, so that s = R theta - gap theta^2 / 4pi.
// In the page's plane it is r sin(theta) behind the contact line, at height
// R - r cos(theta). At t = 0 the contact line is on the start corner (the page
// is flat); at t = 1 it is R beyond the opposite corner, so the whole page is
// wound up outside its own rectangle and the content under it shows.
//
// shade is a light from the viewer: 1 on the flat part, less where the rolled
// surface turns away, so the roll reads as round.
#pragma once

#include <vector>

#include "lace/base/Geometry.h"

namespace lace {

class PageCurl {
public:
    // page: the rectangle the grid covers; grid: cells across and up (vertices are
    // (gridX + 1) x (gridY + 1), row by row from the bottom).
    PageCurl(const Rect& page, int gridX, int gridY);

    float getRadius() const { return _radius; }
    // Distance of the contact line from the start corner at time t in [0, 1].
    float contactDistance(float t) const;

    // Positions and shades of every vertex at time t; index = y * (gridX + 1) + x.
    void deform(float t, std::vector<Vec3>* positions, std::vector<float>* shades) const;
    // One point of the page (in its own flat coordinates) at time t.
    Vec3 deformPoint(const Vec2& p, float t, float* shade = nullptr) const;

    // The flat position of vertex (x, y).
    Vec2 flatVertex(int x, int y) const;

private:
    Rect _page;
    int _gridX, _gridY;
    Vec2 _start;    // the corner the roll starts from (bottom right)
    Vec2 _dir;      // unit vector of the roll's travel (towards the top-left corner)
    float _length;  // extent of the page along _dir
    float _radius;
    float _gap;
};

}  // namespace lace
