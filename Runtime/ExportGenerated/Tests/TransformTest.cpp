/*
 * Calls transform methods through managed script on game objects made natively, then checks
 * hierarchy, rotation and position, partly by script and partly on the native transform. Checking
 * the native side shows that a call through the binding reached the engine object.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

#include "Runtime/Math/Quaternion.h"

namespace {

// Gives the managed object of the transform, not of the game object, since that is what the script
// methods here take.
MonoObject* Wrapper(GameObject& gameObject) { return GetScriptingObject(&TransformOf(gameObject)); }

}  // namespace

TEST_F(BindingTest, GetChildOutsideTheChildrenRaises) {
    GameObject* parent = Make("parent");
    TransformOf(*Make("child")).SetParent(&TransformOf(*parent));
    // With one child, 0 is the sole valid index; -1 and 1 are its neighbours on either side.
    for (int index : {-1, 1}) {
        ManagedOutcome outcome = Script("Child", {Wrapper(*parent), &index});
        EXPECT_EQ("OrvexEngine.OrvexException: Transform child out of bounds", outcome.Exception()) << index;
    }
    int first = 0;
    EXPECT_EQ(GetScriptingObject(TransformOf(*parent).GetChild(0)), Script("Child", {Wrapper(*parent), &first}).result);
}

TEST_F(BindingTest, ParentingToAnOwnChildChangesNothing) {
    GameObject* parent = Make("parent");
    GameObject* child = Make("child");
    TransformOf(*child).SetParent(&TransformOf(*parent));
    ReportRecorder reports;
    // The parent would become a child of its own child, which would close a loop in the hierarchy.
    // The call is ignored silently: no exception, no report, and both links stay as they were.
    ManagedOutcome outcome = Script("SetParent", {Wrapper(*parent), Wrapper(*child)});
    EXPECT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ("root", ScriptText("Parent", {Wrapper(*parent)}));
    EXPECT_EQ("parent", ScriptText("Parent", {Wrapper(*child)}));
    EXPECT_TRUE(reports.messages().empty());
    // A null parent moves the child to the root, which the script's answer spells "root".
    Script("SetParent", {Wrapper(*child), nullptr});
    EXPECT_EQ("root", ScriptText("Parent", {Wrapper(*child)}));
}

TEST_F(BindingTest, LookAtTheOwnPositionKeepsTheRotation) {
    GameObject* gameObject = Make("looker");
    Transform& transform = TransformOf(*gameObject);
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The start must differ from the identity, or a reset rotation would pass unnoticed: 0.5 rad
    // about y gives y = sin 0.25, about 0.247, and w about 0.969.
    Quaternionf turned = AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.5f);
    transform.SetLocalRotation(turned);
    Script("LookAtOwnPosition", {Wrapper(*gameObject)});
    Quaternionf after = transform.GetLocalRotation();
    EXPECT_FLOAT_EQ(turned.y, after.y);
    EXPECT_FLOAT_EQ(turned.w, after.w);
}

TEST_F(BindingTest, DetachChildrenMovesEveryChildToTheRootKeepingItsWorldPosition) {
    GameObject* parent = Make("parent");
    TransformOf(*parent).SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    std::vector<GameObject*> children = {Make("one"), Make("two"), Make("three")};
    for (GameObject* child : children) {
        TransformOf(*child).SetParent(&TransformOf(*parent));
        // Local zero under a parent at x = 10 is world x = 10. Had detaching kept the local
        // position instead, the child would land at 0.
        TransformOf(*child).SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    }
    Script("DetachChildren", {Wrapper(*parent)});
    EXPECT_EQ(0, TransformOf(*parent).GetChildCount());
    for (GameObject* child : children) {
        EXPECT_EQ(nullptr, TransformOf(*child).GetParent()) << child->GetName();
        EXPECT_FLOAT_EQ(10.0f, TransformOf(*child).GetPosition().x) << child->GetName();
    }
}

TEST_F(BindingTest, RotateAroundLocalTurnsBeforeTheOldRotationAndRotateAroundAfterIt) {
    const float quarter = 1.5707964f;
    Quaternionf start = AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), quarter);
    Quaternionf turn = AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), quarter);
    // The first row puts the turn to the left of the old rotation. The second puts it to the
    // right, with the axis first converted into the object's own frame.
    struct Case {
        const char* method;
        Quaternionf expected;
    } cases[] = {
        {"RotateAroundLocalX", NormalizeSafeQuaternion(turn * start)},
        // The world x axis is the local z axis once turned a quarter about y.
        {"RotateAroundWorldX",
         NormalizeSafeQuaternion(start * AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), quarter))},
    };
    for (const Case& c : cases) {
        GameObject* gameObject = Make("turned");
        TransformOf(*gameObject).SetLocalRotation(start);
        float angle = quarter;
        ManagedOutcome outcome = Script(c.method, {Wrapper(*gameObject), &angle});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        Quaternionf after = TransformOf(*gameObject).GetLocalRotation();
        // Components are compared with their signs, so the negated quaternion would fail although
        // it stands for the same rotation.
        EXPECT_NEAR(c.expected.x, after.x, 1e-5f) << c.method;
        EXPECT_NEAR(c.expected.y, after.y, 1e-5f) << c.method;
        EXPECT_NEAR(c.expected.z, after.z, 1e-5f) << c.method;
        EXPECT_NEAR(c.expected.w, after.w, 1e-5f) << c.method;
    }
}
