#include "lace/scene/PageCurl.h"

#include <algorithm>
#include <cmath>

namespace lace {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

PageCurl::PageCurl(const Rect& page, int gridX, int gridY)
    : _page(page), _gridX(std::max(1, gridX)), _gridY(std::max(1, gridY)) {
    _start = Vec2(page.getMaxX(), page.getMinY());
    Vec2 diagonal = Vec2(page.getMinX(), page.getMaxY()) - _start;
    _length = diagonal.length();
    _dir = _length > 0 ? diagonal / _length : Vec2(-1, 0);
    // A twelfth of the diagonal looks like a page, not a pencil or a barrel; the gap
    // between turns keeps the layers apart and leaves room for far more page than exists.
    _radius = std::max(_length / 12.0f, 1.0f);
    _gap = _radius / 8.0f;
}

float PageCurl::contactDistance(float t) const {
    return std::clamp(t, 0.0f, 1.0f) * (_length + _radius);
}

Vec2 PageCurl::flatVertex(int x, int y) const {
    return Vec2(_page.getMinX() + _page.size.width * float(x) / float(_gridX),
                _page.getMinY() + _page.size.height * float(y) / float(_gridY));
}

Vec3 PageCurl::deformPoint(const Vec2& p, float t, float* shade) const {
    float c = contactDistance(t);
    float along = (p - _start).dot(_dir);
    float s = c - along;  // how much of the page lies between this point and the contact line
    if (s <= 0) {
        if (shade) *shade = 1.0f;
        return Vec3{p.x, p.y, 0};
    }
    // Invert s = R theta - gap theta^2 / 4pi for theta; past the innermost turn the spiral
    // has no radius left, so the point stays at the axis.
    float k = _gap / (2.0f * kTwoPi);  // s = R theta - k theta^2
    float disc = _radius * _radius - 4.0f * k * s;
    float theta = disc > 0 ? (_radius - std::sqrt(disc)) / (2.0f * k) : _radius / (2.0f * k);
    float r = std::max(0.0f, _radius - _gap * theta / kTwoPi);
    Vec2 contact = p + _dir * s;  // foot of the point on the contact line
    Vec2 flat = contact - _dir * (r * std::sin(theta));
    float z = _radius - r * std::cos(theta);
    if (shade) *shade = 0.45f + 0.55f * std::fabs(std::cos(theta));
    return Vec3{flat.x, flat.y, z};
}

void PageCurl::deform(float t, std::vector<Vec3>* positions, std::vector<float>* shades) const {
    const size_t count = size_t(_gridX + 1) * size_t(_gridY + 1);
    positions->resize(count);
    if (shades) shades->resize(count);
    for (int y = 0; y <= _gridY; ++y) {
        for (int x = 0; x <= _gridX; ++x) {
            size_t i = size_t(y) * size_t(_gridX + 1) + size_t(x);
            float shade = 1;
            (*positions)[i] = deformPoint(flatVertex(x, y), t, &shade);
            if (shades) (*shades)[i] = shade;
        }
    }
}

}  // namespace lace
