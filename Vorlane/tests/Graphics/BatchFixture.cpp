/*
 * Gives each batch test a GL context with no file manager or cached textures left from an earlier
 * test, and builds textures from pictures written to the test's folder.
 */
#include "BatchFixture.h"

#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "VorlaneTest/TestTextures.h"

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
    Vorlane::SharedPtr<Vorlane::Texture> texture = makeTestTexture(dir, name, image);
    // ASSERT_TRUE can't be used in a function that returns a value, so after a failure the caller
    // still receives the empty pointer.
    EXPECT_TRUE(texture) << name;
    return texture;
}

Vorlane::SharedPtr<Vorlane::Texture> BatchFixture::makeTexture(const std::string& name, unsigned int size) {
    // The picture is an opaque white square.
    return makeTexture(name, filledImage(size, size, 255, 255, 255, 255));
}

}  // namespace VorlaneTest
