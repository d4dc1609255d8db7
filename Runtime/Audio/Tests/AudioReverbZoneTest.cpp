/*
 * Drives reverb zones through presets, setters, loading, disabling, kit failure and kit restart,
 * and compares the zone's fields with the properties its kit reverb reports. The two are checked
 * apart because a field can change before the kit hears of it. One test goes further and listens:
 * it measures how far the mixed output strays from a plain tone with the listener outside and then
 * inside a zone.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Audio/Tests/AudioTestScene.h"

namespace {

class AudioReverbZoneTest : public AudioTestScene {
protected:
    static bool Active(FMOD::Reverb* reverb) {
        bool active = false;
        reverb->getActive(&active);
        return active;
    }
    // Joins the two 32-bit halves. The high half is widened before the shift, since shifting a
    // 32-bit value by 32 is undefined.
    uint64_t Clock() {
        unsigned int high = 0;
        unsigned int low = 0;
        Manager().GetFMODSystem()->getDSPClock(&high, &low);
        return (static_cast<uint64_t>(high) << 32) | low;
    }
    // The mean distance of the next blocks from the tone as it was played at start.
    double DeviationFromTone(uint64_t start) {
        // The clock is read before the blocks are fetched, so that sample i lines up with tone
        // position at + i. The modulo repeats the tone as a loop.
        uint64_t at = Clock() - start;
        std::vector<float> left = Left(8);
        double sum = 0.0;
        for (size_t i = 0; i < left.size(); ++i) {
            sum += std::fabs(left[i] - tone[(at + i) % tone.size()]);
        }
        return sum / static_cast<double>(left.size());
    }
    static FMOD_REVERB_PROPERTIES KitProperties(AudioReverbZone& zone) {
        FMOD_REVERB_PROPERTIES properties = {};
        zone.GetReverb()->getProperties(&properties);
        return properties;
    }
};

}  // namespace

TEST_F(AudioReverbZoneTest, ANewZoneHoldsTheGenericRoom) {
    AudioReverbZone& zone = Add<AudioReverbZone>(Make("zone"));
    EXPECT_EQ(1, zone.GetReverbPreset());
    EXPECT_EQ(-1000, zone.GetRoom());
    EXPECT_EQ(-100, zone.GetRoomHF());
    EXPECT_FLOAT_EQ(1.49f, zone.GetDecayTime());
    EXPECT_EQ(-2602, zone.GetReflections());
    EXPECT_EQ(200, zone.GetReverbLevel());
    EXPECT_FLOAT_EQ(10.0f, zone.GetMinDistance());
    EXPECT_FLOAT_EQ(15.0f, zone.GetMaxDistance());
    ASSERT_NE(nullptr, zone.GetReverb());
    EXPECT_TRUE(Active(zone.GetReverb()));
    EXPECT_EQ(-1000, KitProperties(zone).Room);
}

TEST_F(AudioReverbZoneTest, AUserZoneKeepsItsFieldsOnLoadButLosesItsRoomRolloff) {
    AudioReverbZone& zone = Add<AudioReverbZone>(Make("zone"));
    zone.SetReverbPreset(kReverbPresetUser);
    zone.SetRoom(-3000);
    zone.SetDecayTime(7.5f);
    zone.SetRoomRolloffFactor(4.0f);
    EXPECT_FLOAT_EQ(4.0f, zone.GetRoomRolloffFactor());
    // Loaded back into itself: the stored component names its own game object.
    Load(zone, Save(zone));
    EXPECT_EQ(-3000, zone.GetRoom());
    EXPECT_FLOAT_EQ(7.5f, zone.GetDecayTime());
    EXPECT_FLOAT_EQ(0.0f, zone.GetRoomRolloffFactor());
    EXPECT_EQ(-3000, KitProperties(zone).Room);
}

TEST_F(AudioReverbZoneTest, ScriptSettersVerifyTheirValues) {
    AudioReverbZone& zone = Add<AudioReverbZone>(Make("zone"));
    // The minimum is still the default 10, so a maximum of 4 is raised to 10. This check has to
    // come before the minimum is changed.
    zone.SetMaxDistance(4.0f);
    EXPECT_FLOAT_EQ(10.0f, zone.GetMaxDistance());
    zone.SetMinDistance(-2.0f);
    EXPECT_FLOAT_EQ(0.0f, zone.GetMinDistance());
    zone.SetRoom(500);
    EXPECT_EQ(0, zone.GetRoom());
    zone.SetRoomLF(-20000);
    EXPECT_EQ(-10000, zone.GetRoomLF());
    zone.SetHFReference(100.0f);
    EXPECT_FLOAT_EQ(1000.0f, zone.GetHFReference());
    zone.SetReflectionsDelay(1.0f);
    EXPECT_FLOAT_EQ(0.3f, zone.GetReflectionsDelay());
    // The kit must hold the corrected distances, 0 and 10, not the -2 and 4 that were passed in.
    FMOD_VECTOR position = {};
    float minimum = -1.0f;
    float maximum = -1.0f;
    zone.GetReverb()->get3DAttributes(&position, &minimum, &maximum);
    EXPECT_FLOAT_EQ(0.0f, minimum);
    EXPECT_FLOAT_EQ(10.0f, maximum);
}

TEST_F(AudioReverbZoneTest, APresetSetByScriptChangesTheFieldsAtOnceAndTheKitAtTheNextChange) {
    AudioReverbZone& zone = Add<AudioReverbZone>(Make("zone"));
    zone.SetReverbPreset(23);
    EXPECT_EQ(1700, zone.GetReverbLevel());
    EXPECT_EQ(-4000, zone.GetRoomHF());
    // The kit still reports GENERIC's 200 here; setting the distance below pushes the preset's
    // 1700 along with it.
    EXPECT_EQ(200, KitProperties(zone).Reverb);
    zone.SetMinDistance(2.0f);
    EXPECT_EQ(1700, KitProperties(zone).Reverb);
}

TEST_F(AudioReverbZoneTest, ADisabledZoneKeepsItsReverbInactiveAndReenablingActivatesTheSameOne) {
    GameObject& gameObject = Make("zone");
    AudioReverbZone& zone = Add<AudioReverbZone>(gameObject);
    // Kept to prove that disabling only deactivates the reverb: the same pointer must come back
    // afterwards.
    FMOD::Reverb* reverb = zone.GetReverb();
    zone.SetEnabled(false);
    EXPECT_EQ(reverb, zone.GetReverb());
    EXPECT_FALSE(Active(reverb));
    zone.SetEnabled(true);
    EXPECT_EQ(reverb, zone.GetReverb());
    EXPECT_TRUE(Active(reverb));
    // Moving the transform alone is not what the test relies on; the manager's update carries the
    // position to the kit.
    TransformOf(gameObject).SetPosition(Vector3f(3, 4, 5));
    Manager().Update();
    FMOD_VECTOR position = {};
    reverb->get3DAttributes(&position, nullptr, nullptr);
    EXPECT_FLOAT_EQ(4.0f, position.y);
}

TEST_F(AudioReverbZoneTest, TheListenerInsideAZoneHearsItsReverb) {
    // Taken before the tone starts, as the deviation is measured from this clock value.
    uint64_t start = Clock();
    PlayTone(440.0f);
    GameObject& ear = Make("ear");
    Add<AudioListener>(ear);
    GameObject& room = Make("room");
    Add<AudioReverbZone>(room);
    // At 100 units the zone is far past its default maximum of 15, so the output must match the
    // tone. At the origin it lies within the minimum of 10.
    TransformOf(room).SetPosition(Vector3f(100, 0, 0));
    Manager().Update();
    EXPECT_LT(DeviationFromTone(start), 1e-4);
    TransformOf(room).SetPosition(Vector3f(0, 0, 0));
    Manager().Update();
    EXPECT_GT(DeviationFromTone(start), 1e-2);
}

TEST_F(AudioReverbZoneTest, AKitThatRefusesReverbsGetsItsErrorLoggedAndTheZoneGoesOn) {
    // The failure is armed before the component is added, because adding it is what creates the
    // reverb.
    AudioKitTesting::FailCall("System::createReverb", FMOD_ERR_MEMORY);
    ReportRecorder reports;
    GameObject& gameObject = Make("zone");
    AudioReverbZone& zone = Add<AudioReverbZone>(gameObject);
    EXPECT_TRUE(Contains(reports.messages(), "Out of memory."));
    EXPECT_EQ(nullptr, zone.GetReverb());
    // Walks the zone through enabling, setters, waking and updating while its reverb is null; none
    // of them may depend on it.
    zone.SetEnabled(false);
    zone.SetEnabled(true);
    zone.SetMinDistance(3.0f);
    zone.WakeAfterLoad(0);
    Manager().Update();
    EXPECT_FLOAT_EQ(3.0f, zone.GetMinDistance());
}

TEST_F(AudioReverbZoneTest, ARestartOfTheKitMakesEveryZonesReverbAgain) {
    AudioReverbZone& first = Add<AudioReverbZone>(Make("first"));
    AudioReverbZone& second = Add<AudioReverbZone>(Make("second"));
    // Setting a preset does not reach the kit by itself, so finding -302 after the restart shows
    // that the new reverb was filled from the zone's fields.
    second.SetReverbPreset(9);
    Manager().RestartAudioKit();
    ASSERT_NE(nullptr, first.GetReverb());
    ASSERT_NE(nullptr, second.GetReverb());
    EXPECT_TRUE(Active(first.GetReverb()));
    EXPECT_EQ(-302, KitProperties(second).Reverb);
    Manager().Update();
}
