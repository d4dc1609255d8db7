// Level images (the ground, fluids and marks drawn as pixels), loaded as a level with a
// metafile that places nothing: the metafile is read after the image and its objects are
// another target's, so each input pays for the picture only (and for the character's spout
// when its marks place a room).

#include "LevelFuzzing.h"

#include "Graphics/Textures/TextureManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LevelFuzzing::setUp();
    FuzzEnvironment::write("Levels/input.xml",
                           "<?xml version=\"1.0\"?>\n<Objects>\n</Objects>\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::write("Levels/input.png", data, size);
    LevelFuzzing::load("/Levels/input.png", "/Levels/input.xml");
    // The next input is another picture under the same name.
    Vorlane::TextureManager::getManager()->clearTexture("/Levels/input.png");
    EngineFuzzing::forgetReadDiagnostics();
    return 0;
}
