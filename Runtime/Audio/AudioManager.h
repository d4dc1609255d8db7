#pragma once

#include "Runtime/Audio/AudioListenerEntry.h"
#include "Runtime/Audio/AudioReverbZoneEntry.h"
#include "Runtime/Audio/AudioSourceEntry.h"
#include "Runtime/Audio/ScriptSampleBuffers.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LinkedList.h"

#include <fmod.hpp>

#include <memory>
#include <string>

class GameObject;

// The global manager that owns the audio kit's system: it starts, stops and restarts the
// kit, keeps the registries of live sources, listeners and reverb zones, applies the global
// volume, pause and 3D settings, and drives the audio components from the player loop.
class AudioManager : public GlobalGameManager {
public:
    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    // Stops the kit, releases the system and empties the lists.
    ~AudioManager() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 11; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;

    bool StartAudioKit();
    void StopAudioKit();
    void RestartAudioKit();
    // The second half of a restart: starts the kit and restores every audio object. Lets a
    // caller change settings of the closed system in between.
    void ReloadAudioKit();

    void SetSpeakerMode(int mode);
    int GetSpeakerMode() const { return m_DefaultSpeakerMode; }
    int GetActiveSpeakerMode() const { return m_ActiveSpeakerMode; }
    int GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }
    int GetDriverCaps() const { return m_DriverCaps; }
    void SetVolume(float volume);
    float GetVolume() const { return m_CurrentVolume; }
    // Answers the TV port call's result.
    int SetPause(bool pause);
    bool GetPause() const { return m_IsPaused; }
    float GetRolloffScale() const { return m_RolloffScale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    float GetSpeedOfSound() const { return m_SpeedOfSound; }

    // A clock for the sound to follow in place of the wall's, in seconds (a platform's
    // virtual clock), or null for real time; read when the kit starts. With a clock the kit
    // has no device and Update mixes as much sound as the clock advanced.
    static void SetOutputClock(double (*seconds)());

    void Update();
    void FixedUpdate();

    // Registries.
    void AddSource(AudioSourceEntry& source);
    void RemoveSource(AudioSourceEntry& source);
    void ScheduleSource(AudioSourceEntry& source, uint32_t delayLow, uint32_t delayHigh);
    void AddListener(AudioListenerEntry& listener);
    void RemoveListener(AudioListenerEntry& listener);
    AudioListenerEntry* GetFirstListener() const;
    void AddReverbZone(AudioReverbZoneEntry& zone);
    void RemoveReverbZone(AudioReverbZoneEntry& zone);

    // Kit wrappers: a failure keeps the error text and code and answers null.
    FMOD::Sound* CreateFMODSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* info);
    FMOD::Channel* PlaySound(FMOD::Sound* sound, bool paused);
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                               const Vector3f& up);

    // Null before start-up.
    FMOD::System* GetFMODSystem() const { return m_FMODSystem; }
    FMOD::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }
    FMOD::ChannelGroup* GetEngineGroup() const { return m_EngineGroup; }
    ScriptSampleBuffers* GetScriptSampleBuffers() const { return m_ScriptBuffers.get(); }
    const std::string& GetLastError() const { return m_LastErrorText; }
    int GetLastErrorCode() const { return m_LastErrorCode; }

    // The kit's system callback and the roll-off callback it installs.
    static FMOD_RESULT SystemCallback(FMOD_SYSTEM* system, FMOD_SYSTEM_CALLBACKTYPE type, void* first, void* second);
    static float RolloffCallback(FMOD_CHANNEL* channel, float distance);

    static constexpr int kVolumeMetaFlags = 0x800;

private:
    bool InitOutput();
    // Keeps the kit's error and reports the message followed by its text; answers ok.
    bool CheckKit(FMOD_RESULT result, const char* message, int line, int mode = 1);
    void KeepError(FMOD_RESULT result);
    void StartScheduledSources();
    void MixToOutputClock();
    void ReleaseScriptSampleBuffers();

    float m_Volume;
    float m_CurrentVolume;
    float m_RolloffScale;
    bool m_IsPaused;
    List m_Sources;
    List m_PausedSources;
    List m_Listeners;
    List m_ScheduledSources;
    float m_SpeedOfSound;
    float m_DopplerFactor;
    List m_ReverbZones;
    FMOD::System* m_FMODSystem;
    FMOD::ChannelGroup* m_MasterGroup;
    FMOD::ChannelGroup* m_EngineGroup;
    int m_DefaultSpeakerMode;
    int m_ActiveSpeakerMode;
    int m_DriverCaps;
    int m_DriverSpeakerMode;
    int m_DSPBufferSize;
    std::string m_LastErrorText;
    int m_LastErrorCode;
    std::unique_ptr<ScriptSampleBuffers> m_ScriptBuffers;
    // The output clock the kit follows, its reading when the kit started, and the kit's rate.
    double (*m_OutputClock)();
    double m_OutputClockStart;
    int m_OutputRate;
};

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", kVolumeMetaFlags);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
}

// The manager in slot 3; null before the global managers are loaded.
AudioManager* GetAudioManagerPtr();
AudioManager& GetAudioManager();

// 1 when the game object or an ancestor has a rigid body (velocity from the fixed step),
// else 2 (velocity per frame).
int ResolveVelocityUpdateMode(GameObject& gameObject);
