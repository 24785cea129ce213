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
    [[nodiscard]] static ParticleSystemQuad* create(const std::string& plistFile);
    [[nodiscard]] static ParticleSystemQuad* create(const ValueMap& dictionary);
    [[nodiscard]] static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ParticleSystemQuad();
    // The program state; while no context exists yet it stays null and is looked up again at
    // the first draw.
    void lookUpProgram();

    RefPtr<GLProgramState> _programState;
};

}  // namespace lace
