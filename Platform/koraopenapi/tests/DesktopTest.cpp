#include "koraopenapi/KoraJournal.h"
#include "koraopenapi/koraopenapi.h"

#include "TestSupport/VirtualDisplay.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> gSeen;

int onMessage(KORA_MSG_TYPE_T type, unsigned int, unsigned char*, unsigned short) {
    gSeen.push_back("system " + std::to_string(type));
    return 0;
}

int onKey(unsigned int key, KORA_KEY_COND_T condition, KORA_ADDITIONAL_INPUT_INFO_T*) {
    gSeen.push_back("key " + std::to_string(key) + " " + std::to_string(condition));
    return 1;
}

int onPointer(int x, int y, unsigned int key, KORA_KEY_COND_T condition, KORA_ADDITIONAL_INPUT_INFO_T* info) {
    gSeen.push_back("pointer " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(key) + " " +
                    std::to_string(condition) + (info->code == KORA_INPUT_CODE_WHEEL ? " wheel " : " ") +
                    std::to_string(info->value));
    return 1;
}

KORA_SYSTEM_CALLBACKS_T gCallbacks = {onMessage, onKey, onPointer};

void sendButton(Display* display, Window window, int type, unsigned int button, int x, int y) {
    XEvent event = {};
    event.xbutton.type = type;
    event.xbutton.window = window;
    event.xbutton.button = button;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
}

void sendKey(Display* display, Window window, int type, KeySym symbol) {
    XEvent event = {};
    event.xkey.type = type;
    event.xkey.window = window;
    event.xkey.display = display;
    event.xkey.keycode = XKeysymToKeycode(display, symbol);
    event.xkey.same_screen = True;
    XSendEvent(display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
}

}  // namespace

TEST(Desktop, TheWindowTurnsMouseKeysAndClosingIntoTheRemotesEvents) {
    // The desktop back-end's window needs a virtual X server: without one nothing is checked.
    ASSERT_TRUE(TestSupport::VirtualDisplay::installed()) << "Xvfb is not installed";
    ::unsetenv("KORA_INPUT");
    ::unsetenv("KORA_CAPTURE");
    ::setenv("KORA_FRAME_RATE", "0", 1);
    KoraJournal::clearForcedResults();
    gSeen.clear();
    std::unique_ptr<TestSupport::VirtualDisplay> started;  // outlives the stand-in's window
    // Later tests start the stand-in headless again, whatever happens here.
    struct Restore {
        bool initialized = false;
        void finalize() {
            if (initialized) KORA_SYSTEM_Finalize();
            initialized = false;
            ::setenv("EGL_PLATFORM", "surfaceless", 1);
            ::unsetenv("DISPLAY");
        }
        ~Restore() { finalize(); }
    } restore;

    // A server can be too slow to take the stand-in's connection on a loaded machine: try again.
    char program[] = "desktop";
    char* argv[] = {program, nullptr};
    for (int attempt = 0; attempt < 5; ++attempt) {
        restore.finalize();
        started.reset(new TestSupport::VirtualDisplay());
        if (started->name().empty()) {
            ADD_FAILURE() << "no X server of our own:\n" << started->error();
            return;
        }
        ::setenv("DISPLAY", started->name().c_str(), 1);
        ::unsetenv("EGL_PLATFORM");
        ASSERT_EQ(KORA_SYSTEM_Initialize(1, argv, &gCallbacks), KORA_OK);
        restore.initialized = true;
        if (KORA_STANDIN_IsHeadless() == 0) {
            break;
        }
    }
    ASSERT_TRUE(restore.initialized && KORA_STANDIN_IsHeadless() == 0)
        << "no virtual X server took the stand-in's window: " << started->servedBy();
    const TestSupport::VirtualDisplay& server = *started;
    EXPECT_STREQ(std::getenv("EGL_PLATFORM"), "x11");
    KORA_DISPLAY_ID_T id = 0;
    ASSERT_EQ(KORA_SYSTEM_GetDisplayId(&id), KORA_OK);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(KORA_SYSTEM_SetResolution(1280, 720), KORA_OK);
    EXPECT_EQ(KORA_SYSTEM_SetCursorShape(9, 0, 0), KORA_OK);

    Display* display = XOpenDisplay(server.name().c_str());
    ASSERT_NE(display, nullptr);
    Window window = static_cast<Window>(id);
    sendButton(display, window, ButtonPress, Button1, 640, 360);
    sendButton(display, window, ButtonRelease, Button1, 660, 380);
    sendButton(display, window, ButtonPress, Button4, 660, 380);
    sendKey(display, window, KeyPress, XK_Return);
    sendKey(display, window, KeyPress, XK_Escape);
    sendKey(display, window, KeyRelease, XK_Escape);
    XEvent close = {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &close);
    XSync(display, False);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((gSeen.empty() || gSeen.back() != "system 3") && std::chrono::steady_clock::now() < deadline) {
        KORA_STANDIN_BeginFrame();
        KORA_STANDIN_EndFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::vector<std::string> expected = {
        "pointer 640 360 272 0 0", "pointer 660 380 272 1 0", "pointer 660 380 0 4 wheel 1",
        "pointer 660 380 28 0 0",  "key 412 0",               "key 412 1",
        "system 3",
    };
    EXPECT_EQ(gSeen, expected);

    XCloseDisplay(display);
}
