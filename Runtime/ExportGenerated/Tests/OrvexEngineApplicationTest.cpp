#include "PlatformDependent/TALO13Player/TALOPlatformServices.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/Graphics/Screenshot.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/EngineVersion.h"

namespace {

class ApplicationBindingTest : public BindingTest {
protected:
    ManagedOutcome Call(const char* method, std::vector<void*> arguments = {}) {
        return InvokeManaged(GameMethod("ApplicationScripts", method), nullptr,
                             arguments.empty() ? nullptr : arguments.data());
    }
    template <class T>
    T Value(const char* method, std::vector<void*> arguments = {}) {
        ManagedOutcome outcome = Call(method, arguments);
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome.raised ? T() : *static_cast<T*>(mono_object_unbox(outcome.result));
    }
};

}  // namespace

TEST_F(ApplicationBindingTest, LevelsOutsideTheBuildHaveNoStreamProgress) {
    int count = Value<int>("LevelCount");
    for (int level : {-1, count}) {
        ManagedOutcome outcome = Call("StreamProgress", {&level});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        MonoArray* values = reinterpret_cast<MonoArray*>(outcome.result);
        EXPECT_EQ(0.0f, mono_array_get(values, float, 0)) << level;
        EXPECT_EQ(0.0f, mono_array_get(values, float, 1)) << level;
    }
}

TEST_F(ApplicationBindingTest, ScreenshotSuperSizeIsClampedToSixteen) {
    const std::pair<int, int> cases[] = {{40, 16}, {-3, 0}, {4, 4}};
    for (const auto& c : cases) {
        int superSize = c.first;
        ManagedOutcome outcome = Call("Screenshot", {NewManagedString("shot.png"), &superSize});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        EXPECT_TRUE(IsScreenshotRequested());
        EXPECT_EQ(c.second, GetRequestedScreenshotSuperSize()) << c.first;
    }
}

TEST_F(ApplicationBindingTest, FixedAnswersOfThePlatform) {
    int none = 0;
    EXPECT_TRUE(Value<MonoBoolean>("Authorized", {&none}));
    ManagedOutcome fixed = Call("Fixed");
    ASSERT_FALSE(fixed.raised) << fixed.Exception();
    EXPECT_EQ("3.5.5f2 19 False False False '' 0 True", ManagedText(fixed.result));
    EXPECT_EQ(static_cast<int>(GetNumericVersion("3.5.5f2")),
              Value<int>("NumericVersion", {NewManagedString("3.5.5f2")}));
}

TEST_F(ApplicationBindingTest, QuitRequestsAreKeptByTheInputManager) {
    InputManager* input = static_cast<InputManager*>(
        Object::CreateByClassID(InputManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kInputManager, input);
    Call("Quit");
    EXPECT_TRUE(input->ShouldQuit());
    Call("CancelQuit");
    EXPECT_FALSE(input->ShouldQuit());
    SetManagerInContext(kInputManager, nullptr);
    DeleteObjectNow(input);
}

TEST_F(ApplicationBindingTest, TargetFrameRateGoesToThePlayer) {
    InstallTALOPlatformServices();
    int rate = 25;
    EXPECT_EQ(25, Value<int>("TargetFrameRate", {&rate}));
    rate = -1;
    EXPECT_EQ(-1, Value<int>("TargetFrameRate", {&rate}));
    SetPlatformServices(nullptr);
}

TEST_F(ApplicationBindingTest, TheLogCallbackHearsReportsOnlyWhileDefined) {
    ManagedOutcome outcome = Call("LogHeard", {NewManagedString("hello")});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ("3 hello|", ManagedText(outcome.result));
}

// Each dying mode runs in a child process of its own.
TEST_F(ApplicationBindingTest, CommitSuicideEndsTheProcessInModesZeroToTwoOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int mode : {0, 1, 2}) {
        EXPECT_DEATH(Call("Suicide", {&mode}), "") << mode;
    }
    int harmless = 3;
    EXPECT_FALSE(Call("Suicide", {&harmless}).raised);
}
