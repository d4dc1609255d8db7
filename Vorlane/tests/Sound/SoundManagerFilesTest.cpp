/*
 * Exercises how SoundManager loads, shares, frees and refreshes sound data, both for files asked
 * for by path and for sounds listed in XML groups. A test first writes its WAV files, then hands
 * the manager a list, and only then makes requests, because a listed file that does not exist at
 * that moment gets no index. Requests are answered before they return unless deferReads() holds
 * the answers back. Outcomes are read from the manager's own records, from the instances that an
 * InstanceCatcher holds, and from the channel state and recorded media calls. Whoever keeps an
 * instance or plays a sound also keeps its data alive, which is what the freeing tests turn on.
 */
#include "SoundFixture.h"

#include "Sound/SoundResource.h"

using namespace SoundTest;
using Vorlane::SharedPtr;
using Vorlane::SoundEffectInstance;
using Vorlane::SoundManager;

namespace {

// Keeps the subtitle announcements in two parallel vectors: entry n of names and entry n of
// durations come from the same call. The values are copied out, so the checks do not depend on the
// callback data outliving the call.
struct SubtitleCatcher {
    void onSubtitle(void* parameters) {
        // The callback parameter is untyped and the cast is unchecked, so this method may only be
        // registered where a SubtitleCallbackData is passed, as setSubtitleCallback does.
        auto* subtitle = static_cast<Vorlane::SubtitleCallbackData*>(parameters);
        names.push_back(subtitle->soundName);
        durations.push_back(subtitle->duration);
    }
    std::vector<std::string> names;
    std::vector<float> durations;
};

class SoundManagerFilesTest : public SoundFixture {
protected:
    // Both lookups use at(), so a wrong id or index throws and fails the test instead of reading
    // outside the containers. The checks call this anew after each change, since freeing and
    // refreshing alter the entry behind the reference.
    const SoundManager::SoundInfo& listed(unsigned int id, size_t index) {
        return manager->getSoundGroups().at(id).sounds.at(index);
    }

    // Group 1 always in memory, group 2 and 3 loaded on request.
    void listThreeGroups() {
        sound("Audio/menu.wav");
        sound("Audio/a.wav");
        sound("Audio/b.wav");
        sound("Audio/c.wav");
        list(R"(<Group id="1" alwaysInMemory="yes"><Sound filename="/Audio/menu.wav"/></Group>
                <Group id="2"><Sound filename="/Audio/a.wav"/><Sound filename="/Audio/b.wav"/></Group>
                <Group id="3"><Sound filename="/Audio/c.wav"/></Group>)");
        for (int index = 0; index < 2; ++index) {
            // A null callback loads the data without creating an instance, so nothing but the
            // manager holds it. Together with menu.wav, which the list itself loads, all four
            // sounds have data when this helper returns.
            manager->newSoundSpecific(2, index, Vorlane::CallbackPtr(), Vorlane::PropertyList());
        }
        manager->newSoundSpecific(3, 0, Vorlane::CallbackPtr(), Vorlane::PropertyList());
    }
};

}  // namespace

TEST_F(SoundManagerFilesTest, AFileByPathIsReadOnceForTheRequestsThatWaitForIt) {
    sound("Audio/Razavov/PELU001.wav");
    // Holding back the answers opens the time span in which the second request finds the first
    // one's read still pending.
    deferReads();
    manager->playSoundFile("/Audio/Razavov/PELU001.wav", 1.0f, 1.0f, false);
    manager->playSoundFile("/Audio/Razavov/PELU001.wav", 1.0f, 1.0f, false);
    EXPECT_EQ(deferred.reads, 1);
    deferred.answer();
    // One answer serves both waiting requests: two plays from one read, and one entry in
    // getFileSounds().
    EXPECT_EQ(playedBuffers().size(), 2u);
    EXPECT_EQ(manager->getFileSounds().size(), 1u);
    // No cache for files by path: a later request reads the file again.
    manager->playSoundFile("/Audio/Razavov/PELU001.wav", 1.0f, 1.0f, false);
    EXPECT_EQ(deferred.reads, 2);
    deferred.answer();
    // Entries are added per read, not per path, so the same filename now stands in the list twice.
    EXPECT_EQ(manager->getFileSounds().size(), 2u);
    EXPECT_EQ(manager->getFileSounds()[0].filename, "/Audio/Razavov/PELU001.wav");
    EXPECT_EQ(playedBuffers().size(), 3u);
}

// Sounds by path obey the switches: effects the sounds switch, voice-overs the voices switch.
TEST_F(SoundManagerFilesTest, AFileByPathStaysSilentWhileItsSwitchIsOff) {
    sound("Audio/step.wav");
    sound("Audio/VO/line.wav");
    // The last argument of playSoundFile marks a voice-over and so chooses the switch that
    // applies. With sounds off and voices on, step.wav is silent while line.wav still plays.
    manager->setSoundsOn(false);
    manager->playSoundFile("/Audio/step.wav", 1.0f, 1.0f, false);
    EXPECT_TRUE(playedBuffers().empty());
    manager->playSoundFile("/Audio/VO/line.wav", 1.0f, 1.0f, true);
    EXPECT_EQ(playedBuffers().size(), 1u);
    manager->setVoicesOn(false);
    manager->playSoundFile("/Audio/VO/line.wav", 1.0f, 1.0f, true);
    EXPECT_EQ(playedBuffers().size(), 1u);
    manager->setSoundsOn(true);
    manager->playSoundFile("/Audio/step.wav", 1.0f, 1.0f, false);
    // The count goes from 1 to 2 although the voices are still off, so neither switch touches the
    // other's kind.
    EXPECT_EQ(playedBuffers().size(), 2u);
}

TEST_F(SoundManagerFilesTest, AFileRequestGetsItsOwnUserDataAndThePathAsAsked) {
    sound("Audio/VO/line.wav");
    // This file lasts 0.1 seconds and the one outside the folder has the default length of 0.05,
    // so the length of the loaded data tells which of the two was read.
    sound("Audio/VO/fr/line.wav", 0.1);
    dir.write("Audio/VO/fr/dummy", "");
    list(R"(<FolderMappings><Mapping language="french" folder="fr"/></FolderMappings>)");
    Vorlane::TextManager::setCurrentLanguage(Vorlane::FRENCH_NTSC);
    InstanceCatcher catcher;
    manager->getSoundFile("/Audio/VO/line.wav", catcher.fileCallback(), tagged("mine"), true);
    ASSERT_EQ(catcher.instances.size(), 1u);
    // The caller gets back the path it asked for, while getFileSounds() records the path that was
    // really read, here the one with the fr folder. Code that matches answers to requests can
    // therefore ignore the language.
    EXPECT_EQ(catcher.paths, (std::vector<std::string>{"/Audio/VO/line.wav"}));
    EXPECT_EQ(catcher.tags, (std::vector<std::string>{"mine"}));
    EXPECT_EQ(manager->getFileSounds()[0].filename, "/Audio/VO/fr/line.wav");
    EXPECT_EQ(catcher.instances[0]->getResource()->getLength(), TestSupport::toneWavOfSeconds(0.1).size());
    EXPECT_TRUE(manager->getFileSounds()[0].isVoiceOver);
    EXPECT_FALSE(catcher.instances[0]->getResource()->isChunked());

    // Without the language's file, the file without the folder.
    sound("Audio/VO/other.wav");
    manager->getSoundFile("/Audio/VO/other.wav", catcher.fileCallback(), tagged("fallback"), false);
    ASSERT_EQ(catcher.instances.size(), 2u);
    // Entries stand in the order of the requests, so index 1 is this second file. Its recorded
    // path has no folder, because only the plain file was found.
    EXPECT_EQ(manager->getFileSounds()[1].filename, "/Audio/VO/other.wav");
    EXPECT_EQ(catcher.paths[1], "/Audio/VO/other.wav");
}

TEST_F(SoundManagerFilesTest, AMissingFileByPathGivesAnEmptySoundAndALoggedError) {
    VorlaneTest::LogCapture log;
    InstanceCatcher catcher;
    // A failed read still answers the callback. The caller gets an instance whose resource has
    // length 0, not a null one, and playing it leaves the state at STOPPED.
    manager->getSoundFile("/Audio/nothing.wav", catcher.fileCallback(), Vorlane::PropertyList(), false);
    ASSERT_EQ(catcher.instances.size(), 1u);
    EXPECT_EQ(catcher.instances[0]->getResource()->getLength(), 0u);
    EXPECT_TRUE(log.contains("/Audio/nothing.wav cannot be read"));
    catcher.instances[0]->play(1.0f);
    EXPECT_EQ(catcher.instances[0]->getState(), SoundEffectInstance::STOPPED);
}

TEST_F(SoundManagerFilesTest, AVoiceOverWithASubtitleIsAnnouncedEachTimeItPlays) {
    // The first column is the key and must equal the sound's file name without folder and
    // extension. greet_vo_1.wav has a row, plain_vo.wav has none.
    dir.write("subtitles.txt",
              "SOUND_FILE_REFERENCE\tcharacter_name\tenglish\t\n"
              "greet_vo_1\tGorbin\tHi there\t\n");
    Vorlane::TextManager::loadSubtitlesFromTSV("/subtitles.txt", {});
    sound("Audio/VO/greet_vo_1.wav");
    sound("Audio/VO/plain_vo.wav");
    // Nothing listens yet: nothing is shown.
    manager->playSoundFile("/Audio/VO/greet_vo_1.wav", 1.0f, 1.0f, true);
    SubtitleCatcher subtitles;
    manager->setSubtitleCallback(Vorlane::makeMemberCallback(&subtitles, &SubtitleCatcher::onSubtitle));
    InstanceCatcher catcher;
    manager->getSoundFile("/Audio/VO/greet_vo_1.wav", catcher.fileCallback(), Vorlane::PropertyList(), true);
    // The same file is asked for twice, the second time not as a voice-over. That makes
    // instances[1] a control: its path has a subtitle row, but it must announce nothing.
    manager->getSoundFile("/Audio/VO/greet_vo_1.wav", catcher.fileCallback(), Vorlane::PropertyList(), false);
    manager->playSoundFile("/Audio/VO/plain_vo.wav", 1.0f, 1.0f, true);
    ASSERT_EQ(catcher.instances.size(), 2u);
    catcher.instances[0]->play(1.0f);
    catcher.instances[0]->play(1.0f);
    catcher.instances[1]->play(1.0f);
    // Only the two plays of instances[0] are announced. The play before the callback was set is
    // not made up for later, instances[1] is no voice-over, and plain_vo has no row.
    EXPECT_EQ(subtitles.names, (std::vector<std::string>{"greet_vo_1", "greet_vo_1"}));
    EXPECT_EQ(subtitles.durations, (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(SoundManagerFilesTest, ListedVoiceOversTakeTheirSubtitleNames) {
    dir.write("subtitles.txt",
              "SOUND_FILE_REFERENCE\tcharacter_name\tenglish\t\n"
              "listed_vo_1\tMira\tLook out\t\n");
    Vorlane::TextManager::loadSubtitlesFromTSV("/subtitles.txt", {});
    sound("Audio/VO/listed_vo_1.wav");
    sound("Audio/VO/listed_vo_2.wav");
    sound("Audio/sfx.wav");
    list(R"(<Group id="5" isVO=""><Sound filename="/Audio/VO/listed_vo_1.wav"/>
              <Sound filename="/Audio/VO/listed_vo_2.wav"/></Group>
            <Group id="6"><Sound filename="/Audio/sfx.wav"/></Group>)");
    VorlaneTest::LogCapture log;
    // Names are filled in only for voice-overs whose file name has a subtitle row. listed_vo_2 has
    // no row and keeps an empty name, though a log line is written for it too; sfx is no
    // voice-over and is not logged at all.
    manager->initDefaultSubtitleText();
    EXPECT_EQ(listed(5, 0).subtitleName, "listed_vo_1");
    EXPECT_EQ(listed(5, 1).subtitleName, "");
    EXPECT_EQ(listed(6, 0).subtitleName, "");
    EXPECT_TRUE(log.contains("Subtitle found for [listed_vo_1] --> 'listed_vo_1*L*'"));
    EXPECT_TRUE(log.contains("Subtitle found for [listed_vo_2]"));
    EXPECT_FALSE(log.contains("[sfx]"));
    InstanceCatcher catcher;
    manager->newSoundSpecific(5, 0, catcher.callback(), Vorlane::PropertyList());
    ASSERT_EQ(catcher.instances.size(), 1u);
    // The instance takes over the name from its list entry, so initDefaultSubtitleText() has to
    // run before the instance is requested.
    EXPECT_EQ(catcher.instances[0]->getSubtitleName(), "listed_vo_1");
}

TEST_F(SoundManagerFilesTest, OptimizeFreesOnlyDataThatNobodyHolds) {
    listThreeGroups();
    sound("Audio/file.wav");
    sound("Audio/held.wav");
    InstanceCatcher catcher;
    // With no callback no instance exists, so file.wav is held by the manager alone. held.wav on
    // the next line gets an instance in the catcher, which makes the pair one freeable and one
    // held file.
    manager->getSoundFile("/Audio/file.wav", Vorlane::CallbackPtr(), Vorlane::PropertyList(), false);
    manager->getSoundFile("/Audio/held.wav", catcher.fileCallback(), Vorlane::PropertyList(), false);
    manager->newSoundSpecific(2, 1, catcher.callback(), Vorlane::PropertyList());
    VorlaneTest::LogCapture log;
    manager->optimize(false);
    EXPECT_TRUE(listed(1, 0).resource);
    EXPECT_TRUE(log.contains("sound group 1 is set to always stay in memory, skipping it!"));
    // An instance holds a sound of group 2: the whole group stays, and nothing is said.
    EXPECT_TRUE(listed(2, 0).resource);
    EXPECT_TRUE(listed(2, 1).resource);
    EXPECT_FALSE(log.contains("removing group [2]"));
    EXPECT_FALSE(listed(3, 0).resource);
    EXPECT_TRUE(log.contains("removing group [3] from memory"));
    EXPECT_TRUE(log.contains("  -> sound index [0] removed"));
    // Files by path are judged one by one, unlike groups: entry 0 is freed while entry 1 stays.
    // Only the data goes; both entries remain, so the indices do not shift.
    EXPECT_FALSE(manager->getFileSounds()[0].resource);
    EXPECT_TRUE(manager->getFileSounds()[1].resource);
    EXPECT_EQ(manager->getFileSounds().size(), 2u);

    // Dropping the instances removes the last outside holders, so the same optimize call that
    // spared group 2 and held.wav now frees them.
    catcher.instances.clear();
    manager->optimize(false);
    EXPECT_FALSE(listed(2, 0).resource);
    EXPECT_FALSE(manager->getFileSounds()[1].resource);
    // Passing true also frees the groups marked as always in memory, which the calls with false
    // skipped.
    manager->optimize(true);
    EXPECT_FALSE(listed(1, 0).resource);
    // Freed sounds are read again by the next request.
    manager->newSoundSpecific(3, 0, catcher.callback(), Vorlane::PropertyList());
    EXPECT_TRUE(listed(3, 0).resource);
}

TEST_F(SoundManagerFilesTest, ASoundStillPlayingKeepsItsDataWhateverIsFreed) {
    listThreeGroups();
    manager->playSoundSpecific(3, 0, 1.0f);
    // A raw pointer is taken on purpose: a SharedPtr here would itself be a holder and would hide
    // whether the channel keeps the data. It is used for comparison only.
    Vorlane::SoundResource* playing = listed(3, 0).resource.get();
    ASSERT_EQ(_getChannelStatus(1), CHANNEL_PLAYING);
    // The playing channel counts as a holder: optimize leaves the group.
    manager->optimize(false);
    EXPECT_TRUE(listed(3, 0).resource);
    // These two calls remove the manager's own hold and then its groups. The channel still has a
    // reference, so the same object, with its full length and readable bytes, must be found
    // through the channel below.
    manager->freeGroup(3, true);
    manager->unloadAllSounds();
    EXPECT_TRUE(manager->getSoundGroups().empty());
    Vorlane::SharedPtr<Vorlane::SoundResource> held = _getChannelSoundResource(1);
    ASSERT_EQ(held.get(), playing);
    EXPECT_EQ(held->getLength(), TestSupport::toneWavOfSeconds(0.05).size());
    EXPECT_EQ(std::string(held->getData(), 4), "RIFF");
    // The local reference has to go first, or it would keep the bytes alive after the channel has
    // let go of them.
    held.reset();
    // The TV reports the end; the channel lets go and the bytes are freed.
    ASSERT_TRUE(updateMediaUntil([] { return _getChannelStatus(1) == CHANNEL_IDLE; }));
    EXPECT_FALSE(_getChannelSoundResource(1));
}

TEST_F(SoundManagerFilesTest, FreeingAGroupLogsWhatItDoes) {
    listThreeGroups();
    VorlaneTest::LogCapture log;
    manager->freeGroup(9, false);
    // The text contains the word ERROR, but the message is not logged with error severity:
    // errorCount() below is still 0.
    EXPECT_TRUE(log.contains("SoundManager::freeGroup( 9 ) ERROR -> group does not exist."));
    // The second argument decides about groups marked as always in memory: false leaves group 1
    // loaded, true frees it.
    manager->freeGroup(1, false);
    EXPECT_TRUE(listed(1, 0).resource);
    manager->freeGroup(1, true);
    EXPECT_FALSE(listed(1, 0).resource);
    EXPECT_EQ(log.errorCount(), 0u);
    manager->preloadSoundGroup(1);
    // An unknown id is accepted without effect, so group 1, preloaded on the line before, is the
    // only one checked.
    manager->preloadSoundGroup(9);
    EXPECT_TRUE(listed(1, 0).resource);
}

TEST_F(SoundManagerFilesTest, RemovingAndUnloadingForgetSoundsButKeepMusicAndFolders) {
    listThreeGroups();
    sound("Audio/Music/theme.wav");
    // A second list adds to what the first one set up. Music group 1 and sound group 1 share an id
    // but live in separate maps, so removing the sound group leaves the music alone.
    list(R"(<Music><Group id="1"><Track filename="/Audio/Music/theme.wav"/></Group></Music>
            <FolderMappings><Mapping language="german" folder="de"/></FolderMappings>)");
    manager->removeGroup(1);
    EXPECT_EQ(manager->getSoundGroups().count(1), 0u);
    // Removing a group must also take its id out of the always-in-memory set, which would
    // otherwise name a group that no longer exists.
    EXPECT_TRUE(manager->getAlwaysInMemoryGroups().empty());
    manager->removeGroup(42);
    manager->getSoundFile("/Audio/a.wav", Vorlane::CallbackPtr(), Vorlane::PropertyList(), false);
    manager->unloadAllSounds();
    EXPECT_TRUE(manager->getSoundGroups().empty());
    EXPECT_TRUE(manager->getFileSounds().empty());
    EXPECT_EQ(manager->getMusicGroups().size(), 1u);
    EXPECT_EQ(manager->getLanguageFolders().size(), 1u);
}

TEST_F(SoundManagerFilesTest, RefreshingTakesUpAFileThatChangedOrArrived) {
    sound("Audio/a.wav");
    // late.wav has not been written yet, so both groups keep it under missingSounds and group 2
    // starts with one playable sound.
    list(R"(<Group id="2"><Sound filename="/Audio/a.wav"/><Sound filename="/Audio/late.wav"/></Group>
            <Group id="4"><Sound filename="/Audio/late.wav"/></Group>)");
    ASSERT_EQ(manager->soundCountForGroup(2), 1);
    manager->refreshSound("/Audio/unknown.wav", true, -1);
    EXPECT_EQ(manager->soundCountForGroup(2), 1);
    EXPECT_EQ(manager->getSoundGroups().at(2).missingSounds.size(), 1u);

    dir.write("Audio/late.wav", TestSupport::toneWavOfLength(600));
    // With group -1 the search covers all groups. The file moves from missingSounds to the end of
    // sounds, so a.wav keeps index 0, and the true flag loads its 600 bytes at once.
    manager->refreshSound("/Audio/late.wav", true, -1);
    ASSERT_EQ(manager->soundCountForGroup(2), 2);
    EXPECT_EQ(listed(2, 1).filename, "/Audio/late.wav");
    EXPECT_EQ(listed(2, 1).resource->getLength(), 600u);
    EXPECT_TRUE(manager->getSoundGroups().at(2).missingSounds.empty());
    // Only the first group that knows the file takes it up.
    EXPECT_EQ(manager->getSoundGroups().at(4).missingSounds.size(), 1u);
    // With false the arriving file is listed in group 4 but not loaded.
    manager->refreshSound("/Audio/late.wav", false, 4);
    EXPECT_EQ(manager->soundCountForGroup(4), 1);
    EXPECT_FALSE(listed(4, 0).resource);

    dir.write("Audio/a.wav", TestSupport::toneWavOfLength(800));
    // A sound that is already listed is read even with false: the 800 bytes of the new file are
    // there without any request for the sound.
    manager->refreshSound("/Audio/a.wav", false, 2);
    EXPECT_EQ(listed(2, 0).resource->getLength(), 800u);
}

TEST_F(SoundManagerFilesTest, TheSoundVolumeIsStoredAndSilencesNothing) {
    sound("Audio/a.wav");
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/></Group>)");
    EXPECT_EQ(manager->getSoundVolume(), 1.0f);
    manager->setSoundVolume(0.0f);
    EXPECT_EQ(manager->getSoundVolume(), 0.0f);
    manager->setVoiceVolume(0.0f);
    // Both volumes are 0 here, yet the play still reaches the TV. A stored volume of 0 is not a
    // switch; setSoundsOn and setVoicesOn are.
    manager->playSoundSpecific(1, 0, 1.0f);
    EXPECT_EQ(playedBuffers().size(), 1u);
}

TEST_F(SoundManagerFilesTest, PausingAllPausesEffectsAndVoicesButNotTheMusic) {
    // Full seconds keep all three sounds playing through the checks below, which would otherwise
    // race against their end.
    sound("Audio/a.wav", 1.0);
    sound("Audio/VO/v.wav", 1.0);
    sound("Audio/Music/theme.wav", 1.0);
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/></Group>
            <Group id="2" isVO=""><Sound filename="/Audio/VO/v.wav"/></Group>
            <Music><Group id="1"><Track filename="/Audio/Music/theme.wav"/></Group></Music>)");
    // Music takes channel 0. The effect and the voice that follow get channels 1 and 2, and the
    // expected call arguments below rely on this order.
    ASSERT_TRUE(manager->playMusicFromGroup(1, false));
    manager->playSoundSpecific(1, 0, 1.0f);
    manager->playSoundSpecific(2, 0, 1.0f);
    manager->setAllPaused(true);
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Pause"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(_getChannelStatus(1), CHANNEL_PAUSED);
    EXPECT_EQ(_getChannelStatus(2), CHANNEL_PAUSED);
    EXPECT_EQ(_getChannelStatus(0), CHANNEL_PLAYING);
    EXPECT_FALSE(manager->isMusicPaused());
    manager->setAllPaused(false);
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Resume"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(_getChannelStatus(2), CHANNEL_PLAYING);
    // Stopping all sound channels spares channel 0 just as pausing did, so only 1 and 2 are
    // stopped and the music plays on.
    manager->stopAllSoundChannels();
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Stop"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(_getChannelStatus(0), CHANNEL_PLAYING);
    EXPECT_TRUE(manager->isMusicPlaying());
}
