/*
 * Runs a behaviour's audio filter script method as an FMOD DSP. The filter object is made on first
 * request and kept in the behaviour's slot, while its DSP is made only once an FMOD system exists.
 * The DSP carries the filter as user data, which leads the static callback back to the object when
 * FMOD asks for a block. Each block goes through a managed array: samples in, script call, samples
 * out. The enabled flag is shared between the code that toggles the behaviour and the callback, so
 * it is read with an atomic load.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <fmod_errors.h>

#include <algorithm>
#include <cstring>

namespace {
const char* const kReportFile = "Runtime/Audio/AudioCustomFilter";
}

AudioCustomFilter::AudioCustomFilter(MonoBehaviour& behaviour)
    : m_Domain(mono_domain_get()),
      m_DSP(nullptr),
      m_Behaviour(&behaviour),
      m_InCallback(false),
      m_Enabled(behaviour.GetEnabled()),
      m_PlayingSource(nullptr) {}

AudioCustomFilter::~AudioCustomFilter() { Release(); }

FMOD::DSP* AudioCustomFilter::GetOrCreateDSP() {
    if (m_DSP != nullptr) {
        return m_DSP;
    }
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr) {
        return nullptr;
    }
    FMOD_DSP_DESCRIPTION description = {};
    description.read = ReadCallback;
    description.userdata = this;
    // A failure leaves the pointer null, so the next request tries again.
    FMOD_RESULT result = system->createDSP(&description, &m_DSP);
    if (result != FMOD_OK) {
        m_DSP = nullptr;
        LogDebugMessage(FMOD_ErrorString(result), 0, kReportFile, 65, kError, m_Behaviour->GetInstanceID());
        return nullptr;
    }
    // Bypassed until its behaviour joins the managers; one made for a behaviour already there
    // would otherwise stay silent until toggled.
    m_Enabled = m_Behaviour->IsAddedToManager();
    m_DSP->setBypass(!m_Enabled.load());
    // The callback attaches its thread to this domain, so it is taken afresh with each new DSP.
    m_Domain = mono_domain_get();
    return m_DSP;
}

void AudioCustomFilter::Release() {
    if (m_DSP == nullptr) {
        return;
    }
    if (m_PlayingSource != nullptr) {
        AudioSource* source = m_PlayingSource;
        // Cleared before Stop, so anything Stop calls that comes back here finds no playing source
        // and cannot stop it twice.
        m_PlayingSource = nullptr;
        source->Stop();
    }
    FMOD_RESULT result = m_DSP->release();
    if (result != FMOD_OK) {
        LogDebugMessage(FMOD_ErrorString(result), 0, kReportFile, 84, kError, m_Behaviour->GetInstanceID());
    }
    m_DSP = nullptr;
}

// Without a DSP only the flag changes, and creation later sets it again from the behaviour's
// manager state.
void AudioCustomFilter::SetBehaviourEnabled(bool enabled) {
    m_Enabled = enabled;
    if (m_DSP != nullptr) {
        m_DSP->setBypass(!enabled);
    }
}

FMOD_RESULT AudioCustomFilter::ReadCallback(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length,
                                            int inChannels, int) {
    FMOD::DSP* dsp = reinterpret_cast<FMOD::DSP*>(state->instance);
    void* userData = nullptr;
    dsp->getUserData(&userData);
    if (userData != nullptr) {
        static_cast<AudioCustomFilter*>(userData)->Read(in, out, length, inChannels);
    }
    return FMOD_OK;
}

void AudioCustomFilter::Read(const float* in, float* out, unsigned int length, int channels) {
    if (!m_Enabled.load()) {
        return;
    }
    m_InCallback = true;
    {
        ScopedThreadAttach attach(m_Domain);
        AudioManager* manager = GetAudioManagerPtr();
        ScriptSampleBuffers* buffers = manager != nullptr ? manager->GetScriptSampleBuffers() : nullptr;
        // Length counts frames per channel and the samples are interleaved: 1024 frames in stereo
        // give 2048 floats.
        int count = static_cast<int>(length) * channels;
        MonoArray* array = attach.attached() && buffers != nullptr ? buffers->GetFilterBuffer(count) : nullptr;
        MonoObject* instance = m_Behaviour->GetInstance();
        MonoMethod* method = m_Behaviour->GetMethod(MonoScript::kAudioFilterRead);
        if (array != nullptr && instance != nullptr && method != nullptr) {
            float* samples = mono_array_addr(array, float, 0);
            std::copy(in, in + count, samples);
            // Mono takes a reference argument as the object pointer itself but a value type by
            // address, hence the plain array and &channels.
            void* arguments[2] = {array, &channels};
            MonoObject* exception = nullptr;
            mono_runtime_invoke(method, instance, arguments, &exception);
            if (exception != nullptr) {
                LogManagedException(exception, m_Behaviour->GetInstanceID());
            } else {
                // Output is written only after a call that threw nothing, so a half-finished
                // buffer never reaches it.
                std::copy(samples, samples + count, out);
            }
        }
    }
    m_InCallback = false;
}

AudioCustomFilter* GetScriptFilter(MonoBehaviour& behaviour) {
    return static_cast<AudioCustomFilter*>(behaviour.GetAudioFilter());
}

FMOD::DSP* GetOrCreateScriptFilterDSP(MonoBehaviour& behaviour) {
    AudioCustomFilter* filter = GetScriptFilter(behaviour);
    if (filter == nullptr) {
        if (behaviour.GetMethod(MonoScript::kAudioFilterRead) == nullptr || !behaviour.IsActive()) {
            return nullptr;
        }
        filter = new AudioCustomFilter(behaviour);
        // The behaviour's slot owns the filter from here; the raw pointer is only borrowed for the
        // call below.
        behaviour.SetAudioFilter(std::unique_ptr<ScriptAudioFilterSlot>(filter));
    }
    return filter->GetOrCreateDSP();
}

// Unlike GetOrCreateScriptFilterDSP this makes nothing, so null means no filter or no DSP yet.
FMOD::DSP* GetScriptFilterDSP(MonoBehaviour& behaviour) {
    AudioCustomFilter* filter = GetScriptFilter(behaviour);
    return filter != nullptr ? filter->GetDSP() : nullptr;
}
