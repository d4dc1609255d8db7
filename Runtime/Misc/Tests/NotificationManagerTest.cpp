/*
 * Checks how observers are registered, called and removed for a pair of message and watched
 * object. Each test gets its own manager and two objects from the fixture, and the callbacks log
 * their arguments in gCalls, which the assertions then read. The message identifiers are defined
 * at namespace scope, so they exist before a test constructs the manager that numbers them.
 */
#include "Runtime/Misc/NotificationManager.h"

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef MessageIdentifier MI;

// Besides the engine's own notification ("OnDestroyedComponent"): two more, one of them
// registered under the same name twice, and a plain message.
MI kZebraNotification("AZebraNotice", MI::kUseNotificationManager);
MI kAppleNotification("AnAppleNotice", MI::kUseNotificationManager | MI::kSendToScripts);
// Its flags differ from those of the identifier above, yet both must get the same index, because
// the name alone decides it.
MI kAppleAgain("AnAppleNotice", MI::kUseNotificationManager);
MI kPlainMessage("APlainMessage", MI::kSendToScripts);

struct Call {
    InstanceID id;
    void* userData;
    Object* object;
};
// Global because the callbacks are plain functions that can't reach the fixture. The fixture's
// constructor empties it for each test.
std::vector<Call> gCalls;

// The fields of Call are in a different order from these parameters, so the initializer has to
// follow the struct.
void Record(Object* object, void* userData, InstanceID id) { gCalls.push_back({id, userData, object}); }

class NotificationManagerTest : public ::testing::Test {
protected:
    NotificationManagerTest() : notifications(kNotificationManager) {
        gCalls.clear();
        // Both objects have the same class, so a test that tells them apart shows that observers
        // are kept per object, not per class.
        component = Object::CreateByClassID(33, 0, kMemBaseObject, kCreateObjectDefault);
        other = Object::CreateByClassID(33, 0, kMemBaseObject, kCreateObjectDefault);
    }
    // The body runs before the members are destroyed, so the manager still exists while the two
    // objects are deleted.
    ~NotificationManagerTest() override {
        DeleteObjectNow(component);
        DeleteObjectNow(other);
    }

    ScopedGlobalManager<NotificationManager> notifications;
    Object* component;
    Object* other;
    // Only the addresses of these two are used, as the userData that identifies an observer.
    int observerA = 0;
    int observerB = 0;
};

}  // namespace

TEST_F(NotificationManagerTest, NotificationMessagesAreNumberedByName) {
    // Four notification identifiers share three names, which makes three lists.
    EXPECT_EQ(3, notifications->GetNotificationListCount());
    // Byte-wise order: "AZebraNotice" < "AnAppleNotice" < "OnDestroyedComponent".
    EXPECT_EQ(0, kZebraNotification.notificationIndex);
    EXPECT_EQ(1, kAppleNotification.notificationIndex);
    EXPECT_EQ(1, kAppleAgain.notificationIndex);
    EXPECT_EQ(2, kDestroyedComponentNotification.notificationIndex);
    EXPECT_EQ(-1, kPlainMessage.notificationIndex);
}

TEST_F(NotificationManagerTest, PostingReachesEveryObserverOfThatObjectOnce) {
    notifications->AddObserver(kDestroyedComponentNotification, Record, &observerA, component);
    notifications->AddObserver(kDestroyedComponentNotification, Record, &observerB, component);
    // Repeats the first registration and must add nothing. Of the four calls, only two entries for
    // component remain, called in the order they were added.
    notifications->AddObserver(kDestroyedComponentNotification, Record, &observerA, component);
    notifications->AddObserver(kDestroyedComponentNotification, Record, &observerB, other);

    notifications->PostNotification(kDestroyedComponentNotification, component);
    ASSERT_EQ(2u, gCalls.size());
    EXPECT_EQ(&observerA, gCalls[0].userData);
    EXPECT_EQ(&observerB, gCalls[1].userData);
    EXPECT_EQ(component, gCalls[1].object);
    EXPECT_EQ(component->GetInstanceID(), gCalls[1].id);

    // Posting removes nothing; another message's list is another list.
    notifications->PostNotification(kDestroyedComponentNotification, component);
    notifications->PostNotification(kAppleNotification, component);
    // Two calls from each post of the destroyed notification and none from the other message: 2 +
    // 2 + 0 = 4.
    EXPECT_EQ(4u, gCalls.size());
}

namespace {

// The first observer drops the second, as an animation destroying another would.
NotificationManager* gManager = nullptr;
void* gToDrop = nullptr;
// Records first, so its own call is logged before the list changes in the middle of a post.
void RecordAndDrop(Object* object, void* userData, InstanceID id) {
    Record(object, userData, id);
    gManager->RemoveObserver(kDestroyedComponentNotification, gToDrop);
}

}  // namespace

TEST_F(NotificationManagerTest, AnObserverRemovedByAnEarlierCallbackIsNotCalled) {
    gManager = &*notifications;
    gToDrop = &observerB;
    // The dropping observer must be added first. In the other order, observerB would already have
    // been called when it is removed.
    notifications->AddObserver(kDestroyedComponentNotification, RecordAndDrop, &observerA, component);
    notifications->AddObserver(kDestroyedComponentNotification, Record, &observerB, component);
    notifications->PostNotification(kDestroyedComponentNotification, component);
    ASSERT_EQ(1u, gCalls.size());
    EXPECT_EQ(&observerA, gCalls[0].userData);
}

TEST_F(NotificationManagerTest, PostingForAnUnwatchedObjectDoesNothing) {
    notifications->AddObserver(kDestroyedComponentNotification, Record, &observerA, component);
    notifications->PostNotification(kDestroyedComponentNotification, other);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(NotificationManagerTest, RemovingAnObserverDropsItsEntriesForEveryObject) {
    notifications->AddObserver(kDestroyedComponentNotification, Record, &observerA, component);
    notifications->AddObserver(kDestroyedComponentNotification, Record, &observerA, other);
    notifications->AddObserver(kDestroyedComponentNotification, Record, &observerB, component);

    // Removal takes no object: one call drops observerA's entries for both component and other.
    // The second call finds nothing left and returns false, while observerB's entry stays.
    EXPECT_TRUE(notifications->RemoveObserver(kDestroyedComponentNotification, &observerA));
    EXPECT_FALSE(notifications->RemoveObserver(kDestroyedComponentNotification, &observerA));
    notifications->PostNotification(kDestroyedComponentNotification, other);
    EXPECT_TRUE(gCalls.empty());
    notifications->PostNotification(kDestroyedComponentNotification, component);
    ASSERT_EQ(1u, gCalls.size());
    EXPECT_EQ(&observerB, gCalls[0].userData);
}

TEST_F(NotificationManagerTest, WatchingNoObjectFilesTheEntryUnderIdZero) {
    notifications->AddObserver(kZebraNotification, Record, &observerA, nullptr);
    // Posting with no object reaches the entry that was added with no object, and the callback
    // gets ID 0 and a null pointer.
    notifications->PostNotification(kZebraNotification, nullptr);
    ASSERT_EQ(1u, gCalls.size());
    EXPECT_EQ(0, gCalls[0].id);
    EXPECT_EQ(nullptr, gCalls[0].object);
}

TEST_F(NotificationManagerTest, AMessageThatIsNoNotificationIsAProgrammingError) {
    ReportRecorder reports;
    notifications->AddObserver(kPlainMessage, Record, &observerA, component);
    notifications->PostNotification(kPlainMessage, component);
    EXPECT_FALSE(notifications->RemoveObserver(kPlainMessage, &observerA));
    EXPECT_TRUE(gCalls.empty());
    // One report for each of the three calls: adding, posting and removing. None of them calls the
    // observer.
    EXPECT_EQ(3u, reports.messages().size());
}
