/*
 * Checks game objects and the components they hold: layers, tags, activation, messages,
 * serialization and the repair of broken data. Recording components and a listening class write
 * their calls to process-wide logs, which the fixture clears before each test and which tests
 * clear again between steps. The loading tests write objects to bytes, delete them and read them
 * back under the same ids, then check and wake them. Broken states are built with the internal
 * setters and by editing the component list, since the ordinary calls keep both ends of a link in
 * step. The last test changes the list while a query is in the middle of a load.
 */
#include "Runtime/BaseClasses/GameObject.h"

#include "Runtime/BaseClasses/CleanupManager.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Misc/NotificationManager.h"
#include "Runtime/Serialize/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

namespace {

// One log for all recorders, so the order of calls across components and game objects can be
// compared.
std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

// A component that logs the calls its game object makes on it.
class RecordingComponent : public Component {
public:
    RecordingComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void WakeAfterLoad(int mode) override { Log("wake " + std::to_string(mode)); }
    void Deactivate(int mode) override { Log("deactivate " + std::to_string(mode)); }
    void BeforeComponentDestroy() override { Log("destroy"); }
    void OnSupportedMessagesChanged(int mask) override { Log("mask " + std::to_string(mask)); }
    // Answers with a plain field, so each test picks the message mask of its component.
    int GetSupportedMessages() override { return supported; }

    std::string label;
    int supported = 0;

private:
    void Log(const std::string& call) { CallLog().push_back(label + " " + call); }
};

RecordingComponent* AttachRecorder(GameObject& gameObject, const char* label, int supported = 0) {
    RecordingComponent* component = CreateObjectAtRuntime<RecordingComponent>(4);
    component->label = label;
    component->supported = supported;
    // Adding already wakes the component and asks for its messages, so the label and the mask must
    // be set before this.
    gameObject.AddComponentInternal(component);
    return component;
}

void Destroy(GameObject* gameObject) { DestroyObjectWithChecks(gameObject); }

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

std::vector<GameObject*> ListOrder(List& list) {
    std::vector<GameObject*> order;
    for (ListNode* node = list.First(); node != list.End(); node = node->GetNext()) {
        // The cast is unchecked: this works just for lists whose nodes are embedded in game
        // objects.
        order.push_back(static_cast<GameObjectListNode*>(node)->GetOwner());
    }
    return order;
}

class GameObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSceneModel();
        CallLog().clear();
        SceneMessages().clear();
    }
};

}  // namespace

TEST_F(GameObjectTest, LayerInRangeIsStoredAndAnnounced) {
    GameObject* gameObject = MakeGameObject("Layered");
    ProduceAndAttachComponent(*gameObject, kListeningClassID, nullptr, nullptr);
    // Drops what attaching the component has sent, so the list compared below holds the layer
    // change alone.
    SceneMessages().clear();
    ReportRecorder reports;
    gameObject->SetLayer(31);
    EXPECT_EQ(31u, gameObject->GetLayer());
    EXPECT_EQ((std::vector<std::string>{"Layered OnLayersChanged"}), SceneMessages());
    // 31 is the last layer. 32 is reported, the old layer stays and no second message goes out.
    gameObject->SetLayer(32);
    EXPECT_EQ(31u, gameObject->GetLayer());
    EXPECT_EQ(1u, SceneMessages().size());
    EXPECT_TRUE(Contains(reports.messages(),
                         "A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    Destroy(gameObject);
}

TEST_F(GameObjectTest, TagChoosesTheActiveList) {
    ActiveGameObjectLists& lists = GetActiveGameObjectLists();
    GameObject* first = MakeGameObject("First");
    GameObject* moved = MakeGameObject("Moved");
    first->SetTag(7);
    // The first object has left this list by being tagged, and the newest untagged one is at the
    // end.
    EXPECT_EQ(moved, ListOrder(lists.untagged).back());
    moved->SetTag(5);
    // The order is that in which the objects were tagged, not that of the tag numbers: 7 comes
    // before 5.
    EXPECT_EQ((std::vector<GameObject*>{first, moved}), ListOrder(lists.tagged));
    for (GameObject* entry : ListOrder(lists.untagged)) {
        EXPECT_NE(moved, entry);
    }

    // An inactive object takes the tag but enters no list, so the count stays at 2.
    GameObject* inactive = MakeGameObject("Inactive", false);
    inactive->SetTag(5);
    EXPECT_EQ(2u, ListOrder(lists.tagged).size());
    Destroy(first);
    Destroy(moved);
    Destroy(inactive);
    EXPECT_TRUE(lists.tagged.empty());
}

TEST_F(GameObjectTest, ActivationWakesComponentsInOrderOnce) {
    GameObject* gameObject = MakeGameObject("Sleeper", false);
    AttachRecorder(*gameObject, "a");
    AttachRecorder(*gameObject, "b");
    CallLog().clear();
    gameObject->Activate();
    // At least two, since activation may log more after the wakes; the first two entries must be
    // the wakes in list order.
    ASSERT_LE(2u, CallLog().size());
    EXPECT_EQ("a wake 8", CallLog()[0]);
    EXPECT_EQ("b wake 8", CallLog()[1]);
    EXPECT_EQ(gameObject, ListOrder(GetActiveGameObjectLists().untagged).back());
    CallLog().clear();
    // Activating an active object must not wake its components a second time.
    gameObject->Activate();
    EXPECT_TRUE(CallLog().empty());
    gameObject->Deactivate(0);
    EXPECT_EQ((std::vector<std::string>{"a deactivate 0", "b deactivate 0"}), CallLog());
    EXPECT_FALSE(gameObject->IsActive());
    Destroy(gameObject);
}

TEST_F(GameObjectTest, PersistentGameObjectIsNotActivated) {
    GameObject* gameObject = MakeGameObject("Stored", false);
    gameObject->SetIsPersistent(true);
    ReportRecorder reports;
    gameObject->Activate();
    EXPECT_FALSE(gameObject->IsActive());
    EXPECT_TRUE(Contains(reports.messages(), "GameObjects stored in assets can not be made active! (Stored)"));
    // Undone so that the object can be destroyed like any run-time object, with no file record to
    // drop.
    gameObject->SetIsPersistent(false);
    Destroy(gameObject);
}

TEST_F(GameObjectTest, RecursiveActivationCallsChildrenSubtreesFirst) {
    GameObject* parent = MakeGameObject("Parent", false);
    GameObject* first = MakeGameObject("First", false);
    GameObject* grandchild = MakeGameObject("Grandchild", false);
    GameObject* second = MakeGameObject("Second", false);
    TransformOf(*first).SetParent(&TransformOf(*parent));
    TransformOf(*grandchild).SetParent(&TransformOf(*first));
    TransformOf(*second).SetParent(&TransformOf(*parent));
    AttachRecorder(*parent, "parent");
    AttachRecorder(*first, "first");
    AttachRecorder(*grandchild, "grandchild");
    AttachRecorder(*second, "second");
    CallLog().clear();

    parent->SetActiveRecursively(true);
    std::vector<std::string> wakes;
    for (const std::string& call : CallLog()) {
        // Leaves out other logged calls, such as changed message masks.
        if (call.find(" wake ") != std::string::npos) wakes.push_back(call);
    }
    // Children go before their father and in child order, each with its own subtree first:
    // grandchild, first, second, parent. Deactivation below keeps the same order.
    EXPECT_EQ((std::vector<std::string>{"grandchild wake 8", "first wake 8", "second wake 8", "parent wake 8"}), wakes);
    EXPECT_TRUE(grandchild->IsActive() && first->IsActive() && second->IsActive() && parent->IsActive());

    CallLog().clear();
    parent->SetActiveRecursively(false);
    EXPECT_EQ((std::vector<std::string>{"grandchild deactivate 0", "first deactivate 0", "second deactivate 0",
                                        "parent deactivate 0"}),
              CallLog());
    EXPECT_FALSE(first->IsActive());
    // Destroying the parent has to take the whole hierarchy along; the test deletes nothing else.
    Destroy(parent);
}

TEST_F(GameObjectTest, AddingWakesByActivityAndAnnouncesTheComponent) {
    GameObject* inactive = MakeGameObject("Off", false);
    AttachRecorder(*inactive, "off");
    GameObject* active = MakeGameObject("On");
    ProduceAndAttachComponent(*active, kListeningClassID, nullptr, nullptr);
    SceneMessages().clear();
    AttachRecorder(*active, "on");
    // The component is woken in both cases, but with 0 on an inactive object and 8 on an active
    // one.
    EXPECT_TRUE(Contains(CallLog(), "off wake 0"));
    EXPECT_TRUE(Contains(CallLog(), "on wake 8"));
    // The recorder registers no class of its own, so it is announced as a plain Component. The
    // listener attached earlier receives the message.
    EXPECT_TRUE(Contains(SceneMessages(), "On OnDidAddComponent Component"));
    // The transform, the listener and the recorder.
    EXPECT_EQ(3, active->GetComponentCount());
    Destroy(inactive);
    Destroy(active);
}

TEST_F(GameObjectTest, SupportedMessagesOfAnInactiveObjectWaitForTheQuery) {
    GameObject* gameObject = MakeGameObject("Quiet", false);
    AttachRecorder(*gameObject, "a", 16);
    AttachRecorder(*gameObject, "b", 1);
    EXPECT_FALSE(Contains(CallLog(), "a mask 17"));
    // The masks are joined: 16 and 1 give 17. For the inactive object this happens on the query,
    // while the active one below announces its mask as soon as the component is added.
    EXPECT_EQ(17, gameObject->GetSupportedMessages());

    GameObject* active = MakeGameObject("Loud");
    AttachRecorder(*active, "c", 2);
    EXPECT_TRUE(Contains(CallLog(), "c mask 2"));
    Destroy(gameObject);
    Destroy(active);
}

TEST_F(GameObjectTest, CloningWritesNeitherComponentListNorOwner) {
    GameObject* gameObject = MakeGameObject("Written");
    Component* transform = &TransformOf(*gameObject);
    struct Case {
        Object* object;
        size_t referenceBytes;
    };
    // The list: a count, then a class id and a reference for the transform. The transform:
    // its owner, its empty child list's count and its father.
    const Case cases[] = {{gameObject, 4 + 4 + 8}, {transform, 8 + 4 + 8}};
    // Writes the same object twice, once plainly and once with the cloning flag, and compares
    // sizes. The game object must lose 16 bytes and the transform 20.
    for (const Case& c : cases) {
        dynamic_array<uint8_t> plain, cloned;
        {
            MemoryCacheWriter sink(plain);
            StreamWriteTransfer writer(0);
            writer.GetCachedWriter().InitWrite(sink);
            c.object->VirtualRedirectTransfer(writer);
            // Needed before the size counts, as the writer caches its output.
            writer.GetCachedWriter().CompleteWriting();
        }
        {
            MemoryCacheWriter sink(cloned);
            StreamWriteTransfer writer(kCloningObject);
            writer.GetCachedWriter().InitWrite(sink);
            c.object->VirtualRedirectTransfer(writer);
            writer.GetCachedWriter().CompleteWriting();
        }
        EXPECT_EQ(plain.size() - c.referenceBytes, cloned.size()) << c.object->GetClassName();
    }
    Destroy(gameObject);
}

TEST_F(GameObjectTest, DerivedClassesInheritTheNearestMessageCallback) {
    // The listening class's callbacks reach nothing else; the base Component has none.
    EXPECT_TRUE(GetMessageHandler().HasMessageCallback(kListeningClassID, kLayersChanged.messageID));
    EXPECT_FALSE(GetMessageHandler().HasMessageCallback(Transform::GetClassIDStatic(), kLayersChanged.messageID));
}

TEST_F(GameObjectTest, ComponentWithoutGameObjectIsMarkedUnlessItIsABehaviour) {
    NotificationManager* notifications = CreateObjectAtRuntime<NotificationManager>(4);
    SetManagerInContext(kNotificationManager, notifications);
    // Created directly and attached to nothing, so both components lack a game object when they
    // are checked.
    Object* filter = Object::CreateByClassID(kListeningClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Object* script = Object::CreateByClassID(114, 0, kMemBaseObject, kCreateObjectDefault);
    filter->CheckConsistency();
    script->CheckConsistency();
    ASSERT_EQ(1u, GetCleanupManager().GetEntries().size());
    EXPECT_EQ(filter->GetInstanceID(), GetCleanupManager().GetEntries()[0].component.GetInstanceID());
    EXPECT_EQ("GameObject pointer is invalid", GetCleanupManager().GetEntries()[0].reason);
    // Checking again must not enter the same component twice.
    filter->CheckConsistency();
    EXPECT_EQ(1u, GetCleanupManager().GetEntries().size());
    // Destroying a marked component takes it off the list before any flush.
    DeleteObjectNow(filter);
    EXPECT_TRUE(GetCleanupManager().GetEntries().empty());
    DeleteObjectNow(script);
    DeleteObjectNow(notifications);
}

// A scene written with the stream writer and read back into fresh objects of the same ids,
// then checked and woken as the loader does with every object of a file.
namespace {

// What is needed to make an object again: the id that references point to, the class to create and
// the written fields.
struct StoredObject {
    InstanceID id;
    int classID;
    dynamic_array<uint8_t> bytes;
};

StoredObject Store(Object& object) {
    StoredObject stored{object.GetInstanceID(), object.GetClassID(), dynamic_array<uint8_t>()};
    MemoryCacheWriter sink(stored.bytes);
    // Without the cloning flag the component list and the owner are written too, and the loaded
    // scene needs them to join up again.
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    object.VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    return stored;
}

// Works in three passes. All objects must exist and be read before the first check, because a
// check follows references to objects later in the file: a game object is stored ahead of its
// components. All checks then come before the first wake, so waking meets repaired data.
std::vector<Object*> LoadScene(const std::vector<StoredObject>& file) {
    std::vector<Object*> loaded;
    for (const StoredObject& stored : file) {
        // Takes the stored id, so references in the bytes find the new objects.
        Object* object = Object::CreateByClassID(stored.classID, stored.id, kMemBaseObject, kCreateObjectDefault);
        MemoryCacheReader source(stored.bytes);
        StreamReadTransfer reader(0);
        reader.GetCachedReader().InitRead(source, 0, stored.bytes.size());
        object->VirtualRedirectTransfer(reader);
        loaded.push_back(object);
    }
    for (Object* object : loaded) object->CheckConsistency();
    for (Object* object : loaded) object->WakeAfterLoad(3);
    return loaded;
}

// Writes every object of the game objects and forgets the originals.
std::vector<StoredObject> StoreAndDelete(const std::vector<GameObject*>& gameObjects) {
    std::vector<StoredObject> file;
    std::vector<Object*> all;
    for (GameObject* gameObject : gameObjects) {
        file.push_back(Store(*gameObject));
        all.push_back(gameObject);
        for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
            Component* component = gameObject->GetComponentAtIndex(i);
            // Skips entries whose component can't be found and stores a component listed twice
            // once. A second record would give two objects the same id, and the deletion below
            // would free one object twice.
            if (component && std::find(all.begin(), all.end(), component) == all.end()) {
                file.push_back(Store(*component));
                all.push_back(component);
            }
        }
    }
    // Deletes after everything is written, since writing a game object still goes through its
    // components.
    for (Object* object : all) Object::DeleteObjectInternal(object);
    return file;
}

// Joins both ends by hand and skips the checks of SetParent. This allows states that it would not
// build, such as two transforms that are each other's father.
void Link(GameObject& child, GameObject& parent) {
    CachedObjectRef<Transform> entry;
    entry.SetObject(&TransformOf(child));
    TransformOf(parent).GetChildrenInternal().push_back(entry);
    TransformOf(child).SetParentInternal(&TransformOf(parent));
}

// The cast is unchecked, so the id must be that of a game object.
GameObject* Loaded(InstanceID id) { return static_cast<GameObject*>(Object::LookupObjectById(id)); }

}  // namespace

TEST_F(GameObjectTest, WrittenSceneLoadsRepairedAndWoken) {
    GameObject* root = MakeGameObject("Root", false);
    GameObject* child = MakeGameObject("Child", false);
    GameObject* stranger = MakeGameObject("Stranger", false);
    GameObject* bare = MakeGameObject("Bare", false);
    GameObject* loopA = MakeGameObject("LoopA", false);
    GameObject* loopB = MakeGameObject("LoopB", false);
    // Sets the flag alone, without waking anything, so the objects are stored as active and woken
    // by the load.
    for (GameObject* gameObject : {root, child, stranger, bare, loopA, loopB}) gameObject->SetActiveFlag(true);
    ProduceAndAttachComponent(*root, kListeningClassID, nullptr, nullptr);
    Link(*child, *root);
    // The NaN in x should come back as 0 while the other two values survive.
    TransformOf(*root).SetLocalTRS(Vector3f(std::numeric_limits<float>::quiet_NaN(), 2, 3), Quaternionf::identity(),
                                   Vector3f(2, 2, 2));
    TransformOf(*child).SetLocalPosition(Vector3f(1, 0, 0));
    // The root also lists the stranger, whose father is itself.
    CachedObjectRef<Transform> foreign;
    // The link is one-sided: the stranger names no father, so the check has to drop the entry and
    // not adopt the stranger.
    foreign.SetObject(&TransformOf(*stranger));
    TransformOf(*root).GetChildrenInternal().push_back(foreign);
    // The bare object lost its transform, lists a component that is in no file, lists its
    // filter twice under a wrong class id and has a layer out of range.
    Component* bareTransform = &TransformOf(*bare);
    // Once the list is empty nothing leads to the transform any more. The pointer kept above is
    // needed to delete it after storing.
    bare->GetComponentContainer().clear();
    ProduceAndAttachComponent(*bare, kListeningClassID, nullptr, nullptr);
    GameObject::ComponentPair missing;
    missing.first = 65;
    // No object has this id, so loading fails. The report can still name the class, BoxCollider,
    // from the stored 65.
    missing.second.SetInstanceID(-999990);
    bare->GetComponentContainer().push_back(missing);
    bare->GetComponentContainer().push_back(bare->GetComponentContainer()[0]);
    // The list now holds the filter under 65, the missing component under 65 and the filter under
    // its own class. After the repair one filter is left, under its real class, plus a new
    // transform.
    bare->GetComponentContainer()[0].first = 65;
    // The loop's transforms name each other as father.
    Link(*loopA, *loopB);
    Link(*loopB, *loopA);
    // The originals are deleted next, so the loaded objects have to be found by id.
    InstanceID rootID = root->GetInstanceID(), childID = child->GetInstanceID();
    InstanceID strangerID = stranger->GetInstanceID(), bareID = bare->GetInstanceID();
    InstanceID loopAID = loopA->GetInstanceID(), loopBID = loopB->GetInstanceID();
    std::vector<StoredObject> file = StoreAndDelete({root, child, stranger, bare, loopA, loopB});
    Object::DeleteObjectInternal(bareTransform);
    // The layer is the first field after the component list: a count and 12 bytes an entry.
    for (StoredObject& stored : file) {
        if (stored.id == bareID) {
            int32_t count = 0;
            std::memcpy(&count, stored.bytes.data(), 4);
            const uint32_t layer = 40;
            // Patched into the bytes because SetLayer would refuse the value. With 3 entries the
            // layer lies at 4 + 3 * 12 = 40 bytes from the start.
            std::memcpy(stored.bytes.data() + 4 + count * 12, &layer, 4);
        }
    }

    ReportRecorder reports;
    LoadScene(file);

    const std::vector<std::string>& errors = reports.messages();
    EXPECT_TRUE(Contains(errors, "Component BoxCollider could not be loaded when loading game object. Cleaning up!"));
    EXPECT_TRUE(Contains(errors, "Transform component could not be found on game object. Adding one!"));
    EXPECT_TRUE(Contains(errors, "Component (MeshFilter) is listed twice on the game object. Removing the second entry!"));
    GameObject& loadedBare = *Loaded(bareID);
    EXPECT_EQ((std::vector<std::string>{"MeshFilter", "Transform"}), ComponentClassNames(loadedBare));
    // A layer out of range falls back to 0 on loading.
    EXPECT_EQ(0u, loadedBare.GetLayer());

    Transform& rootTransform = TransformOf(*Loaded(rootID));
    EXPECT_EQ(Vector3f(0, 2, 3), rootTransform.GetLocalPosition());
    ASSERT_EQ(1, rootTransform.GetChildCount());
    EXPECT_EQ(&TransformOf(*Loaded(childID)), rootTransform.GetChild(0));
    EXPECT_TRUE(Contains(errors, FormatString("CheckConsistency: Transform child has another parent (instance id %d)",
                                              TransformOf(*Loaded(strangerID)).GetInstanceID())));
    EXPECT_EQ(nullptr, TransformOf(*Loaded(strangerID)).GetParent());
    // The father's scale of 2 turns the child's (1, 0, 0) into (2, 0, 0), and adding the repaired
    // (0, 2, 3) gives (2, 2, 3).
    EXPECT_TRUE(CompareApproximately(Vector3f(2, 2, 3), TransformOf(*Loaded(childID)).GetPosition()));

    // One of the loop's transforms was detached; both now reach a root.
    Transform& a = TransformOf(*Loaded(loopAID));
    Transform& b = TransformOf(*Loaded(loopBID));
    // Either transform may end up as the root; what counts is that the walk upwards ends and that
    // one child link is left.
    EXPECT_TRUE(a.GetRoot() == &b || b.GetRoot() == &a);
    EXPECT_EQ(1, a.GetChildCount() + b.GetChildCount());

    // Woken: every active object is in its list.
    for (InstanceID id : {rootID, childID, strangerID, bareID, loopAID, loopBID}) {
        std::vector<GameObject*> untagged = ListOrder(GetActiveGameObjectLists().untagged);
        EXPECT_NE(untagged.end(), std::find(untagged.begin(), untagged.end(), Loaded(id))) << Loaded(id)->GetName();
    }
    // Destroying the root takes the other loop object along, so the root is found first and
    // destroyed once.
    GameObject* loopRoot = &a.GetRoot()->GetGameObject();
    for (InstanceID id : {rootID, strangerID, bareID}) Destroy(Loaded(id));
    Destroy(loopRoot);
}

TEST_F(GameObjectTest, ComponentsOfAnotherGameObjectAndBrokenLinksAreRepaired) {
    GameObject* owner = MakeGameObject("Owner", false);
    GameObject* thief = MakeGameObject("Thief", false);
    Component* filter = ProduceAndAttachComponent(*owner, kListeningClassID, nullptr, nullptr);
    GameObject::ComponentPair stolen;
    stolen.first = kListeningClassID;
    stolen.second.SetObject(filter);
    // The filter is now in two lists but names owner as its game object. That back reference
    // decides, so the thief loses the entry.
    thief->GetComponentContainer().push_back(stolen);
    ReportRecorder reports;
    thief->CheckConsistency();
    EXPECT_EQ((std::vector<std::string>{"Transform"}), ComponentClassNames(*thief));
    EXPECT_TRUE(Contains(reports.messages(), "Failed to load component (MeshFilter)! Removing it!"));
    EXPECT_EQ(13, filter->GetHideFlags());

    // The reverse damage: the owner lists the component, but the component names nobody. Here the
    // list decides and the reference is restored.
    filter->SetGameObjectInternal(nullptr);
    owner->CheckConsistency();
    EXPECT_EQ(owner, filter->GetGameObjectPtr());
    EXPECT_TRUE(Contains(reports.messages(), "Component (MeshFilter) has a broken GameObject reference. Fixing!"));
    Destroy(owner);
    Destroy(thief);
}

// Walks and destruction take the first transform for the only one: a second one would lead a
// walk from the first back to its own game object, or be left in its father's children.
TEST_F(GameObjectTest, ASecondTransformIsRemovedAndCutLooseFromItsHierarchy) {
    GameObject* owner = MakeGameObject("Owner", false);
    GameObject* father = MakeGameObject("Father", false);
    GameObject* child = MakeGameObject("Child", false);
    Transform& fatherTransform = TransformOf(*father);
    Transform& childTransform = TransformOf(*child);
    Transform* second = static_cast<Transform*>(
        Object::CreateByClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    second->Reset();
    second->SetGameObjectInternal(owner);
    // Builds a complete wrong hierarchy around the second transform: it is in the father's
    // children and has a child itself. Each link is set at both ends, so the repair has four ends
    // to cut.
    second->SetParentInternal(&fatherTransform);
    CachedObjectRef<Transform> entry;
    entry.SetObject(second);
    fatherTransform.GetChildrenInternal().push_back(entry);
    childTransform.SetParentInternal(second);
    entry.SetObject(&childTransform);
    second->GetChildrenInternal().push_back(entry);
    GameObject::ComponentPair listed;
    listed.first = Transform::GetClassIDStatic();
    listed.second.SetObject(second);
    // Added after the transform the owner already has, so the check keeps the first and removes
    // this one.
    owner->GetComponentContainer().push_back(listed);

    ReportRecorder reports;
    owner->CheckConsistency();

    EXPECT_EQ((std::vector<std::string>{"Transform"}), ComponentClassNames(*owner));
    EXPECT_NE(second, owner->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
    EXPECT_TRUE(Contains(reports.messages(),
                         "Component (Transform) is a second Transform on the game object. Removing it!"));
    // No link may be left in either direction. The father would otherwise keep an entry for a
    // transform that is deleted below.
    EXPECT_EQ(nullptr, second->GetGameObjectPtr());
    EXPECT_EQ(nullptr, second->GetParent());
    EXPECT_EQ(0, second->GetChildCount());
    EXPECT_EQ(0, fatherTransform.GetChildCount());
    EXPECT_EQ(nullptr, childTransform.GetParent());
    // The check takes the transform out but does not delete it, so the test has to.
    DeleteObjectNow(second);
    Destroy(owner);
    Destroy(father);
    Destroy(child);
}

// Repairs made before the game object's own check send messages over a list whose stored
// class ids come from the file: a mislabelled entry must not reach another class's callback.
TEST_F(GameObjectTest, MessagesSkipAnEntryWhoseStoredClassIsNotTheComponents) {
    GameObject* object = MakeGameObject("Mislabelled", false);
    GameObject::ComponentPair entry;
    // The entry claims the listening class but points to the transform. Choosing the callback by
    // the stored id would run it on an object of the wrong type.
    entry.first = kListeningClassID;
    entry.second.SetObject(&TransformOf(*object));
    object->GetComponentContainer().push_back(entry);
    SceneMessages().clear();
    MessageData data;
    data.type = MessageIdentifier::kIntParameter;
    data.data = 1;
    object->SendMessage(kLayersChanged, data);
    EXPECT_TRUE(SceneMessages().empty());
    EXPECT_FALSE(object->WillHandleMessage(kLayersChanged));
    // The transform is listed twice until this entry is gone, and destruction should meet it once.
    object->GetComponentContainer().pop_back();
    Destroy(object);
}

namespace {

// Loading one component first changes the list of a game object, as a loaded component's
// check may add itself (or a transform) to its game object or a repair remove one.
class ListChangingSource : public FakePersistentSource {
public:
    GameObject* target = nullptr;
    int componentsToAdd = 0;
    bool removeFirst = false;
    std::vector<Component*> removed;

    Object* LoadObject(InstanceID id) override {
        // The component is loaded first and the list changed afterwards, while the query that
        // asked for it is still waiting for the result.
        Object* loaded = FakePersistentSource::LoadObject(id);
        if (GameObject* gameObject = target) {
            // Cleared before the changes, so they happen on the first load only.
            target = nullptr;
            for (int i = 0; i < componentsToAdd; ++i) AttachRecorder(*gameObject, "added");
            if (removeFirst) {
                // Kept for the test to delete, since the game object no longer lists it.
                removed.push_back(gameObject->GetComponentAtIndex(0));
                gameObject->RemoveComponentAtIndex(0);
            }
        }
        return loaded;
    }
};

}  // namespace

TEST_F(GameObjectTest, QueriesStaySoundWhenTheLoadOfAComponentChangesTheList) {
    struct Case {
        const char* query;
        int componentsToAdd;
        bool removeFirst;
    };
    // Adding 40 entries can move the storage of the list, which would break a reference or
    // iterator held across the load. Removing the first entry moves the stored one down by one,
    // which would break an index.
    const Case cases[] = {
        {"exact", 40, false}, {"derived", 40, false}, {"at index", 40, false}, {"check", 40, false},
        {"exact", 0, true},   {"derived", 0, true},   {"at index", 0, true},
    };
    const InstanceID stored = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + (c.removeFirst ? " removing" : " adding"));
        ListChangingSource source;
        source.fileObjects[stored] = kListeningClassID;
        GameObject* object = MakeGameObject("Loading", false);
        AttachRecorder(*object, "first");
        GameObject::ComponentPair entry;
        entry.first = kListeningClassID;
        entry.second.SetInstanceID(stored);
        object->GetComponentContainer().push_back(entry);
        // The list is transform, recorder, stored entry, so this is 2.
        const int storedIndex = object->GetComponentCount() - 1;
        source.target = object;
        source.componentsToAdd = c.componentsToAdd;
        source.removeFirst = c.removeFirst;

        Component* found = nullptr;
        const std::string query = c.query;
        if (query == "exact") found = object->FindComponentOfExactClass(kListeningClassID);
        if (query == "derived") found = object->FindComponentDerivedFrom(kListeningClassID);
        if (query == "at index") found = object->GetComponentAtIndex(storedIndex);
        if (query == "check") {
            ReportRecorder reports;
            object->CheckConsistency();
            // The check returns nothing, so the component it loaded is fetched from the map.
            found = static_cast<Component*>(Object::LookupObjectById(stored));
        }
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(stored, found->GetInstanceID());
        // Cached in its own entry, wherever the list moved it: no second load.
        EXPECT_EQ(object->GetComponentCount() - c.componentsToAdd - 1, object->GetComponentIndex(found));
        EXPECT_EQ(found, object->FindComponentOfExactClass(kListeningClassID));
        // The find just above must be answered from the entry, so the source has still loaded
        // once.
        EXPECT_EQ(1u, source.loads.size());

        // Gives the loaded component its owner by hand, so that list and reference agree when the
        // game object is destroyed.
        found->SetGameObjectInternal(object);
        Destroy(object);
        for (Component* component : source.removed) DeleteObjectNow(component);
    }
}
