/*
 * Checks the screen that reloads lost textures after the graphics context is gone and then has the
 * screens rebuild their graphics. The fixture puts a counting screen on the stack; loseTextures
 * invalidates what the texture manager holds, and pushRestore opens the restore screen above it.
 * From there one update reloads one texture, and the bar, the log, the rebuild count and the stack
 * show how far it has come. Textures must be lost before the push, because the number to reload is
 * read right after it.
 */
#include "Screens/Screen_GraphicsContextRestore.h"

#include "Support/PopupScreenFixture.h"

#include "ContentTools/JpegFile.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/Textures/TextureManager.h"
#include "Screens/ScreenManager.h"

#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::Screen_GraphicsContextRestore;

namespace {

const unsigned int kRestore = Screen_GraphicsContextRestore::ScreenName;
const unsigned int kRebuilding = 40;

// The restore screen with its bar in reach.
class RestoreProbe : public Screen_GraphicsContextRestore {
public:
    float barValue() const {
        // The cast is unchecked: it relies on the layout making WI_PROGRESS a progress bar.
        return static_cast<Widget_ProgressBar*>(mWidgetManager->getWidget(WI_PROGRESS))->getValue();
    }
};

// A screen below the restore that counts the rebuilds of its graphics.
class RebuildingScreen : public GameScreen {
public:
    // The counter belongs to the test, so it can still be read after the manager has deleted this
    // screen.
    explicit RebuildingScreen(int& rebuilds) : GameScreen(kRebuilding), mRebuilds(rebuilds) {}
    void enter() override {}
    void exit() override {}
    void update(float, bool) override {}
    void draw(int) override {}
    void recreateGraphicsContext() override { ++mRebuilds; }

private:
    int& mRebuilds;
};

class GraphicsContextRestoreTest : public KDRTest::PopupScreenFixture {
protected:
    void SetUp() override {
        PopupScreenFixture::SetUp();
        // Textures left by earlier tests would be invalidated along with the new ones and raise
        // the number to reload above the expected 3 or 0.
        TextureManager::getManager()->clearCache();
        // Written, not loaded: the screen is the first to ask for its pictures.
        content.write("Textures/README", "");
        for (const char* name : {"Textures/ui_progress_bar_bg.png", "Textures/ui_progress_bar_fg.png",
                                 "Textures/Bartle_Loading_Bar.png"}) {
            ASSERT_TRUE(ContentTools::writePng(content.file(name), VorlaneTest::filledImage(16, 8, 200, 200, 200, 255)));
        }
        for (const char* name : {"Textures/hexagon_tiles.jpg", "Textures/bartle_bricks_green.jpg"}) {
            ASSERT_TRUE(ContentTools::writeJpeg(content.file(name), VorlaneTest::filledImage(16, 16, 0, 90, 160, 255)));
        }
        // Builds the two screens these tests use and returns null for any other id. The lambda
        // reads rebuilds through this, so the fixture has to outlive the screens.
        make = [this](unsigned int id) -> GameScreen* {
            if (id == kRestore) {
                return new RestoreProbe();
            }
            return id == kRebuilding ? new RebuildingScreen(rebuilds) : nullptr;
        };
        open(kRebuilding, PropertyList());
    }

    void TearDown() override {
        TextureManager::getManager()->clearCache();
        PopupScreenFixture::TearDown();
    }

    // Loads the pictures and then loses the context that held them.
    void loseTextures(int count) {
        for (int index = 0; index < count; ++index) {
            // The names differ by index, so each call makes a texture of its own: a count of 3
            // gives exactly three to reload.
            VorlaneTest::makeTestTexture(content, "Textures/lost_" + std::to_string(index),
                                         VorlaneTest::filledImage(8, 8, 10, 20, 30, 255));
        }
        TextureManager::getManager()->invalidateTextures();
    }

    // Pushes the restore screen; it enters and has its first update.
    RestoreProbe& pushRestore() {
        ScreenManager::pushScreen(kRestore);
        ScreenManager::commitScreenChanges();
        // Zero time passes, but it is a full update: it applies the push and already reloads the
        // first texture.
        ScreenManager::update(0.0f);
        return *static_cast<RestoreProbe*>(ScreenManager::getScreenWithName(kRestore));
    }

    int rebuilds = 0;
};

TEST_F(GraphicsContextRestoreTest, TheBarFillsOneTexturePerUpdateAndEndsAtExactlyOne) {
    loseTextures(3);
    VorlaneTest::LogCapture log;
    RestoreProbe& screen = pushRestore();
    ASSERT_EQ(screen.getTexturesToLoad(), 3u);
    std::vector<float> values;
    // The lookup comes first, so the reference is not touched once the screen is gone. The limit
    // of 10 ends the loop if the screen stays.
    while (ScreenManager::getScreenWithName(kRestore) && values.size() < 10) {
        values.push_back(screen.barValue());
        ScreenManager::update(kFrame);
    }
    // One reload per update, the first in the frame that pushed the screen; the update after
    // the last one rebuilds and asks for the pop, which the next frame applies.
    ASSERT_EQ(values.size(), 4u);
    // The values run 1/3, 2/3, 1, 1. The fourth is read after the update that rebuilt and asked
    // for the pop, when the screen is still on the stack.
    EXPECT_EQ(values[3], 1.0f);
    EXPECT_FLOAT_EQ(values[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(values[1], 2.0f / 3.0f);
    EXPECT_EQ(values[2], 1.0f);
    for (float value : values) {
        EXPECT_LE(value, 1.0f);
    }
    EXPECT_TRUE(log.contains("Loaded texture 3/3"));
    // The update after the last reload must not count on to a fourth texture of three.
    EXPECT_FALSE(log.contains("Loaded texture 4/3"));
    EXPECT_TRUE(log.contains("All textures loaded"));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3, kRebuilding}));
    EXPECT_EQ(TextureManager::getManager()->countInvalidateTextures(), 0);
}

TEST_F(GraphicsContextRestoreTest, WithNothingLostTheFirstUpdateRebuildsAndRemovesTheScreen) {
    RestoreProbe& screen = pushRestore();
    EXPECT_EQ(screen.getTexturesToLoad(), 0u);
    // pushRestore has already run the update that rebuilds. This one applies the pop, and the next
    // shows that the rebuild is not repeated.
    ScreenManager::update(kFrame);
    ScreenManager::update(kFrame);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(ScreenManager::getScreenWithName(kRestore), nullptr);
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{3, kRebuilding}));
}

}  // namespace
