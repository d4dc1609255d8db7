// The platinum-duck show's pictures, read back from the play screen's frames.
#include "Screens/Screen_RodurTest.h"

#include "GameSettings.h"
#include "ScreenTypes.h"
#include "World.h"

#include "Support/ScreenFlow.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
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

#include <cstdlib>
#include <string>
#include <vector>

namespace Cascadoria {

// Reaches through the screen's mWorld for the duck's position in world coordinates, which
// firstShowFrame turns into a pixel. The world must exist by then, so ask after the updates that
// load the level.
struct PlatinumDuckTestAccess {
    static Vorlane::Vector2 duckPosition(Screen_RodurTest& s) { return s.mWorld->getPlatinumDuckPosition(); }
};

}  // namespace Cascadoria

namespace {

using Cascadoria::GameSettings;
using Cascadoria::Screen_RodurTest;
using Vorlane::PropertyList;
using Vorlane::Vector2;

// The picture has the same 16:9 shape as the CameraSize given in firstShowFrame, which comes to 16
// pixels a unit both ways.
const int kWidth = 256;
const int kHeight = 144;
const float kStep = 0.025f;

// A mega duck with the heavy intro in the middle of an empty box.
std::string megaDuckBox() {
    // The object line ties the letter M to the mega star; the rows after "map" then place it by
    // that letter.
    std::string map = "level HeavyIntro 1\nobject M mega star star StarType=mega\nmap\n";
    for (int row = 0; row < 12; ++row) {
        if (row < 1 || row > 10) {
            map += std::string(20, 'r');
        } else {
            map += "r" + std::string(18, '.') + "r";
            if (row == 6) {
                // The newline is not added yet, so the string ends with this row's 20 cells and
                // size() - 10 is column 10. With the newline already there it would be column 11.
                map[map.size() - 10] = 'M';
            }
        }
        map += "\n";
    }
    return map;
}

// Stages one mega-duck level in a temporary folder and builds fresh managers around it for each
// test. The members are constructed before SetUp and destroyed after TearDown, so the folder
// outlives the file manager that reads from it.
class PlatinumDuckDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        freshManagers();
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        // Comes after setPlatform, so that the tags follow the platform just chosen.
        Vorlane::FileManager::getInstancePtr()->updatePlatformTags();
        Vorlane::FileManager::getInstancePtr()->addBasePath(dir.path(), 0);
        const char* content = std::getenv("KDR_STAGED_CONTENT");
        ASSERT_TRUE(content) << "KDR_STAGED_CONTENT is not set; run the tests through ctest";
        Vorlane::FileManager::getInstancePtr()->addBasePath(content, 1);
        mResolution = Vorlane::ScreenCoord::getScreenResolution();
        Vorlane::ScreenCoord::setScreenResolution(Vector2(kWidth, kHeight));
        // The GL context is shared by the process. Resetting the cached state keeps values left by
        // an earlier test from standing in for what this one has to set.
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        GameSettings::currentLevelName = "LN_TEST";
        GameSettings::currentLevelIndex = 3;
        writeLevel("mega", megaDuckBox());
    }

    void TearDown() override {
        // The screens go first, while the managers they were loaded with still exist.
        Vorlane::ScreenManager::shutdown();
        Vorlane::ScreenCoord::setScreenResolution(mResolution);
        GameSettings::currentLevelIndex = -1;
        freshManagers();
    }

    // Drops the singletons and the cached textures, so that neither search paths nor pictures
    // carry over between tests. SetUp relies on getInstancePtr making a new object after the
    // delete.
    static void freshManagers() {
        Vorlane::CharacterManager::destroyInstance();
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        Vorlane::TextureManager::getManager()->clearCache();
    }

    // Turns the text map into the picture and the metafile the screen loads. Called from SetUp, a
    // failed ASSERT here is a fatal failure, so gtest does not run the test body.
    void writeLevel(const std::string& name, const std::string& map) {
        LevelGen::Level level;
        std::string error;
        ASSERT_TRUE(LevelGen::buildLevel(map, level, error)) << error;
        std::vector<unsigned char> png;
        ASSERT_TRUE(ContentTools::encodePng(level.image, png));
        dir.write("Levels/" + name + ".png", std::string(png.begin(), png.end()));
        dir.write("Levels/" + name + ".xml", level.metafile);
    }

    // The first frame of the level's show, read back; the duck's pixel in it.
    std::vector<uint8_t> firstShowFrame(bool platinumRun, int& duckX, int& duckY) {
        PropertyList properties;
        properties.setValueForKey("Level", Vorlane::Property("/Levels/mega.png"));
        properties.setValueForKey("CameraSize", Vorlane::Property(Vector2(16.0f, 9.0f)));
        properties.setValueForKey("CameraPos", Vorlane::Property(Vector2(0.0f, 0.0f)));
        properties.setValueForKey("JustWatching", Vorlane::Property(1));
        if (platinumRun) {
            properties.setValueForKey("PlatinumRun", Vorlane::Property(-1));
        }
        Vorlane::ScreenManager::pushScreen(Cascadoria::ST_RodurTest, properties);
        Vorlane::ScreenManager::commitScreenChanges();
        Vorlane::ScreenManager::update(kStep);
        Vorlane::ScreenManager::update(kStep);
        auto* screen = dynamic_cast<Screen_RodurTest*>(Vorlane::ScreenManager::getScreenWithName(1));
        // ASSERT macros need a void function, so a missing screen is recorded here and the duck's
        // place falls back to a default Vector2.
        EXPECT_TRUE(screen && screen->finishedLoading());
        const Vector2 duck =
            screen ? screen->_worldToScreen(Cascadoria::PlatinumDuckTestAccess::duckPosition(*screen)) : Vector2();
        duckX = static_cast<int>(duck.x);
        // Screen rows count from the top, the rows read back from the bottom: a duck at y 72 is in
        // row 144 - 1 - 72 = 71.
        duckY = kHeight - 1 - static_cast<int>(duck.y);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        Vorlane::GraphicsGL::bindFramebuffer(0);
        Vorlane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Vorlane::ScreenManager::draw(15);
        std::vector<uint8_t> pixels =
            TestSupport::HeadlessGLContext::forProcess(1, kWidth, kHeight).readPixels(0, 0, kWidth, kHeight);
        // Leaves an empty stack for the next call, so the two runs of a test do not draw over one
        // another.
        Vorlane::ScreenManager::shutdown();
        return pixels;
    }

    // Pixels are four bytes each, row after row: (2, 2) starts at byte (2 * 256 + 2) * 4 = 2056.
    // Coordinates are not checked, so they must lie inside the frame.
    static TestSupport::HeadlessGLContext::Pixel at(const std::vector<uint8_t>& pixels, int x, int y) {
        const size_t i = static_cast<size_t>((y * kWidth + x) * 4);
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    TestSupport::TempDir dir;
    KDRTest::ScreenFlow flow{{{Cascadoria::ST_RodurTest, [] { return new Screen_RodurTest(); }}}};

private:
    Vector2 mResolution;
};

TEST_F(PlatinumDuckDrawingTest, APlatinumRunDrawsTheGlowOverTheHiddenMegaDuck) {
    int duckX = 0;
    int duckY = 0;
    // Both calls write duckX and duckY, so the position compared below is the one from the
    // platinum run.
    const std::vector<uint8_t> ordinary = firstShowFrame(false, duckX, duckY);
    const std::vector<uint8_t> platinum = firstShowFrame(true, duckX, duckY);
    // The duck has to be in view before its coordinates may index the pixels.
    ASSERT_GE(duckX, 0);
    ASSERT_LT(duckX, kWidth);
    ASSERT_GE(duckY, 0);
    ASSERT_LT(duckY, kHeight);
    EXPECT_NE(at(platinum, duckX, duckY), at(ordinary, duckX, duckY));
    // The glow covers the duck's place only: the box's corner is the same in both runs.
    EXPECT_EQ(at(platinum, 2, 2), at(ordinary, 2, 2));
}

}  // namespace
