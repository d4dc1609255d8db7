/*
 * Each entry resolves the managed object to its native LODGroup through one helper and forwards a
 * single call, with two tables matching script names to functions by position.
 */
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"

// The managed LOD group: its reference point, size and level count. The group's setters
// refresh its registration with the LOD manager.

namespace {

// Resolves anew on every call, so no entry holds a native reference between script calls.
LODGroup& GroupSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<LODGroup>(self); }

void LODGroup_INTERNAL_get_localReferencePoint(MonoObject* self, Vector3f* value) {
    *value = GroupSelf(self).GetLocalReferencePoint();
}
// The vector arrives by address and is read during the call.
void LODGroup_INTERNAL_set_localReferencePoint(MonoObject* self, Vector3f* value) {
    GroupSelf(self).SetLocalReferencePoint(*value);
}
float LODGroup_get_size(MonoObject* self) { return GroupSelf(self).GetSize(); }
void LODGroup_set_size(MonoObject* self, float size) { GroupSelf(self).SetSize(size); }
// Read-only for scripts: the count has no setter.
int LODGroup_get_lodCount(MonoObject* self) { return GroupSelf(self).GetLODCount(); }

// The order must match kFunctions; only this list ends in a null.
const char* const kNames[] = {
    "OrvexEngine.LODGroup::INTERNAL_get_localReferencePoint",
    "OrvexEngine.LODGroup::INTERNAL_set_localReferencePoint",
    "OrvexEngine.LODGroup::get_size",
    "OrvexEngine.LODGroup::set_size",
    "OrvexEngine.LODGroup::get_lodCount",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(LODGroup_INTERNAL_get_localReferencePoint),
    ORVEX_BINDING(LODGroup_INTERNAL_set_localReferencePoint),
    ORVEX_BINDING(LODGroup_get_size),
    ORVEX_BINDING(LODGroup_set_size),
    ORVEX_BINDING(LODGroup_get_lodCount),
};

}  // namespace

ORVEX_BINDING_UNIT(LODGroupBindings, "LODGroup", kNames, kFunctions)
