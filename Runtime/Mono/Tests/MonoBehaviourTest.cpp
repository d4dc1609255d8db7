/*
 * Drives script components through their life with real managed classes and checks which callbacks
 * run, in which order and with which arguments. The test scripts append an entry to a static
 * string of the managed class Record as they are called, and a test compares that text after each
 * step, so a missing, extra or misplaced call shows as a different string. A second such string,
 * on GUICalls, traces the managed GUI frame. Tests drive time themselves: they run the delayed
 * call pass and the two behaviour managers by hand. A native hook lets a test act in the middle of
 * a script call, for example to destroy the next receiver.
 */
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Mono/Tests/GUICallRecorder.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Run when a test script calls Hooks.Native, so that a test can act from inside a script.
std::function<void(const std::string&)>& NativeHook() {
    // A function-local static is built on first use, so the hook exists no matter which test or
    // script call reaches it first.
    static std::function<void(const std::string&)> hook;
    return hook;
}

// Bound to the managed method Hooks.Native for the whole process. While no hook is set the call
// does nothing, so scripts may call it in tests that don't care.
void HooksNative(MonoString* what) {
    if (NativeHook()) {
        NativeHook()(ConvertManagedString(what));
    }
}

// Static fields live in the class's vtable for one domain, hence the lookup through the current
// domain. For a field of reference type Mono takes the object pointer itself as the value, not the
// address of a variable holding it.
void SetStaticString(MonoClass* klass, const char* fieldName, const char* value) {
    MonoClassField* field = mono_class_get_field_from_name(klass, fieldName);
    mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), field, NewManagedString(value));
}

// Matches a part of a message, so a test can give just the text it cares about and ignore whatever
// surrounds it in the report.
bool ReportedContaining(const ReportRecorder& reports, const std::string& text) {
    for (const std::string& message : reports.messages()) {
        if (message.find(text) != std::string::npos) return true;
    }
    return false;
}

// Fixture that resets all state shared between tests: the hook, the record of script calls and the
// record of GUI calls. These are process-wide or static in managed classes, so one test's
// leftovers would otherwise turn up in the next one's expectations.
class MonoBehaviourTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        // The internal call is registered once per process and stays bound to HooksNative. Tests
        // swap the function behind NativeHook instead of registering again.
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            mono_add_internal_call("Hooks::Native", reinterpret_cast<const void*>(HooksNative));
        }
        NativeHook() = nullptr;
        SetStaticString(GameClass("Record"), "calls", "");
        RecordGUICalls();
        ClearGUICalls();
    }
    void TearDown() override {
        // Hooks capture local variables of the test body by reference, and those are gone by now.
        // The hook has to be emptied before the base class starts tearing down, so that no script
        // called from there can reach them.
        NativeHook() = nullptr;
        ScriptSceneTest::TearDown();
    }

    std::string Recorded() { return StaticStringField(GameClass("Record"), "calls"); }
    // Reads and empties in one step, so each expectation covers only the calls since the previous
    // one. Calling it with the result ignored, as after AddScript, discards the Awake and OnEnable
    // entries.
    std::string TakeRecorded() {
        std::string recorded = Recorded();
        SetStaticString(GameClass("Record"), "calls", "");
        return recorded;
    }
    // Unlike TakeRecorded this leaves the text in place, so GUI calls add up until ClearGUICalls.
    std::string GUICalls() { return StaticStringField(GameClass("GUICalls"), "calls"); }
    // Plays one frame by hand: delayed calls, Update, delayed calls again, LateUpdate. The second
    // pass picks up calls that became due during Update before any LateUpdate runs.
    void Frame() {
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        GetBehaviourManager().Update();
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
        GetLateBehaviourManager().Update();
    }
    // Sets the name a receiver puts in front of its entries, as in "first hit;". A failed ASSERT
    // returns from this helper only, and the calling test carries on.
    void Label(MonoBehaviour& behaviour, const char* label) {
        ASSERT_TRUE(SetFieldValueByName(behaviour.GetInstance(), "label", NewManagedString(label)));
    }
};

// Boxing copies the value into a new managed object, which is why the address of a parameter is
// good enough here and in the two functions below.
MonoObject* BoxInt(int value) { return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value); }
MonoObject* BoxFloat(float value) { return mono_value_box(mono_domain_get(), mono_get_single_class(), &value); }
MonoObject* BoxDouble(double value) { return mono_value_box(mono_domain_get(), mono_get_double_class(), &value); }

MonoReflectionType* TypeOf(const char* className) { return TypeObjectForClass(GameClass(className)); }

}  // namespace

TEST_F(MonoBehaviourTest, AwakeAndOnEnableAtOnceThenStartThenUpdates) {
    GameObject* gameObject = Make("a");
    MonoBehaviour* behaviour = AddScript(*gameObject, "LifeCycle");
    ASSERT_NE(nullptr, behaviour->GetInstance());
    // Both callbacks run inside AddScript, before it returns. Start is not among them: it waits
    // for the first delayed pass below, which runs it without any time having gone by.
    EXPECT_EQ("Awake;OnEnable;", TakeRecorded());
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("Start;", TakeRecorded());
    GetBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    EXPECT_EQ("Update;LateUpdate;", TakeRecorded());
    // Start runs once, whatever the later enabling.
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);
    Frame();
    EXPECT_EQ("OnDisable;OnEnable;Update;LateUpdate;", TakeRecorded());
}

TEST_F(MonoBehaviourTest, FirstUpdateRunsStartWhenNoDelayedPassCameFirst) {
    AddScript(*Make("a"), "LifeCycle");
    TakeRecorded();
    // Update finds that Start is still outstanding and runs it first. The delayed pass afterwards
    // must then record nothing, which shows that the waiting Start call does not run a second
    // time.
    GetBehaviourManager().Update();
    EXPECT_EQ("Start;Update;", TakeRecorded());
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("", TakeRecorded());
}

TEST_F(MonoBehaviourTest, DisablingInAwakeSkipsOnEnableAndLeavesItUnregistered) {
    GameObject* gameObject = Make("a");
    MonoBehaviour* behaviour = nullptr;
    NativeHook() = [&](const std::string& what) {
        // The behaviour is fetched from the game object because AddScript has not returned yet and
        // the local pointer is still null while Awake runs. Index 1 is the script, as the
        // transform comes first.
        if (what == "Awake") static_cast<MonoBehaviour*>(gameObject->GetComponentAtIndex(1))->SetEnabled(false);
    };
    behaviour = AddScript(*gameObject, "LifeCycle");
    // OnDisable is called although OnEnable never was. Being unregistered, the behaviour then gets
    // nothing from a whole frame, not even its Start.
    EXPECT_EQ("Awake;OnDisable;", TakeRecorded());
    EXPECT_FALSE(behaviour->IsAddedToManager());
    Frame();
    EXPECT_EQ("", TakeRecorded());
}

TEST_F(MonoBehaviourTest, DestructionCallsOnDisableThenOnDestroyOnlyAfterAwake) {
    GameObject* awake = Make("awake");
    MonoBehaviour* behaviour = AddScript(*awake, "LifeCycle");
    TakeRecorded();
    DestroyObjectWithChecks(behaviour);
    EXPECT_EQ("OnDisable;OnDestroy;", TakeRecorded());

    GameObject* inactive = Make("inactive", false);
    MonoBehaviour* sleeping = AddScript(*inactive, "LifeCycle");
    // On an inactive game object Awake is held back, and a script that did not awake gets neither
    // OnDisable nor OnDestroy when it goes.
    EXPECT_FALSE(sleeping->DidAwake());
    DestroyObjectWithChecks(sleeping);
    EXPECT_EQ("", TakeRecorded());
}

// A script whose delete was refused stays, destroyable again: put back on its game object it
// is enabled again; kept with its destroyed game object it stays disabled with it.
TEST_F(MonoBehaviourTest, AScriptKeptAfterARefusedDeleteIsDestroyedAgain) {
    ReadElsewhereSource source;
    // The first round destroys just the script, the second its whole game object. In both the
    // script's delete is refused once and then allowed.
    for (const bool wholeGameObject : {false, true}) {
        SCOPED_TRACE(wholeGameObject ? "game object" : "script");
        GameObject* gameObject = Make("held");
        MonoBehaviour* behaviour = AddScript(*gameObject, "LifeCycle");
        Object* destroyed = wholeGameObject ? static_cast<Object*>(gameObject) : behaviour;
        behaviour->SetIsPersistent(true);
        // While the script's ID is listed here, the delete is refused; clearing the list below
        // lets the second attempt succeed.
        source.beingRead = {behaviour->GetInstanceID()};
        TakeRecorded();
        ReportRecorder reports;
        DestroyObjectWithChecks(destroyed);
        EXPECT_EQ(wholeGameObject ? "OnDisable;OnDestroy;" : "OnDisable;OnDestroy;OnEnable;", TakeRecorded());
        // The refused script must still be reachable from its game object, even in the round where
        // that game object was the one destroyed.
        ASSERT_EQ(behaviour, gameObject->FindComponentOfExactClass(behaviour->GetClassID()));
        EXPECT_FALSE(behaviour->IsBeingDestroyed());

        source.beingRead.clear();
        // The ID is read before the destruction, since the pointer may not be followed afterwards.
        // Looking it up then gives null if the object is really gone.
        const InstanceID id = behaviour->GetInstanceID();
        DestroyObjectWithChecks(destroyed);
        // The expected calls follow from the state the refusal left: the script put back on its
        // game object was enabled again and so gets OnDisable once more, while the one kept with
        // its game object was already disabled.
        EXPECT_EQ(wholeGameObject ? "OnDestroy;" : "OnDisable;OnDestroy;", TakeRecorded());
        // The streamed part is evaluated only when the expectation fails, so the first message is
        // read only if there is one.
        EXPECT_TRUE(reports.messages().empty()) << reports.messages()[0];
        EXPECT_EQ(nullptr, Object::LookupObjectById(id));
        // In the script round the game object itself has survived and is removed here, so the next
        // round starts with a fresh one.
        if (!wholeGameObject) DestroyObjectWithChecks(gameObject);
    }
}

TEST_F(MonoBehaviourTest, ScriptsThatCannotRunHaveNoInstanceAndNoManager) {
    GameObject* gameObject = Make("a");
    // Built step by step instead of through AddScript: the component is created, attached, given
    // its script and only then woken, which is the point where an instance would be made. The
    // abstract class yields none, and the reason is kept as the script type.
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
        Object::CreateByClassID(114, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->AddComponentInternal(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(Script("AbstractBehaviour")));
    behaviour->WakeAfterLoad(4);
    EXPECT_EQ(nullptr, behaviour->GetInstance());
    EXPECT_EQ(MonoScript::kScriptTypeClassIsAbstract, behaviour->GetScriptType());
    EXPECT_EQ(nullptr, GetScriptingObject(behaviour));
}

// Numbers are converted to the parameter's type. A fraction is cut towards zero, so 3.9 gives 3
// and -3.9 gives -3; a value outside the int range stops at the nearest limit, so 1e20 gives
// 2147483647; NaN gives 0. An argument that the method doesn't take is dropped, while too few
// arguments stop the call and are reported.
TEST_F(MonoBehaviourTest, SendMessageConvertsItsArgumentOrReportsTheMismatch) {
    GameObject* gameObject = Make("a");
    AddScript(*gameObject, "Receiver");
    struct Case {
        const char* method;
        MonoObject* argument;
        const char* recorded;
        const char* report;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"TakesInt", BoxInt(5), "int 5;", nullptr},
        {"TakesInt", BoxFloat(3.9f), "int 3;", nullptr},
        {"TakesInt", BoxDouble(-3.9), "int -3;", nullptr},
        {"TakesInt", BoxFloat(1e20f), "int 2147483647;", nullptr},
        {"TakesInt", BoxDouble(-1e20), "int -2147483648;", nullptr},
        {"TakesInt", BoxFloat(nan), "int 0;", nullptr},
        {"TakesFloat", BoxInt(3), "float 3;", nullptr},
        {"TakesFloat", BoxDouble(3.0), "float 3;", nullptr},
        {"TakesDouble", BoxFloat(2.5f), "double 2.5;", nullptr},
        {"TakesString", reinterpret_cast<MonoObject*>(NewManagedString("hi")), "string hi;", nullptr},
        {"NoArguments", BoxInt(1), "none;", nullptr},
        {"TakesTwo", BoxInt(1), "",
         "Failed to call function TakesTwo of class Receiver\nCalling function TakesTwo with 1 parameter but the "
         "function requires 2."},
        {"TakesInt", nullptr, "",
         "Failed to call function TakesInt of class Receiver\nCalling function TakesInt with no parameters but the "
         "function requires 1."},
    };
    for (const Case& c : cases) {
        ReportRecorder reports;
        // The result tells whether a receiver was found, not whether its method ran: it is true
        // even for TakesTwo, which is reported and records nothing.
        EXPECT_TRUE(SendMessageToGameObject(*gameObject, c.method, c.argument)) << c.method;
        EXPECT_EQ(c.recorded, TakeRecorded()) << c.method;
        if (c.report) {
            EXPECT_TRUE(ReportedContaining(reports, c.report)) << c.method;
        }
    }
}

TEST_F(MonoBehaviourTest, SendMessageFallsBackToTheManagedBinderAndMissesWhatIsNotThere) {
    GameObject* gameObject = Make("a");
    AddScript(*gameObject, "Receiver");
    {
        // A string for an int goes to the managed binder, which refuses it with an exception.
        ReportRecorder reports;
        // As with a wrong number of arguments, the message counts as received although the method
        // body did not run.
        EXPECT_TRUE(SendMessageToGameObject(*gameObject, "TakesInt", reinterpret_cast<MonoObject*>(NewManagedString("5"))));
        EXPECT_EQ("", TakeRecorded());
        EXPECT_FALSE(reports.messages().empty());
    }
    EXPECT_FALSE(SendMessageToGameObject(*gameObject, "NoSuchMethod", nullptr));
    GameObject* inactive = Make("inactive", false);
    AddScript(*inactive, "Receiver");
    // The script does have this method, but a message to an inactive game object reaches none of
    // its components.
    EXPECT_FALSE(SendMessageToGameObject(*inactive, "NoArguments", nullptr));
    EXPECT_EQ("", TakeRecorded());
}

TEST_F(MonoBehaviourTest, DisabledComponentsStillReceiveSentMessages) {
    GameObject* gameObject = Make("a");
    AddScript(*gameObject, "Receiver")->SetEnabled(false);
    EXPECT_TRUE(SendMessageToGameObject(*gameObject, "NoArguments", nullptr));
    EXPECT_EQ("none;", TakeRecorded());
}

// The first receiver destroys the second from inside its own call, while the walk over the
// components is still going on. The walk has to notice this and not call into the destroyed
// object.
TEST_F(MonoBehaviourTest, AComponentDestroyedDuringTheWalkIsSkipped) {
    GameObject* gameObject = Make("a");
    MonoBehaviour* first = AddScript(*gameObject, "Receiver");
    MonoBehaviour* second = AddScript(*gameObject, "OtherReceiver");
    Label(*first, "first");
    NativeHook() = [&](const std::string& what) {
        if (what == "Hit") DestroyObjectWithChecks(second);
    };
    EXPECT_TRUE(SendMessageToGameObject(*gameObject, "Hit", nullptr));
    EXPECT_EQ("first hit;", TakeRecorded());
}

// The tree is parent with child and sibling below it, and grandchild below child. Downwards, a
// child's whole subtree comes before the next sibling; upwards, the walk starts with the object
// itself and sibling is not on the path.
TEST_F(MonoBehaviourTest, BroadcastGoesDepthFirstAndUpwardsFollowsTheParents) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child");
    GameObject* grandchild = Make("grandchild");
    GameObject* sibling = Make("sibling");
    TransformOf(*child).SetParent(&TransformOf(*parent));
    TransformOf(*grandchild).SetParent(&TransformOf(*child));
    TransformOf(*sibling).SetParent(&TransformOf(*parent));
    Label(*AddScript(*parent, "Receiver"), "parent");
    Label(*AddScript(*child, "Receiver"), "child");
    Label(*AddScript(*grandchild, "Receiver"), "grandchild");
    Label(*AddScript(*sibling, "Receiver"), "sibling");
    MonoString* hit = NewManagedString("Hit");
    EXPECT_TRUE(ScriptingBroadcastMessage(*parent, hit, nullptr));
    EXPECT_EQ("parent hit;child hit;grandchild hit;sibling hit;", TakeRecorded());
    EXPECT_TRUE(ScriptingSendMessageUpwards(*grandchild, hit, nullptr));
    EXPECT_EQ("grandchild hit;child hit;parent hit;", TakeRecorded());
    // A receiver that destroys a later target ends that target's share of the walk.
    InstanceID childID = child->GetInstanceID();
    NativeHook() = [&](const std::string&) {
        // The hook runs on every hit, but only the first one finds the child alive. Looking it up
        // by ID makes the later runs harmless, where a kept pointer would dangle. The grandchild
        // goes with its parent, so only parent and sibling answer.
        if (Object* live = Object::LookupObjectById(childID)) DestroyObjectWithChecks(live);
    };
    EXPECT_TRUE(ScriptingBroadcastMessage(*parent, hit, nullptr));
    EXPECT_EQ("parent hit;sibling hit;", TakeRecorded());
}

TEST_F(MonoBehaviourTest, UpwardsOverAParentChainThatLoopsReachesEachGameObjectOnce) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child");
    TransformOf(*child).SetParent(&TransformOf(*parent));
    Label(*AddScript(*parent, "Receiver"), "parent");
    Label(*AddScript(*child, "Receiver"), "child");
    // Damaged data whose load-time repair has not run: the parent's father is its own child.
    TransformOf(*parent).SetParentInternal(&TransformOf(*child));
    EXPECT_TRUE(ScriptingSendMessageUpwards(*child, NewManagedString("Hit"), nullptr));
    EXPECT_EQ("child hit;parent hit;", TakeRecorded());
    // The loop is taken out again so that the objects are torn down as an ordinary pair.
    TransformOf(*parent).SetParentInternal(nullptr);
}

// The integer carried by the message arrives as the method's argument, here 7. Being disabled
// filters by message: OnWillRenderObject is no longer delivered, OnBecameVisible still is.
TEST_F(MonoBehaviourTest, EngineMessagesReachScriptsWithTheirParameter) {
    GameObject* gameObject = Make("a");
    MonoBehaviour* behaviour = AddScript(*gameObject, "Receiver");
    MessageData level;
    level.type = MessageIdentifier::kIntParameter;
    level.data = 7;
    gameObject->SendMessage(kLevelWasLoaded, level);
    gameObject->SendMessage(kOnWillRenderObject);
    gameObject->SendMessage(kBecameVisible);
    EXPECT_EQ("level 7;OnWillRenderObject;OnBecameVisible;", TakeRecorded());
    behaviour->SetEnabled(false);
    gameObject->SendMessage(kOnWillRenderObject);
    gameObject->SendMessage(kBecameVisible);
    EXPECT_EQ("OnBecameVisible;", TakeRecorded());
    EXPECT_EQ(0x10, behaviour->GetSupportedMessages());
}

// One integer message has to fit methods that declare the parameter as a struct, an int, an object
// or leave it out. The object version receives a boxed Int32. Scripts answer in the order they
// were added, and for the two later messages only the struct script records anything; the others
// are passed over without a report.
TEST_F(MonoBehaviourTest, PlayerMessagesReachEachDeclarationOfTheParameter) {
    GameObject* gameObject = Make("a");
    for (const char* script : {"PlayerAsStruct", "PlayerAsInt", "PlayerAsObject", "PlayerUnnamed"}) {
        AddScript(*gameObject, script);
    }
    ReportRecorder reports;
    MessageData player;
    player.type = MessageIdentifier::kIntParameter;
    player.data = 3;
    gameObject->SendMessage(kPlayerConnected, player);
    player.data = -2;
    gameObject->SendMessage(kServerInitialized, player);
    player.data = 1;
    gameObject->SendMessage(kPlayerDisconnected, player);
    EXPECT_EQ("struct connected 3;int connected 3;object connected Int32 3;unnamed connected;"
              "struct initialized -2;struct disconnected 1;",
              TakeRecorded());
    EXPECT_TRUE(reports.messages().empty()) << reports.messages().front();
}

TEST_F(MonoBehaviourTest, InvokesRunInTheirPassAndCanBeCancelledAndQueried) {
    GameObject* gameObject = Make("a");
    MonoBehaviour* behaviour = AddScript(*gameObject, "Receiver");
    // A delay of one second and no repeat. The first pass comes too early and runs nothing; with
    // the time at 1.5 the call is due, runs once and is then gone from the queue.
    ScriptingInvoke(*behaviour, "Counted", 1.0f, 0.0f);
    EXPECT_TRUE(ScriptingIsInvoking(*behaviour, "Counted"));
    EXPECT_FALSE(ScriptingIsInvoking(*behaviour, "NoArguments"));
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("", TakeRecorded());
    time->SetTime(1.5);
    // A disabled behaviour still gets its invokes.
    behaviour->SetEnabled(false);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("Counted;", TakeRecorded());
    EXPECT_FALSE(ScriptingIsInvokingAll(*behaviour));

    // Two entries with the same method name: one cancel by name removes both and leaves the
    // NoArguments entry for the cancel of all. That one was due at once, so the final pass would
    // have run it.
    ScriptingInvoke(*behaviour, "Counted", 0.0f, 1.0f);
    ScriptingInvoke(*behaviour, "Counted", 0.5f, 2.0f);
    ScriptingInvoke(*behaviour, "NoArguments", 0.0f, 0.0f);
    ScriptingCancelInvoke(*behaviour, "Counted");
    EXPECT_FALSE(ScriptingIsInvoking(*behaviour, "Counted"));
    EXPECT_TRUE(ScriptingIsInvokingAll(*behaviour));
    ScriptingCancelInvokeAll(*behaviour);
    EXPECT_FALSE(ScriptingIsInvokingAll(*behaviour));
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("", TakeRecorded());
}

TEST_F(MonoBehaviourTest, AnInvokeOfNaNSecondsIsDueAtOnceAndABadRateIsRefused) {
    GameObject* gameObject = Make("a");
    MonoBehaviour* behaviour = AddScript(*gameObject, "Receiver");
    ScriptingInvoke(*behaviour, "Counted", std::numeric_limits<float>::quiet_NaN(), 0.0f);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("Counted;", TakeRecorded());
    // A rate of 0 means no repeat and is accepted, as in the call above. A tiny positive rate and
    // a negative one both raise a managed exception and must leave nothing in the queue.
    for (float rate : {0.000001f, -1.0f}) {
        EXPECT_THROW(ScriptingInvoke(*behaviour, "Counted", 0.0f, rate), ManagedExceptionRaise);
    }
    EXPECT_FALSE(ScriptingIsInvokingAll(*behaviour));
    // Destroying the behaviour ends its invokes uncalled.
    ScriptingInvoke(*behaviour, "Counted", 0.0f, 1.0f);
    DestroyObjectWithChecks(behaviour);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ("", TakeRecorded());
}

TEST_F(MonoBehaviourTest, FindObjectsOfTypeFiltersByMode) {
    GameObject* active = Make("active");
    GameObject* inactive = Make("inactive", false);
    MonoBehaviour* first = AddScript(*active, "Receiver");
    AddScript(*active, "DerivedReceiver");
    AddScript(*active, "OtherReceiver");
    AddScript(*inactive, "Receiver");
    // Three objects match Receiver: this one, the derived one beside it and the one on the
    // inactive game object. The scene search passes over inactive objects and those marked
    // kDontSave, which leaves the derived one alone.
    first->SetHideFlags(Object::kDontSave);
    struct Case {
        FindObjectsMode mode;
        int count;
    };
    for (const Case& c : {Case{kFindAssetsToo, 2}, Case{kFindSceneObjects, 1}, Case{kFindAnything, 3}}) {
        MonoArray* found = FindAllObjectsOfType(TypeOf("Receiver"), c.mode);
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(c.count, ManagedArrayLength(found)) << c.mode;
    }
    {
        ReportRecorder reports;
        // A type outside the engine's object classes gives null and a report, not an empty array.
        EXPECT_EQ(nullptr, FindAllObjectsOfType(TypeOf("NeitherBehaviourNorAsset"), kFindAnything));
        EXPECT_TRUE(ReportedContaining(reports, "FindAllObjectsOfType: The type has to be derived from OrvexEngine.Object. Type is "
                                      "NeitherBehaviourNorAsset."));
    }
    MonoArray* gameObjectsFound =
        FindAllObjectsOfType(TypeObjectForClass(GetMonoManager().GetEngineClass("GameObject")), kFindSceneObjects);
    ASSERT_NE(nullptr, gameObjectsFound);
    // Of the two game objects made here only the active one counts as found in the scene.
    EXPECT_EQ(1, ManagedArrayLength(gameObjectsFound));
}

TEST_F(MonoBehaviourTest, OneWrapperPerObjectAndDestroyedObjectsCompareAsNull) {
    GameObject* gameObject = Make("a");
    MonoBehaviour* behaviour = AddScript(*gameObject, "Receiver");
    MonoObject* wrapper = GetScriptingObject(gameObject);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(wrapper, GetScriptingObject(gameObject));
    EXPECT_EQ(gameObject, ScriptingObjectToNative(wrapper));
    EXPECT_EQ(gameObject->GetInstanceID(), GetInstanceIDFromScriptingWrapper(wrapper));
    // A behaviour needs no separate wrapper: its script instance is the managed object that stands
    // for it, so every way of asking returns that same instance.
    EXPECT_EQ(behaviour->GetInstance(), GetScriptingObject(behaviour));
    EXPECT_EQ(behaviour->GetInstance(), ScriptingGetComponentByName(*gameObject, "Receiver"));
    EXPECT_EQ(behaviour->GetInstance(), GetScriptingComponentOfType(*gameObject, TypeOf("Receiver")));
    EXPECT_TRUE(CompareBaseObjects(wrapper, GetScriptingObject(gameObject)));
    EXPECT_FALSE(CompareBaseObjects(wrapper, nullptr));
    // The wrapper is held only by a native pointer, so a pinned handle keeps the collector from
    // freeing or moving it. The managed object outlives the native one, and the comparison with
    // null must then be true.
    uint32_t keep = mono_gchandle_new(wrapper, true);
    DestroyObjectWithChecks(gameObject);
    EXPECT_TRUE(CompareBaseObjects(wrapper, nullptr));
    mono_gchandle_free(keep);
}

TEST_F(MonoBehaviourTest, UnloadAssetDeletesAssetsOnly) {
    GameObject* gameObject = Make("a");
    MonoBehaviour* behaviour = AddScript(*gameObject, "Receiver");
    // A game object, a component and a manager are each refused with a report and have to be still
    // alive afterwards.
    for (Object* refused : std::vector<Object*>{gameObject, behaviour, calls}) {
        ReportRecorder reports;
        EXPECT_FALSE(UnloadAssetForScript(refused));
        EXPECT_TRUE(ReportedContaining(reports, "UnloadAsset may only be used on individual assets"));
        EXPECT_NE(nullptr, Object::LookupObjectById(refused->GetInstanceID()));
    }
    TextAsset* asset = CreateObjectAtRuntime<TextAsset>(2);
    InstanceID id = asset->GetInstanceID();
    EXPECT_TRUE(UnloadAssetForScript(asset));
    EXPECT_EQ(nullptr, Object::LookupObjectById(id));
    // Null is answered with false, the same result as a refusal.
    EXPECT_FALSE(UnloadAssetForScript(nullptr));
}

TEST_F(MonoBehaviourTest, OnGUIRunsInsideTheManagedFrameAndAnswersWhetherTheEventWasUsed) {
    GameObject* gameObject = Make("a");
    MonoBehaviour* gui = AddScript(*gameObject, "GUIScript");
    InputEvent press = InputEvent();
    press.type = InputEvent::kMouseDown;
    // The result tells whether the script used the event: true for this mouse press, false for the
    // repaint below. The managed trace is compared before the second call because a further frame
    // would be added to it.
    EXPECT_TRUE(gui->DoGUI(&press, 1, 1, 1, 0));
    EXPECT_EQ("SetBeginGUIArguments(0,1,id,list);BeginGUI;EndGUI(1,1);", GUICalls());
    EXPECT_EQ("OnGUI;", TakeRecorded());
    InputEvent repaint = InputEvent();
    repaint.type = InputEvent::kRepaint;
    EXPECT_FALSE(gui->DoGUI(&repaint, 0, 0, 0, 0));
    // The ID list lives as long as the behaviour.
    EXPECT_EQ(gui->GetGUIIDList(), gui->GetGUIIDList());
}

// The event handed in is already marked as used, so the result shows how the call ended rather
// than what the script did with the event. Leaving through the GUI exit still answers true, while
// another exception, or having no usable OnGUI, answers false.
TEST_F(MonoBehaviourTest, OnGUIExceptionsAndParametersAreHandled) {
    InputEvent used = InputEvent();
    used.type = InputEvent::kUsed;
    {
        MonoBehaviour* exits = AddScript(*Make("exits"), "GUIExits");
        ReportRecorder reports;
        EXPECT_TRUE(exits->DoGUI(&used, 0, 0, 0, 0));
        // The exit ends the frame through the exception, not through EndGUI, and is no error.
        EXPECT_EQ("SetBeginGUIArguments(0,0,id,list);BeginGUI;", GUICalls());
        EXPECT_TRUE(reports.messages().empty());
    }
    {
        MonoBehaviour* throws = AddScript(*Make("throws"), "GUIThrows");
        ReportRecorder reports;
        EXPECT_FALSE(throws->DoGUI(&used, 0, 0, 0, 0));
        EXPECT_TRUE(ReportedContaining(reports, "gui failed"));
    }
    {
        // The method table already leaves out an OnGUI with parameters.
        ClearGUICalls();
        // The recorder has to exist before AddScript, because the complaint about the parameter
        // comes when the script is added and not when the GUI is run.
        ReportRecorder reports;
        MonoBehaviour* parameter = AddScript(*Make("parameter"), "GUIWithParameter");
        EXPECT_TRUE(ReportedContaining(reports, "OnGUI() can not take parameters."));
        EXPECT_FALSE(parameter->DoGUI(&used, 0, 0, 0, 0));
        EXPECT_EQ("", GUICalls());
    }
    EXPECT_FALSE(AddScript(*Make("none"), "Receiver")->DoGUI(&used, 0, 0, 0, 0));
}

TEST_F(MonoBehaviourTest, AScriptRequiredByAnotherScriptCannotBeRemovedWhileItIsTheOnlyOne) {
    GameObject* gameObject = Make("a");
    MonoBehaviour* receiver = AddScript(*gameObject, "Receiver");
    AddScript(*gameObject, "NeedsReceiver");
    EXPECT_TRUE(IsComponentOfScriptingClass(*receiver, GameClass("Receiver")));
    EXPECT_TRUE(IsComponentOfScriptingClass(TransformOf(*gameObject), GetMonoManager().GetEngineClass("Component")));
    EXPECT_FALSE(IsComponentOfScriptingClass(TransformOf(*gameObject), GameClass("Receiver")));
    std::string error;
    // Removal is refused as long as NeedsReceiver would be left without a component of exactly the
    // class it requires, and the text names both scripts.
    EXPECT_FALSE(CanRemoveComponent(*receiver, &error));
    EXPECT_EQ("Can't remove Receiver (Script) because NeedsReceiver (Script) depends on it", error);
    MonoBehaviour* derived = AddScript(*gameObject, "DerivedReceiver");
    EXPECT_TRUE(IsComponentOfScriptingClass(*derived, GameClass("Receiver")));
    // A component of another script class does not stand in for it.
    EXPECT_FALSE(CanRemoveComponent(*receiver, &error));
    // With a second component of that very class either one can go. The error string still holds
    // the last refusal, so the empty text below shows that success clears it.
    AddScript(*gameObject, "Receiver");
    EXPECT_TRUE(CanRemoveComponent(*receiver, &error));
    EXPECT_EQ("", error);
}

TEST_F(MonoBehaviourTest, AddingAScriptAddsTheScriptsItRequiresFirst) {
    GameObject* gameObject = Make("a");
    // Makes the required script known beforehand, as the call below names only NeedsReceiver and
    // the other one has to be found from its requirement.
    Script("Receiver");
    AddScript(*gameObject, "NeedsReceiver");
    // The transform and two scripts. The required one sits at the lower index, so it was added
    // before the script that depends on it.
    ASSERT_EQ(3, gameObject->GetComponentCount());
    EXPECT_EQ("Receiver", static_cast<MonoBehaviour*>(gameObject->GetComponentAtIndex(1))->GetScriptClassName());
    EXPECT_EQ("NeedsReceiver", static_cast<MonoBehaviour*>(gameObject->GetComponentAtIndex(2))->GetScriptClassName());
}

TEST_F(MonoBehaviourTest, ScriptableObjectsAreMadeByNameOnlyForScriptableObjectScripts) {
    Script("Receiver");
    Script("SettingsAsset");
    {
        ReportRecorder reports;
        // Two kinds of failure give null with different reports: a script that exists but has the
        // wrong base class, and a name with no script at all.
        EXPECT_EQ(nullptr, CreateScriptableObjectByName("Receiver"));
        EXPECT_TRUE(ReportedContaining(reports, "Instance of Receiver couldn't be created. The the script class needs to derive "
                                      "from ScriptableObject."));
        EXPECT_EQ(nullptr, CreateScriptableObjectByName("Missing"));
        EXPECT_TRUE(ReportedContaining(reports, "Instance of Missing couldn't be created because there is no script with that name."));
    }
    MonoObject* instance = CreateScriptableObjectByName("SettingsAsset");
    ASSERT_NE(nullptr, instance);
    Object* native = ScriptingObjectToNative(instance);
    ASSERT_NE(nullptr, native);
    ASSERT_EQ(114, native->GetClassID());
    MonoBehaviour* asset = static_cast<MonoBehaviour*>(native);
    EXPECT_EQ(nullptr, asset->GetGameObjectPtr());
    EXPECT_EQ(MonoScript::kScriptTypeScriptableObjectDerived, asset->GetScriptType());
    // Kept by the scene search although it has no game object.
    MonoArray* found = FindAllObjectsOfType(TypeOf("SettingsAsset"), kFindSceneObjects);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(1, ManagedArrayLength(found));
    // No game object owns this asset, so it is destroyed here by hand.
    DestroyObjectWithChecks(asset);
}

TEST_F(MonoBehaviourTest, DestroyWithoutDelayDisablesTheBehavioursOfTheObjectAndItsChildrenAtOnce) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child");
    GameObject* grandchild = Make("grandchild");
    TransformOf(*child).SetParent(&TransformOf(*parent));
    TransformOf(*grandchild).SetParent(&TransformOf(*child));
    MonoBehaviour* parentScript = AddScript(*parent, "Receiver");
    MonoBehaviour* childScript = AddScript(*child, "Receiver");
    MonoBehaviour* grandchildScript = AddScript(*grandchild, "Receiver");
    // Whether the player runs is global state. It is kept here and put back at the end, so that
    // later tests find it as it was.
    const bool wasRunning = IsPlayerRunning();
    SetPlayerRunning(false);
    {
        ReportRecorder reports;
        // Outside play mode the request is refused outright: it is reported, and the script stays
        // enabled.
        ScriptingDestroyObject(parent, 0.0f);
        EXPECT_TRUE(ReportedContaining(reports, "Destroy may not be called from edit mode!"));
        EXPECT_TRUE(parentScript->GetEnabled());
    }
    SetPlayerRunning(true);
    InstanceID parentID = parent->GetInstanceID();
    ScriptingDestroyObject(parent, 0.0f);
    // A delay of zero still leaves the object in place until the next delayed pass. Only the
    // behaviours on it and on its direct children are switched off at once; the grandchild's stays
    // enabled until the object goes.
    EXPECT_FALSE(parentScript->GetEnabled());
    EXPECT_FALSE(childScript->GetEnabled());
    EXPECT_TRUE(grandchildScript->GetEnabled());
    EXPECT_NE(nullptr, Object::LookupObjectById(parentID));
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(nullptr, Object::LookupObjectById(parentID));
    SetPlayerRunning(wasRunning);
}

TEST_F(MonoBehaviourTest, OnRenderImageScriptsAreTheirCamerasImageFiltersWhileEnabled) {
    GameObject& eye = *Make("Eye");
    std::string error;
    Camera* camera = static_cast<Camera*>(AddComponent(eye, Camera::GetClassIDStatic(), nullptr, &error));
    ASSERT_NE(nullptr, camera) << error;
    MonoBehaviour* last = AddScript(eye, "ImageEffectLast");
    MonoBehaviour* opaque = AddScript(eye, "ImageEffectOpaqueOnly");
    ImageFilters& filters = camera->GetImageFilters();
    // Each script lands in just one of the camera's two lists, depending on its class: the
    // opaque-only effect in the list run after opaque geometry, the other in the ordinary one.
    ASSERT_EQ(1u, filters.GetFilters().size());
    ASSERT_EQ(1u, filters.GetAfterOpaqueFilters().size());
    EXPECT_EQ(last, filters.GetFilters()[0].behaviour);
    EXPECT_FALSE(filters.GetFilters()[0].transformsToLDR);
    // A reference into the camera's own list, used only up to the callback below, before enabling
    // and disabling change the lists.
    const ImageFilter& opaqueFilter = filters.GetAfterOpaqueFilters()[0];
    EXPECT_EQ(opaque, opaqueFilter.behaviour);
    EXPECT_TRUE(opaqueFilter.transformsToLDR);
    // Calls the registered function the way rendering would, but without textures. The behaviour
    // is passed along as an argument, and the record shows that each callback reaches its own
    // script.
    opaqueFilter.callback(opaqueFilter.behaviour, nullptr, nullptr);
    filters.GetFilters()[0].callback(last, nullptr, nullptr);
    EXPECT_EQ("opaque;last;", Recorded());

    // Disabling takes the script out of its own list and leaves the other list alone; enabling
    // puts it back once, not twice.
    last->SetEnabled(false);
    EXPECT_TRUE(filters.GetFilters().empty());
    EXPECT_EQ(1u, filters.GetAfterOpaqueFilters().size());
    last->SetEnabled(true);
    EXPECT_EQ(1u, filters.GetFilters().size());
}
