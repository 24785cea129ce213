// A particle system of 500 particles: one simulation step, and a frame that
// queues and draws them all (in one draw call).
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchView.h"
#include "lace/lace.h"

using namespace lace;

namespace {

// A glowing burst that keeps 500 particles alive: 250 born a second, each lives 2 s.
ParticleConfig fullSystem() {
    ParticleConfig c;
    c.maxParticles = 500;
    // At 250 births a second the cap of 500 is reached after about 2 s, before a particle aged 2.5
    // s dies. Uncapped, the population would head for 250 * 2.5 = 625, so births keep pressing
    // against the cap.
    c.life = 2.5f;
    c.emissionRate = 250;
    c.angle = 90, c.angleVar = 180;
    c.speed = 120, c.speedVar = 60;
    c.gravity = Vec2(0, -60);
    c.radialAccel = 10, c.tangentialAccel = 20;
    c.startSize = 30, c.startSizeVar = 10, c.endSize = 8;
    c.startColor = Color4F(1, 0.9f, 0.6f, 1), c.endColor = Color4F(1, 0.6f, 0.8f, 0);
    c.startSpinVar = 90, c.endSpin = 180;
    c.posVar = Vec2(40, 40);
    c.blendFunc = BlendFunc::ADDITIVE;
    return c;
}

// Returns a retained system already at its cap, so timing starts with a full load; the caller must
// release it.
ParticleSystemQuad* filledSystem() {
    // A fixed seed gives each benchmark the same random spread of particles.
    Random::seed(1);
    ParticleSystemQuad* ps = ParticleSystemQuad::createWithConfig(fullSystem());
    ps->retain();
    ps->setPosition(384, 512);
    // Takes about 120 steps of 1/60 s. It ends only if rate times life can reach the cap: with a
    // life of 1 s the count would level off near 250 and this would loop forever.
    while (!ps->isFull())
        ps->update(1.0f / 60);
    return ps;
}

void BM_Particles500Update(benchmark::State& state) {
    ParticleSystemQuad* ps = filledSystem();
    for (auto _ : state) {
        ps->update(1.0f / 60);
        benchmark::DoNotOptimize(ps->getParticleCount());
    }
    state.counters["particles"] = double(ps->getParticleCount());
    ps->release();
}

// Times a whole frame: simulation, clear, queueing, drawing and present.
void BM_Particles500UpdateAndDraw(benchmark::State& state) {
    if (!benchView()) {
        state.SkipWithError("no GL view");
        return;
    }
    Texture2D* t = rawTexture(std::vector<unsigned char>(32 * 32 * 4, 255), 32, 32);
    if (!t) {
        state.SkipWithError("no texture");
        return;
    }
    ParticleSystemQuad* ps = filledSystem();
    ps->setTexture(t);
    // Empties the pool of setup objects before timing starts; the system outlives this through its
    // own retain.
    AutoreleasePool::getInstance().clear();
    Renderer* renderer = Renderer::getInstance();
    unsigned drawCalls = 0;
    for (auto _ : state) {
        ps->update(1.0f / 60);
        renderer->clear();
        ps->visit(renderer, Mat4(), 0);
        renderer->render();
        // Presenting inside the loop counts the wait for the drawn frame in the time.
        benchView()->present();
        drawCalls = renderer->getDrawCalls();
    }
    state.counters["draw_calls_per_frame"] = drawCalls;
    state.counters["particles"] = double(ps->getParticleCount());
    ps->release();
}

// Only queueing the 500 quads and issuing the draw call, without clearing or waiting for
// the frame: the engine's own share of a frame.
void BM_Particles500QueueAndSubmit(benchmark::State& state) {
    if (!benchView()) {
        state.SkipWithError("no GL view");
        return;
    }
    Texture2D* t = rawTexture(std::vector<unsigned char>(32 * 32 * 4, 255), 32, 32);
    if (!t) {
        state.SkipWithError("no texture");
        return;
    }
    ParticleSystemQuad* ps = filledSystem();
    ps->setTexture(t);
    AutoreleasePool::getInstance().clear();
    Renderer* renderer = Renderer::getInstance();
    for (auto _ : state) {
        // With no update here, the same particles are queued each time and simulation stays out of
        // the figure.
        ps->visit(renderer, Mat4(), 0);
        renderer->render();
    }
    // Presents once, after the timed loop, so its cost is not measured.
    benchView()->present();
    ps->release();
}

BENCHMARK(BM_Particles500Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles500QueueAndSubmit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles500UpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
