/*
 * Checks how a listener passes its position and velocity to the kit and how the filters on its
 * object shape the final mix. Position tests move the transform, run the manager's Update or
 * FixedUpdate by hand and read listener 0 back from the kit; the test clock supplies the time step
 * for velocities. Filter tests compare RMS levels of a tone, as the filters act on everything that
 * is heard. The kit keeps listener 0 between updates, so a test that loops over cases has to reset
 * it.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/Tests/AudioTestScene.h"

namespace {

constexpr int kRigidbodyID = 54;

class AudioListenerTest : public AudioTestScene {
protected:
    FMOD_VECTOR KitPosition() {
        FMOD_VECTOR position = {};
        Manager().GetFMODSystem()->get3DListenerAttributes(0, &position, nullptr, nullptr, nullptr);
        return position;
    }
    FMOD_VECTOR KitVelocity() {
        FMOD_VECTOR velocity = {};
        Manager().GetFMODSystem()->get3DListenerAttributes(0, nullptr, &velocity, nullptr, nullptr);
        return velocity;
    }
    static constexpr FMOD_VECTOR kOrigin = {0, 0, 0};
};

}  // namespace

TEST_F(AudioListenerTest, ARigidBodyOnTheObjectOrAnAncestorMovesTheUpdateToTheFixedStep) {
    struct Case {
        bool bodyOnSelf;
        bool bodyOnParent;
        int mode;
    };
    // Mode 2 sends the position in Update and mode 1 in FixedUpdate. With a body on either object,
    // x must therefore still be 0 after Update and become 4 only after FixedUpdate.
    const Case cases[] = {{false, false, 2}, {true, false, 1}, {false, true, 1}};
    for (const Case& c : cases) {
        GameObject& parent = Make("parent");
        GameObject& ear = Make("ear");
        TransformOf(ear).SetParent(&TransformOf(parent));
        if (c.bodyOnParent) AddComponent(parent, kRigidbodyID, nullptr, nullptr);
        if (c.bodyOnSelf) AddComponent(ear, kRigidbodyID, nullptr, nullptr);
        AudioListener& listener = Add<AudioListener>(ear);
        // Moved after the listener was added, so the kit can learn of x = 4 only from the updates
        // that follow.
        TransformOf(ear).SetPosition(Vector3f(4, 5, 6));
        Manager().Update();
        EXPECT_FLOAT_EQ(c.mode == 2 ? 4.0f : 0.0f, KitPosition().x) << c.mode;
        Manager().FixedUpdate();
        EXPECT_FLOAT_EQ(4.0f, KitPosition().x);
        EXPECT_EQ(c.mode, listener.GetVelocityUpdateMode());
        DestroyObjectWithChecks(&parent);
        // The kit would otherwise still hold x = 4 from this case, and the next one, which expects
        // 0 after Update, would fail.
        Manager().GetFMODSystem()->set3DListenerAttributes(0, &kOrigin, &kOrigin, nullptr, nullptr);
    }
}

// Damaged data whose load-time repair has not run: the walk up for a body ends all the same.
TEST_F(AudioListenerTest, TheWalkUpForARigidBodyEndsOnAParentChainThatLoops) {
    GameObject& parent = Make("parent");
    GameObject& ear = Make("ear");
    TransformOf(ear).SetParent(&TransformOf(parent));
    // Closes the loop: ear leads to parent and parent back to ear. With no body on either, the
    // walk has to stop by itself and answer 2.
    TransformOf(parent).SetParentInternal(&TransformOf(ear));
    EXPECT_EQ(2, ResolveVelocityUpdateMode(ear));
    // The loop is opened again so that destruction meets an ordinary tree.
    TransformOf(parent).SetParentInternal(nullptr);
    DestroyObjectWithChecks(&parent);
}

TEST_F(AudioListenerTest, TheFirstUpdateAfterEnablingReportsNoVelocityAndLaterOnesTheMove) {
    time->SetTime(1.0);
    GameObject& ear = Make("ear");
    TransformOf(ear).SetPosition(Vector3f(10, 0, 0));
    AudioListener& listener = Add<AudioListener>(ear);
    // The listener goes off at x = 10 and on again at x = 20. A velocity measured across that gap
    // would be 10 units over 0.5 seconds, a jump that nobody should hear.
    listener.SetEnabled(false);
    TransformOf(ear).SetPosition(Vector3f(20, 0, 0));
    listener.SetEnabled(true);
    time->SetTime(1.5);
    Manager().Update();
    EXPECT_FLOAT_EQ(20.0f, KitPosition().x);
    EXPECT_FLOAT_EQ(0.0f, KitVelocity().x);
    TransformOf(ear).SetPosition(Vector3f(21, 0, 0));
    time->SetTime(2.0);
    Manager().Update();
    // One unit, from 20 to 21, in the 0.5 seconds from 1.5 to 2.0 makes a speed of 2.
    EXPECT_FLOAT_EQ(2.0f, KitVelocity().x);
    // A frame without time: no speed, and nothing infinite for the kit.
    TransformOf(ear).SetPosition(Vector3f(25, 0, 0));
    time->SetTime(2.0);
    Manager().Update();
    EXPECT_FLOAT_EQ(0.0f, KitVelocity().x);
    // The position still goes through in a frame whose speed is reported as zero.
    EXPECT_FLOAT_EQ(25.0f, KitPosition().x);
}

TEST_F(AudioListenerTest, AFilterAddedWhilePlayingJoinsTheMasterGroupAtOnce) {
    PlayTone(5000.0f);
    float plain = Rms(Left(8));
    GameObject& ear = Make("ear");
    Add<AudioListener>(ear);
    AudioLowPassFilter& lowPass = Add<AudioLowPassFilter>(ear);
    lowPass.SetCutoffFrequency(500.0f);
    // No manager update runs between adding the filter and this mix, so joining the group cannot
    // wait for one.
    EXPECT_LT(Rms(Left(8)), 0.05f * plain);
}

TEST_F(AudioListenerTest, WithTwoListenersTheLastUpdatedWins) {
    GameObject& first = Make("first");
    GameObject& second = Make("second");
    TransformOf(first).SetPosition(Vector3f(1, 0, 0));
    TransformOf(second).SetPosition(Vector3f(2, 0, 0));
    Add<AudioListener>(first);
    Add<AudioListener>(second);
    Manager().Update();
    // Both listeners write to the kit's listener 0 in the order they were added, so the second
    // overwrites the first. The first still remembers its own position, 1.
    EXPECT_FLOAT_EQ(2.0f, KitPosition().x);
    EXPECT_FLOAT_EQ(1.0f, Manager().GetFirstListener()->GetLastPosition().x);
}

TEST_F(AudioListenerTest, TheListenersFiltersAreReleasedAndRestoredWithTheKit) {
    PlayTone(5000.0f);
    float plain = Rms(Left(8));
    GameObject& ear = Make("ear");
    AudioListener& listener = Add<AudioListener>(ear);
    AudioLowPassFilter& lowPass = Add<AudioLowPassFilter>(ear);
    lowPass.SetCutoffFrequency(500.0f);
    listener.ReleaseFilterDSPs();
    EXPECT_EQ(nullptr, lowPass.GetDSP());
    EXPECT_NEAR(plain, Rms(Left(8)), 1e-3f * plain);
    // Builds the DSP anew. The cutoff was kept in the filter, so nobody has to set it again.
    listener.ApplyFilters();
    ASSERT_NE(nullptr, lowPass.GetDSP());
    EXPECT_LT(Rms(Left(8)), 0.05f * plain);
}

TEST_F(AudioListenerTest, ARestartOfTheKitPutsTheListenersFiltersBackWithTheirParameters) {
    GameObject& ear = Make("ear");
    Add<AudioListener>(ear);
    AudioLowPassFilter& lowPass = Add<AudioLowPassFilter>(ear);
    lowPass.SetCutoffFrequency(500.0f);
    Manager().RestartAudioKit();
    ASSERT_NE(nullptr, lowPass.GetDSP());
    float cutoff = 0.0f;
    lowPass.GetDSP()->getParameter(0, &cutoff, nullptr, 0);
    EXPECT_FLOAT_EQ(500.0f, cutoff);
    // The tone starts only after the restart, because channels do not survive one. No unfiltered
    // level is measured here, so the limit is a fixed 0.05 * 0.35 = 0.0175.
    PlayTone(5000.0f);
    EXPECT_LT(Rms(Left(8)), 0.05f * 0.35f);
}
