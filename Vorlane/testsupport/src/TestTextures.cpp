/*
 * Gives tests real textures by encoding a picture as PNG, writing it to a temporary folder and
 * loading that file through TextureManager.
 */
#include "VorlaneTest/TestTextures.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"

#include <vector>

namespace VorlaneTest {

Vorlane::SharedPtr<Vorlane::Texture> makeTestTexture(const TestSupport::TempDir& dir, const std::string& name,
                                                     const ContentTools::RgbaImage& image) {
    std::vector<unsigned char> png;
    if (!ContentTools::encodePng(image, png)) {
        return Vorlane::SharedPtr<Vorlane::Texture>();
    }
    // Building the string from iterators keeps the zero bytes that PNG data contains.
    std::string path = dir.write(name + ".png", std::string(png.begin(), png.end()));
    Vorlane::SharedPtr<Vorlane::Texture> texture = Vorlane::TextureManager::getManager()->getTexture(
        path, Vorlane::CallbackPtr(), Vorlane::FileManager::PP_EXACT, false);
    // A returned texture may still be invalid, so both cases become an empty pointer and callers
    // need only one check.
    if (!texture || !texture->isValid()) {
        return Vorlane::SharedPtr<Vorlane::Texture>();
    }
    return texture;
}

ContentTools::RgbaImage filledImage(unsigned int width, unsigned int height, unsigned char r, unsigned char g,
                                    unsigned char b, unsigned char a) {
    // Each pixel is set explicitly; a width or height of 0 skips the loops.
    ContentTools::RgbaImage image(width, height);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            image.set(x, y, r, g, b, a);
        }
    }
    return image;
}

}  // namespace VorlaneTest
