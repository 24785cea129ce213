/*
 * Measures how much of a target picture has been painted by counting pixels twice with the same
 * test: once in the target when it is chosen by path, and again in the canvas at each question.
 * The fraction always divides by the count from the last useTarget(path).
 */
#include "items/CoverageSprite.h"

#include "framework/Create.h"

CoverageSprite* CoverageSprite::create(int width, int height) {
    return initAndAutorelease(new CoverageSprite(), &CoverageSprite::init,
                              lace::Size(static_cast<float>(width), static_cast<float>(height)));
}

bool CoverageSprite::useTarget(const std::string& path) {
    // Counted from the target's texture: the picture is decoded once, by the texture cache.
    const bool ok = ScribbleNode::useTarget(path);
    lace::Sprite* target = ok ? getScribble()->getTarget() : nullptr;
    // When the target cannot be used, calcute gets null and the count becomes 0, so
    // coveredFraction gives 0.
    _targetPixelCount =
        calcute(target && target->getTexture() ? target->getTexture()->newImage() : nullptr);
    return ok;
}

float CoverageSprite::coveredFraction() {
    lace::RenderTexture* canvas = getCanvas();
    if (canvas == nullptr) return 0;
    // Each call reads back and walks the whole canvas, so its cost grows with the canvas area.
    // With 300 counted pixels against 1200 in the target the result is 0.25.
    const int count = calcute(canvas->newImage());
    if (_targetPixelCount == 0) return 0;
    return static_cast<float>(count) / static_cast<float>(_targetPixelCount);
}

int CoverageSprite::calcute(lace::Image* image) {
    if (image == nullptr) return 0;
    int count = 0;
    const unsigned char* data = image->getData();
    if (data != nullptr) {
        // Never past the data, whatever the picture claims its size is.
        const size_t pixels =
            std::min(image->getDataLen() / 4, static_cast<size_t>(image->getWidth()) *
                                                  static_cast<size_t>(image->getHeight()));
        for (size_t i = 0; i < pixels; ++i) {
            const unsigned char* p = data + i * 4;
            // Four bytes a pixel, alpha last. (0, 0, 1, 11) counts; (0, 0, 0, 255) and (9, 9, 9,
            // 10) do not.
            if (p[3] > 10 && (p[0] != 0 || p[1] != 0 || p[2] != 0)) ++count;
        }
    }
    image->release();
    return count;
}
