/*
 * Clones a scene hierarchy, parts of it and an asset, then checks names, components, references
 * and object counts on the copies. The fixture builds a fresh three-level hierarchy for each test,
 * with a link that points up to the parent's renderer and across to an asset, so the choice of
 * what to clone decides which references are redirected. Copies handed to Keep are destroyed in
 * TearDown before the originals.
 */
#include "Runtime/Misc/CloneObject.h"

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Misc/Tests/SceneAssetTestClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Registration happens while this constant is initialised; SetUp asserts the result before it
// creates a LinkComponent by name.
const bool kLinkRegistered = RegisterSceneAssetTestClasses();

const int kMeshRendererClassID = 23;

Transform* ChildOf(Transform& transform, int index) { return transform.GetChild(index); }

class CloneObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kLinkRegistered);
        StartSceneModel();
        m_Material = MakeAsset("Shiny");
        m_Parent = CreateGameObject("Parent", "MeshRenderer", nullptr);
        m_Child = CreateGameObject("Child", "Transform", "LinkComponent", nullptr);
        m_Grandchild = CreateGameObject("Grandchild", "Light", nullptr);
        TransformOf(*m_Child).SetParent(&TransformOf(*m_Parent));
        TransformOf(*m_Grandchild).SetParent(&TransformOf(*m_Child));
        TransformOf(*m_Child).SetLocalPosition(Vector3f(0, 3, 0));
        m_Link = static_cast<LinkComponent*>(m_Child->FindComponentOfExactClass(LinkComponent::GetClassIDStatic()));
        // The renderer sits on Parent, so it is inside the copied set when Parent is cloned and
        // outside it when Child is cloned. The two hierarchy tests rely on that difference.
        m_Link->target = m_Parent->FindComponentOfExactClass(kMeshRendererClassID);
        m_Link->material = static_cast<NamedObject*>(m_Material);
    }
    void TearDown() override {
        for (Object* copy : m_Copies) {
            // A kept game object is destroyed from the root of its hierarchy, so no two entries
            // may share a root: the second would be reached through an already destroyed object.
            if (GameObject* gameObject = DynamicCastToGameObject(copy)) {
                DestroyObjectWithChecks(&TransformOf(*gameObject).GetRoot()->GetGameObject());
            } else {
                DestroyObjectWithChecks(copy);
            }
        }
        DestroyObjectWithChecks(m_Parent);
        DestroyObjectWithChecks(m_Material);
    }
    Object* Keep(Object* copy) {
        m_Copies.push_back(copy);
        return copy;
    }

    Object* m_Material = nullptr;
    GameObject* m_Parent = nullptr;
    GameObject* m_Child = nullptr;
    GameObject* m_Grandchild = nullptr;
    LinkComponent* m_Link = nullptr;
    std::vector<Object*> m_Copies;
};

}  // namespace

TEST_F(CloneObjectTest, AHierarchyIsCopiedWithInternalReferencesRedirected) {
    // Both settings differ from what the copy must show, so the checks below fail if the inactive
    // state or the hide flags are carried over.
    m_Parent->SetHideFlags(1);
    m_Parent->Deactivate(0);
    GameObject* copy = DynamicCastToGameObject(Keep(CloneObject(*m_Parent)));
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("Parent(Clone)", copy->GetName());
    EXPECT_TRUE(copy->IsActive());
    EXPECT_EQ(0, copy->GetHideFlags());
    EXPECT_EQ(ComponentClassNames(*m_Parent), ComponentClassNames(*copy));

    Transform* copiedChild = ChildOf(TransformOf(*copy), 0);
    ASSERT_NE(nullptr, copiedChild);
    GameObject& child = copiedChild->GetGameObject();
    EXPECT_STREQ("Child", child.GetName());
    EXPECT_NE(m_Child, &child);
    EXPECT_EQ(ComponentClassNames(*m_Child), ComponentClassNames(child));
    EXPECT_EQ(Vector3f(0, 3, 0), copiedChild->GetLocalPosition());
    ASSERT_EQ(1, copiedChild->GetChildCount());
    EXPECT_STREQ("Grandchild", ChildOf(*copiedChild, 0)->GetGameObject().GetName());
    EXPECT_EQ(copiedChild, ChildOf(*copiedChild, 0)->GetParent());

    LinkComponent* link = static_cast<LinkComponent*>(child.FindComponentOfExactClass(LinkComponent::GetClassIDStatic()));
    ASSERT_NE(nullptr, link);
    // Parent was cloned too, so the link must lead to the copy's own renderer. The material lies
    // outside the hierarchy and stays shared with the original.
    EXPECT_EQ(copy->FindComponentOfExactClass(kMeshRendererClassID), link->target.Resolve());
    EXPECT_EQ(m_Material, link->material.Resolve());
    EXPECT_EQ(0, child.GetHideFlags());
}

TEST_F(CloneObjectTest, CloningAChildLeavesItsParentBehind) {
    GameObject* copy = DynamicCastToGameObject(Keep(CloneObject(*m_Child)));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(nullptr, TransformOf(*copy).GetParent());
    LinkComponent* link = static_cast<LinkComponent*>(copy->FindComponentOfExactClass(LinkComponent::GetClassIDStatic()));
    // Parent's renderer is not among the copied objects this time, so the copied link still
    // resolves to the original one.
    EXPECT_EQ(m_Parent->FindComponentOfExactClass(kMeshRendererClassID), link->target.Resolve());
    EXPECT_EQ(1, TransformOf(*m_Parent).GetChildCount());
}

TEST_F(CloneObjectTest, CloningAComponentCopiesItsGameObjectAndAnswersTheCopiedComponent) {
    // Not passed to Keep as it is: TearDown would then destroy just the component and leave its
    // copied game object behind.
    Object* copy = CloneObject(*m_Link);
    ASSERT_NE(nullptr, copy);
    Component* component = DynamicCastToComponent(copy);
    ASSERT_NE(nullptr, component);
    Keep(component->GetGameObjectPtr());
    EXPECT_EQ(LinkComponent::GetClassIDStatic(), component->GetClassID());
    EXPECT_NE(m_Link, component);
    EXPECT_STREQ("Child(Clone)", component->GetGameObject().GetName());
    EXPECT_EQ(1, TransformOf(component->GetGameObject()).GetChildCount());
}

TEST_F(CloneObjectTest, CloningAnAssetCopiesOnlyIt) {
    size_t before = Object::LiveObjectCount();
    Object* copy = Keep(CloneObject(*m_Material));
    EXPECT_EQ(before + 1, Object::LiveObjectCount());
    EXPECT_STREQ("Shiny(Clone)", copy->GetName());
    EXPECT_EQ(NamedAsset::GetClassIDStatic(), copy->GetClassID());
}

TEST_F(CloneObjectTest, InstantiatePlacesTheCopyAndCloningTwiceGivesDisjointCopies) {
    Quaternionf turn = AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f);
    // Child's own offset of (0, 3, 0) must not be added to the requested place: y has to come out
    // as 5, not 8.
    GameObject* placed = DynamicCastToGameObject(Keep(InstantiateObject(*m_Child, Vector3f(4, 5, 6), turn)));
    ASSERT_NE(nullptr, placed);
    Vector3f position = TransformOf(*placed).GetPosition();
    EXPECT_NEAR(4, position.x, 0.0001f);
    EXPECT_NEAR(5, position.y, 0.0001f);
    EXPECT_NEAR(6, position.z, 0.0001f);
    // A quaternion and its negation describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(1.0f, std::fabs(Dot(turn, TransformOf(*placed).GetRotation())), 0.0001f);

    TempRemapTable first, second;
    Object* a = Keep(CopyObjectSet(*m_Parent, first));
    WakeAndActivateCopies(first);
    Object* b = Keep(CopyObjectSet(*m_Parent, second));
    WakeAndActivateCopies(second);
    ASSERT_EQ(first.size(), second.size());
    // Three game objects with a transform and one more component each.
    EXPECT_EQ(9u, first.size());
    std::set<InstanceID> ids;
    // The second half of a pair is the copy's id. The sources are the same for both tables, so
    // only the copies can show that the sets are disjoint.
    for (const RemapPair& pair : first) ids.insert(pair.second);
    for (const RemapPair& pair : second) EXPECT_EQ(0u, ids.count(pair.second));
    EXPECT_NE(a, b);
    // No "(Clone)" without the renaming step.
    EXPECT_STREQ("Parent", a->GetName());
}
