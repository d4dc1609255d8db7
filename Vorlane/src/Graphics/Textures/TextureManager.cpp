#include "Graphics/Textures/TextureManager.h"

namespace Vorlane {

TextureManager* TextureManager::getManager() {
    static TextureManager manager;
    return &manager;
}

std::string TextureManager::getTextureFileName(unsigned int) const { return std::string(); }

}  // namespace Vorlane
