/*
 * Builds a small physics world for a test and notes which physics messages its objects receive.
 * StartPhysicsScene registers the listener class and its callbacks once per process; the fixture
 * then starts physics and its managers anew for each test. Stepping the manager sends messages to
 * listeners, and RecordPhysicsMessage turns each into a line of text that Heard() looks up. The
 * message list, the follow-up action and the listener mask are shared statics, which the fixture
 * resets before each test.
 */
#pragma once

// Game objects with bodies and colliders on a physics manager over the Bullet kit (or the
// recording kit), with a listening component that records the physics messages its game
// object receives, as a script would.
#include "External/physicskit/Recording/RecordingPhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/ContactMessage.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Stands in for a script: its supported-message mask is what the test sets.
class PhysicsListener : public Component {
public:
    PhysicsListener(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 219; }
    int GetSupportedMessages() override { return Mask(); }
    // One mask serves all listeners, so changing it affects each of them at once. The fixture puts
    // the default back for each test.
    static int& Mask() {
        static int mask = kHasCollisionStay | kHasCollisionEnterExit;
        return mask;
    }
};

inline std::vector<std::string>& PhysicsMessages() {
    static std::vector<std::string> messages;
    return messages;
}

// Lets a test act while a message is being delivered, for example to change the scene from inside
// a callback. When empty, nothing is called.
inline std::function<void(Component&, const std::string&)>& AfterPhysicsMessage() {
    static std::function<void(Component&, const std::string&)> action;
    return action;
}

// Accepts a null component and one without a game object; both give the text "null".
inline std::string NameOf(Component* component) {
    return component && component->GetGameObjectPtr() ? component->GetGameObject().GetName() : "null";
}

// "<receiver> <message> <other object>", and for collisions the receiver's view: the
// other collider's object, the sign of the relative velocity's y and of the first normal's y.
inline void RecordPhysicsMessage(Object* receiver, int messageIndex, MessageData& data) {
    auto* component = static_cast<Component*>(receiver);
    std::string message = GetMessageHandler().GetMessageName(messageIndex);
    std::string line = NameOf(component) + " " + message;
    if (data.type == MessageIdentifier::kCollisionParameter) {
        // The view swaps things to the receiver's side, so two objects in one collision can each
        // get their own line from the same record. A line might end in "ground v- n+".
        CollisionView view = ViewForReceiver(*reinterpret_cast<ContactRecord*>(data.data));
        line += " " + NameOf(view.collider);
        line += view.relativeVelocity.y > 0 ? " v+" : view.relativeVelocity.y < 0 ? " v-" : " v0";
        // Without contacts the normal part is left out altogether; a normal whose y is exactly 0
        // counts as "n-".
        if (!view.contacts.empty()) line += view.contacts[0].normal.y > 0 ? " n+" : " n-";
    } else if (data.type == MessageIdentifier::kFloatParameter) {
        float value;
        // The float's bits sit in the data field itself, so they are copied out rather than
        // followed as a pointer. The text keeps the whole part only: 12.7 becomes 12.
        std::memcpy(&value, &data.data, sizeof(value));
        line += " " + std::to_string(static_cast<int>(value));
    } else {
        // Messages with another parameter type have their data read as a component pointer, so a
        // null shows up as "null".
        line += " " + NameOf(reinterpret_cast<Component*>(data.data));
    }
    PhysicsMessages().push_back(line);
    // Runs after the line is stored, so the action already finds the current message in the list.
    if (AfterPhysicsMessage()) AfterPhysicsMessage()(*component, message);
}

// Class and message registrations are global and outlast a test, hence the guard that lets them
// run once. The listener class must be registered before callbacks can be tied to its id, and the
// handlers are initialized after the last callback.
inline void StartPhysicsScene() {
    static bool started = false;
    if (started) return;
    started = true;
    StartObjectModel();
    // Registered like the engine's classes, so that it derives from Component; running the
    // registration again only adds what is new.
    Object::AddClassRegistration(
        PhysicsListener::GetClassIDStatic(),
        [] { RegisterClassOf<PhysicsListener>(Component::GetClassIDStatic(), "PhysicsListener", false); }, nullptr,
        nullptr);
    Object::RunClassRegistration();
    Object::InitializeAllClasses();
    // The parameter type given here is what RecordPhysicsMessage later branches on to read the
    // data.
    for (MessageIdentifier* message : {&kOnCollisionEnter, &kOnCollisionExit, &kOnCollisionStay}) {
        RegisterMessageCallback(PhysicsListener::GetClassIDStatic(), *message, RecordPhysicsMessage,
                                MessageIdentifier::kCollisionParameter);
    }
    // Trigger messages carry the other collider, so they end up in the recorder's last branch,
    // which prints that collider's object.
    for (MessageIdentifier* message : {&kOnTriggerEnter, &kOnTriggerExit, &kOnTriggerStay}) {
        RegisterMessageCallback(PhysicsListener::GetClassIDStatic(), *message, RecordPhysicsMessage,
                                Collider::GetClassIDStatic());
    }
    RegisterMessageCallback(PhysicsListener::GetClassIDStatic(), kOnJointBreak, RecordPhysicsMessage,
                            MessageIdentifier::kFloatParameter);
    RegisterMessageCallback(PhysicsListener::GetClassIDStatic(), kControllerColliderHit, RecordPhysicsMessage,
                            MessageIdentifier::kManagedObjectParameter);
    InitializeMessageHandlers();
}

class PhysicsSceneTest : public ::testing::Test {
protected:
    // The work is done in the constructor and destructor, which leaves SetUp and TearDown free for
    // derived fixtures. The old physics is shut down before the kit changes, and the new one
    // starts after it.
    explicit PhysicsSceneTest(bool recording = false) {
        StartPhysicsScene();
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(recording ? &NxRecordingPhysicsKit() : nullptr);
        if (recording) RecordedPhysics().Clear();
        PhysicsManager::InitializeClass();
        // The time manager is in place before the physics manager is made. The fixed step of 0.02
        // s is what the tests' expected distances are computed with.
        time = std::make_unique<ScopedGlobalManager<TimeManager>>(kTimeManager);
        (*time)->SetFixedDeltaTime(0.02f);
        manager = std::make_unique<ScopedGlobalManager<PhysicsManager>>(kPhysicsManager);
        PhysicsMessages().clear();
        AfterPhysicsMessage() = nullptr;
        PhysicsListener::Mask() = Component::kHasCollisionStay | Component::kHasCollisionEnterExit;
    }
    ~PhysicsSceneTest() override {
        AfterPhysicsMessage() = nullptr;
        // Children go with their parents: only objects still alive are destroyed.
        for (InstanceID id : gameObjects) {
            // Ids are looked up instead of keeping pointers, because destroying a parent also
            // destroys its children and a kept pointer to a child would then dangle.
            if (::Object* gameObject = ::Object::LookupObjectById(id)) DestroyObjectWithChecks(gameObject);
        }
        // Objects are gone by now, so no body outlives the manager. The context slots are emptied
        // as well, so that the next test does not find a manager of this one.
        manager.reset();
        SetManagerInContext(kPhysicsManager, nullptr);
        time.reset();
        SetManagerInContext(kTimeManager, nullptr);
        PhysicsManager::CleanupClass();
        NxSelectPhysicsKit(nullptr);
    }

    PhysicsManager& Physics() { return **manager; }
    TimeManager& Time() { return **time; }

    GameObject& MakeObject(const char* name, const Vector3f& position = Vector3f(), Transform* parent = nullptr,
                       bool active = true) {
        GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
        gameObject->SetName(name);
        ProduceAndAttachComponent(*gameObject, Transform::GetClassIDStatic(), nullptr, nullptr);
        gameObjects.push_back(gameObject->GetInstanceID());
        // The parent is set before the position, so the position is the final world position and
        // not one shifted by the parent.
        if (parent) TransformOf(*gameObject).SetParent(parent);
        TransformOf(*gameObject).SetPosition(position);
        // Activated last, with name, parent and position in place. Components added later
        // therefore join an already active object, unless the caller asked for an inactive one.
        if (active) gameObject->Activate();
        return *gameObject;
    }
    template <class T>
    T& Add(GameObject& gameObject) {
        // The class id comes from the same T as the cast, which is what makes the cast valid.
        auto* component = static_cast<T*>(AddComponent(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
        EXPECT_NE(component, nullptr);
        return *component;
    }
    // The listener is no engine class: attached as the loader attaches components.
    void Listen(GameObject& gameObject) {
        std::string error;
        EXPECT_NE(ProduceAndAttachComponent(gameObject, PhysicsListener::GetClassIDStatic(), nullptr, &error), nullptr)
            << error;
    }
    static Transform& TransformOf(GameObject& gameObject) {
        // Needs an object that has a Transform, as those from MakeObject do, since the result is
        // used without a check.
        return *static_cast<Transform*>(gameObject.FindComponentOfExactClass(Transform::GetClassIDStatic()));
    }
    // A body with a unit box collider, listening.
    Rigidbody& FallingBox(const char* name, const Vector3f& position) {
        GameObject& box = MakeObject(name, position);
        Add<BoxCollider>(box);
        Listen(box);
        // The body is added last, when the collider it should move is already there.
        return Add<Rigidbody>(box);
    }
    BoxCollider& Ground(const char* name = "ground") {
        // A box of height 1 centred at -0.5 has its top face at y = 0, so resting heights can be
        // read directly. It gets no Rigidbody and so stays in place.
        GameObject& ground = MakeObject(name, Vector3f(0, -0.5f, 0));
        BoxCollider& box = Add<BoxCollider>(ground);
        box.SetSize(Vector3f(20, 1, 20));
        Listen(ground);
        return box;
    }
    void Steps(int count) {
        // Calls the fixed update directly, so the time manager's clock is not moved by this loop.
        // Tests that need a frame time set it themselves.
        for (int i = 0; i < count; ++i) Physics().FixedUpdate();
    }
    bool Heard(const std::string& line) const {
        for (const std::string& heard : PhysicsMessages()) {
            // The whole line must match, including the velocity and normal signs of a collision.
            if (heard == line) return true;
        }
        return false;
    }

    std::unique_ptr<ScopedGlobalManager<TimeManager>> time;
    std::unique_ptr<ScopedGlobalManager<PhysicsManager>> manager;
    std::vector<InstanceID> gameObjects;
};

class RecordingPhysicsSceneTest : public PhysicsSceneTest {
protected:
    // Passes true so that the kit is the recording one and its record is cleared before start-up.
    RecordingPhysicsSceneTest() : PhysicsSceneTest(true) {}
};
