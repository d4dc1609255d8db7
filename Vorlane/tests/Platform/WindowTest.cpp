#include "Platform/OpenGLES.h"

#include "koraopenapi/KoraJournal.h"
#include "koraopenapi/KoraSystem.h"

#include "TestSupport/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int ignoreMessage(KORA_MSG_TYPE_T, unsigned int, unsigned char*, unsigned short) { return 0; }
KORA_SYSTEM_CALLBACKS_T gCallbacks = {ignoreMessage, nullptr, nullptr};

struct Channels {
    EGLint red, green, blue, alpha;
    bool operator==(const Channels& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
};

Channels currentChannels() {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLint id = 0;
    eglQuerySurface(display, eglGetCurrentSurface(EGL_DRAW), EGL_CONFIG_ID, &id);
    const EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, byId, &config, 1, &count);
    Channels channels = {0, 0, 0, 0};
    eglGetConfigAttrib(display, config, EGL_RED_SIZE, &channels.red);
    eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &channels.green);
    eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &channels.blue);
    eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &channels.alpha);
    return channels;
}

}  // namespace

// Mesa lists 10-bit and other configurations before the ones asked for: only an exact
// match of the colour channels is taken.
TEST(Window, TakesTheConfigurationWithExactlyTheRequestedChannels) {
    TestSupport::keepGLDriverLoaded();
    ::unsetenv("DISPLAY");
    KoraJournal::clearForcedResults();
    char program[] = "window";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(KORA_SYSTEM_Initialize(1, argv, &gCallbacks), KORA_OK);
    struct Case {
        unsigned short bitsPerPixel;
        Channels channels;
    };
    const Case cases[] = {
        {32, {8, 8, 8, 8}},
        {24, {8, 8, 8, 0}},
        {16, {5, 6, 5, 0}},
        {12, {5, 6, 5, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(OpenGLES_Initialize(64, 32, c.bitsPerPixel, 0), 1) << c.bitsPerPixel;
        EXPECT_TRUE(currentChannels() == c.channels) << c.bitsPerPixel;
        EGLint width = 0;
        eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_WIDTH, &width);
        EXPECT_EQ(width, 64);
        OpenGLES_Finalize();
        EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    }
    // Finalising twice, or with nothing created, is harmless.
    OpenGLES_Finalize();
    KORA_SYSTEM_Finalize();
}
