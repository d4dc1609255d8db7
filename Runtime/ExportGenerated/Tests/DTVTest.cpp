/*
 * Runs the TVScripts methods against the installed TALO platform services and checks pointer
 * handling, platform answers and the native calls they cause. Script calls change the shared
 * pointer object or add to the KoraJournal, and the tests then read either one directly.
 */
#include "PlatformDependent/TALO13Player/TALOPlatformServices.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Input/PointerAsMouse.h"

#include <koraopenapi/KoraJournal.h>

namespace {

class DTVBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        InstallTALOPlatformServices();
        // The journal is emptied after the services are installed, so a test that counts calls
        // sees just those made by its own scripts.
        KoraJournal::clear();
    }
    void TearDown() override {
        SetPlatformServices(nullptr);
        BindingTest::TearDown();
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("TVScripts", method), nullptr, arguments.empty() ? nullptr : arguments.data());
    }
    std::string Text(const char* method, std::vector<void*> arguments = {}) {
        // A raised exception is recorded as a failure but does not stop the test; the text of the
        // result is still returned.
        ManagedOutcome outcome = Call(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }
};

}  // namespace

TEST_F(DTVBindingTest, PointersOutsideTheTwoDevicesAreIgnored) {
    int device = 0;
    Call("SetTexture", {&device, NewManagedString("cursor/arrow")});
    EXPECT_EQ("cursor/arrow", Text("TexturePath", {&device}));
    EXPECT_EQ(3.0f, GetPointerAsMouse().GetPointerOffset(0).x);
    // The device comes in the low 16 bits.
    int high = 0x10000;
    // 0x10000 has zeros in its low 16 bits, so it names device 0 and finds the path stored above.
    EXPECT_EQ("cursor/arrow", Text("TexturePath", {&high}));
    int other = 2;
    Call("SetTexture", {&other, NewManagedString("elsewhere")});
    EXPECT_EQ("", Text("TexturePath", {&other}));
    Call("SetTexture", {&device, NewManagedString("")});

    int button = 1;
    MonoBoolean pressed = true;
    Call("ForceButton", {&device, &button, &pressed});
    // Device 0 is in range, yet forcing its button 1 leaves no pending state: the record still
    // holds -1.
    EXPECT_EQ(-1, GetPointerAsMouse().GetRecord(0).pendingButtonState);

    int before = GetPointerAsMouse().GetPointerControllerIndex();
    // Both values are refused without an exception, and the call returns the index that was in
    // force before. The loop does not cover -1.
    for (int index : {-2, 2}) {
        ManagedOutcome outcome = Call("PointerAsMouse", {&index});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        EXPECT_EQ(before, ManagedIntValue(outcome.result)) << index;
    }
}

TEST_F(DTVBindingTest, TaloAnswersAndAlignmentReachesTheTV) {
    EXPECT_EQ("5 False VX Username True False False 0 True", Text("Talo"));
    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    // Fatal on a wrong count, since the lines below index the first call.
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("KORA_MRCU_SetAutoAlignment", calls[0].function);
    EXPECT_EQ("7", calls[0].arguments);
    ManagedOutcome rotation = Call("JointRotation");
    ASSERT_FALSE(rotation.raised) << rotation.Exception();
    MonoArray* values = reinterpret_cast<MonoArray*>(rotation.result);
    // Element 3 is 1 and element 0 is 0, as in an identity quaternion stored with w last.
    EXPECT_EQ(1.0f, mono_array_get(values, float, 3));
    EXPECT_EQ(0.0f, mono_array_get(values, float, 0));
}
