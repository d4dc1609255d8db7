#pragma once

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptAudioFilterSlot.h"

#include <fmod.hpp>

#include <atomic>

class MonoBehaviour;
class AudioSource;

// The script filter of a script component whose script has OnAudioFilterRead: a kit DSP
// whose read callback hands every block to the script on the kit's mixer thread.
class AudioCustomFilter : public ScriptAudioFilterSlot {
public:
    explicit AudioCustomFilter(MonoBehaviour& behaviour);
    ~AudioCustomFilter() override;
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Made bypassed on first need; null when the kit refused it.
    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    // Stops the source that plays the filter and releases the DSP; once it answers, the
    // mixer calls the script no more.
    void Release();
    void SetBehaviourEnabled(bool enabled) override;
    // The source that plays the filter's output as its sound, or null.
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    bool IsInCallback() const { return m_InCallback.load(); }

private:
    static FMOD_RESULT ReadCallback(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length,
                                    int inChannels, int outChannels);
    void Read(const float* in, float* out, unsigned int length, int channels);

    MonoDomain* m_Domain;
    FMOD::DSP* m_DSP;
    MonoBehaviour* m_Behaviour;
    std::atomic<bool> m_InCallback;
    // The behaviour's enabled state as the mixer thread reads it.
    std::atomic<bool> m_Enabled;
    AudioSource* m_PlayingSource;
};

// The script filter DSP of a script component: made (with its filter) when the script has
// OnAudioFilterRead and the component is active; null otherwise.
FMOD::DSP* GetOrCreateScriptFilterDSP(MonoBehaviour& behaviour);
// The existing script filter's DSP, or null; makes nothing.
FMOD::DSP* GetScriptFilterDSP(MonoBehaviour& behaviour);
AudioCustomFilter* GetScriptFilter(MonoBehaviour& behaviour);
