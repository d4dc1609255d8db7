/*
 * Drives physics through the managed PhysicsScripts methods and compares the results with the
 * native components and the physics manager. The fixture builds the manager anew for each test;
 * Box places colliders, Physics invokes a script method, and Answer copies the boxed pair that a
 * query returns into a native record. Some query tests also compare the manager's query count, to
 * tell a call answered early from one that searched the scene. Objects in results are compared by
 * the address of their managed wrapper.
 */
#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"
#include "Runtime/ExportGenerated/Tests/ManagedLayoutSupport.h"

#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/ClothRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <cstring>
#include <memory>
#include <set>

namespace {

// The script's hit as the bindings write it.
struct ScriptHit {
    // Order and sizes have to follow the managed struct, because hits are copied to and from this
    // record as raw bytes.
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f barycentricCoordinate;
    // The managed wrapper, not the native collider, so it is compared with what GetScriptingObject
    // returns.
    MonoObject* collider;
};

// What a script query answered: whether it hit and the hit it was left with.
struct QueryAnswer {
    bool found = false;
    ScriptHit hit{};
};

// Expects an array of two boxed objects, the bool at 0 and the hit at 1. Null or another length
// gives the default answer, no hit and a zeroed record, so a bad result fails the expectations
// instead of being read out of bounds.
QueryAnswer Answer(MonoObject* result) {
    QueryAnswer answer;
    MonoArray* pair = reinterpret_cast<MonoArray*>(result);
    if (pair == nullptr || ManagedArrayLengthOrZero(pair) != 2) return answer;
    answer.found = *static_cast<MonoBoolean*>(mono_object_unbox(mono_array_get(pair, MonoObject*, 0)));
    // Unboxing gives the address of the value behind the object header, so the copy takes the
    // struct alone.
    std::memcpy(&answer.hit, mono_object_unbox(mono_array_get(pair, MonoObject*, 1)), sizeof(ScriptHit));
    return answer;
}

class PhysicsBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        // Physics left over in the process is shut down first, and the kit is reset while the
        // class is down, between cleanup and the new start.
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(nullptr);
        PhysicsManager::InitializeClass();
        physics = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
    }
    void TearDown() override {
        // The base fixture goes first, while the physics manager still exists, so whatever it
        // releases can still reach physics. Then go the manager, its slot in the context and
        // finally the class.
        BindingTest::TearDown();
        physics.reset();
        SetManagerInContext(kPhysicsManager, nullptr);
        PhysicsManager::CleanupClass();
    }

    // A unit box at the position.
    BoxCollider& Box(const char* name, const Vector3f& position) {
        GameObject* gameObject = Make(name);
        // The position is set before the collider is added, so the collider starts in its final
        // place.
        TransformOf(*gameObject).SetPosition(position);
        return *static_cast<BoxCollider*>(AddComponent(*gameObject, BoxCollider::GetClassIDStatic(), nullptr, nullptr));
    }
    // A running total; tests take the difference around a call.
    int Queries() const { return (*physics)->GetQueryCount(); }
    // Leaves the exception to the caller, since several tests expect one.
    ManagedOutcome Physics(const char* method, std::vector<void*> arguments) {
        return InvokeManaged(GameMethod("PhysicsScripts", method), nullptr, arguments.data());
    }

    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> physics;
};

}  // namespace

TEST_F(PhysicsBindingTest, TheScriptHitHasTheNativeHitsLayout) {
    MonoClass* hit = EngineClass("RaycastHit");
    ASSERT_NE(nullptr, hit);
    uint32_t alignment = 0;
    // The total size is compared along with the offsets, which also catches a field added at the
    // end of one side.
    EXPECT_EQ(static_cast<int>(sizeof(RaycastHit)), mono_class_value_size(hit, &alignment));
    EXPECT_EQ(static_cast<int>(offsetof(RaycastHit, normal)), ManagedFieldOffset(hit, "normal"));
    EXPECT_EQ(static_cast<int>(offsetof(RaycastHit, faceID)), ManagedFieldOffset(hit, "faceID"));
    EXPECT_EQ(static_cast<int>(offsetof(RaycastHit, distance)), ManagedFieldOffset(hit, "distance"));
    EXPECT_EQ(static_cast<int>(offsetof(RaycastHit, barycentricCoordinate)),
              ManagedFieldOffset(hit, "barycentricCoordinate"));
    EXPECT_EQ(static_cast<int>(offsetof(RaycastHit, collider)), ManagedFieldOffset(hit, "collider"));
}

TEST_F(PhysicsBindingTest, RaycastMeasuresTheDirectionBeforeQuerying) {
    BoxCollider& target = Box("target", Vector3f(0, 0, 5));
    struct Case {
        Vector3f origin, direction;
        bool found;
        // How many searches of the scene the case may cost.
        int queries;
        float distance;
    };
    // A zero direction makes no query; any length of a direction hits as its unit does, the
    // distance unscaled; a ray past the box misses.
    const Case cases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 0, 0), false, 0, 7.0f},
        {Vector3f(0, 0, 0), Vector3f(0, 0, 1), true, 1, 4.5f},
        {Vector3f(0, 0, 0), Vector3f(0, 0, 10), true, 1, 4.5f},
        {Vector3f(0, 3, 0), Vector3f(0, 0, 10), false, 1, 7.0f},
    };
    // The box at z 5 has its near face at 4.5, the distance of a hit for both lengths of the
    // direction. The ray at y 3 passes above the box, whose top is at 0.5. A distance of 7 is the
    // value the script's hit starts with, so it marks an untouched field.
    for (const Case& c : cases) {
        // The hit starts with recognisable values, with the target as its collider, so both the
        // clearing of that field and the keeping of the others can be seen after a miss.
        ScriptHit start{};
        start.distance = 7.0f;
        start.faceID = 9;
        start.collider = GetScriptingObject(&target);
        float distance = 20.0f;
        // The cases are const, while the argument list takes plain pointers, hence the copies.
        Vector3f origin = c.origin, direction = c.direction;
        int before = Queries();
        ManagedOutcome outcome = Physics("Raycast", {&origin, &direction, &distance, &start});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        QueryAnswer answer = Answer(outcome.result);
        EXPECT_EQ(c.found, answer.found) << c.direction.z << " from y " << c.origin.y;
        EXPECT_EQ(c.queries, Queries() - before) << c.direction.z;
        EXPECT_FLOAT_EQ(c.distance, answer.hit.distance) << c.direction.z;
        if (c.found) {
            EXPECT_EQ(GetScriptingObject(&target), answer.hit.collider);
            // The ray travels along +z, so the face it meets points back along -z.
            EXPECT_NEAR(-1.0f, answer.hit.normal.z, 1e-4f);
        } else {
            // A miss clears the collider and leaves the rest as the script had it.
            EXPECT_EQ(nullptr, answer.hit.collider);
            EXPECT_EQ(9u, answer.hit.faceID);
        }
    }
}

TEST_F(PhysicsBindingTest, ZeroDirectionsNeverReachTheKit) {
    Box("target", Vector3f(0, 0, 5));
    Vector3f origin(0, 0, 0), second(0, 1, 0), zero(0, 0, 0);
    float distance = 20.0f;
    // Taken once for all four calls below: a single query by one of them would make the final
    // comparison fail.
    int before = Queries();
    ManagedOutcome test = Physics("RaycastTest", {&origin, &zero, &distance});
    EXPECT_FALSE(*static_cast<MonoBoolean*>(mono_object_unbox(test.result)));
    MonoArray* all = reinterpret_cast<MonoArray*>(Physics("RaycastAll", {&origin, &zero, &distance}).result);
    // The forms that return all hits answer with an empty array and not with null, so a script can
    // loop over the result unchecked.
    ASSERT_NE(nullptr, all);
    EXPECT_EQ(0, ManagedArrayLengthOrZero(all));
    MonoArray* sweeps =
        reinterpret_cast<MonoArray*>(Physics("CapsuleCastAll", {&origin, &second, &zero, &distance}).result);
    ASSERT_NE(nullptr, sweeps);
    EXPECT_EQ(0, ManagedArrayLengthOrZero(sweeps));
    EXPECT_FALSE(Answer(Physics("CapsuleCast", {&origin, &second, &zero, &distance}).result).found);
    EXPECT_EQ(before, Queries());
}

TEST_F(PhysicsBindingTest, TheAllFormsAndOverlapsHandBackWrappers) {
    BoxCollider& near = Box("near", Vector3f(0, 0, 3));
    BoxCollider& far = Box("far", Vector3f(0, 0, 6));
    Vector3f origin(0, 0, 0), direction(0, 0, 2), top(0, 1, 0);
    float distance = 20.0f;
    // The boxes stand in a row along z and the ray passes through both, so the nearer one must not
    // end the search.
    MonoArray* hits = reinterpret_cast<MonoArray*>(Physics("RaycastAll", {&origin, &direction, &distance}).result);
    ASSERT_EQ(2, ManagedArrayLengthOrZero(hits));
    // A set, so that the test does not depend on the order of the hits.
    std::set<MonoObject*> colliders;
    for (int i = 0; i < 2; ++i) {
        ScriptHit hit;
        // The array stores the structs in place, so element i is found by its size and copied out
        // whole; there is no boxed object to unbox here.
        std::memcpy(&hit, mono_array_addr_with_size(hits, sizeof(ScriptHit), i), sizeof(hit));
        colliders.insert(hit.collider);
    }
    EXPECT_EQ((std::set<MonoObject*>{GetScriptingObject(&near), GetScriptingObject(&far)}), colliders);
    // The capsule spans y 0 to 1 and moves along z. The single form reports only the box it meets
    // first, the one at z 3.
    QueryAnswer sweep = Answer(Physics("CapsuleCast", {&origin, &top, &direction, &distance}).result);
    EXPECT_TRUE(sweep.found);
    EXPECT_EQ(GetScriptingObject(&near), sweep.hit.collider);

    float radius = 0.5f;
    // A sphere of radius 0.5 around z 6 covers 5.5 to 6.5, while the near box ends at 3.5, so only
    // the far box overlaps. The second centre is far from both.
    Vector3f inside(0, 0, 6), empty(50, 50, 50);
    MonoArray* overlap = reinterpret_cast<MonoArray*>(Physics("OverlapSphere", {&inside, &radius}).result);
    ASSERT_EQ(1, ManagedArrayLengthOrZero(overlap));
    EXPECT_EQ(GetScriptingObject(&far), mono_array_get(overlap, MonoObject*, 0));
    MonoArray* nothing = reinterpret_cast<MonoArray*>(Physics("OverlapSphere", {&empty, &radius}).result);
    // Finding nothing gives an empty array here too, not null.
    ASSERT_NE(nullptr, nothing);
    EXPECT_EQ(0, ManagedArrayLengthOrZero(nothing));
}

TEST_F(PhysicsBindingTest, SettingsReachTheManager) {
    Vector3f gravity(1, -20, 3);
    float value = 0.75f;
    // Above what the manager accepts: of the 500 asked for it keeps 100.
    int iterations = 500;
    MonoArray* read = reinterpret_cast<MonoArray*>(Physics("Settings", {&gravity, &value, &iterations}).result);
    ASSERT_EQ(9, ManagedArrayLengthOrZero(read));
    // In the array, index 1 is the gravity's y, 3 the bounce threshold and 8 the iteration count.
    EXPECT_FLOAT_EQ(-20.0f, mono_array_get(read, float, 1));
    EXPECT_FLOAT_EQ(-20.0f, (*physics)->GetGravity().y);
    EXPECT_FLOAT_EQ(0.75f, (*physics)->GetBounceThreshold());
    EXPECT_FLOAT_EQ(0.75f, mono_array_get(read, float, 3));
    // The manager clamps the count; the script reads what it kept.
    EXPECT_FLOAT_EQ(static_cast<float>((*physics)->GetSolverIterationCount()), mono_array_get(read, float, 8));
    EXPECT_EQ(100, (*physics)->GetSolverIterationCount());
    // The script is given 12 and hands back 0, so the value passed in is not what is read.
    float penalty = 12.0f;
    EXPECT_FLOAT_EQ(0.0f, *static_cast<float*>(mono_object_unbox(Physics("PenaltyForce", {&penalty}).result)));
}

TEST_F(PhysicsBindingTest, LayerCollisionIsIgnoredBothWays) {
    int layer1 = 3, layer2 = 5;
    MonoBoolean ignore = 1;
    ManagedOutcome outcome = Physics("IgnoreLayers", {&layer1, &layer2, &ignore});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_TRUE(*static_cast<MonoBoolean*>(mono_object_unbox(outcome.result)));
    // Asks the manager as well as the script, so a value merely echoed on the managed side would
    // not pass.
    EXPECT_TRUE((*physics)->GetIgnoreLayerCollision(3, 5));
}

TEST_F(PhysicsBindingTest, IgnoreCollisionWithADestroyedColliderRaisesFirst) {
    BoxCollider& kept = Box("kept", Vector3f(0, 0, 0));
    BoxCollider& gone = Box("gone", Vector3f(0, 3, 0));
    MonoObject* keptWrapper = GetScriptingObject(&kept);
    MonoObject* goneWrapper = GetScriptingObject(&gone);
    // The wrapper is used after its native object is gone. The pinned handle keeps the collector
    // from freeing or moving it until then.
    uint32_t handle = mono_gchandle_new(goneWrapper, true);
    DestroyObjectWithChecks(&gone.GetGameObject());
    MonoBoolean ignore = 1;
    // The destroyed collider is tried in both positions, then a real null; all three must raise
    // the same exception.
    for (auto pair : {std::make_pair(keptWrapper, goneWrapper), std::make_pair(goneWrapper, keptWrapper),
                      std::make_pair(keptWrapper, static_cast<MonoObject*>(nullptr))}) {
        // A new recorder for each pass, so the check below sees this call's messages alone. An
        // empty list shows that the exception came before the engine reported anything.
        ReportRecorder reports;
        ManagedOutcome outcome = Physics("IgnoreCollision", {pair.first, pair.second, &ignore});
        EXPECT_EQ("System.NullReferenceException: ", outcome.Exception());
        EXPECT_TRUE(reports.messages().empty());
    }
    mono_gchandle_free(handle);
}

TEST_F(PhysicsBindingTest, ASweepWithAShortDirectionAnswersBeforeLookingAtTheBody) {
    BoxCollider& mover = Box("mover", Vector3f(0, 0, 0));
    auto& body = *static_cast<Rigidbody*>(AddComponent(mover.GetGameObject(), Rigidbody::GetClassIDStatic(), nullptr, nullptr));
    BoxCollider& target = Box("target", Vector3f(0, 0, 5));
    // The length of 10 must not scale the distance: the mover's front face is at 0.5 and the
    // target's near face at 4.5, so the sweep covers 4.
    Vector3f zero(0, 0, 0), ahead(0, 0, 10);
    MonoObject* wrapper = GetScriptingObject(&body);
    // Pins the wrapper, which the second half of the test still uses after the body is destroyed.
    uint32_t handle = mono_gchandle_new(wrapper, true);

    QueryAnswer hit = Answer(Physics("SweepTest", {wrapper, &ahead}).result);
    EXPECT_TRUE(hit.found);
    EXPECT_EQ(GetScriptingObject(&target), hit.hit.collider);
    EXPECT_NEAR(4.0f, hit.hit.distance, 0.05f);
    MonoArray* all = reinterpret_cast<MonoArray*>(Physics("SweepTestAll", {wrapper, &ahead}).result);
    EXPECT_EQ(1, ManagedArrayLengthOrZero(all));

    // Destroys the body along with its game object, so from here on the wrapper stands for a dead
    // object.
    DestroyObjectWithChecks(&mover.GetGameObject());
    // The direction is tested before the body: a zero one answers with no hit even for a destroyed
    // body, where the longer one below raises.
    ManagedOutcome shortSweep = Physics("SweepTest", {wrapper, &zero});
    ASSERT_FALSE(shortSweep.raised) << shortSweep.Exception();
    EXPECT_FALSE(Answer(shortSweep.result).found);
    ManagedOutcome shortAll = Physics("SweepTestAll", {wrapper, &zero});
    ASSERT_FALSE(shortAll.raised) << shortAll.Exception();
    // The short answer of the form that returns all hits is again an empty array, not null.
    ASSERT_NE(nullptr, shortAll.result);
    EXPECT_EQ(0, ManagedArrayLengthOrZero(reinterpret_cast<MonoArray*>(shortAll.result)));
    EXPECT_EQ("System.NullReferenceException: ", Physics("SweepTest", {wrapper, &ahead}).Exception());
    EXPECT_EQ("System.NullReferenceException: ", Physics("SweepTestAll", {wrapper, &ahead}).Exception());
    mono_gchandle_free(handle);
}

TEST_F(PhysicsBindingTest, BodySettingsReadBackAsTheBodyKeepsThem) {
    GameObject* gameObject = Make("body");
    auto& body = *static_cast<Rigidbody*>(AddComponent(*gameObject, Rigidbody::GetClassIDStatic(), nullptr, nullptr));
    MonoObject* wrapper = GetScriptingObject(&body);
    auto integer = [](const ManagedOutcome& outcome) { return *static_cast<int*>(mono_object_unbox(outcome.result)); };
    auto boolean = [](const ManagedOutcome& outcome) {
        return *static_cast<MonoBoolean*>(mono_object_unbox(outcome.result)) != 0;
    };
    // 257 is 0x101. Reading back 1 shows that only the low 8 bits are kept.
    int interpolation = 257;
    EXPECT_EQ(1, integer(Physics("Interpolation", {wrapper, &interpolation})));
    MonoBoolean freeze = 1, thaw = 0;
    // The mask 0x70 selects bits 4 to 6, which the freeze sets together and the thaw clears
    // together; other constraint bits are ignored here.
    EXPECT_EQ(0x70, integer(Physics("FreezeRotation", {wrapper, &freeze})) & 0x70);
    EXPECT_EQ(0, integer(Physics("FreezeRotation", {wrapper, &thaw})) & 0x70);
    // 0x70 and 0x0E share no bit. With the first the rotation counts as frozen; the second
    // replaces it, so the answer turns false.
    int rotation = 0x70, position = 0x0E;
    EXPECT_TRUE(boolean(Physics("Constraints", {wrapper, &rotation})));
    EXPECT_FALSE(boolean(Physics("Constraints", {wrapper, &position})));
}

TEST_F(PhysicsBindingTest, AConstantForceReadsBackBeforeAnyStep) {
    GameObject* gameObject = Make("pushed");
    AddComponent(*gameObject, Rigidbody::GetClassIDStatic(), nullptr, nullptr);
    auto* force = static_cast<ConstantForce*>(
        AddComponent(*gameObject, ConstantForce::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, force);
    Vector3f value(1, 2, 3);
    MonoArray* read = reinterpret_cast<MonoArray*>(Physics("Force", {GetScriptingObject(force), &value}).result);
    ASSERT_EQ(6, ManagedArrayLengthOrZero(read));
    // The six floats are two vectors in a row, each expected to be 1, 2, 3, which is what i % 3 +
    // 1 yields.
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(static_cast<float>(i % 3 + 1), mono_array_get(read, float, i)) << i;
    EXPECT_FLOAT_EQ(2.0f, force->m_Force.y);
}

TEST_F(PhysicsBindingTest, AColliderHitNamesTheVeryObjectItWasAskedOn) {
    BoxCollider& target = Box("target", Vector3f(0, 0, 5));
    // Stands between the origin and the target, with its near face at 1.5. A ray through the whole
    // scene would stop there; a ray asked of the target's collider passes it by and reports 4.5.
    Box("before", Vector3f(0, 0, 2));
    MonoObject* wrapper = GetScriptingObject(&target);
    Vector3f origin(0, 0, 0), ahead(0, 0, 1), aside(1, 0, 0);
    QueryAnswer hit = Answer(Physics("ColliderRaycast", {wrapper, &origin, &ahead}).result);
    EXPECT_TRUE(hit.found);
    EXPECT_EQ(wrapper, hit.hit.collider);
    EXPECT_NEAR(4.5f, hit.hit.distance, 1e-4f);
    QueryAnswer miss = Answer(Physics("ColliderRaycast", {wrapper, &origin, &aside}).result);
    EXPECT_FALSE(miss.found);
    // A miss leaves no collider in the hit, not even the one that was asked.
    EXPECT_EQ(nullptr, miss.hit.collider);
}

TEST_F(PhysicsBindingTest, ReadingTheMaterialGivesTheColliderItsOwnCopy) {
    PhysicMaterial* ice = CreateObjectAtRuntime<PhysicMaterial>(4);
    ice->SetName("Ice");
    ice->SetDynamicFriction(0.05f);
    BoxCollider& iced = Box("iced", Vector3f(0, 0, 0));
    iced.SetMaterial(PPtr<PhysicMaterial>(ice));
    // Has no material of its own, so reading it must produce a copy of the default one.
    BoxCollider& plain = Box("plain", Vector3f(0, 5, 0));
    auto name = [](MonoObject* material) {
        PhysicMaterial* native = static_cast<PhysicMaterial*>(ScriptingObjectToNative(material));
        return native ? std::string(native->GetName()) : std::string("null");
    };
    std::vector<PhysicMaterial*> copies;
    for (auto c : {std::make_pair(&iced, "Ice (Instance)"), std::make_pair(&plain, "Default (Instance)")}) {
        MonoArray* read = reinterpret_cast<MonoArray*>(Physics("Materials", {GetScriptingObject(c.first)}).result);
        ASSERT_EQ(3, ManagedArrayLengthOrZero(read));
        MonoObject* copy = mono_array_get(read, MonoObject*, 0);
        EXPECT_EQ(c.second, name(copy));
        // The three entries are one and the same wrapper: the copy is made once, and later reads
        // return it instead of copying again.
        EXPECT_EQ(copy, mono_array_get(read, MonoObject*, 1));
        EXPECT_EQ(copy, mono_array_get(read, MonoObject*, 2));
        copies.push_back(static_cast<PhysicMaterial*>(ScriptingObjectToNative(copy)));
    }
    ASSERT_NE(nullptr, copies[0]);
    // The copy takes over the values of its source, while the source below keeps its name without
    // the suffix.
    EXPECT_FLOAT_EQ(0.05f, copies[0]->GetDynamicFriction());
    EXPECT_EQ("Ice", std::string(ice->GetName()));
    // The copies are objects of their own, so destroying the source does not remove them.
    for (PhysicMaterial* copy : copies) {
        if (copy) DestroyObjectWithChecks(copy);
    }
    DestroyObjectWithChecks(ice);
}

TEST_F(PhysicsBindingTest, BothMaterialSettersLeaveTheSameState) {
    PhysicMaterial* ice = CreateObjectAtRuntime<PhysicMaterial>(4);
    ice->SetName("Ice");
    MonoObject* material = GetScriptingObject(ice);
    for (MonoBoolean shared : {MonoBoolean(1), MonoBoolean(0)}) {
        // The flag also sets the height, 3 for the first box and 0 for the second, so the two do
        // not overlap.
        BoxCollider& box = Box("box", Vector3f(0, shared * 3.0f, 0));
        ManagedOutcome outcome = Physics("SetMaterial", {GetScriptingObject(&box), material, &shared});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        // Both setters keep the very material they are given; neither puts a copy in its place.
        EXPECT_EQ(material, outcome.result) << int(shared);
        EXPECT_EQ(ice, box.GetSharedMaterial().Resolve()) << int(shared);
        // Null takes the material away, and the script then reads null through either route.
        outcome = Physics("SetMaterial", {GetScriptingObject(&box), nullptr, &shared});
        EXPECT_EQ(nullptr, outcome.result) << int(shared);
    }
    DestroyObjectWithChecks(ice);
}

TEST_F(PhysicsBindingTest, AWheelTouchingNothingLeavesTheGroundHitAsItWas) {
    GameObject* car = Make("car");
    // High above an empty scene, so the wheel has nothing to touch.
    TransformOf(*car).SetPosition(Vector3f(0, 50, 0));
    AddComponent(*car, Rigidbody::GetClassIDStatic(), nullptr, nullptr);
    auto* wheel = static_cast<WheelCollider*>(AddComponent(*car, WheelCollider::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, wheel);
    // Fifteen four-byte words cover the fields ahead of the collider, whatever their types, so the
    // whole hit can be filled and compared without naming them.
    struct ScriptWheelHit {
        float words[15];
        MonoObject* collider;
    } start{};
    // The values 1 to 15 are all different, so a word that was overwritten or moved would show.
    for (int i = 0; i < 15; ++i) start.words[i] = static_cast<float>(i + 1);
    start.collider = GetScriptingObject(wheel);
    MonoClass* klass = EngineClass("WheelHit");
    uint32_t alignment = 0;
    // A wrong size ends the test here, before the struct is passed to the script and copied back
    // as raw bytes.
    ASSERT_EQ(static_cast<int>(sizeof(WheelHit)), mono_class_value_size(klass, &alignment));
    EXPECT_EQ(static_cast<int>(offsetof(WheelHit, collider)), ManagedFieldOffset(klass, "collider"));
    ManagedOutcome outcome = Physics("GroundHit", {GetScriptingObject(wheel), &start});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    MonoArray* pair = reinterpret_cast<MonoArray*>(outcome.result);
    EXPECT_FALSE(*static_cast<MonoBoolean*>(mono_object_unbox(mono_array_get(pair, MonoObject*, 0))));
    ScriptWheelHit after;
    std::memcpy(&after, mono_object_unbox(mono_array_get(pair, MonoObject*, 1)), sizeof(after));
    // Compares the struct in one piece, so a change to any word or to the collider fails.
    EXPECT_EQ(0, std::memcmp(&start, &after, sizeof(after)));
}

TEST_F(PhysicsBindingTest, TheHingeMotorsFreeSpinCrossesIn16Bits) {
    GameObject* door = Make("door");
    AddComponent(*door, Rigidbody::GetClassIDStatic(), nullptr, nullptr);
    auto* hinge = static_cast<HingeJoint*>(AddComponent(*door, HingeJoint::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, hinge);
    // The script holds 16 bits: 65537 arrives as 1, -1 keeps its sign on the way in.
    const std::pair<int16_t, int> cases[] = {{1, 1}, {static_cast<int16_t>(65537), 1}, {-1, -1}};
    for (const auto& c : cases) {
        // The managed method reads two bytes from this address, so the variable must be exactly 16
        // bits wide.
        int16_t freeSpin = c.first;
        ManagedOutcome outcome = Physics("FreeSpin", {GetScriptingObject(hinge), &freeSpin});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        // The value comes back as an int, so -1 must be widened with its sign; without it the
        // result would be 65535.
        EXPECT_EQ(c.second, *static_cast<int*>(mono_object_unbox(outcome.result))) << c.first;
        EXPECT_EQ(c.second, hinge->GetMotor().freeSpin) << c.first;
        // The force sits in the same motor struct; finding 5 there shows that the narrow value did
        // not disturb its neighbour.
        EXPECT_FLOAT_EQ(5.0f, hinge->GetMotor().force);
    }
}

TEST_F(PhysicsBindingTest, AConfigurableJointKeepsItsDriveAndLetsGoOfItsBody) {
    GameObject* arm = Make("arm");
    AddComponent(*arm, Rigidbody::GetClassIDStatic(), nullptr, nullptr);
    auto* joint = static_cast<ConfigurableJoint*>(
        AddComponent(*arm, ConfigurableJoint::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, joint);
    MonoArray* read = reinterpret_cast<MonoArray*>(Physics("XDrive", {GetScriptingObject(joint)}).result);
    ASSERT_EQ(4, ManagedArrayLengthOrZero(read));
    // The first value is the mode and the last the maximum force, as the native drive confirms
    // below.
    const float expected[] = {3.0f, 10.0f, 2.0f, 50.0f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(expected[i], mono_array_get(read, float, i)) << i;
    EXPECT_EQ(3, joint->GetXDrive().mode);
    EXPECT_FLOAT_EQ(50.0f, joint->GetXDrive().maximumForce);

    GameObject* base = Make("base");
    // A real body is connected first, so that the script's clearing has something to undo.
    joint->SetConnectedBody(PPtr<Rigidbody>(
        static_cast<Rigidbody*>(AddComponent(*base, Rigidbody::GetClassIDStatic(), nullptr, nullptr))));
    ManagedOutcome outcome = Physics("ConnectNothing", {GetScriptingObject(joint)});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_EQ(nullptr, outcome.result);
    // An instance ID of 0 means that the reference itself is empty, not that it names an object
    // which no longer resolves.
    EXPECT_EQ(0, joint->GetConnectedBody().GetInstanceID());
}

TEST_F(PhysicsBindingTest, AMaterialMadeByAScriptIsBoundToItsOwnObject) {
    // The loop deduces one element type from its list, so the null has to be cast to the type of
    // the literal.
    for (const char* name : {static_cast<const char*>(nullptr), "Rubber"}) {
        MonoString* text = name ? NewManagedString(name) : nullptr;
        ManagedOutcome outcome = Physics("NewMaterial", {text});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        auto* material = static_cast<PhysicMaterial*>(ScriptingObjectToNative(outcome.result));
        ASSERT_NE(nullptr, material);
        // A null name is accepted and leaves the material with an empty one.
        EXPECT_EQ(name ? std::string(name) : std::string(), std::string(material->GetName()));
        // Going from the wrapper to the native object and back must end at the same wrapper;
        // another one would mean that the script holds an object the engine does not know as its
        // own.
        EXPECT_EQ(outcome.result, GetScriptingObject(material));
        EXPECT_FLOAT_EQ(0.4f, material->GetDynamicFriction());
        DestroyObjectWithChecks(material);
    }
}

TEST_F(PhysicsBindingTest, CoefficientsOfTheWrongCountChangeNothing) {
    GameObject* skin = Make("skin");
    // A unit square of two triangles, just enough mesh for the cloth to have vertices.
    const Vector3f positions[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1)};
    const uint32_t triangles[] = {0, 2, 1, 1, 2, 3};
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    mesh->SetVertices(positions, 4);
    mesh->SetSubMeshIndices(triangles, 6, 0, kIndicesRebuildCollision);
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        AddComponent(*skin, SkinnedMeshRenderer::GetClassIDStatic(), nullptr, nullptr));
    // The renderer has its mesh before the cloth is added, and the check below makes sure that
    // there are coefficients to compare.
    renderer->SetMesh(PPtr<Mesh>(mesh));
    auto* cloth = static_cast<SkinnedCloth*>(AddComponent(*skin, SkinnedCloth::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, cloth);
    ASSERT_FALSE(cloth->GetCoefficients().empty());
    const float before = cloth->GetCoefficients()[0].maxDistance;
    MonoObject* wrapper = GetScriptingObject(cloth);
    {
        TypedReports reports;
        ManagedOutcome outcome = Physics("ShortenCoefficients", {wrapper});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        // The script returns a count, which must still be the cloth's full one and not that of the
        // shortened array.
        EXPECT_EQ(static_cast<int>(cloth->GetCoefficients().size()), *static_cast<int*>(mono_object_unbox(outcome.result)));
        EXPECT_FLOAT_EQ(before, cloth->GetCoefficients()[0].maxDistance);
        EXPECT_EQ(std::vector<std::string>{"0 Number of coefficients must match number of vertices!"}, reports.lines());
    }
    float maxDistance = 0.25f;
    ManagedOutcome outcome = Physics("SetCoefficients", {wrapper, &maxDistance});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    EXPECT_FLOAT_EQ(0.25f, *static_cast<float*>(mono_object_unbox(outcome.result)));
    // Reads the last coefficient natively, so a set that stopped early would not pass.
    EXPECT_FLOAT_EQ(0.25f, cloth->GetCoefficients().back().maxDistance);
    // The renderer and the cloth go before the mesh they use.
    DestroyObjectWithChecks(skin);
    DeleteObjectNow(mesh);
}

TEST_F(PhysicsBindingTest, ClothRendererPauseAndClothRangesReachTheEngine) {
    GameObject* sheet = Make("sheet");
    auto* cloth = static_cast<InteractiveCloth*>(
        AddComponent(*sheet, InteractiveCloth::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, cloth);
    auto* renderer = static_cast<ClothRenderer*>(AddComponent(*sheet, ClothRenderer::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, renderer);
    // Both values are set in turn, so at least one pass changes the setting, whatever it was at
    // the start.
    for (MonoBoolean pause : {MonoBoolean(0), MonoBoolean(1)}) {
        ManagedOutcome outcome = Physics("PauseWhenNotVisible", {GetScriptingObject(renderer), &pause});
        ASSERT_FALSE(outcome.raised) << outcome.Exception();
        EXPECT_EQ(pause, *static_cast<MonoBoolean*>(mono_object_unbox(outcome.result)));
        EXPECT_EQ(pause != 0, renderer->GetPauseWhenNotVisible());
    }
    ReportRecorder reports;
    MonoArray* read = reinterpret_cast<MonoArray*>(Physics("OutOfRange", {GetScriptingObject(cloth)}).result);
    ASSERT_EQ(2, ManagedArrayLengthOrZero(read));
    // One value lies above the range and one below it. Each is clamped to the nearer end, 1 and 0,
    // and each gives one message, in that order.
    EXPECT_FLOAT_EQ(1.0f, mono_array_get(read, float, 0));
    EXPECT_FLOAT_EQ(0.0f, mono_array_get(read, float, 1));
    EXPECT_EQ((std::vector<std::string>{"value must be smaller than or equal to 1",
                                        "value must be greater than or equal to 0"}),
              reports.messages());
}

TEST_F(PhysicsBindingTest, AScriptGivesAClothRendererAMaterial) {
    GameObject* sheet = Make("sheet");
    ASSERT_NE(nullptr, AddComponent(*sheet, InteractiveCloth::GetClassIDStatic(), nullptr, nullptr));
    auto* renderer = static_cast<ClothRenderer*>(AddComponent(*sheet, ClothRenderer::GetClassIDStatic(), nullptr, nullptr));
    ASSERT_NE(nullptr, renderer);
    Material* material = CreateObjectAtRuntime<Material>();
    material->SetName("sail");
    ManagedOutcome outcome = Physics("DressCloth", {GetScriptingObject(sheet), GetScriptingObject(material)});
    ASSERT_FALSE(outcome.raised) << outcome.Exception();
    // The script gets back the same wrapper it passed in, so no copy was made on the way.
    EXPECT_EQ(GetScriptingObject(material), outcome.result);
    // Stops here on a wrong count, because the next line reads slot 0.
    ASSERT_EQ(1, renderer->GetMaterialCount());
    EXPECT_EQ(material, renderer->GetMaterial(0).Resolve());
    // The object that uses the material is destroyed before the material itself.
    DestroyObjectWithChecks(sheet);
    DeleteObjectNow(material);
}
