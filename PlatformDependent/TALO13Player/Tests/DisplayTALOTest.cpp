/*
 * Checks that the EGL display opens at 1280 by 720 with the samples its quality asks for, and that
 * a failure in the TV API or in EGL leaves no context current. OpenAndClear opens, measures and
 * closes the display in one call, so a loop over qualities also shows that it can be opened again
 * after a shutdown. The journal of TV calls and its forced results are shared state that outlives
 * a test, so the fixture clears them around each one.
 */
#include "PlatformDependent/TALO13Player/DisplayTALO.h"

#include "PlatformDependent/TALO13Player/Tests/TVStandIn.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/VirtualDisplay.h"

#include <koraopenapi/KoraJournal.h>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The defaults describe a display that did not open. The sample counts start at -1 because 0 is a
// valid answer for a quality without anti-aliasing and would hide the failure.
struct Opened {
    EGLint width = 0;
    EGLint height = 0;
    GLint samples = -1;
    GLint sampleBuffers = -1;
    GLubyte pixel[4] = {};
};

// Opens the display, clears it to a colour, reads it back and closes it.
Opened OpenAndClear(const DisplayQuality& quality) {
    Opened opened;
    if (InitEGLDisplay(quality) != 1) {
        return opened;
    }
    // A successful InitEGLDisplay leaves its context and surface current, which is how the sizes
    // can be queried here without any handle being returned.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    eglQuerySurface(display, surface, EGL_WIDTH, &opened.width);
    eglQuerySurface(display, surface, EGL_HEIGHT, &opened.height);
    glGetIntegerv(GL_SAMPLES, &opened.samples);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &opened.sampleBuffers);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Reads the centre of the 1280 by 720 picture. This has to come before the swap, after which
    // EGL no longer promises the back buffer's contents.
    glReadPixels(640, 360, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, opened.pixel);
    SwapEGLBuffers();
    ShutdownEGLDisplay();
    return opened;
}

class DisplayTALO : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::keepGLDriverLoaded();
        KoraJournal::clear();
        KoraJournal::clearForcedResults();
    }
    void TearDown() override { KoraJournal::clearForcedResults(); }
};

}  // namespace

TEST(DisplayTALOConfig, AsksForTheSamplesOfTheQualityOnAWindowOrAPbuffer) {
    std::vector<EGLint> four = EGLConfigAttributes(DisplayQuality{4, 1}, false);
    std::vector<EGLint> expected = {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 0, EGL_SAMPLE_BUFFERS, 1, EGL_SAMPLES, 4,
                                    EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                    EGL_NONE};
    EXPECT_EQ(four, expected);
    std::vector<EGLint> none = EGLConfigAttributes(DisplayQuality{0, 1}, true);
    // The list alternates names and values, so values sit at odd indices: 13 is the sample
    // buffers, 15 the samples and 17 the surface type.
    EXPECT_EQ(none[13], 0);
    EXPECT_EQ(none[15], 0);
    EXPECT_EQ(none[17], EGL_PBUFFER_BIT);
}

TEST_F(DisplayTALO, OpensHeadless1280x720WithTheSamplesTheQualityAsksFor) {
    TVStandIn tv;
    ASSERT_TRUE(tv.initialized());
    // Drops whatever the TV's start-up recorded, so that calls[0] and calls[1] below are the first
    // two calls made by opening the display.
    KoraJournal::clear();
    for (int antiAliasing : {0, 4}) {
        TestSupport::CapturedOutput output;
        Opened opened = OpenAndClear(DisplayQuality{antiAliasing, 0});
        EXPECT_EQ(opened.width, 1280);
        EXPECT_EQ(opened.height, 720);
        EXPECT_EQ(opened.samples, antiAliasing);
        EXPECT_EQ(opened.sampleBuffers, antiAliasing != 0 ? 1 : 0);
        // Full green with no red tells the clear colour from both a black and a white buffer.
        EXPECT_EQ(opened.pixel[1], 255);
        EXPECT_EQ(opened.pixel[0], 0);
        EXPECT_NE(output.text().find("Selected config: R=8 G=8 B=8 A=8 Depth=24"), std::string::npos)
            << output.text();
    }
    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].function, "KORA_SYSTEM_GetDisplayId");
    EXPECT_EQ(calls[1].function, "KORA_SYSTEM_SetResolution");
    EXPECT_EQ(calls[1].arguments, "1280, 720");
}

TEST_F(DisplayTALO, TVFailuresAreReportedAndOpenNothing) {
    struct Case {
        const char* function;
        const char* message;
    };
    const Case cases[] = {
        {"KORA_SYSTEM_GetDisplayId", "Error getting DisplayID from API\n"},
        {"KORA_SYSTEM_SetResolution", "QUIL_GX_SetWindowResolution Fail\n"},
    };
    TVStandIn tv;
    for (const Case& c : cases) {
        // The previous case's forced failure has to go first. GetDisplayId is called before
        // SetResolution, so if it still failed, the second case would never reach its own
        // function.
        KoraJournal::clearForcedResults();
        KoraJournal::forceResult(c.function, 1);
        TestSupport::CapturedOutput output;
        EXPECT_EQ(InitEGLDisplay(DisplayQuality{}), 0);
        EXPECT_NE(output.text().find(c.message), std::string::npos) << c.function;
        EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    }
}

TEST_F(DisplayTALO, MoreSamplesThanTheDriverHasIsAFailure) {
    TVStandIn tv;
    TestSupport::CapturedOutput output;
    // EGL treats the sample count as a minimum, so with no configuration offering 64 samples none
    // matches. The test relies on the driver having fewer.
    EXPECT_EQ(InitEGLDisplay(DisplayQuality{64, 0}), 0);
    EXPECT_NE(output.text().find("eglChooseConfig() failed"), std::string::npos);
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

// EGL picks its platform once per process, so this runs in a program of its own
// (orvex_tests_talo13player_x11) that starts its own X server.
TEST_F(DisplayTALO, OpensA1280x720WindowUnderXvfb) {
    if (std::getenv("TALO_X11_TEST") == nullptr) {
        GTEST_SKIP() << "runs in its own process: orvex_tests_talo13player_x11";
    }
    ASSERT_TRUE(TestSupport::VirtualDisplay::installed()) << "Xvfb is not installed";
    // The server lives until the end of the test, past the KORA_SYSTEM_Finalize below, so the
    // window's X server is still there when the TV side closes.
    auto server = std::make_unique<TestSupport::VirtualDisplay>();
    ASSERT_FALSE(server->name().empty()) << "no X server of our own:\n" << server->error();
    ::setenv("DISPLAY", server->name().c_str(), 1);
    ::unsetenv("EGL_PLATFORM");
    KORA_SYSTEM_CALLBACKS4_T callbacks = {nullptr, nullptr, nullptr, nullptr};
    char program[] = "player";
    char* argv[] = {program, nullptr};
    // DISPLAY has to name the new server and EGL_PLATFORM has to be gone before this call, since
    // it is the one that opens the window.
    ASSERT_EQ(KORA_SYSTEM_Initialize(1, argv, &callbacks), 0);
    // Initialization can succeed without a window, so that is asked separately. FAIL returns from
    // the test at once, which is why the finalize comes before it.
    if (KORA_STANDIN_IsHeadless() != 0) {
        KORA_SYSTEM_Finalize();
        FAIL() << "the stand-in could not open its window on " << server->name() << ": " << server->servedBy();
    }
    for (int antiAliasing : {0, 4}) {
        TestSupport::CapturedOutput output;
        Opened opened = OpenAndClear(DisplayQuality{antiAliasing, 1});
        EXPECT_EQ(opened.width, 1280) << output.text();
        EXPECT_EQ(opened.height, 720);
        EXPECT_EQ(opened.samples, antiAliasing);
        EXPECT_EQ(opened.pixel[1], 255);
    }
    KORA_SYSTEM_Finalize();
    ::unsetenv("DISPLAY");
}
