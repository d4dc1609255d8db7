/*
 * Creates, extends, searches and destroys game objects, and checks both the outcome and the exact
 * wording of refusals. Destruction is observed through a watcher component that writes each
 * notification and its own deletion to one shared log, so a test can compare the full order of
 * events. Tests that use watchers clear that log after building their objects and before the step
 * they examine. Refusals are read from an error string where the call takes one, otherwise from
 * the recorded reports.
 */
#include "Runtime/Misc/GameObjectUtility.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// One list serves all watchers and lives on between tests, which is why the fixture empties it.
// Being a local static, it is built on first use.
std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

// Logs what destruction tells it; its deactivation may run an action.
class DestroyWatcher : public Component {
public:
    DestroyWatcher(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void Deactivate(int mode) override {
        CallLog().push_back(label + " deactivate " + std::to_string(mode));
        if (onDeactivate) {
            // The action is moved to a local and the member cleared before it runs. An action that
            // destroys this watcher re-enters Deactivate, which then just logs instead of
            // recursing without end. The action may also delete the watcher, so nothing after the
            // call may touch a member.
            std::function<void()> action = onDeactivate;
            onDeactivate = nullptr;
            action();
        }
    }
    void BeforeComponentDestroy() override { CallLog().push_back(label + " destroy"); }
    void WakeAfterLoad(int mode) override {
        Component::WakeAfterLoad(mode);
        // Lets a test tell that a component put back on its game object was woken again, and how
        // many times.
        ++woken;
    }
    int GetSupportedMessages() override { return messages; }
    // Logged apart from " destroy": a component can be told of its destruction and still stay
    // loaded, and then this entry is missing.
    ~DestroyWatcher() override { CallLog().push_back(label + " deleted"); }

    std::string label;
    // Reported as it stands by GetSupportedMessages, so a test can set it after the component has
    // been added.
    int messages = 0;
    int woken = 0;
    std::function<void()> onDeactivate;
};

DestroyWatcher* Watch(GameObject& gameObject, const std::string& label) {
    DestroyWatcher* watcher = CreateObjectAtRuntime<DestroyWatcher>(4);
    // The label is set before the component is attached, so whatever attaching logs already
    // carries it. From then on the watcher is deleted along with its game object.
    watcher->label = label;
    gameObject.AddComponentInternal(watcher);
    return watcher;
}

bool Reported(const ReportRecorder& reports, const std::string& text) {
    // Matches a whole message, not a part of one, so the expected texts must be complete.
    return std::find(reports.messages().begin(), reports.messages().end(), text) != reports.messages().end();
}

class GameObjectUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSceneModel();
        CallLog().clear();
    }
};

typedef std::vector<std::string> Names;

}  // namespace

TEST_F(GameObjectUtilityTest, CreatedGameObjectsGetRequiredComponentsFirst) {
    // The list of class names ends at the nullptr. "OrvexEngine.Camera" comes out as plain Camera,
    // and a Transform stands first although it was not asked for.
    GameObject* gameObject = CreateGameObject("Built", "MeshFilter", "OrvexEngine.Camera", "Rigidbody", nullptr);
    EXPECT_TRUE(gameObject->IsActive());
    EXPECT_STREQ("Built", gameObject->GetName());
    EXPECT_EQ((Names{"Transform", "MeshFilter", "Camera", "Rigidbody"}), ComponentClassNames(*gameObject));
    DestroyObjectWithChecks(gameObject);

    // The two values after the name are the active state and the hide flags. The flags must reach
    // the components too, as the check on the Transform shows.
    GameObject* flagged = CreateFlaggedGameObject("Hidden", false, 1, "Light", nullptr);
    EXPECT_FALSE(flagged->IsActive());
    EXPECT_EQ(1, flagged->GetHideFlags());
    EXPECT_EQ(1, TransformOf(*flagged).GetHideFlags());
    DestroyObjectWithChecks(flagged);
}

TEST_F(GameObjectUtilityTest, AdditionRefusalsNameTheirCase) {
    GameObject* gameObject = CreateGameObject("Target", "Transform", nullptr);
    struct Case {
        const char* name;
        std::string refusal;
    };
    // One class per refusal: already present, unknown, known but not a component, and abstract.
    const Case cases[] = {
        {"Transform", "Can't add component 'Transform' to Target because such a component is already added to the game "
                      "object!"},
        {"NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {"OrvexEngine.Material", "Can't add component because 'Material' is not derived from Component."},
        {"Collider", "Cannot add component of type 'Collider' because it is abstract. Add component of type that is "
                     "derived from 'Collider' instead."},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so text left by an earlier refusal cannot make a later one
        // pass.
        std::string error;
        EXPECT_EQ(nullptr, AddComponentByName(*gameObject, c.name, &error)) << c.name;
        EXPECT_EQ(c.refusal, error) << c.name;
    }
    // None of the refused additions may leave a component behind.
    EXPECT_EQ((Names{"Transform"}), ComponentClassNames(*gameObject));

    gameObject->SetHideFlags(8);
    gameObject->SetIsPersistent(true);
    std::string error;
    // Light can be added to an ordinary game object, so this refusal comes from the state of the
    // target, not from the class.
    EXPECT_EQ(nullptr, AddComponentByName(*gameObject, "Light", &error));
    EXPECT_EQ("Can't add component 'Light' to Target because the game object is a generated prefab and can only be "
              "modified through an AssetPostprocessor.",
              error);
    gameObject->SetIsPersistent(false);
    DestroyObjectWithChecks(gameObject);
}

TEST_F(GameObjectUtilityTest, RequirementsComeInRecursivelyBeforeTheComponent) {
    // Made without CreateGameObject so that it starts with no components. Adding the joint must
    // then bring in the Transform and the Rigidbody by itself, each ahead of what needs it.
    GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
    gameObject->Activate();
    Component* joint = AddComponentByName(*gameObject, "HingeJoint", nullptr);
    ASSERT_NE(nullptr, joint);
    EXPECT_EQ((Names{"Transform", "Rigidbody", "HingeJoint"}), ComponentClassNames(*gameObject));
    DestroyObjectWithChecks(gameObject);
}

TEST_F(GameObjectUtilityTest, AnAbstractRequirementStopsTheAddition) {
    GameObject* gameObject = CreateGameObject("Filtered", "Transform", nullptr);
    ReportRecorder reports;
    // No error string is passed, so the refusal is looked for among the reports. The requirement
    // can be met by either of two classes, and the message names both instead of one being picked.
    EXPECT_EQ(nullptr, AddComponentByName(*gameObject, "AudioLowPassFilter", nullptr));
    EXPECT_TRUE(Reported(reports, "Adding component failed. Add required component of type 'AudioListener' or "
                                  "'AudioSource' to the game object 'Filtered' first."));
    EXPECT_EQ((Names{"Transform"}), ComponentClassNames(*gameObject));
    DestroyObjectWithChecks(gameObject);
}

TEST_F(GameObjectUtilityTest, ScriptRefusals) {
    GameObject* gameObject = CreateGameObject("Scripted", "Transform", nullptr);
    std::string error;
    EXPECT_EQ(nullptr, AddComponent(*gameObject, 114, nullptr, &error));
    EXPECT_EQ("Can't add script behaviour because the script couldn't be found.", error);

    // Woken without a rebuild, it stays uninitialised until told.
    MonoScript* script = CreateObjectAtRuntime<MonoScript>(2);
    script->SetName("Mover");
    struct Case {
        bool initialise;
        bool editor;
        std::string refusal;
    };
    // The second case is uninitialised as well, yet expects the editor message: that check comes
    // before the one for unfinished compilation. In the last case the script is initialised with a
    // null argument, and the refusal turns to the mismatch of names.
    const Case cases[] = {
        {false, false, "Script Mover has not finished compilation yet. Please wait until compilation of the script has "
                       "finished and try again."},
        {false, true, "Can't add script behaviour Mover because it is an editor script. To attach a script it needs to "
                      "be outside the 'Editor' folder."},
        {true, false, "Can't add script behaviour Mover. The scripts file name does not match the name of the class "
                      "defined in the script!"},
    };
    for (const Case& c : cases) {
        script->InitWithNames("", "Mover", "", "Assembly-CSharp.dll", c.editor);
        if (c.initialise) script->Init(nullptr);
        EXPECT_EQ(nullptr, AddComponent(*gameObject, 114, script, &error));
        EXPECT_EQ(c.refusal, error);
    }
    DeleteObjectNow(script);
    DestroyObjectWithChecks(gameObject);
}

TEST_F(GameObjectUtilityTest, RemovalIsRefusedWhileSomethingDependsOnTheComponent) {
    GameObject* gameObject = CreateGameObject("Jointed", "HingeJoint", nullptr);
    Component* body = gameObject->FindComponentOfExactClass(54);
    Component* joint = gameObject->FindComponentOfExactClass(59);
    std::string error;
    EXPECT_FALSE(CanRemoveComponent(*body, &error));
    EXPECT_EQ("Can't remove Rigidbody because HingeJoint depends on it", error);
    EXPECT_FALSE(CanRemoveComponent(TransformOf(*gameObject), &error));
    EXPECT_EQ("Can't destroy Transform component. If you want to destroy the game object please call 'Destroy' on the "
              "game object instead. Destroying the transform component is not allowed.",
              error);
    ReportRecorder reports;
    // Both calls must be refused. The count of 3 below shows that the Transform, the Rigidbody and
    // the joint are all still there.
    DestroyObjectWithChecks(&TransformOf(*gameObject));
    DestroyObjectWithChecks(body);
    EXPECT_EQ(3, gameObject->GetComponentCount());
    EXPECT_TRUE(Reported(reports, "Can't remove Rigidbody because HingeJoint depends on it"));
    EXPECT_TRUE(CanRemoveComponent(*joint, &error));
    // The joint has to go first; once nothing depends on the body, the same call that was refused
    // above removes it.
    DestroyObjectWithChecks(joint);
    DestroyObjectWithChecks(body);
    EXPECT_EQ((Names{"Transform"}), ComponentClassNames(*gameObject));
    DestroyObjectWithChecks(gameObject);
}

TEST_F(GameObjectUtilityTest, DestroyingAHierarchyTellsEveryoneBeforeDeletingChildrenFirst) {
    GameObject* parent = CreateGameObject("Parent", "Transform", nullptr);
    GameObject* child = CreateGameObject("Child", "Transform", nullptr);
    TransformOf(*child).SetParent(&TransformOf(*parent));
    Watch(*parent, "parent");
    Watch(*child, "child");
    CallLog().clear();
    DestroyObjectWithChecks(parent);
    // Two passes show in the log. Notifications run from parent to child, each object being
    // deactivated and then told of its destruction; deletion starts after the last of them and
    // runs from child to parent. No object is deleted while another has yet to be told.
    EXPECT_EQ((Names{"parent deactivate 3", "parent destroy", "child deactivate 3", "child destroy", "child deleted",
                     "parent deleted"}),
              CallLog());
}

TEST_F(GameObjectUtilityTest, DestroyingAComponentInsideItsOwnDeactivationDeletesItOnce) {
    GameObject* gameObject = CreateGameObject("Nested", "Transform", nullptr);
    DestroyWatcher* watcher = Watch(*gameObject, "watcher");
    // Taken now because the pointer is dangling once the watcher is deleted.
    InstanceID id = watcher->GetInstanceID();
    watcher->onDeactivate = [watcher] { DestroyObjectWithChecks(watcher); };
    CallLog().clear();
    DestroyObjectWithChecks(watcher);
    // The outer destruction logs the first deactivation and runs the action; the nested one logs
    // the second, with no action left to run. After that "destroy" and "deleted" appear once each,
    // so the two calls together finish the job a single time. A component destroyed by itself is
    // deactivated with 2, whereas a hierarchy uses 3.
    EXPECT_EQ((Names{"watcher deactivate 2", "watcher deactivate 2", "watcher destroy", "watcher deleted"}), CallLog());
    EXPECT_EQ(nullptr, Object::LookupObjectById(id));
    EXPECT_EQ((Names{"Transform"}), ComponentClassNames(*gameObject));
    DestroyObjectWithChecks(gameObject);
}

TEST_F(GameObjectUtilityTest, DestroyRefusals) {
    GameObject* gameObject = CreateGameObject("Twice", "Transform", nullptr);
    // Puts the game object in the state of one whose destruction has begun, so the checked call
    // below counts as a second attempt.
    gameObject->BeforeGameObjectDestroy();
    ReportRecorder reports;
    DestroyObjectWithChecks(gameObject);
    EXPECT_TRUE(Reported(reports, "Destroying object multiple times. Don't use DestroyImmediate on the same object in "
                                  "OnDisable or OnDestroy."));
    EXPECT_NE(nullptr, Object::LookupObjectById(gameObject->GetInstanceID()));

    SetDisableImmediateDestruction(true);
    Object* material = Object::CreateByClassID(21, 0, kMemBaseObject, kCreateObjectDefault);
    InstanceID materialID = material->GetInstanceID();
    DestroyObjectWithChecks(material);
    // The switch is global. Left on, it would refuse the immediate destruction that follows here
    // and in later tests.
    SetDisableImmediateDestruction(false);
    EXPECT_TRUE(Reported(reports, "Destroying object immediately is not permitted during physics trigger and contact "
                                  "callbacks. You must use Destroy instead."));
    EXPECT_NE(nullptr, Object::LookupObjectById(material->GetInstanceID()));
    DestroyObjectWithChecks(material);
    EXPECT_EQ(nullptr, Object::LookupObjectById(materialID));
    // The checked call would refuse this game object again because its destruction counts as
    // begun, so the hierarchy is destroyed directly.
    DestroyGameObjectHierarchy(*gameObject);
}

// Hands the same pointer back so that marking an object persistent can be wrapped around its
// creation.
Object* Stored(Object* object) {
    object->SetIsPersistent(true);
    return object;
}

// A part of a destroyed hierarchy or a destroyed component that stays loaded stays whole:
// whatever holds it stays with it and lists it, nothing kept lists a deleted part.
TEST_F(GameObjectUtilityTest, APartLeftLoadedKeepsWhatHoldsIt) {
    ReadElsewhereSource source;
    GameObject* parent = CreateGameObject("Parent", "Transform", nullptr);
    GameObject* child = CreateGameObject("Child", "Transform", nullptr);
    TransformOf(*child).SetParent(&TransformOf(*parent));
    Stored(Watch(*parent, "parent"));
    DestroyWatcher* held = static_cast<DestroyWatcher*>(Stored(Watch(*child, "held")));
    const InstanceID parentID = parent->GetInstanceID();
    // Both watchers are persistent, but just this one is listed as being read, so it is the part
    // that must stay loaded while the parent's watcher is deleted.
    source.beingRead = {held->GetInstanceID()};
    CallLog().clear();

    LockObjectMap();
    DestroyObjectWithChecks(parent);
    UnlockObjectMap();
    // "held" gets its notifications like the others but has no "deleted" entry. Its game object
    // stays because it holds the component, and the parent stays because it holds the child.
    EXPECT_EQ((Names{"parent deactivate 3", "parent destroy", "held deactivate 3", "held destroy", "parent deleted"}),
              CallLog());
    ASSERT_EQ(parent, Object::LookupObjectById(parentID));
    // The deleted watcher must be gone from the list of the parent that was kept. On the child the
    // held watcher shows up under the name "Component".
    EXPECT_EQ((Names{"Transform"}), ComponentClassNames(*parent));
    EXPECT_EQ((Names{"Transform", "Component"}), ComponentClassNames(*child));
    EXPECT_EQ(child, held->GetGameObjectPtr());
    ASSERT_EQ(1, TransformOf(*parent).GetChildCount());
    EXPECT_EQ(&TransformOf(*child), TransformOf(*parent).GetChild(0));

    // A component taken off its game object goes back where it stood, awake, its messages
    // counted again.
    GameObject* owner = CreateGameObject("Owner", "Transform", nullptr);
    // Stands at index 1, between the Transform and "second". Being put back at the end would give
    // index 2, which the check below would catch.
    DestroyWatcher* first = Watch(*owner, "first");
    first->messages = Component::kHasOnWillRenderObject;
    Stored(first);
    Watch(*owner, "second");
    ASSERT_EQ(Component::kHasOnWillRenderObject, owner->GetSupportedMessages());
    source.beingRead.push_back(first->GetInstanceID());
    const int wokenBefore = first->woken;
    LockObjectMap();
    DestroyObjectWithChecks(first);
    UnlockObjectMap();
    EXPECT_EQ(owner, first->GetGameObjectPtr());
    ASSERT_EQ(3, owner->GetComponentCount());
    EXPECT_EQ(first, owner->GetComponentAtIndex(1));
    EXPECT_EQ(wokenBefore + 1, first->woken);
    // "second" supports no messages, so this bit can only come from "first" having been counted
    // again.
    EXPECT_EQ(Component::kHasOnWillRenderObject, owner->GetSupportedMessages());

    // A game object left loaded lists none of its deleted components.
    GameObject* alone = CreateGameObject("Alone", "Transform", nullptr);
    Stored(Watch(*alone, "alone"));
    // Here the game object itself is listed and none of its components, so even the Transform goes
    // and the count drops to 0.
    source.beingRead.push_back(Stored(alone)->GetInstanceID());
    LockObjectMap();
    DestroyObjectWithChecks(alone);
    UnlockObjectMap();
    ASSERT_EQ(alone, Object::LookupObjectById(alone->GetInstanceID()));
    EXPECT_EQ(0, alone->GetComponentCount());

    // What was kept is destroyed again the way a script destroys it, refused by nothing.
    source.beingRead.clear();
    // The order matters: "first" is a component of owner and would be deleted with it, leaving a
    // dangling pointer in the list if owner came earlier. The child and its held watcher go with
    // parent.
    for (Object* kept : std::vector<Object*>{first, parent, owner, alone}) {
        const InstanceID id = kept->GetInstanceID();
        ReportRecorder reports;
        DestroyObjectWithChecks(kept);
        // The streamed part is evaluated only when the check fails, so index 0 is read only if
        // there is a message.
        EXPECT_TRUE(reports.messages().empty()) << reports.messages()[0];
        EXPECT_EQ(nullptr, Object::LookupObjectById(id));
    }
    EXPECT_EQ(nullptr, Object::LookupObjectById(parentID));
}

TEST_F(GameObjectUtilityTest, DelayedDestructionWaitsForTheDelayedCalls) {
    TimeManager* time = CreateObjectAtRuntime<TimeManager>(4);
    SetManagerInContext(kTimeManager, time);
    DelayedCallManager* calls = CreateObjectAtRuntime<DelayedCallManager>(4);
    SetManagerInContext(kDelayedCallManager, calls);
    GameObject* gameObject = CreateGameObject("Later", "Transform", nullptr);
    InstanceID id = gameObject->GetInstanceID();
    // A delay of zero still does not destroy at once; the object has to survive until the delayed
    // calls are run.
    DestroyObjectDelayed(gameObject, 0.0f);
    EXPECT_NE(nullptr, Object::LookupObjectById(id));
    // The argument selects which calls run. The pass with 4 must leave the object alone, and the
    // pass with 2 destroys it.
    calls->Update(4);
    EXPECT_NE(nullptr, Object::LookupObjectById(id));
    calls->Update(2);
    EXPECT_EQ(nullptr, Object::LookupObjectById(id));
    DeleteObjectNow(calls);
    DeleteObjectNow(time);
}

TEST_F(GameObjectUtilityTest, MessagesToAllGoInIdOrderAndSkipWhatReceiversSwitchedOff) {
    GameObject* first = CreateGameObject("First", "MeshFilter", nullptr);
    GameObject* second = CreateGameObject("Second", "MeshFilter", nullptr);
    GameObject* third = CreateGameObject("Third", "MeshFilter", nullptr);
    // Never appears in the expected lists: an inactive game object gets no message.
    GameObject* inactive = CreateFlaggedGameObject("Off", false, 0, "MeshFilter", nullptr);
    SceneMessages().clear();
    MessageData data;
    SendMessageToAllGameObjects(kLayersChanged, data);
    // Run-time ids count downwards: the newest object has the lowest id.
    EXPECT_EQ((Names{"Third OnLayersChanged", "Second OnLayersChanged", "First OnLayersChanged"}), SceneMessages());

    SceneMessages().clear();
    AfterSceneMessage() = [&] {
        AfterSceneMessage() = nullptr;
        second->Deactivate(0);
        DestroyObjectWithChecks(first);
    };
    SendMessageToAllGameObjects(kLayersChanged, data);
    // Third has the lowest id and is served first. The action run after its message deactivates
    // second and destroys first, so both must be checked again just before delivery, not only when
    // the receivers are gathered.
    EXPECT_EQ((Names{"Third OnLayersChanged"}), SceneMessages());
    // The action above already destroyed first, so it must not be listed here.
    for (GameObject* gameObject : {second, third, inactive}) DestroyObjectWithChecks(gameObject);
}

TEST_F(GameObjectUtilityTest, TagQueriesAndTheMainCamera) {
    GameObject* off = CreateGameObject("OffCamera", "Camera", nullptr);
    GameObject* on = CreateGameObject("OnCamera", "Camera", nullptr);
    off->SetTag(5);
    on->SetTag(5);
    // Disables the camera but leaves its game object active. The tag queries still find it, while
    // the search for the main camera has to pass over it.
    static_cast<Behaviour*>(off->FindComponentDerivedFrom(20))->SetEnabled(false);
    EXPECT_EQ(off, FindGameObjectWithTag(5));
    std::vector<GameObject*> tagged;
    FindGameObjectsWithTag(5, tagged);
    // The older object comes first. Since run-time ids count downwards, this is the reverse of the
    // order in which messages to all are delivered.
    EXPECT_EQ((std::vector<GameObject*>{off, on}), tagged);
    EXPECT_EQ(on->FindComponentDerivedFrom(20), FindMainCamera());
    EXPECT_EQ(nullptr, FindGameObjectWithTag(9));
    EXPECT_EQ("OnCamera (OrvexEngine.GameObject)", ObjectToString(on));
    EXPECT_EQ("null", ObjectToString(nullptr));
    DestroyObjectWithChecks(off);
    DestroyObjectWithChecks(on);
}

TEST_F(GameObjectUtilityTest, UnreachableGameObjectsAreDeletedWithoutMessages) {
    GameObject* gameObject = CreateGameObject("Prefab", "Transform", nullptr);
    Watch(*gameObject, "quiet");
    CallLog().clear();
    DeleteGameObjectAndComponentsLocked(*gameObject);
    // Just the destructor's entry: this path skips both the deactivation and the destroy
    // notification that the checked calls give.
    EXPECT_EQ((Names{"quiet deleted"}), CallLog());
}
