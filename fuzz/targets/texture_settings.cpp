// The texture settings file, loaded as the game loads it at start, then applied to the
// textures it names as they load.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Graphics/Textures/TextureManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Vorlane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    FuzzEnvironment::write("Data/textureSettings.xml", data, size);
    TextureManager* textures = TextureManager::getManager();
    textures->loadTextureSettings("/Data/textureSettings.xml");
    textures->getTexture("/Textures/NO_TEX.png", EngineFuzzing::ignoringCallback(), FileManager::PP_TAGGED, false);
    textures->getTexture("/Particles/spark.png", EngineFuzzing::ignoringCallback(), FileManager::PP_TAGGED, false);
    textures->getTextureSettings("/Textures/ui_atlas");
    textures->clearCache();
    delete FileManager::getInstancePtr();
    return 0;
}
