#pragma once

#include "Support/FlowRecorder.h"
#include "Support/KnownFonts.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace KDRTest {

// The settings pages on a 768 x 432 screen over the player database's schema with the
// settings rows, linear ease and bounce curves (the eased value is the plain one), the
// known-metrics font as "normal" and "outlined", and the game flow recorded: `make` builds
// the screens of the test, the recorder every other one.
class SettingsScreenFixture : public PlayerDatabaseTest {
protected:
    static constexpr float kWidth = 768.0f;
    static constexpr float kHeight = 432.0f;
    static constexpr float kFrame = FlowRecorder::kFrame;

    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(kWidth, kHeight));
        delete Vorlane::CurveManager::getManager();
        for (const char* curve : {"Curves/ease_in_out.xml", "Curves/one_to_one_bounce_fade.xml"}) {
            dir.write(curve, "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop>"
                             "<PostLoop>Constant</PostLoop><Keys>0 0 1 1 Linear 1 1 1 1 Linear</Keys></Asset>"
                             "</XnaContent>");
        }
        registerKnownFonts(dir);
        open(kSettingsRows);
        flow.reset(new FlowRecorder());
        mLoader = Vorlane::makeMemberCallback(this, &SettingsScreenFixture::_load);
        Vorlane::ScreenManager::addScreenLoader(mLoader, 10);
    }

    void TearDown() override {
        flow.reset();
        Vorlane::ScreenManager::removeScreenLoader(mLoader);
        Vorlane::FontManager::getInstancePtr()->removeAllFonts();
        delete Vorlane::CurveManager::getManager();
        Vorlane::TextureManager::getManager()->clearCache();
        PlayerDatabaseTest::TearDown();
    }

    // Opens the page alone on the stack, as the pages replace the stack; it has entered and
    // had its first frame.
    template <typename Screen>
    Screen& openAlone(unsigned int id, const Vorlane::PropertyList& properties = Vorlane::PropertyList()) {
        Vorlane::ScreenManager::popAllScreens();
        Vorlane::ScreenManager::pushScreen(id, properties);
        Vorlane::ScreenManager::commitScreenChanges();
        Vorlane::ScreenManager::update(kFrame);
        return *static_cast<Screen*>(Vorlane::ScreenManager::peekTop());
    }

    static void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Vorlane::ScreenManager::update(kFrame);
        }
    }

    // The Value of a Settings row; -99 when there is none.
    static int setting(const char* name) {
        Vorlane::DatabaseIterator row("SELECT Value FROM Settings WHERE Name = ?", {Vorlane::Property(name)});
        return row.next() ? row.getIntAtIndex(0) : -99;
    }

    static constexpr const char* kSettingsRows =
        "INSERT INTO Settings (Name, Value) VALUES ('MusicOn', 1), ('AudioOn', 1), ('FirstActivation', 1), "
        "('CloudSync', 0), ('AllowFacebookPublishing', -1);";

    std::function<Vorlane::GameScreen*(unsigned int)> make;
    std::unique_ptr<FlowRecorder> flow;

private:
    void _load(void* data) {
        auto* request = static_cast<Vorlane::ScreenLoaderParameters*>(data);
        request->result = make ? make(request->screenName) : nullptr;
    }

    Vorlane::CallbackPtr mLoader;
};

}  // namespace KDRTest
