#include "IO/FileManager.h"
#include "Sound/MediaChannels.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundResource.h"
#include "Text/TextManager.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/TempDir.h"
#include "VorlaneTest/LogCapture.h"
#include "koraopenapi/KoraJournal.h"
#include "koraopenapi/koraopenapi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vorlane::SoundManager;

namespace {

struct Catcher {
    void onInstance(void* parameters) {
        instances.push_back(static_cast<Vorlane::SoundEffectInstanceLoadedParameters*>(parameters)->instance);
    }
    std::vector<Vorlane::SharedPtr<Vorlane::SoundEffectInstance> > instances;
};

// The game's own sound list, read from the staged content folder, with the TV stand-in
// playing what it names.
class ContentSounds : public ::testing::Test {
protected:
    void SetUp() override {
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        Vorlane::FileManager::getInstancePtr()->addBasePath(STAGED_CONTENT, 0);
        KORA_MEDIA_OPTION_T options = {{1, 5, 0, 20}};
        ASSERT_EQ(KORA_MEDIA_Initialize(_MediaEventCallback, &options), KORA_OK);
        manager = SoundManager::getInstancePtr();
        manager->init("/Audio/sounds.xml", 16000);
    }

    void TearDown() override {
        SoundManager::teardown();
        KORA_MEDIA_Finalize();
        Vorlane::TextManager::setCurrentLanguage(Vorlane::ENGLISH_NTSC);
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
    }

    SoundManager* manager = nullptr;
};

}  // namespace

TEST_F(ContentSounds, TheListNamesOnlyGeneratedFiles) {
    ASSERT_FALSE(manager->getSoundGroups().empty());
    for (const auto& group : manager->getSoundGroups()) {
        EXPECT_FALSE(group.second.sounds.empty()) << "group " << group.first;
        EXPECT_TRUE(group.second.missingSounds.empty()) << "group " << group.first;
    }
    ASSERT_FALSE(manager->getMusicGroups().empty());
    for (const auto& group : manager->getMusicGroups()) {
        EXPECT_FALSE(group.second.tracks.empty()) << "music group " << group.first;
        EXPECT_TRUE(group.second.missingTracks.empty()) << "music group " << group.first;
    }
}

TEST_F(ContentSounds, TheTVTakesEverySoundAndEveryTrack) {
    VorlaneTest::LogCapture log;
    Catcher catcher;
    for (const auto& group : manager->getSoundGroups()) {
        for (int index = 0; index < manager->soundCountForGroup(static_cast<int>(group.first)); ++index) {
            manager->newSoundSpecific(static_cast<int>(group.first), index,
                                      Vorlane::makeMemberCallback(&catcher, &Catcher::onInstance),
                                      Vorlane::PropertyList());
            ASSERT_FALSE(catcher.instances.empty());
            catcher.instances.back()->play(1.0f);
            EXPECT_EQ(catcher.instances.back()->getState(), Vorlane::SoundEffectInstance::PLAYING)
                << "group " << group.first << " sound " << index;
            catcher.instances.back()->stop();
        }
    }
    for (const auto& group : manager->getMusicGroups()) {
        for (int track = 0; track < manager->getLiveTracksInGroup(static_cast<int>(group.first)); ++track) {
            EXPECT_TRUE(manager->playSpecificMusicFromGroup(static_cast<int>(group.first), track));
        }
    }
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(ContentSounds, FrenchVoiceOversComeFromTheirFolder) {
    Vorlane::TextManager::setCurrentLanguage(Vorlane::FRENCH_NTSC);
    Catcher catcher;
    manager->newSoundSpecific(3, 0, Vorlane::makeMemberCallback(&catcher, &Catcher::onInstance),
                              Vorlane::PropertyList());
    ASSERT_EQ(catcher.instances.size(), 1u);
    std::string french = TestSupport::readFile(std::string(STAGED_CONTENT) + "/Audio/VO/fr/hello_vo_1.wav");
    ASSERT_FALSE(french.empty());
    const Vorlane::SoundResource& resource = *catcher.instances[0]->getResource();
    EXPECT_TRUE(std::string(resource.getData(), resource.getLength()) == french);
}
