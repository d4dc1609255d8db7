// Image files as the texture loader reads them: checked, decoded, processed under the
// texture's settings and uploaded, or read back as pixels. The settings follow from the
// file's length, so that any image file serves as a seed as it is.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "Graphics/Textures/TextureSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Vorlane;

namespace {

TextureSettings settingsFrom(uint8_t choice) {
    static const TextureInMemoryColorspace kColorspaces[] = {
        TextureColorspaceR8G8B8A8, TextureColorspaceR5G6B5, TextureColorspaceR4G4B4A4, TextureColorspaceR5G5B5A1};
    unsigned int flags = TextureSettings::LinearFilterBit | TextureSettings::ClampToEdgeBit;
    if (choice & 4) flags |= TextureSettings::GreyscaleBit;
    if (choice & 8) flags |= TextureSettings::PremultiplyAlphaBit;
    if (choice & 16) flags |= TextureSettings::ColorFilterBit;
    TextureSettings settings(flags);
    settings.setColorspace(kColorspaces[choice & 3]);
    settings.setAlphaScale((choice & 32) ? 0.5f : 1.0f);
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t choice = static_cast<uint8_t>(size % 127);
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch()});
    const std::string path = FuzzEnvironment::write("Textures/input.png", data, size);
    const TextureSettings settings = settingsFrom(choice);
    {
        SharedPtr<Texture2D> texture = Texture2D::createTexture2D(path, settings);
        texture->loadFromFile(EngineFuzzing::ignoringCallback(), FileManager::PP_TAGGED);
    }
    if (choice & 64) {
        SharedPtr<Texture2D> texture = Texture2D::createTexture2D(path, settings);
        texture->getData(EngineFuzzing::ignoringCallback());
    }
    TextureManager::getManager()->clearCache();
    delete FileManager::getInstancePtr();
    return 0;
}
