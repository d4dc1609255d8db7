// The main menu's first-visit steps against the staged content: the fonts of every language
// find every icon picture they name, and the fluid-texture step finds its curve collection.
#include "GameInit.h"
#include "GameSettings.h"
#include "Screens/Screen_MainMenu.h"

#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

using namespace Vorlane;
using Cascadoria::LoadStepState;
using Cascadoria::Screen_MainMenu;

namespace {

// Shared setup for tests that call the menu's load steps directly, without running the menu. The
// managers are reached through static accessors and outlive a fixture object, so whatever a test
// loads or switches has to be undone in TearDown.
class ContentMenuLoad : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 1280, 720);
        // A fatal failure here leaves SetUp before any GL entry point is fetched, and gtest then
        // skips the test body but still runs TearDown.
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        setPlatformConstants();
        // Same size as the context created above; keep the two in step.
        ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
        FileManager::getInstancePtr()->addBasePath(STAGED_CONTENT, 0);
        FileManager::getInstancePtr()->updatePlatformTags();
    }

    void TearDown() override {
        FontManager::getInstancePtr()->removeAllFonts();
        TextureManager::getManager()->clearCache();
        delete CurveManager::getManager();
        // The font test walks through the languages, so the next test must not inherit the last
        // one.
        TextManager::setCurrentLanguage(ENGLISH_NTSC);
        delete FileManager::getInstancePtr();
        delete PlatformManager::getInstancePtr();
    }
};

TEST_F(ContentMenuLoad, TheFontStepFindsEveryIconPictureInEveryLanguage) {
    for (Language language : Cascadoria::GameSettings::mLanguageList) {
        SCOPED_TRACE(TextManager::languageToString(language));
        TextManager::setCurrentLanguage(language);
        // Drops the previous language's fonts, so that the step has to load this language's own.
        FontManager::getInstancePtr()->removeAllFonts();
        // Made anew for each language, so an error is counted under the language named by the
        // trace.
        VorlaneTest::LogCapture log;
        LoadStepState state = {0, false};
        Screen_MainMenu::_loadFonts(&state);
        EXPECT_TRUE(state.done);
        EXPECT_EQ(0u, log.errorCount());
        // Repeats the check per entry so that a failure prints the offending message, not just a
        // count.
        for (const auto& entry : log.entries()) {
            EXPECT_LT(entry.severity, Logger::ERROR) << entry.message;
        }
    }
}

TEST_F(ContentMenuLoad, TheFluidTextureStepFindsTheSkidboxCurves) {
    VorlaneTest::LogCapture log;
    LoadStepState state = {0, false};
    Screen_MainMenu::_loadFluidTextures(&state);
    EXPECT_TRUE(state.done);
    // One call must both advance the step from 0 to 1 and finish it.
    EXPECT_EQ(1, state.progress);
    const auto& collections = CurveManager::getManager()->getCurveCollections();
    // Fatal on purpose: the lines below index the first collection.
    ASSERT_EQ(1u, collections.size());
    EXPECT_EQ("/Curves/skidbox.bin", collections[0].path);
    EXPECT_TRUE(collections[0].loaded);
    for (const char* curve : {"/Curves/Characters/spin_1s.xml", "/Curves/Characters/rock_1s.xml"}) {
        const CurveManager::CurveMapEntry* entry = CurveManager::getManager()->findCurve(curve);
        ASSERT_NE(nullptr, entry) << curve;
        // Index 0 is the collection checked above, so both curves must come from the binary file
        // and not from one of their own.
        EXPECT_EQ(0, entry->collectionIndex) << curve;
    }
}

}  // namespace
