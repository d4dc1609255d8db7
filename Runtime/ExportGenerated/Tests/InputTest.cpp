/*
 * Calls methods of the managed InputScripts class and checks what the input bindings return or
 * raise. The fixture registers a fresh InputManager in the manager context for each test, so a
 * test can set native state directly, such as a held key or an axis value, and then see it from
 * the script side. Exceptions raised by scripts come back inside a ManagedOutcome, and the result
 * is unboxed according to the method's return type. Calls that reach the platform are read from
 * KoraJournal, which is cleared just before the call being tested.
 */
#include "PlatformDependent/TALO13Player/TALOPlatformServices.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Input/InputManager.h"

#include <koraopenapi/KoraJournal.h>

namespace {

class InputBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        input = static_cast<InputManager*>(
            Object::CreateByClassID(InputManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kInputManager, input);
        InstallTALOPlatformServices();
    }
    void TearDown() override {
        // The context slot is emptied before the manager is deleted, so it does not keep a pointer
        // to a freed object.
        SetPlatformServices(nullptr);
        SetManagerInContext(kInputManager, nullptr);
        DeleteObjectNow(input);
        BindingTest::TearDown();
    }
    // Value arguments are passed as pointers to the caller's variables and managed objects as
    // themselves, which is what Mono's invoke expects. The variables must therefore outlive the
    // call.
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("InputScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
    std::string Text(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = Call(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return ManagedText(outcome.result);
    }

    // mono_array_get reads elements of the size of T, so T has to match the managed element type:
    // float for Mouse, double for LastLocation.
    template <class T>
    std::vector<T> Floats(const ManagedOutcome& outcome) {
        EXPECT_FALSE(outcome.raised) << outcome.Exception();
        MonoArray* array = reinterpret_cast<MonoArray*>(outcome.result);
        std::vector<T> values;
        for (int i = 0; i < ManagedArrayLengthOrZero(array); ++i) values.push_back(mono_array_get(array, T, i));
        return values;
    }

    InputManager* input = nullptr;
};

}  // namespace

TEST_F(InputBindingTest, KeyCodesOutsideTheKeysRaiseAndNoKeyIsFalse) {
    input->SetKeyState(kKeyMouse0 + 1, true);
    struct KeyCase {
        int code;
        bool raises;
        bool held;
    };
    // Code 575 is accepted and 576 raises, as does -1, so the accepted range ends at 575. Code 0
    // is in range but not held, even though another key is down.
    const KeyCase cases[] = {{0, false, false}, {kKeyMouse0 + 1, false, true}, {575, false, false},
                             {576, true, false}, {-1, true, false}};
    for (const KeyCase& c : cases) {
        int code = c.code;
        ManagedOutcome outcome = Call("KeyByCode", {&code});
        EXPECT_EQ(c.raises, outcome.raised) << c.code;
        if (c.raises) {
            EXPECT_EQ("OrvexEngine.OrvexException: Invalid KeyCode enum.", outcome.Exception());
        } else {
            EXPECT_EQ(c.held, ManagedBoolValue(outcome.result)) << c.code;
        }
    }
}

TEST_F(InputBindingTest, MouseButtonsOutsideTheKeyCodesAreNotPressed) {
    input->SetKeyState(kKeyMouse0 + 1, true);
    // Button 1 maps to the key at kKeyMouse0 + 1, held above. Numbers far outside the buttons
    // answer false without raising, unlike KeyByCode.
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {-323, false}, {253, false}, {300, false}};
    for (const auto& c : cases) {
        int button = c.first;
        ManagedOutcome outcome = Call("MouseButton", {&button});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        EXPECT_EQ(c.second, ManagedBoolValue(outcome.result)) << button;
    }
}

TEST_F(InputBindingTest, KeyNamesWithoutACodeRaiseWithTheName) {
    input->SetKeyState(StringToKeyCode("space"), true);
    ManagedOutcome held = Call("KeyByName", {NewManagedString("space")});
    ASSERT_FALSE(held.raised) << held.Exception();
    EXPECT_TRUE(ManagedBoolValue(held.result));
    ManagedOutcome unknown = Call("KeyByName", {NewManagedString("no such key")});
    EXPECT_EQ("OrvexEngine.OrvexException: Input Key named: no such key is unknown", unknown.Exception());
}

TEST_F(InputBindingTest, AxesOfOneNameGiveTheLargestMagnitudeAndUnknownNamesNothing) {
    InputAxis first("Twice");
    first.value = 0.3f;
    InputAxis second("Twice");
    second.value = -0.7f;
    // The magnitudes are compared but the sign is kept: 0.3 and -0.7 give -0.7, where a sum would
    // give -0.4 and the first match 0.3.
    input->GetAxes() = {first, second};
    ManagedOutcome twice = Call("Axis", {NewManagedString("Twice")});
    ASSERT_FALSE(twice.raised) << twice.Exception();
    EXPECT_FLOAT_EQ(-0.7f, *static_cast<float*>(mono_object_unbox(twice.result)));
    ManagedOutcome unknown = Call("Axis", {NewManagedString("Nowhere")});
    ASSERT_FALSE(unknown.raised) << unknown.Exception();
    EXPECT_EQ(0.0f, *static_cast<float*>(mono_object_unbox(unknown.result)));
    ManagedOutcome button = Call("Button", {NewManagedString("Nowhere")});
    ASSERT_FALSE(button.raised) << button.Exception();
    EXPECT_FALSE(ManagedBoolValue(button.result));
}

TEST_F(InputBindingTest, TouchesAndAccelerationEventsAreAlwaysOutOfBounds) {
    for (const char* method : {"Touch", "AccelerationEvent"}) {
        // Index 0 raises too, so both lists behave as empty.
        for (int index : {0, -1, 1}) {
            EXPECT_EQ("OrvexEngine.OrvexException: Index out of bounds.", Call(method, {&index}).Exception())
                << method << " " << index;
        }
    }
}

TEST_F(InputBindingTest, FixedAnswersOfTheTV) {
    EXPECT_EQ("Unknown", Text("Joysticks"));
    input->SetMousePosition(Vector2f(12.5f, 7.0f));
    EXPECT_EQ((std::vector<float>{12.5f, 7.0f, 0.0f}), Floats<float>(Call("Mouse")));
    EXPECT_EQ("False True 0 0 0 True True 0", Text("Sensors"));
}

TEST_F(InputBindingTest, GyroscopeIntervalPicksTheStepAndTellsTheRemoteOnChange) {
    int remote = 0;
    float slow = 0.03f;
    // Sets a different interval first, so that the 0.01 below counts as a change whatever the
    // starting state was. The journal is cleared afterwards to drop this call.
    Call("SetGyroInterval", {&remote, &slow});
    KoraJournal::clear();
    float seconds = 0.01f;
    ManagedOutcome set = Call("SetGyroInterval", {&remote, &seconds});
    ASSERT_FALSE(set.raised) << set.Exception();
    EXPECT_FLOAT_EQ(0.014925373f, *static_cast<float*>(mono_object_unbox(set.result)));
    std::vector<KoraJournal::Call> calls = KoraJournal::calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("KORA_MRCU_SetSensorDataInterval", calls[0].function);
    EXPECT_EQ("2", calls[0].arguments);

    KoraJournal::clear();
    // Repeating the same interval is no change, so the platform is not called again.
    Call("SetGyroInterval", {&remote, &seconds});
    EXPECT_TRUE(KoraJournal::calls().empty());

    // Index 2 has no gyroscope behind it: the interval reads 0, the attitude is the identity
    // quaternion, and nothing reaches the platform.
    int absent = 2;
    ManagedOutcome other = Call("SetGyroInterval", {&absent, &seconds});
    ASSERT_FALSE(other.raised) << other.Exception();
    EXPECT_EQ(0.0f, *static_cast<float*>(mono_object_unbox(other.result)));
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}), Floats<float>(Call("Attitude", {&absent})));
    EXPECT_TRUE(KoraJournal::calls().empty());
}

TEST_F(InputBindingTest, LastLocationTellsTheConsoleEveryTimeAndIsZero) {
    // The second round shows that the message is not limited to the first query.
    for (int i = 0; i < 2; ++i) {
        ::testing::internal::CaptureStdout();
        std::vector<double> location = Floats<double>(Call("LastLocation"));
        std::string console = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::vector<double>(6, 0.0), location);
        EXPECT_NE(std::string::npos,
                  console.find("Location service updates are not enabled. Check Handheld.locationServiceStatus "
                               "before querying last location.\n"))
            << console;
    }
}
