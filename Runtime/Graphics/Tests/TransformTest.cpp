/*
 * Exercises the transform hierarchy: scale kinds, world poses and cached matrices, reparenting,
 * path lookup, change messages and the repair of damaged links. The fixture starts the scene
 * model, Make builds named objects under a parent or as roots, and TearDown destroys the roots
 * that still exist. Change messages land in one shared list, which tests clear just before the
 * step they measure. The repair tests write parent pointers, child lists and component lists
 * directly, because SetParent refuses such states, and then run the consistency checks.
 */
#include "Runtime/Graphics/Transform.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartSceneModel();
        SceneMessages().clear();
    }
    void TearDown() override {
        for (size_t i = 0; i < m_Roots.size(); ++i) {
            // The object is looked up by its id and only then compared with the stored pointer, so
            // a root that a test already destroyed is skipped without reading through a dangling
            // pointer.
            if (Object::LookupObjectById(m_RootIDs[i]) == m_Roots[i]) {
                DestroyObjectWithChecks(m_Roots[i]);
            }
        }
    }

    // Made as a root; destroyed at the end unless a test destroyed it or parented it.
    Transform& Make(const char* name, Transform* parent = nullptr, bool active = true) {
        GameObject* gameObject = MakeGameObject(name, active);
        Transform& transform = TransformOf(*gameObject);
        if (parent) {
            transform.SetParent(parent);
        } else {
            // Both lists grow together, so one index names the same object in each. The id is
            // saved now because it can't be read from the object once that is gone.
            m_Roots.push_back(gameObject);
            m_RootIDs.push_back(gameObject->GetInstanceID());
        }
        return transform;
    }

    std::vector<GameObject*> m_Roots;
    std::vector<InstanceID> m_RootIDs;
};

// Compares each component on its own with an absolute tolerance; a difference equal to the
// tolerance already fails.
bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 0.0005f) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

// A quaternion and its negation are the same rotation and have a dot product of -1, so the
// absolute value is compared with 1. This assumes both are of unit length.
bool NearRotation(const Quaternionf& a, const Quaternionf& b) {
    return std::fabs(std::fabs(Dot(a, b)) - 1.0f) < 0.0001f;
}

}  // namespace

TEST_F(TransformTest, LocalScaleKinds) {
    struct Case {
        Vector3f scale;
        int kind;
    };
    // Scales within a small tolerance of 1 count as unscaled, kind 1; equal positive components
    // give 2 and unequal positive ones 4. One negative or zero component is enough for 12, which
    // is 4 plus 8, even when the components are equal as in (-1, -1, -1).
    const Case cases[] = {
        {Vector3f(1.00005f, 1, 0.99995f), 1}, {Vector3f(2, 2, 2), 2},  {Vector3f(-1, -1, -1), 12},
        {Vector3f(1, 2, 3), 4},               {Vector3f(1, -1, 1), 12}, {Vector3f(-1, -1, 1), 12},
        {Vector3f(1, 0, 1), 12},
    };
    Transform& transform = Make("Scaled");
    for (const Case& c : cases) {
        transform.SetLocalScale(c.scale);
        EXPECT_EQ(c.kind, transform.GetLocalScaleKind()) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST_F(TransformTest, WorldKindsKeepMirroringOnlyForAnOddCount) {
    struct Case {
        Vector3f parentScale;
        Vector3f childScale;
        int kind;
    };
    // Kinds of parent and child combine like flags. A parent of (1, -1, 1) has kind 12 and a plain
    // child 1, together 13. With two mirrored axes the mirroring cancels and the 8 goes, leaving
    // 5; the same happens when parent and child each mirror y, leaving 4. In the fourth row the
    // uniform child's 2 gives way to the parent's 4.
    const Case cases[] = {
        {Vector3f(1, -1, 1), Vector3f(1, 1, 1), 13},
        {Vector3f(-1, -1, 1), Vector3f(1, 1, 1), 5},
        {Vector3f(1, -1, 1), Vector3f(1, -1, 1), 4},
        {Vector3f(1, 2, 3), Vector3f(2, 2, 2), 4},
        {Vector3f(2, 2, 2), Vector3f(3, 3, 3), 2},
        {Vector3f(1, 1, 1), Vector3f(1, 1, 1), 1},
    };
    Transform& parent = Make("Parent");
    Transform& child = Make("Child", &parent);
    for (const Case& c : cases) {
        parent.SetLocalScale(c.parentScale);
        child.SetLocalScale(c.childScale);
        Matrix4x4f matrix;
        EXPECT_EQ(c.kind, child.GetLocalToWorldMatrix(matrix)) << c.parentScale.y;
    }
    // A root's own kind.
    parent.SetLocalScale(Vector3f(1, -1, 1));
    Matrix4x4f matrix;
    EXPECT_EQ(12, parent.GetLocalToWorldMatrix(matrix));
    parent.SetLocalScale(Vector3f(-1, -1, 1));
    // The local kind of this scale is 12, as LocalScaleKinds shows, but in the world kind the two
    // negative axes cancel and only 4 remains.
    EXPECT_EQ(4, parent.GetLocalToWorldMatrix(matrix));
}

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    Transform& root = Make("Root");
    Transform& child = Make("Child", &root);
    root.SetLocalTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f), Vector3f(2, 2, 2));
    child.SetLocalPosition(Vector3f(1, 0, 0));
    // The child's (1, 0, 0) is scaled to 2 and turned a quarter about y to (0, 0, -2).
    EXPECT_TRUE(Near(Vector3f(1, 2, 1), child.GetPosition()));
    EXPECT_TRUE(Near(Vector3f(1, 2, 1), child.GetLocalToWorldMatrix().GetPosition()));
    EXPECT_TRUE(Near(Vector3f(0, 0, 0), child.InverseTransformPoint(Vector3f(1, 2, 1))));
    // From the root the point lies at (0, 0, -3), which turns back to (3, 0, 0) and halves to 1.5;
    // taking off the child's own 1 leaves 0.5.
    EXPECT_TRUE(Near(Vector3f(0.5f, 0, 0), child.InverseTransformPoint(Vector3f(1, 2, 0))));
    EXPECT_TRUE(Near(Vector3f(1, 2, 0), child.TransformPoint(Vector3f(0.5f, 0, 0))));
    // A direction is turned but neither scaled nor moved: the length stays 1 although the root
    // scales by 2.
    EXPECT_TRUE(Near(Vector3f(0, 0, -1), child.TransformDirection(Vector3f(1, 0, 0))));
    EXPECT_TRUE(Near(Vector3f(2, 2, 2), child.GetWorldScaleLossy()));
    Vector3f local = child.GetWorldToLocalMatrix().MultiplyPoint3(Vector3f(1, 2, 0));
    EXPECT_TRUE(Near(Vector3f(0.5f, 0, 0), local));

    // Setting a world position has to solve for the local one: the offset from the root is (0, 0,
    // -6), turned back to (6, 0, 0) and divided by the scale 2.
    child.SetPosition(Vector3f(1, 2, -3));
    EXPECT_TRUE(Near(Vector3f(3, 0, 0), child.GetLocalPosition()));
    Quaternionf turn = AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f);
    // The parent is turned as well, so the local rotation must make up for it before the world
    // rotation reads back as the one given.
    child.SetRotationSafe(turn);
    EXPECT_TRUE(NearRotation(turn, child.GetRotation()));
}

TEST_F(TransformTest, TranslationRotationAndScaleMatricesComposeTheWorldMatrix) {
    Transform& parent = Make("Parent");
    Transform& child = Make("Child", &parent);
    // The turn about z matters in the second case: under a parent scaled (1, 2, 3) it shears the
    // child, which needs a full scale matrix and not just three factors.
    child.SetLocalTRS(Vector3f(1, 2, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.4f), Vector3f(3, 3, 3));
    struct Case {
        Vector3f parentScale;
        bool nonUniform;
        float uniformScale;
    };
    // Uniform scales multiply, 2 * 3 = 6, and come back as one number. In the non-uniform case
    // that number stays at 1 and the scale matrix carries the scale instead.
    const Case cases[] = {{Vector3f(2, 2, 2), false, 6.0f}, {Vector3f(1, 2, 3), true, 1.0f}};
    for (const Case& c : cases) {
        parent.SetLocalTRS(Vector3f(0, 1, 5), AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.3f), c.parentScale);
        Matrix4x4f tr, scale;
        float uniform = 0.0f;
        int kind = child.GetTRAndScaleMatrices(tr, scale, uniform);
        EXPECT_EQ(c.nonUniform, (kind & kNonUniformScaleKind) != 0);
        EXPECT_FLOAT_EQ(c.uniformScale, uniform);
        EXPECT_EQ(c.nonUniform, !scale.IsIdentity());
        Vector3f point(0.5f, -1, 2);
        // This has to hold in both cases. When the scale matrix is the identity, the first matrix
        // must therefore already contain the factor 6.
        EXPECT_TRUE(Near(child.TransformPoint(point), (tr * scale).MultiplyPoint3(point), 0.001f));
        Matrix4x4f worldScale;
        child.GetWorldScaleMatrix(worldScale);
        // The same split by another route: the world scale is applied first, then a matrix with
        // only rotation and translation.
        EXPECT_TRUE(Near(child.TransformPoint(point),
                         child.GetLocalToWorldMatrixNoScale().MultiplyPoint3(worldScale.MultiplyPoint3(point)), 0.001f));
    }
}

TEST_F(TransformTest, EulerAnglesInDegrees) {
    Transform& transform = Make("Turned");
    // The angles are in degrees, while the axis-angle helper takes radians: 90 degrees is
    // 1.5707964. Reading them back is compared with a wider tolerance, 0.01 of a degree.
    transform.SetLocalEulerAngles(Vector3f(0, 90, 0));
    EXPECT_TRUE(NearRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f), transform.GetLocalRotation()));
    EXPECT_TRUE(Near(Vector3f(0, 90, 0), transform.GetLocalEulerAngles(), 0.01f));
}

TEST_F(TransformTest, LongChainsGiveCorrectCachedMatrices) {
    // The result must not depend on the chain's length, so short and long chains go through the
    // same checks.
    for (int length : {5, 31, 32, 100}) {
        Transform* node = &Make("Link");
        Transform* root = node;
        std::vector<Transform*> chain{node};
        for (int i = 1; i < length; ++i) {
            node = &Make("Link", node);
            node->SetLocalTRS(Vector3f(1, 0, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.05f), Vector3f(1, 1, 1));
            chain.push_back(node);
        }
        // Top-down the matrix is the product of the local poses.
        Vector3f expected = node->TransformPoint(Vector3f(0, 0, 0));
        Matrix4x4f matrix;
        // Asking the last link for its matrix is expected to fill the cache of each link above it
        // too, which the loop below checks. The kind is 1 because no link is scaled.
        EXPECT_EQ(1, node->GetLocalToWorldMatrix(matrix));
        EXPECT_TRUE(Near(expected, matrix.GetPosition())) << length;
        EXPECT_TRUE(Near(node->GetPosition(), matrix.GetPosition())) << length;
        for (Transform* link : chain) {
            EXPECT_TRUE(link->IsMatrixCacheValid()) << length;
        }
        // A change at the top clears the whole chain's caches.
        root->SetLocalPosition(Vector3f(0, 5, 0));
        // The last link was not touched itself; its cache must be dropped because an ancestor
        // moved. The next query then has to rebuild the matrix with the new root position.
        EXPECT_FALSE(node->IsMatrixCacheValid());
        EXPECT_TRUE(Near(node->GetPosition(), node->GetLocalToWorldMatrix().GetPosition())) << length;
    }
}

TEST_F(TransformTest, SetParentRefusesCyclesAndObjectsBeingDestroyed) {
    Transform& parent = Make("Parent");
    Transform& child = Make("Child", &parent);
    Transform& grandchild = Make("Grandchild", &child);
    // The grandchild sits two levels below, so the check must climb the whole chain and not look
    // at direct children alone. A refused call leaves the parent as it was.
    EXPECT_FALSE(parent.SetParent(&grandchild));
    EXPECT_FALSE(parent.SetParent(&parent));
    EXPECT_EQ(nullptr, parent.GetParent());

    Transform& other = Make("Other");
    GameObject* doomed = MakeGameObject("Doomed");
    // From here on the object counts as being destroyed, and it may neither gain a parent nor
    // become one.
    doomed->BeforeGameObjectDestroy();
    EXPECT_FALSE(TransformOf(*doomed).SetParent(&other));
    EXPECT_FALSE(other.SetParent(&TransformOf(*doomed)));
    EXPECT_EQ(nullptr, other.GetParent());
    // This object was not created through Make, so TearDown doesn't know it and the test has to
    // destroy it.
    DestroyGameObjectHierarchy(*doomed);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseAndTellsTheChildren) {
    Transform& oldParent = Make("Old");
    Transform& newParent = Make("New");
    Transform& moved = Make("Moved", &oldParent);
    Transform& below = Make("Below", &moved);
    // The listener sits on the child of the moved object, so a message can only arrive if the
    // change is passed down the hierarchy.
    ProduceAndAttachComponent(below.GetGameObject(), kListeningClassID, nullptr, nullptr);
    // Both parents are scaled uniformly, 2 and 0.5, so the old world scale can be kept exactly:
    // the moved object's local scale has to go from 1 to 4.
    oldParent.SetLocalTRS(Vector3f(1, 1, 1), AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.7f), Vector3f(2, 2, 2));
    newParent.SetLocalTRS(Vector3f(-3, 0, 2), AxisAngleToQuaternion(Vector3f(1, 0, 0), -0.4f), Vector3f(0.5f, 0.5f, 0.5f));
    moved.SetLocalTRS(Vector3f(0, 1, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.3f), Vector3f(1, 1, 1));
    Vector3f position = moved.GetPosition();
    Quaternionf rotation = moved.GetRotation();
    Vector3f scale = moved.GetWorldScaleLossy();
    // The poses set above are changes as well; their messages must not mix with those of the
    // reparenting.
    SceneMessages().clear();

    ASSERT_TRUE(moved.SetParent(&newParent));
    EXPECT_EQ(&newParent, moved.GetParent());
    EXPECT_EQ(0, oldParent.GetChildCount());
    EXPECT_TRUE(Near(position, moved.GetPosition()));
    EXPECT_TRUE(NearRotation(rotation, moved.GetRotation()));
    EXPECT_TRUE(Near(scale, moved.GetWorldScaleLossy()));
    ASSERT_FALSE(SceneMessages().empty());
    for (const std::string& message : SceneMessages()) {
        // The change mask is the number after the last space of the message.
        int mask = std::stoi(message.substr(message.rfind(' ') + 1));
        EXPECT_TRUE(mask & kPositionChanged) << message;
    }
    // Besides the position flag checked on each message, at least one message must also carry the
    // flag for a new parent.
    EXPECT_NE(SceneMessages().end(), std::find(SceneMessages().begin(), SceneMessages().end(),
                                               "Below OnTransformChanged " + std::to_string(kParentingChanged | 1)));
}

TEST_F(TransformTest, ChangesAreSentOnlyWhenSomebodyListens) {
    Transform& quiet = Make("Quiet");
    // Nothing on this object listens for changes, so the move leaves the message list empty.
    quiet.SetLocalPosition(Vector3f(1, 0, 0));
    EXPECT_TRUE(SceneMessages().empty());
    Transform& loud = Make("Loud");
    ProduceAndAttachComponent(loud.GetGameObject(), kListeningClassID, nullptr, nullptr);
    SceneMessages().clear();
    loud.SetLocalScale(Vector3f(2, 2, 2));
    // One change of scale gives one message, not one for each flag in the mask.
    EXPECT_EQ((std::vector<std::string>{"Loud OnTransformChanged 11"}), SceneMessages());
}

TEST_F(TransformTest, ChildPathsTakeTheFirstMatch) {
    Transform& root = Make("Root");
    Transform& firstA = Make("a", &root);
    Transform& secondA = Make("a", &root);
    Make("b", &secondA);
    Transform& c = Make("c", &firstA);
    struct Case {
        const char* path;
        Transform* expected;
    };
    // The search commits to the first child of a matching name: "a/b" finds nothing, because the
    // first "a" holds only "c" and the second "a", which has "b", is not tried. Going up from a
    // root gives nothing either.
    const Case cases[] = {
        {"a", &firstA}, {"a/c", &c}, {"a/b", nullptr}, {"x", nullptr}, {"..", nullptr}, {"../x", nullptr},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(entry.expected, root.FindChildByPath(entry.path)) << entry.path;
    }
    EXPECT_EQ(&root, firstA.FindChildByPath(".."));
    EXPECT_EQ(&root, c.FindChildByPath("../.."));
    // A path may climb and come down again, here ending at the transform it started from.
    EXPECT_EQ(&c, c.FindChildByPath("../c"));
}

TEST_F(TransformTest, PathsNestedTooDeeplyFindNothing) {
    Transform* node = &Make("n");
    Transform* root = node;
    std::string path;
    // The path names 2001 levels, each of which exists, so a null result comes from the depth
    // limit and not from a missing object.
    for (int i = 0; i < 2001; ++i) {
        node = &Make("n", node);
        path += i == 0 ? "n" : "/n";
    }
    EXPECT_EQ(nullptr, root->FindChildByPath(path.c_str()));
    // The last four characters are two "/n" steps; the remaining 1999 levels are resolved.
    std::string shorter = path.substr(0, path.size() - 4);
    EXPECT_NE(nullptr, root->FindChildByPath(shorter.c_str()));
}

TEST_F(TransformTest, SceneLookupWalksActiveObjectsByNamePrefix) {
    Transform& cube = Make("Cube");
    Transform& two = Make("2", &cube);
    Transform& nested = Make("Nested", &cube);
    Transform& hidden = Make("Hidden");
    hidden.GetGameObject().Deactivate(0);
    struct Case {
        const char* path;
        Transform* expected;
    };
    // After a name matches, the rest of the path goes to the children with or without a slash, so
    // "Cube2" reaches the child "2" of "Cube". A leading slash is skipped but still starts at the
    // roots, which is why "/Nested" fails.
    const Case cases[] = {
        {"Cube", &cube},  {"/Cube", &cube},        {"Cube2", &two}, {"Cube/Nested", &nested},
        {"/Nested", nullptr}, {"Hidden", nullptr}, {"", nullptr},   {"/", nullptr},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(entry.expected, FindActiveTransformByPath(entry.path)) << entry.path;
    }
    // An inactive object isn't found even when its parent is active.
    nested.GetGameObject().Deactivate(0);
    EXPECT_EQ(nullptr, FindActiveTransformByPath("Cube/Nested"));
}

TEST_F(TransformTest, ConsistencyCheckDropsDuplicateAndOwnerlessChildren) {
    Transform& parent = Make("Parent");
    Transform& child = Make("Child", &parent);
    // Created by class id alone, this transform belongs to no game object, which MakeGameObject
    // would not allow for.
    Transform* ownerless = static_cast<Transform*>(
        Object::CreateByClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    ownerless->Reset();
    // Both directions of the link are made by hand, the parent pointer here and the list entry
    // below, so the missing owner is the only thing wrong with this child.
    ownerless->SetParentInternal(&parent);
    CachedObjectRef<Transform> entry;
    entry.SetObject(&child);
    parent.GetChildrenInternal().push_back(entry);
    entry.SetObject(ownerless);
    parent.GetChildrenInternal().push_back(entry);
    ReportRecorder reports;
    parent.CheckConsistency();
    ASSERT_EQ(1, parent.GetChildCount());
    EXPECT_EQ(&child, parent.GetChild(0));
    // The reports are searched and not compared as a whole, so further messages don't fail the
    // test.
    EXPECT_NE(reports.messages().end(),
              std::find(reports.messages().begin(), reports.messages().end(),
                        FormatString("CheckConsistency: Transform child is listed twice (instance id %d)",
                                     child.GetInstanceID())));
    EXPECT_NE(reports.messages().end(),
              std::find(reports.messages().begin(), reports.messages().end(),
                        FormatString("CheckConsistency: Transform child has no game object (instance id %d)",
                                     ownerless->GetInstanceID())));
    // The check took it out of the parent's list and no game object owns it, so nothing else would
    // delete it.
    DeleteObjectNow(ownerless);
}

TEST_F(TransformTest, ConsistencyCheckAppendsToAFatherThatForgotIt) {
    Transform& parent = Make("Parent");
    Transform& child = Make("Child", &parent);
    // Now the link is one-sided: the child still points to its parent, which no longer lists it.
    // The child's own check puts the entry back.
    parent.GetChildrenInternal().clear();
    child.CheckConsistency();
    ASSERT_EQ(1, parent.GetChildCount());
    EXPECT_EQ(&child, parent.GetChild(0));
}

// A transform its game object forgot is woken by the check that gives it back, so a child
// list that leads back into itself must be repaired or skipped before that wake walks it.
TEST_F(TransformTest, ConsistencyCheckOfAForgottenTransformSurvivesChildListsThatLoop) {
    struct Case {
        const char* name;
        bool parentIsItself;  // else its child lists itself
    };
    const Case cases[] = {{"own parent and own child", true}, {"child listing itself", false}};
    for (const Case& entry : cases) {
        Transform& transform = Make(entry.name);
        Transform& child = Make("Child", &transform);
        CachedObjectRef<Transform> self;
        // In the first case the transform becomes its own parent and its own child; in the second
        // its child lists itself, one level further down.
        Transform& looping = entry.parentIsItself ? transform : child;
        self.SetObject(&looping);
        looping.GetChildrenInternal().push_back(self);
        if (entry.parentIsItself) transform.SetParentInternal(&transform);
        GameObject::Container& components = transform.GetGameObject().GetComponentContainer();
        // Only the owner's component entry goes; the transform still points to its game object,
        // and that is what lets the check add it back.
        components.erase(components.begin() + transform.GetGameObject().GetComponentIndex(&transform));

        // The order matters for the second case: the parent's check, with the wake it causes, runs
        // while the child's list still loops. The child is repaired only afterwards.
        transform.CheckConsistency();
        child.CheckConsistency();

        EXPECT_EQ(nullptr, transform.GetParent()) << entry.name;
        ASSERT_EQ(1, transform.GetChildCount()) << entry.name;
        EXPECT_EQ(&child, transform.GetChild(0)) << entry.name;
        EXPECT_EQ(0, child.GetChildCount()) << entry.name;
        // The transform is listed as a component again.
        EXPECT_NE(-1, transform.GetGameObject().GetComponentIndex(&transform)) << entry.name;
    }
}

// Walks and destruction take a game object's first transform for its only one; a second one
// left in a father's children is deleted under it, or leads a walk back to the first.
TEST_F(TransformTest, ConsistencyCheckCutsLooseASecondTransformOfAGameObject) {
    // The second transform is tried both missing from and present in its owner's component list;
    // the result has to be the same.
    for (bool listed : {false, true}) {
        Transform& own = Make("Owner");
        GameObject& owner = own.GetGameObject();
        Transform& father = Make("Father");
        Transform& grandchild = Make("Grandchild");
        Transform* stray = static_cast<Transform*>(
            Object::CreateByClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        stray->Reset();
        // Points the second transform at its owner without adding it to the component list; the
        // listed case does that further down.
        stray->SetGameObjectInternal(&owner);
        stray->SetParentInternal(&father);
        CachedObjectRef<Transform> entry;
        entry.SetObject(stray);
        father.GetChildrenInternal().push_back(entry);
        // Gives the second transform a child as well, so its removal has to undo links both above
        // and below it.
        grandchild.SetParentInternal(stray);
        entry.SetObject(&grandchild);
        stray->GetChildrenInternal().push_back(entry);
        if (listed) {
            GameObject::ComponentPair pair;
            pair.first = Transform::GetClassIDStatic();
            pair.second.SetObject(stray);
            owner.GetComponentContainer().push_back(pair);
        }

        ReportRecorder reports;
        stray->CheckConsistency();

        EXPECT_EQ(1, owner.CountComponentsDerivedFrom(Transform::GetClassIDStatic())) << listed;
        // The transform the object already had must be the one that stays, since lookups return
        // it.
        EXPECT_EQ(&own, owner.FindComponentDerivedFrom(Transform::GetClassIDStatic())) << listed;
        EXPECT_EQ(nullptr, stray->GetGameObjectPtr()) << listed;
        EXPECT_EQ(nullptr, stray->GetParent()) << listed;
        EXPECT_EQ(0, stray->GetChildCount()) << listed;
        EXPECT_EQ(0, father.GetChildCount()) << listed;
        // The child is released and becomes a root, not handed on to another parent.
        EXPECT_EQ(nullptr, grandchild.GetParent()) << listed;
        EXPECT_NE(reports.messages().end(),
                  std::find(reports.messages().begin(), reports.messages().end(),
                            "CheckConsistency: GameObject already has a Transform. Removing this one from it."));
        // With no owner and no parent left, the removed transform has to be deleted by the test.
        DeleteObjectNow(stray);
    }
}

// A parent chain that loops, which only damaged data can make and the load-time repair has
// not reached yet: every world-space query up the chain ends, and the repair detaches it.
TEST_F(TransformTest, WorldQueriesUpAChainThatLoopsEnd) {
    Transform& first = Make("First");
    Transform& second = Make("Second");
    // Each transform becomes the other's parent, so climbing from either never reaches a root.
    first.SetParentInternal(&second);
    second.SetParentInternal(&first);
    Matrix4x4f matrix;
    // The values of these queries are not checked, as a looping chain has no meaningful pose; what
    // counts is that each call returns.
    first.GetLocalToWorldMatrix(matrix);
    (void)first.GetPosition();
    (void)first.GetRotation();
    (void)first.InverseTransformPoint(Vector3f(1.0f, 2.0f, 3.0f));
    (void)first.GetWorldRotationAndScale();
    (void)first.GetWorldToLocalMatrix();
    (void)first.TransformPoint(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(first.IsChildOf(&Make("Elsewhere")));
    EXPECT_NE(nullptr, first.GetRoot());
    EXPECT_GT(first.GetDepth(), 0);

    ReportRecorder reports;
    // Detaching the first transform already opens the loop. The second then has a normal chain of
    // one parent, so it keeps it and only one message is reported.
    first.BreakCyclesAfterLoad();
    second.BreakCyclesAfterLoad();
    EXPECT_EQ(nullptr, first.GetParent());
    EXPECT_EQ(&first, second.GetParent());
    EXPECT_EQ(std::vector<std::string>{"CheckConsistency: Transform is its own ancestor. Detaching it from its parent."},
              reports.messages());
    // Clears the link that is left, so that TearDown doesn't destroy the first root while the
    // second still points to it.
    second.SetParentInternal(nullptr);
}
