/*
 * Sets up and clears the surroundings that scene graph content tests run in, and makes the
 * pictures they load. The same reset runs before and after a test, so managers and cached textures
 * do not pass from one test to the next. Pictures are built in memory, encoded as PNG and written
 * below the test's own folder, and the caller gets the full path back.
 */
#include "ContentFixture.h"

#include "ContentTools/PngFile.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Utilities/PlatformManager.h"

#include <vector>

namespace SceneGraphTest {

namespace {

// The managers are fetched again after being deleted here, so SetUp must configure the platform
// anew each time.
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
    // The tags follow the platform, so this comes after setPlatform.
    Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
}

void ContentFixture::TearDown() { freshManagers(); }

namespace {

std::string encoded(const ContentTools::RgbaImage& image) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(ContentTools::encodePng(image, bytes));
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string ContentFixture::writePng(const std::string& relative, unsigned int width, unsigned int height) {
    ContentTools::RgbaImage image(width, height);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            // The casts wrap at 256: red is 252 at x = 36 and 3 at x = 37, still unlike its
            // neighbour.
            image.set(x, y, static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5),
                      static_cast<unsigned char>((x + y) * 3), 255);
        }
    }
    return write(relative, encoded(image));
}

std::string ContentFixture::writeCellsPng(const std::string& relative, unsigned int cellSize, unsigned int columns,
                                          const std::vector<Vorlane::Color>& cells) {
    // Rounds up, so 5 cells in 2 columns give (5 + 1) / 2 = 3 rows; columns must not be 0.
    const unsigned int rows = static_cast<unsigned int>((cells.size() + columns - 1) / columns);
    ContentTools::RgbaImage image(cellSize * columns, cellSize * rows);
    for (unsigned int y = 0; y < image.height; ++y) {
        for (unsigned int x = 0; x < image.width; ++x) {
            const size_t cell = (y / cellSize) * columns + x / cellSize;
            // Places in the last row beyond the list stay fully transparent.
            const Vorlane::Color c = cell < cells.size() ? cells[cell] : Vorlane::Color(0, 0, 0, 0);
            image.set(x, y, c.r, c.g, c.b, c.a);
        }
    }
    return write(relative, encoded(image));
}

}  // namespace SceneGraphTest
