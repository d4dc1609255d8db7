/*
 * Checks the calls from native code into managed methods: how arguments are passed, how refused
 * calls and exceptions are reported, and how methods are looked up. Managed test methods leave a
 * text in a static field, which the tests read back to learn which method ran and with what value.
 * Failures are seen in two places: messages gathered by a ReportRecorder, and exception text taken
 * from standard output.
 */
#include "Runtime/Mono/MonoManager.h"

#include "Runtime/Mono/Tests/MonoTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ManagedCall : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(MonoManager::kReloadSucceeded, loaded.Load()); }
    std::string Record() { return StaticStringField(GameClass("Calls"), "record"); }
    // The address must point to storage of the size that the class expects, since boxing copies
    // that many bytes into a new managed object.
    MonoObject* Boxed(MonoClass* klass, void* value) { return mono_value_box(mono_domain_get(), klass, value); }
    LoadedMonoManager loaded;
};

}  // namespace

TEST_F(ManagedCall, ArgumentsThatFitGoDirectlyAndOthersThroughTheManagedBinder) {
    int32_t seven = 7;
    double half = 0.5;
    MonoClass* calls = GameClass("Calls");
    InvokeClassMethodByName(calls, "TakesInt", Boxed(mono_get_int32_class(), &seven), nullptr);
    EXPECT_EQ("int 7", Record());
    InvokeClassMethodByName(calls, "TakesDouble", Boxed(mono_get_double_class(), &half), nullptr);
    EXPECT_EQ("double half", Record());
    // A boxed int does not match a double parameter, so this is the case for the binder: 7 arrives
    // as the double 7 and the call still succeeds.
    InvokeClassMethodByName(calls, "TakesDouble", Boxed(mono_get_int32_class(), &seven), nullptr);
    EXPECT_EQ("double seven", Record());
    // A surplus argument does not stop a method that takes none; the call goes ahead without it.
    InvokeClassMethodByName(calls, "NoArguments", Boxed(mono_get_int32_class(), &seven), nullptr);
    EXPECT_EQ("none", Record());
    MonoObject* echoed = InvokeClassMethodByName(calls, "Echo", reinterpret_cast<MonoObject*>(NewManagedString("hi")),
                                                 nullptr);
    EXPECT_EQ("hi", ConvertManagedString(reinterpret_cast<MonoString*>(echoed)));
}

TEST_F(ManagedCall, RefusedCallsAreReportedAndReturnNull) {
    int32_t seven = 7;
    MonoClass* calls = GameClass("Calls");
    struct Case {
        const char* method;
        bool withArgument;
        std::string report;
    } cases[] = {
        {"TakesTwo", true,
         "Failed to call function TakesTwo of class Calls\nCalling function TakesTwo with 1 parameter but the function "
         "requires 2."},
        {"TakesInt", false,
         "Failed to call function TakesInt of class Calls\nCalling function TakesInt with no parameters but the "
         "function requires 1."},
        {"Missing", false, "Failed to call function because it was null"},
    };
    for (const Case& c : cases) {
        // A new recorder for each case keeps earlier messages out, so the comparison also proves
        // that exactly one report was made.
        ReportRecorder reports;
        EXPECT_EQ(nullptr, InvokeClassMethodByName(calls, c.method,
                                                   c.withArgument ? Boxed(mono_get_int32_class(), &seven) : nullptr,
                                                   nullptr));
        EXPECT_EQ(std::vector<std::string>{c.report}, reports.messages()) << c.method;
    }
    ReportRecorder reports;
    // The null instance and the null class are refused before any lookup of the method, and each
    // has a message of its own.
    EXPECT_EQ(nullptr, InvokeInstanceMethodByName(nullptr, "Update", nullptr, nullptr));
    EXPECT_EQ(nullptr, InvokeClassMethodByName(nullptr, "Update", nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Failed to call function Update because the instance was null",
                                        "Failed to call function Update because the class was null"}),
              reports.messages());
}

TEST_F(ManagedCall, ExceptionsAreLoggedAndNeverReachTheCaller) {
    ::testing::internal::CaptureStdout();
    // The first call hands the exception back through the out parameter, while the second has no
    // such parameter. Both return null and both leave the exception's text in the captured output.
    MonoObject* exception = nullptr;
    EXPECT_EQ(nullptr, CallMethodCatchException(GameMethod("Calls", "Throw"), nullptr, &exception));
    EXPECT_NE(nullptr, exception);
    EXPECT_EQ(nullptr, CallStaticMethodOfClass(GameClass("Calls"), "Nested", nullptr));
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("InvalidOperationException: thrown by a script"));
    EXPECT_NE(std::string::npos, printed.find("ArgumentException: nested"));

    ReportRecorder reports;
    // An absent method is a report, not an exception. The message names the class when the caller
    // supplied it, and only the method when the class was given by name.
    EXPECT_EQ(nullptr, CallStaticMethodOfClass(GameClass("Calls"), "Absent", nullptr));
    EXPECT_EQ(nullptr, CallStaticMethodByName("GUIUtility", "Absent", nullptr));
    EXPECT_EQ((std::vector<std::string>{"Couldn't call method Absent in class Calls because it wasn't found.",
                                        "Couldn't call method Absent because the method Absent couldn't be found."}),
              reports.messages());
}

// The player calls it on the statistics key when the data folder enables runtime statistics.
TEST_F(ManagedCall, TheStatisticsKeysViewCallReachesTheEngineAssembly) {
    ReportRecorder reports;
    int view = 2;
    void* arguments[] = {&view};
    CallStaticMethodByName("DTVRuntimeStats", "ToggleView", arguments);
    EXPECT_TRUE(reports.messages().empty());
    // Reading the property back proves that the call took effect, as an empty report list alone
    // would only show that nothing was refused. The int result comes boxed and has to be unboxed.
    MonoObject* selected = CallStaticMethodByName("DTVRuntimeStats", "get_view", nullptr);
    ASSERT_NE(nullptr, selected);
    EXPECT_EQ(2, *static_cast<int*>(mono_object_unbox(selected)));
}

TEST_F(ManagedCall, MethodSearchWalksTheAncestors) {
    MonoClass* derived = GameClass("DerivedUpdate");
    MonoMethod* update = FindMethodInClassHierarchy(derived, "Update", kInstanceMethod);
    ASSERT_NE(nullptr, update);
    EXPECT_EQ(derived, mono_method_get_class(update));
    // The static flag filters the search: the instance method Update found above is no match for
    // it.
    EXPECT_EQ(nullptr, FindMethodInClassHierarchy(derived, "Update", kStaticMethod));
    MonoMethod* toString = FindParameterlessInstanceMethod(derived, "ToString");
    ASSERT_NE(nullptr, toString);
    // The engine's Object overrides it, as every engine object names itself.
    EXPECT_EQ(mono_class_from_name(GetMonoManager().GetEngineImage(), "OrvexEngine", "Object"),
              mono_method_get_class(toString));
    // Only the end of the name has to match, so "date" finds Update.
    EXPECT_NE(nullptr, FindInstanceMethodEndingWith(derived, "date"));
}
