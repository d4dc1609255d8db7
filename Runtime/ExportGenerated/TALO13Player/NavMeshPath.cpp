/*
 * Gives scripts their NavMeshPath objects and supplies the helpers that the other navigation
 * bindings use to reach the scene mesh and a path's native record. The constructor allocates the
 * record, queries read it through NativePathOrRaise, and DestroyNavMeshPath releases it.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/NavMeshBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Utilities/MainThreadReleases.h"

#include <memory>
#include <vector>

// Path objects of the navigation scripts: the managed NavMeshPath owns one native record.

const NavMesh* SceneNavMesh() {
    // Null has two causes here, settings not loaded or settings without a mesh, and callers treat
    // them alike.
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    return settings != nullptr ? settings->GetNavMesh() : nullptr;
}

namespace {

// The managed object's fields after its header: the native record, then a word nobody reads.
struct ManagedNavMeshPath {
    // Owned by the managed object and freed through DestroyNavMeshPath.
    NavMeshPath* path;
    int32_t corners;
};

// The struct is laid directly over the memory behind the object header, so its fields must keep
// the order and sizes of the managed class.
ManagedNavMeshPath& PathFields(MonoObject* self) {
    return *reinterpret_cast<ManagedNavMeshPath*>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
}

}  // namespace

NavMeshPath& NativePathOrRaise(MonoObject* path) {
    RaiseIfNullArgument(path);
    return *static_cast<NavMeshPath*>(ScriptingWrapperPointerOrRaise(path));
}

namespace {

void NavMeshPath_CUSTOM_ctor(MonoObject* self) {
    ManagedNavMeshPath& fields = PathFields(self);
    fields.path = new NavMeshPath();
    fields.corners = 0;
}

void DeletePath(void* path) { delete static_cast<NavMeshPath*>(path); }

void NavMeshPath_DestroyNavMeshPath(MonoObject* self) {
    // Passes the address of the field, not the pointer, so the release can work on the field
    // itself.
    ReleaseOnMainThread(DeletePath, reinterpret_cast<void**>(&PathFields(self).path));
}

// With a 12-byte Vector3f the stack array holds 166 corners. A path of 164 polygons needs 166, or
// 1992 bytes, and fits; 165 polygons need 2004 bytes and go to the heap.
constexpr size_t kStackCornerBytes = 2000;

MonoArray* NavMeshPath_CalculateCornersInternal(MonoObject* self) {
    const NavMeshPath& path = NativePathOrRaise(self);
    MonoClass* vector3 = GetMonoManager().GetCommonClasses().vector3;
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr || path.GetPolygonCount() == 0) return NewManagedArray(vector3, 0);
    const int room = path.GetPolygonCount() + 2;
    const size_t bytes = sizeof(Vector3f) * static_cast<size_t>(room);
    Vector3f onStack[kStackCornerBytes / sizeof(Vector3f)];
    std::unique_ptr<Vector3f[]> onHeap;
    Vector3f* corners = onStack;
    if (bytes >= kStackCornerBytes) {
        onHeap.reset(new Vector3f[static_cast<size_t>(room)]);
        corners = onHeap.get();
    }
    const int found = path.CalculateCorners(mesh->GetNavMeshQuery(), corners, room);
    // Built before returning, because both corner buffers end with this call.
    return CreateScriptingArray(corners, found, sizeof(Vector3f), vector3);
}

int NavMeshPath_get_status(MonoObject* self) { return NativePathOrRaise(self).GetStatus(); }

const char* const kNames[] = {
    "OrvexEngine.NavMeshPath::.ctor",
    "OrvexEngine.NavMeshPath::DestroyNavMeshPath",
    "OrvexEngine.NavMeshPath::CalculateCornersInternal",
    "OrvexEngine.NavMeshPath::get_status",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(NavMeshPath_CUSTOM_ctor),
    ORVEX_BINDING(NavMeshPath_DestroyNavMeshPath),
    ORVEX_BINDING(NavMeshPath_CalculateCornersInternal),
    ORVEX_BINDING(NavMeshPath_get_status),
};

}  // namespace

ORVEX_BINDING_UNIT(NavMeshPathBindings, "NavMeshPathBindings", kNames, kFunctions)
