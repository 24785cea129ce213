#include "lace/renderer/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "lace/base/Log.h"
#include "lace/platform/FileUtils.h"
#include "lace/platform/Image.h"
#include "lace/renderer/GLUtils.h"
#include "lace/renderer/TextureCache.h"

namespace lace {

namespace {

// The texel rectangle holding every texel that shows, one texel wider on each side
// (bilinear samples reach half a texel out), clipped to the picture. A straight texel
// shows when its alpha is above zero; a premultiplied one unless it is all zero, as a
// texel of alpha 0 with colour still adds light under (ONE, ...).
Rect alphaBounds(const unsigned char* rgba, int w, int h, bool premultiplied) {
    auto alpha = [&](int x, int y) {
        const unsigned char* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
        return premultiplied ? (p[0] | p[1] | p[2] | p[3]) : p[3];
    };
    auto rowEmpty = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (alpha(x, y)) return false;
        return true;
    };
    int top = 0;
    while (top < h && rowEmpty(top))
        ++top;
    if (top == h) return Rect();
    int bottom = h - 1;
    while (bottom > top && rowEmpty(bottom))
        --bottom;
    // Each row only needs looking at outside the columns already known to show.
    int left = w, right = -1;
    for (int y = top; y <= bottom; ++y) {
        int x = 0;
        while (x < left && !alpha(x, y))
            ++x;
        if (x < left) left = x;
        x = w - 1;
        while (x > right && !alpha(x, y))
            --x;
        if (x > right) right = x;
    }
    int x0 = std::max(0, left - 1), y0 = std::max(0, top - 1);
    int x1 = std::min(w, right + 2), y1 = std::min(h, bottom + 2);
    return Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                static_cast<float>(y1 - y0));
}

// The cells whose texels are all opaque make the opaque bounds' rectangle (opaqueBounds).
constexpr int kOpaqueCell = 4;

// Parts of the alpha bounds (see getAlphaParts). Rows go in units of kPartUnit; a band is a
// run of at most kLongestBand units, cut into the spans of columns that show in its rows
// and the row either side. Bands are chosen to cost least: the texels drawn plus kPartCost
// for every part (each is a draw call of its own), with the cost raised until at most
// Texture2D::kMostAlphaParts are left. Design units: kPartRows rows, kPartArea units.
constexpr int kPartRows = 8;
constexpr int kLongestBand = 16;
constexpr double kPartArea = 64 * 64;

using Runs = std::vector<std::pair<int, int>>;  // sorted, apart: [first, end) of columns

// The runs of either.
void unite(const Runs& a, const Runs& b, Runs* out) {
    out->clear();
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const auto& next = j == b.size() || (i < a.size() && a[i].first < b[j].first) ? a[i++] : b[j++];
        if (!out->empty() && next.first <= out->back().second) {
            out->back().second = std::max(out->back().second, next.second);
        } else {
            out->push_back(next);
        }
    }
}

// The rows and the cost are design units: a picture drawn finer (scale texels a unit) is cut
// as its plain self would be, since a part costs a draw call on the screen either way.
std::vector<Rect> alphaParts(const unsigned char* rgba, int w, int h, bool premultiplied,
                             const Rect& bounds, const Rect& opaque, double scale) {
    const int kPartUnit = std::max(1, static_cast<int>(std::lround(kPartRows * scale)));
    const double kPartCost = kPartArea * scale * scale;
    std::vector<Rect> parts;
    const int top = static_cast<int>(bounds.getMinY()), bottom = static_cast<int>(bounds.getMaxY());
    const int left = static_cast<int>(bounds.getMinX()), right = static_cast<int>(bounds.getMaxX());
    const double box = double(right - left) * (bottom - top);
    if (bottom - top < 8 * kPartUnit || box < 4 * kPartCost) return parts;
    // Nothing to gain where nearly everything shows (a background).
    if (box - double(opaque.size.width) * opaque.size.height < box / 8) return parts;
    auto shows = [&](const unsigned char* p) {
        return premultiplied ? (p[0] | p[1] | p[2] | p[3]) != 0 : p[3] != 0;
    };
    // For each unit of rows, the columns a filtered sample in it may read a texel that shows
    // from: a texel either side, and a row beyond each of its edges.
    const int units = (bottom - top + kPartUnit - 1) / kPartUnit;
    std::vector<Runs> unitRuns(units);
    Runs row, merged;
    for (int y = std::max(0, top - 1); y < std::min(h, bottom + 1); ++y) {
        row.clear();
        const unsigned char* line = rgba + static_cast<size_t>(y) * w * 4;
        for (int x = left; x < right;) {
            if (!shows(line + x * 4)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < right && shows(line + end * 4))
                ++end;
            const int from = std::max(left, x - 1), to = std::min(right, end + 1);
            if (!row.empty() && from <= row.back().second) {
                row.back().second = to;
            } else {
                row.emplace_back(from, to);
            }
            x = end;
        }
        if (row.empty()) continue;
        for (int u = std::max(0, (y - 1 - top) / kPartUnit);
             u <= std::min(units - 1, (y + 1 - top) / kPartUnit); ++u) {
            if (y + 1 < top + u * kPartUnit || y - 1 >= top + (u + 1) * kPartUnit) continue;
            unite(unitRuns[u], row, &merged);
            unitRuns[u].swap(merged);
        }
    }
    double showing = 0;
    for (int u = 0; u < units; ++u) {
        const int rows = std::min(bottom, top + (u + 1) * kPartUnit) - (top + u * kPartUnit);
        for (const auto& r : unitRuns[u])
            showing += double(r.second - r.first) * rows;
    }
    if (box - showing < box / 8) return parts;
    // The spans of a band: its runs, a gap too narrow to pay for a part of its own drawn with
    // its neighbours.
    auto spansOf = [](const Runs& runs, int rows, double cost, Runs* out) {
        out->clear();
        for (const auto& r : runs) {
            if (!out->empty() && double(r.first - out->back().second) * rows <= cost) {
                out->back().second = r.second;
            } else {
                out->push_back(r);
            }
        }
    };
    Runs acc, spans;
    for (double cost = kPartCost;; cost *= 2) {
        // best[j]: the least cost of units [0, j); from[j] where its last band starts.
        std::vector<double> best(units + 1, 0);
        std::vector<int> from(units + 1, 0);
        for (int j = 1; j <= units; ++j) {
            best[j] = 1e300;
            acc.clear();
            for (int i = j - 1; i >= std::max(0, j - kLongestBand); --i) {
                unite(acc, unitRuns[i], &merged);
                acc.swap(merged);
                const int rows = std::min(bottom, top + j * kPartUnit) - (top + i * kPartUnit);
                spansOf(acc, rows, cost, &spans);
                double c = best[i];
                for (const auto& r : spans)
                    c += double(r.second - r.first) * rows + cost;
                if (c < best[j]) best[j] = c, from[j] = i;
            }
        }
        parts.clear();
        double kept = 0;
        for (int j = units; j > 0; j = from[j]) {
            const int i = from[j];
            acc.clear();
            for (int k = i; k < j; ++k) {
                unite(acc, unitRuns[k], &merged);
                acc.swap(merged);
            }
            const int y0 = top + i * kPartUnit, y1 = std::min(bottom, top + j * kPartUnit);
            spansOf(acc, y1 - y0, cost, &spans);
            for (auto r = spans.rbegin(); r != spans.rend(); ++r) {
                parts.push_back(Rect(static_cast<float>(r->first), static_cast<float>(y0),
                                     static_cast<float>(r->second - r->first),
                                     static_cast<float>(y1 - y0)));
                kept += double(r->second - r->first) * (y1 - y0);
            }
        }
        if (parts.size() <= Texture2D::kMostAlphaParts) {
            // Not worth the draw calls when the bounds alone draw little more.
            if (box - kept < box / 8 || parts.size() < 2) parts.clear();
            std::reverse(parts.begin(), parts.end());
            return parts;
        }
    }
}

// Where every texel is opaque (alpha 255), less a texel at each side (a filtered sample
// there still reads only opaque texels); empty when nothing worth it is. The longest run of
// whole opaque rows (a background, a curtain over its hem) when it holds nearly all of the
// picture, else the larger of it and the largest rectangle of opaque cells.
Rect opaqueBounds(const unsigned char* rgba, int w, int h) {
    auto opaque = [&](int x, int y) {
        return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] == 255;
    };
    Rect best;
    auto consider = [&](int x0, int y0, int x1, int y1) {
        // The texel of margin on every side.
        if (x1 - x0 < 3 || y1 - y0 < 3) return;
        Rect r(static_cast<float>(x0 + 1), static_cast<float>(y0 + 1),
               static_cast<float>(x1 - x0 - 2), static_cast<float>(y1 - y0 - 2));
        if (r.size.width * r.size.height > best.size.width * best.size.height) best = r;
    };
    int start = 0;
    for (int y = 0; y <= h; ++y) {
        bool whole = y < h;
        for (int x = 0; whole && x < w; ++x)
            whole = opaque(x, y);
        if (whole) continue;
        consider(0, start, w, y);
        start = y + 1;
    }
    // Otherwise the largest rectangle of whole opaque cells of kOpaqueCell x kOpaqueCell
    // texels (a tile with rounded corners, the inside of a dress), row by row over the
    // heights of the opaque cells above.
    const double picture = double(w) * h;
    if (picture - double(best.size.width) * best.size.height < picture / 8) return best;
    const int cw = w / kOpaqueCell, ch = h / kOpaqueCell;
    if (cw < 3 || ch < 3) return best;
    std::vector<unsigned char> cell(static_cast<size_t>(cw) * ch, 0);
    for (int cy = 0; cy < ch; ++cy) {
        for (int cx = 0; cx < cw; ++cx) {
            bool whole = true;
            for (int y = cy * kOpaqueCell; whole && y < (cy + 1) * kOpaqueCell; ++y)
                for (int x = cx * kOpaqueCell; whole && x < (cx + 1) * kOpaqueCell; ++x)
                    whole = opaque(x, y);
            cell[static_cast<size_t>(cy) * cw + cx] = whole;
        }
    }
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;  // the largest, in texels
    std::vector<int> height(cw + 1, 0), stack;
    for (int cy = 0; cy < ch; ++cy) {
        for (int cx = 0; cx < cw; ++cx)
            height[cx] = cell[static_cast<size_t>(cy) * cw + cx] ? height[cx] + 1 : 0;
        stack.clear();
        for (int cx = 0; cx <= cw; ++cx) {
            const int here = cx < cw ? height[cx] : 0;
            while (!stack.empty() && height[stack.back()] >= here) {
                const int tall = height[stack.back()];
                stack.pop_back();
                const int from = stack.empty() ? 0 : stack.back() + 1;
                if (tall > 0 && (cx - from) * tall * kOpaqueCell * kOpaqueCell >
                                    (bx1 - bx0) * (by1 - by0)) {
                    bx0 = from * kOpaqueCell, bx1 = cx * kOpaqueCell;
                    by0 = (cy + 1 - tall) * kOpaqueCell, by1 = (cy + 1) * kOpaqueCell;
                }
            }
            stack.push_back(cx);
        }
    }
    if (bx1 <= bx0) return best;
    // Grown texel by texel past the cells while the next column or row is opaque all along.
    auto column = [&](int x) {
        for (int y = by0; y < by1; ++y)
            if (!opaque(x, y)) return false;
        return true;
    };
    auto row = [&](int y) {
        for (int x = bx0; x < bx1; ++x)
            if (!opaque(x, y)) return false;
        return true;
    };
    for (bool grew = true; grew;) {
        grew = false;
        if (bx0 > 0 && column(bx0 - 1)) --bx0, grew = true;
        if (bx1 < w && column(bx1)) ++bx1, grew = true;
        if (by0 > 0 && row(by0 - 1)) --by0, grew = true;
        if (by1 < h && row(by1)) ++by1, grew = true;
    }
    consider(bx0, by0, bx1, by1);
    return best;
}

}  // namespace

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    if (_loose) TextureCache::getInstance()->forgetLoose(this);
    destroy();
}

Texture2D* Texture2D::createWithImage(Image* image) {
    auto* t = new Texture2D();
    if (!t->initWithImage(image)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithImageFile(const std::string& path) {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* live = cache->findDecoded(path)) {
        live->retain();
        live->autorelease();
        return live;
    }
    // The decoded bytes go as soon as the texture has them.
    RefPtr<Image> image = adopt(new Image());
    if (!image->initWithImageFile(path)) return nullptr;
    RefPtr<Texture2D> texture = adopt(new Texture2D());
    // Before the texels: the parts it is drawn in are chosen in design units.
    if (FileUtils::getInstance()->isFileExist(path)) {
        const double scale =
            cache->pixelScaleFor(FileUtils::getInstance()->fullPathForFilename(path));
        if (scale != 1) texture->setPixelScale(scale);
    }
    if (!texture->initWithImage(image.get())) return nullptr;
    cache->addLoose(texture.get(), path);
    texture->retain();
    texture->autorelease();
    return texture.get();
}

Image* Texture2D::newImage() const {
    if (!isValid()) return nullptr;
    // What is queued may draw from this texture, never into it; it can be read at once.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _name, 0);
    std::vector<unsigned char> pixels(static_cast<size_t>(_pixelsWide) * _pixelsHigh * 4);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _pixelsWide, _pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        ok = glGetError() == GL_NO_ERROR;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    if (!ok) {
        log("Texture2D: reading %dx%d pixels failed", _pixelsWide, _pixelsHigh);
        return nullptr;
    }
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), _pixelsWide, _pixelsHigh, _premultiplied)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) {
        logWarning("Texture2D: no picture to make a texture from%s%s", image ? ": " : "",
                   image ? image->getFilePath().c_str() : "");
        return false;
    }
    if (!initWithData(image->getData(), image->getWidth(), image->getHeight(),
                      image->hasPremultipliedAlpha())) {
        return false;
    }
    _filePath = image->getFilePath();
    return true;
}

bool Texture2D::initWithData(const void* rgba, int pixelsWide, int pixelsHigh, bool premultiplied) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        logWarning("Texture2D: bad size %dx%d", pixelsWide, pixelsHigh);
        return false;
    }
    if (!gl::hasContext()) {
        logWarning("Texture2D: no GL context for a %dx%d texture", pixelsWide, pixelsHigh);
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (pixelsWide > maxSize || pixelsHigh > maxSize) {
        logWarning("Texture2D: %dx%d is larger than the largest texture (%d)", pixelsWide,
                   pixelsHigh, maxSize);
        return false;
    }
    destroy();
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &_name);
    _generation = gl::contextGeneration();
    gl::countTextures(1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    gl::countTextureBytes(4LL * pixelsWide * pixelsHigh);
    _premultiplied = premultiplied;
    _texelAlphaBounds =
        rgba ? alphaBounds(static_cast<const unsigned char*>(rgba), pixelsWide, pixelsHigh,
                           premultiplied)
             : Rect(0, 0, static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    _texelOpaqueBounds =
        rgba ? opaqueBounds(static_cast<const unsigned char*>(rgba), pixelsWide, pixelsHigh)
             : Rect();
    _texelAlphaParts = rgba ? alphaParts(static_cast<const unsigned char*>(rgba), pixelsWide,
                                         pixelsHigh, premultiplied, _texelAlphaBounds,
                                         _texelOpaqueBounds, _pixelScale)
                            : std::vector<Rect>();
    scaleBounds();
    applyFilter();
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        logWarning("Texture2D: GL error 0x%04X making a %dx%d texture", err, pixelsWide,
                   pixelsHigh);
        destroy();
        return false;
    }
    return true;
}

void Texture2D::setShownPixels(const Rect& pixels) {
    if (pixels.size.width <= 0 || pixels.size.height <= 0) {
        _texelAlphaBounds = Rect();
        scaleBounds();
        return;
    }
    const float x0 = std::max(0.0f, pixels.getMinX() - 1), y0 = std::max(0.0f, pixels.getMinY() - 1);
    const float x1 = std::min(static_cast<float>(_pixelsWide), pixels.getMaxX() + 1);
    const float y1 = std::min(static_cast<float>(_pixelsHigh), pixels.getMaxY() + 1);
    _texelAlphaBounds = x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
    scaleBounds();
}

bool Texture2D::updateWithData(const void* rgba, int pixelsWide, int pixelsHigh) {
    if (!rgba || !isValid() || pixelsWide != _pixelsWide || pixelsHigh != _pixelsHigh) {
        logWarning("Texture2D: cannot update a %dx%d texture with %dx%d texels", _pixelsWide,
                   _pixelsHigh, pixelsWide, pixelsHigh);
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixelsWide, pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        logWarning("Texture2D: GL error 0x%04X updating a %dx%d texture", err, pixelsWide,
                   pixelsHigh);
        return false;
    }
    return true;
}

void Texture2D::destroy() {
    if (!_name) return;
    if (isValid()) glDeleteTextures(1, &_name);
    gl::countTextures(-1);
    gl::countTextureBytes(-4LL * _pixelsWide * _pixelsHigh);
    _name = 0;
    _pixelsWide = _pixelsHigh = 0;
    _texelAlphaBounds = _texelOpaqueBounds = Rect();
    _texelAlphaParts.clear();
    scaleBounds();
}

void Texture2D::setPixelScale(double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) {
        logWarning("Texture2D: pixel scale %g refused for %s", scale,
                   _filePath.empty() ? "a texture made in memory" : _filePath.c_str());
        return;
    }
    _pixelScale = scale;
    scaleBounds();
}

void Texture2D::scaleBounds() {
    const double s = _pixelScale;
    auto units = [s](const Rect& r) {
        if (s == 1) return r;
        return Rect(static_cast<float>(r.origin.x / s), static_cast<float>(r.origin.y / s),
                    static_cast<float>(r.size.width / s), static_cast<float>(r.size.height / s));
    };
    _alphaBounds = units(_texelAlphaBounds);
    _opaqueBounds = units(_texelOpaqueBounds);
    _alphaParts.clear();
    for (const Rect& part : _texelAlphaParts)
        _alphaParts.push_back(units(part));
}

bool Texture2D::isValid() const {
    return _name && _generation == gl::contextGeneration();
}

void Texture2D::applyFilter() {
    if (!isValid()) return;
    GLint filter = _antiAliased ? GL_LINEAR : GL_NEAREST;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAntiAliasTexParameters() {
    _antiAliased = true;
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    _antiAliased = false;
    applyFilter();
}

}  // namespace lace
