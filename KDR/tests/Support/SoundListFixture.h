#pragma once

#include "IO/FileManager.h"
#include "Sound/MediaChannels.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundResource.h"
#include "Utilities/PlatformManager.h"

#include "TestSupport/TempDir.h"
#include "TestSupport/ToneWav.h"
#include "koraopenapi/KoraJournal.h"
#include "koraopenapi/koraopenapi.h"

#include <gtest/gtest.h>

#include <string>

namespace KDRTest {

// A fresh file manager over a temporary content folder and a fresh sound manager whose
// groups the test lists with sound(group). Tests that play sounds start the TV's media
// interface first (opening it takes a while, so the others do without).
class SoundListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
        Vorlane::PlatformManager::getInstancePtr()->setPlatform(
            Vorlane::PlatformManager::PLATFORM_TV, Vorlane::PlatformManager::DISPLAY_HD,
            Vorlane::PlatformManager::FORM_FACTOR_HANDSET, Vorlane::PlatformManager::CPU_QUALITY_HIGH,
            Vorlane::PlatformManager::GPU_QUALITY_MEDIUM);
        Vorlane::FileManager::getInstancePtr()->addBasePath(dir.path(), 0);
        Vorlane::SoundManager::teardown();
        manager = Vorlane::SoundManager::getInstancePtr();
    }

    void TearDown() override {
        Vorlane::SoundManager::teardown();
        if (mediaStarted) {
            KORA_MEDIA_Finalize();
            mediaStarted = false;
        }
        delete Vorlane::FileManager::getInstancePtr();
        delete Vorlane::PlatformManager::getInstancePtr();
    }

    void startMedia() {
        KoraJournal::clearForcedResults();
        KORA_MEDIA_OPTION_T options = {{1, 5, 0, 20}};
        ASSERT_EQ(KORA_MEDIA_Initialize(_MediaEventCallback, &options), KORA_OK);
        mediaStarted = true;
    }

    // Lists one more sound in the group, a short tone of its own file.
    void sound(int group) {
        const int index = manager->soundCountForGroup(group);
        const std::string file = "Audio/" + std::to_string(group) + "_" + std::to_string(index) + ".wav";
        dir.write(file, TestSupport::toneWavOfSeconds(0.05));
        manager->addSound(group, "/" + file, false, 1.0f, false, false, false);
    }

    // The group's sound data, loaded once something asked for a sound of the group.
    const Vorlane::SharedPtr<Vorlane::SoundResource>& resource(int group, int index = 0) const {
        return manager->getSoundGroups().at(static_cast<unsigned int>(group)).sounds.at(static_cast<size_t>(index))
            .resource;
    }
    bool loaded(int group) const { return static_cast<bool>(resource(group)); }

    TestSupport::TempDir dir;
    Vorlane::SoundManager* manager = nullptr;
    bool mediaStarted = false;
};

}  // namespace KDRTest
