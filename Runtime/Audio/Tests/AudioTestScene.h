#pragma once

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Tests/AudioTestData.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <audiokit_testing.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// A scene with the audio manager on a pulled stand-in device (nothing mixes until a test
// asks) and a time manager; the game objects made are destroyed before the manager goes.
class AudioTestScene : public ::testing::Test {
protected:
    AudioTestScene() {
        StartSceneModel();
        SetPlayerRunning(false);
        AudioKitTesting::ClearAll();
        AudioKitTesting::SetDevices(1, 0, FMOD_SPEAKERMODE_STEREO);
        time = CreateObjectAtRuntime<TimeManager>(4);
        SetManagerInContext(kTimeManager, time);
        manager.reset(new ScopedGlobalManager<AudioManager>(kAudioManager));
        (*manager)->WakeAfterLoad(0);
    }
    ~AudioTestScene() override {
        for (InstanceID id : gameObjects) {
            if (Object* live = Object::LookupObjectById(id)) DestroyObjectWithChecks(live);
        }
        manager.reset();
        SetManagerInContext(kTimeManager, nullptr);
        DeleteObjectNow(time);
        AudioKitTesting::ClearAll();
    }

    AudioManager& Manager() { return **manager; }

    GameObject& Make(const char* name, bool active = true) {
        GameObject* gameObject = MakeGameObject(name, active);
        gameObjects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    // Filters sit beside a source or a listener; a source leaves the master group alone.
    GameObject& Holder(const char* name, bool active = true) {
        GameObject& gameObject = Make(name, active);
        Add<AudioSource>(gameObject);
        return gameObject;
    }

    template <class T>
    T& Add(GameObject& gameObject) {
        std::string error;
        Component* component = AddComponent(gameObject, T::GetClassIDStatic(), nullptr, &error);
        EXPECT_EQ("", error);
        return *static_cast<T*>(component);
    }

    // A looping mono sine on the master group.
    FMOD::Channel* PlayTone(float hz) {
        FMOD::System* system = Manager().GetFMODSystem();
        int rate = 0;
        system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        tone.resize(static_cast<size_t>(rate));
        for (size_t i = 0; i < tone.size(); ++i) {
            tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
        }
        FMOD_CREATESOUNDEXINFO info = {};
        info.cbsize = sizeof(info);
        info.length = static_cast<unsigned int>(tone.size() * sizeof(float));
        info.numchannels = 1;
        info.defaultfrequency = rate;
        info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(tone.data()),
                                               FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_LOOP_NORMAL, &info, &sound));
        FMOD::Channel* channel = nullptr;
        EXPECT_EQ(FMOD_OK, system->playSound(FMOD_CHANNEL_FREE, sound, false, &channel));
        return channel;
    }

    // The left channel of the next blocks.
    std::vector<float> Left(int blocks) {
        unsigned int length = 0;
        Manager().GetFMODSystem()->getDSPBufferSize(&length, nullptr);
        std::vector<float> mixed(static_cast<size_t>(blocks) * length * 2);
        EXPECT_EQ(FMOD_OK, Manager().GetFMODSystem()->mixBlocks(blocks, mixed.data()));
        std::vector<float> left(mixed.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) left[i] = mixed[2 * i];
        return left;
    }

    // The RMS past the first quarter, where filters have settled.
    static float Rms(const std::vector<float>& samples) {
        double sum = 0.0;
        size_t from = samples.size() / 4;
        for (size_t i = from; i < samples.size(); ++i) sum += static_cast<double>(samples[i]) * samples[i];
        return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size() - from)));
    }

    // A save and a load as the player's files do them: the stream, then the consistency
    // check and the after-load hook.
    static dynamic_array<uint8_t> Save(Object& object) { return WriteObjectToBytes(object); }
    static void Load(Object& object, const dynamic_array<uint8_t>& bytes) {
        ReadObjectFromBytes(object, bytes);
        object.CheckConsistency();
        object.WakeAfterLoad(0);
    }

    static bool Contains(const std::vector<std::string>& lines, const std::string& text) {
        return AnyLineContains(lines, text);
    }

    std::unique_ptr<ScopedGlobalManager<AudioManager> > manager;
    TimeManager* time = nullptr;
    std::vector<InstanceID> gameObjects;
    std::vector<float> tone;
};
