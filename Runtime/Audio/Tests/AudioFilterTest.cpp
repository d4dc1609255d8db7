/*
 * Judges audio filters mostly by ear: a test tone is mixed with and without a filter on the object
 * that carries the listener, and the ratio of the two RMS levels shows what the filter did. Where
 * sound alone cannot tell, the tests ask the kit's DSP for its bypass flag and parameters. One
 * test leaves the kit out and compares fields before and after the consistency check. Another
 * makes the kit refuse every DSP and shows that the filters still accept calls.
 */
#include "Runtime/Audio/AudioFilter.h"

#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/Tests/AudioTestScene.h"

namespace {

class AudioFilterTest : public AudioTestScene {};

bool Bypassed(FMOD::DSP* dsp) {
    bool bypass = false;
    dsp->getBypass(&bypass);
    return bypass;
}

float KitParameter(AudioFilter& filter, int index) {
    // Starts at a value that no test expects, so a failed read cannot pass for a real parameter.
    float value = -1.0f;
    EXPECT_EQ(FMOD_OK, filter.GetDSP()->getParameter(index, &value, nullptr, 0));
    return value;
}

}  // namespace

TEST_F(AudioFilterTest, OnTheListenersObjectALowPassCutsAHighToneAndAHighPassALowOne) {
    struct Case {
        bool lowPass;
        float toneHz;
        float cutoff;
        float highestRatio;
    };
    // The first tone lies ten times above its 500 Hz cutoff and must fall below 5% of its level;
    // the second lies fifty times below its 5000 Hz cutoff and must fall below 1%.
    const Case cases[] = {{true, 5000.0f, 500.0f, 0.05f}, {false, 100.0f, 5000.0f, 0.01f}};
    for (const Case& c : cases) {
        FMOD::Channel* channel = PlayTone(c.toneHz);
        // Measured before the listener and the filter exist, so that the ratio does not depend on
        // how loud the tone itself is.
        float plain = Rms(Left(8));
        GameObject& ear = Make("ear");
        Add<AudioListener>(ear);
        if (c.lowPass) {
            Add<AudioLowPassFilter>(ear).SetCutoffFrequency(c.cutoff);
        } else {
            Add<AudioHighPassFilter>(ear).SetCutoffFrequency(c.cutoff);
        }
        float filtered = Rms(Left(8));
        EXPECT_LT(filtered / plain, c.highestRatio) << c.toneHz;
        // Both the filter and the tone have to go before the next case, whose plain level would
        // otherwise contain them.
        DestroyObjectWithChecks(&ear);
        channel->stop();
    }
}

TEST_F(AudioFilterTest, ADisabledFilterLeavesTheToneAsItWasAndEnablingItSwitchesTheBypassOff) {
    PlayTone(5000.0f);
    float plain = Rms(Left(8));
    GameObject& ear = Make("ear");
    Add<AudioListener>(ear);
    AudioLowPassFilter& lowPass = Add<AudioLowPassFilter>(ear);
    // Set while the filter is enabled and not touched again: the drop at the end shows that the
    // cutoff outlives disabling.
    lowPass.SetCutoffFrequency(500.0f);
    lowPass.SetEnabled(false);
    // Disabling keeps the DSP and only bypasses it. The assertion also guards the dereference in
    // Bypassed.
    ASSERT_NE(nullptr, lowPass.GetDSP());
    EXPECT_TRUE(Bypassed(lowPass.GetDSP()));
    EXPECT_NEAR(plain, Rms(Left(8)), 1e-3f * plain);
    lowPass.SetEnabled(true);
    EXPECT_FALSE(Bypassed(lowPass.GetDSP()));
    EXPECT_LT(Rms(Left(8)), 0.05f * plain);
}

TEST_F(AudioFilterTest, AFilterAddedWhileDisabledMakesItsDSPBypassed) {
    GameObject& holder = Holder("holder", false);
    AudioEchoFilter& echo = Add<AudioEchoFilter>(holder);
    echo.SetEnabled(false);
    holder.Activate();
    // The DSP is asked for while the filter is disabled, so its bypass must be set on creation; no
    // later change of state does it.
    FMOD::DSP* dsp = echo.GetOrCreateDSP();
    ASSERT_NE(nullptr, dsp);
    EXPECT_TRUE(Bypassed(dsp));
    echo.SetEnabled(true);
    // Enabling has to reuse the DSP it finds. A second one would leave this pointer stale.
    EXPECT_EQ(dsp, echo.GetDSP());
    EXPECT_FALSE(Bypassed(dsp));
    // No setter ran on this filter, so these are its starting values as they arrived in the kit.
    EXPECT_FLOAT_EQ(500.0f, KitParameter(echo, 0));
    EXPECT_FLOAT_EQ(1.0f, KitParameter(echo, 3));
}

TEST_F(AudioFilterTest, ConsistencyClampsEveryFieldToItsRange) {
    GameObject& holder = Holder("holder");
    AudioChorusFilter& chorus = Add<AudioChorusFilter>(holder);
    AudioEchoFilter& echo = Add<AudioEchoFilter>(holder);
    AudioHighPassFilter& highPass = Add<AudioHighPassFilter>(holder);
    AudioLowPassFilter& lowPass = Add<AudioLowPassFilter>(holder);
    AudioDistortionFilter& distortion = Add<AudioDistortionFilter>(holder);
    AudioReverbFilter& reverb = Add<AudioReverbFilter>(holder);
    // Except for the reflections delay, each value lies beyond one end of its field's range, and
    // the table below names the end it must be moved to. For example, a rate of 30 becomes 20 and
    // an echo delay of 1 becomes 10.
    chorus.SetDelay(0.0f);
    chorus.SetRate(30.0f);
    chorus.SetWetMix3(-1.0f);
    echo.SetDelay(1);
    echo.SetDecayRatio(3.0f);
    highPass.SetHighpassResonanceQ(20.0f);
    lowPass.SetCutoffFrequency(5.0f);
    distortion.SetDistortionLevel(2.0f);
    reverb.SetDecayTime(50.0f);
    reverb.SetRoomRolloff(-1.0f);
    reverb.SetHFReference(10.0f);
    reverb.SetLFReference(20000.0f);
    reverb.SetReflectionsDelay(9.0f);
    for (AudioFilter* filter : std::vector<AudioFilter*>{&chorus, &echo, &highPass, &lowPass, &distortion, &reverb}) {
        filter->CheckConsistency();
    }
    struct Expected {
        float value;
        float want;
    };
    // The getters run while this table is built, so it has to stay behind the loop that checks
    // consistency.
    const Expected cases[] = {
        {chorus.GetDelay(), 0.1f},
        {chorus.GetRate(), 20.0f},
        {chorus.GetWetMix3(), 0.0f},
        {static_cast<float>(echo.GetDelay()), 10.0f},
        {echo.GetDecayRatio(), 1.0f},
        {highPass.GetHighpassResonanceQ(), 10.0f},
        {lowPass.GetCutoffFrequency(), 10.0f},
        {distortion.GetDistortionLevel(), 1.0f},
        {reverb.GetDecayTime(), 20.0f},
        {reverb.GetRoomRolloff(), 0.0f},
        {reverb.GetHFReference(), 20.0f},
        {reverb.GetLFReference(), 10000.0f},
        // The reflections delay has no range of its own.
        {reverb.GetReflectionsDelay(), 9.0f},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        EXPECT_FLOAT_EQ(cases[i].want, cases[i].value) << i;
    }
}

TEST_F(AudioFilterTest, AKitThatRefusesDSPsGetsItsErrorLoggedAndNothingBreaks) {
    // Set before any filter is added, so that neither filter ever gets a DSP.
    AudioKitTesting::FailCall("System::createDSPByType", FMOD_ERR_MEMORY);
    ReportRecorder reports;
    PlayTone(440.0f);
    float plain = Rms(Left(4));
    GameObject& ear = Make("ear");
    Add<AudioListener>(ear);
    AudioLowPassFilter& lowPass = Add<AudioLowPassFilter>(ear);
    AudioChorusFilter& chorus = Add<AudioChorusFilter>(ear);
    EXPECT_TRUE(Contains(reports.messages(), "Out of memory."));
    EXPECT_EQ(nullptr, lowPass.GetDSP());
    EXPECT_EQ(nullptr, chorus.GetDSP());
    // From here on the calls meet filters without a DSP. They must get through, and the level
    // measured at the end must still be the plain one to within 1%.
    lowPass.SetEnabled(false);
    lowPass.SetEnabled(true);
    chorus.SetWetMix1(1.0f);
    lowPass.UpdateParameters();
    Manager().Update();
    EXPECT_NEAR(plain, Rms(Left(4)), 1e-2f * plain);
}
