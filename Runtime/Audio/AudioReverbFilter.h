/*
 * Declares a reverb filter that plugs into AudioFilter through two private overrides, one that
 * refreshes the fields from the chosen preset and one that lists them for the kit. The fields are
 * the single store behind the script accessors, the serialized data and the parameters sent, so a
 * preset change shows up in the getters as well. A new setting needs a field, a default in both
 * the constructor and Reset, a range and a line in Transfer, plus an entry in CollectParameters if
 * the kit is to receive it.
 */
#pragma once

#include "Runtime/Audio/AudioFilter.h"

// The SFX reverb: a room of the kit's presets or of the filter's own levels and times.
class AudioReverbFilter : public AudioFilter {
public:
    AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 164; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;
    void Reset() override;

    // Script setters keep the value as given and push the parameters.
    float GetDryLevel() const { return m_DryLevel; }
    void SetDryLevel(float value);
    float GetRoom() const { return m_Room; }
    void SetRoom(float value);
    float GetRoomHF() const { return m_RoomHF; }
    void SetRoomHF(float value);
    float GetRoomRolloff() const { return m_RoomRolloff; }
    void SetRoomRolloff(float value);
    float GetDecayTime() const { return m_DecayTime; }
    void SetDecayTime(float value);
    float GetDecayHFRatio() const { return m_DecayHFRatio; }
    void SetDecayHFRatio(float value);
    float GetReflectionsLevel() const { return m_ReflectionsLevel; }
    void SetReflectionsLevel(float value);
    float GetReflectionsDelay() const { return m_ReflectionsDelay; }
    void SetReflectionsDelay(float value);
    float GetReverbLevel() const { return m_ReverbLevel; }
    void SetReverbLevel(float value);
    float GetReverbDelay() const { return m_ReverbDelay; }
    void SetReverbDelay(float value);
    float GetDiffusion() const { return m_Diffusion; }
    void SetDiffusion(float value);
    float GetDensity() const { return m_Density; }
    void SetDensity(float value);
    float GetHFReference() const { return m_HFReference; }
    void SetHFReference(float value);
    float GetRoomLF() const { return m_RoomLF; }
    void SetRoomLF(float value);
    float GetLFReference() const { return m_LFReference; }
    void SetLFReference(float value);
    // Gives back the number as stored, even one outside the kit's presets.
    int GetReverbPreset() const { return m_ReverbPreset; }
    // Stores the preset, copies its room into the fields and pushes the parameters.
    void SetReverbPreset(int preset);

private:
    // Fills the caller's array from index 0 and answers how many entries it wrote.
    int CollectParameters(Parameter* out) const override;
    // Copies the preset again each time it is called, so a preset number that arrived by loading,
    // without SetReverbPreset, still reaches the fields. Repeating it changes nothing further
    // while the preset stays the same.
    void PrepareParameters() override { ApplyPreset(); }
    // A kit preset (0-26) overwrites the room's levels and times; 27 (user) keeps them.
    void ApplyPreset();

    // Levels are in hundredths of a decibel, where 0 is full level and -10000 is -100 dB.
    float m_DryLevel;
    float m_Room;
    float m_RoomHF;
    float m_RoomRolloff;
    // Decay time and the two delays are in seconds, so the default reverb delay of 0.04 is 40 ms.
    float m_DecayTime;
    float m_DecayHFRatio;
    float m_ReflectionsLevel;
    float m_ReflectionsDelay;
    float m_ReverbLevel;
    float m_ReverbDelay;
    float m_Diffusion;
    float m_Density;
    // Both reference frequencies are in hertz.
    float m_HFReference;
    float m_RoomLF;
    float m_LFReference;
    int m_ReverbPreset;
};

// The order differs from that of the fields, with m_ReflectionsDelay coming after m_LFReference; a
// transfer that reads by position depends on it, and one that matches by name depends on the
// strings. Values pass through here unclamped.
template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer) {
    AudioFilter::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}
