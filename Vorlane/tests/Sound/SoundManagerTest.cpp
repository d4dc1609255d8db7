/*
 * Checks how the manager turns a sound list into groups and how a request travels from there to an
 * instance or a playing channel. A request outside the groups, or one whose switch is off, ends at
 * once. Otherwise cached data answers it immediately, or it starts or joins a read whose answer
 * stores the resource and serves the waiting requests in order. Group ids and indices are looked
 * up again when the read is answered, so a group may vanish or change in between. The looping
 * tests depend on whether the data came from a read or from the cache.
 */
#include "SoundFixture.h"

#include "Sound/SoundResource.h"

using namespace SoundTest;
using Vorlane::SharedPtr;
using Vorlane::SoundEffectInstance;
using Vorlane::SoundManager;

namespace {

class SoundManagerTest : public SoundFixture {
protected:
    // at() throws for an unknown id, which fails the test, whereas operator[] on a map would
    // quietly create an empty group.
    const SoundManager::SoundGroup& group(unsigned int id) { return manager->getSoundGroups().at(id); }
    const SoundManager::SoundInfo& listed(unsigned int id, size_t index) { return group(id).sounds.at(index); }
};

}  // namespace

TEST_F(SoundManagerTest, ReadsGroupsWithTheirMarksAndTheFolderMappings) {
    sound("Audio/a.wav");
    sound("Audio/b.wav");
    sound("Audio/c.wav");
    sound("Audio/d.wav");
    VorlaneTest::LogCapture log;
    list(R"(<Group id="3" loop="no" isVO="no"><Sound filename="/Audio/a.wav" volume="0.5"/></Group>
            <Other id="9"><Sound filename="/Audio/d.wav"/></Other>
            <Group id="7" loop="true" alwaysInMemory="false" isMusic="1"><Sound filename="/Audio/b.wav"/></Group>
            <Group id="3"><Sound filename="/Audio/c.wav"/><Sound filename="/Audio/d.wav"/></Group>
            <FolderMappings>
              <Mapping language="french" folder="fr"/>
              <Mapping language="klingon" folder="kl"/>
              <Mapping language="FRENCH" folder="francais"/>
            </FolderMappings>)");
    // Two groups of one id are one group, in document order.
    ASSERT_EQ(manager->soundCountForGroup(3), 3);
    EXPECT_EQ(manager->getLiveTracksInSoundGroup(3), 3);
    EXPECT_EQ(listed(3, 0).filename, "/Audio/a.wav");
    EXPECT_EQ(listed(3, 1).filename, "/Audio/c.wav");
    EXPECT_EQ(listed(3, 2).filename, "/Audio/d.wav");
    EXPECT_EQ(listed(3, 0).baseVolume, 0.5f);
    EXPECT_EQ(listed(3, 1).baseVolume, 1.0f);
    // Marks count by their presence; loop reads its value.
    EXPECT_TRUE(listed(3, 0).isVoiceOver);
    // Marks belong to the Group element that carries them, not to the id. This sound comes from
    // the second element with id 3, which has no isVO.
    EXPECT_FALSE(listed(3, 1).isVoiceOver);
    EXPECT_FALSE(listed(3, 0).loop);
    EXPECT_TRUE(listed(7, 0).loop);
    EXPECT_TRUE(listed(7, 0).isMusic);
    // alwaysInMemory="false" still counts because the attribute is there. That is why b.wav is
    // loaded right after the list is read, while a.wav waits for a request.
    EXPECT_EQ(manager->getAlwaysInMemoryGroups(), (std::set<unsigned int>{7}));
    EXPECT_TRUE(listed(7, 0).resource);
    EXPECT_FALSE(listed(3, 0).resource);
    // Only Group elements are taken up, so the sound inside Other is ignored without an error.
    EXPECT_EQ(manager->soundCountForGroup(9), 0);
    EXPECT_EQ(manager->getSoundGroups().size(), 2u);
    // The later mapping of a language wins; an unknown language is skipped quietly.
    EXPECT_EQ(manager->getLanguageFolders(),
              (std::map<Vorlane::Language, std::string>{{Vorlane::FRENCH_NTSC, "francais"}}));
    EXPECT_TRUE(log.contains("SoundManager::init - filename:/Audio/sounds.xml"));
    EXPECT_TRUE(log.contains("found mapping for language 'FRENCH_NTSC' is folder 'fr'"));
    EXPECT_TRUE(log.contains("SoundManager::addSound( 3, /Audio/a.wav )"));
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(SoundManagerTest, ListedFilesThatDoNotExistAreKeptAsMissingWithoutAnIndex) {
    sound("Audio/b.wav");
    VorlaneTest::LogCapture log;
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/><Sound filename="/Audio/b.wav"/></Group>
            <Group id="2"><Sound filename="/Audio/gone.wav"/></Group>)");
    ASSERT_EQ(manager->soundCountForGroup(1), 1);
    // The missing a.wav takes no index, so b.wav, second in the list, has index 0. Whoever asks by
    // index depends on which files existed when the list was read.
    EXPECT_EQ(listed(1, 0).filename, "/Audio/b.wav");
    ASSERT_EQ(group(1).missingSounds.size(), 1u);
    EXPECT_EQ(group(1).missingSounds[0].filename, "/Audio/a.wav");
    EXPECT_EQ(manager->soundCountForGroup(2), 0);
    EXPECT_EQ(group(2).missingSounds.size(), 1u);
    // Each missing file logs one error, here a.wav and gone.wav.
    EXPECT_EQ(log.errorCount(), 2u);
    EXPECT_TRUE(log.contains("/Audio/gone.wav of group 2 does not exist"));
    InstanceCatcher catcher;
    // Group 2 exists but has nothing to choose from. The request is dropped without calling the
    // callback, so callers cannot count on getting an answer.
    manager->newSoundFromGroup(2, catcher.callback(), Vorlane::PropertyList());
    manager->playSoundFromGroup(2, 1.0f, 1.0f);
    EXPECT_TRUE(catcher.instances.empty());
    EXPECT_TRUE(playedBuffers().empty());
}

TEST_F(SoundManagerTest, AMissingOrBrokenSoundListIsLoggedAndListsNothing) {
    struct Case {
        const char* name;
        const char* contents;
        const char* message;
    } cases[] = {
        {"missing", nullptr, "cannot be read"},
        {"another root", "<Sounds><Group id=\"1\"/></Sounds>", "is no sound list"},
        {"not XML", "\x01\x02<<Group", "is no sound list"},
        {"empty", "", "is no sound list"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        std::string file = std::string("Audio/") + item.name + ".xml";
        if (item.contents) {
            dir.write(file, item.contents);
        }
        VorlaneTest::LogCapture log;
        // init() is called directly because list() would write a list of its own, and these cases
        // need the file exactly as given.
        manager->init("/" + file, 16000);
        EXPECT_TRUE(manager->getSoundGroups().empty());
        int reported = 0;
        for (const auto& entry : log.entries()) {
            // Only messages that begin with the manager's own prefix are judged. Messages from
            // elsewhere may appear in the log and are passed over.
            bool ours = entry.message.find("SoundManager::init - /" + file) == 0;
            reported += ours && entry.severity == Vorlane::Logger::ERROR ? 1 : 0;
            // Reads as "if the message is ours, it must contain the expected text".
            EXPECT_TRUE(!ours || entry.message.find(item.message) != std::string::npos) << entry.message;
        }
        EXPECT_EQ(reported, 1);
        // A play request after a failed list must simply do nothing.
        manager->playSoundFromGroup(1, 1.0f, 1.0f);
    }
}

TEST_F(SoundManagerTest, ReadingTheListTwiceListsEverySoundTwice) {
    sound("Audio/a.wav");
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/></Group>)");
    // list() has written its text to this path, so the same list is read a second time. init()
    // adds to the groups and does not look for duplicates.
    manager->init("/Audio/sounds.xml", 16000);
    EXPECT_EQ(manager->soundCountForGroup(1), 2);
}

TEST_F(SoundManagerTest, RequestsMadeWhileAReadIsUnderWayShareIt) {
    sound("Audio/a.wav");
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/></Group>)");
    deferReads();
    InstanceCatcher catcher;
    manager->newSoundSpecific(1, 0, catcher.callback(), tagged("first"));
    // A request without a callback joins the pending read like the others but asks for no
    // instance, so three requests give two instances.
    manager->newSoundSpecific(1, 0, Vorlane::CallbackPtr(), tagged("only loads"));
    manager->newSoundSpecific(1, 0, catcher.callback(), tagged("second"));
    EXPECT_EQ(deferred.reads, 1);
    EXPECT_TRUE(catcher.instances.empty());
    deferred.answer();
    ASSERT_EQ(catcher.instances.size(), 2u);
    // Waiting requests are answered in the order in which they were made, each with its own user
    // data.
    EXPECT_EQ(catcher.tags, (std::vector<std::string>{"first", "second"}));
    // Each request gets an instance of its own, but all share the one resource stored in the
    // group, so the sound data exists once.
    EXPECT_NE(catcher.instances[0].get(), catcher.instances[1].get());
    EXPECT_EQ(catcher.instances[0]->getResource().get(), listed(1, 0).resource.get());
    EXPECT_EQ(catcher.groups, (std::vector<int>{1, 1}));
    EXPECT_EQ(catcher.indices, (std::vector<int>{0, 0}));
    // Cached now: the next request is answered before it returns.
    manager->newSoundSpecific(1, 0, catcher.callback(), tagged("third"));
    EXPECT_EQ(catcher.instances.size(), 3u);
    EXPECT_EQ(deferred.reads, 1);
}

TEST_F(SoundManagerTest, ARequestWithoutACallbackOnlyLoads) {
    sound("Audio/a.wav");
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/></Group>)");
    manager->newSoundSpecific(1, 0, Vorlane::CallbackPtr(), Vorlane::PropertyList());
    EXPECT_TRUE(listed(1, 0).resource);
    EXPECT_EQ(listed(1, 0).resource->getLength(), TestSupport::toneWavOfSeconds(0.05).size());
    // This request finds the data cached. With neither a read to start nor a callback to serve, it
    // has no effect.
    manager->newSoundSpecific(1, 0, Vorlane::CallbackPtr(), Vorlane::PropertyList());
    EXPECT_TRUE(playedBuffers().empty());
}

TEST_F(SoundManagerTest, TheSwitchesKeepTheirKindOfSoundFromBeingMade) {
    sound("Audio/a.wav");
    sound("Audio/v.wav");
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/></Group>
            <Group id="2" isVO=""><Sound filename="/Audio/v.wav"/></Group>)");
    InstanceCatcher catcher;
    manager->setVoicesOn(false);
    manager->newSoundSpecific(2, 0, catcher.callback(), Vorlane::PropertyList());
    // The switch is checked before the read, so a silenced voice-over does not even load its data.
    EXPECT_FALSE(listed(2, 0).resource);
    manager->newSoundSpecific(1, 0, catcher.callback(), Vorlane::PropertyList());
    EXPECT_EQ(catcher.instances.size(), 1u);
    manager->setVoicesOn(true);
    manager->setSoundsOn(false);
    manager->newSoundSpecific(1, 0, catcher.callback(), Vorlane::PropertyList());
    manager->newSoundSpecific(2, 0, catcher.callback(), Vorlane::PropertyList());
    // The first instance was the effect made while voices were off, the second is the voice made
    // while sounds are off. The effect requested just before it was dropped.
    EXPECT_EQ(catcher.instances.size(), 2u);
    // Reading a list turns sounds on again.
    list("");
    EXPECT_TRUE(manager->getSoundsOn());
}

TEST_F(SoundManagerTest, RequestsOutsideTheGroupsDoNothingAndSayNothing) {
    sound("Audio/a.wav");
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/></Group>)");
    VorlaneTest::LogCapture log;
    InstanceCatcher catcher;
    // Group 1 has one sound, so only index 0 is valid. Index 1, index -1 and the unknown group 5
    // are all ignored without even a log entry.
    manager->playSoundSpecific(1, 1, 1.0f);
    manager->playSoundSpecific(1, -1, 1.0f, 1.0f);
    manager->playSoundSpecific(5, 0, 1.0f);
    manager->newSoundSpecific(1, 1, catcher.callback(), Vorlane::PropertyList());
    manager->newSoundFromGroup(5, catcher.callback(), Vorlane::PropertyList());
    EXPECT_TRUE(catcher.instances.empty());
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(playedBuffers().empty());
}

TEST_F(SoundManagerTest, TheCurrentLanguagesFolderIsTriedFirstThenTheFileWithoutIt) {
    // The lengths 1000, 2000 and 3000 serve as labels: the size of the loaded data tells which
    // file was read.
    dir.write("Audio/VO/hello.wav", TestSupport::toneWavOfLength(1000));
    dir.write("Audio/VO/fr/hello.wav", TestSupport::toneWavOfLength(2000));
    dir.write("Audio/VO/bye.wav", TestSupport::toneWavOfLength(3000));
    list(R"(<Group id="4" isVO="yes">
              <Sound filename="/Audio/VO/hello.wav"/><Sound filename="/Audio/VO/bye.wav"/>
              <Sound filename="/Audio/VO/gone.wav"/>
            </Group>
            <FolderMappings><Mapping language="French" folder="fr"/></FolderMappings>)");
    ASSERT_EQ(manager->soundCountForGroup(4), 2);
    Vorlane::TextManager::setCurrentLanguage(Vorlane::FRENCH_NTSC);
    manager->newSoundSpecific(4, 0, Vorlane::CallbackPtr(), Vorlane::PropertyList());
    manager->newSoundSpecific(4, 1, Vorlane::CallbackPtr(), Vorlane::PropertyList());
    EXPECT_EQ(listed(4, 0).resource->getLength(), 2000u);
    // bye.wav has no French file, so the read falls back to the path without the folder, giving
    // 3000 bytes.
    EXPECT_EQ(listed(4, 1).resource->getLength(), 3000u);
    Vorlane::TextManager::setCurrentLanguage(Vorlane::GERMAN);
    // Changing the language does not touch cached data. Without freeing the group the next request
    // would still find the 2000 French bytes.
    manager->freeGroup(4, true);
    manager->newSoundSpecific(4, 0, Vorlane::CallbackPtr(), Vorlane::PropertyList());
    // German has no folder mapping, so the plain file is read.
    EXPECT_EQ(listed(4, 0).resource->getLength(), 1000u);
}

TEST_F(SoundManagerTest, ASoundWithNeitherFileIsCachedEmptyAndPlaysNothing) {
    std::string path = sound("Audio/VO/hello.wav");
    list(R"(<Group id="4"><Sound filename="/Audio/VO/hello.wav"/></Group>
            <FolderMappings><Mapping language="French" folder="fr"/></FolderMappings>)");
    Vorlane::TextManager::setCurrentLanguage(Vorlane::FRENCH_NTSC);
    // The file has to exist while the list is read, or it would get no index. Removing it
    // afterwards leaves a listed sound whose read fails both in the fr folder and without it.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    VorlaneTest::LogCapture log;
    InstanceCatcher catcher;
    manager->newSoundSpecific(4, 0, catcher.callback(), Vorlane::PropertyList());
    ASSERT_EQ(catcher.instances.size(), 1u);
    // The failure is cached as a resource of length 0 with null data. The pointer to the resource
    // is set, so code that wants the bytes must check the length or the data, not the resource
    // alone.
    EXPECT_EQ(listed(4, 0).resource->getLength(), 0u);
    EXPECT_EQ(listed(4, 0).resource->getData(), nullptr);
    EXPECT_TRUE(log.contains("/Audio/VO/hello.wav cannot be read"));
    catcher.instances[0]->play(1.0f);
    EXPECT_EQ(catcher.instances[0]->getState(), SoundEffectInstance::STOPPED);
    // The play call still goes out, on channel 1 with 0 bytes, but the instance ends up STOPPED.
    EXPECT_EQ(playedBuffers(), (std::vector<std::string>{"1, 0"}));
}

TEST_F(SoundManagerTest, ALoopSoundLoopsAsAnInstanceOfTheReadAndAsAChunkedOneShotFromTheCache) {
    sound("Audio/loop.wav");
    list(R"(<Group id="6" loop="yes"><Sound filename="/Audio/loop.wav"/></Group>)");
    InstanceCatcher catcher;
    manager->newSoundSpecific(6, 0, catcher.callback(), Vorlane::PropertyList());
    // The first request was answered by a read and the second finds the data cached. The same
    // sound thus gives a looping instance first and a chunked one that plays once afterwards.
    manager->newSoundSpecific(6, 0, catcher.callback(), Vorlane::PropertyList());
    ASSERT_EQ(catcher.instances.size(), 2u);
    EXPECT_EQ(catcher.instances[0]->getPlayMode(), SoundEffectInstance::PLAY_LOOPING);
    EXPECT_EQ(catcher.instances[1]->getPlayMode(), SoundEffectInstance::PLAY_ONCE);
    EXPECT_TRUE(catcher.instances[1]->getResource()->isChunked());
}

TEST_F(SoundManagerTest, AOneShotOfALoopSoundStopsAtOnceUnlessItCameFromTheCache) {
    sound("Audio/loop.wav");
    list(R"(<Group id="6" loop="yes"><Sound filename="/Audio/loop.wav"/></Group>)");
    manager->playSoundSpecific(6, 0, 1.0f);
    // The first play needs a read and so gets a looping instance. Such an instance stops its
    // channel when dropped, and the test holds none, so the stop follows the start directly.
    EXPECT_EQ(KoraJournal::functions(), (std::vector<std::string>{"KORA_MEDIA_PlayBuffer", "KORA_MEDIA_Stop"}));
    EXPECT_EQ(_getChannelStatus(1), CHANNEL_IDLE);
    manager->playSoundSpecific(6, 0, 1.0f, 2.0f);
    // The second play comes from the cache as a one-shot, which keeps its channel without anybody
    // holding an instance.
    EXPECT_EQ(_getChannelStatus(1), CHANNEL_PLAYING);
    EXPECT_NE(_getChannelSoundBufferSize(1), 0u);
}

TEST_F(SoundManagerTest, AFiveThousandByteLoopIsFed4096Then904BytesAndWraps) {
    // The data is fed in pieces of at most 4096 bytes: 5000 - 4096 = 904 remain for the second
    // piece, and the third begins again at the start with 4096.
    dir.write("Audio/hum.wav", TestSupport::toneWavOfLength(5000));
    list(R"(<Group id="2" loop="true"><Sound filename="/Audio/hum.wav"/></Group>)");
    InstanceCatcher catcher;
    manager->newSoundSpecific(2, 0, catcher.callback(), Vorlane::PropertyList());
    ASSERT_EQ(catcher.instances.size(), 1u);
    catcher.instances[0]->play(1.0f);
    ASSERT_EQ(catcher.instances[0]->getChannel(), 1);
    // The TV asks for the rest of the first pass, then for the next pass.
    ASSERT_TRUE(updateMediaUntil([] { return playedBuffers().size() >= 3; }));
    std::vector<std::string> fed = playedBuffers();
    // Only the first three calls are compared, since the loop may have been fed more by the time
    // the wait ends.
    EXPECT_EQ(std::vector<std::string>(fed.begin(), fed.begin() + 3),
              (std::vector<std::string>{"1, 4096", "1, 904", "1, 4096"}));
    EXPECT_EQ(catcher.instances[0]->getState(), SoundEffectInstance::PLAYING);
    // Dropping the looping instance stops its channel.
    catcher.instances.clear();
    EXPECT_EQ(_getChannelStatus(1), CHANNEL_IDLE);
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Stop"), (std::vector<std::string>{"1"}));
}

TEST_F(SoundManagerTest, APlayedOneShotFreesItsChannelWhenTheTVHasPlayedIt) {
    sound("Audio/click.wav", 0.05);
    list(R"(<Group id="1"><Sound filename="/Audio/click.wav"/></Group>)");
    manager->playSoundFromGroup(1, 1.0f, 1.0f);
    EXPECT_EQ(_getChannelStatus(1), CHANNEL_PLAYING);
    // The channel refers to the very resource stored in the group, not to a copy of it.
    EXPECT_EQ(_getChannelSoundResource(1).get(), listed(1, 0).resource.get());
    ASSERT_TRUE(updateMediaUntil([] { return _getChannelStatus(1) == CHANNEL_IDLE; }));
    EXPECT_FALSE(_getChannelSoundResource(1));
    // The end of a one-shot is followed by one stop call for its channel, which also drops the
    // channel's hold on the data.
    EXPECT_EQ(argumentsOf("KORA_MEDIA_Stop"), (std::vector<std::string>{"1"}));
}

TEST_F(SoundManagerTest, AReadAnswerForAGroupThatIsGoneDropsItsRequests) {
    sound("Audio/a.wav");
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/></Group>)");
    deferReads();
    InstanceCatcher catcher;
    manager->newSoundSpecific(1, 0, catcher.callback(), tagged("lost"));
    // The group is removed between the request and the answer. The read itself is not cancelled,
    // so its answer arrives for an id that no longer exists.
    manager->removeGroup(1);
    VorlaneTest::LogCapture log;
    deferred.answer();
    EXPECT_TRUE(log.contains("_addSoundFileRead ERROR - no such group: 1"));
    EXPECT_TRUE(catcher.instances.empty());
    // Listed again, the sound is read again for a new request.
    manager->addSound(1, "/Audio/a.wav", false, 1.0f, false, false, false);
    manager->newSoundSpecific(1, 0, catcher.callback(), tagged("new"));
    // The second read shows that no trace of the lost request remains. A leftover pending mark
    // would make the new request wait for an answer that never comes.
    EXPECT_EQ(deferred.reads, 2);
    deferred.answer();
    EXPECT_EQ(catcher.tags, (std::vector<std::string>{"new"}));
}

TEST_F(SoundManagerTest, TheInternalLoadLogsRequestsOutsideTheGroups) {
    sound("Audio/a.wav");
    list(R"(<Group id="1"><Sound filename="/Audio/a.wav"/></Group>)");
    deferReads();
    manager->newSoundSpecific(1, 0, Vorlane::CallbackPtr(), Vorlane::PropertyList());
    // Refreshing with the load flag joins the read that is already pending, so the count of reads
    // stays at 1.
    manager->refreshSound("/Audio/a.wav", true, 1);
    EXPECT_EQ(deferred.reads, 1);
    manager->removeGroup(1);
    // other.wav is never written, so group 1 exists again but has no playable sound. The answer
    // for index 0 then finds the group and fails on the range instead.
    manager->addSound(1, "/Audio/other.wav", false, 1.0f, false, false, false);
    // The capture starts only now, so the error for the missing other.wav is not counted below.
    VorlaneTest::LogCapture log;
    deferred.answer();
    EXPECT_TRUE(log.contains("_addSoundFileRead ERROR - assetID 0 not within range [0,0]"));
    manager->preloadSoundGroup(1);
    manager->refreshSound("/Audio/a.wav", true, 7);
    // The one error is the late answer's. Preloading the empty group and refreshing in the unknown
    // group 7 add none.
    EXPECT_EQ(log.errorCount(), 1u);
}
