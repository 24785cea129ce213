// A headless GL view and the director's dispatcher for the painting tests, and picture
// files whose pixels catch alpha and offset mistakes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lace/lace.h"
#include "lace/view/GLViewHeadless.h"
#include "lace/scene/SceneSize.h"
#include "support/TestFiles.h"

namespace painttest {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // row 0 at the top
    const unsigned char* at(int x, int row) const { return &rgba[(row * width + x) * 4]; }
};

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = lace::GLViewHeadless::create(64, 64);
        ASSERT_NE(view, nullptr);
        view->retain();
        view->setDesignResolutionSize(64, 64, lace::ResolutionPolicy::NO_BORDER);
        lace::setDefaultSceneSize(lace::Size(64, 64));
        // A folder of this run's own: two checkouts may run the suite at once.
        scratch = std::make_unique<testsupport::ScratchDir>("paint");
        dir = scratch->path();
        logObserver =
            lace::Log::addObserver([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override {
        lace::Log::removeObserver(logObserver);
        lace::Renderer::getInstance()->render();
        lace::AutoreleasePool::getInstance().clear();
        lace::Director::getInstance()->reset();
        lace::TextureCache::getInstance()->removeAllTextures();
        lace::GLProgramCache::getInstance()->removeAllPrograms();
        lace::GLProgramState::removeSharedStates();
        if (view) {
            view->end();
            view->release();
        }
        scratch.reset();
    }

    // Writes straight RGBA bytes as a PNG; returns its absolute path.
    std::string writePicture(const std::string& name, const std::vector<unsigned char>& rgba, int w,
                             int h) {
        auto* image = new lace::Image();
        EXPECT_TRUE(image->initWithRawData(rgba.data(), w, h, false));
        const std::string path = (dir / name).string();
        EXPECT_TRUE(image->saveToFile(path, false));
        image->release();
        return path;
    }

    // The picture as the engine decodes it (premultiplied), which is what textures hold.
    static Picture decoded(const std::string& path) {
        auto* image = new lace::Image();
        EXPECT_TRUE(image->initWithImageFile(path));
        Picture p{
            image->getWidth(), image->getHeight(),
            std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen())};
        image->release();
        return p;
    }

    static Picture readBack(lace::RenderTexture* canvas) {
        lace::Image* image = canvas->newImage();
        EXPECT_NE(image, nullptr);
        if (!image) return {};
        Picture p{
            image->getWidth(), image->getHeight(),
            std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen())};
        image->release();
        return p;
    }

    bool logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line) return true;
        return false;
    }

    lace::GLViewHeadless* view = nullptr;
    std::unique_ptr<testsupport::ScratchDir> scratch;
    std::filesystem::path dir;
    std::vector<std::string> logLines;
    int logObserver = 0;
};

// Straight RGBA, alpha 1..254 cycling with many dark pixels: premultiplied bytes then differ
// from pixel to pixel, so a shifted or batched stamp shows.
inline std::vector<unsigned char> targetPattern(int w, int h, int seed = 0) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        const int k = i + seed * 7;
        px[i * 4 + 0] = static_cast<unsigned char>((k * 13) % 256);
        px[i * 4 + 1] = static_cast<unsigned char>(k % 3 == 0 ? 0 : (k * 7) % 256);
        px[i * 4 + 2] = static_cast<unsigned char>((k * 29 + 5) % 256);
        px[i * 4 + 3] = static_cast<unsigned char>(1 + (k * 37) % 254);
    }
    return px;
}

// A brush: coloured (the colour must not show), alpha 0 outside a rounded shape and 1, 128
// or 255 inside (any alpha above 0 is part of the stamp).
inline std::vector<unsigned char> roundBrush(int size) {
    std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4);
    const float c = (size - 1) / 2.0f;
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            unsigned char* p = &px[(row * size + x) * 4];
            const float d2 = (x - c) * (x - c) + (row - c) * (row - c);
            p[0] = 250, p[1] = 10, p[2] = 90;
            p[3] = d2 > c * c ? 0 : (x + row) % 3 == 0 ? 1 : (x % 2 ? 128 : 255);
        }
    }
    return px;
}

inline std::vector<unsigned char> solidBrush(int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 30, px[i + 1] = 200, px[i + 2] = 60, px[i + 3] = 255;
    }
    return px;
}

}  // namespace painttest
