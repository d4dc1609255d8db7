#pragma once

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSourceEntry.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <fmod.hpp>

#include <cstdint>
#include <vector>

class AudioSource;
class AudioManager;

// The component that plays audio clips at its game object's position: the kit channel of
// its clip, its one-shots, and the dry and wet groups through which its filters act. The
// audio manager updates it; the kit's roll-off callback asks it for its distance gain.
class AudioSource : public AudioBehaviour, public AudioSourceEntry {
public:
    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 82; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Called by the audio manager.
    void Update() override;
    void FixedUpdate() override;
    bool IsPlaying() override;
    void Pause() override;
    void PlayFromPause() override { Play(0); }
    void SetOneShotsPaused(bool paused) override;
    FMOD::Channel* GetMainChannel() override { return m_Channel; }
    bool IsPausedBySource() const override { return m_Paused; }
    float GetRolloffAttenuation(float distance) override;
    void ReleaseKitObjects() override { CleanUp(); }

    enum RolloffMode { kRolloffLogarithmic = 0, kRolloffLinear = 1, kRolloffCustom = 2 };
    enum VelocityUpdateMode { kVelocityAuto = 0, kVelocityFixed = 1, kVelocityDynamic = 2 };

    // The delay counts output-rate DSP samples.
    void Play(uint64_t delay = 0);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop();
    // Stops, releases the DSPs of the filters and script filters and both groups.
    void CleanUp();
    // Re-attaches the filters of the game object to the wet group.
    void AttachFilters();

    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    float GetTime();
    void SetTime(float seconds);
    unsigned int GetTimeSamples();
    void SetTimeSamples(unsigned int samples);
    AudioClip* GetClip() const { return m_AudioClip.Resolve(); }
    void SetClip(AudioClip* clip);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    float GetPanLevel() const;
    void SetPanLevel(float level);
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    float GetSpread() const;
    void SetSpread(float spread);
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    float GetPan() const { return m_Pan2D; }
    void SetPan(float pan);
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    void GetOutputData(float* data, int count, int channel);
    void GetSpectrumData(float* data, int count, int channel, int window);

    AnimationCurve<float>& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve<float>& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve<float>& GetSpreadCurve() { return m_SpreadCustomCurve; }
    int GetOneShotCount() const { return static_cast<int>(m_OneShots.size()); }
    FMOD::Channel* GetOneShotChannel(int index) const { return m_OneShots[index]->channel; }
    FMOD::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    FMOD::ChannelGroup* GetWetGroup() const { return m_WetGroup; }

    // The source a channel's user data names: the source itself on its main channel, a
    // one-shot record with bit 0 set on a one-shot's.
    static AudioSourceEntry* GetSourceFromChannel(FMOD::Channel* channel);

    // The roll-off curve of data older than version 2: its volume over distance from the
    // stored volume range and roll-off factor, keyed from 0 up to the maximum distance.
    static void BuildLegacyRolloffCurve(AnimationCurve<float>& curve, float volume, float minVolume,
                                        float maxVolume, float rolloffFactor, float maxDistance);

private:
    struct OneShot {
        FMOD::Channel* channel;
        AudioClip* clip;
        float volumeScale;
        AudioSource* source;
    };

    bool EnsureGroups();
    void ReleaseGroups();
    void AssignGroup(FMOD::Channel* channel);
    void ApplyParameters();
    // Collects the DSPs of the game object's filters; answers whether there are any.
    bool CollectFilterDSPs(std::vector<FMOD::DSP*>& dsps, bool create);
    // Without a clip: plays the output of the game object's first script filter, if the
    // first filter is one; answers whether it was.
    bool PlayScriptFilter(AudioManager& manager);
    void ForgetPlayedFilter();
    bool Update3D(FMOD::Channel* channel);
    void ChannelUpdate();
    void WarnIfDisabled(int line);
    void FreeOneShots();
    template <class Call>
    void ForAllChannels(Call call);
    template <class TransferFunction>
    void TransferLegacy(TransferFunction& transfer);

    AnimationCurve<float> m_PanLevelCustomCurve;
    AnimationCurve<float> m_SpreadCustomCurve;
    AnimationCurve<float> m_RolloffCustomCurve;
    float m_ConeInsideAngle;
    float m_ConeOutsideAngle;
    float m_ConeOutsideVolume;
    int m_Priority;
    float m_DopplerLevel;
    float m_MinDistance;
    float m_MaxDistance;
    float m_Pan2D;
    float m_Pitch;
    float m_Volume;
    int m_RolloffMode;
    bool m_Loop;
    bool m_Mute;
    bool m_BypassEffects;
    std::vector<OneShot*> m_OneShots;
    PPtr<AudioClip> m_AudioClip;
    FMOD::Channel* m_Channel;
    FMOD::ChannelGroup* m_DryGroup;
    FMOD::ChannelGroup* m_WetGroup;
    bool m_IgnoreListenerVolume;
    bool m_PlayOnAwake;
    int m_VelocityUpdateMode;
    Vector3f m_LastPosition;
    unsigned int m_PendingPosition;
    bool m_Paused;
    // The script filter DSP played as the sound when there is no clip.
    FMOD::DSP* m_PlayedFilterDSP;
};

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer) {
    AudioBehaviour::Transfer(transfer);
    transfer.SetVersion(3);
    if (transfer.IsReading() && transfer.IsVersionAtMost(1)) {
        TransferLegacy(transfer);
        return;
    }
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 0x800);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
    // Version 2 keyed its curves in distance; they are read over distance / MaxDistance.
    if (transfer.IsReading() && transfer.IsVersion(2) && m_MaxDistance > 0.0f) {
        m_RolloffCustomCurve.ScaleCurveTime(1.0f / m_MaxDistance);
        m_PanLevelCustomCurve.ScaleCurveTime(1.0f / m_MaxDistance);
        m_SpreadCustomCurve.ScaleCurveTime(1.0f / m_MaxDistance);
    }
}

template <class TransferFunction>
void AudioSource::TransferLegacy(TransferFunction& transfer) {
    float minVolume = 0.0f;
    float maxVolume = 1.0f;
    float rolloffFactor = 0.1f;
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(minVolume, "m_MinVolume");
    transfer.Transfer(maxVolume, "m_MaxVolume");
    transfer.Transfer(rolloffFactor, "m_RolloffFactor");
    transfer.Transfer(m_Loop, "Loop");
    BuildLegacyRolloffCurve(m_RolloffCustomCurve, m_Volume, minVolume, maxVolume, rolloffFactor, m_MaxDistance);
    // Keyed in distance, read like every custom curve over distance / MaxDistance.
    if (m_MaxDistance > 0.0f) {
        m_RolloffCustomCurve.ScaleCurveTime(1.0f / m_MaxDistance);
    }
    m_RolloffMode = kRolloffCustom;
}
