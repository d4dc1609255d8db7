#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoUtility.h"

#include <cstddef>
#include <new>

class MaterialPropertyBlock;
namespace Lumeloom {
struct VertexChannelBinding;
}

// The shader and channels of the last pass a script set; the immediate draws use them.
struct ScriptPassState {
    InstanceID shader = 0;
    const Lumeloom::VertexChannelBinding* channels = nullptr;
};
ScriptPassState& CurrentScriptPass();

// The properties behind a managed MaterialPropertyBlock, null for null or a disposed block.
const MaterialPropertyBlock* ScriptingPropertyBlock(MonoObject* block);

// A managed array of count elements of the class, filled with count * elementSize bytes of
// source; a null source gives an empty array whatever the count.
MonoArray* CreateScriptingArray(const void* source, int count, size_t elementSize, MonoClass* elementClass);
// The same, element after element, the source advancing by stride bytes.
MonoArray* CreateScriptingArrayStride(const void* source, int count, size_t elementSize, size_t stride,
                                      MonoClass* elementClass);
// The first element of a managed array, null for a null array.
void* ScriptingArrayData(MonoArray* array, size_t elementSize);

// The engine object behind a managed constructor: allocated and constructed with the object
// label, given a run-time instance id and reset, set up, attached to the wrapper, then woken
// as an object made at run time.
// A set-up that answers false refuses the object: it is destroyed before the wrapper ever
// sees it, and the result is null.
template <class T, class SetUp>
T* CreateObjectForWrapperUnlessRefused(MonoObject* wrapper, SetUp setUp) {
    void* memory = NewWithLabel(sizeof(T), kMemBaseObject, __FILE__, __LINE__);
    T* object = new (memory) T(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateRuntimeInstanceId(object);
    object->Reset();
    if (!setUp(*object)) {
        DeleteObjectNow(object);
        return nullptr;
    }
    AttachScriptingObject(wrapper, object);
    object->WakeAfterLoad(4);
    return object;
}

template <class T, class SetUp>
T* CreateObjectForWrapper(MonoObject* wrapper, SetUp setUp) {
    return CreateObjectForWrapperUnlessRefused<T>(wrapper, [&setUp](T& object) {
        setUp(object);
        return true;
    });
}

template <class T>
T* CreateObjectForWrapper(MonoObject* wrapper) {
    return CreateObjectForWrapper<T>(wrapper, [](T&) {});
}

// The managed RenderBuffer as it lies in memory: the render texture's wrapper (null for the
// screen), then its colour or depth surface (null for the screen).
struct ScriptingRenderBuffer {
    MonoObject* renderTexture;
    RenderSurfaceHandle surface;
};

// Whether scripts may read the screen back; true until a downloaded texture is used without
// a valid cross-domain policy.
bool GetScreenReadAllowed();
void SetScreenReadAllowed(bool allowed);

// The managed LightmapData as it lies in memory after the object header: the wrappers of
// its two textures.
struct ScriptingLightmapData {
    MonoObject* lightmap;
    MonoObject* indirectLightmap;
};

inline ScriptingLightmapData& ScriptingLightmapDataOf(MonoObject* object) {
    return *reinterpret_cast<ScriptingLightmapData*>(reinterpret_cast<char*>(object) + sizeof(MonoObject));
}
