// A particle system as a node: a ParticleEmitter stepped once a frame by the
// scheduler, a texture (or a rectangle of one), and the rules for where the
// particles live.
//
// How it works: the description comes from a particle-designer property list
// (ParticleConfig); its source position becomes the node's position, which the
// game usually sets again. The texture is the file the description names
// (looked for beside the list, then through the search paths), else the PNG
// embedded in it (base64, gzip'd or not), else none until setTexture. A
// description that cannot be read gives a null create and a log line.
//
// Position types: FREE particles stay where they were born in the world when
// the emitter moves; RELATIVE ones stay in the parent's space; GROUPED ones
// move with the emitter. Particles still move while the node is invisible;
// they are only not drawn. With autoRemoveOnFinish the system removes itself
// once it has stopped and its last particle has died.
//
// Alpha: with a premultiplied texture a description's SRC_ALPHA source factor
// becomes ONE and the particle colours are premultiplied, so the look is the
// one the description asked for under the engine's alpha policy.
#pragma once

#include <string>

#include "lace/base/Color.h"
#include "lace/scene/Node.h"
#include "lace/scene/ParticleEmitter.h"

namespace lace {

class Image;
class SpriteFrame;
class Texture2D;

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = ParticleConfig::kDurationInfinity;

    ~ParticleSystem() override;

    [[nodiscard]] bool initWithFile(const std::string& plistFile);
    [[nodiscard]] bool initWithDictionary(const ValueMap& dictionary,
                                          const std::string& dirname = "");
    // The picture a description embeds ("textureImageData": base64 of a PNG, gzip'd, zlib'd
    // or raw; inflation capped at 32 MiB) decoded into image; false when it cannot be.
    [[nodiscard]] static bool decodeEmbeddedPicture(const std::string& textureImageData,
                                                    Image* image);
    [[nodiscard]] bool initWithConfig(const ParticleConfig& config);

    // --- texture ---------------------------------------------------------
    // The whole texture; the blend follows the description under the alpha policy.
    void setTexture(Texture2D* texture);
    // A rectangle of it (the texture's design units, origin top left).
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getTextureRect() const { return _textureRect; }
    // The blend the description asked for, and the one drawn with.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _config().blendFunc; }
    BlendFunc getEffectiveBlendFunc() const;

    // --- running ---------------------------------------------------------
    void stopSystem();
    void resetSystem();
    bool isActive() const { return _emitter.isActive(); }
    bool isFull() const { return _emitter.isFull(); }
    size_t getParticleCount() const { return _emitter.getParticleCount(); }
    const std::vector<Particle>& getParticles() const { return _emitter.particles(); }
    const ParticleConfig& getConfig() const { return _emitter.getConfig(); }

    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }

    float getDuration() const { return _config().duration; }
    void setDuration(float d) { _emitter.config().duration = d; }
    float getEmissionRate() const { return _config().emissionRate; }
    void setEmissionRate(float rate) { _emitter.config().emissionRate = rate; }
    int getTotalParticles() const { return _config().maxParticles; }
    // Changes the capacity; the particles alive go.
    void setTotalParticles(int count);
    const Vec2& getPosVar() const { return _config().posVar; }
    void setPosVar(const Vec2& v) { _emitter.config().posVar = v; }

    // One simulation step; the scheduler calls it every frame while the node runs.
    void update(float dt) override;

    void onEnter() override;
    void onExit() override;

    // Where particle p is drawn, in this node's space. worldToNode, when given, is this
    // node's getWorldToNodeTransform() (taken once for a whole frame of particles).
    Vec2 particlePositionInNode(const Particle& p, const Mat4* worldToNode = nullptr) const;

protected:
    ParticleSystem();
    const ParticleConfig& _config() const { return _emitter.getConfig(); }
    // The origin new particles remember, by position type.
    Vec2 birthOrigin() const;

    ParticleEmitter _emitter;
    RefPtr<Texture2D> _texture;
    Rect _textureRect;
    PositionType _positionType = PositionType::FREE;
    bool _autoRemoveOnFinish = false;
    std::string _plistFile;
};

}  // namespace lace
