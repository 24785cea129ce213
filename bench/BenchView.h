// The benchmarks' one headless view: 768 x 1024 frame and design, made on first use and
// kept for the whole program (null where GL cannot start; callers skip then).
#pragma once

#include "lace/lace.h"
#include "lace/view/GLViewHeadless.h"

inline lace::GLViewHeadless* benchView() {
    static lace::GLViewHeadless* view = [] {
        lace::GLViewHeadless* created = lace::GLViewHeadless::create(768, 1024);
        if (created) {
            created->retain();
            created->setDesignResolutionSize(768, 1024, lace::ResolutionPolicy::NO_BORDER);
        }
        return created;
    }();
    return view;
}

// A texture of w x h premultiplied RGBA pixels, autoreleased; null without a GL view or when
// the picture cannot be made.
inline lace::Texture2D* rawTexture(const std::vector<unsigned char>& px, int w, int h) {
    lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
    if (!image->initWithRawData(px.data(), w, h, true)) return nullptr;
    return lace::Texture2D::createWithImage(image.get());
}
