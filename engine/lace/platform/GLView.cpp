#include "lace/platform/GLView.h"

#include <algorithm>

namespace lace {

namespace {
// Holds no reference to the view, so it has to be cleared before that view is freed.
GLView* g_current = nullptr;
}

GLView::~GLView() {
    // Another view may have become current since, and its entry must stay.
    if (g_current == this) g_current = nullptr;
}

GLView* GLView::getCurrent() {
    return g_current;
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateFit();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _designSize = Size(width, height);
    _policy = policy;
    updateFit();
}

void GLView::updateFit() {
    if (_designSize.width <= 0 || _designSize.height <= 0 || _frameSize.width <= 0 ||
        _frameSize.height <= 0) {
        // Scale 1 until both sizes are known keeps the divisions by _scale below away from zero.
        _scale = 1.0f;
        return;
    }
    // The larger ratio wins so that no strip of the frame stays uncovered. Design 640x960 in a
    // 1080x1920 frame gives 1.6875 and 2, so the scale is 2.
    _scale = std::max(_frameSize.width / _designSize.width, _frameSize.height / _designSize.height);
}

Size GLView::getVisibleSize() const {
    // Without a design size one unit is one pixel and the whole frame is visible.
    if (_designSize.width <= 0 || _designSize.height <= 0) return _frameSize;
    return Size(_frameSize.width / _scale, _frameSize.height / _scale);
}

Vec2 GLView::getVisibleOrigin() const {
    if (_designSize.width <= 0 || _designSize.height <= 0) return Vec2::ZERO;
    Size visible = getVisibleSize();
    // The overflow is halved per side: with design 640x960, frame 1080x1920 and scale 2, 540x960
    // units show and the origin is (50, 0).
    return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
}

Rect GLView::getViewportRect() const {
    if (_designSize.width <= 0 || _designSize.height <= 0) return Rect(Vec2::ZERO, _frameSize);
    float w = _designSize.width * _scale, h = _designSize.height * _scale;
    // Goes negative on the overflowing axis: in the same example the area is 1280 pixels wide and
    // starts at x = -100.
    return Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Vec2 GLView::screenToScene(const Vec2& p) const {
    Vec2 origin = getVisibleOrigin();
    // Screen y grows downwards and scene y upwards, hence the subtraction. In the same example the
    // top left pixel (0, 0) becomes (50, 960).
    return Vec2(origin.x + p.x / _scale, origin.y + (_frameSize.height - p.y) / _scale);
}

void GLView::makeCurrent() {
    // If the switch fails, the view that was current before stays recorded.
    if (makeContextCurrent()) g_current = this;
}

void GLView::forgetCurrent() {
    if (g_current == this) g_current = nullptr;
}

}  // namespace lace
