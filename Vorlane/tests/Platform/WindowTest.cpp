/*
 * Opens windows through OpenGLES_Initialize inside a KORA_SYSTEM session and looks at the result
 * with plain EGL and GL calls. One test compares the channel sizes of the chosen configuration,
 * the other lets the demonstration loop draw and then reads pixels back. The system is initialised
 * before the window and finalised after it.
 */
#include "Platform/OpenGLES.h"
#include "Platform/TVInput.h"

#include "koraopenapi/KoraJournal.h"
#include "koraopenapi/KoraSystem.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int ignoreWindowMessage(KORA_MSG_TYPE_T, unsigned int, unsigned char*, unsigned short) { return 0; }
KORA_SYSTEM_CALLBACKS_T gCallbacks = {ignoreWindowMessage, nullptr, nullptr};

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
    // The surface gives its configuration as a number, while eglGetConfigAttrib wants a handle.
    // Asking eglChooseConfig for that EGL_CONFIG_ID makes EGL ignore other attributes, so the one
    // matching handle comes back.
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
    // The channels are red, green, blue, alpha. A depth of 24 must have no alpha bits at all,
    // which a match by minimum sizes would not guarantee, and 12 ends up with the same 5, 6, 5 as
    // 16.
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

TEST(Window, TheDemonstrationLoopDrawsItsCubeUntilStopped) {
    TestSupport::keepGLDriverLoaded();
    ::unsetenv("DISPLAY");
    ::setenv("KORA_FRAME_RATE", "0", 1);
    TestSupport::TempDir dir;
    ::setenv("KORA_INPUT", dir.write("events.txt", "3 system 3\n").c_str(), 1);
    KoraJournal::clearForcedResults();
    // MsgEventHandler has to be registered here, since it is what turns message 3 into the exit
    // flag.
    KORA_SYSTEM_CALLBACKS_T callbacks = {MsgEventHandler, KeyEventCallback, MouseEventCallback};
    char program[] = "demo";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(KORA_SYSTEM_Initialize(1, argv, &callbacks), KORA_OK);
    ASSERT_EQ(OpenGLES_Initialize(64, 64, 32, 0), 1);

    OpenGLES_Run();
    // A pbuffer keeps what was drawn last: the cube covers the middle, the corner is clear.
    GLubyte middle[4] = {0, 0, 0, 0};
    // The start values make a failed read show: a middle left at 0 fails the check for a sum above
    // 0, and a corner left at 9 gives 27 instead of 0. Alpha is left out of both sums, so an
    // opaque black pixel still counts as clear.
    GLubyte corner[4] = {9, 9, 9, 9};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_GT(middle[0] + middle[1] + middle[2], 0);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);

    OpenGLES_Finalize();
    KORA_SYSTEM_Finalize();
    ::unsetenv("KORA_INPUT");
}
