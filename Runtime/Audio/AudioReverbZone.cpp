/*
 * Keeps one FMOD reverb object in step with a zone's place, reach and room. Joining the audio
 * manager creates the reverb or switches it on again, Update moves it after its game object, and
 * leaving the manager switches it off but keeps it for the next time. The room comes from
 * GetProperties, which reads the preset table or the zone's own fields depending on
 * m_ReverbPreset. Setters store a value, bring all fields into range and push the result. Without
 * a reverb object the pushes do nothing, so fields can be set at any time and take effect on
 * activation.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <fmod_errors.h>

#include <algorithm>

IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

namespace {

const char* const kReportFile = "Runtime/Audio/AudioReverbZone";

// Low must not exceed high; if it did, the result would be high.
template <class T>
T Clamp(T value, T low, T high) {
    return std::min(std::max(value, low), high);
}

}  // namespace

AudioReverbZone::AudioReverbZone(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_MinDistance(10.0f),
      m_MaxDistance(15.0f),
      m_ReverbPreset(1),
      m_Room(0),
      m_RoomHF(0),
      m_RoomLF(0),
      m_DecayTime(0.0f),
      m_DecayHFRatio(0.0f),
      m_Reflections(0),
      m_ReflectionsDelay(0.0f),
      m_Reverb(0),
      m_ReverbDelay(0.0f),
      m_HFReference(0.0f),
      m_LFReference(0.0f),
      m_RoomRolloffFactor(0.0f),
      m_Diffusion(0.0f),
      m_Density(0.0f),
      m_ReverbObject(nullptr) {
    // Replaces the zeros above with the room of preset 1, such as -1000 for the room and 1.49 s of
    // decay. No reverb object is made here; that waits for AddToManager.
    ApplyPresetToFields();
}

AudioReverbZone::~AudioReverbZone() {
    ReleaseReverb();
    m_Node.Unlink();
}

void AudioReverbZone::RegisterClass() {
    RegisterClassOf<AudioReverbZone>(Behaviour::GetClassIDStatic(), "AudioReverbZone", false);
}

// Takes the preset as an argument and leaves the zone unchanged.
FMOD_REVERB_PROPERTIES AudioReverbZone::GetProperties(int preset) const {
    if (preset >= 0 && preset < kReverbPresetCount) {
        return GetReverbPresetProperties(preset);
    }
    // Starting from a full preset gives a value to what the zone has no field for, such as the
    // low-frequency decay ratio of 1.0 and the modulation time of 0.25.
    FMOD_REVERB_PROPERTIES properties = GetReverbPresetProperties(0);
    properties.Room = m_Room;
    properties.RoomHF = m_RoomHF;
    properties.RoomLF = m_RoomLF;
    properties.DecayTime = m_DecayTime;
    properties.DecayHFRatio = m_DecayHFRatio;
    properties.Reflections = m_Reflections;
    properties.ReflectionsDelay = m_ReflectionsDelay;
    properties.Reverb = m_Reverb;
    properties.ReverbDelay = m_ReverbDelay;
    properties.HFReference = m_HFReference;
    properties.LFReference = m_LFReference;
    properties.Diffusion = m_Diffusion;
    properties.Density = m_Density;
    return properties;
}

// For a preset of 0 to 26 this overwrites the fields with the table's room. For another number
// GetProperties returns the fields themselves, so the room values are copied back unchanged. Going
// from BATHROOM (4) to 27 therefore keeps BATHROOM's numbers as the start of the user's own room.
void AudioReverbZone::ApplyPresetToFields() {
    FMOD_REVERB_PROPERTIES properties = GetProperties(m_ReverbPreset);
    m_Room = properties.Room;
    m_RoomHF = properties.RoomHF;
    m_RoomLF = properties.RoomLF;
    m_DecayTime = properties.DecayTime;
    m_DecayHFRatio = properties.DecayHFRatio;
    m_Reflections = properties.Reflections;
    m_ReflectionsDelay = properties.ReflectionsDelay;
    m_Reverb = properties.Reverb;
    m_ReverbDelay = properties.ReverbDelay;
    m_HFReference = properties.HFReference;
    m_LFReference = properties.LFReference;
    m_Diffusion = properties.Diffusion;
    m_Density = properties.Density;
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::VerifyValues() {
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Must follow the minimum, whose corrected value is the lower bound here: a minimum of 20 with
    // a maximum of 15 gives 20 and 20.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    // The three room levels can cut but not boost: 500 becomes 0 and -12000 becomes -10000.
    m_Room = std::max(std::min(m_Room, 0), -10000);
    m_RoomHF = std::max(std::min(m_RoomHF, 0), -10000);
    m_RoomLF = std::max(std::min(m_RoomLF, 0), -10000);
    m_DecayTime = Clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = Clamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = Clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = Clamp(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = Clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = Clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_HFReference = Clamp(m_HFReference, 1000.0f, 20000.0f);
    m_LFReference = Clamp(m_LFReference, 20.0f, 1000.0f);
    m_RoomRolloffFactor = Clamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = Clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = Clamp(m_Density, 0.0f, 100.0f);
}

// A zone without a game object or a transform is placed at the world's origin.
FMOD_VECTOR AudioReverbZone::WorldPosition() {
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform =
        gameObject != nullptr
            ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()))
            : nullptr;
    Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    return FMOD_VECTOR{position.x, position.y, position.z};
}

void AudioReverbZone::ChangeProperties() {
    if (m_ReverbObject == nullptr) {
        return;
    }
    FMOD_VECTOR position = WorldPosition();
    m_ReverbObject->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
    FMOD_REVERB_PROPERTIES properties = GetProperties(m_ReverbPreset);
    m_ReverbObject->setProperties(&properties);
}

// Sends place and reach alone. A change to the room is not picked up here and needs
// ChangeProperties.
void AudioReverbZone::Update() {
    // A zone whose reverb the kit refused has nothing to place.
    if (m_ReverbObject == nullptr) {
        return;
    }
    FMOD_VECTOR position = WorldPosition();
    m_ReverbObject->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::WakeAfterLoad(int mode) {
    Behaviour::WakeAfterLoad(mode);
    // Stored room fields count for the user's preset; for 0 to 26 the table's values replace what
    // was loaded.
    ApplyPresetToFields();
    ChangeProperties();
}

void AudioReverbZone::Reset() {
    Behaviour::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    ApplyPresetToFields();
}

void AudioReverbZone::AddToManager() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr) {
        return;
    }
    // A failed creation does not keep the zone off the list; Update passes over it while it has no
    // reverb.
    ActivateReverb();
    manager->AddReverbZone(*this);
}

void AudioReverbZone::ActivateReverb() {
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr) {
        return;
    }
    // A reverb kept from an earlier activation is used again. After ReleaseReverb the pointer is
    // null, so a restart makes a new one here.
    if (m_ReverbObject == nullptr) {
        FMOD_RESULT result = system->createReverb(&m_ReverbObject);
        if (result != FMOD_OK) {
            // Null is what the other methods test for, so a failure has to leave exactly that.
            m_ReverbObject = nullptr;
            LogDebugMessage(FMOD_ErrorString(result), 0, kReportFile, 102, kError, GetInstanceID());
        }
    }
    if (m_ReverbObject != nullptr) {
        m_ReverbObject->setActive(true);
    }
    ChangeProperties();
}

// The reverb is silenced, not released, which lets ActivateReverb switch the same object on later.
void AudioReverbZone::RemoveFromManager() {
    if (m_ReverbObject != nullptr) {
        m_ReverbObject->setActive(false);
    }
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr) {
        manager->RemoveReverbZone(*this);
    }
}

void AudioReverbZone::ReleaseReverb() {
    if (m_ReverbObject != nullptr) {
        m_ReverbObject->release();
        // Clearing the pointer makes a second call harmless, such as the destructor's after the
        // manager has already released the kit objects.
        m_ReverbObject = nullptr;
    }
}

// The field is a reference to a member, so VerifyValues sees and corrects the new value in place
// before it is pushed. It checks all fields, because one may bound another: SetMinDistance(20)
// with a maximum of 15 also raises the maximum to 20. With a preset of 0 to 26 a new room value is
// stored, but the reverb still gets the preset's room.
template <class T>
void AudioReverbZone::SetField(T& field, T value) {
    field = value;
    VerifyValues();
    ChangeProperties();
}

void AudioReverbZone::SetReverbPreset(int preset) {
    if (preset == m_ReverbPreset) {
        return;
    }
    // Stored without a range check, since GetProperties treats a number outside 0 to 26 as the
    // user's own room.
    m_ReverbPreset = preset;
    ApplyPresetToFields();
}

void AudioReverbZone::SetMinDistance(float value) { SetField(m_MinDistance, value); }
void AudioReverbZone::SetMaxDistance(float value) { SetField(m_MaxDistance, value); }
void AudioReverbZone::SetRoom(int value) { SetField(m_Room, value); }
void AudioReverbZone::SetRoomHF(int value) { SetField(m_RoomHF, value); }
void AudioReverbZone::SetRoomLF(int value) { SetField(m_RoomLF, value); }
void AudioReverbZone::SetDecayTime(float value) { SetField(m_DecayTime, value); }
void AudioReverbZone::SetDecayHFRatio(float value) { SetField(m_DecayHFRatio, value); }
void AudioReverbZone::SetReflections(int value) { SetField(m_Reflections, value); }
void AudioReverbZone::SetReflectionsDelay(float value) { SetField(m_ReflectionsDelay, value); }
void AudioReverbZone::SetReverbLevel(int value) { SetField(m_Reverb, value); }
void AudioReverbZone::SetReverbDelay(float value) { SetField(m_ReverbDelay, value); }
void AudioReverbZone::SetHFReference(float value) { SetField(m_HFReference, value); }
void AudioReverbZone::SetLFReference(float value) { SetField(m_LFReference, value); }
void AudioReverbZone::SetRoomRolloffFactor(float value) { SetField(m_RoomRolloffFactor, value); }
void AudioReverbZone::SetDiffusion(float value) { SetField(m_Diffusion, value); }
void AudioReverbZone::SetDensity(float value) { SetField(m_Density, value); }
