#include "Screens/Screen_PerformanceTest.h"

#include "GameSettings.h"
#include "Notifications/NotificationSingleton.h"
#include "Support/KnownFonts.h"
#include "Support/PlayerDatabaseFixture.h"
#include "Support/ScreenFlow.h"

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/ScreenCoord.h"
#include "Math/CurveManager.h"
#include "Platform/OESExtensions.h"
#include "Screens/ScreenManager.h"
#include "Text/FontManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/HeadlessGLContext.h"
#include "VorlaneTest/LogCapture.h"
#include "VorlaneTest/TestTextures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace Vorlane;
using Cascadoria::GameSettings;
using Cascadoria::Screen_PerformanceTest;
using KDRTest::SentMessage;

namespace {

bool gRenderToTexture = true;

class PerformanceProbe : public Screen_PerformanceTest {
public:
    bool finished() const { return mFinished; }
    int graphicsLevel() const { return mGraphicsLevel; }
    Widget_Label* label(int id) const { return _getLabel(id); }
    float progress() const { return static_cast<Widget_ProgressBar*>(mWidgetManager->getWidget(0))->getValue(); }

protected:
    bool _hasRenderToTexture() const override { return gRenderToTexture; }
};

// The level below the test: notes the GPU quality each time it is asked to rebuild.
class LevelStandIn : public GameScreen {
public:
    explicit LevelStandIn(std::vector<int>& rebuilds) : GameScreen(1), mRebuilds(rebuilds) {}
    void enter() override {}
    void exit() override {}
    void update(float, bool) override {}
    void draw(int) override {}
    void recreateGraphicsContext() override {
        mRebuilds.push_back(PlatformManager::getInstancePtr()->getGPUQuality());
    }

private:
    std::vector<int>& mRebuilds;
};

const char* const kPerformanceTestLayout =
    "<Widgets>"
    "<Widget type=\"WT_PROGRESS_BAR\" id=\"0\" pos=\"0 0 384 300\" size=\"0 0 400 30\"/>"
    "<Widget type=\"WT_LABEL\" id=\"1\" pos=\"0 0 384 200\" size=\"0 0 400 50\"/>"
    "<Widget type=\"WT_LABEL\" id=\"2\" pos=\"0 0 384 100\" size=\"0 0 400 50\"/>"
    "</Widgets>";

const char* const kBanner =
    "<Widgets><Widget type=\"WT_LABEL\" id=\"1\" pos=\"0 0 0 0\" size=\"0 0 200 50\"/></Widgets>";

// Frame times in runs: count frames of dt seconds each.
struct FrameRun {
    int count;
    float dt;
};

class PerformanceTestTest : public KDRTest::PlayerDatabaseTest {
protected:
    void SetUp() override {
        PlayerDatabaseTest::SetUp();
        TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        ASSERT_TRUE(context.valid()) << context.error();
        GraphicsGL::getState() = GraphicsGL::State();
        ScreenCoord::setScreenResolution(Vector2(768.0f, 432.0f));
        delete PlatformManager::getInstancePtr();
        delete CurveManager::getManager();
        KDRTest::registerKnownFonts(dir);
        dir.write("Data/SN_PerformanceTest.xml", kPerformanceTestLayout);
        dir.write("Data/Notifications/Standard_Notification.xml", kBanner);
        dir.write("Data/Notifications/HD_Assets_notification.xml", kBanner);
        dir.write("Curves/Notifications/SlideInBottomPosY.xml",
                  "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop><PostLoop>Constant"
                  "</PostLoop><Keys>0 1 -1 -1 Smooth 0.5 0 -1 -1 Smooth</Keys></Asset></XnaContent>");
        loadTexts("FRAMERATE_CHECK_1\tOnce more\tO\t\nFRAMERATE_CHECK_2\tA last time\tL\t\n");
        open("INSERT INTO Settings (Name, Value) VALUES ('Graphics', 9), ('TargetFramerate', 9);");
        gRenderToTexture = true;
        GameSettings::TargetFramerate = 7;
        flow.place(1);
    }

    void TearDown() override {
        ScreenManager::shutdown();
        Cascadoria::NotificationSingleton::teardown();
        FontManager::getInstancePtr()->removeAllFonts();
        delete CurveManager::getManager();
        delete PlatformManager::getInstancePtr();
        PlayerDatabaseTest::TearDown();
    }

    PerformanceProbe& openScreen() {
        ScreenManager::pushScreen(21);
        ScreenManager::commitScreenChanges();
        // A frame of no time: the warm-up's figures stay those the test feeds.
        ScreenManager::update(0.0f);
        return *static_cast<PerformanceProbe*>(ScreenManager::peekTop());
    }

    static void feed(PerformanceProbe& screen, const std::vector<FrameRun>& runs) {
        for (const FrameRun& run : runs) {
            for (int frame = 0; frame < run.count; ++frame) {
                screen.update(run.dt, true);
            }
        }
    }

    // Frames at the rate the GPU quality gives until the test decides; no more than a minute.
    static void runUntilFinished(PerformanceProbe& screen, const std::function<float(int)>& rateAtQuality) {
        for (int frame = 0; frame < 6000 && !screen.finished(); ++frame) {
            screen.update(1.0f / rateAtQuality(PlatformManager::getInstancePtr()->getGPUQuality()), true);
        }
    }

    static int setting(const char* name) {
        DatabaseIterator row("SELECT Value FROM Settings WHERE Name = ?", {Property(name)});
        return row.next() ? row.getIntAtIndex(0) : -1;
    }

    std::vector<int> rebuilds;
    KDRTest::ScreenFlow flow{{{1, [this] { return new LevelStandIn(rebuilds); }},
                              {21, [] { return new PerformanceProbe(); }}}};
};

// The levels tried, the GPU quality the level was rebuilt with for each, what is stored and
// where the game goes on.
TEST_F(PerformanceTestTest, SteadyRatesChooseTheQualitySettings) {
    const struct {
        const char* name;
        bool renderToTexture;
        std::function<float(int)> rate;
        std::vector<int> rebuilds;
        int graphics;
        int targetFramerate;
        unsigned int next;
    } cases[] = {
        {"30 at level 4", true, [](int) { return 30.0f; }, {512}, 4, 0, 4},
        {"60 at level 4", true, [](int) { return 60.0f; }, {512}, 4, 1, 4},
        {"20 everywhere", true, [](int) { return 20.0f; }, {512, 128, 64}, 0, 9, 28},
        {"fast enough at level 2", true, [](int quality) { return quality == 128 ? 40.0f : 20.0f; }, {512, 128}, 2,
         1, 4},
        {"fast enough only at level 1", true, [](int quality) { return quality == 64 ? 30.0f : 10.0f; },
         {512, 128, 64}, 1, 0, 4},
        {"no render to texture, slow", false, [](int) { return 20.0f; }, {64}, 0, 9, 28},
        {"no render to texture, fast", false, [](int) { return 50.0f; }, {64}, 1, 1, 4},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        open("INSERT INTO Settings (Name, Value) VALUES ('Graphics', 9), ('TargetFramerate', 9);");
        rebuilds.clear();
        gRenderToTexture = item.renderToTexture;
        PerformanceProbe& screen = openScreen();
        runUntilFinished(screen, item.rate);
        EXPECT_TRUE(screen.finished());
        flow.settle();
        EXPECT_EQ(rebuilds, item.rebuilds);
        EXPECT_EQ(setting("Graphics"), item.graphics);
        EXPECT_EQ(setting("TargetFramerate"), item.targetFramerate);
        EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{item.next}));
        delete PlatformManager::getInstancePtr();
        flow.place(1);
    }
}

// Exact figures: 75 frames over 4 s with the warm-up's two half-second frames left out is 25
// a second, too slow; 105 frames is 35, fast enough but not for the higher frame rate.
TEST_F(PerformanceTestTest, TheAverageThresholdsAreExclusive) {
    const struct {
        std::vector<FrameRun> measurement;
        int graphicsLevel;
        bool finished;
        int targetFramerate;
    } cases[] = {
        {{{64, 0.03125f}, {12, 0.125f}, {1, 0.5f}}, 2, false, 9},
        {{{96, 0.03125f}, {10, 0.0625f}, {1, 0.375f}}, 4, true, 0},
    };
    for (const auto& item : cases) {
        open("INSERT INTO Settings (Name, Value) VALUES ('Graphics', 9), ('TargetFramerate', 9);");
        PerformanceProbe& screen = openScreen();
        feed(screen, {{2, 0.5f}});
        feed(screen, item.measurement);
        EXPECT_EQ(screen.graphicsLevel(), item.graphicsLevel);
        EXPECT_EQ(screen.finished(), item.finished);
        EXPECT_EQ(setting("TargetFramerate"), item.targetFramerate);
        flow.settle();
        ScreenManager::popAllScreens();
        ScreenManager::commitScreenChanges();
        flow.settle();
        delete PlatformManager::getInstancePtr();
        flow.place(1);
    }
}

// After the warm-up the bar and the label follow the running rate; above 45 a second the game
// aims at the higher frame rate, at exactly 45 it does not.
TEST_F(PerformanceTestTest, TheRunningRateShowsAndSetsTheTargetFramerate) {
    PerformanceProbe& screen = openScreen();
    feed(screen, {{32, 0.03125f}});
    EXPECT_EQ(screen.label(2)->getText(), "0");
    EXPECT_EQ(GameSettings::TargetFramerate, 0);
    feed(screen, {{32, 0.015625f}, {12, 0.03125f}, {1, 0.125f}});
    EXPECT_EQ(screen.label(2)->getText(), "45");
    EXPECT_EQ(GameSettings::TargetFramerate, 0);
    EXPECT_FLOAT_EQ(screen.progress(), 0.25f);
    feed(screen, {{1, 0.015625f}});
    EXPECT_EQ(GameSettings::TargetFramerate, 1);
}

// Slow at level 4: the status names the second check, the counting starts afresh without a
// warm-up; slow again at level 2: the last check.
TEST_F(PerformanceTestTest, LoweringTheLevelRestartsTheMeasurement) {
    PerformanceProbe& screen = openScreen();
    feed(screen, {{32, 0.03125f}, {64, 0.0625f}});
    EXPECT_EQ(screen.graphicsLevel(), 2);
    EXPECT_EQ(screen.label(1)->getText(), "Once more");
    EXPECT_EQ(PlatformManager::getInstancePtr()->getGPUQuality(), PlatformManager::GPU_QUALITY_MEDIUM);
    feed(screen, {{1, 0.0625f}});
    EXPECT_FLOAT_EQ(screen.progress(), 0.0625f / 4.0f);
    feed(screen, {{63, 0.0625f}});
    EXPECT_EQ(screen.graphicsLevel(), 1);
    EXPECT_EQ(screen.label(1)->getText(), "A last time");
    EXPECT_EQ(setting("Graphics"), 9);
}

// Too slow at level 1: the graphics-percent message goes out and the hub finds both banners.
TEST_F(PerformanceTestTest, GivingUpPreparesTheHub) {
    gRenderToTexture = false;
    PerformanceProbe& screen = openScreen();
    flow.messages.clear();
    runUntilFinished(screen, [](int) { return 10.0f; });
    const SentMessage percent{71, {"percent=f:0.75"}};
    EXPECT_EQ(flow.messages, (std::vector<SentMessage>{percent}));
    Cascadoria::NotificationSingleton* notifications = Cascadoria::NotificationSingleton::getInstancePtr();
    ASSERT_NE(notifications->getNotification("standard"), nullptr);
    ASSERT_NE(notifications->getNotification("hd_assets"), nullptr);
    EXPECT_NE(notifications->getNotification("hd_assets")->getTextLabel(), nullptr);
    EXPECT_EQ(GameSettings::TargetFramerate, 0);
}

// When the two longest frames take all of the measured time (they may be the warm-up's) the
// trimmed average would be endless or negative; the plain rate is used then. Three frames in
// four seconds, one of them a hitch of three, are slow.
TEST_F(PerformanceTestTest, AHitchLongerThanTheMeasurementCountsAsSlow) {
    const struct {
        int frames;
        float elapsed;
        float longest;
        float second;
        float rate;
    } cases[] = {
        {200, 4.0f, 3.0f, 1.0f, 50.0f},
        {200, 4.0f, 5.0f, 0.5f, 50.0f},
        {1, 4.0f, 4.0f, 0.0f, 0.25f},
        {2, 4.0f, 2.0f, 0.5f, 0.5f},
        {102, 4.0f, 0.5f, 0.5f, 100.0f / 3.0f},
        {0, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& item : cases) {
        EXPECT_FLOAT_EQ(Screen_PerformanceTest::averageRate(item.frames, item.elapsed, item.longest, item.second),
                        item.rate)
            << item.frames << " frames, longest " << item.longest;
    }
    PerformanceProbe& screen = openScreen();
    feed(screen, {{1, 1.0f}, {2, 0.5f}, {1, 3.0f}});
    EXPECT_EQ(screen.graphicsLevel(), 2);
    EXPECT_FALSE(screen.finished());
}

// The layout is missing: nothing is measured and the test stays on top; the back key does not
// end it either.
TEST_F(PerformanceTestTest, WithoutItsLayoutTheTestNeverRuns) {
    dir.write("Data/SN_PerformanceTest.xml", "<Widgets");
    VorlaneTest::LogCapture log;
    PerformanceProbe& screen = openScreen();
    EXPECT_TRUE(log.contains("Performance test"));
    feed(screen, {{600, 0.1f}});
    screen.backKeyPressed();
    flow.settle();
    EXPECT_FALSE(screen.finished());
    EXPECT_EQ(flow.stack(), (std::vector<unsigned int>{1, 21}));
    EXPECT_EQ(setting("Graphics"), 9);
}

// The game's own layout gives the bar and both labels the test fills in.
TEST_F(PerformanceTestTest, TheShippedLayoutHoldsItsWidgets) {
    std::remove(dir.file("Data/SN_PerformanceTest.xml").c_str());
    FileManager::getInstancePtr()->addBasePath(KDRTest::buildPath("KDR_STAGED_CONTENT"), 2);
    PerformanceProbe& screen = openScreen();
    ASSERT_NE(screen.label(1), nullptr);
    ASSERT_NE(screen.label(2), nullptr);
    feed(screen, {{32, 0.03125f}, {64, 0.03125f}});
    EXPECT_FLOAT_EQ(screen.progress(), 0.5f);
    EXPECT_EQ(screen.label(2)->getText(), "32");
}

// Whatever the pass, the widgets are drawn.
TEST_F(PerformanceTestTest, EveryPassDrawsTheWidgets) {
    VorlaneTest::makeTestTexture(dir, "Textures/red", VorlaneTest::filledImage(4, 4, 255, 0, 0, 255));
    dir.write("Data/SN_PerformanceTest.xml",
              "<Widgets texturePath=\"/Textures/\"><Widget type=\"WT_LABEL\" id=\"1\" pos=\"0 0 384 216\" "
              "size=\"0 0 768 432\" texBGName=\"red.png\"/></Widgets>");
    PerformanceProbe& screen = openScreen();
    screen.update(0.03125f, true);
    TestSupport::HeadlessGLContext& context = TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
    fetchOESEntryPoints();
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glDisable(GL_DEPTH_TEST);
    GraphicsGL::setViewport(0, 0, 64, 64);
    GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const TestSupport::HeadlessGLContext::Pixel red = {255, 0, 0, 255};
    for (int pass : {0, 1}) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        screen.draw(pass);
        EXPECT_EQ(context.pixel(32, 32), red) << "pass " << pass;
    }
}

}  // namespace
