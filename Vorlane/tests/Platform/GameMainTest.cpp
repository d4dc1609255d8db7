/*
 * Runs the whole program entry point, Game_Main, again and again against a scripted platform and
 * checks what the game sees and which platform calls are made. Each test writes an event script,
 * sets hooks for start-up, update, draw or input, and calls run, which returns after shutdown.
 * Start-up hooks run while the GL context is current, and update, draw and input reach the tests
 * through callbacks on the screen manager. The platform calls are read back from a journal, in
 * order and with arguments. Much of the state is global, so the fixture resets it before each
 * test.
 */
#include "Platform/DeviceShim.h"
#include "Platform/FrameClock.h"
#include "Platform/GameMain.h"
#include "Platform/OESExtensions.h"
#include "Platform/StackLimit.h"
#include "Platform/TVInput.h"

#include "Graphics/ScreenCoord.h"
#include "Screens/ScreenManager.h"

#include "koraopenapi/KoraJournal.h"

#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using Vorlane::CallbackPtr;
using Vorlane::ScreenManager;
using Vorlane::Vector2;

namespace {

// Globals, because the entry point and the screen manager are handed plain functions with no room
// for captured state. Tests store lambdas here that capture their locals by reference, so a hook
// must not run after its test has ended.
std::function<void()> gOnInit;
std::function<void(float)> gOnUpdate;
std::function<void()> gOnDraw;
std::vector<ScreenManager::TouchFirstResponderParamameters> gInput;

// The game's start-up as far as these tests need it: the screen size and the hooks.
void testInitGame() {
    Vorlane::ScreenCoord::setScreenResolution(Vector2(1280.0f, 720.0f));
    if (gOnInit) {
        gOnInit();
    }
}

// The callback argument is untyped, and for the update hook it points to the frame time as a
// float.
void onUpdate(void* dt) {
    if (gOnUpdate) {
        gOnUpdate(*static_cast<float*>(dt));
    }
}

void onDraw(void*) {
    if (gOnDraw) {
        gOnDraw();
    }
}

// Each parameter block is copied, so the whole sequence can be checked once the run is over.
void onInput(void* parameters) {
    gInput.push_back(*static_cast<ScreenManager::TouchFirstResponderParamameters*>(parameters));
}

// Appended to the working folder to form the cursor path. The leading slash is part of it, so the
// folder comes without one.
const char* const kCursorFile = "/Cursors/vxtvpg4blankcursor.png";

// Sets up and clears the global state round each test. Setting PWD to the temporary folder makes
// the cursor path predictable, and a frame rate of 0 is set for all runs.
class GameMain : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::keepGLDriverLoaded();
        ::unsetenv("DISPLAY");
        ::unsetenv("KORA_CAPTURE");
        ::unsetenv("KORA_MULTISAMPLE");
        ::setenv("KORA_FRAME_RATE", "0", 1);
        ::setenv("PWD", mDir.path().c_str(), 1);
        // The journal and the forced results outlive a run, so calls or failures from an earlier
        // test would otherwise show up in this one.
        KoraJournal::clear();
        KoraJournal::clearForcedResults();
        // The exit flag stays at 1 after a run that ended with the exit message, so it has to be
        // cleared before another loop is started.
        iDeviceExit = 0;
        std::memset(g_Touches, 0, sizeof(g_Touches));
        // Makes the next step count as a first frame, which the step test relies on.
        Vorlane::FrameClock::reset();
        gOnInit = nullptr;
        gOnUpdate = nullptr;
        gOnDraw = nullptr;
        gInput.clear();
        // The callbacks forward to the hooks, so a test can set or leave out a hook without
        // registering anything.
        ScreenManager::setPostUpdateCallback(CallbackPtr(new Vorlane::Callback(onUpdate)));
        ScreenManager::setPostDrawCallback(CallbackPtr(new Vorlane::Callback(onDraw)));
        ScreenManager::setTouchFirstResponderCallback(CallbackPtr(new Vorlane::Callback(onInput)));
    }

    // Empty pointers take the callbacks out of the screen manager, which otherwise would keep
    // calling into this file's hooks.
    void TearDown() override {
        KoraJournal::clearForcedResults();
        ScreenManager::setPostUpdateCallback(CallbackPtr());
        ScreenManager::setPostDrawCallback(CallbackPtr());
        ScreenManager::setTouchFirstResponderCallback(CallbackPtr());
    }

    // Plays one script through the entry point and returns its exit status. A script line holds a
    // frame number, an event kind and its values: "2 system 3" sends the exit message at the start
    // of frame 2. A script has to end the loop by that message unless a hook asks to quit.
    int run(const std::string& script) {
        ::setenv("KORA_INPUT", mDir.write("events.txt", script).c_str(), 1);
        char program[] = "tidewell";
        // argv follows the C convention of writable strings and a closing null pointer.
        char* argv[] = {program, nullptr};
        return Game_Main(1, argv, testInitGame);
    }

    TestSupport::TempDir mDir;
};

// The last three calls of every run that gets past media initialisation, in the order they must
// come.
std::vector<std::string> shutdownCalls() {
    return {"KORA_SYSTEM_SetCursorShape", "KORA_MEDIA_Finalize", "KORA_SYSTEM_Finalize"};
}

// first is taken by value, so it can be extended and returned without touching the caller's list.
std::vector<std::string> concat(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

TEST_F(GameMain, OpensAMultisampledGLES11WindowWithTheOESEntryPoints) {
    // Filled by the start-up hook and checked after the run. The context exists only while the
    // game runs, so the values have to be collected there.
    struct Seen {
        bool current = false;
        std::string version;
        EGLint width = 0, height = 0, red = 0, alpha = 0, samples = 0, depth = 0;
        GLuint framebuffer = 0;
        GLenum incompleteStatus = 0;
        bool entryPoints = false;
    } seen;
    gOnInit = [&seen]() {
        EGLDisplay display = eglGetCurrentDisplay();
        EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        seen.current = eglGetCurrentContext() != EGL_NO_CONTEXT;
        seen.version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        eglQuerySurface(display, surface, EGL_WIDTH, &seen.width);
        eglQuerySurface(display, surface, EGL_HEIGHT, &seen.height);
        EGLint id = 0;
        // The surface gives only the id of its configuration. Choosing by EGL_CONFIG_ID makes EGL
        // ignore other attributes and return that one configuration, whose colour, sample and
        // depth sizes can then be read.
        eglQuerySurface(display, surface, EGL_CONFIG_ID, &id);
        const EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        eglChooseConfig(display, byId, &config, 1, &count);
        eglGetConfigAttrib(display, config, EGL_RED_SIZE, &seen.red);
        eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &seen.alpha);
        eglGetConfigAttrib(display, config, EGL_SAMPLES, &seen.samples);
        eglGetConfigAttrib(display, config, EGL_DEPTH_SIZE, &seen.depth);
        // Tested before the framebuffer calls that follow, which go through the extension.
        seen.entryPoints = pfnMapBuffer && pfnUnMapBuffer && pfnBindFrameBuffer && pfnDeleteFrameBuffer &&
                           pfnGenFrameBuffer && pfnCheckFrameBuffer && pfnFrameBufferTexture2D;
        glGenFramebuffersOES(1, &seen.framebuffer);
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, seen.framebuffer);
        // A new framebuffer has nothing attached, so the driver must answer with the
        // missing-attachment status. That shows the call really reaches the driver and doesn't
        // just return 0.
        seen.incompleteStatus = glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
        // The default framebuffer is bound again before the delete, so the game goes on drawing to
        // its window.
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        glDeleteFramebuffersOES(1, &seen.framebuffer);
    };
    EXPECT_EQ(run("1 system 3\n"), 0);

    EXPECT_TRUE(seen.current);
    // rfind with position 0 can match only at the start, which makes it a prefix test. The
    // driver's own text may follow the version.
    EXPECT_EQ(seen.version.rfind("OpenGL ES-CM 1.1", 0), 0u) << seen.version;
    EXPECT_EQ(seen.width, 1280);
    EXPECT_EQ(seen.height, 720);
    EXPECT_EQ(seen.red, 8);
    EXPECT_EQ(seen.alpha, 8);
    EXPECT_EQ(seen.samples, 4);
    // A lower bound, because EGL may choose a deeper buffer than was asked for.
    EXPECT_GE(seen.depth, 24);
    EXPECT_TRUE(seen.entryPoints);
    EXPECT_NE(seen.framebuffer, 0u);
    EXPECT_EQ(seen.incompleteStatus, static_cast<GLenum>(GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_OES));
    // Torn down again.
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

// The game asks for four samples; a run that checks no edges may have the stand-in refuse them.
TEST_F(GameMain, TheStandInsSettingAloneTakesTheSamplesAway) {
    // Only an exact "0" removes the samples. Unset, other numbers and plain words all leave four.
    const struct {
        const char* setting;
        EGLint samples;
    } cases[] = {{nullptr, 4}, {"1", 4}, {"0", 0}, {"2", 4}, {"no", 4}};
    for (const auto& c : cases) {
        if (c.setting) {
            ::setenv("KORA_MULTISAMPLE", c.setting, 1);
        } else {
            ::unsetenv("KORA_MULTISAMPLE");
        }
        // -1 is no valid sample count, so a hook that never ran can't pass for the row that
        // expects 0.
        EGLint samples = -1;
        gOnInit = [&samples]() {
            EGLDisplay display = eglGetCurrentDisplay();
            EGLint id = 0;
            eglQuerySurface(display, eglGetCurrentSurface(EGL_DRAW), EGL_CONFIG_ID, &id);
            const EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
            EGLConfig config = nullptr;
            EGLint count = 0;
            eglChooseConfig(display, byId, &config, 1, &count);
            eglGetConfigAttrib(display, config, EGL_SAMPLES, &samples);
        };
        EXPECT_EQ(run("1 system 3\n"), 0) << (c.setting ? c.setting : "unset");
        EXPECT_EQ(samples, c.samples) << (c.setting ? c.setting : "unset");
    }
    ::unsetenv("KORA_MULTISAMPLE");
}

TEST_F(GameMain, StepsTheScreenStackByTheClampedFrameTime) {
    std::vector<float> steps;
    gOnUpdate = [&steps](float dt) { steps.push_back(dt); };
    EXPECT_EQ(run("5 system 3\n"), 0);

    // Frames 0 to 5: the exit message arrives at the start of frame 5, which still runs.
    ASSERT_EQ(steps.size(), 6u);
    // The first step has no earlier frame to measure from and is exactly 1/28 s. Later ones depend
    // on real time, so only their bounds can be checked.
    EXPECT_EQ(steps[0], 0.035714287f);
    for (size_t frame = 1; frame < steps.size(); ++frame) {
        EXPECT_GE(steps[frame], 0.025f) << frame;
        EXPECT_LE(steps[frame], 0.035714287f) << frame;
    }
}

// A press, a move and a release give event types 0, 1 and 2, all with touch id 0. The move carries
// the press position as its previous one, while press and release carry (0, 0).
TEST_F(GameMain, PointerEventsBecomeTouchesOfFingerZeroAtNormalisedPositions) {
    EXPECT_EQ(run("0 pointer 640 360 272 0\n"
                  "1 pointer 660 380 0 6\n"
                  "2 pointer 660 380 272 1\n"
                  "3 system 3\n"),
              0);
    // The screen stack scales the normalised positions by the 1280x720 screen.
    struct Expected {
        int eventType;
        Vector2 position;
        Vector2 previous;
    };
    // 660 / 1280 = 0.515625 and 380 / 720 = 0.527778.
    const Expected expected[] = {
        {0, Vector2(0.5f, 0.5f), Vector2(0, 0)},
        {1, Vector2(0.515625f, 0.527778f), Vector2(0.5f, 0.5f)},
        {2, Vector2(0.515625f, 0.527778f), Vector2(0, 0)},
    };
    // An assertion that stops the test, since the loop below indexes the expected table by the
    // number of inputs received.
    ASSERT_EQ(gInput.size(), 3u);
    for (size_t i = 0; i < gInput.size(); ++i) {
        EXPECT_EQ(gInput[i].eventType, expected[i].eventType);
        EXPECT_EQ(gInput[i].touchId, 0);
        // Dividing by the screen size undoes the scaling, so the table can stay in normalised
        // units.
        EXPECT_NEAR(gInput[i].position.x / 1280.0f, expected[i].position.x, 1e-6);
        EXPECT_NEAR(gInput[i].position.y / 720.0f, expected[i].position.y, 1e-6);
        EXPECT_NEAR(gInput[i].previousPosition.x / 1280.0f, expected[i].previous.x, 1e-6);
        EXPECT_NEAR(gInput[i].previousPosition.y / 720.0f, expected[i].previous.y, 1e-6);
    }
}

TEST_F(GameMain, TheExitMessageEndsTheLoopAndTheShutdownRunsInOrder) {
    int frames = 0;
    gOnUpdate = [&frames](float) { ++frames; };
    EXPECT_EQ(run("2 system 3\n"), 0);
    // Frames 0, 1 and 2: the frame in which the message arrives is still updated.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(iDeviceExit, 1);
    // After the exit message this reads 1, unlike after a quit request, where it stays 0.
    EXPECT_EQ(s3eDeviceCheckQuitRequest(), 1);

    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    std::vector<std::string> expected = concat(
        {"KORA_SYSTEM_Initialize", "KORA_MEDIA_Initialize", "KORA_SYSTEM_GetDisplayId", "KORA_SYSTEM_SetResolution",
         "KORA_LOG_DBGPrint", "KORA_SYSTEM_SetCustomCursor", "KORA_SYSTEM_SetCursorShape"},
        shutdownCalls());
    // Stops on a mismatch, because the indexed checks below would otherwise read the wrong call or
    // run past the end.
    ASSERT_EQ(KoraJournal::functions(), expected);
    EXPECT_EQ(calls[1].arguments, "callback, 1, 5, 0, 20");
    EXPECT_EQ(calls[3].arguments, "1280, 720");
    std::string path = mDir.path() + kCursorFile;
    EXPECT_EQ(calls[4].arguments, "main: custom cursor name = " + path + "\n");
    EXPECT_EQ(calls[5].arguments, path + ", 9, 0, 0, 1, 36, 36, 1");
    EXPECT_EQ(calls[6].arguments, "9, 0, 0");
    // The cursor is set while the window's context is current, after the loop has been prepared,
    // and reset once the context is gone. Moving either call to the other side of the window's
    // lifetime fails here.
    EXPECT_TRUE(calls[6].glContextCurrent);
    // The window is gone before the platform's cursor comes back.
    EXPECT_EQ(calls[7].arguments, "0, 0, 0");
    EXPECT_FALSE(calls[7].glContextCurrent);
}

TEST_F(GameMain, TheQuitRequestEndsTheLoopWithoutTheExitFlag) {
    int frames = 0;
    gOnUpdate = [&frames](float) {
        // The third update asks to quit, and no fourth follows. The exit message at frame 100 only
        // keeps the run from going on forever should the request be ignored.
        if (++frames == 3) {
            s3eDeviceRequestQuit();
        }
    };
    EXPECT_EQ(run("100 system 3\n"), 0);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(iDeviceExit, 0);
    EXPECT_EQ(s3eDeviceCheckQuitRequest(), 0);
}

TEST_F(GameMain, ADrawThatThrowsCostsOnlyThatPicture) {
    int draws = 0;
    gOnDraw = [&draws]() {
        if (++draws == 2) {
            throw std::runtime_error("broken screen");
        }
    };
    EXPECT_EQ(run("4 system 3\n"), 0);
    // Frames 0 to 4 all draw. The exception from the second one is caught inside the loop, so the
    // three later frames still come and the exit status stays 0.
    EXPECT_EQ(draws, 5);
}

TEST_F(GameMain, StartUpFailuresEndTheProgramAsTheyShould) {
    std::vector<std::string> cursorAndShutdown =
        concat({"KORA_LOG_DBGPrint", "KORA_SYSTEM_SetCustomCursor", "KORA_SYSTEM_SetCursorShape"}, shutdownCalls());
    // Each row makes one platform call fail and lists all the calls expected after that. A failed
    // system or media start returns 1 and undoes just what was started: the media row finalises
    // the system but not the media. Failures while opening the window return 0 and go through the
    // full shutdown.
    struct Case {
        const char* failing;
        int status;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"KORA_SYSTEM_Initialize", 1, {"KORA_SYSTEM_Initialize"}},
        {"KORA_MEDIA_Initialize", 1, {"KORA_SYSTEM_Initialize", "KORA_MEDIA_Initialize", "KORA_SYSTEM_Finalize"}},
        // No window: no loop, but the cursor and the whole shutdown.
        {"KORA_SYSTEM_GetDisplayId", 0,
         concat({"KORA_SYSTEM_Initialize", "KORA_MEDIA_Initialize", "KORA_SYSTEM_GetDisplayId"}, cursorAndShutdown)},
        {"KORA_SYSTEM_SetResolution", 0,
         concat({"KORA_SYSTEM_Initialize", "KORA_MEDIA_Initialize", "KORA_SYSTEM_GetDisplayId",
                 "KORA_SYSTEM_SetResolution"},
                cursorAndShutdown)},
    };
    for (const Case& c : cases) {
        KoraJournal::clear();
        // Without this the failure forced by the previous row would still be active and end the
        // run too early.
        KoraJournal::clearForcedResults();
        KoraJournal::forceResult(c.failing, 1);
        bool started = false;
        gOnInit = [&started]() { started = true; };
        EXPECT_EQ(run("0 system 3\n"), c.status) << c.failing;
        // The game's start-up must not run in any of these cases, because it needs the window's
        // context.
        EXPECT_FALSE(started) << c.failing;
        EXPECT_EQ(KoraJournal::functions(), c.calls) << c.failing;
    }
}

TEST_F(GameMain, TheCursorPathComesFromPwdOrTheWorkingFolderAndMustFit) {
    // The path limit is 255 characters in all. The fourth row fills it exactly, 1 + (255 - suffix
    // - 1) + suffix = 255, and the last row is one character longer.
    const size_t suffix = std::strlen(kCursorFile);
    char buffer[4096];
    // The fallback folder, expected both when PWD is unset and when it is empty.
    std::string cwd = getcwd(buffer, sizeof(buffer));
    struct Case {
        bool setPwd;
        std::string pwd;
        std::string expectedPath;  // empty: skipped
    };
    const Case cases[] = {
        {true, "/content", std::string("/content") + kCursorFile},
        {false, "", cwd + kCursorFile},
        {true, "", cwd + kCursorFile},
        {true, "/" + std::string(255 - suffix - 1, 'a'), "/" + std::string(255 - suffix - 1, 'a') + kCursorFile},
        {true, "/" + std::string(255 - suffix, 'a'), ""},
    };
    // Without a window the loop is skipped, yet the cursor is still set, which leaves short
    // journals with fixed positions.
    KoraJournal::forceResult("KORA_SYSTEM_GetDisplayId", 1);
    for (const Case& c : cases) {
        if (c.setPwd) {
            ::setenv("PWD", c.pwd.c_str(), 1);
        } else {
            ::unsetenv("PWD");
        }
        KoraJournal::clear();
        EXPECT_EQ(run("0 system 3\n"), 0);
        std::vector<KoraJournal::Call> calls = KoraJournal::calls();
        std::vector<std::string> names = KoraJournal::functions();
        // When the path doesn't fit, a message is logged and neither cursor call is made. The next
        // journal entry is then the shutdown's return to the platform cursor, at index 4.
        if (c.expectedPath.empty()) {
            EXPECT_EQ(names, concat({"KORA_SYSTEM_Initialize", "KORA_MEDIA_Initialize", "KORA_SYSTEM_GetDisplayId",
                                     "KORA_LOG_DBGPrint"},
                                    shutdownCalls()));
            EXPECT_NE(calls[3].arguments.find("does not fit"), std::string::npos) << calls[3].arguments;
            EXPECT_EQ(calls[4].arguments, "0, 0, 0");
        } else {
            // Three start-up calls, three for the cursor and three for the shutdown.
            ASSERT_EQ(names.size(), 9u) << c.pwd;
            // The comma is part of the comparison, so a longer path that merely begins with the
            // expected one doesn't match.
            EXPECT_EQ(calls[4].arguments.substr(0, c.expectedPath.size() + 1), c.expectedPath + ",") << c.pwd;
            EXPECT_EQ(calls[5].arguments, "9, 0, 0");
        }
    }
}

TEST_F(GameMain, RunsWithA24MiBStackAndGivesTheOldLimitBack) {
    rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    const rlimit original = limit;
    // A process without privileges can't raise its soft limit above the hard one, so the test
    // can't run on such a system.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < Vorlane::StackLimit::GameStackSize) {
        GTEST_SKIP() << "the hard stack limit is below 24 MiB";
    }
    // A known 8 MiB start makes the rise to 24 MiB and the return both visible, whatever limit the
    // tests were started with.
    limit.rlim_cur = 8u * 1024u * 1024u;
    ASSERT_EQ(setrlimit(RLIMIT_STACK, &limit), 0);

    rlim_t during = 0;
    // Read from the start-up hook, because the raised limit holds only while the game is running.
    gOnInit = [&during]() {
        rlimit current;
        getrlimit(RLIMIT_STACK, &current);
        during = current.rlim_cur;
    };
    EXPECT_EQ(run("0 system 3\n"), 0);
    rlimit after;
    getrlimit(RLIMIT_STACK, &after);
    // The process gets its own limit back before the checks, so a failure can't leave the lowered
    // one for later tests.
    setrlimit(RLIMIT_STACK, &original);

    // 24 * 1024 * 1024 = 25165824.
    EXPECT_EQ(during, 25165824u);
    EXPECT_EQ(after.rlim_cur, 8u * 1024u * 1024u);
}
