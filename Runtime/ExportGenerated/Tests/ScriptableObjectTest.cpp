/*
 * Makes scriptable objects from managed code, once with new and once by class name, and checks
 * both the native object behind the wrapper and the messages logged. Each test first sets up a
 * Settings script, then calls a static method through Scriptable and deletes what was made.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

namespace {

ManagedOutcome Scriptable(const char* method, std::vector<void*> arguments = {}) {
    // The lookup uses the number of arguments as well as the name, so the vector must hold exactly
    // one entry per parameter.
    MonoMethod* found = mono_class_get_method_from_name(GameClass("ScriptableScripts"), method,
                                                        static_cast<int>(arguments.size()));
    return InvokeManaged(found, nullptr, arguments.empty() ? nullptr : arguments.data());
}

void DeleteMade(MonoObject* made) {
    // A wrapper without a native object is passed over.
    if (Object* object = ScriptingObjectToNative(made)) DeleteObjectNow(object);
}

}  // namespace

TEST_F(BindingTest, AScriptableObjectMadeWithNewIsBoundAndWarnedAbout) {
    ScriptSceneTest::Script("Settings");
    TypedReports reports;
    ManagedOutcome made = Scriptable("MadeWithNew");
    ASSERT_FALSE(made.raised) << made.Exception();
    EXPECT_EQ(std::vector<std::string>{std::to_string(LogType_Warning) +
                                       " Settings must be instantiated using the ScriptableObject.CreateInstance method "
                                       "instead of new Settings."},
              reports.lines());
    Object* native = ScriptingObjectToNative(made.result);
    ASSERT_NE(nullptr, native);
    // On the native side a scriptable object is a MonoBehaviour.
    EXPECT_EQ(MonoBehaviour::GetClassIDStatic(), native->GetClassID());
    DeleteMade(made.result);
}

TEST_F(BindingTest, CreateInstanceByNameNeedsAScriptOfThatName) {
    ScriptSceneTest::Script("Settings");
    ManagedOutcome made = Scriptable("ByName", {NewManagedString("Settings")});
    ASSERT_NE(nullptr, made.result) << made.Exception();
    EXPECT_STREQ("Settings", mono_class_get_name(mono_object_get_class(made.result)));
    DeleteMade(made.result);

    ReportRecorder reports;
    // An unknown name gives null and one logged message.
    EXPECT_EQ(nullptr, Scriptable("ByName", {NewManagedString("Missing")}).result);
    EXPECT_EQ(std::vector<std::string>{"Instance of Missing couldn't be created because there is no script with that name."},
              reports.messages());
}
