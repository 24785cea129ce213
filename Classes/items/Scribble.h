// Painting by revealing: a brush stamps into a canvas (a render texture), and wherever the
// brush's alpha passes its test the canvas takes the colour of the target picture at the same
// place. The brush gives only its shape; the target gives the colour.
//
// The stamp's offset into the target is one shader value, so every stamp is drawn into the
// canvas before the next offset is set: stamps are never batched.
#pragma once

#include <vector>

#include "lace/lace.h"

class Scribble {
public:
    enum BrushType {
        BrushPaint = 0,  // (ONE, ZERO): each drawn pixel replaces the canvas pixel
        BrushErase = 1,  // (ZERO, ONE_MINUS_SRC_ALPHA): scales the canvas by 1 - drawn alpha
    };

    explicit Scribble(lace::Sprite* brush);
    ~Scribble();
    Scribble(const Scribble&) = delete;
    Scribble& operator=(const Scribble&) = delete;

    lace::Sprite* getBrush() const { return _brush; }
    lace::Sprite* getTarget() const { return _target; }

    void setBrush(lace::Texture2D* texture);
    void setBrushTexture();
    void setBrushShader();
    [[nodiscard]] lace::GLProgram* loadShader(const char* fragmentSource, const char* cacheName);
    void setBrushType(int type);
    int getBrushType() const { return _brushType; }
    void setBrushAlphaTestValue(float value);
    void setTargetAlphaTestValue(float value);
    void setTargetSolid(bool solid);

    void setTarget(lace::Sprite* target);
    void setTargetTexture(lace::Sprite* target);
    // p in canvas coordinates (origin at the canvas picture's bottom-left corner).
    void setPaintPosition(const lace::Vec2& p);

    // Stamp points from a toward b, step apart; b itself is never among them.
    std::vector<lace::Vec2> interpolate(const lace::Vec2& a, const lace::Vec2& b, float step);

    // Points are world positions.
    void paint(lace::RenderTexture* canvas, const lace::Vec2& point);
    void paint(lace::RenderTexture* canvas, const lace::Vec2& a, const lace::Vec2& b);
    void paint(lace::RenderTexture* canvas, const std::vector<lace::Vec2>& points);

    void antiAliasing(lace::RenderTexture* canvas);
    void disAntiAliasing(lace::RenderTexture* canvas);
    void removeTargetObserver(lace::RenderTexture* canvas);

private:
    lace::Sprite* _brush = nullptr;  // retained, never null
    int _brushType = 0;
    lace::Sprite* _target = nullptr;  // retained, may be null
};
