/*
 * Builds, combines and applies the matrices. The builders start from the identity that a default
 * Mat4 holds and overwrite only the elements they need, with translation in elements 12 to 14.
 */
#include "lace/base/Geometry.h"

namespace lace {

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::scaling(float x, float y, float z) {
    Mat4 r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

Mat4 Mat4::rotationZ(float radians) {
    Mat4 r;
    float c = std::cos(radians), s = std::sin(radians);
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

// Maps the box to -1..1 on each axis: with l = 0 and r = 800, x = 800 gives 2 - 1 = 1. z = -n maps
// to -1 and z = -f to 1. Opposite bounds must differ, as their difference is a divisor.
Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.m[0] = 2 / (r - l);
    o.m[5] = 2 / (t - b);
    o.m[10] = -2 / (f - n);
    o.m[12] = -(r + l) / (r - l);
    o.m[13] = -(t + b) / (t - b);
    o.m[14] = -(f + n) / (f - n);
    return o;
}

// The right operand acts first: translation(10, 0) * scaling(2, 2) sends (1, 1) to (12, 2).
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    }
    return r;
}

Vec2 Mat4::transformPoint(const Vec2& p) const {
    return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Mat4 Mat4::inverseAffine() const {
    float a = m[0], b = m[1], c = m[4], d = m[5], tx = m[12], ty = m[13];
    float det = a * d - b * c;
    Mat4 r;
    // A transform with no inverse, such as a scale of 0, yields the identity.
    if (det == 0) return r;
    float id = 1.0f / det;
    r.m[0] = d * id;
    r.m[1] = -b * id;
    r.m[4] = -c * id;
    r.m[5] = a * id;
    r.m[12] = (c * ty - d * tx) * id;
    r.m[13] = (b * tx - a * ty) * id;
    // z is inverted apart from x and y, as a plain scale and offset.
    r.m[10] = m[10] != 0 ? 1.0f / m[10] : 1.0f;
    r.m[14] = -m[14] * r.m[10];
    return r;
}

bool Mat4::operator==(const Mat4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace lace
