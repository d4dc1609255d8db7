#include "BatchFixture.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"

namespace VorlaneTest {

void BatchFixture::SetUp() {
    GLTest::SetUp();
    delete Vorlane::FileManager::getInstancePtr();
    Vorlane::TextureManager::getManager()->clearCache();
}

void BatchFixture::TearDown() {
    Vorlane::TextureManager::getManager()->clearCache();
    delete Vorlane::FileManager::getInstancePtr();
}

Vorlane::SharedPtr<Vorlane::Texture> BatchFixture::makeTexture(const std::string& name,
                                                               const ContentTools::RgbaImage& image) {
    std::vector<unsigned char> png;
    EXPECT_TRUE(ContentTools::encodePng(image, png));
    std::string path = dir.write(name + ".png", std::string(png.begin(), png.end()));
    Vorlane::SharedPtr<Vorlane::Texture> texture = Vorlane::TextureManager::getManager()->getTexture(
        path, Vorlane::CallbackPtr(), Vorlane::FileManager::PP_EXACT, false);
    EXPECT_TRUE(texture && texture->isValid()) << path;
    return texture;
}

Vorlane::SharedPtr<Vorlane::Texture> BatchFixture::makeTexture(const std::string& name, unsigned int size) {
    ContentTools::RgbaImage image(size, size);
    for (unsigned int y = 0; y < size; ++y) {
        for (unsigned int x = 0; x < size; ++x) {
            image.set(x, y, 255, 255, 255, 255);
        }
    }
    return makeTexture(name, image);
}

}  // namespace VorlaneTest
