/*
 * Checks how the manager chooses, starts, pauses and stops streamed music. Music has a single
 * channel, number 0, so a new track replaces the one that plays. The manager keeps its own record
 * of group, track and playing state, which can differ from the channel's status, so the tests look
 * at both. Started tracks are proven by comparing the recorded KORA_MEDIA_PlayFile calls, in
 * order, with the strings that started() builds.
 */
#include "SoundFixture.h"

using namespace SoundTest;
using Vorlane::SoundManager;

namespace {

class SoundManagerMusicTest : public SoundFixture {
protected:
    // Group 1 with three tracks, group 2 with one; group 3 lists only a missing file.
    void listMusic() {
        for (const char* name : {"one", "two", "three", "calm"}) {
            // missing.wav is deliberately not among the written names. Groups 1 and 3 both list
            // it, so each of them has a missing track.
            dir.write(std::string("Audio/Music/") + name + ".wav", TestSupport::toneWavOfSeconds(2.0, 8000));
        }
        list(R"(<Music>
                  <Group id="1"><Track filename="/Audio/Music/one.wav"/><Track filename="/Audio/Music/two.wav"/>
                    <Track filename="/Audio/Music/three.wav"/><Track filename="/Audio/Music/missing.wav"/></Group>
                  <Group id="2"><Track filename="/Audio/Music/calm.wav"/></Group>
                  <Group id="3"><Track filename="/Audio/Music/missing.wav"/></Group>
                  <Group id="4"></Group>
                </Music>)");
    }

    // Tracks that exist are stored with the test directory in front, while missing ones keep the
    // path from the list, so this helper fits only the former.
    std::string track(const char* name) { return dir.path() + "/Audio/Music/" + name + ".wav"; }

    static std::vector<std::string> startedFiles() { return argumentsOf("KORA_MEDIA_PlayFile"); }
    // Builds a call's arguments as the journal joins them: for "calm" that is "0, ", the full path
    // of calm.wav, and ", 0". The leading 0 is the music channel.
    std::string started(const char* name) { return "0, " + track(name) + ", 0"; }
};

}  // namespace

TEST_F(SoundManagerMusicTest, ListsTheTracksThatExistAndThoseThatDoNot) {
    listMusic();
    const SoundManager::MusicGroupMap& groups = manager->getMusicGroups();
    // Four groups are listed but three are kept. Group 4 has no tracks and gets no entry, while
    // group 3 stays because it remembers a missing track.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups.at(1).tracks, (std::vector<std::string>{track("one"), track("two"), track("three")}));
    EXPECT_EQ(groups.at(1).missingTracks, (std::vector<std::string>{"/Audio/Music/missing.wav"}));
    // The value -1 means that no track of the group has been started; 0 would be its first track.
    EXPECT_EQ(groups.at(1).currentTrack, -1);
    EXPECT_EQ(manager->getLiveTracksInGroup(1), 3);
    EXPECT_EQ(manager->getLiveTracksInGroup(3), 0);
    EXPECT_EQ(manager->getLiveTracksInGroup(4), 0);
    EXPECT_EQ(manager->getCurrentMusicTrack(), -1);
    EXPECT_EQ(manager->getCurrentMusicGroup(), -1);
    EXPECT_EQ(manager->getMusicVolume(), 0.3f);
    EXPECT_TRUE(manager->getSoundGroups().empty());
}

TEST_F(SoundManagerMusicTest, PlaysAGroupOnceUnlessAskedToRestartOrAnotherGroupIsAsked) {
    listMusic();
    // Group 2 has a single track, so the file that must start is known however a track is picked.
    ASSERT_TRUE(manager->playMusicFromGroup(2, false));
    EXPECT_EQ(startedFiles(), (std::vector<std::string>{started("calm")}));
    EXPECT_TRUE(manager->isMusicPlaying());
    EXPECT_EQ(_getChannelStatus(0), CHANNEL_PLAYING);
    EXPECT_STREQ(_getCurrentMusicTrack(), track("calm").c_str());
    EXPECT_EQ(manager->getCurrentMusicGroup(), 2);
    EXPECT_EQ(manager->getCurrentMusicTrack(), 0);

    // Asking for the group that already plays succeeds without a new start. Only the true flag
    // restarts it, which brings the count from 1 to 2.
    EXPECT_TRUE(manager->playMusicFromGroup(2, false));
    EXPECT_EQ(startedFiles().size(), 1u);
    EXPECT_TRUE(manager->playMusicFromGroup(2, true));
    EXPECT_EQ(startedFiles().size(), 2u);
    ASSERT_TRUE(manager->playMusicFromGroup(1, false));
    EXPECT_EQ(manager->getCurrentMusicGroup(), 1);
    EXPECT_EQ(startedFiles().size(), 3u);
    // Group 3 has no live track and group 9 does not exist. Both are refused before anything
    // changes, so group 1 stays current.
    EXPECT_FALSE(manager->playMusicFromGroup(3, false));
    EXPECT_FALSE(manager->playMusicFromGroup(9, false));
    EXPECT_EQ(manager->getCurrentMusicGroup(), 1);
}

TEST_F(SoundManagerMusicTest, TheNextTrackWrapsAndAGroupThatNeverPlayedStartsAtTheFirst) {
    listMusic();
    ASSERT_TRUE(manager->playNextTrackInGroup(1));
    EXPECT_EQ(manager->getCurrentMusicTrack(), 0);
    // Index 2 is the last of three live tracks, so the next step goes from 2 back to 0. The
    // missing fourth track does not count for the wrap.
    ASSERT_TRUE(manager->playSpecificMusicFromGroup(1, 2));
    ASSERT_TRUE(manager->playNextTrackInGroup(1));
    EXPECT_EQ(manager->getCurrentMusicTrack(), 0);
    EXPECT_EQ(startedFiles(), (std::vector<std::string>{started("one"), started("three"), started("one")}));
    EXPECT_FALSE(manager->playNextTrackInGroup(3));
}

TEST_F(SoundManagerMusicTest, TheCurrentTrackStartsAgainOnlyWhenThereIsOne) {
    listMusic();
    // Group 1 has tracks, but its current track is still -1, and this method does not fall back to
    // the first one as playNextTrackInGroup does.
    EXPECT_FALSE(manager->playCurrentTrackInGroup(1));
    EXPECT_TRUE(startedFiles().empty());
    ASSERT_TRUE(manager->playSpecificMusicFromGroup(1, 1));
    ASSERT_TRUE(manager->playCurrentTrackInGroup(1));
    EXPECT_EQ(startedFiles(), (std::vector<std::string>{started("two"), started("two")}));
    EXPECT_FALSE(manager->playCurrentTrackInGroup(3));
}

TEST_F(SoundManagerMusicTest, ASpecificTrackOutsideTheGroupIsLoggedAndRefused) {
    listMusic();
    VorlaneTest::LogCapture log;
    EXPECT_FALSE(manager->playSpecificMusicFromGroup(1, -1));
    EXPECT_TRUE(log.contains("not in live music group: 1  track id: -1"));
    // Valid indices of group 1 run from 0 to 2. Four tracks are listed, but the missing one has no
    // index, so 3 is already outside.
    EXPECT_FALSE(manager->playSpecificMusicFromGroup(1, 3));
    EXPECT_FALSE(manager->playSpecificMusicFromGroup(8, 0));
    EXPECT_TRUE(log.contains("Muisc group does not exist group: 8"));
    EXPECT_TRUE(manager->playSpecificMusicFromGroup(1, 2));
    EXPECT_TRUE(log.contains("music track: " + track("three")));
    EXPECT_EQ(startedFiles().size(), 1u);
}

TEST_F(SoundManagerMusicTest, WithoutMusicGroupsNothingPlays) {
    sound("Audio/a.wav");
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/></Group>)");
    // The id 1 exists here as a sound group only. Music requests look in the music groups alone
    // and must not reach the TV at all.
    EXPECT_FALSE(manager->playMusicFromGroup(1, true));
    EXPECT_FALSE(manager->playNextTrackInGroup(1));
    EXPECT_FALSE(manager->playCurrentTrackInGroup(1));
    EXPECT_FALSE(manager->playSpecificMusicFromGroup(1, 0));
    EXPECT_FALSE(manager->systemMusicIsPlaying());
    EXPECT_TRUE(KoraJournal::calls().empty());
}

TEST_F(SoundManagerMusicTest, PausingAndResumingFollowTheTV) {
    listMusic();
    EXPECT_FALSE(manager->isMusicPaused());
    manager->pauseMusic();
    EXPECT_TRUE(KoraJournal::calls().empty());
    ASSERT_TRUE(manager->playMusicFromGroup(2, false));
    // A refused pause must leave the manager unpaused, since the music is still audible. The flag
    // follows the TV's answer, not the request.
    KoraJournal::forceResult("KORA_MEDIA_Pause", KORA_ERROR);
    manager->pauseMusic();
    EXPECT_FALSE(manager->isMusicPaused());
    KoraJournal::clearForcedResults();
    manager->pauseMusic();
    EXPECT_TRUE(manager->isMusicPaused());
    EXPECT_EQ(_getChannelStatus(0), CHANNEL_PAUSED);
    manager->resumeMusic();
    EXPECT_FALSE(manager->isMusicPaused());
    EXPECT_EQ(_getChannelStatus(0), CHANNEL_PLAYING);
    manager->pauseMusic();
    manager->stopMusic();
    EXPECT_FALSE(manager->isMusicPlaying());
    // The paused flag stays, but only playing music is paused.
    EXPECT_FALSE(manager->isMusicPaused());
    EXPECT_EQ(_getChannelStatus(0), CHANNEL_IDLE);
    // The three calls are the refused pause, the accepted one and the one before the stop. The
    // pause before any music had started sent nothing.
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Pause").size(), 3u);
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Resume").size(), 1u);
}

TEST_F(SoundManagerMusicTest, ARefusedStartLeavesTheMusicStopped) {
    listMusic();
    ASSERT_TRUE(manager->playMusicFromGroup(2, false));
    KoraJournal::forceResult("KORA_MEDIA_PlayFile", KORA_ERROR);
    VorlaneTest::LogCapture log;
    EXPECT_FALSE(manager->playSpecificMusicFromGroup(1, 0));
    EXPECT_FALSE(manager->isMusicPlaying());
    // The old music is stopped before the new file is tried, so a refusal leaves channel 0 idle.
    // The current group changes only on success and therefore remains 2.
    EXPECT_EQ(manager->getCurrentMusicGroup(), 2);
    EXPECT_EQ(_getChannelStatus(0), CHANNEL_IDLE);
    EXPECT_TRUE(log.contains("cannot be played"));
}

TEST_F(SoundManagerMusicTest, TheVolumeIsClampedAndZeroStopsPlayingMusic) {
    listMusic();
    manager->setMusicVolume(1.5f);
    EXPECT_EQ(manager->getMusicVolume(), 1.0f);
    manager->setMusicVolume(-2.0f);
    EXPECT_EQ(manager->getMusicVolume(), 0.0f);
    // The volume was changed while nothing played, so there was nothing to stop and no call was
    // made.
    EXPECT_TRUE(KoraJournal::calls().empty());
    // Music starts even while the stored volume is 0. It is pushVolumeSettings() that applies the
    // volume and stops it.
    ASSERT_TRUE(manager->playMusicFromGroup(1, false));
    manager->pushVolumeSettings();
    EXPECT_FALSE(manager->isMusicPlaying());
    manager->setMusicVolume(0.5f);
    manager->setMusicBasePath("/ignored/");
    ASSERT_TRUE(manager->playMusicFromGroup(2, false));
    manager->setMusicVolume(0.0f);
    EXPECT_FALSE(manager->isMusicPlaying());
    // One stop comes from pushVolumeSettings() and one from setting the volume to 0 during play.
    // The start in between adds none, as the channel was already idle.
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Stop"), (std::vector<std::string>{"0", "0"}));
}

TEST_F(SoundManagerMusicTest, FourBreakOffsOfTheMusicGiveThreeRestarts) {
    listMusic();
    ASSERT_TRUE(manager->playMusicFromGroup(2, false));
    // The first start is cleared away so that the calls counted below are the restarts alone.
    KoraJournal::clear();
    for (int event = 0; event < 4; ++event) {
        _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_ERROR);
    }
    EXPECT_EQ(startedFiles(), std::vector<std::string>(3, started("calm")));
    // Each of the four errors stops the channel. The first three then start the track again, and
    // the fourth finds the restarts used up.
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Stop").size(), 4u);
    // The manager is not told: as far as it knows the music plays on.
    EXPECT_TRUE(manager->isMusicPlaying());
    // Starting new music does not allow new restarts; the TV's start event does.
    ASSERT_TRUE(manager->playMusicFromGroup(1, false));
    _MediaEventCallback(kMusicChannel, KORA_MEDIA_EVENT_ERROR);
    // The three restarts plus the start of group 1 make four. The error after that start brings no
    // fifth, because the count of restarts was not reset.
    EXPECT_EQ(startedFiles().size(), 4u);
}

TEST_F(SoundManagerMusicTest, TheMusicStreamsThroughTheTVAndItsEndFreesChannelZero) {
    dir.write("Audio/Music/short.wav", TestSupport::toneWavOfSeconds(0.1, 8000));
    list(R"(<Music><Group id="0"><Track filename="/Audio/Music/short.wav"/></Group></Music>)");
    ASSERT_TRUE(manager->playMusicFromGroup(0, false));
    ASSERT_TRUE(updateMediaUntil([] { return _getChannelStatus(0) == CHANNEL_IDLE; }));
    // The manager does not learn of the track's natural end. Code that needs to know whether music
    // is audible has to look at the channel, which is idle by now.
    EXPECT_TRUE(manager->isMusicPlaying());
}

TEST_F(SoundManagerMusicTest, RefreshingATrackAddsOrMovesIt) {
    listMusic();
    // The track is found by its file name, so the folder may differ. Group 1 comes first and takes
    // it, and group 3 keeps its own missing entry. The new path is stored as given, without the
    // test writing a file there.
    manager->refreshStreamedTrack("/Update/Audio/Music/missing.wav", -1);
    const SoundManager::MusicGroupMap& groups = manager->getMusicGroups();
    EXPECT_EQ(groups.at(1).tracks.back(), "/Update/Audio/Music/missing.wav");
    EXPECT_TRUE(groups.at(1).missingTracks.empty());
    EXPECT_EQ(groups.at(3).missingTracks.size(), 1u);
    manager->refreshStreamedTrack("/Update/one.wav", 1);
    // A refreshed live track is removed from its place and appended, so indices shift: "two" moves
    // from 1 to 0 and "one" goes from 0 to 3.
    EXPECT_EQ(groups.at(1).tracks,
              (std::vector<std::string>{track("two"), track("three"), "/Update/Audio/Music/missing.wav",
                                        "/Update/one.wav"}));
    // The name must be in the file name, not in a folder.
    manager->refreshStreamedTrack("Music", -1);
    manager->refreshStreamedTrack("/x/unknown.wav", 9);
    EXPECT_EQ(groups.at(1).tracks.size(), 4u);
    // A bare file name is enough to match, and the named group 3 gets its first live track.
    manager->refreshStreamedTrack("missing.wav", 3);
    EXPECT_EQ(groups.at(3).tracks, (std::vector<std::string>{"missing.wav"}));
}

// The player's music switch: off stops what plays and starts nothing, whatever a screen asks
// for, until it is on again.
TEST_F(SoundManagerMusicTest, TheMusicSwitchOffStopsTheMusicAndStartsNone) {
    listMusic();
    ASSERT_TRUE(manager->playMusicFromGroup(2, false));
    manager->setMusicOn(false);
    EXPECT_FALSE(manager->getMusicOn());
    EXPECT_FALSE(manager->isMusicPlaying());
    EXPECT_FALSE(manager->playMusicFromGroup(1, false));
    EXPECT_FALSE(manager->playNextTrackInGroup(1));
    // Group 2 already has a current track, so this refusal can only come from the switch.
    EXPECT_FALSE(manager->playCurrentTrackInGroup(2));
    EXPECT_EQ(startedFiles().size(), 1u);
    manager->setMusicOn(true);
    // Switching music on again does not start anything by itself. The count reaches 2 only through
    // this request.
    EXPECT_TRUE(manager->playMusicFromGroup(1, false));
    EXPECT_EQ(startedFiles().size(), 2u);
}
