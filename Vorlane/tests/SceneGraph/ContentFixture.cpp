#include "ContentFixture.h"

#include "ContentTools/PngFile.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Utilities/PlatformManager.h"

#include <vector>

namespace SceneGraphTest {

namespace {

void freshManagers() {
    delete Vorlane::FileManager::getInstancePtr();
    delete Vorlane::PlatformManager::getInstancePtr();
    Vorlane::TextureManager::getManager()->clearCache();
}

}  // namespace

void ContentFixture::SetUp() {
    VorlaneTest::GLTest::SetUp();
    freshManagers();
    Vorlane::PlatformManager::getInstancePtr()->setPlatform(
        Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
        Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
        Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
    Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
}

void ContentFixture::TearDown() { freshManagers(); }

std::string ContentFixture::writePng(const std::string& relative, unsigned int width, unsigned int height) {
    ContentTools::RgbaImage image(width, height);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            image.set(x, y, static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5),
                      static_cast<unsigned char>((x + y) * 3), 255);
        }
    }
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(ContentTools::encodePng(image, bytes));
    return write(relative, std::string(bytes.begin(), bytes.end()));
}

}  // namespace SceneGraphTest
