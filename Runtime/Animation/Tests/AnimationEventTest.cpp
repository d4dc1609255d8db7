/*
 * Fires animation events at game objects carrying managed test scripts and checks which methods
 * run, with which argument, and what is reported. The fixture holds one event for the method Fire
 * with a distinct value in each parameter field. The scripts append to a static managed string,
 * which the tests compare whole, so order and omissions both show. Some scripts call back into a
 * native hook that changes the scene or the clip in the middle of delivery.
 */
#include "Runtime/Animation/AnimationEvent.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Tests/EventMeddling.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Ignores its argument, so a test may pass a state pointer that doesn't point to a real state.
MonoObject* StandInStateObject(AnimationState*) {
    return NewManagedObject(GetScriptingManager().GetCommonClasses().animationState);
}

class AnimationEventTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        RegisterEventMeddling();
        // The log is a static field that belongs to no fixture object, so entries from earlier
        // calls have to be cleared explicitly.
        CallStatic("Clear");
        event.time = 0.5f;
        event.functionName = "Fire";
        event.data = "left";
        event.floatParameter = 2.5f;
        event.intParameter = 2;
    }
    void TearDown() override {
        // The hook's lambdas capture locals of the test body by reference, and those are gone by
        // now. Hook and state function are both global, so they are reset before the scene is torn
        // down.
        EventMeddling() = nullptr;
        SetAnimationStateScriptingObjectFunction(nullptr);
        ScriptSceneTest::TearDown();
    }
    MonoObject* CallStatic(const char* method) {
        MonoObject* exception = nullptr;
        // A managed exception comes back through the last argument instead of propagating, so
        // without the check below a failed call would go unnoticed.
        MonoObject* result = mono_runtime_invoke(GameMethod("EventLog", method), nullptr, nullptr, &exception);
        EXPECT_EQ(nullptr, exception);
        return result;
    }
    std::string Log() { return StaticStringField(GameClass("EventLog"), "calls"); }
    // A game object with the scripts in order; its transform stands in for the animation.
    GameObject& With(std::initializer_list<const char*> classes, bool active = true) {
        GameObject& gameObject = *Make("Animated", active);
        for (const char* name : classes) AddScript(gameObject, name);
        return gameObject;
    }
    // Index 0 is the transform, so scripts added by With start at index 1. Tests that pick a
    // component by index rely on this.
    Component& AnimationOf(GameObject& gameObject) { return *gameObject.GetComponentAtIndex(0); }
    int Fire(GameObject& gameObject, AnimationState* state = nullptr) {
        return FireAnimationEvent(event, state, AnimationOf(gameObject));
    }

    AnimationEvent event;
};

}  // namespace

TEST_F(AnimationEventTest, AnInactiveGameObjectCallsNothing) {
    GameObject& gameObject = With({"EventNoArgument"}, false);
    EXPECT_EQ(0, Fire(gameObject));
    EXPECT_EQ("", Log());
}

TEST_F(AnimationEventTest, ScriptsWithTheMethodAreCalledInComponentOrder) {
    GameObject& gameObject = With({"EventInt", "EventSilent", "EventFloat"});
    // Two scripts log a call but the result is 1, so it is not a count of calls. The 2.5 is logged
    // in tenths as 25.
    EXPECT_EQ(1, Fire(gameObject));
    EXPECT_EQ("int 2;float tenths 25;", Log());
}

// An enum parameter is filled from the int field, so 2 arrives as Second. For object references
// both the id 0 and an id that resolves to nothing arrive as null.
TEST_F(AnimationEventTest, TheArgumentComesFromTheFieldOfTheParameterType) {
    GameObject& target = *Make("Target");
    struct Case {
        const char* script;
        InstanceID object;
        std::string expected;
    } cases[] = {
        {"EventNoArgument", 0, "none;"},
        {"EventFloat", 0, "float tenths 25;"},
        {"EventInt", 0, "int 2;"},
        {"EventString", 0, "string left;"},
        {"EventEnum", 0, "enum Second;"},
        {"EventObject", 0, "object null;"},
        {"EventObject", 987654, "object null;"},
        {"EventObject", target.GetComponentAtIndex(0)->GetInstanceID(), "object set;"},
    };
    for (const Case& c : cases) {
        CallStatic("Clear");
        event.objectReferenceParameter = PPtr<Object>(c.object);
        // Each pass fires at a new game object with one script, so scripts of earlier cases don't
        // add to the log.
        GameObject& gameObject = With({c.script});
        EXPECT_EQ(1, Fire(gameObject));
        EXPECT_EQ(c.expected, Log()) << c.script;
    }
}

TEST_F(AnimationEventTest, UnsupportedSignaturesReportForThatComponentOnly) {
    GameObject& gameObject = With({"EventDouble", "EventTwo", "EventNoArgument"});
    // Must be in place before the event is fired in order to collect its reports.
    ReportRecorder reports;
    EXPECT_EQ(1, Fire(gameObject));
    EXPECT_EQ("none;", Log());
    const char* rest =
        ".\nThe function must have either 0 or 1 parameters and the parameter can only be: string, float, int, enum, "
        "Object and AnimationEvent.";
    const std::vector<std::string> expected = {
        std::string("Failed to call AnimationEvent Fire of class EventDouble") + rest,
        std::string("Failed to call AnimationEvent Fire of class EventTwo") + rest,
    };
    // Comparing the whole list also fixes the order of the reports and that the third script
    // causes none.
    EXPECT_EQ(expected, reports.messages());
}

TEST_F(AnimationEventTest, AnEventParameterSeesTheStateOnlyDuringTheCall) {
    SetAnimationStateScriptingObjectFunction(StandInStateObject);
    GameObject& gameObject = With({"EventRecord"});
    // Only a non-null address is needed, because StandInStateObject never reads it. A state
    // function that looked into the state could not be used here.
    int stateStandIn = 0;
    AnimationState* state = reinterpret_cast<AnimationState*>(&stateStandIn);
    EXPECT_EQ(1, Fire(gameObject, state));
    EXPECT_EQ("event Fire left 2 state;", Log());
    // The script kept its managed event past the call, and asking that object afterwards yields
    // detached. The native event has its sender back at null too.
    EXPECT_EQ("detached", ConvertManagedString(reinterpret_cast<MonoString*>(CallStatic("KeptFunctionName"))));
    EXPECT_EQ(nullptr, event.stateSender);

    CallStatic("Clear");
    EXPECT_EQ(1, Fire(gameObject));
    EXPECT_EQ("event Fire left 2 nostate;", Log());
}

TEST_F(AnimationEventTest, AReturnedEnumeratorStartsACoroutine) {
    GameObject& gameObject = With({"EventCoroutine"});
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(gameObject.GetComponentAtIndex(1));
    EXPECT_EQ(1, Fire(gameObject));
    EXPECT_EQ("coroutine;", Log());
    EXPECT_EQ(1u, behaviour.GetCoroutineCount());
}

TEST_F(AnimationEventTest, AnExceptionIsLoggedAndDeliveryGoesOn) {
    GameObject& gameObject = With({"EventThrows", "EventNoArgument"});
    ReportRecorder reports;
    EXPECT_EQ(1, Fire(gameObject));
    EXPECT_EQ("throws;none;", Log());
    // The throwing script yields exactly one report, and the script after it still runs.
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_NE(std::string::npos, reports.messages()[0].find("event failed"));
}

TEST_F(AnimationEventTest, AMethodThatDestroysTheNextComponentEndsItsDelivery) {
    GameObject& gameObject = With({"EventMeddler", "EventNoArgument", "EventInt"});
    // Index 2 is EventNoArgument, the next in line. Delivery has to notice that it is gone and
    // carry on to EventInt; raw pointers gathered beforehand would lead to the destroyed script.
    EventMeddling() = [&] { DestroyObjectWithChecks(gameObject.GetComponentAtIndex(2)); };
    EXPECT_EQ(1, Fire(gameObject));
    EXPECT_EQ("meddle;int 2;", Log());
}

TEST_F(AnimationEventTest, AMethodThatAddsEventsToTheClipLeavesTheDeliveredEventIntact) {
    AnimationClip* clip = CreateObjectAtRuntime<AnimationClip>();
    clip->AddEvent(event);
    GameObject& gameObject = With({"EventMeddler", "EventRecord"});
    EventMeddling() = [&] {
        // The event being delivered lives in the clip's own list. Growing that list by 64 can move
        // its elements, so delivery must not go on reading through the reference it was given.
        for (int i = 0; i < 64; ++i) clip->AddEvent(event);
    };
    EXPECT_EQ(1, FireAnimationEvent(clip->GetEvents()[0], nullptr, AnimationOf(gameObject)));
    EXPECT_EQ("meddle;event Fire left 2 nostate;", Log());
    EXPECT_EQ(65u, clip->GetEvents().size());
    DeleteObjectNow(clip);
}
