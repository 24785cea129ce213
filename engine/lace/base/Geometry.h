// Points, sizes, rectangles and the 4x4 matrix the scene graph composes.
// Everything is in design units unless a name says pixels.
#pragma once

#include <cmath>

namespace lace {

// Small value types for 2D layout, and the matrix that moves points between coordinate spaces. A
// Rect combines a Vec2 and a Size and works out its edges on every call, so changing origin or
// size needs no further update. Equality is exact float comparison throughout, so values reached
// by different arithmetic may compare unequal.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where only an ordering matters; compare it with a squared limit, e.g.
    // 25 for a distance of 5.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        // The zero vector has no direction and comes back as zero instead of dividing by 0.
        float l = length();
        return l > 0 ? Vec2(x / l, y / l) : Vec2();
    }
    // Only declared here, because the type is still incomplete inside its own body; the inline
    // definitions below let many sources include the header without duplicate symbols.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
};
inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};

// Negative extents are kept as given, not clamped.
struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const {
        return width == o.width && height == o.height;
    }
    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0, 0};

// origin is the corner with the smallest x and y as long as the size is not negative. With a
// negative width getMaxX falls below getMinX, and containsPoint is false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Edges included, as a touch on the border of a button still hits it.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True unless a gap separates the two on some axis. Shared edges count: x ranges 0..10 and
    // 10..20 intersect.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

// Stays an aggregate, without constructors, so transformPoint can return it as a braced list of
// three values.
struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// Column-major 4x4 matrix, as GL expects it: m[col * 4 + row].
struct Mat4 {
    // The identity, written column by column.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return Mat4(); }
    // The default z arguments, 0 here and 1 for scaling, leave z unchanged.
    static Mat4 translation(float x, float y, float z = 0);
    static Mat4 scaling(float x, float y, float z = 1);
    static Mat4 rotationZ(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear,
                             float zFar);

    Mat4 operator*(const Mat4& o) const;
    Vec2 transformPoint(const Vec2& p) const;
    Vec3 transformPoint(const Vec3& p) const;
    // Inverse of an affine 2D transform (rotation, scale, skew, translation in x/y).
    Mat4 inverseAffine() const;
    bool operator==(const Mat4& o) const;
};

// Needed before rotationZ, which takes radians: 90 degrees becomes about 1.5708.
inline float degreesToRadians(float d) { return d * 3.14159265358979323846f / 180.0f; }
inline float radiansToDegrees(float r) { return r * 180.0f / 3.14159265358979323846f; }

}  // namespace lace
