#include "PlatformDependent/TALO13Player/MoviePlayback.h"

#include "PlatformDependent/TALO13Player/DisplayTALO.h"
#include "PlatformDependent/TALO13Player/Tests/TVStandIn.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/ToneWav.h"

#include <koraopenapi/KoraJournal.h>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingHost : public MoviePlaybackHost {
public:
    void SetPauseState(int state) override { pauseStates.push_back(state); }
    bool IsStereoscopicEnabled() override { return stereoscopic; }
    void SetStereoscopicEnabled(bool enabled) override { stereoscopic = enabled; }
    void UnpauseAudio() override { ++audioUnpaused; }
    bool IsQuitRequested() override { return quit; }

    // Kept in call order, so a test can tell a pause that was lifted ({2, 0}) from one still in
    // force ({2}).
    std::vector<int> pauseStates;
    // Starts true so that switching it off and restoring it are both visible.
    bool stereoscopic = true;
    int audioUnpaused = 0;
    bool quit = false;
};

// Stays at -1, which no test expects, if the call writes nothing. The read is itself journaled, so
// it counts in any later check of the journal.
signed char MainVolume() {
    signed char volume = -1;
    KORA_SYSTEM_GetVolume(KORA_VOLUME_OUTPUT_MAIN, &volume);
    return volume;
}

class MoviePlaybackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mTV.initialized());
        SetApplicationPath(mDir.file("player"));
        mDir.write("Data/StreamingAssets/intro.wav", TestSupport::toneWav(2205));
        KORA_STANDIN_SetMute(0);
        signed char applied = 0;
        ASSERT_EQ(KORA_SYSTEM_SetVolume(0, KORA_VOLUME_OUTPUT_MAIN, 0, 30, &applied), 0);
        // Cleared after the volume is set, or that call would head every journal the tests
        // compare.
        KoraJournal::clear();
        KoraJournal::clearForcedResults();
    }
    void TearDown() override {
        // Forced results and mute live outside the fixture object, so they would otherwise carry
        // over into the next test.
        KoraJournal::clearForcedResults();
        KORA_STANDIN_SetMute(0);
    }

    // Raises the media events that are due until the condition holds or a few seconds pass.
    template <typename Condition>
    // Frames as the player runs them: headless, the stand-in's clock advances by frames.
    bool RunMediaUntil(Condition condition) {
        // The condition is tested before each frame, so one that already holds runs no frames.
        for (int frame = 0; frame < 600 && !condition(); ++frame) {
            KORA_STANDIN_BeginFrame();
            KORA_STANDIN_EndFrame();
        }
        // Asked again so that a condition met by the 600th frame still counts; it must therefore
        // be harmless to evaluate twice.
        return condition();
    }

    TVStandIn mTV;
    TestSupport::TempDir mDir;
    RecordingHost mHost;
};

}  // namespace

TEST_F(MoviePlaybackTest, PlaysWithTheVolumeLoweredAndRestoresEverythingWhenItEnds) {
    MoviePlayback movie(mHost);
    movie.PlayFullScreen("intro.wav", 1, 0.5f);
    EXPECT_TRUE(movie.IsActive());
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_EQ(movie.GetKeyMode(), 1);
    EXPECT_EQ(mHost.pauseStates, std::vector<int>{2});
    // 30 x 0.5 = 15.
    EXPECT_EQ(MainVolume(), 15);
    EXPECT_FALSE(mHost.stereoscopic);

    ASSERT_TRUE(RunMediaUntil([&] { return movie.IsPlaying(); }));
    ASSERT_TRUE(RunMediaUntil([&] { return movie.IsStopRequested(); }));
    movie.Stop();
    EXPECT_FALSE(movie.IsActive());
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_FALSE(movie.IsStopRequested());
    EXPECT_EQ(MainVolume(), 30);
    EXPECT_EQ(mHost.pauseStates, (std::vector<int>{2, 0}));
    EXPECT_TRUE(mHost.stereoscopic);

    // With the test's own volume reads after the start and after the stop.
    std::vector<std::string> expected = {
        "KORA_SYSTEM_GetMute", "KORA_SYSTEM_GetVolume", "KORA_SYSTEM_SetVolume", "KORA_MEDIA_Initialize",
        "KORA_MEDIA_PlayFile", "KORA_SYSTEM_GetVolume", "KORA_MEDIA_Stop",       "KORA_MEDIA_Finalize",
        "KORA_SYSTEM_SetVolume", "KORA_SYSTEM_GetVolume"};
    EXPECT_EQ(KoraJournal::functions(), expected);
    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    // Fatal on a mismatch, because the fixed indexes below would otherwise read past the end.
    ASSERT_EQ(calls.size(), expected.size());
    // The last argument is the volume: 15 when lowered here, 30 when put back in call 8.
    EXPECT_EQ(calls[2].arguments, "0, 2, 0, 15");
    EXPECT_EQ(calls[8].arguments, "0, 2, 0, 30");
}

TEST_F(MoviePlaybackTest, WhileMutedTheVolumeIsNotTouched) {
    KORA_STANDIN_SetMute(1);
    MoviePlayback movie(mHost);
    movie.PlayFullScreen("intro.wav", 0, 0.5f);
    movie.Stop();
    // Checked before MainVolume below, which adds a KORA_SYSTEM_GetVolume of its own.
    for (const std::string& function : KoraJournal::functions()) {
        EXPECT_NE(function, "KORA_SYSTEM_SetVolume");
        EXPECT_NE(function, "KORA_SYSTEM_GetVolume");
    }
    EXPECT_EQ(MainVolume(), 30);
}

TEST_F(MoviePlaybackTest, AFailedPlayRestoresTheVolumeAndReleasesTheMediaPlayer) {
    KoraJournal::forceResult("KORA_MEDIA_PlayFile", 7);
    MoviePlayback movie(mHost);
    TestSupport::CapturedOutput output;
    movie.PlayFullScreen("intro.wav", 0, 0.5f);
    EXPECT_NE(output.text().find("Failed KORA_MEDIA_PlayClipFile for Movie Playback.  Code: 7\n"), std::string::npos);
    EXPECT_FALSE(movie.IsActive());
    EXPECT_EQ(MainVolume(), 30);
    // The pause comes before the play attempt, so a failure has to lift it again, here without any
    // call to Stop.
    EXPECT_EQ(mHost.pauseStates, (std::vector<int>{2, 0}));
    EXPECT_EQ(mHost.audioUnpaused, 1);
    EXPECT_TRUE(mHost.stereoscopic);
    EXPECT_STREQ(KORA_STANDIN_MediaOutput(), "none");
}

TEST_F(MoviePlaybackTest, AMissingFileIsReportedAndChangesNothing) {
    MoviePlayback movie(mHost);
    TestSupport::CapturedOutput output;
    movie.PlayFullScreen("absent.mp4", 0, 0.5f);
    EXPECT_NE(output.text().find("PlayMovie: The file does not exist (absent.mp4).\n"), std::string::npos);
    EXPECT_FALSE(movie.IsActive());
    EXPECT_TRUE(mHost.pauseStates.empty());
    // Not even the mute state is queried for a missing file.
    EXPECT_TRUE(KoraJournal::functions().empty());
}

TEST_F(MoviePlaybackTest, StoppingOnQuitLeavesThePlayerPaused) {
    MoviePlayback movie(mHost);
    movie.PlayFullScreen("intro.wav", 0, 1.0f);
    // Set after the start, so the pause is already recorded and only the closing 0 is held back.
    mHost.quit = true;
    movie.RequestStop();
    EXPECT_TRUE(movie.IsStopRequested());
    movie.Stop();
    EXPECT_EQ(mHost.pauseStates, std::vector<int>{2});
    EXPECT_FALSE(movie.IsActive());
}

TEST(MoviePlaybackVolume, FactorTimesVolumeIsHeldInsteadOfWrapping) {
    struct Case {
        signed char volume;
        float factor;
        signed char expected;
    };
    // 50 x 3 = 150 exceeds the signed char maximum of 127 and is held there, where wrapping would
    // give -106. A negative product is held at 0, and 33 x 0.1 = 3.3 becomes 3.
    const Case cases[] = {{30, 0.5f, 15}, {50, 1.0f, 50}, {50, 3.0f, 127}, {100, 100.0f, 127}, {30, -1.0f, 0},
                          {33, 0.1f, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(MoviePlayback::ScaledVolume(c.volume, c.factor), c.expected)
            << int(c.volume) << " x " << c.factor;
    }
}

TEST_F(MoviePlaybackTest, WhilePlayingEachFrameClearsToTransparentBlack) {
    TestSupport::keepGLDriverLoaded();
    TestSupport::CapturedOutput output;
    ASSERT_EQ(InitEGLDisplay(DisplayQuality{}), 1);
    // Opaque red first, so zeros read back later can only come from Update's own clear.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    MoviePlayback movie(mHost);
    movie.PlayFullScreen("intro.wav", 0, 1.0f);
    ASSERT_TRUE(RunMediaUntil([&] { return movie.IsPlaying(); }));
    movie.Update();
    // Nonzero filler, so a read that writes nothing cannot pass for transparent black.
    GLubyte pixel[4] = {9, 9, 9, 9};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[3], 0);
    movie.Stop();
    ShutdownEGLDisplay();
}
