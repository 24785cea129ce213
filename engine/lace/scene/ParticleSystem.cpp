/*
 * Ties the particle simulation to a node's life and finds it a picture. Loading runs from
 * initWithFile through initWithDictionary to initWithConfig, after which the texture is looked up
 * or decoded. While the node is on stage, each update hands birthOrigin to the emitter, and
 * particlePositionInNode later turns the remembered origin back into node space. Those two
 * functions mirror each other by position type and must be changed together. The helpers at the
 * top unpack an embedded picture: base64 first, then gzip or zlib if the bytes look like it.
 */
#include "lace/scene/ParticleSystem.h"

#include <zlib.h>

#include <cstring>

#include "lace/base/Log.h"
#include "lace/platform/FileUtils.h"
#include "lace/platform/Image.h"
#include "lace/renderer/Texture2D.h"
#include "lace/renderer/TextureCache.h"
#include "lace/scene/SpriteFrame.h"

namespace lace {

namespace {

constexpr uint32_t GL_SRC_ALPHA_ = 0x0302;
// An embedded picture is a particle texture, not a poster: refuse anything that inflates
// beyond this (a gzip bomb in a downloaded description must not take the memory).
constexpr size_t kMaxEmbeddedBytes = size_t(32) << 20;

// Collects six bits per character and emits a byte whenever eight are there. "TWFu" gives 77, 97
// and 110: after "TW" twelve bits are held, the top eight are 77 and four wait for the next
// character. Blanks and line breaks are skipped, anything but those or more padding after "="
// fails, and so does an empty result. Leftover bits at the end are dropped.
bool base64Decode(const std::string& in, std::vector<unsigned char>* out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    out->clear();
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : in) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int v = value(c);
        if (v < 0 || padding) return false;
        // Bits already emitted drift up and fall off the top of the unsigned value; the mask below
        // hides them until then.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
        }
    }
    return !out->empty();
}

bool looksCompressed(const std::vector<unsigned char>& d) {
    if (d.size() < 2) return false;
    if (d[0] == 0x1f && d[1] == 0x8b) return true;                          // gzip
    // A zlib header has 8 (deflate) in the low half of its first byte, and its two bytes read as
    // one number divide by 31: 0x78 0x9C is 30876, or 31 times 996. A PNG starts with 0x89, whose
    // low half is 9, so a raw picture is not mistaken for one.
    return (d[0] & 0x0F) == 8 && ((unsigned(d[0]) << 8) | d[1]) % 31 == 0;  // zlib
}

// Succeeds only when the stream reaches its proper end. Truncated input makes inflate report that
// it can go no further, which ends the loop and gives false.
bool inflateAny(const std::vector<unsigned char>& in, std::vector<unsigned char>* out) {
    z_stream zs;
    // Zeroed allocator fields tell zlib to use its own memory functions.
    std::memset(&zs, 0, sizeof(zs));
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;  // +32: gzip or zlib header
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    out->clear();
    unsigned char chunk[16384];
    int ret = Z_OK;
    while (ret == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof(chunk);
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END) break;
        out->insert(out->end(), chunk, chunk + (sizeof(chunk) - zs.avail_out));
        // Tested after every chunk, so the output passes the limit by at most one chunk before the
        // loop gives up.
        if (out->size() > kMaxEmbeddedBytes) {
            ret = Z_MEM_ERROR;
            break;
        }
    }
    // Every way out of the loop comes through here, so zlib's state is freed on failure too.
    inflateEnd(&zs);
    return ret == Z_STREAM_END;
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/smoke.plist" gives
// "fx/". A path with no slash gives an empty string.
std::string dirnameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // Stored before anything can fail, because the log lines and the cache key of an embedded
    // picture use it.
    _plistFile = plistFile;
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plistFile);
    if (full.empty()) {
        logWarning("ParticleSystem: particle description \"%s\" not found", plistFile.c_str());
        return false;
    }
    ValueMap map = fu->getValueMapFromFile(full);
    if (map.empty()) {
        logWarning("ParticleSystem: particle description \"%s\" cannot be read", plistFile.c_str());
        return false;
    }
    return initWithDictionary(map, dirnameOf(full));
}

// Fails only when the description is rejected or the node cannot be initialised. A missing texture
// is logged and still gives a working system, to which setTexture can add one later.
bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& dirname) {
    ParticleConfig config;
    std::string error;
    if (!ParticleConfig::fromValueMap(dictionary, &config, &error)) {
        logWarning("ParticleSystem: particle description \"%s\" is broken: %s", _plistFile.c_str(),
                   error.c_str());
        return false;
    }
    if (!initWithConfig(config)) return false;
    setPosition(config.sourcePosition);

    // The texture: the named file beside the description or on the search paths, else the
    // embedded picture.
    FileUtils* fu = FileUtils::getInstance();
    Texture2D* texture = nullptr;
    const std::string& name = config.textureFileName;
    if (!name.empty()) {
        // An absolute name is taken as it is; the directory is put only in front of a relative
        // one.
        std::string beside = FileUtils::isAbsolutePath(name) ? name : dirname + name;
        if (!dirname.empty() && fu->isFileExist(beside)) {
            texture = TextureCache::getInstance()->addImage(beside);
        } else if (fu->isFileExist(name)) {
            texture = TextureCache::getInstance()->addImage(name);
        }
    }
    if (!texture && !config.textureImageData.empty()) {
        std::string key = (name.empty() ? _plistFile + "#embedded" : name);
        // The cache is asked first, so a picture already held under this key is not decoded again.
        texture = TextureCache::getInstance()->getTextureForKey(key);
        if (!texture) {
            auto* image = new Image();
            if (decodeEmbeddedPicture(config.textureImageData, image)) {
                texture = TextureCache::getInstance()->addImage(image, key);
            } else {
                logWarning("ParticleSystem: the picture embedded in \"%s\" cannot be decoded",
                           _plistFile.c_str());
            }
            // Gives up the reference taken by new, whether or not the decoding worked.
            image->release();
        }
    }
    if (texture) {
        setTexture(texture);
    } else if (!name.empty() || !config.textureImageData.empty()) {
        logWarning("ParticleSystem: no texture for \"%s\" (\"%s\")", _plistFile.c_str(),
                   name.c_str());
    }
    return true;
}

bool ParticleSystem::decodeEmbeddedPicture(const std::string& textureImageData, Image* image) {
    std::vector<unsigned char> bytes, png;
    bool ok = base64Decode(textureImageData, &bytes);
    if (ok && looksCompressed(bytes)) {
        ok = inflateAny(bytes, &png);
    } else {
        // Bytes that are not compressed are taken as the picture itself; the swap saves a copy.
        png.swap(bytes);
    }
    return ok && image->initWithImageData(png.data(), png.size());
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
    if (!Node::init()) return false;
    // setConfig also resets the emitter, so emission starts with the first update.
    _emitter.setConfig(config);
    return true;
}

// A null texture clears the current one and leaves an empty rectangle.
void ParticleSystem::setTexture(Texture2D* texture) {
    Rect rect;
    if (texture) rect = Rect(Vec2::ZERO, texture->getContentSize());
    setTextureWithRect(texture, rect);
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    _texture = texture;
    _textureRect = rect;
}

void ParticleSystem::setDisplayFrame(SpriteFrame* frame) {
    // A null frame is ignored and the current texture stays, unlike a null passed to setTexture.
    if (!frame) return;
    setTextureWithRect(frame->getTexture(), frame->getRect());
}

void ParticleSystem::setBlendFunc(const BlendFunc& blend) {
    // Changes the held description in place, so the living particles carry on.
    _emitter.config().blendFunc = blend;
}

// Premultiplied colours already contain their alpha; multiplying by it again would darken soft
// edges. Only a copy is altered, so getBlendFunc still reports what was asked for.
BlendFunc ParticleSystem::getEffectiveBlendFunc() const {
    BlendFunc b = _config().blendFunc;
    if (_texture && _texture->hasPremultipliedAlpha() && b.src == GL_SRC_ALPHA_) b.src = 1;
    return b;
}

// Goes through setConfig so that storage is reserved for the new capacity, which also restarts a
// stopped system. The emission rate is carried over unchanged, not derived again from the new
// count.
void ParticleSystem::setTotalParticles(int count) {
    ParticleConfig c = _config();
    c.maxParticles = std::max(0, std::min(count, ParticleConfig::kMaxParticlesLimit));
    _emitter.setConfig(c);
}

void ParticleSystem::stopSystem() {
    _emitter.stop();
}

void ParticleSystem::resetSystem() {
    _emitter.reset();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    // Undoes onEnter in reverse order: the updates stop before the base class leaves.
    unscheduleUpdate();
    Node::onExit();
}

// FREE remembers the node's origin in world space and RELATIVE its position in the parent. GROUPED
// needs no memory, as its particles are placed relative to the node itself.
Vec2 ParticleSystem::birthOrigin() const {
    switch (_positionType) {
        case PositionType::FREE:
            return convertToWorldSpace(Vec2::ZERO);
        case PositionType::RELATIVE:
            return _position;
        case PositionType::GROUPED:
            break;
    }
    return Vec2::ZERO;
}

// Subtracting the node's present position cancels its movement since the birth. A RELATIVE
// particle born at x = 100 with an offset of 5, on a node now at 130, lies at -25 in the node;
// without rotation or scale that is still 105 in the parent.
Vec2 ParticleSystem::particlePositionInNode(const Particle& p, const Mat4* worldToNode) const {
    switch (_positionType) {
        case PositionType::FREE:
            return (worldToNode ? worldToNode->transformPoint(p.startPos)
                                : convertToNodeSpace(p.startPos)) +
                   p.pos;
        case PositionType::RELATIVE:
            return p.startPos - _position + p.pos;
        case PositionType::GROUPED:
            break;
    }
    return p.pos;
}

void ParticleSystem::update(float dt) {
    _emitter.update(dt, birthOrigin());
    // Both tests are needed: a stopped emitter may still have particles playing out, and an active
    // one may have none yet.
    if (_autoRemoveOnFinish && !_emitter.isActive() && _emitter.getParticleCount() == 0 &&
        _parent) {
        unscheduleUpdate();
        // Removal may drop the last reference; stay alive to the end of this call.
        retain();
        removeFromParentAndCleanup(true);
        release();
    }
}

}  // namespace lace
