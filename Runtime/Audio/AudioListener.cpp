/*
 * Feeds the kit's listener 0 with position, velocity and axes, and puts the game object's filters
 * on the master group. AudioManager calls Update and FixedUpdate on registered listeners, and the
 * resolved mode decides which of the two does the work. m_LastPosition links one update to the
 * next for the velocity, so AddToManager sets it before the listener is registered. Filters are
 * placed when the listener is added, when a component joins the game object, and after a kit
 * restart.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <fmod_errors.h>

#include <vector>

IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

namespace {

const char* const kReportFile = "Runtime/Audio/AudioListener";

Transform* TransformOf(GameObject* gameObject) {
    return gameObject != nullptr
               ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
               : nullptr;
}

void MessageApplyFilters(Object* receiver, int, MessageData&) { static_cast<AudioListener*>(receiver)->ApplyFilters(); }

}  // namespace

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode), m_LastPosition(0.0f, 0.0f, 0.0f), m_VelocityUpdateMode(0) {}

// Takes a listener destroyed while still registered out of the manager's list, which would
// otherwise keep a dangling link.
AudioListener::~AudioListener() { m_Node.Unlink(); }

void AudioListener::RegisterClass() {
    RegisterClassOf<AudioListener>(AudioBehaviour::GetClassIDStatic(), "AudioListener", false);
}

void AudioListener::InitializeClass() {
    // A filter added beside a living listener is placed through this message; without it, it would
    // wait for the next ApplyFilters.
    RegisterMessageCallback(GetClassIDStatic(), kDidAddComponent, MessageApplyFilters, 0);
}

Vector3f AudioListener::CurrentPosition() {
    Transform* transform = TransformOf(GetGameObjectPtr());
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

void AudioListener::UpdateAttributes() {
    Transform* transform = TransformOf(GetGameObjectPtr());
    AudioManager* manager = GetAudioManagerPtr();
    if (transform == nullptr || manager == nullptr) {
        return;
    }
    // Moving from x = 2 to x = 3 in a frame of 0.02 seconds gives a velocity of 50 units per
    // second along x.
    Vector3f position = transform->GetPosition();
    // A frame without time has no speed to tell (its reciprocal would be infinite).
    Vector3f velocity = GetDeltaTime() > 0.0f ? (position - m_LastPosition) * GetInvDeltaTime()
                                              : Vector3f(0.0f, 0.0f, 0.0f);
    // Local up and forward turned into world axes and brought to unit length, as the kit expects.
    Vector3f up = NormalizeSafe(transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    Vector3f forward = NormalizeSafe(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    manager->SetListenerAttributes(position, velocity, forward, up);
    m_LastPosition = position;
}

int AudioListener::ResolvedVelocityUpdateMode() {
    if (m_VelocityUpdateMode == 0 && GetGameObjectPtr() != nullptr) {
        // 0 means not yet decided. The answer is kept, so a rigidbody added later goes unnoticed
        // until the mode is set to 0 again.
        m_VelocityUpdateMode = ResolveVelocityUpdateMode(*GetGameObjectPtr());
    }
    return m_VelocityUpdateMode;
}

void AudioListener::Update() {
    if (ResolvedVelocityUpdateMode() == 2) {
        UpdateAttributes();
    }
}

void AudioListener::FixedUpdate() {
    if (ResolvedVelocityUpdateMode() == 1) {
        UpdateAttributes();
    }
}

void AudioListener::ApplyFilters() {
    GameObject* gameObject = GetGameObjectPtr();
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::ChannelGroup* master = manager != nullptr ? manager->GetMasterGroup() : nullptr;
    if (gameObject == nullptr || master == nullptr) {
        return;
    }
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        Component* component = gameObject->GetComponentAtIndex(i);
        // A filter whose DSP the kit refused is left out.
        FMOD::DSP* dsp = component != nullptr ? GetFilterDSPOfComponent(*component, true) : nullptr;
        if (dsp == nullptr) {
            continue;
        }
        // Detached first from wherever it sits, so that a repeated ApplyFilters moves the DSP
        // instead of adding it twice.
        FMOD_RESULT result = dsp->remove();
        if (result != FMOD_OK) {
            // A failed removal is only reported; the DSP is added all the same.
            LogDebugMessage(FMOD_ErrorString(result), 0, kReportFile, 144, kError, GetInstanceID());
        }
        master->addDSP(dsp, nullptr);
    }
}

void AudioListener::ReleaseFilterDSPs() {
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) {
        return;
    }
    for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
        Component* component = gameObject->GetComponentAtIndex(i);
        if (component != nullptr) {
            ReleaseFilterDSPOfComponent(*component);
        }
    }
}

void AudioListener::AddToManager() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr) {
        return;
    }
    // Starting from the present place keeps the first update from reading the way from the origin
    // as speed.
    m_LastPosition = CurrentPosition();
    manager->AddListener(*this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr) {
        manager->RemoveListener(*this);
    }
}

void AudioListener::GetOutputData(float* data, int count, int channel) {
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::ChannelGroup* master = manager != nullptr ? manager->GetMasterGroup() : nullptr;
    // Without a master group the caller's buffer stays as it was.
    if (master != nullptr) {
        master->getWaveData(data, count, channel);
    }
}

void AudioListener::GetSpectrumData(float* data, int count, int channel, int window) {
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::ChannelGroup* master = manager != nullptr ? manager->GetMasterGroup() : nullptr;
    if (master != nullptr) {
        master->getSpectrum(data, count, channel, window);
    }
}
