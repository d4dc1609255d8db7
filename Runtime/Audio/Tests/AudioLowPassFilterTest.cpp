/*
 * Checks the custom curve of the low-pass filter: how data of class version 2 is converted on
 * load, and how an empty curve is filled from the cutoff. Old data is made by writing a type tree
 * marked as version 2 and reading it back into a live filter. The conversion then waits for
 * WakeAfterLoad, which takes the reach of the audio source on the same object.
 */
#include "Runtime/Audio/AudioLowPassFilter.h"

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Tests/AudioTestScene.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/Tests/TypeTreeWriter.h"

namespace {

class AudioLowPassFilterTest : public AudioTestScene {
protected:
    // The filter read from data of class version 2 with one curve key at time 10.
    AudioLowPassFilter& ReadVersion2(GameObject& gameObject) {
        AudioLowPassFilter& filter = Add<AudioLowPassFilter>(gameObject);
        TypeTree tree;
        BuildTypeTree(filter, tree, 0);
        // The tree is built from the current filter and only its version is changed, which is what
        // makes the reader treat the data as old.
        tree.m_Version = 2;
        // Two keys are counted, but only key 1 gets a time and a value here; it is the one the
        // test looks at.
        dynamic_array<uint8_t> bytes = TypeTreeWriter()
                                           .SetFloat("m_CutoffFrequency", 5000.0)
                                           .SetFloat("m_LowpassResonanceQ", 1.0)
                                           .SetCount("lowpassLevelCustomCurve.m_Curve", 2)
                                           .SetFloat("lowpassLevelCustomCurve.m_Curve[1].time", 10.0)
                                           .SetFloat("lowpassLevelCustomCurve.m_Curve[1].value", 1.0)
                                           .Write(tree);
        MemoryCacheReader input(bytes);
        SafeBinaryRead reader;
        reader.InitRead(input, 0, bytes.size(), tree);
        filter.VirtualRedirectTransfer(reader);
        reader.End();
        // The written data names no game object.
        filter.SetGameObjectInternal(&gameObject);
        return filter;
    }
};

}  // namespace

TEST_F(AudioLowPassFilterTest, AVersion2CurveIsRescaledByTheSourcesReachOnce) {
    struct Case {
        float maxDistance;
        // Time of key 1 after the conversion: 10 / 20 = 0.5 for a reach of 20. A reach of 0 cannot
        // divide, so the time stays 10.
        float keyTime;
    };
    // A source that reaches nowhere leaves the curve as it was.
    const Case cases[] = {{20.0f, 0.5f}, {0.0f, 10.0f}};
    for (const Case& c : cases) {
        GameObject& speaker = Make("speaker");
        Add<AudioSource>(speaker).SetMaxDistance(c.maxDistance);
        AudioLowPassFilter& filter = ReadVersion2(speaker);
        EXPECT_TRUE(filter.NeedsCurveConversion());
        filter.WakeAfterLoad(0);
        // The request is cleared even when the reach was 0 and nothing was rescaled.
        EXPECT_FALSE(filter.NeedsCurveConversion());
        // An animated cutoff wakes the filter every frame; the curve stays.
        filter.WakeAfterLoad(0);
        // Another conversion would show in the key: 0.5 / 20 = 0.025 instead of 0.5.
        filter.WakeAfterLoad(0);
        ASSERT_EQ(2, filter.GetCustomLowpassLevelCurve().GetKeyCount());
        EXPECT_FLOAT_EQ(c.keyTime, filter.GetCustomLowpassLevelCurve().GetKey(1).time) << c.maxDistance;
    }
}

TEST_F(AudioLowPassFilterTest, AnEmptyCurveGetsTheKeyOfItsCutoffAndResetRestoresTheDefaults) {
    AudioLowPassFilter& filter = Add<AudioLowPassFilter>(Holder("holder"));
    // An empty range of keys empties the curve, which the consistency check then has to fill.
    filter.GetCustomLowpassLevelCurve().Assign(nullptr, nullptr);
    filter.SetCutoffFrequency(11000.0f);
    filter.CheckConsistency();
    ASSERT_EQ(1, filter.GetCustomLowpassLevelCurve().GetKeyCount());
    // The key's value is 1 - cutoff / 22000, so 11000 gives 0.5.
    EXPECT_FLOAT_EQ(0.5f, filter.GetCustomLowpassLevelCurve().GetKey(0).value);
    filter.Reset();
    EXPECT_FLOAT_EQ(5000.0f, filter.GetCutoffFrequency());
    ASSERT_EQ(1, filter.GetCustomLowpassLevelCurve().GetKeyCount());
    // The same formula for the default cutoff of 5000 gives about 0.773, so Reset has to renew the
    // key along with the cutoff.
    EXPECT_NEAR(1.0f - 5000.0f / 22000.0f, filter.GetCustomLowpassLevelCurve().GetKey(0).value, 1e-6f);
}
