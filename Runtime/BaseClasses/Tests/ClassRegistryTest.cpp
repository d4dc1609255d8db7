/*
 * Checks the class registry: the table of class ids, names and base classes, and the creation and
 * search of objects that rest on it. Classes are named by number, with 0 as the root that the
 * others derive from. Searches by base class cover the objects live in the whole process, so each
 * test deletes what it creates. Expected run-time ids are worked out from an object made at the
 * start of the test.
 */
#include "Runtime/BaseClasses/BaseObject.h"

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { StartObjectModel(); }
};

// Gives the registration calls a non-null function to hold.
void DoNothing() {}

}  // namespace

TEST_F(ClassRegistryTest, RegistersThePlayersClasses) {
    std::vector<int> all;
    // Starting at the root with abstract classes included, this lists every registered class.
    Object::FindAllDerivedClasses(0, all, false);
    EXPECT_EQ(128u, all.size());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST_F(ClassRegistryTest, NamesAndIdsMatchExactly) {
    EXPECT_EQ(4, Object::StringToClassID("Transform"));
    EXPECT_EQ(-1, Object::StringToClassID("transform"));
    EXPECT_EQ(-1, Object::StringToClassID(nullptr));
    EXPECT_EQ(130, Object::StringToClassIDFromString(std::string("NamedObject")));
    // An id without a class gives an empty string and not null, so callers can print it. Unknown
    // names and a null name give -1.
    EXPECT_STREQ("", Object::ClassIDToString(7));
    EXPECT_STREQ("AnimationClip", Object::ClassIDToString(74));
    // The root is its own base, so a walk up the chain has to stop at 0 and not wait for an
    // invalid id.
    EXPECT_EQ(0, Object::GetSuperClassID(0));
    EXPECT_EQ(56, Object::GetSuperClassID(65));
}

TEST_F(ClassRegistryTest, DerivedClassesOfColliderLeaveOutTheAbstractOne) {
    std::vector<int> colliders;
    Object::FindAllDerivedClasses(56, colliders, true);
    EXPECT_EQ((std::vector<int>{64, 65, 135, 136, 140, 143, 146, 154}), colliders);
    std::vector<int> withAbstract;
    Object::FindAllDerivedClasses(56, withAbstract, false);
    // The abstract base itself is the one extra entry, 9 against 8, and comes first because 56 is
    // the lowest id.
    EXPECT_EQ(56, withAbstract.front());
    EXPECT_EQ(9u, withAbstract.size());
}

TEST_F(ClassRegistryTest, AClassDerivesFromItsWholeBaseChain) {
    struct Case {
        int classID;
        int baseID;
        bool derived;
    };
    // The chain of 74 runs over 130 and 18 to 0, and that of 135 over 56 and 2. A class counts as
    // derived from itself, but a base does not derive from its subclass: 130 against 74 is false.
    const Case cases[] = {
        {74, 74, true},  {74, 130, true}, {74, 18, true}, {74, 0, true},  {74, 2, false},
        {130, 74, false}, {135, 56, true}, {135, 2, true}, {185, 21, true}, {185, 27, false},
        // Ids from files may be anything: outside the matrix nothing derives.
        {-4, 0, false},  {74, -1, false}, {221, 0, false}, {5000, 0, false}, {74, 221, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.derived, Object::IsClassDerivedFrom(c.classID, c.baseID)) << c.classID << " " << c.baseID;
    }
}

TEST_F(ClassRegistryTest, CreationByClassIdTakesTheModesId) {
    EditorExtension* previous = CreateObjectAtRuntime<EditorExtension>();
    InstanceID before = previous->GetInstanceID();
    // Four refusals: ids that are abstract, unregistered, the root or negative all give null. None
    // may use up a run-time id, which the check for before - 2 below relies on.
    EXPECT_EQ(nullptr, Object::CreateByClassID(8, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, Object::CreateByClassID(7, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, Object::CreateByClassID(0, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, Object::CreateByClassID(-3, 0, kMemBaseObject, kCreateObjectDefault));

    Object* transform = Object::CreateByClassID(4, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, transform);
    EXPECT_EQ(before - 2, transform->GetInstanceID());
    EXPECT_EQ(4, transform->GetClassID());
    EXPECT_STREQ("Transform", transform->GetClassName());
    EXPECT_EQ(transform, Object::LookupObjectById(transform->GetInstanceID()));
    EXPECT_EQ(kMemBaseObject, transform->GetMemoryLabel());

    // With an id given, the counter stays where it is. In this mode the object also stays out of
    // the map until it is registered by hand.
    Object* loading = Object::CreateByClassID(4, 10, kMemBaseObject, kCreateObjectFromNonMainThread);
    EXPECT_EQ(10, loading->GetInstanceID());
    EXPECT_EQ(nullptr, Object::LookupObjectById(10));
    Object::RegisterInstanceIDLocked(loading);
    EXPECT_EQ(loading, Object::LookupObjectById(10));

    LockObjectMap();
    // The caller already holds the map lock, so this mode must not take it again. The id is before
    // - 4 because only the transform has used the counter since before was read.
    Object* unlocked = Object::CreateByClassID(4, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    UnlockObjectMap();
    EXPECT_EQ(before - 4, unlocked->GetInstanceID());

    DeleteObjectNow(previous);
    DeleteObjectNow(transform);
    DeleteObjectNow(loading);
    DeleteObjectNow(unlocked);
}

TEST_F(ClassRegistryTest, FindsLiveObjectsOfADerivedClassSortedById) {
    Object* box = Object::CreateByClassID(65, 0, kMemBaseObject, kCreateObjectDefault);
    Object* sphere = Object::CreateByClassID(135, 0, kMemBaseObject, kCreateObjectDefault);
    Object* stored = Object::CreateByClassID(64, 40, kMemBaseObject, kCreateObjectDefault);
    Object* clip = Object::CreateByClassID(74, 0, kMemBaseObject, kCreateObjectDefault);

    std::vector<InstanceID> ids;
    EXPECT_EQ(3, Object::FindAllDerivedObjects(56, &ids, true));
    // Sorted by id, not by age. Run-time ids go down, so the sphere made after the box comes
    // first: with -12 for the box the order would be -14, -12, 40.
    EXPECT_EQ((std::vector<InstanceID>{sphere->GetInstanceID(), box->GetInstanceID(), 40}), ids);
    std::vector<Object*> objects;
    EXPECT_EQ(3, Object::FindObjectsOfType(56, &objects, true));
    EXPECT_EQ((std::vector<Object*>{sphere, box, stored}), objects);
    // The list may be null when just the count is wanted. The clip is the one live object here
    // that derives from 130.
    EXPECT_EQ(1, Object::FindObjectsOfType(130, nullptr, false));

    for (Object* object : {box, sphere, stored, clip}) {
        DeleteObjectNow(object);
    }
}

TEST_F(ClassRegistryTest, DuplicateRegistrationsAreReportedAndTheLaterWins) {
    ReportRecorder reports;
    Object::AddClassRegistration(219, DoNothing, nullptr, nullptr);
    EXPECT_TRUE(reports.messages().empty());
    // The id alone makes this a duplicate, although the function is passed in a different position
    // than before.
    Object::AddClassRegistration(219, nullptr, DoNothing, nullptr);
    ASSERT_EQ(1u, reports.messages().size());
    EXPECT_EQ("ClassID: 219 is already registered. ClassID's have to be unique", reports.messages()[0]);

    // A second RegisterClass of a known id keeps the first record.
    Object::RegisterClass(4, 0, "NotTransform", 8, nullptr, true);
    EXPECT_STREQ("Transform", Object::ClassIDToString(4));
    // The refused name must not enter the name lookup either, or it would lead to class 4.
    EXPECT_EQ(-1, Object::StringToClassID("NotTransform"));
}
