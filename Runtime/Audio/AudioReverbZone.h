#pragma once

#include "Runtime/Audio/AudioReverbZoneEntry.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <fmod.hpp>

// A spherical 3D reverb centred on its game object: whole inside the minimum distance,
// fading out to the maximum. Its room is one of the kit's presets or its own fields.
class AudioReverbZone : public Behaviour, public AudioReverbZoneEntry {
public:
    AudioReverbZone(MemoryLabel label, ObjectCreationMode mode);
    ~AudioReverbZone() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 167; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override { VerifyValues(); }
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Called by the audio manager every frame.
    void Update() override;
    void ReleaseKitObjects() override { ReleaseReverb(); }
    // The manager's restart makes the reverb again; the zone stays where it is in the list.
    void RestoreKitObjects() override { ActivateReverb(); }

    // A preset of 0-26 gives the kit's room; any other the zone's own fields over the off room.
    FMOD_REVERB_PROPERTIES GetProperties(int preset) const;
    void ApplyPresetToFields();
    void VerifyValues();
    // Hands the place, reach and room to the reverb.
    void ChangeProperties();
    void ReleaseReverb();
    FMOD::Reverb* GetReverb() const { return m_ReverbObject; }

    // Script setters store the value, verify and push the properties.
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float value);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float value);
    int GetReverbPreset() const { return m_ReverbPreset; }
    // Stores a changed preset and copies its room into the fields; the kit hears it with the
    // next change of properties.
    void SetReverbPreset(int preset);
    int GetRoom() const { return m_Room; }
    void SetRoom(int value);
    int GetRoomHF() const { return m_RoomHF; }
    void SetRoomHF(int value);
    int GetRoomLF() const { return m_RoomLF; }
    void SetRoomLF(int value);
    float GetDecayTime() const { return m_DecayTime; }
    void SetDecayTime(float value);
    float GetDecayHFRatio() const { return m_DecayHFRatio; }
    void SetDecayHFRatio(float value);
    int GetReflections() const { return m_Reflections; }
    void SetReflections(int value);
    float GetReflectionsDelay() const { return m_ReflectionsDelay; }
    void SetReflectionsDelay(float value);
    int GetReverbLevel() const { return m_Reverb; }
    void SetReverbLevel(int value);
    float GetReverbDelay() const { return m_ReverbDelay; }
    void SetReverbDelay(float value);
    float GetHFReference() const { return m_HFReference; }
    void SetHFReference(float value);
    float GetLFReference() const { return m_LFReference; }
    void SetLFReference(float value);
    float GetRoomRolloffFactor() const { return m_RoomRolloffFactor; }
    void SetRoomRolloffFactor(float value);
    float GetDiffusion() const { return m_Diffusion; }
    void SetDiffusion(float value);
    float GetDensity() const { return m_Density; }
    void SetDensity(float value);

private:
    // Makes the reverb when there is none, switches it on and hands it the properties.
    void ActivateReverb();
    template <class T>
    void SetField(T& field, T value);
    FMOD_VECTOR WorldPosition();

    float m_MinDistance;
    float m_MaxDistance;
    int m_ReverbPreset;
    int m_Room;
    int m_RoomHF;
    int m_RoomLF;
    float m_DecayTime;
    float m_DecayHFRatio;
    int m_Reflections;
    float m_ReflectionsDelay;
    int m_Reverb;
    float m_ReverbDelay;
    float m_HFReference;
    float m_LFReference;
    float m_RoomRolloffFactor;
    float m_Diffusion;
    float m_Density;
    // m_Reverb is the reverb level, as the stored field is named.
    FMOD::Reverb* m_ReverbObject;
};

template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}
