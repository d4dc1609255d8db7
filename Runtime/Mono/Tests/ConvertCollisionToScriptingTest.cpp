// A box lands on a scripted ground and on a scripted box: each script gets a Collision
// value seen from its own side.
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/ContactMessage.h"
#include "Runtime/Dynamics/ConvertCollisionToScripting.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mono/Tests/ScriptSceneTest.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Gives each test its own physics manager on a freshly initialized physics module, on top of the
// script scene.
class ConvertCollisionToScriptingTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        PhysicsManager::CleanupClass();
        // Called while the physics module is down, between its cleanup and its initialization.
        NxSelectPhysicsKit(nullptr);
        PhysicsManager::InitializeClass();
        physics = CreateObjectAtRuntime<PhysicsManager>(4);
        SetManagerInContext(kPhysicsManager, physics);
        // The log is a static managed field, so whatever it already holds is dropped before the
        // test reads it.
        TakeLog();
    }
    void TearDown() override {
        // The scene goes first, while the physics manager it was built on still exists; the
        // manager and then the module follow.
        ScriptSceneTest::TearDown();
        DeleteObjectNow(physics);
        SetManagerInContext(kPhysicsManager, nullptr);
        PhysicsManager::CleanupClass();
    }
    // Returns what the script logged since the last call: the field is read first and then set to
    // an empty string.
    std::string TakeLog(const char* script = "CollisionLog") {
        MonoClass* klass = GameClass(script);
        std::string log = StaticStringField(klass, "log");
        MonoClassField* field = mono_class_get_field_from_name(klass, "log");
        mono_field_static_set_value(mono_class_vtable(mono_domain_get(), klass), field, NewManagedString(""));
        return log;
    }
    // The position is the centre of the box and the size its full extent. Without a body the
    // collider stays static.
    GameObject& Box(const char* name, const Vector3f& position, const Vector3f& size, bool body, bool scripted) {
        GameObject& object = *Make(name);
        static_cast<Transform*>(object.FindComponentOfExactClass(Transform::GetClassIDStatic()))->SetPosition(position);
        auto* box = static_cast<BoxCollider*>(AddComponent(object, BoxCollider::GetClassIDStatic(), nullptr, nullptr));
        box->SetSize(size);
        if (scripted) AddScript(object, "CollisionLog");
        if (body) AddComponent(object, Rigidbody::GetClassIDStatic(), nullptr, nullptr);
        return object;
    }
    PhysicsManager* physics = nullptr;
};

TEST_F(ConvertCollisionToScriptingTest, EachSideSeesTheOtherColliderAndNormalsTowardsItself) {
    Box("ground", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20), false, true);
    // The ground's top lies at -0.5 + 0.5 = 0 and the box's underside at 0.6 - 0.5 = 0.1, so the
    // box starts clear of the ground and has to fall before they touch.
    Box("falling", Vector3f(0, 0.6f, 0), Vector3f(1, 1, 1), true, false);
    std::string log;
    // Stops at the first step that logs something, so only the first contact is compared; thirty
    // steps bound the wait if none comes.
    for (int i = 0; i < 30 && log.empty(); ++i) {
        physics->FixedUpdate();
        log = TakeLog();
    }
    // Whichever side of the pair the ground is, it sees the box's collider and body, the
    // normals turned to its own side and its own collider first in each point.
    EXPECT_EQ(log, "other down own body;");
}

TEST_F(ConvertCollisionToScriptingTest, AControllerHitReachesTheScriptWithControllerColliderAndMove) {
    Box("ground", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20), false, false);
    GameObject& walker = *Make("walker");
    static_cast<Transform*>(walker.FindComponentOfExactClass(Transform::GetClassIDStatic()))->SetPosition(Vector3f(0, 1.5f, 0));
    auto* controller = static_cast<CharacterController*>(
        AddComponent(walker, CharacterController::GetClassIDStatic(), nullptr, nullptr));
    AddScript(walker, "ControllerHitLog");
    TakeLog("ControllerHitLog");
    // The script is called from within Move: no physics step runs between this line and the
    // reading of the log.
    EXPECT_EQ(controller->Move(Vector3f(0, -1, 0)), NXCC_COLLISION_DOWN);
    EXPECT_EQ(TakeLog("ControllerHitLog"), "controller collider up down;");
}

// Read back from the managed value: the collision's four fields and each contact's.
struct SeenCollision {
    Vector3f relativeVelocity;
    MonoObject* rigidbody = nullptr;
    MonoObject* collider = nullptr;
    std::vector<Vector3f> normals;
    std::vector<MonoObject*> thisColliders;
};

// Reads the managed fields by name through the Mono embedding API. Values are copied out and
// references are stored as object pointers, which the test compares for identity with the wrappers
// of its own objects.
SeenCollision Seen(MonoObject* collision) {
    SeenCollision seen;
    MonoClass* klass = mono_object_get_class(collision);
    auto field = [&](const char* name) { return mono_class_get_field_from_name(klass, name); };
    mono_field_get_value(collision, field("m_RelativeVelocity"), &seen.relativeVelocity);
    mono_field_get_value(collision, field("m_Rigidbody"), &seen.rigidbody);
    mono_field_get_value(collision, field("m_Collider"), &seen.collider);
    MonoArray* contacts = nullptr;
    mono_field_get_value(collision, field("m_Contacts"), &contacts);
    MonoClass* point = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(contacts)));
    uint32_t alignment = 0;
    // Contact points are structs stored inline in the array, so the step from one to the next is
    // their value size and not the size of a pointer.
    int size = mono_class_value_size(point, &alignment);
    auto offset = [&](const char* name) {
        // Mono reports a struct field's offset as if the struct were boxed, with the object header
        // included, but array elements have no header. With a 16-byte header, a field reported at
        // 28 starts at byte 12 of the element.
        return mono_field_get_offset(mono_class_get_field_from_name(point, name)) - sizeof(MonoObject);
    };
    for (uintptr_t i = 0; i < mono_array_length(contacts); ++i) {
        const char* element = mono_array_addr_with_size(contacts, size, i);
        Vector3f normal;
        MonoObject* own = nullptr;
        std::memcpy(&normal, element + offset("m_Normal"), sizeof(normal));
        std::memcpy(&own, element + offset("m_ThisCollider"), sizeof(own));
        seen.normals.push_back(normal);
        seen.thisColliders.push_back(own);
    }
    return seen;
}

TEST_F(ConvertCollisionToScriptingTest, EachSideOfARecordSeesTheOtherBodysVelocityMinusItsOwn) {
    GameObject& first = Box("first", Vector3f(0, 0, 0), Vector3f(1, 1, 1), true, false);
    GameObject& second = Box("second", Vector3f(0, 3, 0), Vector3f(1, 1, 1), true, false);
    auto collider = [](GameObject& object) {
        return static_cast<Collider*>(object.FindComponentOfExactClass(BoxCollider::GetClassIDStatic()));
    };
    auto body = [](GameObject& object) {
        return static_cast<Rigidbody*>(object.FindComponentOfExactClass(Rigidbody::GetClassIDStatic()));
    };
    // The record is filled by hand and no physics step runs, so the test covers the conversion
    // alone.
    ContactRecord record;
    record.rigidbody0 = body(first);
    record.rigidbody1 = body(second);
    record.collider0 = collider(first);
    record.collider1 = collider(second);
    record.relativeVelocity = Vector3f(1, 2, 3);
    record.contacts.push_back({collider(first), collider(second), Vector3f(0, 0.5f, 0), Vector3f(0, 1, 0)});
    struct Case {
        uint8_t flipped;
        GameObject& other;
        GameObject& own;
        float sign;
    };
    // The same record is converted from both sides. With flipped 1 the script belongs to the
    // second box: the velocity y stays 2 and the normal y turns from 1 to -1. With flipped 0 it
    // belongs to the first: the velocity y becomes -2 and the normal y stays 1.
    for (const Case& c : {Case{1, first, second, -1.0f}, Case{0, second, first, 1.0f}}) {
        record.flipped = c.flipped;
        MonoObject* collision = ConvertCollisionToScripting(record);
        ASSERT_NE(nullptr, collision);
        SeenCollision seen = Seen(collision);
        // The flag is cast to int for the failure message because a uint8_t would print as a
        // character.
        EXPECT_EQ(GetScriptingObject(collider(c.other)), seen.collider) << int(c.flipped);
        EXPECT_EQ(GetScriptingObject(body(c.other)), seen.rigidbody) << int(c.flipped);
        EXPECT_FLOAT_EQ(-c.sign * 2.0f, seen.relativeVelocity.y) << int(c.flipped);
        ASSERT_EQ(1u, seen.normals.size());
        EXPECT_FLOAT_EQ(c.sign, seen.normals[0].y) << int(c.flipped);
        EXPECT_EQ(GetScriptingObject(collider(c.own)), seen.thisColliders[0]) << int(c.flipped);
    }
}

}  // namespace
