/*
 * Checks the script binding of light probe groups from two sides: the entry count of the binding
 * unit, and a managed method that is handed the wrapper of a component added to a game object made
 * for the test.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/LightProbeGroup.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace {

class LightProbeGroupBindingTest : public BindingTest {};

TEST_F(LightProbeGroupBindingTest, TheUnitHasItsTwoEntries) {
    EXPECT_EQ(2, BindingUnitEntryCount(LightProbeGroupBindings()));
}

TEST_F(LightProbeGroupBindingTest, ProbePositionsSetFromScriptReadBackEmpty) {
    Component* group = AddComponent(*Make("probes"), LightProbeGroup::GetClassIDStatic(), nullptr, nullptr);
    ASSERT_NE(nullptr, group);
    // The temporary vector lives until the end of the full expression, so its argument array is
    // valid throughout the call.
    ManagedOutcome outcome = InvokeManaged(GameMethod("CameraLightScripts", "ProbeCount"), nullptr,
                                           std::vector<void*>{GetScriptingObject(group)}.data());
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ(0, *static_cast<int*>(mono_object_unbox(outcome.result)));
}

}  // namespace
