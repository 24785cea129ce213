#include <gtest/gtest.h>

#include <cmath>

#include "lace/scene/PageCurl.h"

using namespace lace;

namespace {
const Rect kPage(10, 20, 768, 1024);
const Vec2 kStart(kPage.getMaxX(), kPage.getMinY());
const Vec2 kDir = (Vec2(kPage.getMinX(), kPage.getMaxY()) - kStart).normalized();
const float kLength = (Vec2(kPage.getMinX(), kPage.getMaxY()) - kStart).length();

float along(const Vec3& p) {
    return (Vec2(p.x, p.y) - kStart).dot(kDir);
}
float dist3(const Vec3& a, const Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}
}  // namespace

TEST(PageCurl, FlatAtTheStart) {
    PageCurl curl(kPage, 20, 20);
    std::vector<Vec3> pos;
    std::vector<float> shade;
    curl.deform(0, &pos, &shade);
    ASSERT_EQ(pos.size(), 21u * 21u);
    for (int y = 0; y <= 20; ++y) {
        for (int x = 0; x <= 20; ++x) {
            const Vec3& p = pos[size_t(y) * 21 + size_t(x)];
            Vec2 f = curl.flatVertex(x, y);
            EXPECT_FLOAT_EQ(p.x, f.x);
            EXPECT_FLOAT_EQ(p.y, f.y);
            EXPECT_EQ(p.z, 0);
            EXPECT_EQ(shade[size_t(y) * 21 + size_t(x)], 1);
        }
    }
}

TEST(PageCurl, WoundUpOutsideThePageAtTheEnd) {
    PageCurl curl(kPage, 20, 20);
    std::vector<Vec3> pos;
    curl.deform(1, &pos, nullptr);
    for (const Vec3& p : pos) {
        // Beyond the line through the top-left corner: nothing of the page covers it any more.
        EXPECT_GE(along(p), kLength - 1e-2f);
        EXPECT_GE(p.z, 0);
        EXPECT_LE(p.z, 2 * curl.getRadius() + 1e-3f);
    }
}

TEST(PageCurl, MiddleFrameLiesOnTheRollAndKeepsItsLength) {
    PageCurl curl(kPage, 20, 20);
    const float t = 0.5f;
    const float c = curl.contactDistance(t);
    const float r = curl.getRadius();
    // Walk a straight line across the page along the roll's travel: the part not yet reached
    // is flat, the rest lies within the roll's radius of its axis, and the page neither
    // stretches nor tears (the curve is as long as the flat line).
    const Vec2 from = kStart;  // along the diagonal itself
    const int samples = 4000;
    float curve = 0;
    Vec3 prev = curl.deformPoint(from, t);
    for (int i = 1; i <= samples; ++i) {
        Vec2 flat = from + kDir * (kLength * float(i) / samples);
        Vec3 p = curl.deformPoint(flat, t);
        curve += dist3(prev, p);
        prev = p;
        float a = (flat - kStart).dot(kDir);
        if (a > c) {
            EXPECT_EQ(p.z, 0) << a;
        } else {
            Vec2 axis = Vec2(p.x, p.y) - (kStart + kDir * c);
            float off = std::sqrt(axis.lengthSquared() + (p.z - r) * (p.z - r));
            EXPECT_LE(off, r + 1e-2f) << a;
        }
    }
    EXPECT_NEAR(curve, kLength, kLength * 2e-3f);
}

TEST(PageCurl, MoreOfThePageIsRolledAsTimeGoesOn) {
    PageCurl curl(kPage, 20, 20);
    std::vector<Vec3> pos;
    size_t lastFlat = 21 * 21 + 1;
    for (float t : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
        curl.deform(t, &pos, nullptr);
        size_t flat = 0;
        for (const Vec3& p : pos)
            flat += p.z == 0;
        EXPECT_LT(flat, lastFlat) << t;
        lastFlat = flat;
    }
    EXPECT_EQ(lastFlat, 0u);
}
