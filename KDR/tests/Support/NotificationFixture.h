#pragma once

#include "Notifications/Notification.h"
#include "Notifications/NotificationSingleton.h"
#include "Support/KnownFonts.h"
#include "Support/PlayerDatabaseFixture.h"

#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/CurveManager.h"
#include "Text/FontManager.h"

#include "TestSupport/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <string>

namespace KDRTest {

// A notification with its widgets in reach.
class NotificationProbe : public Cascadoria::Notification {
public:
    Vorlane::Widget* widget(int id) const { return mWidgetMgr.getWidget(id); }
    Vorlane::Node* root() const { return mWidgetMgr.getRootNode(); }
};

// Notifications on a 768 x 432 screen with the known-metrics font, layouts and curves written
// into the test's folder, and a fresh queue.
class NotificationFixture : public PlayerDatabaseTest {
protected:
    static constexpr float kFrame = 0.03125f;

    // One label of 200 x 50 at the root.
    static constexpr const char* kOneLabel =
        "<Widgets><Widget type=\"WT_LABEL\" id=\"7\" pos=\"0 0 0 0\" size=\"0 0 200 50\"/></Widgets>";
    // Labels 1 and 2.
    static constexpr const char* kTwoLabels =
        "<Widgets><Widget type=\"WT_LABEL\" id=\"1\" pos=\"0 0 0 0\" size=\"0 0 200 50\"/>"
        "<Widget type=\"WT_LABEL\" id=\"2\" pos=\"0 0 0 40\" size=\"0 0 200 30\"/></Widgets>";

    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        Vorlane::ScreenCoord::setScreenResolution(Vorlane::Vector2(768.0f, 432.0f));
        delete Vorlane::CurveManager::getManager();
        registerKnownFonts(dir);
        dir.write("Data/one.xml", kOneLabel);
        dir.write("Data/two.xml", kTwoLabels);
        // From 1 down to 0 over a quarter second, in a straight line.
        dir.write("Curves/slide.xml",
                  "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop><PostLoop>Constant"
                  "</PostLoop><Keys>0 1 -1 -1 Smooth 0.25 0 -1 -1 Smooth</Keys></Asset></XnaContent>");
    }

    void TearDown() override {
        Cascadoria::NotificationSingleton::teardown();
        Vorlane::FontManager::getInstancePtr()->removeAllFonts();
        delete Vorlane::CurveManager::getManager();
        PlayerDatabaseTest::TearDown();
    }

    // Slides in from one banner height below `position` over a quarter second.
    static Cascadoria::Notification::NotificationTransitionBehavior slideUpTo(Vorlane::Vector2 position) {
        Cascadoria::Notification::NotificationTransitionBehavior slide;
        Vorlane::CurveManager::getManager()->getCurve(&slide.posYCurve, "/Curves/slide.xml", Vorlane::CallbackPtr());
        slide.position = position;
        slide.calcTransitionLength();
        return slide;
    }

    // Shown at once where it rests.
    static Cascadoria::Notification::NotificationTransitionBehavior restingAt(Vorlane::Vector2 position) {
        Cascadoria::Notification::NotificationTransitionBehavior still;
        still.position = position;
        return still;
    }
};

}  // namespace KDRTest
