#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include "Runtime/GameCode/Behaviour.h"

TEST_F(BindingTest, DestroyWithoutDelayStopsBehavioursAtOnceAndDestroysInTheDelayedPass) {
    GameObject* gameObject = Make("doomed");
    MonoBehaviour* behaviour = AddScript(*gameObject, "Receiver");
    MonoObject* wrapper = GetScriptingObject(gameObject);
    uint32_t handle = mono_gchandle_new(wrapper, true);
    EXPECT_EQ("doomed False", ScriptText("DestroyNow", {wrapper}));
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_EQ("False doomed (OrvexEngine.GameObject)", ScriptText("AfterDestruction", {wrapper}));
    RunDelayedCalls();
    EXPECT_EQ(nullptr, ScriptingObjectToNative(wrapper));
    EXPECT_EQ("True null", ScriptText("AfterDestruction", {wrapper}));
    mono_gchandle_free(handle);
}

TEST_F(BindingTest, DestroyingNullDoesNothingAndRaisesNothing) {
    ReportRecorder reports;
    ManagedOutcome outcome = Script("DestroyNothing");
    EXPECT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_TRUE(reports.messages().empty());
}

TEST_F(BindingTest, ObjectsNameThemselvesWithTheirClass) {
    GameObject* gameObject = Make("Thing");
    MonoBehaviour* behaviour = AddScript(*gameObject, "Receiver");
    EXPECT_EQ("Thing (OrvexEngine.GameObject)", ScriptText("Text", {GetScriptingObject(gameObject)}));
    EXPECT_EQ("Thing (Receiver)", ScriptText("Text", {behaviour->GetInstance()}));
    EXPECT_EQ("Thing (OrvexEngine.Transform)",
              ScriptText("Text", {GetScriptingObject(gameObject->FindComponentOfExactClass(4))}));
}

TEST_F(BindingTest, ACloneIsNamedAfterItsSource) {
    GameObject* gameObject = Make("Original");
    ManagedOutcome outcome = Script("CloneName", {GetScriptingObject(gameObject)});
    EXPECT_EQ("Original(Clone)", ManagedText(outcome.result));
    std::vector<GameObject*> all;
    FindAllGameObjects(all);
    for (GameObject* candidate : all) {
        if (std::string(candidate->GetName()) == "Original(Clone)") {
            gameObjects.push_back(candidate->GetInstanceID());
        }
    }
}
