/*
 * Owns the one kit DSP of a filter component from creation to release and keeps its parameters
 * current. The DSP is made on demand by GetOrCreateDSP, filled from the subclass's
 * CollectParameters, and switched in and out by its bypass flag as the component is added or
 * removed. The two free functions at the end let a listener treat filter components and script
 * filters alike.
 */
#include "Runtime/Audio/AudioFilter.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/LogAssert.h"

#include <fmod_errors.h>

#include <string>

namespace {
const char* const kReportFile = "Runtime/Audio/AudioFilter";
}

AudioFilter::AudioFilter(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Type(0), m_DSP(nullptr) {}

AudioFilter::~AudioFilter() { ReleaseDSP(); }

void AudioFilter::RegisterClass() {
    Object::RegisterBaseClassFirst(Behaviour::GetClassIDStatic());
    Object::RegisterClass(GetClassIDStatic(), Behaviour::GetClassIDStatic(), "AudioFilter",
                          static_cast<int>(sizeof(AudioFilter)), ProduceNothing, true);
}

void AudioFilter::WakeAfterLoad(int mode) {
    Behaviour::WakeAfterLoad(mode);
    UpdateParameters();
}

FMOD::DSP* AudioFilter::GetOrCreateDSP() {
    if (m_DSP != nullptr || m_Type == kNoBuiltInDSP) {
        return m_DSP;
    }
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr) {
        return nullptr;
    }
    FMOD_RESULT result = system->createDSPByType(m_Type, &m_DSP);
    if (result != FMOD_OK) {
        // Whatever the failed call left in the pointer must not pass for a DSP on the next
        // request; with null, that request tries again.
        m_DSP = nullptr;
        LogDebugMessage(FMOD_ErrorString(result), 0, kReportFile, 37, kError, GetInstanceID());
        return nullptr;
    }
    m_DSP->setBypass(!GetEnabled());
    // A DSP made again after a restart of the kit starts from the kit's defaults.
    UpdateParameters();
    return m_DSP;
}

void AudioFilter::UpdateParameters() {
    // Runs even without a DSP, so what it changes in the fields is there before one is made.
    PrepareParameters();
    if (m_DSP == nullptr) {
        return;
    }
    // CollectParameters must answer no more than 16, the size of this array.
    Parameter parameters[kMostParameters];
    int count = CollectParameters(parameters);
    for (int i = 0; i < count; ++i) {
        m_DSP->setParameter(parameters[i].index, parameters[i].value);
    }
}

void AudioFilter::AddToManager() {
    // A filter whose DSP the kit refused has nothing to switch on.
    if (GetOrCreateDSP() == nullptr) {
        return;
    }
    UpdateParameters();
    m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager() {
    if (m_DSP != nullptr) {
        // The DSP stays where it is in the signal path and lets sound through unchanged, so
        // AddToManager need only lift the bypass.
        m_DSP->setBypass(true);
    }
}

void AudioFilter::ReleaseDSP() {
    if (m_DSP != nullptr) {
        m_DSP->release();
        m_DSP = nullptr;
    }
}

FMOD::DSP* GetFilterDSPOfComponent(Component& component, bool createScriptFilter) {
    if (component.IsDerivedFrom(AudioFilter::GetClassIDStatic())) {
        return static_cast<AudioFilter&>(component).GetOrCreateDSP();
    }
    if (component.IsDerivedFrom(MonoBehaviour::GetClassIDStatic())) {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
        // The flag matters for script filters only; a filter component above gets its DSP made
        // either way.
        return createScriptFilter ? GetOrCreateScriptFilterDSP(behaviour) : GetScriptFilterDSP(behaviour);
    }
    return nullptr;
}

void ReleaseFilterDSPOfComponent(Component& component) {
    if (component.IsDerivedFrom(AudioFilter::GetClassIDStatic())) {
        static_cast<AudioFilter&>(component).ReleaseDSP();
    } else if (component.IsDerivedFrom(MonoBehaviour::GetClassIDStatic())) {
        if (AudioCustomFilter* filter = GetScriptFilter(static_cast<MonoBehaviour&>(component))) {
            filter->Release();
        }
    }
}
