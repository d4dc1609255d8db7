/*
 * Loads a generated level in the real play screen, draws it into a headless GL context and
 * measures in the pixels how far the star background has moved. The fixture sets up the managers,
 * search paths and screen factory. The test then writes its own star tile and level, pushes the
 * screen and steps it by fixed updates. Two frames are read back with a known stretch of time
 * between them, and the bright band's mean position is compared. Files have to be written before
 * the screen is pushed, since loading looks them up in the temporary folder.
 */
#include "Screens/Screen_RodurTest.h"

#include "GameSettings.h"
#include "ScreenLoader.h"
#include "ScreenTypes.h"

#include "Support/FlowRecorder.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "ContentTools/JpegFile.h"
#include "ContentTools/PngFile.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "LevelGen/LevelMap.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Cascadoria::GameSettings;
using Vorlane::PropertyList;
using Vorlane::Vector2;

// Band positions are measured in these pixels, so the width also scales the expected distance in
// the test.
const int kRodurTestWidth = 256;
const int kRodurTestHeight = 144;
// Seconds passed to each update. The test counts world time at 1.5 times this, 0.0375 s an update.
const float kRodurTestStep = 0.025f;

// Level rows of 20 cells: rock around an empty inside, so that the background shows.
std::string emptyBox() {
    // The two level lines come before the cells and mark the level as a mystery and a bonus level;
    // no object is placed, so nothing but rock borders the view.
    std::string map = "level MysteryLevel 1\nlevel BonusLevel 1\nmap\n";
    for (int row = 0; row < 12; ++row) {
        map += row < 1 || row > 10 ? std::string(20, 'r') : "r" + std::string(18, '.') + "r";
        map += "\n";
    }
    return map;
}

// Owns what the screen manager and file manager are pointed at during a test: the loader behind
// the factory callback and the temporary folder. TearDown therefore has to undo the registrations
// before these members are destroyed.
class Screen_RodurTestDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context =
            TestSupport::HeadlessGLContext::forProcess(1, kRodurTestWidth, kRodurTestHeight);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        freshManagers();
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
        // The test's own pictures come before the staged ones.
        Vorlane::FileManager::getInstancePtr()->addBasePath(dir.path(), 0);
        const char* content = std::getenv("KDR_STAGED_CONTENT");
        ASSERT_TRUE(content) << "KDR_STAGED_CONTENT is not set; run the tests through ctest";
        Vorlane::FileManager::getInstancePtr()->addBasePath(content, 1);
        mResolution = Vorlane::ScreenCoord::getScreenResolution();
        Vorlane::ScreenCoord::setScreenResolution(Vector2(kRodurTestWidth, kRodurTestHeight));
        // Starts the state cache from its defaults, because the context behind it is reused by
        // later tests in the process.
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        // The callback holds on to mLoader, and the same pointer is kept in mFactory because
        // removeScreenLoader needs it again.
        mFactory = Vorlane::makeMemberCallback(&mLoader, &Cascadoria::ScreenLoader::screenFromName);
        Vorlane::ScreenManager::addScreenLoader(mFactory, 10);
        GameSettings::currentStoryline = 3;
        GameSettings::currentLevelName = "LN_TEST";
        GameSettings::currentLevelIndex = 3;
    }

    void TearDown() override {
        // Screens are closed before their loader is removed and before the managers are deleted.
        Vorlane::ScreenManager::shutdown();
        Vorlane::ScreenManager::removeScreenLoader(mFactory);
        Vorlane::ScreenCoord::setScreenResolution(mResolution);
        GameSettings::currentStoryline = 0;
        GameSettings::currentLevelIndex = -1;
        freshManagers();
    }

    // The next getInstancePtr call starts a new manager without the old base paths. Clearing the
    // textures matters too: a cached star tile would be used in place of the one a test writes.
    static void freshManagers() {
        Vorlane::CharacterManager::destroyInstance();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        Vorlane::TextureManager::getManager()->clearCache();
    }

    // The picture and its metafile share one base name, and the screen is given the .png path. A
    // failed ASSERT leaves just this helper; the test body goes on and stops at its own loading
    // check.
    void writeLevel(const std::string& name, const std::string& map) {
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        dir.write("Levels/" + name + ".png", std::string(png.begin(), png.end()));
        dir.write("Levels/" + name + ".xml", level.metafile);
    }

    // A frame as the frame loop draws it, read back.
    static std::vector<uint8_t> drawFrame() {
        // Bound through GL directly and through GraphicsGL, so that both agree on framebuffer 0
        // before the clear and the draw.
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        Vorlane::GraphicsGL::bindFramebuffer(0);
        Vorlane::GraphicsGL::setViewport(0, 0, kRodurTestWidth, kRodurTestHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Vorlane::ScreenManager::draw(15);
        return TestSupport::HeadlessGLContext::forProcess(1, kRodurTestWidth, kRodurTestHeight)
            .readPixels(0, 0, kRodurTestWidth, kRodurTestHeight);
    }

    // The mean x of the pixels of a row that stand out above the row's darkest.
    static float brightCentre(const std::vector<uint8_t>& pixels, int row) {
        // Measuring against the row's own darkest pixel keeps the result independent of the
        // background's level. Red alone is read, which is enough for a grey tile.
        int darkest = 255;
        for (int x = 0; x < kRodurTestWidth; ++x) {
            darkest = std::min<int>(darkest, pixels[(row * kRodurTestWidth + x) * 4]);
        }
        float sum = 0.0f;
        int count = 0;
        for (int x = 0; x < kRodurTestWidth; ++x) {
            // The margin of 40 ignores slight unevenness, such as JPEG loss in the dark part.
            if (pixels[(row * kRodurTestWidth + x) * 4] > darkest + 40) {
                sum += static_cast<float>(x);
                ++count;
            }
        }
        // Bright pixels at 10, 11, 12 and 13 give 11.5. A row without any gives -1, which no real
        // position can be. It is a plain mean, so it follows the band as long as one whole band is
        // in view.
        return count > 0 ? sum / static_cast<float>(count) : -1.0f;
    }

    TestSupport::TempDir dir;
    KDRTest::FlowRecorder flow;

private:
    Cascadoria::ScreenLoader mLoader;
    Vorlane::CallbackPtr mFactory;
    Vector2 mResolution;
};

TEST_F(Screen_RodurTestDrawingTest, AMysteryLevelsStarsScrollSideways) {
    // The star tile: one bright band at its left edge, dark elsewhere.
    ContentTools::RgbaImage stars(64, 64);
    for (unsigned int y = 0; y < 64; ++y) {
        for (unsigned int x = 0; x < 64; ++x) {
            const unsigned char v = x < 8 ? 255 : 0;
            stars.set(x, y, v, v, v, 255);
        }
    }
    // writeJpeg is handed a plain path, so the folder is created first.
    std::filesystem::create_directories(dir.file("Textures"));
    ASSERT_TRUE(ContentTools::writeJpeg(dir.file("Textures/MD_stars_level_tile.jpg"), stars, 100));
    writeLevel("stars", emptyBox());
    PropertyList properties;
    properties.setValueForKey("Level", Vorlane::Property("/Levels/stars.png"));
    properties.setValueForKey("CameraSize", Vorlane::Property(Vector2(16.0f, 9.0f)));
    properties.setValueForKey("CameraPos", Vorlane::Property(Vector2(0.0f, 0.0f)));
    // Watching only: no HUD over the level.
    properties.setValueForKey("JustWatching", Vorlane::Property(1));
    Vorlane::ScreenManager::pushScreen(Cascadoria::ST_RodurTest, properties);
    Vorlane::ScreenManager::commitScreenChanges();
    Vorlane::ScreenManager::update(kRodurTestStep);
    auto* screen = static_cast<Cascadoria::Screen_RodurTest*>(Vorlane::ScreenManager::getScreenWithName(1));
    ASSERT_TRUE(screen && screen->finishedLoading());
    // 40 updates of 0.025 s let one second pass before the first reading.
    for (int i = 0; i < 40; ++i) {
        Vorlane::ScreenManager::update(kRodurTestStep);
    }
    // The middle row lies well away from the rock rows at the top and bottom of the box.
    const int row = kRodurTestHeight / 2;
    const float before = brightCentre(drawFrame(), row);
    ASSERT_GE(before, 0.0f) << "no band of stars in view";
    // 20 s of world time.
    const int frames = static_cast<int>(20.0f / (kRodurTestStep * 1.5f));
    // 20 / 0.0375 is 533.3, cut to 533 updates, or about 19.99 s of world time.
    for (int i = 0; i < frames; ++i) {
        Vorlane::ScreenManager::update(kRodurTestStep);
    }
    const float after = brightCentre(drawFrame(), row);
    ASSERT_GE(after, 0.0f);
    // The band moves right, by no more than 0.0035 of the tile's width (the level's) a second.
    const float most = 0.0035f * 20.0f * kRodurTestWidth;
    // The upper limit is 0.0035 * 20 * 256 = 17.92 pixels plus 2 for measuring error. The lower
    // limit of 3 tells real movement from that error, and the sign makes a band moving left fail.
    EXPECT_GT(after - before, 3.0f) << "before " << before << ", after " << after;
    EXPECT_LT(after - before, most + 2.0f) << "before " << before << ", after " << after;
}

}  // namespace
