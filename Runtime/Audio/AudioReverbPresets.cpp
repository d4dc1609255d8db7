/*
 * Turns a fixed table of named reverb rooms into the property structs that FMOD takes, and hands
 * them out by preset number. ToProperties converts one row, and the first call of
 * GetReverbPresetProperties converts the whole table into a static array that later calls read.
 * Names come straight from the table and need no conversion. For a number outside the table the
 * two lookups answer differently: the properties are those of room 0, the name is USER.
 */
#include "Runtime/Audio/AudioReverbPresets.h"

namespace {

// The table fills its rows by position, so the order of these members is the order of the numbers
// in each row. Swapping two float members would still compile and would quietly exchange their
// values in all rooms.
struct PresetRow {
    const char* name;
    // Levels are in millibels, hundredths of a decibel: -1000 is -10 dB, a gain of 10^(-1000/2000)
    // or about 0.316, and -10000 is a gain of 0.00001.
    int room;
    int roomHF;
    int roomLF;
    // Seconds. The two ratios below scale it for high and low frequencies: GENERIC has 1.49 s x
    // 0.83, so about 1.24 s at its high reference.
    float decayTime;
    float decayHFRatio;
    float decayLFRatio;
    int reflections;
    // Both delays are in seconds, so 0.007 is 7 ms.
    float reflectionsDelay;
    int reverb;
    float reverbDelay;
    float modulationTime;
    float modulationDepth;
    // The two references are in hertz and say where the HF and LF values apply.
    float hfReference;
    float lfReference;
    float diffusion;
    float density;
};

// The 27 rooms in the order that the zones' and the reverb filter's preset numbers name them.
// Derived from OpenAL Soft's AL/efx-presets.h: every gain g (room, room HF, room LF,
// reflections, late reverb) becomes round(2000 x log10(g)) millibels, diffusion and density
// are multiplied by 100, and the times, ratios and references are taken as they are. GENERIC
// is the zones' default room. OFF is GENERIC with room and reverb at -10000, so that
// nothing of it is heard.
const PresetRow kPresets[kReverbPresetCount] = {
    {"OFF", -10000, -100, 0, 1.49f, 0.83f, 1.0f, -2602, 0.007f, -10000, 0.011f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"GENERIC", -1000, -100, 0, 1.49f, 0.83f, 1.0f, -2602, 0.007f, 200, 0.011f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"PADDEDCELL", -1000, -6000, 0, 0.17f, 0.1f, 1.0f, -1204, 0.001f, 207, 0.002f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 17.15f},
    {"ROOM", -1000, -454, 0, 0.4f, 0.83f, 1.0f, -1646, 0.002f, 53, 0.003f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 42.87f},
    {"BATHROOM", -1000, -1200, 0, 1.49f, 0.54f, 1.0f, -370, 0.007f, 1030, 0.011f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 17.15f},
    {"LIVINGROOM", -1000, -6000, 0, 0.5f, 0.1f, 1.0f, -1376, 0.003f, -1104, 0.004f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 97.66f},
    {"STONEROOM", -1000, -300, 0, 2.31f, 0.64f, 1.0f, -711, 0.012f, 83, 0.017f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"AUDITORIUM", -1000, -476, 0, 4.32f, 0.59f, 1.0f, -789, 0.02f, -289, 0.03f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"CONCERTHALL", -1000, -500, 0, 3.92f, 0.7f, 1.0f, -1230, 0.02f, -2, 0.029f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"CAVE", -1000, 0, 0, 2.91f, 1.3f, 1.0f, -602, 0.015f, -302, 0.022f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"ARENA", -1000, -698, 0, 7.24f, 0.33f, 1.0f, -1166, 0.02f, 16, 0.03f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"HANGAR", -1000, -1000, 0, 10.05f, 0.23f, 1.0f, -602, 0.02f, 198, 0.03f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"CARPETEDHALLWAY", -1000, -4000, 0, 0.3f, 0.1f, 1.0f, -1831, 0.002f, -1630, 0.03f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 42.87f},
    {"HALLWAY", -1000, -300, 0, 1.49f, 0.59f, 1.0f, -1219, 0.007f, 441, 0.011f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 36.45f},
    {"STONECORRIDOR", -1000, -237, 0, 2.7f, 0.79f, 1.0f, -1214, 0.013f, 395, 0.02f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"ALLEY", -1000, -270, 0, 1.49f, 0.86f, 1.0f, -1204, 0.007f, -4, 0.011f, 0.25f, 0.0f, 5000.0f, 250.0f, 30.0f, 100.0f},
    {"FOREST", -1000, -3300, 0, 1.49f, 0.54f, 1.0f, -2560, 0.162f, -229, 0.088f, 0.25f, 0.0f, 5000.0f, 250.0f, 30.0f, 100.0f},
    {"CITY", -1000, -800, 0, 1.49f, 0.67f, 1.0f, -2273, 0.007f, -1691, 0.011f, 0.25f, 0.0f, 5000.0f, 250.0f, 50.0f, 100.0f},
    {"MOUNTAINS", -1000, -2501, 0, 1.49f, 0.21f, 1.0f, -2781, 0.3f, -1434, 0.1f, 0.25f, 0.0f, 5000.0f, 250.0f, 27.0f, 100.0f},
    {"QUARRY", -1000, -1000, 0, 1.49f, 0.83f, 1.0f, -10000, 0.061f, 500, 0.025f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"PLAIN", -1000, -2000, 0, 1.49f, 0.5f, 1.0f, -2466, 0.179f, -1926, 0.1f, 0.25f, 0.0f, 5000.0f, 250.0f, 21.0f, 100.0f},
    {"PARKINGLOT", -1000, 0, 0, 1.65f, 1.5f, 1.0f, -1363, 0.008f, -1153, 0.012f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f},
    {"SEWERPIPE", -1000, -1000, 0, 2.81f, 0.14f, 1.0f, 429, 0.014f, 1023, 0.021f, 0.25f, 0.0f, 5000.0f, 250.0f, 80.0f, 30.71f},
    {"UNDERWATER", -1000, -4000, 0, 1.49f, 0.1f, 1.0f, -449, 0.007f, 1700, 0.011f, 1.18f, 0.348f, 5000.0f, 250.0f, 100.0f, 36.45f},
    {"DRUGGED", -1000, 0, 0, 8.39f, 1.39f, 1.0f, -115, 0.002f, 985, 0.03f, 0.25f, 1.0f, 5000.0f, 250.0f, 50.0f, 42.87f},
    {"DIZZY", -1000, -400, 0, 17.23f, 0.56f, 1.0f, -1713, 0.02f, -613, 0.03f, 0.81f, 0.31f, 5000.0f, 250.0f, 60.0f, 36.45f},
    {"PSYCHOTIC", -1000, -151, 0, 7.56f, 0.91f, 1.0f, -626, 0.02f, 774, 0.03f, 4.0f, 1.0f, 5000.0f, 250.0f, 50.0f, 6.25f}
};

// Reads the row without a range check, so the index must be 0 to 26; the loop that builds the
// table keeps to that.
FMOD_REVERB_PROPERTIES ToProperties(int index) {
    const PresetRow& row = kPresets[index];
    // Members that are not assigned below stay zero.
    FMOD_REVERB_PROPERTIES properties = {};
    // The environment number runs one behind the preset number: OFF (0) gives -1, GENERIC (1)
    // gives 0 and PSYCHOTIC (26) gives 25.
    properties.Environment = index - 1;
    // A fraction here but a percentage in Diffusion below: ALLEY's 30 becomes 0.3 here and stays
    // 30 there.
    properties.EnvDiffusion = row.diffusion / 100.0f;
    properties.Room = row.room;
    properties.RoomHF = row.roomHF;
    properties.RoomLF = row.roomLF;
    properties.DecayTime = row.decayTime;
    properties.DecayHFRatio = row.decayHFRatio;
    properties.DecayLFRatio = row.decayLFRatio;
    properties.Reflections = row.reflections;
    properties.ReflectionsDelay = row.reflectionsDelay;
    properties.Reverb = row.reverb;
    properties.ReverbDelay = row.reverbDelay;
    properties.ModulationTime = row.modulationTime;
    properties.ModulationDepth = row.modulationDepth;
    properties.HFReference = row.hfReference;
    properties.LFReference = row.lfReference;
    properties.Diffusion = row.diffusion;
    properties.Density = row.density;
    return properties;
}

}  // namespace

const FMOD_REVERB_PROPERTIES& GetReverbPresetProperties(int index) {
    // The lambda runs once, at the first call, and the language makes other threads wait for it to
    // finish. Its array is static too, so the references handed out stay valid while the program
    // runs.
    static const FMOD_REVERB_PROPERTIES* table = [] {
        static FMOD_REVERB_PROPERTIES built[kReverbPresetCount];
        for (int i = 0; i < kReverbPresetCount; ++i) {
            built[i] = ToProperties(i);
        }
        return built;
    }();
    return table[index >= 0 && index < kReverbPresetCount ? index : 0];
}

const char* GetReverbPresetName(int index) {
    return index >= 0 && index < kReverbPresetCount ? kPresets[index].name : "USER";
}
