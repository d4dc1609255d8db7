/*
 * Switches a script's behaviour off through the managed property and reads it back through the
 * managed getter.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

TEST_F(BindingTest, EnabledReadsAndSwitchesTheBehaviour) {
    MonoBehaviour* behaviour = AddScript("Receiver");
    MonoClass* klass = EngineClass("Behaviour");
    MonoBoolean off = 0;
    void* arguments[] = {&off};
    ManagedOutcome set = InvokeManaged(mono_class_get_method_from_name(klass, "set_enabled", 1), behaviour->GetInstance(),
                                       arguments);
    EXPECT_FALSE(set.raised) << set.Exception();
    // The native flag is checked before the getter runs, so a setter and getter that agree only
    // with each other would not pass.
    EXPECT_FALSE(behaviour->GetEnabled());
    ManagedOutcome get = InvokeManaged(mono_class_get_method_from_name(klass, "get_enabled", 0), behaviour->GetInstance(),
                                       nullptr);
    ASSERT_NE(nullptr, get.result) << get.Exception();
    EXPECT_FALSE(*static_cast<MonoBoolean*>(mono_object_unbox(get.result)));
}
