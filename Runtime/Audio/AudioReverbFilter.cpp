/*
 * Holds the settings of a reverb effect and turns them into the numbered parameters of FMOD's SFX
 * reverb unit. A setter stores its value and then calls the inherited UpdateParameters, while
 * CollectParameters supplies the index and value pairs to send. Choosing a kit preset copies that
 * preset's room over the filter's own fields, so there is one set of values to send whether they
 * came from a preset or from a script. Range limits are applied in CheckConsistency alone, not in
 * the setters.
 */
#include "Runtime/Audio/AudioReverbFilter.h"

#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Math/FloatConversion.h"

// These defaults repeat those in Reset, so a change to one belongs in the other too. The user
// preset matters here: with it ApplyPreset returns early and the values below survive.
IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

AudioReverbFilter::AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode)
    : AudioFilter(label, mode),
      m_DryLevel(0.0f),
      m_Room(0.0f),
      m_RoomHF(0.0f),
      m_RoomRolloff(10.0f),
      m_DecayTime(1.0f),
      m_DecayHFRatio(0.5f),
      m_ReflectionsLevel(-10000.0f),
      m_ReflectionsDelay(0.0f),
      m_ReverbLevel(0.0f),
      m_ReverbDelay(0.04f),
      m_Diffusion(100.0f),
      m_Density(100.0f),
      m_HFReference(5000.0f),
      m_RoomLF(0.0f),
      m_LFReference(250.0f),
      m_ReverbPreset(kReverbPresetUser) {
    // The field is inherited, so it is assigned in the body; an initializer list can name only the
    // class's own members and its direct bases.
    m_Type = FMOD_DSP_TYPE_SFXREVERB;
}

void AudioReverbFilter::RegisterClass() {
    RegisterClassOf<AudioReverbFilter>(AudioFilter::GetClassIDStatic(), "AudioReverbFilter", false);
}

// Pulls each listed value to the nearest end of its range: a decay time of 0.05 becomes 0.1 and
// one of 25 becomes 20. Levels are in hundredths of a decibel, so -10000 means -100 dB. The preset
// number is left alone, because ApplyPreset checks it before use.
void AudioReverbFilter::CheckConsistency() {
    AudioFilter::CheckConsistency();
    m_DryLevel = Clamp(m_DryLevel, -10000.0f, 0.0f);
    m_Room = Clamp(m_Room, -10000.0f, 0.0f);
    m_RoomHF = Clamp(m_RoomHF, -10000.0f, 0.0f);
    m_RoomRolloff = Clamp(m_RoomRolloff, 0.0f, 10.0f);
    m_DecayTime = Clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = Clamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_ReflectionsLevel = Clamp(m_ReflectionsLevel, -10000.0f, 1000.0f);
    m_ReverbLevel = Clamp(m_ReverbLevel, -10000.0f, 2000.0f);
    m_ReverbDelay = Clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_Diffusion = Clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = Clamp(m_Density, 0.0f, 100.0f);
    m_HFReference = Clamp(m_HFReference, 20.0f, 20000.0f);
    m_RoomLF = Clamp(m_RoomLF, -10000.0f, 0.0f);
    m_LFReference = Clamp(m_LFReference, 20.0f, 10000.0f);
}

void AudioReverbFilter::Reset() {
    AudioFilter::Reset();
    m_DryLevel = 0.0f;
    m_Room = 0.0f;
    m_RoomHF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = 100.0f;
    m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_RoomLF = 0.0f;
    m_LFReference = 250.0f;
    m_ReverbPreset = kReverbPresetUser;
}

// Dry level, room roll-off and reflections delay are not copied, so what was set for them stays in
// force under any preset.
void AudioReverbFilter::ApplyPreset() {
    // The number is a signed int that setters and loaded data store unchecked, so both ends are
    // tested before the lookup; -1 and the user preset alike leave the fields as they are.
    if (m_ReverbPreset < 0 || m_ReverbPreset >= kReverbPresetCount) {
        return;
    }
    const FMOD_REVERB_PROPERTIES& preset = GetReverbPresetProperties(m_ReverbPreset);
    // The kit's structure keeps its levels as integers, hence the casts; its times, ratios and
    // frequencies are already floats.
    m_Room = static_cast<float>(preset.Room);
    m_RoomHF = static_cast<float>(preset.RoomHF);
    m_RoomLF = static_cast<float>(preset.RoomLF);
    m_ReflectionsLevel = static_cast<float>(preset.Reflections);
    m_ReverbLevel = static_cast<float>(preset.Reverb);
    m_DecayTime = preset.DecayTime;
    m_DecayHFRatio = preset.DecayHFRatio;
    m_ReverbDelay = preset.ReverbDelay;
    m_HFReference = preset.HFReference;
    m_LFReference = preset.LFReference;
    m_Diffusion = preset.Diffusion;
    m_Density = preset.Density;
}

// The copy has to come before the push, or the old room would be sent. Going from a kit preset to
// the user preset keeps the copied values, which gives a script a starting point to adjust.
void AudioReverbFilter::SetReverbPreset(int preset) {
    m_ReverbPreset = preset;
    ApplyPreset();
    UpdateParameters();
}

void AudioReverbFilter::SetDryLevel(float value) {
    m_DryLevel = value;
    UpdateParameters();
}

// With a kit preset selected, the next ApplyPreset replaces this value; it lasts only under the
// user preset. The same holds for the other fields that ApplyPreset writes.
void AudioReverbFilter::SetRoom(float value) {
    m_Room = value;
    UpdateParameters();
}

void AudioReverbFilter::SetRoomHF(float value) {
    m_RoomHF = value;
    UpdateParameters();
}

void AudioReverbFilter::SetRoomRolloff(float value) {
    m_RoomRolloff = value;
    UpdateParameters();
}

void AudioReverbFilter::SetDecayTime(float value) {
    m_DecayTime = value;
    UpdateParameters();
}

void AudioReverbFilter::SetDecayHFRatio(float value) {
    m_DecayHFRatio = value;
    UpdateParameters();
}

void AudioReverbFilter::SetReflectionsLevel(float value) {
    m_ReflectionsLevel = value;
    UpdateParameters();
}

void AudioReverbFilter::SetReflectionsDelay(float value) {
    m_ReflectionsDelay = value;
    UpdateParameters();
}

void AudioReverbFilter::SetReverbLevel(float value) {
    m_ReverbLevel = value;
    UpdateParameters();
}

void AudioReverbFilter::SetReverbDelay(float value) {
    m_ReverbDelay = value;
    UpdateParameters();
}

void AudioReverbFilter::SetDiffusion(float value) {
    m_Diffusion = value;
    UpdateParameters();
}

void AudioReverbFilter::SetDensity(float value) {
    m_Density = value;
    UpdateParameters();
}

void AudioReverbFilter::SetHFReference(float value) {
    m_HFReference = value;
    UpdateParameters();
}

void AudioReverbFilter::SetRoomLF(float value) {
    m_RoomLF = value;
    UpdateParameters();
}

void AudioReverbFilter::SetLFReference(float value) {
    m_LFReference = value;
    UpdateParameters();
}

// The first number of each pair is the kit's index for that SFX reverb parameter, not the field's
// position: m_DecayTime is the fifth field but goes out as 3. The caller's array needs room for 14
// entries, and the returned count must grow with any entry added.
int AudioReverbFilter::CollectParameters(Parameter* out) const {
    out[0] = Parameter{0, m_DryLevel};
    out[1] = Parameter{1, m_Room};
    out[2] = Parameter{2, m_RoomHF};
    out[3] = Parameter{3, m_DecayTime};
    out[4] = Parameter{4, m_DecayHFRatio};
    out[5] = Parameter{5, m_ReflectionsLevel};
    out[6] = Parameter{6, m_ReflectionsDelay};
    out[7] = Parameter{7, m_ReverbLevel};
    out[8] = Parameter{8, m_ReverbDelay};
    out[9] = Parameter{9, m_Diffusion};
    out[10] = Parameter{10, m_Density};
    out[11] = Parameter{11, m_HFReference};
    out[12] = Parameter{12, m_RoomLF};
    out[13] = Parameter{13, m_LFReference};
    return 14;
}
