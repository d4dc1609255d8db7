/*
 * Drives the managed stereo settings and checks them against the journal of system calls and the
 * separation reported per camera. The fixture resets the stereo settings before and after each
 * test, since they outlive it, and installs a screen manager and platform services in between.
 */
#include "PlatformDependent/TALO13Player/ScreenManagerTALO.h"
#include "PlatformDependent/TALO13Player/TALOPlatformServices.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/Tests/FixedScreenHost.h"

#include <koraopenapi/KoraJournal.h>

namespace {

class Stereo3dBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        ResetStereo3DSettings();
        SetScreenManager(&screen);
        InstallTALOPlatformServices();
        // Calls made while setting up are dropped, so the journal starts empty for the test.
        KoraJournal::clear();
    }
    void TearDown() override {
        SetPlatformServices(nullptr);
        SetScreenManager(nullptr);
        ResetStereo3DSettings();
        BindingTest::TearDown();
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("TVScripts", method), nullptr, arguments.empty() ? nullptr : arguments.data());
    }
    bool SetEnabled(bool enabled) {
        MonoBoolean value = enabled;
        return ManagedBoolValue(Call("SetEnabled", {&value}).result);
    }
    void SetMode(int mode) { Call("SetMode", {&mode}); }
    float Separation(MonoObject* camera) {
        return *static_cast<float*>(mono_object_unbox(Call("CameraSeparation", {camera}).result));
    }
    // Picks the mode switches out of the journal in call order, each as its argument text, such as
    // "1, 0".
    std::vector<std::string> ModeCalls() {
        std::vector<std::string> calls;
        for (const KoraJournal::Call& call : KoraJournal::calls()) {
            if (call.function == "KORA_S3D_SetAllMode") calls.push_back(call.arguments);
        }
        return calls;
    }

    FixedScreenHost host;
    ScreenManagerTALO screen{host};
};

}  // namespace

TEST_F(Stereo3dBindingTest, ModeZeroCannotBeEnabledAndANewModeIsShownOnTheNextEnable) {
    SetMode(0);
    // Mode 0 has nothing to switch on, so enabling reports false.
    EXPECT_FALSE(SetEnabled(true));
    SetMode(1);
    KoraJournal::clear();
    EXPECT_TRUE(SetEnabled(true));
    EXPECT_EQ(std::vector<std::string>{"1, 0"}, ModeCalls());

    KoraJournal::clear();
    // Setting the mode already shown and enabling again makes no further system call.
    SetMode(1);
    EXPECT_TRUE(SetEnabled(true));
    EXPECT_TRUE(ModeCalls().empty());

    SetMode(3);
    // A new mode while stereo is on takes effect at once, by switching off and then on again.
    EXPECT_EQ((std::vector<std::string>{"0, 0", "1, 0"}), ModeCalls());
}

TEST_F(Stereo3dBindingTest, CamerasWithoutAnOverrideFollowTheGlobalSeparation) {
    GameObject* holder = Make("Eye");
    std::string error;
    Component* camera = AddComponent(*holder, 20, nullptr, &error);
    ASSERT_NE(nullptr, camera) << error;
    MonoObject* wrapper = GetScriptingObject(camera);
    ASSERT_NE(nullptr, wrapper);

    // This is the global separation right after a reset, seen through a camera with no value of
    // its own.
    EXPECT_FLOAT_EQ(0.8783784f, Separation(wrapper));
    float global = 2.5f;
    Call("SetMaxSeparation", {&global});
    EXPECT_FLOAT_EQ(2.5f, Separation(wrapper));
    EXPECT_FALSE(ManagedBoolValue(Call("Overridden", {wrapper}).result));

    float own = 0.25f;
    Call("SetCameraSeparation", {wrapper, &own});
    EXPECT_FLOAT_EQ(0.25f, Separation(wrapper));
    EXPECT_TRUE(ManagedBoolValue(Call("Overridden", {wrapper}).result));
    // After the reset the camera follows the global 2.5 again, not the earlier default.
    Call("ResetCamera", {wrapper});
    EXPECT_FLOAT_EQ(2.5f, Separation(wrapper));

    // A null camera reads as separation 0 and as not overridden.
    EXPECT_FLOAT_EQ(0.0f, Separation(nullptr));
    EXPECT_FALSE(ManagedBoolValue(Call("Overridden", {nullptr}).result));
}
