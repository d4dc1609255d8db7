// Skinned and cloth renderers as a file hands them over, with the game objects, transforms
// and meshes they refer to: each record names a class and holds the object's stored fields;
// the objects get ids 2, 4, 6 ... in record order, so stored references (the raw ids) can
// point at each other. They are woken as the loader does, then bounded, skinned and drawn
// on the null device, and destroyed.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Misc/ClothRenderer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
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

// Game object, transform, mesh, skinned renderer, cloth renderer.
const int kClasses[] = {1, 4, 43, 137, 161};
const size_t kMaximumObjects = 8;

NullGfxDevice& StartOnce() {
    static NullGfxDevice* device = nullptr;
    if (device != nullptr) return *device;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
    device = new NullGfxDevice();
    SetGfxDevice(device);
    return *device;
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

void Exercise(Object& object) {
    Lumeloom::VertexChannelBinding channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelNormal, 3);
    if (SkinnedMeshRenderer* skinned = dynamic_cast<SkinnedMeshRenderer*>(&object)) {
        skinned->GetCullData();
        skinned->BecameVisible();
        skinned->Render(0, channels);
        return;
    }
    if (ClothRenderer* cloth = dynamic_cast<ClothRenderer*>(&object)) {
        cloth->GetCullData();
        cloth->Render(0, channels);
    }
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
    for (Object* object : objects) object->CheckConsistency();
    for (Object* object : objects) object->WakeAfterLoad(3);
    for (Object* object : objects) Exercise(*object);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0);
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
    Renderer::RefreshChangedRenderers();
    return 0;
}
