// Texture atlas image lists, loaded as sprites load their atlases, with pictures of the list
// asked for afterwards (the atlas image from the staged content when the list names it).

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
    FuzzEnvironment::write("Textures/input.imagelist", data, size);
    TextureManager* textures = TextureManager::getManager();
    textures->loadTextureAtlas("/Textures/input.imagelist", EngineFuzzing::ignoringCallback());
    for (const char* name : {"Textures/Characters/duck_body.png", "Textures/ui/button.png", "button.png"}) {
        textures->getTexture(name, EngineFuzzing::ignoringCallback(), FileManager::PP_TAGGED, false);
    }
    textures->reloadTextureAtlas("/Textures/input.imagelist", EngineFuzzing::ignoringCallback());
    textures->unloadTextureAtlas("/Textures/input.imagelist");
    textures->clearCache();
    delete FileManager::getInstancePtr();
    return 0;
}
