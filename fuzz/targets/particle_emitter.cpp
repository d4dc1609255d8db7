// Particle emitter files, loaded as actors and levels load them (textures from the staged
// particle pictures), then run for a few steps.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Graphics/Particles/ParticleEmitter.h"
#include "Graphics/Textures/TextureManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Vorlane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::srand(7);
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    FuzzEnvironment::write("Particles/input.xml", data, size);
    {
        ParticleEmitter emitter(0);
        emitter.loadFromXML("/Particles/input.xml", EngineFuzzing::ignoringCallback());
        for (int step = 0; step < 8; ++step) {
            emitter.update(1.0f / 30.0f);
        }
    }
    TextureManager::getManager()->clearCache();
    delete FileManager::getInstancePtr();
    return 0;
}
