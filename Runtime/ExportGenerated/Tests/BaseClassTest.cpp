/*
 * Calls engine methods through the Mono runtime and checks what comes back for layer lookups,
 * profiler properties and the screenshot call. Each test finds its method with EngineMethod and
 * runs it with InvokeManaged. The result, the raised exception or the recorded reports then show
 * how the binding behaved.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include "Runtime/BaseClasses/Tags.h"

namespace {

// Gives null when the class or the method is not found. InvokeManaged turns that null into a
// raised outcome with the message "no such method", so a misspelt name shows up in Exception().
MonoMethod* EngineMethod(const char* nameSpace, const char* className, const char* method, int count) {
    MonoClass* klass = mono_class_from_name(GetMonoManager().GetEngineImage(), nameSpace, className);
    return klass != nullptr ? mono_class_get_method_from_name(klass, method, count) : nullptr;
}

}  // namespace

TEST_F(BindingTest, LayerNamesAndIndicesOutsideTheLayers) {
    TagManager::RegisterDefaultTagsAndLayers();
    int outside = 32;
    // Mono takes a value type argument as a pointer to the raw value, but a string as the object
    // itself, as in toLayer below.
    void* toName[] = {&outside};
    ReportRecorder reports;
    ManagedOutcome name = InvokeManaged(EngineMethod("OrvexEngine", "LayerMask", "LayerToName", 1), nullptr, toName);
    EXPECT_EQ("", ManagedText(name.result)) << name.Exception();
    EXPECT_EQ(std::vector<std::string>{"Layer index out of bounds"}, reports.messages());

    void* toLayer[] = {NewManagedString("Default")};
    ManagedOutcome layer = InvokeManaged(EngineMethod("OrvexEngine", "LayerMask", "NameToLayer", 1), nullptr, toLayer);
    ASSERT_NE(nullptr, layer.result) << layer.Exception();
    EXPECT_EQ(0, *static_cast<int*>(mono_object_unbox(layer.result)));
    void* unknown[] = {NewManagedString("No Such Layer")};
    layer = InvokeManaged(EngineMethod("OrvexEngine", "LayerMask", "NameToLayer", 1), nullptr, unknown);
    EXPECT_EQ(-1, *static_cast<int*>(mono_object_unbox(layer.result)));
}

TEST_F(BindingTest, TheProfilerIsNotSupportedAndItsSettersSaySo) {
    MonoBoolean on = 1;
    struct Case {
        const char* setter;
        // Holds the address of a MonoBoolean for the two boolean setters and the string object
        // itself for set_logFile.
        void* value;
    } cases[] = {{"set_enabled", &on}, {"set_enableBinaryLog", &on}, {"set_logFile", NewManagedString("x")}};
    for (const Case& c : cases) {
        // A fresh recorder for each setter, so the comparison with a single message also proves
        // that each setter reports exactly once.
        ReportRecorder reports;
        void* arguments[] = {c.value};
        ManagedOutcome outcome = InvokeManaged(EngineMethod("OrvexEngine", "Profiler", c.setter, 1), nullptr, arguments);
        EXPECT_FALSE(outcome.raised) << c.setter << ": " << outcome.Exception();
        EXPECT_EQ(std::vector<std::string>{"Profiler is not supported in this build"}, reports.messages()) << c.setter;
    }
    for (const char* getter : {"get_supported", "get_enabled", "get_enableBinaryLog"}) {
        ManagedOutcome outcome = InvokeManaged(EngineMethod("OrvexEngine", "Profiler", getter, 0), nullptr, nullptr);
        ASSERT_NE(nullptr, outcome.result) << getter;
        EXPECT_FALSE(*static_cast<MonoBoolean*>(mono_object_unbox(outcome.result))) << getter;
    }
    EXPECT_EQ(nullptr, InvokeManaged(EngineMethod("OrvexEngine", "Profiler", "get_logFile", 0), nullptr, nullptr).result);
}

TEST_F(BindingTest, ReproductionScreenshotsAlwaysRaise) {
    // The second call shows that the exception is not limited to the first use.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ("OrvexEngine.OrvexException: This method only works with internal development builds.",
                  InvokeManaged(EngineMethod("OrvexEngineInternal", "Reproduction", "CaptureScreenshot", 0), nullptr,
                                nullptr)
                      .Exception());
    }
}
