// The particle system the game makes: every particle a textured square of its
// size, turned by its rotation and tinted by its colour, all queued with one
// texture, program and blend so that the renderer draws them in one call.
#pragma once

#include "lace/scene/ParticleSystem.h"

namespace lace {

class GLProgramState;

class ParticleSystemQuad : public ParticleSystem {
public:
    // From a particle-designer property list; null and a log line when it cannot be used.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ParticleSystemQuad();
    bool initProgram();

    RefPtr<GLProgramState> _programState;
};

}  // namespace lace
