/*
 * Answers the scripts' navigation mesh queries, reads and writes the layer costs, and exposes the
 * off-mesh link component. A query fetches the scene mesh afresh through SceneNavMesh and forwards
 * to it; with no mesh it fills in a fixed answer and returns false, so scripts run unchanged in
 * levels without navigation. The layer functions do the same with the project's layer table, which
 * may also be absent. Link functions instead need a live native object and raise without one.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/NavMeshBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/OffMeshLink.h"

#include <cmath>
#include <limits>

// The scene's navigation mesh queries, the layer table and the off-mesh link component.

namespace {

// What a query answers without a scene mesh: nothing found, infinitely far.
NavMeshHit EmptyHit() {
    // Infinity rather than 0 as the distance, so a script that compares hit.distance with a limit
    // does not take a failed query for a very near hit.
    const float infinity = std::numeric_limits<float>::infinity();
    NavMeshHit hit;
    hit.position = Vector3f(infinity, infinity, infinity);
    hit.normal = Vector3f(0, 0, 0);
    hit.distance = infinity;
    hit.mask = 0;
    // The flag inside the struct agrees with the false that the queries return beside it.
    hit.hit = 0;
    return hit;
}

// Looks the link up by its instance id and wraps the result for the script.
MonoObject* OffMeshLinkData_GetOffMeshLinkInternal(int instanceID) {
    return GetScriptingObject(OffMeshLinkData::GetOffMeshLink(instanceID));
}

// Without a mesh nothing can block the ray, so it reports an unobstructed run to the target. From
// (0,0,0) to (3,0,4) the hit gets position (3,0,4), distance 5, zero normal and mask 0, and the
// result is false.
MonoBoolean NavMesh_INTERNAL_CALL_Raycast(Vector3f* source, Vector3f* target, NavMeshHit* hit, int mask) {
    if (const NavMesh* mesh = SceneNavMesh()) {
        // The script's signed mask is reinterpreted bit for bit: -1 becomes 0xFFFFFFFF, which has
        // every layer bit set.
        return mesh->Raycast(*source, *target, hit, NavQueryFilter(static_cast<uint32_t>(mask)));
    }
    *hit = EmptyHit();
    // These two writes must follow the EmptyHit assignment, which would otherwise put infinity
    // back into both fields.
    hit->position = *target;
    hit->distance = Magnitude(*target - *source);
    return false;
}

MonoBoolean NavMesh_INTERNAL_CALL_CalculatePathInternal(Vector3f* source, Vector3f* target, int mask,
                                                        MonoObject* path) {
    // Resolved before the mesh is looked up, so a null or destroyed path raises even in a level
    // without a mesh.
    NavMeshPath& native = NativePathOrRaise(path);
    const NavMesh* mesh = SceneNavMesh();
    // The path object keeps its earlier contents in this case; only the result tells the script
    // that nothing was calculated.
    if (mesh == nullptr) return false;
    // CalculatePath returns a number, and just a positive one counts as success; 0 or below reads
    // as false.
    return mesh->CalculatePath(*source, *target, NavQueryFilter(static_cast<uint32_t>(mask)), &native) > 0;
}

// The hit is overwritten even when there is no mesh, so values from an earlier query in the same
// struct cannot pass for a new result.
MonoBoolean NavMesh_INTERNAL_CALL_FindClosestEdge(Vector3f* source, NavMeshHit* hit, int mask) {
    if (const NavMesh* mesh = SceneNavMesh()) {
        return mesh->FindClosestEdge(*source, hit, NavQueryFilter(static_cast<uint32_t>(mask)));
    }
    *hit = EmptyHit();
    return false;
}

MonoBoolean NavMesh_INTERNAL_CALL_SamplePosition(Vector3f* source, NavMeshHit* hit, float maxDistance, int mask) {
    if (const NavMesh* mesh = SceneNavMesh()) {
        // The native call takes the filter before the distance, the reverse of the script's order.
        // Both convert from numbers, so watch the order when editing.
        return mesh->SamplePosition(*source, hit, NavQueryFilter(static_cast<uint32_t>(mask)), maxDistance);
    }
    *hit = EmptyHit();
    return false;
}

// Without the layer table (no project settings loaded) costs are 1 and no name is known.
void NavMesh_SetLayerCost(int layer, float cost) {
    // With no table the cost is dropped without an error, and a following GetLayerCost still
    // answers 1.
    if (NavMeshLayers* layers = GetNavMeshLayersPtr()) layers->SetLayerCost(layer, cost);
}
float NavMesh_GetLayerCost(int layer) {
    const NavMeshLayers* layers = GetNavMeshLayersPtr();
    return layers != nullptr ? layers->GetLayerCost(layer) : 1.0f;
}
int NavMesh_GetNavMeshLayerFromName(MonoString* name) {
    const NavMeshLayers* layers = GetNavMeshLayersPtr();
    // The name is converted just when there is a table to search. -1 stands for "no such layer",
    // since 0 would be a usable layer index.
    return layers != nullptr ? layers->GetNavMeshLayerFromName(ManagedStringToStdString(name)) : -1;
}

// Counterpart of the behaviour and agent lookups for links: raises when the managed link has no
// native object, so the accessors below need no null check.
OffMeshLink& LinkSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<OffMeshLink>(self); }
MonoBoolean OffMeshLink_get_activated(MonoObject* self) { return LinkSelf(self).GetActivated(); }
void OffMeshLink_set_activated(MonoObject* self, MonoBoolean value) { LinkSelf(self).SetActivated(ManagedBool(value)); }
// Scripts can read occupied but have no setter for it, unlike activated and costOverride.
MonoBoolean OffMeshLink_get_occupied(MonoObject* self) { return LinkSelf(self).GetOccupied(); }
float OffMeshLink_get_costOverride(MonoObject* self) { return LinkSelf(self).GetCostOverride(); }
// The value goes through unchecked; any limit on it is up to OffMeshLink.
void OffMeshLink_set_costOverride(MonoObject* self, float value) { LinkSelf(self).SetCostOverride(value); }

// Holds three managed classes in one list: OffMeshLinkData, NavMesh and OffMeshLink. The 13 names
// match kFunctions by position, and the closing null is not counted among them.
const char* const kNames[] = {
    "OrvexEngine.OffMeshLinkData::GetOffMeshLinkInternal",
    "OrvexEngine.NavMesh::INTERNAL_CALL_Raycast",
    "OrvexEngine.NavMesh::INTERNAL_CALL_CalculatePathInternal",
    "OrvexEngine.NavMesh::INTERNAL_CALL_FindClosestEdge",
    "OrvexEngine.NavMesh::INTERNAL_CALL_SamplePosition",
    "OrvexEngine.NavMesh::SetLayerCost",
    "OrvexEngine.NavMesh::GetLayerCost",
    "OrvexEngine.NavMesh::GetNavMeshLayerFromName",
    "OrvexEngine.OffMeshLink::get_activated",
    "OrvexEngine.OffMeshLink::set_activated",
    "OrvexEngine.OffMeshLink::get_occupied",
    "OrvexEngine.OffMeshLink::get_costOverride",
    "OrvexEngine.OffMeshLink::set_costOverride",
    nullptr,
};

// Reordering this list without kNames would bind scripts to the wrong function, with no compile
// error, because the entries are untyped pointers.
const void* const kFunctions[] = {
    ORVEX_BINDING(OffMeshLinkData_GetOffMeshLinkInternal),
    ORVEX_BINDING(NavMesh_INTERNAL_CALL_Raycast),
    ORVEX_BINDING(NavMesh_INTERNAL_CALL_CalculatePathInternal),
    ORVEX_BINDING(NavMesh_INTERNAL_CALL_FindClosestEdge),
    ORVEX_BINDING(NavMesh_INTERNAL_CALL_SamplePosition),
    ORVEX_BINDING(NavMesh_SetLayerCost),
    ORVEX_BINDING(NavMesh_GetLayerCost),
    ORVEX_BINDING(NavMesh_GetNavMeshLayerFromName),
    ORVEX_BINDING(OffMeshLink_get_activated),
    ORVEX_BINDING(OffMeshLink_set_activated),
    ORVEX_BINDING(OffMeshLink_get_occupied),
    ORVEX_BINDING(OffMeshLink_get_costOverride),
    ORVEX_BINDING(OffMeshLink_set_costOverride),
};

}  // namespace

ORVEX_BINDING_UNIT(NavMeshBindings, "NavMesh", kNames, kFunctions)
