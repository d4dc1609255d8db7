/*
 * Checks the chorus filter's path from component field to kit DSP by writing through the setters
 * and reading the parameters back from the DSP. The setter passes values on unchanged, while
 * loading limits them.
 */
#include "Runtime/Audio/AudioChorusFilter.h"

#include "Runtime/Audio/Tests/AudioTestScene.h"

namespace {
class AudioChorusFilterTest : public AudioTestScene {};
}  // namespace

TEST_F(AudioChorusFilterTest, AWetMixSetByScriptReachesTheKitAsGivenAndLoadsClamped) {
    GameObject& holder = Holder("holder");
    AudioChorusFilter& chorus = Add<AudioChorusFilter>(holder);
    ASSERT_NE(nullptr, chorus.GetDSP());
    chorus.SetWetMix2(2.0f);
    float kit = 0.0f;
    chorus.GetDSP()->getParameter(2, &kit, nullptr, 0);
    EXPECT_EQ(2.0f, kit);
    EXPECT_EQ(2.0f, chorus.GetWetMix2());

    // Loaded back into itself: the stored component names its own game object.
    AudioChorusFilter& loaded = chorus;
    // Saving stores the 2.0 set above; reading it back limits it to 1.0 and must also push that
    // value to the DSP.
    Load(loaded, Save(chorus));
    EXPECT_EQ(1.0f, loaded.GetWetMix2());
    loaded.GetDSP()->getParameter(2, &kit, nullptr, 0);
    EXPECT_EQ(1.0f, kit);
}

TEST_F(AudioChorusFilterTest, EveryFieldFeedsItsKitParameter) {
    AudioChorusFilter& chorus = Add<AudioChorusFilter>(Holder("holder"));
    chorus.SetDryMix(0.1f);
    chorus.SetWetMix1(0.2f);
    chorus.SetWetMix2(0.3f);
    chorus.SetWetMix3(0.4f);
    chorus.SetDelay(50.0f);
    chorus.SetRate(2.0f);
    chorus.SetDepth(0.7f);
    chorus.SetFeedBack(0.8f);
    // Ordered by kit parameter index. All eight values differ, so two swapped parameters would
    // fail.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 50.0f, 2.0f, 0.7f, 0.8f};
    for (int i = 0; i < 8; ++i) {
        float kit = 0.0f;
        chorus.GetDSP()->getParameter(i, &kit, nullptr, 0);
        EXPECT_FLOAT_EQ(expected[i], kit) << i;
    }
}
