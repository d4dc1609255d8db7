/*
 * Checks that CameraLightScripts methods given an LODGroup see and change the native component,
 * covering its level count, size and local reference point. New makes the component on a fresh
 * game object, and Call invokes the script method and marks the test as failed if it raises.
 */
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <string>
#include <vector>

namespace {

class LODGroupBindingTest : public BindingTest {
protected:
    Component& New(int classID) {
        Component* component = AddComponent(*Make("group"), classID, nullptr, nullptr);
        EXPECT_NE(nullptr, component);
        return *component;
    }
    ManagedOutcome Call(const char* method, std::vector<void*> arguments) {
        ManagedOutcome outcome = InvokeManaged(GameMethod("CameraLightScripts", method), nullptr, arguments.data());
        EXPECT_FALSE(outcome.raised) << method << ": " << outcome.Exception();
        return outcome;
    }
    int Int(const char* method, Component& component) {
        return *static_cast<int*>(mono_object_unbox(Call(method, {GetScriptingObject(&component)}).result));
    }
};

TEST_F(LODGroupBindingTest, TheUnitHasItsFiveEntries) { EXPECT_EQ(5, BindingUnitEntryCount(LODGroupBindings())); }

TEST_F(LODGroupBindingTest, AGroupWithoutLevelsCountsNone) {
    LODGroup& group = static_cast<LODGroup&>(New(LODGroup::GetClassIDStatic()));
    // Emptied explicitly, so the zero does not depend on the levels a new group starts with.
    group.SetLODs({});
    EXPECT_EQ(0, Int("LodCount", group));
    group.SetLODs(std::vector<LOD>(3));
    EXPECT_EQ(3, Int("LodCount", group));
}

TEST_F(LODGroupBindingTest, SizeAndReferencePointReachTheGroup) {
    LODGroup& group = static_cast<LODGroup&>(New(LODGroup::GetClassIDStatic()));
    MonoObject* boxed = Call("MoveGroup", {GetScriptingObject(&group)}).result;
    ASSERT_NE(nullptr, boxed);
    // The boxed result is read as four consecutive floats. The native checks below tie the fourth
    // to the size and the second to the reference point's y.
    const float* read = static_cast<const float*>(mono_object_unbox(boxed));
    EXPECT_EQ(std::vector<float>({1, 2, 3, 4}), std::vector<float>(read, read + 4));
    EXPECT_FLOAT_EQ(4.0f, group.GetSize());
    EXPECT_FLOAT_EQ(2.0f, group.GetLocalReferencePoint().y);
}

}  // namespace
