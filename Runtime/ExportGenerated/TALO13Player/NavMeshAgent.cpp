/*
 * Exposes the native NavMeshAgent to scripts as thin forwarders. Each function resolves the
 * managed object through AgentSelf, converts what differs between the two sides (vectors behind
 * pointers, byte-sized booleans, signed masks, managed path objects) and makes one call on the
 * agent. No values are checked or cached here, so limits and refusals come from the agent itself.
 * Functions that take a path also go through NativePathOrRaise, which gives them the record owned
 * by the managed NavMeshPath. The two tables at the end must keep the same order.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/NavMeshBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/NavMesh/NavMeshAgent.h"

// The navigation agent component; its operations report their own refusals off the mesh.

namespace {

// Raises when the managed component has no native agent, so the forwarders below can chain a call
// onto the result directly. Nothing after it in a function runs in that case.
NavMeshAgent& AgentSelf(MonoObject* self) { return ScriptingObjectToNativeOrRaise<NavMeshAgent>(self); }

// Returns the agent's answer, so a script can tell whether the destination was accepted.
MonoBoolean NavMeshAgent_INTERNAL_CALL_SetDestination(MonoObject* self, Vector3f* target) {
    return AgentSelf(self).SetDestination(*target);
}
// Vectors travel through pointers to the caller's storage instead of as return values. If
// AgentSelf raises, the assignment is not reached and the caller's vector stays as it was.
void NavMeshAgent_INTERNAL_get_destination(MonoObject* self, Vector3f* value) { *value = AgentSelf(self).GetDestination(); }
// Makes the same native call as INTERNAL_CALL_SetDestination but drops its result. A script that
// has to know about a refusal must call the method rather than set the property.
void NavMeshAgent_INTERNAL_set_destination(MonoObject* self, Vector3f* value) { AgentSelf(self).SetDestination(*value); }
float NavMeshAgent_get_stoppingDistance(MonoObject* self) { return AgentSelf(self).GetStoppingDistance(); }
// Passed on as given, negative or not; the same holds for the other float setters in this unit.
void NavMeshAgent_set_stoppingDistance(MonoObject* self, float value) { AgentSelf(self).SetStoppingDistance(value); }
void NavMeshAgent_INTERNAL_get_velocity(MonoObject* self, Vector3f* value) { *value = AgentSelf(self).GetVelocity(); }
// Scripts can both read and overwrite the velocity; desiredVelocity further down has a getter
// alone.
void NavMeshAgent_INTERNAL_set_velocity(MonoObject* self, Vector3f* value) { AgentSelf(self).SetVelocity(*value); }
void NavMeshAgent_INTERNAL_get_nextPosition(MonoObject* self, Vector3f* value) { *value = AgentSelf(self).GetNextPosition(); }
// Writes the agent's next position, a separate value from the destination set above.
void NavMeshAgent_INTERNAL_set_nextPosition(MonoObject* self, Vector3f* value) { AgentSelf(self).SetNextPosition(*value); }
// Read-only for scripts: the agent works this point out itself, so no setter is bound.
void NavMeshAgent_INTERNAL_get_steeringTarget(MonoObject* self, Vector3f* value) {
    *value = AgentSelf(self).GetSteeringTarget();
}
// Also without a setter. It comes from a different native getter than velocity, so the two need
// not be equal.
void NavMeshAgent_INTERNAL_get_desiredVelocity(MonoObject* self, Vector3f* value) {
    *value = AgentSelf(self).GetDesiredVelocity();
}
// The agent's number is returned unchanged, including whatever it uses when the distance is not
// known, so scripts must not assume a finite value.
float NavMeshAgent_get_remainingDistance(MonoObject* self) { return AgentSelf(self).GetRemainingDistance(); }
float NavMeshAgent_get_baseOffset(MonoObject* self) { return AgentSelf(self).GetBaseOffset(); }
void NavMeshAgent_set_baseOffset(MonoObject* self, float value) { AgentSelf(self).SetBaseOffset(value); }
// Tells a script whether the current-link functions below have a link to work on.
MonoBoolean NavMeshAgent_get_isOnOffMeshLink(MonoObject* self) { return AgentSelf(self).IsOnOffMeshLink(); }
// Acts on the link the agent is currently on, not on a link chosen by the script;
// OffMeshLink.activated is the way to switch a particular link.
void NavMeshAgent_ActivateCurrentOffMeshLink(MonoObject* self, MonoBoolean activated) {
    AgentSelf(self).ActivateCurrentOffMeshLink(ManagedBool(activated));
}
OffMeshLinkData NavMeshAgent_GetCurrentOffMeshLinkDataInternal(MonoObject* self) {
    // Zero-initialised because the struct is returned whole: any field the agent does not fill
    // reaches the script as 0 and not as leftover stack contents.
    OffMeshLinkData data = {};
    AgentSelf(self).GetCurrentOffMeshLinkData(&data);
    return data;
}
// The manual counterpart of automatic traversal: a script that moves the agent across a link
// itself calls this when it is done.
void NavMeshAgent_CompleteOffMeshLink(MonoObject* self) { AgentSelf(self).CompleteOffMeshLink(); }
MonoBoolean NavMeshAgent_get_autoTraverseOffMeshLink(MonoObject* self) { return AgentSelf(self).GetAutoTraverseOffMeshLink(); }
// Decides whether the agent crosses links by itself or leaves that to the script.
void NavMeshAgent_set_autoTraverseOffMeshLink(MonoObject* self, MonoBoolean value) {
    AgentSelf(self).SetAutoTraverseOffMeshLink(ManagedBool(value));
}
MonoBoolean NavMeshAgent_get_autoRepath(MonoObject* self) { return AgentSelf(self).GetAutoRepath(); }
// ManagedBool comes between because MonoBoolean is a byte-sized integer, while the agent takes a
// C++ bool.
void NavMeshAgent_set_autoRepath(MonoObject* self, MonoBoolean value) { AgentSelf(self).SetAutoRepath(ManagedBool(value)); }
// hasPath, pathPending and isPathStale are three separate questions to the agent. A script waiting
// for a new path should look at pathPending too, and not at hasPath alone.
MonoBoolean NavMeshAgent_get_hasPath(MonoObject* self) { return AgentSelf(self).HasPath(); }
MonoBoolean NavMeshAgent_get_pathPending(MonoObject* self) { return AgentSelf(self).IsPathPending(); }
MonoBoolean NavMeshAgent_get_isPathStale(MonoObject* self) { return AgentSelf(self).IsPathStale(); }
// The status crosses as a bare number, so renumbering it on the native side would change what
// scripts read without any error here.
int NavMeshAgent_get_pathStatus(MonoObject* self) { return AgentSelf(self).GetPathStatus(); }
// Read separately from destination: the end of the path and the requested target are two values
// held by the agent, and they may differ.
void NavMeshAgent_INTERNAL_get_pathEndPosition(MonoObject* self, Vector3f* value) {
    *value = AgentSelf(self).GetPathEndPosition();
}
// Takes an offset relative to where the agent is, unlike nextPosition, which takes a position.
void NavMeshAgent_INTERNAL_CALL_Move(MonoObject* self, Vector3f* offset) { AgentSelf(self).Move(*offset); }
// The flag is handed to the agent as stopUpdates; Resume below takes no argument and so has
// nothing to mirror it with.
void NavMeshAgent_Stop(MonoObject* self, MonoBoolean stopUpdates) { AgentSelf(self).Stop(ManagedBool(stopUpdates)); }
void NavMeshAgent_Resume(MonoObject* self) { AgentSelf(self).Resume(); }
// A separate call from Stop: this one addresses the path, whereas Stop and Resume address the
// movement.
void NavMeshAgent_ResetPath(MonoObject* self) { AgentSelf(self).ResetPath(); }
MonoBoolean NavMeshAgent_SetPath(MonoObject* self, MonoObject* path) {
    // Resolved in its own statement, so a dead agent raises before the path is looked at, whatever
    // order the compiler evaluates call operands in.
    NavMeshAgent& agent = AgentSelf(self);
    // The agent gets a pointer to the record that the managed path owns; ownership is not handed
    // over here.
    return agent.SetPath(&NativePathOrRaise(path));
}
void NavMeshAgent_CopyPathTo(MonoObject* self, MonoObject* path) {
    NavMeshAgent& agent = AgentSelf(self);
    // The path is the destination of the copy. It must be an existing, undestroyed object, since
    // NativePathOrRaise does not create one.
    agent.CopyPathTo(&NativePathOrRaise(path));
}
// Bound under a different name than the native method it calls, DistanceToEdge. It takes no
// position or mask, unlike NavMesh.FindClosestEdge.
MonoBoolean NavMeshAgent_FindClosestEdge(MonoObject* self, NavMeshHit* hit) { return AgentSelf(self).DistanceToEdge(hit); }
MonoBoolean NavMeshAgent_INTERNAL_CALL_Raycast(MonoObject* self, Vector3f* target, NavMeshHit* hit) {
    return AgentSelf(self).Raycast(*target, hit);
}
MonoBoolean NavMeshAgent_INTERNAL_CALL_CalculatePathInternal(MonoObject* self, Vector3f* target, MonoObject* path) {
    NavMeshAgent& agent = AgentSelf(self);
    // Same rule as in NavMesh: the native result is a number, and only a value above 0 becomes
    // true. The result is written into the script's path and is not assigned to the agent by this
    // function.
    return agent.CalculatePolygonPath(*target, &NativePathOrRaise(path)) > 0;
}
// The argument order is mask, distance, hit, which differs from NavMesh.SamplePosition with its
// hit, distance, mask.
MonoBoolean NavMeshAgent_SamplePathPosition(MonoObject* self, int mask, float maxDistance, NavMeshHit* hit) {
    return AgentSelf(self).SamplePathPosition(static_cast<uint32_t>(mask), maxDistance, hit);
}
// Sets the cost on this agent, whereas NavMesh.SetLayerCost writes the project's layer table.
void NavMeshAgent_SetLayerCost(MonoObject* self, int layer, float cost) { AgentSelf(self).SetLayerCost(layer, cost); }
float NavMeshAgent_GetLayerCost(MonoObject* self, int layer) { return AgentSelf(self).GetLayerCost(layer); }
// The unsigned mask is shown to scripts as a signed int: 0xFFFFFFFF reads as -1.
int NavMeshAgent_get_walkableMask(MonoObject* self) { return static_cast<int>(AgentSelf(self).GetWalkableMask()); }
// The inverse cast, so a mask read and written back keeps all 32 bits: -1 turns into 0xFFFFFFFF
// again.
void NavMeshAgent_set_walkableMask(MonoObject* self, int value) { AgentSelf(self).SetWalkableMask(static_cast<uint32_t>(value)); }
// Speed, angular speed and acceleration are plain pairs of getter and setter; reading one back
// asks the agent again, so any adjustment it made becomes visible.
float NavMeshAgent_get_speed(MonoObject* self) { return AgentSelf(self).GetSpeed(); }
void NavMeshAgent_set_speed(MonoObject* self, float value) { AgentSelf(self).SetSpeed(value); }
float NavMeshAgent_get_angularSpeed(MonoObject* self) { return AgentSelf(self).GetAngularSpeed(); }
void NavMeshAgent_set_angularSpeed(MonoObject* self, float value) { AgentSelf(self).SetAngularSpeed(value); }
float NavMeshAgent_get_acceleration(MonoObject* self) { return AgentSelf(self).GetAcceleration(); }
void NavMeshAgent_set_acceleration(MonoObject* self, float value) { AgentSelf(self).SetAcceleration(value); }
MonoBoolean NavMeshAgent_get_updatePosition(MonoObject* self) { return AgentSelf(self).GetUpdatePosition(); }
// Independent of updateRotation below, so a script can drive one of the two itself and leave the
// other to the agent.
void NavMeshAgent_set_updatePosition(MonoObject* self, MonoBoolean value) { AgentSelf(self).SetUpdatePosition(ManagedBool(value)); }
MonoBoolean NavMeshAgent_get_updateRotation(MonoObject* self) { return AgentSelf(self).GetUpdateRotation(); }
void NavMeshAgent_set_updateRotation(MonoObject* self, MonoBoolean value) { AgentSelf(self).SetUpdateRotation(ManagedBool(value)); }
float NavMeshAgent_get_radius(MonoObject* self) { return AgentSelf(self).GetRadius(); }
// Changes this agent's own radius; like height, it is forwarded without a check for zero or
// negative sizes.
void NavMeshAgent_set_radius(MonoObject* self, float value) { AgentSelf(self).SetRadius(value); }
float NavMeshAgent_get_height(MonoObject* self) { return AgentSelf(self).GetHeight(); }
void NavMeshAgent_set_height(MonoObject* self, float value) { AgentSelf(self).SetHeight(value); }
int NavMeshAgent_get_obstacleAvoidanceType(MonoObject* self) { return AgentSelf(self).GetObstacleAvoidanceType(); }
// The number is not compared with the known kinds here, so an unknown one reaches the agent as it
// is.
void NavMeshAgent_set_obstacleAvoidanceType(MonoObject* self, int value) { AgentSelf(self).SetObstacleAvoidanceType(value); }

// 57 names followed by a null. The name at index i belongs to the function at index i in
// kFunctions, so add, remove or move entries in both lists together.
const char* const kNames[] = {
    "OrvexEngine.NavMeshAgent::INTERNAL_CALL_SetDestination",
    "OrvexEngine.NavMeshAgent::INTERNAL_get_destination",
    "OrvexEngine.NavMeshAgent::INTERNAL_set_destination",
    "OrvexEngine.NavMeshAgent::get_stoppingDistance",
    "OrvexEngine.NavMeshAgent::set_stoppingDistance",
    "OrvexEngine.NavMeshAgent::INTERNAL_get_velocity",
    "OrvexEngine.NavMeshAgent::INTERNAL_set_velocity",
    "OrvexEngine.NavMeshAgent::INTERNAL_get_nextPosition",
    "OrvexEngine.NavMeshAgent::INTERNAL_set_nextPosition",
    "OrvexEngine.NavMeshAgent::INTERNAL_get_steeringTarget",
    "OrvexEngine.NavMeshAgent::INTERNAL_get_desiredVelocity",
    "OrvexEngine.NavMeshAgent::get_remainingDistance",
    "OrvexEngine.NavMeshAgent::get_baseOffset",
    "OrvexEngine.NavMeshAgent::set_baseOffset",
    "OrvexEngine.NavMeshAgent::get_isOnOffMeshLink",
    "OrvexEngine.NavMeshAgent::ActivateCurrentOffMeshLink",
    "OrvexEngine.NavMeshAgent::GetCurrentOffMeshLinkDataInternal",
    "OrvexEngine.NavMeshAgent::CompleteOffMeshLink",
    "OrvexEngine.NavMeshAgent::get_autoTraverseOffMeshLink",
    "OrvexEngine.NavMeshAgent::set_autoTraverseOffMeshLink",
    "OrvexEngine.NavMeshAgent::get_autoRepath",
    "OrvexEngine.NavMeshAgent::set_autoRepath",
    "OrvexEngine.NavMeshAgent::get_hasPath",
    "OrvexEngine.NavMeshAgent::get_pathPending",
    "OrvexEngine.NavMeshAgent::get_isPathStale",
    "OrvexEngine.NavMeshAgent::get_pathStatus",
    "OrvexEngine.NavMeshAgent::INTERNAL_get_pathEndPosition",
    "OrvexEngine.NavMeshAgent::INTERNAL_CALL_Move",
    "OrvexEngine.NavMeshAgent::Stop",
    "OrvexEngine.NavMeshAgent::Resume",
    "OrvexEngine.NavMeshAgent::ResetPath",
    "OrvexEngine.NavMeshAgent::SetPath",
    "OrvexEngine.NavMeshAgent::CopyPathTo",
    "OrvexEngine.NavMeshAgent::FindClosestEdge",
    "OrvexEngine.NavMeshAgent::INTERNAL_CALL_Raycast",
    "OrvexEngine.NavMeshAgent::INTERNAL_CALL_CalculatePathInternal",
    "OrvexEngine.NavMeshAgent::SamplePathPosition",
    "OrvexEngine.NavMeshAgent::SetLayerCost",
    "OrvexEngine.NavMeshAgent::GetLayerCost",
    "OrvexEngine.NavMeshAgent::get_walkableMask",
    "OrvexEngine.NavMeshAgent::set_walkableMask",
    "OrvexEngine.NavMeshAgent::get_speed",
    "OrvexEngine.NavMeshAgent::set_speed",
    "OrvexEngine.NavMeshAgent::get_angularSpeed",
    "OrvexEngine.NavMeshAgent::set_angularSpeed",
    "OrvexEngine.NavMeshAgent::get_acceleration",
    "OrvexEngine.NavMeshAgent::set_acceleration",
    "OrvexEngine.NavMeshAgent::get_updatePosition",
    "OrvexEngine.NavMeshAgent::set_updatePosition",
    "OrvexEngine.NavMeshAgent::get_updateRotation",
    "OrvexEngine.NavMeshAgent::set_updateRotation",
    "OrvexEngine.NavMeshAgent::get_radius",
    "OrvexEngine.NavMeshAgent::set_radius",
    "OrvexEngine.NavMeshAgent::get_height",
    "OrvexEngine.NavMeshAgent::set_height",
    "OrvexEngine.NavMeshAgent::get_obstacleAvoidanceType",
    "OrvexEngine.NavMeshAgent::set_obstacleAvoidanceType",
    nullptr,
};

// The order follows the definitions above, which makes a missing entry easier to spot. There is no
// closing null here.
const void* const kFunctions[] = {
    ORVEX_BINDING(NavMeshAgent_INTERNAL_CALL_SetDestination),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_get_destination),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_set_destination),
    ORVEX_BINDING(NavMeshAgent_get_stoppingDistance),
    ORVEX_BINDING(NavMeshAgent_set_stoppingDistance),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_get_velocity),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_set_velocity),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_get_nextPosition),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_set_nextPosition),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_get_steeringTarget),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_get_desiredVelocity),
    ORVEX_BINDING(NavMeshAgent_get_remainingDistance),
    ORVEX_BINDING(NavMeshAgent_get_baseOffset),
    ORVEX_BINDING(NavMeshAgent_set_baseOffset),
    ORVEX_BINDING(NavMeshAgent_get_isOnOffMeshLink),
    ORVEX_BINDING(NavMeshAgent_ActivateCurrentOffMeshLink),
    ORVEX_BINDING(NavMeshAgent_GetCurrentOffMeshLinkDataInternal),
    ORVEX_BINDING(NavMeshAgent_CompleteOffMeshLink),
    ORVEX_BINDING(NavMeshAgent_get_autoTraverseOffMeshLink),
    ORVEX_BINDING(NavMeshAgent_set_autoTraverseOffMeshLink),
    ORVEX_BINDING(NavMeshAgent_get_autoRepath),
    ORVEX_BINDING(NavMeshAgent_set_autoRepath),
    ORVEX_BINDING(NavMeshAgent_get_hasPath),
    ORVEX_BINDING(NavMeshAgent_get_pathPending),
    ORVEX_BINDING(NavMeshAgent_get_isPathStale),
    ORVEX_BINDING(NavMeshAgent_get_pathStatus),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_get_pathEndPosition),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_CALL_Move),
    ORVEX_BINDING(NavMeshAgent_Stop),
    ORVEX_BINDING(NavMeshAgent_Resume),
    ORVEX_BINDING(NavMeshAgent_ResetPath),
    ORVEX_BINDING(NavMeshAgent_SetPath),
    ORVEX_BINDING(NavMeshAgent_CopyPathTo),
    ORVEX_BINDING(NavMeshAgent_FindClosestEdge),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_CALL_Raycast),
    ORVEX_BINDING(NavMeshAgent_INTERNAL_CALL_CalculatePathInternal),
    ORVEX_BINDING(NavMeshAgent_SamplePathPosition),
    ORVEX_BINDING(NavMeshAgent_SetLayerCost),
    ORVEX_BINDING(NavMeshAgent_GetLayerCost),
    ORVEX_BINDING(NavMeshAgent_get_walkableMask),
    ORVEX_BINDING(NavMeshAgent_set_walkableMask),
    ORVEX_BINDING(NavMeshAgent_get_speed),
    ORVEX_BINDING(NavMeshAgent_set_speed),
    ORVEX_BINDING(NavMeshAgent_get_angularSpeed),
    ORVEX_BINDING(NavMeshAgent_set_angularSpeed),
    ORVEX_BINDING(NavMeshAgent_get_acceleration),
    ORVEX_BINDING(NavMeshAgent_set_acceleration),
    ORVEX_BINDING(NavMeshAgent_get_updatePosition),
    ORVEX_BINDING(NavMeshAgent_set_updatePosition),
    ORVEX_BINDING(NavMeshAgent_get_updateRotation),
    ORVEX_BINDING(NavMeshAgent_set_updateRotation),
    ORVEX_BINDING(NavMeshAgent_get_radius),
    ORVEX_BINDING(NavMeshAgent_set_radius),
    ORVEX_BINDING(NavMeshAgent_get_height),
    ORVEX_BINDING(NavMeshAgent_set_height),
    ORVEX_BINDING(NavMeshAgent_get_obstacleAvoidanceType),
    ORVEX_BINDING(NavMeshAgent_set_obstacleAvoidanceType),
};

}  // namespace

ORVEX_BINDING_UNIT(NavMeshAgentBindings, "NavMeshAgent", kNames, kFunctions)
