/*
 * Checks that a reverb filter on a kit preset sends the preset's room to its DSP, and that the
 * preset table holds the expected names and numbers. The filter test compares two sides that may
 * differ: the getters show the stored fields, and the DSP parameters show what was last pushed.
 * The table test needs no scene.
 */
#include "Runtime/Audio/AudioReverbFilter.h"

#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Audio/Tests/AudioTestScene.h"

namespace {

class AudioReverbFilterTest : public AudioTestScene {};

// Reads the value the DSP holds now, not the filter's field. It stays 0 if the call does not fill
// it in.
float ReverbKitParameter(AudioFilter& filter, int index) {
    float value = 0.0f;
    filter.GetDSP()->getParameter(index, &value, nullptr, 0);
    return value;
}

}  // namespace

TEST_F(AudioReverbFilterTest, AKitPresetPushesItsRoomWhateverTheStoredFields) {
    AudioReverbFilter& reverb = Add<AudioReverbFilter>(Holder("holder"));
    reverb.SetRoom(-5000.0f);
    reverb.SetDryLevel(-300.0f);
    reverb.SetRoomRolloff(4.0f);
    reverb.SetReflectionsDelay(0.2f);
    EXPECT_FLOAT_EQ(-5000.0f, ReverbKitParameter(reverb, 1));
    // Preset 1 is the table's GENERIC row, so the room goes from -5000 to -1000 in the field and
    // in the DSP alike.
    reverb.SetReverbPreset(1);
    EXPECT_FLOAT_EQ(-1000.0f, reverb.GetRoom());
    EXPECT_FLOAT_EQ(-1000.0f, ReverbKitParameter(reverb, 1));
    EXPECT_FLOAT_EQ(100.0f, ReverbKitParameter(reverb, 10));
    EXPECT_FLOAT_EQ(1.49f, ReverbKitParameter(reverb, 3));
    // The dry level, roll-off and reflections delay are the filter's own.
    EXPECT_FLOAT_EQ(-300.0f, ReverbKitParameter(reverb, 0));
    EXPECT_FLOAT_EQ(0.2f, ReverbKitParameter(reverb, 6));
    EXPECT_FLOAT_EQ(4.0f, reverb.GetRoomRolloff());
    // A stored room is overwritten again at the next push.
    reverb.SetRoom(-7000.0f);
    EXPECT_FLOAT_EQ(-1000.0f, ReverbKitParameter(reverb, 1));
    reverb.SetReverbPreset(kReverbPresetUser);
    // Set again after the switch, because on the user preset the stored room is what gets pushed.
    reverb.SetRoom(-7000.0f);
    EXPECT_FLOAT_EQ(-7000.0f, ReverbKitParameter(reverb, 1));
}

TEST(AudioReverbPresetsTest, TheTableRunsFromOffToPsychoticWithGenericAsTheZoneDefault) {
    struct Case {
        int index;
        const char* name;
        int room;
        int reverb;
    };
    // Both ends of the table are covered, so a row added or lost in between shifts a later name
    // and fails.
    const Case cases[] = {{0, "OFF", -10000, -10000},   {1, "GENERIC", -1000, 200},  {2, "PADDEDCELL", -1000, 207},
                          {12, "CARPETEDHALLWAY", -1000, -1630}, {23, "UNDERWATER", -1000, 1700},
                          {26, "PSYCHOTIC", -1000, 774}};
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, GetReverbPresetName(c.index));
        EXPECT_EQ(c.room, GetReverbPresetProperties(c.index).Room) << c.name;
        EXPECT_EQ(c.reverb, GetReverbPresetProperties(c.index).Reverb) << c.name;
    }
    const FMOD_REVERB_PROPERTIES& generic = GetReverbPresetProperties(1);
    EXPECT_EQ(-100, generic.RoomHF);
    EXPECT_EQ(-2602, generic.Reflections);
    EXPECT_FLOAT_EQ(0.007f, generic.ReflectionsDelay);
    EXPECT_FLOAT_EQ(0.011f, generic.ReverbDelay);
    EXPECT_FLOAT_EQ(0.83f, generic.DecayHFRatio);
}
