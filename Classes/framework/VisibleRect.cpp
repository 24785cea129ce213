/*
 * Turns points on the design canvas into points of the real scene, from measurements kept in
 * file-level values. setupVisibleRect must run before anything else, since the other functions
 * read what it works out. initRetainOffset comes after it, because it converts frame pixels with
 * those sizes, and must run again if they change.
 */
#include "framework/VisibleRect.h"

using lace::Node;
using lace::Rect;
using lace::Size;
using lace::Vec2;

namespace {

Size s_frameSize;
Size s_designSize;
float s_realDesignScale = 1.0f;
Size s_realDesignSize;
// How far the visible area reaches past the canvas on each side; at least one of the two axes is
// 0.
Vec2 s_topLeftOffset;
// Where the canvas's bottom-left corner lies in the real design area.
Vec2 s_designOffset;
// Margins in real design units, cut to whole numbers; 0 until initRetainOffset runs.
int s_retainLeft = 0;
int s_retainTop = 0;
int s_retainRight = 0;
int s_retainBottom = 0;

}  // namespace

// Both sizes must be above zero, as each is divided by. For a 1080 x 2400 frame and a 768 x 1024
// canvas, sx is 1.406 and sy 2.344, so the scale is 1.667: the real design size is 1280 x 1706.7,
// the canvas starts at (256, 341.3) and the visible area reaches 341.3 past its top and bottom.
void VisibleRect::setupVisibleRect(const Size& frameSize, const Size& designSize) {
    s_designSize = designSize;
    s_frameSize = frameSize;
    float sx = frameSize.width / designSize.width;
    float sy = frameSize.height / designSize.height;
    float scale;
    if (sx > sy) {
        scale = sx / sy;
        s_topLeftOffset = Vec2(designSize.width * (scale - 1) / 2, 0);
    } else {
        scale = sy / sx;
        s_topLeftOffset = Vec2(0, designSize.height * (scale - 1) / 2);
    }
    s_realDesignScale = scale;
    s_realDesignSize = Size(designSize.width * scale, designSize.height * scale);
    s_designOffset = Vec2((s_realDesignSize.width - designSize.width) / 2,
                          (s_realDesignSize.height - designSize.height) / 2);
}

const Size& VisibleRect::getFrameSize() {
    return s_frameSize;
}
const Size& VisibleRect::getDesignSize() {
    return s_designSize;
}
const Size& VisibleRect::getRealDesignSize() {
    return s_realDesignSize;
}
float VisibleRect::getRealDesignScale() {
    return s_realDesignScale;
}
const Vec2& VisibleRect::getTopLeftOffset() {
    return s_topLeftOffset;
}
Vec2 VisibleRect::getDesignOffset() {
    return s_designOffset;
}

// The centre in canvas coordinates, without the canvas's offset: (384, 512) for 768 x 1024, where
// getCenterOfScene gives (640, 853.3) on the frame traced above.
Vec2 VisibleRect::getDesignCeneter() {
    return Vec2(s_designSize.width * 0.5f, s_designSize.height * 0.5f);
}

Vec2 VisibleRect::getCenterOfScene() {
    return getRealPoint(s_designSize.width * 0.5f, s_designSize.height * 0.5f);
}

Vec2 VisibleRect::getPointOfSceneLeftBottom() {
    return s_designOffset;
}

Vec2 VisibleRect::getPointOfSceneRightUp() {
    return getRealPoint(s_designSize.width, s_designSize.height);
}

// The retain margins pull a pinned point back inside the visible edge, at top and bottom only.
Vec2 VisibleRect::getRealPoint(float x, float y, bool top, bool bottom, bool left, bool right) {
    float px = s_designOffset.x + x;
    float py = s_designOffset.y + y;
    // Top and bottom are applied independently: with retain offsets they no longer cancel.
    if (top) py += s_topLeftOffset.y - s_retainTop;
    // With both flags set, what remains is the bottom margin less the top one, which is 0 without
    // margins.
    if (bottom) py -= s_topLeftOffset.y - s_retainBottom;
    if (left) {
        px -= s_topLeftOffset.x;
    } else if (right) {
        px += s_topLeftOffset.x;
    }
    return Vec2(px, py);
}

// Only the origin moves; width and height are taken as already in design units.
Rect VisibleRect::getRealRect(float x, float y, float width, float height) {
    return Rect(s_designOffset.x + x, s_designOffset.y + y, width, height);
}

// Unlike getRealPoint, this ignores the retain margins, and top wins when both top and bottom are
// set.
void VisibleRect::setPosition(Node* node, float x, float y, bool top, bool bottom, bool left,
                                bool right) {
    if (!node) return;
    float px = s_designOffset.x + x;
    float py = s_designOffset.y + y;
    if (top) {
        py += s_topLeftOffset.y;
    } else if (bottom) {
        py -= s_topLeftOffset.y;
    }
    if (left) {
        px -= s_topLeftOffset.x;
    } else if (right) {
        px += s_topLeftOffset.x;
    }
    node->setPosition(px, py);
}

void VisibleRect::setPositionWithRetainOffset(Node* node, float x, float y, bool top,
                                                bool bottom) {
    if (!node) return;
    node->setPosition(getRealPoint(x, y, top, bottom, false, false));
}

void VisibleRect::initRetainOffset(int left, int top, int right, int bottom) {
    // Without a frame size there is nothing to divide by, and the old margins stay. A top margin
    // of 60 pixels on a 2400-high frame with a real design height of 1706.7 gives 42.67, kept as
    // 42.
    if (s_frameSize.width > 0 && s_frameSize.height > 0) {
        float perPixelX = s_realDesignSize.width / s_frameSize.width;
        float perPixelY = s_realDesignSize.height / s_frameSize.height;
        s_retainLeft = static_cast<int>(left * perPixelX);
        s_retainRight = static_cast<int>(right * perPixelX);
        s_retainTop = static_cast<int>(top * perPixelY);
        s_retainBottom = static_cast<int>(bottom * perPixelY);
    }
    // Posted after the margins are stored, so an observer that reads them gets the new ones; it is
    // posted even when they did not change.
    lace::NotificationCenter::getInstance()->postNotification("NotifyRetainOffset");
}

int VisibleRect::getRetainOffsetTop() {
    return s_retainTop;
}

