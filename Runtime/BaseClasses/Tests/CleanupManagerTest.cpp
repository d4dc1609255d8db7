/*
 * Checks the list of broken components waiting for deletion. Components are marked with a reason,
 * and a flush later destroys them, reports each reason and empties the list. A flush on a
 * transform takes its children along, and where a child can't go yet the transform stays on the
 * list for the next flush. Both tests put a notification manager into the manager context first
 * and delete it at the end.
 */
#include "Runtime/BaseClasses/CleanupManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Misc/NotificationManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Makes a transform that belongs to no game object, the broken state the tests mark for deletion.
Transform* LooseTransform() {
    Transform* transform = static_cast<Transform*>(
        Object::CreateByClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    transform->Reset();
    return transform;
}

}  // namespace

TEST(CleanupManager, FlushDestroysMarkedComponentsAndTheChildrenOfAMarkedTransform) {
    StartSceneModel();
    NotificationManager* notifications = CreateObjectAtRuntime<NotificationManager>(4);
    SetManagerInContext(kNotificationManager, notifications);

    Transform* loose = LooseTransform();
    GameObject* child = MakeGameObject("Orphan");
    TransformOf(*child).SetParent(loose);
    // The ids are kept because the flush frees the objects, and the pointers can't be used after
    // it.
    InstanceID looseID = loose->GetInstanceID(), childID = child->GetInstanceID();
    GameObject* owner = MakeGameObject("Owner");
    Component* filter = ProduceAndAttachComponent(*owner, kListeningClassID, nullptr, nullptr);
    InstanceID filterID = filter->GetInstanceID();

    GetCleanupManager().MarkForDeletion(loose, "GameObject pointer is invalid");
    GetCleanupManager().MarkForDeletion(filter, "broken");
    // Starts recording after the marking, so the messages found below come from the flush.
    ReportRecorder reports;
    GetCleanupManager().Flush();
    EXPECT_TRUE(GetCleanupManager().GetEntries().empty());
    EXPECT_EQ(nullptr, Object::LookupObjectById(looseID));
    EXPECT_EQ(nullptr, Object::LookupObjectById(childID));
    EXPECT_EQ(nullptr, Object::LookupObjectById(filterID));
    // Only the marked filter goes; its game object lives on with its transform.
    EXPECT_EQ((std::vector<std::string>{"Transform"}), ComponentClassNames(*owner));
    const std::vector<std::string>& messages = reports.messages();
    // The report joins the class name and the reason given when marking.
    EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(),
                                        "Transform component deleted: GameObject pointer is invalid"));
    EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), "MeshFilter component deleted: broken"));
    DestroyObjectWithChecks(owner);
    DeleteObjectNow(notifications);
}

// A marked transform kept for a child another thread reads stays marked, and lists that child:
// the next flush finishes it.
TEST(CleanupManager, ATransformKeptForAChildIsFlushedLater) {
    StartSceneModel();
    NotificationManager* notifications = CreateObjectAtRuntime<NotificationManager>(4);
    SetManagerInContext(kNotificationManager, notifications);
    ReadElsewhereSource source;
    Transform* loose = LooseTransform();
    GameObject* child = MakeGameObject("Held");
    Transform& held = TransformOf(*child);
    held.SetParent(loose);
    held.SetIsPersistent(true);
    // Together with the persistent flag this makes the child count as being read by another
    // thread, which stops its destruction for now.
    source.beingRead = {held.GetInstanceID()};
    const InstanceID looseID = loose->GetInstanceID(), childID = child->GetInstanceID();

    GetCleanupManager().MarkForDeletion(loose, "GameObject pointer is invalid");
    GetCleanupManager().Flush();
    // The transform must outlive the flush, still marked and still listing the child. Deleting it
    // would leave the child with a father that is gone.
    ASSERT_EQ(loose, Object::LookupObjectById(looseID));
    ASSERT_EQ(1u, GetCleanupManager().GetEntries().size());
    EXPECT_EQ(looseID, GetCleanupManager().GetEntries()[0].component.GetInstanceID());
    ASSERT_EQ(1, loose->GetChildCount());
    EXPECT_EQ(&held, loose->GetChild(0));

    // Nothing holds the child any more, so the same entry goes through without being marked again.
    source.beingRead.clear();
    GetCleanupManager().Flush();
    EXPECT_TRUE(GetCleanupManager().GetEntries().empty());
    EXPECT_EQ(nullptr, Object::LookupObjectById(looseID));
    EXPECT_EQ(nullptr, Object::LookupObjectById(childID));
    DeleteObjectNow(notifications);
}
