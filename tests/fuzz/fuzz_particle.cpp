// Particle descriptions: the property list, the checks of fromValueMap, two seconds of
// the simulation the description sets up, and the picture it may embed (base64, gzip or
// zlib, PNG). An accepted description never holds more particles than it may.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "lace/lace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    bool ok = false;
    lace::ValueMap map = lace::FileUtils::getValueMapFromData(reinterpret_cast<const char*>(data),
                                                              size, "fuzz", &ok);
    if (!ok) return 0;
    lace::ParticleConfig config;
    std::string error;
    if (!lace::ParticleConfig::fromValueMap(map, &config, &error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(config.maxParticles >= 0 &&
               config.maxParticles <= lace::ParticleConfig::kMaxParticlesLimit);
    lace::ParticleEmitter emitter(config);
    for (int step = 0; step < 20; ++step) {
        emitter.update(0.1f, lace::Vec2(384, 512));
        FUZZ_CHECK(int(emitter.getParticleCount()) <= config.maxParticles);
    }
    if (!config.textureImageData.empty()) {
        lace::RefPtr<lace::Image> image = lace::adopt(new lace::Image());
        if (lace::ParticleSystem::decodeEmbeddedPicture(config.textureImageData, image.get()))
            FUZZ_CHECK(image->getWidth() > 0 && image->getHeight() > 0);
    }
    return 0;
}
