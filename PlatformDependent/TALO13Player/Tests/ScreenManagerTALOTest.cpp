/*
 * Checks the screen manager and the display calls around it through what they cause elsewhere.
 * Window calls land as text in a recording host, TV calls in KoraJournal, and the chosen
 * resolution in the shared PlayerPrefs. The preferences and the journal outlive a single test, so
 * the fixture empties both before each one. The host starts at 1280x720, which decides whether a
 * request counts as a change.
 */
#include "PlatformDependent/TALO13Player/ScreenManagerTALO.h"

#include "PlatformDependent/TALO13Player/DisplayTALO.h"
#include "PlatformDependent/TALO13Player/PlayerPrefs.h"
#include "PlatformDependent/TALO13Player/Tests/TVStandIn.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"

#include <koraopenapi/KoraJournal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the last size it was given, so the manager reads back its own changes as a real window
// would report them. The calls go into one list, which lets a test check their order as well as
// their number.
class RecordingScreenHost : public ScreenManagerTALOHost {
public:
    int GetWindowWidth() override { return width; }
    int GetWindowHeight() override { return height; }
    void SetWindowRect(int, int, int w, int h) override {
        width = w;
        height = h;
        seen.push_back("window " + std::to_string(w) + "x" + std::to_string(h));
    }
    void UpdateScreenStatistics(int w, int h) override {
        seen.push_back("statistics " + std::to_string(w) + "x" + std::to_string(h));
    }
    void ClearAndPresentBlack() override { seen.push_back("clear and present"); }

    int width = 1280;
    int height = 720;
    std::vector<std::string> seen;
};

class ScreenManagerTALOTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mTV.initialized());
        PlayerPrefs::Get().DeleteAll();
        KoraJournal::clear();
        KoraJournal::clearForcedResults();
    }

    TVStandIn mTV;
    RecordingScreenHost mHost;
};

}  // namespace

TEST_F(ScreenManagerTALOTest, RequestingTheCurrentResolutionChangesNothing) {
    ScreenManagerTALO screen(mHost);
    // The size equals the host's own, so the request succeeds without touching the window or
    // storing a preference.
    EXPECT_TRUE(screen.RequestResolution(1280, 720, false, 30));
    EXPECT_TRUE(mHost.seen.empty());
    EXPECT_FALSE(PlayerPrefs::Get().HasKey("Screenmanager Resolution Width"));
}

TEST_F(ScreenManagerTALOTest, AnotherResolutionResizesTheWindowAndIsKeptInThePreferences) {
    ScreenManagerTALO screen(mHost);
    EXPECT_TRUE(screen.RequestResolution(960, 540, true, 0));
    EXPECT_EQ(mHost.seen, (std::vector<std::string>{"window 960x540", "statistics 960x540"}));
    EXPECT_EQ(screen.GetWidth(), 960);
    EXPECT_EQ(screen.GetHeight(), 540);
    PlayerPrefs& prefs = PlayerPrefs::Get();
    EXPECT_EQ(prefs.GetInt("Screenmanager Resolution Width"), 960);
    EXPECT_EQ(prefs.GetInt("Screenmanager Resolution Height"), 540);
    // The flag of the request is not applied: the stored flag keeps the base's windowed start.
    EXPECT_EQ(prefs.GetInt("Screenmanager Is Fullscreen mode", -1), 0);
    Resolution current = screen.GetCurrentResolution();
    EXPECT_EQ(current.width, 960);
    EXPECT_EQ(current.height, 540);
    // The request passed a rate of 0, yet the current resolution reports 60.
    EXPECT_EQ(current.refreshRate, 60);
}

TEST_F(ScreenManagerTALOTest, APendingRequestIsAppliedByUpdate) {
    ScreenManagerTALO screen(mHost);
    // The request is only stored until Update runs. The first Update makes the window and
    // statistics calls; the second finds nothing pending, so the count stays at two.
    screen.SetRequestedResolution(640, 360, true, 60);
    EXPECT_TRUE(mHost.seen.empty());
    screen.Update();
    EXPECT_EQ(screen.GetWidth(), 640);
    screen.Update();
    EXPECT_EQ(mHost.seen.size(), 2u);
}

TEST_F(ScreenManagerTALOTest, AutomaticRotationIsOnlyStored) {
    ScreenManagerTALO screen(mHost);
    screen.RequestOrientation(5);
    EXPECT_EQ(screen.GetRequestedOrientation(), 5);
    EXPECT_EQ(screen.GetScreenOrientation(), ScreenManager::kPortrait);
    screen.RequestOrientation(3);
    EXPECT_EQ(screen.GetRequestedOrientation(), 3);
    EXPECT_EQ(screen.GetScreenOrientation(), ScreenManager::kPortrait);
    EXPECT_EQ(screen.GetSleepTimeout(), 0);
}

TEST_F(ScreenManagerTALOTest, StereoscopicModesBlankBothBuffersFirst) {
    struct Case {
        int mode;
        const char* call;  // null: no TV call
        const char* printed;
    };
    // Modes 1 and 3 lead to the same TV call. Mode 2 prints a message instead, and mode 7 neither
    // calls nor prints, but the blanking takes place in all five cases.
    const Case cases[] = {
        {0, "0, 0", ""}, {1, "1, 0", ""}, {3, "1, 0", ""}, {2, nullptr, "2dTo3d not supported on 2013 TALO!"},
        {7, nullptr, ""},
    };
    for (const Case& c : cases) {
        RecordingScreenHost host;
        ScreenManagerTALO screen(host);
        // Cleared once the manager exists, so that only calls made by SetStereo3DMode are counted.
        KoraJournal::clear();
        TestSupport::CapturedOutput output;
        screen.SetStereo3DMode(c.mode);
        EXPECT_EQ(host.seen, (std::vector<std::string>{"clear and present", "clear and present"}));
        std::vector<KoraJournal::Call> calls = KoraJournal::calls();
        ASSERT_EQ(calls.size(), c.call ? 1u : 0u) << c.mode;
        if (c.call) {
            EXPECT_EQ(calls[0].function, "KORA_S3D_SetAllMode");
            EXPECT_EQ(calls[0].arguments, c.call);
        }
        EXPECT_EQ(output.text(), c.printed);
    }
}

TEST_F(ScreenManagerTALOTest, TheBlankCursorIsTheImageBesideTheProgram) {
    TestSupport::TempDir dir;
    // The content is not a real image; the test looks only at the path handed to the TV.
    dir.write("blank.png", "png");
    SetApplicationPath(dir.file("OrvexPlayer"));
    EXPECT_TRUE(SetBlankCursor());
    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].function, "KORA_SYSTEM_SetCustomCursor");
    EXPECT_EQ(calls[0].arguments, dir.file("blank.png") + ", 9, 0, 0, 0, 0, 0, 1");
    EXPECT_EQ(calls[1].arguments, "9, 0, 0");
    // With a folder name of 300 characters the call answers false and never reaches the TV.
    SetApplicationPath("/" + std::string(300, 'p') + "/OrvexPlayer");
    KoraJournal::clear();
    TestSupport::CapturedOutput output;
    EXPECT_FALSE(SetBlankCursor());
    EXPECT_TRUE(KoraJournal::calls().empty());
}

TEST_F(ScreenManagerTALOTest, OpeningTheDisplayRequestsTheTVResolution) {
    TestSupport::keepGLDriverLoaded();
    // A host already at 1280x720 would make the request a change of nothing and leave the list
    // empty, so the size starts at zero.
    mHost.width = 0;
    mHost.height = 0;
    ScreenManagerTALO screen(mHost);
    SetScreenManager(&screen);
    TestSupport::CapturedOutput output;
    ASSERT_EQ(InitEGLDisplay(DisplayQuality{}), 1);
    ShutdownEGLDisplay();
    // The manager is a local object, so the global pointer has to be reset before it goes out of
    // scope.
    SetScreenManager(nullptr);
    EXPECT_EQ(mHost.seen, (std::vector<std::string>{"window 1280x720", "statistics 1280x720"}));
}
