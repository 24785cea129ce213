// Screen adaptation: every screen is laid out on a fixed design canvas (768 x 1024),
// which is enlarged to a "real design size" of the same shape so that, under the
// no-border policy, the visible area is exactly as wide (tall screens) or as high
// (wide screens) as the canvas. The canvas sits centred in the real design area;
// edge flags pin a node laid out near a canvas edge to the matching visible edge.
#pragma once

#include "lace/lace.h"

class VisibleRect {
public:
    // The frame shapes every screen is laid out for (width / height): portrait from 3:4 to
    // the tallest phones' 9:20. A host shows a screen of another shape as the nearest of
    // these, letterboxed.
    static constexpr float kWidestShape = 3.0f / 4.0f;
    static constexpr float kTallestShape = 9.0f / 20.0f;

    static void setupVisibleRect(const lace::Size& frameSize, const lace::Size& designSize);

    static const lace::Size& getFrameSize();
    static const lace::Size& getDesignSize();
    static const lace::Size& getRealDesignSize();
    static float getRealDesignScale();
    static const lace::Vec2& getTopLeftOffset();
    static lace::Vec2 getDesignOffset();

    static lace::Vec2 getDesignCeneter();
    static lace::Vec2 getCenterOfScene();
    static lace::Vec2 getPointOfSceneLeftBottom();
    static lace::Vec2 getPointOfSceneRightUp();

    static lace::Vec2 getRealPoint(float x, float y, bool top = false, bool bottom = false,
                                   bool left = false, bool right = false);
    static lace::Rect getRealRect(float x, float y, float width, float height);

    static void setPosition(lace::Node* node, float x, float y, bool top = false,
                            bool bottom = false, bool left = false, bool right = false);
    static void setPositionWithRetainOffset(lace::Node* node, float x, float y, bool top = false,
                                            bool bottom = false);

    // Margins in frame pixels kept free at the edges; posts "NotifyRetainOffset".
    static void initRetainOffset(int left, int top, int right, int bottom);
    static int getRetainOffsetTop();

private:
    VisibleRect() = delete;
};

