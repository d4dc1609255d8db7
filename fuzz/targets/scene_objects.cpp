// The objects of a scene as a file hands them over: each record names a class and holds the
// object's stored fields; the objects get ids 2, 4, 6 ... in record order, so stored
// references (the raw ids) can point at each other. They are checked and woken as the loader
// does, walked, then destroyed.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Threads/Thread.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// Game object, transform, mesh filter, script component, camera, light, the physics
// components (rigid body, box, sphere and capsule colliders, constant force), then the
// audio listener, the six audio filters and the reverb zone, the sky box, the interactive
// and the skinned cloth, the mesh collider, the character controller, the wheel collider
// and the raycast collider, then the hinge, fixed, spring, character and configurable joints,
// then the wind zone, the tree, the terrain collider, the off-mesh link, the navigation agent
// and the network view. New classes go at the end, so that the seeds' class bytes keep their classes.
const int kClasses[] = {1,   4,   33,  114, 20,  108, 54,  65,  135, 136, 75,  81,  164, 165, 166, 167, 168, 169,
                        170, 45,  160, 163, 64,  143, 146, 140, 59,  138, 145, 144, 153, 182, 193, 154, 191, 195, 148};
const size_t kMaximumObjects = 8;

void StartOnce() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
}

Object* ReadObject(int classID, InstanceID id, const uint8_t* data, size_t size) {
    Object* object = Object::CreateByClassID(classID, id, kMemBaseObject, kCreateObjectDefault);
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader(0);
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    object->VirtualRedirectTransfer(reader);
    reader.GetCachedReader().End();
    return object;
}

void Walk(Transform& transform) {
    Matrix4x4f matrix;
    transform.GetLocalToWorldMatrix(matrix);
    (void)transform.GetPosition();
    (void)transform.GetRoot();
    (void)transform.FindChildByPath("a/../b");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    std::vector<InstanceID> ids;
    std::vector<Object*> objects;
    while (size >= 3 && objects.size() < kMaximumObjects) {
        int classID = kClasses[data[0] % std::size(kClasses)];
        size_t length = std::min<size_t>(size - 3, data[1] | (data[2] << 8));
        InstanceID id = static_cast<InstanceID>(2 * (objects.size() + 1));
        objects.push_back(ReadObject(classID, id, data + 3, length));
        ids.push_back(id);
        data += 3 + length;
        size -= 3 + length;
    }
    for (Object* object : objects) object->BreakCyclesAfterLoad();
    for (Object* object : objects) object->CheckConsistency();
    for (Object* object : objects) object->WakeAfterLoad(3);
    for (Object* object : objects) {
        if (object->GetClassID() == Transform::GetClassIDStatic()) Walk(*static_cast<Transform*>(object));
    }
    for (Object* object : objects) {
        if (object->GetClassID() != GameObject::GetClassIDStatic()) continue;
        GameObject* gameObject = static_cast<GameObject*>(object);
        gameObject->SetActiveRecursively(false);
        gameObject->SetActiveRecursively(true);
    }
    // Whole hierarchies from their roots first, then whatever is left on its own.
    for (InstanceID id : ids) {
        Object* object = Object::LookupObjectById(id);
        if (!object || object->GetClassID() != GameObject::GetClassIDStatic()) continue;
        Component* transform = static_cast<GameObject*>(object)->FindComponentOfExactClass(Transform::GetClassIDStatic());
        if (!transform || !static_cast<Transform*>(transform)->GetParent()) DestroyObjectWithChecks(object);
    }
    for (InstanceID id : ids) {
        if (Object* object = Object::LookupObjectById(id)) {
            if (GameObject* gameObject = dynamic_cast<GameObject*>(object)) gameObject->GetComponentContainer().clear();
            DeleteObjectNow(object);
        }
    }
    return 0;
}
