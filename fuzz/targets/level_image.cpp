// Level images (the ground, fluids and marks drawn as pixels), loaded with the metafile of a
// staged level.

#include "LevelFuzzing.h"

#include "Graphics/Textures/TextureManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LevelFuzzing::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::write("Levels/input.png", data, size);
    LevelFuzzing::load("/Levels/input.png", "/Levels/first_dig.xml");
    // The next input is another picture under the same name.
    Vorlane::TextureManager::getManager()->clearTexture("/Levels/input.png");
    return 0;
}
