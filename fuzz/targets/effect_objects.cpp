// Lines, trails, projectors, halos and lens flares as a file hands them over, with the game
// objects and transforms they sit on: each record names a class and holds the object's
// stored fields; the objects get ids 2, 4, 6 ... in record order, so stored references can
// point at each other. They are woken as the loader does, bounded, their ribbons, matrices
// and flare images computed, and destroyed.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Filters/Misc/LineRenderer.h"
#include "Runtime/Filters/Misc/TrailRenderer.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Threads/Thread.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// Game object, transform, line, trail, projector, flare, halo, lens flare.
const int kClasses[] = {1, 4, 120, 96, 119, 121, 122, 123};
// With ids of 2 * (index + 1), eight objects take ids 2 to 16; bytes after the eighth record are
// ignored.
const size_t kMaximumObjects = 8;
// The vertex count comes from stored data, so this bounds the copying in Exercise.
const int kMaximumLinePoints = 4096;

// Process-wide setup, guarded by a static flag because the entry point calls it for every input.
// Classes are registered before they are initialized, and the graphics device stays for the life
// of the process.
void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
    SetGfxDevice(new NullGfxDevice());
}

// Creates the object under its fixed id and fills its fields from the record, without waking it.
// Waking waits until all records are read, as a stored reference may name an object from a later
// record.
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

void BuildRibbon(LineParameters parameters, const std::vector<Vector3f>& points) {
    if (points.size() < 2) return;
    // A strip has two vertices per point, so three points need six.
    std::vector<LineVertex> vertices(points.size() * 2);
    MinMaxAABB bounds;
    // The parameters were passed by value, so these pointers to locals never reach the caller's
    // copy.
    parameters.outVertices = vertices.data();
    parameters.bounds = &bounds;
    BuildLineStrip(parameters, points.data(), static_cast<int>(points.size()));
}

// Picks the work by the object's dynamic type; an object that matches none of the four casts is
// left alone.
void Exercise(Object& object) {
    if (LineRenderer* line = dynamic_cast<LineRenderer*>(&object)) {
        if (line->GetGameObjectPtr() != nullptr) line->GetCullData();
        std::vector<Vector3f> points;
        for (int i = 0; i < std::min(line->GetVertexCount(), kMaximumLinePoints); ++i)
            points.push_back(line->GetPosition(i));
        BuildRibbon(line->GetParameters(), points);
        return;
    }
    if (TrailRenderer* trail = dynamic_cast<TrailRenderer*>(&object)) {
        if (trail->GetGameObjectPtr() == nullptr) return;
        trail->RefreshSceneRegistration();
        trail->GetCullData();
        // The parameters keep only a pointer to this table, so it must live until BuildRibbon
        // returns.
        ColorRGBAByte colors[TrailRenderer::kColorCount];
        for (int i = 0; i < TrailRenderer::kColorCount; ++i) colors[i] = trail->GetColor(i);
        LineParameters parameters;
        parameters.colorTable = colors;
        parameters.startWidth = trail->GetStartWidth();
        parameters.endWidth = trail->GetEndWidth();
        BuildRibbon(parameters, {Vector3f(0, 0, -1), Vector3f(1, 0, -2), Vector3f(2, 1, -3)});
        return;
    }
    if (Projector* projector = dynamic_cast<Projector*>(&object)) {
        projector->GetRenderQueue();
        if (projector->GetGameObjectPtr() != nullptr) projector->CalculateMatrices();
        return;
    }
    if (Flare* flare = dynamic_cast<Flare*>(&object)) {
        // The stored index is unsigned; capping it at 1 << 24 = 16777216 before the cast keeps it
        // from turning negative as an int.
        for (const FlareElement& element : flare->m_Elements)
            Flare::GetImageRect(flare->m_TextureLayout, static_cast<int>(std::min(element.m_ImageIndex, 1u << 24)), 0.01f, 0.01f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartOnce();
    std::vector<InstanceID> ids;
    std::vector<Object*> objects;
    while (size >= 3 && objects.size() < kMaximumObjects) {
        const int classID = kClasses[data[0] % std::size(kClasses)];
        // The length is little-endian: bytes 5 and 1 give 5 + 256 = 261. It is cut to what remains
        // after the three header bytes, so the subtraction from size below cannot wrap.
        const size_t length = std::min<size_t>(size - 3, data[1] | (data[2] << 8));
        const InstanceID id = static_cast<InstanceID>(2 * (objects.size() + 1));
        objects.push_back(ReadObject(classID, id, data + 3, length));
        ids.push_back(id);
        data += 3 + length;
        size -= 3 + length;
    }
    // Each stage covers all objects before the next begins, so no object is woken while another is
    // still unchecked, or exercised while another is still asleep.
    for (Object* object : objects) object->CheckConsistency();
    for (Object* object : objects) object->WakeAfterLoad(3);
    for (Object* object : objects) Exercise(*object);
    for (InstanceID id : ids) {
        // Looks objects up by id instead of using the saved pointers, because destroying one game
        // object can take others with it.
        Object* object = Object::LookupObjectById(id);
        if (!object || object->GetClassID() != GameObject::GetClassIDStatic()) continue;
        Component* transform = static_cast<GameObject*>(object)->FindComponentOfExactClass(Transform::GetClassIDStatic());
        // Destroys game objects that have no transform or sit at the top of a hierarchy; one with
        // a parent is passed over here.
        if (!transform || !static_cast<Transform*>(transform)->GetParent()) DestroyObjectWithChecks(object);
    }
    for (InstanceID id : ids) {
        if (Object* object = Object::LookupObjectById(id)) {
            // Whatever survived is deleted singly. Emptying the component list first keeps a game
            // object from reaching components that this loop deletes under their own ids.
            if (GameObject* gameObject = dynamic_cast<GameObject*>(object)) gameObject->GetComponentContainer().clear();
            DeleteObjectNow(object);
        }
    }
    Renderer::RefreshChangedRenderers();
    return 0;
}
