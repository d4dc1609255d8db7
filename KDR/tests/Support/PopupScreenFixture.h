#pragma once

#include "Support/FlowRecorder.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "IO/FileManager.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Text/TextManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/TestFonts.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace KDRTest {

// A content folder of the test's own with a linear "/Curves/ease_in_out.xml" (the eased
// progress is the plain progress), the known-metrics font as "normal" and "outlined" (letters
// advance 10, lines 20 high), a 768 x 432 screen (so body text starts at twice 21 / 20) and a
// recorded screen 3 on the stack, under the screens that `make` builds for the ids it knows.
class PopupScreenFixture : public ::testing::Test {
protected:
    static constexpr float kWidth = 768.0f;
    static constexpr float kHeight = 432.0f;
    static constexpr float kFrame = FlowRecorder::kFrame;

    void SetUp() override {
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        fetchOESEntryPoints();
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(kWidth, kHeight));
        delete Vorlane::CurveManager::getManager();
        delete Vorlane::FileManager::getInstancePtr();
        Vorlane::FileManager::getInstancePtr()->addBasePath(content.path(), 0);
        writeCurve();
        content.write("Fonts/known.fnt", VorlaneTest::fontDescriptorXml(VorlaneTest::knownMetricsFont()));
        VorlaneTest::makeTestTexture(content, "Fonts/known_0", VorlaneTest::filledImage(256, 128, 255, 255, 255, 255));
        Vorlane::FontManager* fonts = Vorlane::FontManager::getInstancePtr();
        fonts->setImageBasePath(content.path() + "/Fonts/");
        fonts->addFont("normal", content.file("Fonts/known.fnt"));
        fonts->addFont("outlined", content.file("Fonts/known.fnt"));
        mLoader = Vorlane::makeMemberCallback(this, &PopupScreenFixture::_load);
        Vorlane::ScreenManager::addScreenLoader(mLoader, 10);
        flow.place(3);
    }

    void TearDown() override {
        Vorlane::ScreenManager::shutdown();
        Vorlane::ScreenManager::removeScreenLoader(mLoader);
        Vorlane::FontManager::getInstancePtr()->removeAllFonts();
        Vorlane::TextManager::setCurrentLanguage(Vorlane::ENGLISH_NTSC);
        delete Vorlane::CurveManager::getManager();
        delete Vorlane::FileManager::getInstancePtr();
    }

    void writeCurve() {
        content.write("Curves/ease_in_out.xml",
                      "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop>"
                      "<PostLoop>Constant</PostLoop><Keys>0 0 1 1 Smooth 1 1 1 1 Smooth</Keys></Asset></XnaContent>");
    }

    // Pushes the screen and applies the push: it has entered and had its first frame.
    void open(unsigned int id, const Vorlane::PropertyList& properties) {
        Vorlane::ScreenManager::pushScreen(id, properties);
        Vorlane::ScreenManager::commitScreenChanges();
        Vorlane::ScreenManager::update(kFrame);
    }

    // Pops the screen on top at once.
    static void closeTop() {
        Vorlane::ScreenManager::popScreen();
        Vorlane::ScreenManager::commitScreenChanges();
        Vorlane::ScreenManager::update(kFrame);
    }

    static void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Vorlane::ScreenManager::update(kFrame);
        }
    }

    // A press and lift at a point in pixels, a frame each; the stack takes screen fractions.
    static void tap(const Vorlane::Vector2& point) {
        const Vorlane::Vector2 fraction(point.x / kWidth, point.y / kHeight);
        Vorlane::ScreenManager::touchDown(0, fraction);
        Vorlane::ScreenManager::update(kFrame);
        Vorlane::ScreenManager::touchUp(0, fraction);
        Vorlane::ScreenManager::update(kFrame);
    }

    // The screen for an id this test builds, or null to leave it to the recorder.
    std::function<Vorlane::GameScreen*(unsigned int)> make;
    TestSupport::TempDir content;
    FlowRecorder flow;

private:
    void _load(void* data) {
        auto* request = static_cast<Vorlane::ScreenLoaderParameters*>(data);
        request->result = make ? make(request->screenName) : nullptr;
    }

    Vorlane::CallbackPtr mLoader;
};

}  // namespace KDRTest
