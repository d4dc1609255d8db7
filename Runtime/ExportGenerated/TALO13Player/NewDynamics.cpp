/*
 * Gives scripts access to the physics engine: each binding takes managed arguments, calls the
 * matching native object and turns the answer back into something a script can hold. Scene-wide
 * calls go through the physics manager and answer with a default when there is none, while calls
 * on one component first turn the managed self into a native reference. Hits, motors and ground
 * contacts cross over in script-side structs whose layout has to match the managed declarations.
 * At the end two parallel tables pair the managed method names with the functions by position and
 * are handed over as one binding unit.
 */
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/RaycastHitsToScriptArray.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Filters/Misc/ClothRenderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The script's hit: the native record with the collider's scripting object in place of
// the collider pointer.
struct ScriptRaycastHit {
    // The field order is part of the contract with the managed struct, because bindings write
    // through a pointer to the script's own record. With three-float vectors, point starts at byte
    // 0, normal at 12, faceID at 24, distance at 28, the barycentric pair at 32 and collider at
    // 40.
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f barycentricCoordinate;
    // This is a managed reference, not a native pointer. The single-hit queries set it to null
    // before they do anything else, so a script that looks at it after a miss does not find a
    // collider left over from an earlier query.
    MonoObject* collider;
};
// The two asserts pin the total size and the place of the last field. They hold for 4-byte and
// 8-byte pointers alike, since offset 40 is a multiple of both: the struct is then 44 or 48 bytes
// long. The order of the fields ahead of collider is not compared, so a change there has to be
// made by hand on each side.
static_assert(sizeof(ScriptRaycastHit) == sizeof(RaycastHit), "script hit mirrors the native hit");
static_assert(offsetof(ScriptRaycastHit, collider) == offsetof(RaycastHit, collider), "script hit layout");

// Shorter directions have no usable unit direction: such queries are not made at all.
const float kMinDirectionLength = 1e-5f;

// Splits a direction into a yes or no and a vector of length one. A direction of (0, 0, 2) has
// length 2 and gives (0, 0, 1); (0, 0, 0) has length 0 and is refused, which also keeps the
// division from running with a zero divisor. On refusal unit is left as it was, so callers may
// read it only after a true result.
bool UnitDirection(const Vector3f& direction, Vector3f& unit) {
    float length = Magnitude(direction);
    // The comparison includes the limit itself: a length of exactly kMinDirectionLength is refused
    // as well.
    if (length <= kMinDirectionLength) return false;
    unit = direction / length;
    return true;
}

// The pointer is fetched anew for each use and may be null, so the wrappers test it before they
// call through it. A new scene-wide binding has to do the same and pick an answer for the case
// without a manager.
PhysicsManager* Physics() { return GetPhysicsManagerPtr(); }

// Copies field by field instead of as one block, because the last field changes its kind on the
// way: a native collider goes in and its scripting object comes out. All the fields of the output
// are written, so the caller need not prepare any of them for a successful hit.
void ToScript(const RaycastHit& hit, ScriptRaycastHit& out) {
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceID = hit.faceID;
    out.distance = hit.distance;
    out.barycentricCoordinate = hit.barycentricCoordinate;
    out.collider = GetScriptingObject(hit.collider);
}

// Hands the vector over as pointer and count, which also covers an empty result, where data() may
// be null and the count is 0. The converted array does not refer to the vector, which in the
// callers may be a temporary that ends with the statement.
MonoArray* HitsToScripting(const std::vector<RaycastHit>& hits) {
    return RaycastHitsToScriptArray(hits.data(), hits.size());
}

// The answer of a list query that was not carried out. It goes through the same converter as a
// real result, so a script receives the same kind of array whether the query was skipped or simply
// found nothing.
MonoArray* NoHits() { return RaycastHitsToScriptArray(nullptr, 0); }

// Vectors travel through a pointer to the script's variable, while floats and ints are returned
// directly; the managed declarations follow the same split. The target is written on both paths:
// without a manager it receives a default-constructed vector.
void Physics_INTERNAL_get_gravity(Vector3f* gravity) {
    *gravity = Physics() ? Physics()->GetGravity() : Vector3f();
}
// Without a manager the new value is dropped. Nothing remembers it for later, so a script that
// sets gravity at such a moment has to set it again. The scene-wide setters below behave the same
// way.
void Physics_INTERNAL_set_gravity(const Vector3f* gravity) {
    if (Physics()) Physics()->SetGravity(*gravity);
}
// The scalar settings answer 0 when there is no manager. A script cannot tell that from a setting
// that really is 0.
float Physics_get_minPenetrationForPenalty() { return Physics() ? Physics()->GetMinPenetrationForPenalty() : 0.0f; }
void Physics_set_minPenetrationForPenalty(float value) {
    if (Physics()) Physics()->SetMinPenetrationForPenalty(value);
}
// Getter and setter pairs like this one hold no state here. The value lives in the manager, so a
// read after a write shows what the manager made of it, not necessarily the number the script
// passed.
float Physics_get_bounceThreshold() { return Physics() ? Physics()->GetBounceThreshold() : 0.0f; }
void Physics_set_bounceThreshold(float value) {
    if (Physics()) Physics()->SetBounceThreshold(value);
}
// This is the scene-wide setting kept by the manager. A single body has a sleepVelocity of its
// own, reached through the Rigidbody bindings; the same holds for sleepAngularVelocity,
// maxAngularVelocity and solverIterationCount.
float Physics_get_sleepVelocity() { return Physics() ? Physics()->GetSleepVelocity() : 0.0f; }
void Physics_set_sleepVelocity(float value) {
    if (Physics()) Physics()->SetSleepVelocity(value);
}
float Physics_get_sleepAngularVelocity() { return Physics() ? Physics()->GetSleepAngularVelocity() : 0.0f; }
void Physics_set_sleepAngularVelocity(float value) {
    if (Physics()) Physics()->SetSleepAngularVelocity(value);
}
float Physics_get_maxAngularVelocity() { return Physics() ? Physics()->GetMaxAngularVelocity() : 0.0f; }
void Physics_set_maxAngularVelocity(float value) {
    if (Physics()) Physics()->SetMaxAngularVelocity(value);
}
// The integer settings follow the float ones: 0 stands in for a missing manager, and the setter
// passes the number on without adjusting it.
int Physics_get_solverIterationCount() { return Physics() ? Physics()->GetSolverIterationCount() : 0; }
void Physics_set_solverIterationCount(int value) {
    if (Physics()) Physics()->SetSolverIterationCount(value);
}

// Finds a single hit along a ray and reports it through the script's record. The boolean tells
// whether the record is filled. After false only its collider has been touched, so the other
// fields still hold whatever the script had in them.
MonoBoolean Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                                   ScriptRaycastHit* hit, float distance, int layerMask) {
    // Done before the early returns so that all three ways out with false leave a null collider.
    hit->collider = nullptr;
    Vector3f unit;
    // The order matters twice: the manager test comes first so the call below cannot go through
    // null, and unit has a value only when UnitDirection returned true. A missing manager and a
    // direction that is too short look the same to the script, as a plain miss.
    if (!Physics() || !UnitDirection(*direction, unit)) return false;
    RaycastHit found;
    // The distance is passed on unscaled next to the unit direction. A script that gives direction
    // (0, 0, 2) and distance 10 therefore asks for direction (0, 0, 1) and distance 10, not 20;
    // the length of its vector does not stretch the query.
    if (!Physics()->Raycast(*origin, unit, distance, found, layerMask)) return false;
    // The result is gathered in a native record first and converted only on success, because the
    // script's record holds a managed reference where the native one holds a collider pointer.
    ToScript(found, *hit);
    return true;
}

// Same sequence as the single raycast, with a capsule given by two points and a radius in place of
// the origin. Only the direction is checked and normalised; the points and the radius go to the
// manager as they came.
MonoBoolean Physics_INTERNAL_CALL_Internal_CapsuleCast(const Vector3f* point1, const Vector3f* point2, float radius,
                                                       const Vector3f* direction, ScriptRaycastHit* hit,
                                                       float distance, int layerMask) {
    // As with the raycast, the clearing has to stay ahead of the first return, or a skipped cast
    // would leave the script's previous collider in place.
    hit->collider = nullptr;
    Vector3f unit;
    if (!Physics() || !UnitDirection(*direction, unit)) return false;
    RaycastHit found;
    if (!Physics()->CapsuleCast(*point1, *point2, radius, unit, distance, found, layerMask)) return false;
    ToScript(found, *hit);
    return true;
}

// Answers only whether something is hit. There is no record to clear or fill, which also spares
// the lookup of a scripting object, but the rules for a missing manager and a short direction are
// those of the full raycast.
MonoBoolean Physics_INTERNAL_CALL_Internal_RaycastTest(const Vector3f* origin, const Vector3f* direction,
                                                       float distance, int layerMask) {
    Vector3f unit;
    if (!Physics() || !UnitDirection(*direction, unit)) return false;
    return Physics()->RaycastTest(*origin, unit, distance, layerMask);
}

// Returns the hits as a new managed array instead of filling a record. A query that cannot be made
// still returns through the array converter, so the script sees an empty list and not a failure.
MonoArray* Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance,
                                            int layerMask) {
    Vector3f unit;
    if (!Physics() || !UnitDirection(*direction, unit)) return NoHits();
    // The vector returned by the manager is needed only until the conversion is done, so it can be
    // passed straight into the converter without a name.
    return HitsToScripting(Physics()->RaycastAll(*origin, unit, distance, layerMask));
}

// Unlike the cast queries this one has no direction to check and returns plain colliders, not hit
// records. It therefore builds its array here, one reference at a time, instead of going through
// the hit converter.
MonoArray* Physics_INTERNAL_CALL_OverlapSphere(const Vector3f* position, float radius, int layerMask) {
    // Looked up ahead of the manager test because even the empty array needs an element type; a
    // script expects an array of colliders in both cases.
    MonoClass* colliderClass = GetScriptingManager().GetCommonClasses().collider;
    if (!Physics()) return NewManagedArray(colliderClass, 0);
    // The const reference works whether the manager returns a vector by value, whose life is then
    // extended to the end of the function, or a reference to one it keeps. In the second case
    // nothing in the loop may start another query that would reuse it.
    const std::vector<Collider*>& colliders = Physics()->OverlapSphere(*position, radius, layerMask);
    // The length is fixed here from the number of colliders found, and the loop then fills that
    // many slots in the same order.
    MonoArray* array = NewManagedArray(colliderClass, static_cast<int>(colliders.size()));
    for (size_t i = 0; i < colliders.size(); ++i) {
        // References are stored through Mono's setter and not copied as raw memory, since the
        // garbage collector must learn of each reference written into an array. The block copies
        // further down are possible only because their elements hold no references.
        mono_array_setref(array, i, GetScriptingObject(colliders[i]));
    }
    return array;
}

// The list form of the capsule cast: same direction rule as the single cast, same array conversion
// as the list raycast. A change to how short directions are treated belongs in UnitDirection, so
// that the casts stay in step.
MonoArray* Physics_INTERNAL_CALL_CapsuleCastAll(const Vector3f* point1, const Vector3f* point2, float radius,
                                                const Vector3f* direction, float distance, int layerMask) {
    Vector3f unit;
    if (!Physics() || !UnitDirection(*direction, unit)) return NoHits();
    return HitsToScripting(Physics()->CapsuleCastAll(*point1, *point2, radius, unit, distance, layerMask));
}

// The short-circuit keeps the call from going through a null manager and turns that case into
// false, meaning that nothing overlaps. No direction is involved, so there is no length check.
MonoBoolean Physics_INTERNAL_CALL_CheckSphere(const Vector3f* position, float radius, int layerMask) {
    return Physics() && Physics()->CheckSphere(*position, radius, layerMask);
}

// Follows the sphere check, with the two ends and the radius passed on unchanged.
MonoBoolean Physics_INTERNAL_CALL_CheckCapsule(const Vector3f* start, const Vector3f* end, float radius,
                                               int layerMask) {
    return Physics() && Physics()->CheckCapsule(*start, *end, radius, layerMask);
}

// Kept for old scripts; the kit has no such setting.
float Physics_get_penetrationPenaltyForce() { return 0.0f; }
// The parameter has no name because the value is discarded. A script that sets 5 and reads the
// property back gets 0. The pair still needs its entries in both tables, as the names remain part
// of what scripts can call.
void Physics_set_penetrationPenaltyForce(float) {}

// Both colliders are resolved before the manager is looked at, so a bad argument raises even when
// there is no manager to carry out the request. As the conversions are separate statements,
// collider1 is the one reported when neither is usable.
void Physics_IgnoreCollision(MonoObject* collider1, MonoObject* collider2, MonoBoolean ignore) {
    Collider& first = ScriptingObjectToNativeOrRaise<Collider>(collider1);
    Collider& second = ScriptingObjectToNativeOrRaise<Collider>(collider2);
    // ManagedBool turns the script's boolean, a byte in Mono, into a native bool. The setters
    // apply it to values that come in; results going the other way convert without help.
    if (Physics()) Physics()->IgnoreCollision(&first, &second, ManagedBool(ignore));
}

// The layers are plain numbers, so there is nothing to resolve and nothing that raises here.
// Without a manager the request is lost, as with the settings above.
void Physics_IgnoreLayerCollision(int layer1, int layer2, MonoBoolean ignore) {
    if (Physics()) Physics()->IgnoreLayerCollision(layer1, layer2, ManagedBool(ignore));
}

// Without a manager the answer is false, that is, the pair of layers is reported as not ignored.
MonoBoolean Physics_GetIgnoreLayerCollision(int layer1, int layer2) {
    return Physics() && Physics()->GetIgnoreLayerCollision(layer1, layer2);
}

// Works out a texture coordinate from the parts of a hit the script hands back, so it takes no
// self and does not need the physics manager.
Vector2f RaycastHit_INTERNAL_CALL_CalculateRaycastTexCoord(MonoObject* collider, const Vector2f* uv,
                                                           const Vector3f* point, int face, int textureCoord) {
    // The collider is converted with the form that does not raise, and the resulting pointer is
    // passed on as it comes. The script's int face becomes the unsigned type that hit records use
    // for faceID: 7 stays 7, while -1 turns into 4294967295.
    return RaycastHit::CalculateRaycastTexCoord(ScriptingObjectToNative<Collider>(collider), *uv, *point,
                                                static_cast<uint32_t>(face), textureCoord);
}

// Shared entry for the Rigidbody bindings. It yields a reference, so the wrappers need no null
// test of their own: an object without a native body raises at this point and the rest of the
// wrapper does not run.
Rigidbody& Body(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Rigidbody>(self); }

// The target is assigned only after Body has succeeded. If self cannot be resolved, the script's
// variable keeps its old value.
void Rigidbody_INTERNAL_get_velocity(MonoObject* self, Vector3f* value) { *value = Body(self).GetVelocity(); }
void Rigidbody_INTERNAL_set_velocity(MonoObject* self, const Vector3f* value) { Body(self).SetVelocity(*value); }
void Rigidbody_INTERNAL_get_angularVelocity(MonoObject* self, Vector3f* value) {
    *value = Body(self).GetAngularVelocity();
}
// The setters take vectors by const pointer and copy the value into the call, so the script's
// variable is free again once the binding returns.
void Rigidbody_INTERNAL_set_angularVelocity(MonoObject* self, const Vector3f* value) {
    Body(self).SetAngularVelocity(*value);
}
// Scalar properties use the return value directly and have no INTERNAL_ prefix in their names. The
// prefix goes with the pointer-passing form, and the name in the table must carry it in exactly
// the same way.
float Rigidbody_get_drag(MonoObject* self) { return Body(self).GetDrag(); }
void Rigidbody_set_drag(MonoObject* self, float value) { Body(self).SetDrag(value); }
float Rigidbody_get_angularDrag(MonoObject* self) { return Body(self).GetAngularDrag(); }
void Rigidbody_set_angularDrag(MonoObject* self, float value) { Body(self).SetAngularDrag(value); }
float Rigidbody_get_mass(MonoObject* self) { return Body(self).GetMass(); }
void Rigidbody_set_mass(MonoObject* self, float value) { Body(self).SetMass(value); }
// Density is write-only: there is no getter for it among the bindings. A script that wants to see
// a result has to read the mass.
void Rigidbody_INTERNAL_CALL_SetDensity(MonoObject* self, float density) { Body(self).SetDensity(density); }
MonoBoolean Rigidbody_get_useGravity(MonoObject* self) { return Body(self).GetUseGravity(); }
// Flags come in as Mono booleans and are converted before they reach the body, while the getter
// next to it relies on the implicit conversion from bool.
void Rigidbody_set_useGravity(MonoObject* self, MonoBoolean value) { Body(self).SetUseGravity(ManagedBool(value)); }
MonoBoolean Rigidbody_get_isKinematic(MonoObject* self) { return Body(self).IsKinematic(); }
void Rigidbody_set_isKinematic(MonoObject* self, MonoBoolean value) { Body(self).SetIsKinematic(ManagedBool(value)); }
// freezeRotation and constraints are two separate properties on the script side and reach the body
// through separate calls. How they influence each other is decided in Rigidbody, not here.
MonoBoolean Rigidbody_get_freezeRotation(MonoObject* self) { return Body(self).GetFreezeRotation(); }
void Rigidbody_set_freezeRotation(MonoObject* self, MonoBoolean value) {
    Body(self).SetFreezeRotation(ManagedBool(value));
}
// Enumerations cross as plain ints in both directions. The managed enum and the native values
// therefore have to agree number for number, since nothing here translates or checks them.
int Rigidbody_get_constraints(MonoObject* self) { return Body(self).GetConstraints(); }
void Rigidbody_set_constraints(MonoObject* self, int value) { Body(self).SetConstraints(value); }
int Rigidbody_get_collisionDetectionMode(MonoObject* self) { return Body(self).GetCollisionDetectionMode(); }
void Rigidbody_set_collisionDetectionMode(MonoObject* self, int value) { Body(self).SetCollisionDetectionMode(value); }
// The force is passed as a vector and the mode as the number of the managed enum. The four plain
// force and torque bindings differ only in the native method they name, which makes that name the
// thing to check when one is copied.
void Rigidbody_INTERNAL_CALL_AddForce(MonoObject* self, const Vector3f* force, int mode) {
    Body(self).AddForce(*force, mode);
}
void Rigidbody_INTERNAL_CALL_AddRelativeForce(MonoObject* self, const Vector3f* force, int mode) {
    Body(self).AddRelativeForce(*force, mode);
}
void Rigidbody_INTERNAL_CALL_AddTorque(MonoObject* self, const Vector3f* torque, int mode) {
    Body(self).AddTorque(*torque, mode);
}
void Rigidbody_INTERNAL_CALL_AddRelativeTorque(MonoObject* self, const Vector3f* torque, int mode) {
    Body(self).AddRelativeTorque(*torque, mode);
}
// Force and position have the same type, so the compiler would accept them the other way round.
// The order here, force first and then position, has to match both the managed declaration and the
// native method.
void Rigidbody_INTERNAL_CALL_AddForceAtPosition(MonoObject* self, const Vector3f* force, const Vector3f* position,
                                                int mode) {
    Body(self).AddForceAtPosition(*force, *position, mode);
}
// The force is a single number here because the direction is to come from the position, not from
// the caller. Three floats in the list, force, radius and upwardsModifier, can be swapped without
// a compile error, so their order needs care.
void Rigidbody_INTERNAL_CALL_AddExplosionForce(MonoObject* self, float force, const Vector3f* position, float radius,
                                               float upwardsModifier, int mode) {
    Body(self).AddExplosionForce(force, *position, radius, upwardsModifier, mode);
}
// This and the two velocity queries below return the vector by value instead of writing through a
// pointer. The managed declarations have to expect that form; changing one side alone would break
// the calling convention without any message from the compiler.
Vector3f Rigidbody_INTERNAL_CALL_ClosestPointOnBounds(MonoObject* self, const Vector3f* position) {
    return Body(self).ClosestPointOnBounds(*position);
}
// The point is handed over exactly as the script gave it. The relative variant and the plain one
// below share a signature and differ only in the body method that interprets the point.
Vector3f Rigidbody_INTERNAL_CALL_GetRelativePointVelocity(MonoObject* self, const Vector3f* point) {
    return Body(self).GetRelativePointVelocity(*point);
}
Vector3f Rigidbody_INTERNAL_CALL_GetPointVelocity(MonoObject* self, const Vector3f* point) {
    return Body(self).GetPointVelocity(*point);
}
// The centre of mass can be read and written in this form, while the world-space variant below can
// only be read.
void Rigidbody_INTERNAL_get_centerOfMass(MonoObject* self, Vector3f* value) { *value = Body(self).GetCenterOfMass(); }
void Rigidbody_INTERNAL_set_centerOfMass(MonoObject* self, const Vector3f* value) {
    Body(self).SetCenterOfMass(*value);
}
// Has no matching setter. A script moves the centre of mass through centerOfMass and sees the
// effect here.
void Rigidbody_INTERNAL_get_worldCenterOfMass(MonoObject* self, Vector3f* value) {
    *value = Body(self).GetWorldCenterOfMass();
}
// The inertia tensor is exposed in two parts, a rotation and a vector. They are set by separate
// calls, so a script that replaces both passes through a moment in which one part is new and the
// other is old.
void Rigidbody_INTERNAL_get_inertiaTensorRotation(MonoObject* self, Quaternionf* value) {
    *value = Body(self).GetInertiaTensorRotation();
}
void Rigidbody_INTERNAL_set_inertiaTensorRotation(MonoObject* self, const Quaternionf* value) {
    Body(self).SetInertiaTensorRotation(*value);
}
void Rigidbody_INTERNAL_get_inertiaTensor(MonoObject* self, Vector3f* value) { *value = Body(self).GetInertiaTensor(); }
void Rigidbody_INTERNAL_set_inertiaTensor(MonoObject* self, const Vector3f* value) {
    Body(self).SetInertiaTensor(*value);
}
// The switch of this one body. The character controller has a property of the same name that goes
// to a different native class.
MonoBoolean Rigidbody_get_detectCollisions(MonoObject* self) { return Body(self).GetDetectCollisions(); }
void Rigidbody_set_detectCollisions(MonoObject* self, MonoBoolean value) {
    Body(self).SetDetectCollisions(ManagedBool(value));
}
MonoBoolean Rigidbody_get_useConeFriction(MonoObject* self) { return Body(self).GetUseConeFriction(); }
void Rigidbody_set_useConeFriction(MonoObject* self, MonoBoolean value) {
    Body(self).SetUseConeFriction(ManagedBool(value));
}
// Reads the position from the body itself, not from the object's transform. The matching setter
// also talks to the body.
void Rigidbody_INTERNAL_get_position(MonoObject* self, Vector3f* value) { *value = Body(self).GetPosition(); }
void Rigidbody_INTERNAL_set_position(MonoObject* self, const Vector3f* value) { Body(self).SetPosition(*value); }
void Rigidbody_INTERNAL_get_rotation(MonoObject* self, Quaternionf* value) { *value = Body(self).GetRotation(); }
void Rigidbody_INTERNAL_set_rotation(MonoObject* self, const Quaternionf* value) { Body(self).SetRotation(*value); }
// Kept apart from set_position because it reaches a different method of the body. The two must not
// be folded into one, even though their parameters are the same.
void Rigidbody_INTERNAL_CALL_MovePosition(MonoObject* self, const Vector3f* position) {
    Body(self).MovePosition(*position);
}
void Rigidbody_INTERNAL_CALL_MoveRotation(MonoObject* self, const Quaternionf* rotation) {
    Body(self).MoveRotation(*rotation);
}
// Another enumeration carried as an int, with the same need for matching numbers on both sides.
int Rigidbody_get_interpolation(MonoObject* self) { return Body(self).GetInterpolation(); }
void Rigidbody_set_interpolation(MonoObject* self, int value) { Body(self).SetInterpolation(value); }
// Sleep, IsSleeping and WakeUp carry the INTERNAL_CALL_ prefix although they pass no vectors. The
// prefix is part of the name under which the script looks them up and cannot be dropped for
// neatness.
void Rigidbody_INTERNAL_CALL_Sleep(MonoObject* self) { Body(self).Sleep(); }
MonoBoolean Rigidbody_INTERNAL_CALL_IsSleeping(MonoObject* self) { return Body(self).IsSleeping(); }
void Rigidbody_INTERNAL_CALL_WakeUp(MonoObject* self) { Body(self).WakeUp(); }
// These limits belong to one body. The Physics bindings with the same property names change the
// manager's values instead, and nothing here copies from one to the other.
int Rigidbody_get_solverIterationCount(MonoObject* self) { return Body(self).GetSolverIterationCount(); }
void Rigidbody_set_solverIterationCount(MonoObject* self, int value) { Body(self).SetSolverIterationCount(value); }
float Rigidbody_get_sleepVelocity(MonoObject* self) { return Body(self).GetSleepVelocity(); }
void Rigidbody_set_sleepVelocity(MonoObject* self, float value) { Body(self).SetSleepVelocity(value); }
float Rigidbody_get_sleepAngularVelocity(MonoObject* self) { return Body(self).GetSleepAngularVelocity(); }
void Rigidbody_set_sleepAngularVelocity(MonoObject* self, float value) { Body(self).SetSleepAngularVelocity(value); }
float Rigidbody_get_maxAngularVelocity(MonoObject* self) { return Body(self).GetMaxAngularVelocity(); }
void Rigidbody_set_maxAngularVelocity(MonoObject* self, float value) { Body(self).SetMaxAngularVelocity(value); }

// A short direction answers before self is looked at, as the scene queries do.
MonoBoolean Rigidbody_INTERNAL_CALL_SweepTest(MonoObject* self, const Vector3f* direction, ScriptRaycastHit* hit,
                                              float distance) {
    // Placed ahead of both the direction test and the lookup of the body, so the collider is null
    // after a short direction, after a sweep without a hit and also when resolving self raises.
    hit->collider = nullptr;
    Vector3f unit;
    if (!UnitDirection(*direction, unit)) return false;
    RaycastHit found;
    // The body is resolved only here. An unusable self together with a usable direction raises,
    // whereas the same self with direction (0, 0, 0) has already returned false.
    if (!Body(self).SweepTest(unit, distance, found)) return false;
    ToScript(found, *hit);
    return true;
}
// The list form keeps the same order: a short direction gives the empty array without touching
// self, and only a real sweep needs the body.
MonoArray* Rigidbody_INTERNAL_CALL_SweepTestAll(MonoObject* self, const Vector3f* direction, float distance) {
    Vector3f unit;
    if (!UnitDirection(*direction, unit)) return NoHits();
    return HitsToScripting(Body(self).SweepTestAll(unit, distance));
}

// Counterpart of Body for the constant force component. The bindings below go straight to its
// fields instead of calling accessors, so an assignment has no further effect at that moment; the
// component must pick up the value when it next reads the field.
ConstantForce& Force(MonoObject* self) { return ScriptingObjectToNativeOrRaise<ConstantForce>(self); }

void ConstantForce_INTERNAL_get_force(MonoObject* self, Vector3f* value) { *value = Force(self).m_Force; }
// The right-hand side copies the vector, so the component does not hold on to the script's memory.
void ConstantForce_INTERNAL_set_force(MonoObject* self, const Vector3f* value) { Force(self).m_Force = *value; }
void ConstantForce_INTERNAL_get_relativeForce(MonoObject* self, Vector3f* value) {
    *value = Force(self).m_RelativeForce;
}
// Force and torque each exist in a plain and a relative version, stored in four independent
// fields. Setting one leaves the other three as they are.
void ConstantForce_INTERNAL_set_relativeForce(MonoObject* self, const Vector3f* value) {
    Force(self).m_RelativeForce = *value;
}
void ConstantForce_INTERNAL_get_torque(MonoObject* self, Vector3f* value) { *value = Force(self).m_Torque; }
void ConstantForce_INTERNAL_set_torque(MonoObject* self, const Vector3f* value) { Force(self).m_Torque = *value; }
void ConstantForce_INTERNAL_get_relativeTorque(MonoObject* self, Vector3f* value) {
    *value = Force(self).m_RelativeTorque;
}
void ConstantForce_INTERNAL_set_relativeTorque(MonoObject* self, const Vector3f* value) {
    Force(self).m_RelativeTorque = *value;
}

// The general form of Body and Force for the remaining classes. T cannot be deduced from a
// MonoObject pointer, so each call names it, and it has to be the class in the binding's own name:
// several classes share members such as GetCenter or GetRadius, and a wrong T would still compile.
template <class T>
T& Self(MonoObject* self) {
    return ScriptingObjectToNativeOrRaise<T>(self);
}

// Builds a reference from the wrapper's instance ID instead of from a native pointer. A null
// argument becomes ID 0, the reference to nothing, which is how a script takes the material away
// from a collider.
PPtr<PhysicMaterial> MaterialReference(MonoObject* material) {
    return PPtr<PhysicMaterial>(material ? GetInstanceIDFromScriptingWrapper(material) : 0);
}

// The enabled flag and the trigger flag work on the Collider base, so one pair of bindings serves
// the box, sphere, capsule and other shapes.
MonoBoolean Collider_get_enabled(MonoObject* self) { return Self<Collider>(self).GetEnabled(); }
void Collider_set_enabled(MonoObject* self, MonoBoolean value) { Self<Collider>(self).SetEnabled(ManagedBool(value)); }
// The body comes back as a native pointer and is turned into its scripting object, so the script
// receives the same kind of reference it would get from the body itself.
MonoObject* Collider_get_attachedRigidbody(MonoObject* self) {
    return GetScriptingObject(Self<Collider>(self).GetAttachedRigidbody());
}
MonoBoolean Collider_get_isTrigger(MonoObject* self) { return Self<Collider>(self).GetIsTrigger(); }
void Collider_set_isTrigger(MonoObject* self, MonoBoolean value) { Self<Collider>(self).SetIsTrigger(ManagedBool(value)); }

// The collider's own copy, made on first read and kept as its material from then on.
MonoObject* Collider_get_material(MonoObject* self) {
    Collider& collider = Self<Collider>(self);
    // Remembered before the instance is requested, because the comparison below needs to know
    // which material the collider had when the call began.
    PhysicMaterial* shared = collider.GetSharedMaterial().Resolve();
    PhysicMaterial* copy = collider.GetMaterialInstance();
    // This getter can change the collider. If the collider used material A and the instance is a
    // new copy B, B is stored in its place; if the instance is the very object already in use, the
    // pointers are equal and the collider is left alone. The comparison is by identity, so two
    // materials with equal settings still count as different.
    if (copy != shared) collider.SetMaterial(PPtr<PhysicMaterial>(copy));
    return GetScriptingObject(copy);
}
// Assigning does not make a copy. The given material itself is stored, exactly as
// set_sharedMaterial does; the difference between the two properties shows only when they are
// read.
void Collider_set_material(MonoObject* self, MonoObject* material) {
    Self<Collider>(self).SetMaterial(MaterialReference(material));
}
Vector3f Collider_INTERNAL_CALL_ClosestPointOnBounds(MonoObject* self, const Vector3f* position) {
    return Self<Collider>(self).ClosestPointOnBounds(*position);
}
// Returns the material the collider refers to without making an instance. Changes a script makes
// to it are seen by other colliders that use the same material, which is the reason to prefer this
// getter for mere inspection.
MonoObject* Collider_get_sharedMaterial(MonoObject* self) {
    return GetScriptingObject(Self<Collider>(self).GetSharedMaterial().Resolve());
}
// Goes through the same native setter as set_material. Both are needed because the script side
// declares two properties.
void Collider_set_sharedMaterial(MonoObject* self, MonoObject* material) {
    Self<Collider>(self).SetMaterial(MaterialReference(material));
}
// The whole box is written into the script's variable at once, so the managed bounds struct must
// have the same fields in the same order as the native AABB.
void Collider_INTERNAL_get_bounds(MonoObject* self, AABB* bounds) { *bounds = Self<Collider>(self).GetBounds(); }

// Received by pointer from the script, so the order of the two vectors is fixed by the managed
// ray: origin first, direction right behind it. No assert covers this struct.
struct ScriptRay {
    Vector3f origin;
    Vector3f direction;
};

// The ray goes to this collider's shape as the script gave it; a hit names self itself.
MonoBoolean Collider_INTERNAL_CALL_Internal_Raycast(MonoObject* self, const ScriptRay* ray, ScriptRaycastHit* hit,
                                                    float distance) {
    // Cleared before self is resolved, in line with the scene queries, so neither a miss nor a
    // raise leaves an old collider in the record.
    hit->collider = nullptr;
    RaycastHit found;
    // UnitDirection is left out here. A direction of (0, 0, 2) arrives at the shape with its
    // length of 2, and a zero direction is passed on as well, which makes this query differ from
    // the scene raycast for the same input.
    if (!Self<Collider>(self).Raycast(ray->origin, ray->direction, distance, found)) return false;
    ToScript(found, *hit);
    // Has to follow ToScript, which writes the collider field too. The object the script called is
    // put there whatever the native record named, so the script can compare the hit with its own
    // reference.
    hit->collider = self;
    return true;
}

// The box, sphere, capsule, ray and wheel shapes each have their own centre bindings, since the
// property is reached through the concrete class and not through Collider.
void BoxCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value) { *value = Self<BoxCollider>(self).GetCenter(); }
void BoxCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) { Self<BoxCollider>(self).SetCenter(*value); }
// The size crosses as a whole vector. To change one side of the box a script reads the vector,
// edits it and writes it back.
void BoxCollider_INTERNAL_get_size(MonoObject* self, Vector3f* value) { *value = Self<BoxCollider>(self).GetSize(); }
void BoxCollider_INTERNAL_set_size(MonoObject* self, const Vector3f* value) { Self<BoxCollider>(self).SetSize(*value); }

// Same pattern as the box, with the sphere class as the template argument. The class prefix in the
// function name is what keeps these otherwise equal names apart.
void SphereCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value) {
    *value = Self<SphereCollider>(self).GetCenter();
}
void SphereCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) {
    Self<SphereCollider>(self).SetCenter(*value);
}
// The number goes on to the shape as given; no lower bound is applied at this level.
float SphereCollider_get_radius(MonoObject* self) { return Self<SphereCollider>(self).GetRadius(); }
void SphereCollider_set_radius(MonoObject* self, float value) { Self<SphereCollider>(self).SetRadius(value); }

// The collider stores a reference to the mesh, which has to be resolved to an object before the
// script can be given one.
MonoObject* MeshCollider_get_sharedMesh(MonoObject* self) {
    return GetScriptingObject(Self<MeshCollider>(self).GetSharedMesh().Resolve());
}
// Uses the same route as materials: the wrapper's instance ID, or 0 when the script assigns null
// to remove the mesh.
void MeshCollider_set_sharedMesh(MonoObject* self, MonoObject* mesh) {
    Self<MeshCollider>(self).SetSharedMesh(PPtr<Mesh>(mesh ? GetInstanceIDFromScriptingWrapper(mesh) : 0));
}
// Each flag of the mesh shape is set by its own call. A script that changes the mesh and the flags
// together therefore makes several separate changes to the collider.
MonoBoolean MeshCollider_get_convex(MonoObject* self) { return Self<MeshCollider>(self).GetConvex(); }
void MeshCollider_set_convex(MonoObject* self, MonoBoolean value) { Self<MeshCollider>(self).SetConvex(ManagedBool(value)); }
MonoBoolean MeshCollider_get_smoothSphereCollisions(MonoObject* self) {
    return Self<MeshCollider>(self).GetSmoothSphereCollisions();
}
void MeshCollider_set_smoothSphereCollisions(MonoObject* self, MonoBoolean value) {
    Self<MeshCollider>(self).SetSmoothSphereCollisions(ManagedBool(value));
}

// The capsule is described by centre, radius, height and an axis number, each set independently of
// the rest. No relation between radius and height is enforced here.
void CapsuleCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value) {
    *value = Self<CapsuleCollider>(self).GetCenter();
}
void CapsuleCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) {
    Self<CapsuleCollider>(self).SetCenter(*value);
}
float CapsuleCollider_get_radius(MonoObject* self) { return Self<CapsuleCollider>(self).GetRadius(); }
void CapsuleCollider_set_radius(MonoObject* self, float value) { Self<CapsuleCollider>(self).SetRadius(value); }
float CapsuleCollider_get_height(MonoObject* self) { return Self<CapsuleCollider>(self).GetHeight(); }
void CapsuleCollider_set_height(MonoObject* self, float value) { Self<CapsuleCollider>(self).SetHeight(value); }
// The axis is passed as a bare int in both directions, so the numbering is whatever
// CapsuleCollider uses and scripts have to follow it.
int CapsuleCollider_get_direction(MonoObject* self) { return Self<CapsuleCollider>(self).GetDirection(); }
void CapsuleCollider_set_direction(MonoObject* self, int value) { Self<CapsuleCollider>(self).SetDirection(value); }

// This component is configured by a centre and a length. It should not be confused with the
// raycast queries above, which use no component of their own.
void RaycastCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value) {
    *value = Self<RaycastCollider>(self).GetCenter();
}
void RaycastCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) {
    Self<RaycastCollider>(self).SetCenter(*value);
}
float RaycastCollider_get_length(MonoObject* self) { return Self<RaycastCollider>(self).GetLength(); }
void RaycastCollider_set_length(MonoObject* self, float value) { Self<RaycastCollider>(self).SetLength(value); }

// The script's ground hit: the engine record with the collider's scripting object.
struct ScriptWheelHit {
    // Written through the script's pointer, so order and types have to match the managed struct.
    // Four vectors of 12 bytes and three floats take up 60 bytes, and the collider reference
    // follows them.
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force;
    float forwardSlip;
    float sidewaysSlip;
    // As in the ray hit, this is the managed object and not the native collider. With 4-byte
    // pointers it sits at offset 60; with 8-byte pointers the compiler adds 4 bytes of padding and
    // it sits at 64.
    MonoObject* collider;
};
static_assert(sizeof(ScriptWheelHit) == sizeof(WheelHit), "script ground hit mirrors the engine's");
// Together with the size check this catches a field added to or removed from one of the two
// records. Two fields of the same type that trade places would pass both checks, so the order
// needs a look whenever WheelHit changes.
static_assert(offsetof(ScriptWheelHit, collider) == offsetof(WheelHit, collider), "script ground hit layout");

// Short name for the lookup the wheel bindings share. An object without a native wheel raises
// here, before any value is read or written.
WheelCollider& Wheel(MonoObject* self) { return Self<WheelCollider>(self); }

void WheelCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value) { *value = Wheel(self).GetCenter(); }
void WheelCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) { Wheel(self).SetCenter(*value); }
float WheelCollider_get_radius(MonoObject* self) { return Wheel(self).GetRadius(); }
void WheelCollider_set_radius(MonoObject* self, float value) { Wheel(self).SetRadius(value); }
float WheelCollider_get_suspensionDistance(MonoObject* self) { return Wheel(self).GetSuspensionDistance(); }
void WheelCollider_set_suspensionDistance(MonoObject* self, float value) { Wheel(self).SetSuspensionDistance(value); }
// The spring struct is copied as a whole, and the script's type must mirror JointSpring. The hinge
// joint uses the same struct for its own spring, so a change to it affects both groups of
// bindings.
void WheelCollider_INTERNAL_get_suspensionSpring(MonoObject* self, JointSpring* value) {
    *value = Wheel(self).GetSuspensionSpring();
}
// Replaces all the spring values together. A script that wants to alter one of them has to start
// from the current struct, or the others are overwritten with whatever its variable holds.
void WheelCollider_INTERNAL_set_suspensionSpring(MonoObject* self, const JointSpring* value) {
    Wheel(self).SetSuspensionSpring(*value);
}
float WheelCollider_get_mass(MonoObject* self) { return Wheel(self).GetMass(); }
void WheelCollider_set_mass(MonoObject* self, float value) { Wheel(self).SetMass(value); }
// Forward and sideways friction use the same curve type and differ only in the native accessor.
// The compiler cannot notice if the two are mixed up.
void WheelCollider_INTERNAL_get_forwardFriction(MonoObject* self, WheelFrictionCurve* value) {
    *value = Wheel(self).GetForwardFriction();
}
void WheelCollider_INTERNAL_set_forwardFriction(MonoObject* self, const WheelFrictionCurve* value) {
    Wheel(self).SetForwardFriction(*value);
}
void WheelCollider_INTERNAL_get_sidewaysFriction(MonoObject* self, WheelFrictionCurve* value) {
    *value = Wheel(self).GetSidewaysFriction();
}
void WheelCollider_INTERNAL_set_sidewaysFriction(MonoObject* self, const WheelFrictionCurve* value) {
    Wheel(self).SetSidewaysFriction(*value);
}
// Motor torque, brake torque and steering angle are independent inputs. Setting one does not reset
// the others in these wrappers, so a script that stops driving has to clear the motor torque
// itself.
float WheelCollider_get_motorTorque(MonoObject* self) { return Wheel(self).GetMotorTorque(); }
void WheelCollider_set_motorTorque(MonoObject* self, float value) { Wheel(self).SetMotorTorque(value); }
float WheelCollider_get_brakeTorque(MonoObject* self) { return Wheel(self).GetBrakeTorque(); }
void WheelCollider_set_brakeTorque(MonoObject* self, float value) { Wheel(self).SetBrakeTorque(value); }
float WheelCollider_get_steerAngle(MonoObject* self) { return Wheel(self).GetSteerAngle(); }
void WheelCollider_set_steerAngle(MonoObject* self, float value) { Wheel(self).SetSteerAngle(value); }
MonoBoolean WheelCollider_get_isGrounded(MonoObject* self) { return Wheel(self).IsGrounded(); }
// Reports what the wheel stands on. When there is no contact the function returns false and leaves
// the script's record entirely as it was, including the collider; the ray queries in contrast null
// that field first. The record may be used only after a true result.
MonoBoolean WheelCollider_GetGroundHit(MonoObject* self, ScriptWheelHit* hit) {
    WheelHit found;
    if (!Wheel(self).GetGroundHit(found)) return false;
    // Copied one by one because the last field changes from a native collider to a scripting
    // object. A field added to ScriptWheelHit needs a line here, or the script would read stale
    // data after a successful call.
    hit->point = found.point;
    hit->normal = found.normal;
    hit->forwardDir = found.forwardDir;
    hit->sidewaysDir = found.sidewaysDir;
    hit->force = found.force;
    hit->forwardSlip = found.forwardSlip;
    hit->sidewaysSlip = found.sidewaysSlip;
    hit->collider = GetScriptingObject(found.collider);
    return true;
}
// Read-only, as is isGrounded: these two report the state of the wheel, and there is no setter for
// either in the tables.
float WheelCollider_get_rpm(MonoObject* self) { return Wheel(self).GetRPM(); }

// The connected body is held as a reference that is resolved on each read, so the binding keeps no
// pointer between calls.
MonoObject* Joint_get_connectedBody(MonoObject* self) {
    return GetScriptingObject(Self<Joint>(self).GetConnectedBody().Resolve());
}
// Assigning null gives the reference ID 0, which disconnects the joint from a named body. Unlike
// self, the body argument does not pass through the raising conversion.
void Joint_set_connectedBody(MonoObject* self, MonoObject* body) {
    Self<Joint>(self).SetConnectedBody(PPtr<Rigidbody>(body ? GetInstanceIDFromScriptingWrapper(body) : 0));
}
// These members belong to the common Joint base. Hinge, spring, character and configurable joints
// are served by the same bindings, so the template argument is Joint and not one of the derived
// classes.
void Joint_INTERNAL_get_axis(MonoObject* self, Vector3f* value) { *value = Self<Joint>(self).GetAxis(); }
void Joint_INTERNAL_set_axis(MonoObject* self, const Vector3f* value) { Self<Joint>(self).SetAxis(*value); }
void Joint_INTERNAL_get_anchor(MonoObject* self, Vector3f* value) { *value = Self<Joint>(self).GetAnchor(); }
void Joint_INTERNAL_set_anchor(MonoObject* self, const Vector3f* value) { Self<Joint>(self).SetAnchor(*value); }
// Force and torque limits are two separate thresholds with a pair of accessors each; the numbers
// pass through unchanged.
float Joint_get_breakForce(MonoObject* self) { return Self<Joint>(self).GetBreakForce(); }
void Joint_set_breakForce(MonoObject* self, float value) { Self<Joint>(self).SetBreakForce(value); }
float Joint_get_breakTorque(MonoObject* self) { return Self<Joint>(self).GetBreakTorque(); }
void Joint_set_breakTorque(MonoObject* self, float value) { Self<Joint>(self).SetBreakTorque(value); }
// The script's motor keeps freeSpin in 16 bits.
struct ScriptJointMotor {
    float targetVelocity;
    float force;
    // Narrower than the native member, which is why the motor cannot be copied as one block the
    // way limits and springs are. The struct holds 10 bytes of data and is padded to 12 by its
    // float alignment.
    int16_t freeSpin;
};

void HingeJoint_INTERNAL_get_motor(MonoObject* self, ScriptJointMotor* value) {
    // Bound by const reference because the motor is only read; the three values are then copied
    // one at a time into the narrower script struct.
    const JointMotor& motor = Self<HingeJoint>(self).GetMotor();
    value->targetVelocity = motor.targetVelocity;
    value->force = motor.force;
    // Only the low 16 bits survive: 1 stays 1, and 0x10001 also reads as 1. The mask makes the cut
    // explicit ahead of the narrowing cast.
    value->freeSpin = static_cast<int16_t>(motor.freeSpin & 0xFFFF);
}
// The way back builds a complete native motor before anything is handed to the joint, so self is
// resolved last and the joint receives all three values in one call. A script that wants to change
// only the force must read the motor first.
void HingeJoint_INTERNAL_set_motor(MonoObject* self, const ScriptJointMotor* value) {
    JointMotor motor;
    motor.targetVelocity = value->targetVelocity;
    motor.force = value->force;
    // Widening from 16 bits loses nothing, so a value written here and read back through get_motor
    // comes out the same.
    motor.freeSpin = value->freeSpin;
    Self<HingeJoint>(self).SetMotor(motor);
}
// Limits and spring have the same layout on both sides and are assigned whole, without the detour
// the motor needs.
void HingeJoint_INTERNAL_get_limits(MonoObject* self, JointLimits* value) { *value = Self<HingeJoint>(self).GetLimits(); }
void HingeJoint_INTERNAL_set_limits(MonoObject* self, const JointLimits* value) { Self<HingeJoint>(self).SetLimits(*value); }
void HingeJoint_INTERNAL_get_spring(MonoObject* self, JointSpring* value) { *value = Self<HingeJoint>(self).GetSpring(); }
void HingeJoint_INTERNAL_set_spring(MonoObject* self, const JointSpring* value) { Self<HingeJoint>(self).SetSpring(*value); }
// The motor, the limits and the spring each have their values in one property and their on/off
// switch in another. The value setters above do not call the switches, so a script deals with
// both.
MonoBoolean HingeJoint_get_useMotor(MonoObject* self) { return Self<HingeJoint>(self).GetUseMotor(); }
void HingeJoint_set_useMotor(MonoObject* self, MonoBoolean value) { Self<HingeJoint>(self).SetUseMotor(ManagedBool(value)); }
MonoBoolean HingeJoint_get_useLimits(MonoObject* self) { return Self<HingeJoint>(self).GetUseLimits(); }
void HingeJoint_set_useLimits(MonoObject* self, MonoBoolean value) { Self<HingeJoint>(self).SetUseLimits(ManagedBool(value)); }
MonoBoolean HingeJoint_get_useSpring(MonoObject* self) { return Self<HingeJoint>(self).GetUseSpring(); }
void HingeJoint_set_useSpring(MonoObject* self, MonoBoolean value) { Self<HingeJoint>(self).SetUseSpring(ManagedBool(value)); }
// Velocity and angle are measurements and have no setters.
float HingeJoint_get_velocity(MonoObject* self) { return Self<HingeJoint>(self).GetVelocity(); }
float HingeJoint_get_angle(MonoObject* self) { return Self<HingeJoint>(self).GetAngle(); }
// Here spring is a single float, whereas the hinge property of the same name is a JointSpring
// struct. The INTERNAL_ prefix on the hinge version marks that difference.
float SpringJoint_get_spring(MonoObject* self) { return Self<SpringJoint>(self).GetSpring(); }
void SpringJoint_set_spring(MonoObject* self, float value) { Self<SpringJoint>(self).SetSpring(value); }
float SpringJoint_get_damper(MonoObject* self) { return Self<SpringJoint>(self).GetDamper(); }
void SpringJoint_set_damper(MonoObject* self, float value) { Self<SpringJoint>(self).SetDamper(value); }
// The two distances are set by separate calls and not compared with each other here. A script that
// moves both goes through a state with one old and one new bound.
float SpringJoint_get_minDistance(MonoObject* self) { return Self<SpringJoint>(self).GetMinDistance(); }
void SpringJoint_set_minDistance(MonoObject* self, float value) { Self<SpringJoint>(self).SetMinDistance(value); }
float SpringJoint_get_maxDistance(MonoObject* self) { return Self<SpringJoint>(self).GetMaxDistance(); }
void SpringJoint_set_maxDistance(MonoObject* self, float value) { Self<SpringJoint>(self).SetMaxDistance(value); }
// The main axis comes from the Joint bindings; only the additional swing axis is specific to this
// class.
void CharacterJoint_INTERNAL_get_swingAxis(MonoObject* self, Vector3f* value) { *value = Self<CharacterJoint>(self).GetSwingAxis(); }
void CharacterJoint_INTERNAL_set_swingAxis(MonoObject* self, const Vector3f* value) { Self<CharacterJoint>(self).SetSwingAxis(*value); }
// The twist range is described by two limit structs, one for each end. Each is copied whole, so
// the managed limit type has to mirror SoftJointLimit.
void CharacterJoint_INTERNAL_get_lowTwistLimit(MonoObject* self, SoftJointLimit* value) { *value = Self<CharacterJoint>(self).GetLowTwistLimit(); }
void CharacterJoint_INTERNAL_set_lowTwistLimit(MonoObject* self, const SoftJointLimit* value) { Self<CharacterJoint>(self).SetLowTwistLimit(*value); }
void CharacterJoint_INTERNAL_get_highTwistLimit(MonoObject* self, SoftJointLimit* value) { *value = Self<CharacterJoint>(self).GetHighTwistLimit(); }
void CharacterJoint_INTERNAL_set_highTwistLimit(MonoObject* self, const SoftJointLimit* value) { Self<CharacterJoint>(self).SetHighTwistLimit(*value); }
// The two swing directions have one limit struct each, unlike the twist above, which has a low and
// a high one.
void CharacterJoint_INTERNAL_get_swing1Limit(MonoObject* self, SoftJointLimit* value) { *value = Self<CharacterJoint>(self).GetSwing1Limit(); }
void CharacterJoint_INTERNAL_set_swing1Limit(MonoObject* self, const SoftJointLimit* value) { Self<CharacterJoint>(self).SetSwing1Limit(*value); }
void CharacterJoint_INTERNAL_get_swing2Limit(MonoObject* self, SoftJointLimit* value) { *value = Self<CharacterJoint>(self).GetSwing2Limit(); }
void CharacterJoint_INTERNAL_set_swing2Limit(MonoObject* self, const SoftJointLimit* value) { Self<CharacterJoint>(self).SetSwing2Limit(*value); }
// Target rotation, target angular velocity and the drive that works towards them are three
// separate properties. Setting a target does not touch the drive in these wrappers.
void CharacterJoint_INTERNAL_get_targetRotation(MonoObject* self, Quaternionf* value) { *value = Self<CharacterJoint>(self).GetTargetRotation(); }
void CharacterJoint_INTERNAL_set_targetRotation(MonoObject* self, const Quaternionf* value) { Self<CharacterJoint>(self).SetTargetRotation(*value); }
void CharacterJoint_INTERNAL_get_targetAngularVelocity(MonoObject* self, Vector3f* value) { *value = Self<CharacterJoint>(self).GetTargetAngularVelocity(); }
void CharacterJoint_INTERNAL_set_targetAngularVelocity(MonoObject* self, const Vector3f* value) { Self<CharacterJoint>(self).SetTargetAngularVelocity(*value); }
// JointDrive is copied whole, and the configurable joint uses the same type for all its drives. A
// change to its layout would have to be made in the managed type as well.
void CharacterJoint_INTERNAL_get_rotationDrive(MonoObject* self, JointDrive* value) { *value = Self<CharacterJoint>(self).GetRotationDrive(); }
void CharacterJoint_INTERNAL_set_rotationDrive(MonoObject* self, const JointDrive* value) { Self<CharacterJoint>(self).SetRotationDrive(*value); }
// As with the character joint, the first axis is served by the Joint bindings and only the second
// one is found here.
void ConfigurableJoint_INTERNAL_get_secondaryAxis(MonoObject* self, Vector3f* value) { *value = Self<ConfigurableJoint>(self).GetSecondaryAxis(); }
void ConfigurableJoint_INTERNAL_set_secondaryAxis(MonoObject* self, const Vector3f* value) { Self<ConfigurableJoint>(self).SetSecondaryAxis(*value); }
// The six motion settings, three linear and three angular, are ints that stand for a managed enum.
// The functions are alike except for the axis in their names, so a slip there would compile and
// act on the wrong axis.
int ConfigurableJoint_get_xMotion(MonoObject* self) { return Self<ConfigurableJoint>(self).GetXMotion(); }
void ConfigurableJoint_set_xMotion(MonoObject* self, int value) { Self<ConfigurableJoint>(self).SetXMotion(value); }
int ConfigurableJoint_get_yMotion(MonoObject* self) { return Self<ConfigurableJoint>(self).GetYMotion(); }
void ConfigurableJoint_set_yMotion(MonoObject* self, int value) { Self<ConfigurableJoint>(self).SetYMotion(value); }
int ConfigurableJoint_get_zMotion(MonoObject* self) { return Self<ConfigurableJoint>(self).GetZMotion(); }
void ConfigurableJoint_set_zMotion(MonoObject* self, int value) { Self<ConfigurableJoint>(self).SetZMotion(value); }
int ConfigurableJoint_get_angularXMotion(MonoObject* self) { return Self<ConfigurableJoint>(self).GetAngularXMotion(); }
void ConfigurableJoint_set_angularXMotion(MonoObject* self, int value) { Self<ConfigurableJoint>(self).SetAngularXMotion(value); }
int ConfigurableJoint_get_angularYMotion(MonoObject* self) { return Self<ConfigurableJoint>(self).GetAngularYMotion(); }
void ConfigurableJoint_set_angularYMotion(MonoObject* self, int value) { Self<ConfigurableJoint>(self).SetAngularYMotion(value); }
int ConfigurableJoint_get_angularZMotion(MonoObject* self) { return Self<ConfigurableJoint>(self).GetAngularZMotion(); }
void ConfigurableJoint_set_angularZMotion(MonoObject* self, int value) { Self<ConfigurableJoint>(self).SetAngularZMotion(value); }
// A single limit covers linear movement on all axes; there are no separate ones for x, y and z.
void ConfigurableJoint_INTERNAL_get_linearLimit(MonoObject* self, SoftJointLimit* value) { *value = Self<ConfigurableJoint>(self).GetLinearLimit(); }
void ConfigurableJoint_INTERNAL_set_linearLimit(MonoObject* self, const SoftJointLimit* value) { Self<ConfigurableJoint>(self).SetLinearLimit(*value); }
// Only the angular X axis has separate low and high limits. Y and Z have one limit each, so the
// property names are not symmetrical and cannot be derived from one another.
void ConfigurableJoint_INTERNAL_get_lowAngularXLimit(MonoObject* self, SoftJointLimit* value) { *value = Self<ConfigurableJoint>(self).GetLowAngularXLimit(); }
void ConfigurableJoint_INTERNAL_set_lowAngularXLimit(MonoObject* self, const SoftJointLimit* value) { Self<ConfigurableJoint>(self).SetLowAngularXLimit(*value); }
void ConfigurableJoint_INTERNAL_get_highAngularXLimit(MonoObject* self, SoftJointLimit* value) { *value = Self<ConfigurableJoint>(self).GetHighAngularXLimit(); }
void ConfigurableJoint_INTERNAL_set_highAngularXLimit(MonoObject* self, const SoftJointLimit* value) { Self<ConfigurableJoint>(self).SetHighAngularXLimit(*value); }
void ConfigurableJoint_INTERNAL_get_angularYLimit(MonoObject* self, SoftJointLimit* value) { *value = Self<ConfigurableJoint>(self).GetAngularYLimit(); }
void ConfigurableJoint_INTERNAL_set_angularYLimit(MonoObject* self, const SoftJointLimit* value) { Self<ConfigurableJoint>(self).SetAngularYLimit(*value); }
void ConfigurableJoint_INTERNAL_get_angularZLimit(MonoObject* self, SoftJointLimit* value) { *value = Self<ConfigurableJoint>(self).GetAngularZLimit(); }
void ConfigurableJoint_INTERNAL_set_angularZLimit(MonoObject* self, const SoftJointLimit* value) { Self<ConfigurableJoint>(self).SetAngularZLimit(*value); }
// The targets are given for the joint as a whole, while the linear drives below are set per axis.
// Both parts come together in the native joint and not here.
void ConfigurableJoint_INTERNAL_get_targetPosition(MonoObject* self, Vector3f* value) { *value = Self<ConfigurableJoint>(self).GetTargetPosition(); }
void ConfigurableJoint_INTERNAL_set_targetPosition(MonoObject* self, const Vector3f* value) { Self<ConfigurableJoint>(self).SetTargetPosition(*value); }
void ConfigurableJoint_INTERNAL_get_targetVelocity(MonoObject* self, Vector3f* value) { *value = Self<ConfigurableJoint>(self).GetTargetVelocity(); }
void ConfigurableJoint_INTERNAL_set_targetVelocity(MonoObject* self, const Vector3f* value) { Self<ConfigurableJoint>(self).SetTargetVelocity(*value); }
// Each linear axis has its own drive struct. Replacing one writes all of its members and leaves
// the other two axes alone.
void ConfigurableJoint_INTERNAL_get_xDrive(MonoObject* self, JointDrive* value) { *value = Self<ConfigurableJoint>(self).GetXDrive(); }
void ConfigurableJoint_INTERNAL_set_xDrive(MonoObject* self, const JointDrive* value) { Self<ConfigurableJoint>(self).SetXDrive(*value); }
void ConfigurableJoint_INTERNAL_get_yDrive(MonoObject* self, JointDrive* value) { *value = Self<ConfigurableJoint>(self).GetYDrive(); }
void ConfigurableJoint_INTERNAL_set_yDrive(MonoObject* self, const JointDrive* value) { Self<ConfigurableJoint>(self).SetYDrive(*value); }
void ConfigurableJoint_INTERNAL_get_zDrive(MonoObject* self, JointDrive* value) { *value = Self<ConfigurableJoint>(self).GetZDrive(); }
void ConfigurableJoint_INTERNAL_set_zDrive(MonoObject* self, const JointDrive* value) { Self<ConfigurableJoint>(self).SetZDrive(*value); }
// Shares its name with a character joint property but reaches a different class, so the template
// argument is the part that must not be copied over from there.
void ConfigurableJoint_INTERNAL_get_targetRotation(MonoObject* self, Quaternionf* value) { *value = Self<ConfigurableJoint>(self).GetTargetRotation(); }
void ConfigurableJoint_INTERNAL_set_targetRotation(MonoObject* self, const Quaternionf* value) { Self<ConfigurableJoint>(self).SetTargetRotation(*value); }
void ConfigurableJoint_INTERNAL_get_targetAngularVelocity(MonoObject* self, Vector3f* value) { *value = Self<ConfigurableJoint>(self).GetTargetAngularVelocity(); }
void ConfigurableJoint_INTERNAL_set_targetAngularVelocity(MonoObject* self, const Vector3f* value) { Self<ConfigurableJoint>(self).SetTargetAngularVelocity(*value); }
// The mode is stored next to the angular drives that follow. All of them can be read and written
// whatever the mode is, since no wrapper looks at it.
int ConfigurableJoint_get_rotationDriveMode(MonoObject* self) { return Self<ConfigurableJoint>(self).GetRotationDriveMode(); }
void ConfigurableJoint_set_rotationDriveMode(MonoObject* self, int value) { Self<ConfigurableJoint>(self).SetRotationDriveMode(value); }
// The angular drives are split into one for X and one shared by Y and Z, with the slerp drive as a
// third. There is no separate drive for Y alone.
void ConfigurableJoint_INTERNAL_get_angularXDrive(MonoObject* self, JointDrive* value) { *value = Self<ConfigurableJoint>(self).GetAngularXDrive(); }
void ConfigurableJoint_INTERNAL_set_angularXDrive(MonoObject* self, const JointDrive* value) { Self<ConfigurableJoint>(self).SetAngularXDrive(*value); }
void ConfigurableJoint_INTERNAL_get_angularYZDrive(MonoObject* self, JointDrive* value) { *value = Self<ConfigurableJoint>(self).GetAngularYZDrive(); }
void ConfigurableJoint_INTERNAL_set_angularYZDrive(MonoObject* self, const JointDrive* value) { Self<ConfigurableJoint>(self).SetAngularYZDrive(*value); }
void ConfigurableJoint_INTERNAL_get_slerpDrive(MonoObject* self, JointDrive* value) { *value = Self<ConfigurableJoint>(self).GetSlerpDrive(); }
void ConfigurableJoint_INTERNAL_set_slerpDrive(MonoObject* self, const JointDrive* value) { Self<ConfigurableJoint>(self).SetSlerpDrive(*value); }
// Projection consists of a mode and two tolerances, one for distance and one for angle, which are
// independent calls here.
int ConfigurableJoint_get_projectionMode(MonoObject* self) { return Self<ConfigurableJoint>(self).GetProjectionMode(); }
void ConfigurableJoint_set_projectionMode(MonoObject* self, int value) { Self<ConfigurableJoint>(self).SetProjectionMode(value); }
float ConfigurableJoint_get_projectionDistance(MonoObject* self) { return Self<ConfigurableJoint>(self).GetProjectionDistance(); }
void ConfigurableJoint_set_projectionDistance(MonoObject* self, float value) { Self<ConfigurableJoint>(self).SetProjectionDistance(value); }
float ConfigurableJoint_get_projectionAngle(MonoObject* self) { return Self<ConfigurableJoint>(self).GetProjectionAngle(); }
void ConfigurableJoint_set_projectionAngle(MonoObject* self, float value) { Self<ConfigurableJoint>(self).SetProjectionAngle(value); }
// The flag is only passed on; vectors that were set earlier are not converted by this wrapper when
// it changes.
MonoBoolean ConfigurableJoint_get_configuredInWorldSpace(MonoObject* self) { return Self<ConfigurableJoint>(self).GetConfiguredInWorldSpace(); }
void ConfigurableJoint_set_configuredInWorldSpace(MonoObject* self, MonoBoolean value) { Self<ConfigurableJoint>(self).SetConfiguredInWorldSpace(ManagedBool(value)); }
MonoBoolean ConfigurableJoint_get_swapBodies(MonoObject* self) { return Self<ConfigurableJoint>(self).GetSwapBodies(); }
void ConfigurableJoint_set_swapBodies(MonoObject* self, MonoBoolean value) { Self<ConfigurableJoint>(self).SetSwapBodies(ManagedBool(value)); }

// Takes a speed and answers with a boolean, whereas Move below takes a motion and answers with an
// int. The difference in return type must match the managed declarations.
MonoBoolean CharacterController_INTERNAL_CALL_SimpleMove(MonoObject* self, const Vector3f* speed) {
    return Self<CharacterController>(self).SimpleMove(*speed);
}
// The result is an int on its way to a managed flags enum, the same representation that
// get_collisionFlags uses, and it is returned unaltered.
int CharacterController_INTERNAL_CALL_Move(MonoObject* self, const Vector3f* motion) {
    return Self<CharacterController>(self).Move(*motion);
}
MonoBoolean CharacterController_get_isGrounded(MonoObject* self) { return Self<CharacterController>(self).IsGrounded(); }
// Velocity can only be read. A script changes how the controller moves by calling one of the two
// move functions.
void CharacterController_INTERNAL_get_velocity(MonoObject* self, Vector3f* value) { *value = Self<CharacterController>(self).GetVelocity(); }
int CharacterController_get_collisionFlags(MonoObject* self) { return Self<CharacterController>(self).GetCollisionFlags(); }
// The controller has shape properties of its own and does not share them with the capsule collider
// bindings, even though radius, height and centre have the same names.
float CharacterController_get_radius(MonoObject* self) { return Self<CharacterController>(self).GetRadius(); }
void CharacterController_set_radius(MonoObject* self, float value) { Self<CharacterController>(self).SetRadius(value); }
float CharacterController_get_height(MonoObject* self) { return Self<CharacterController>(self).GetHeight(); }
void CharacterController_set_height(MonoObject* self, float value) { Self<CharacterController>(self).SetHeight(value); }
void CharacterController_INTERNAL_get_center(MonoObject* self, Vector3f* value) { *value = Self<CharacterController>(self).GetCenter(); }
void CharacterController_INTERNAL_set_center(MonoObject* self, const Vector3f* value) { Self<CharacterController>(self).SetCenter(*value); }
// Slope limit and step offset are forwarded as given, without a comparison with the controller's
// height or radius at this level.
float CharacterController_get_slopeLimit(MonoObject* self) { return Self<CharacterController>(self).GetSlopeLimit(); }
void CharacterController_set_slopeLimit(MonoObject* self, float value) { Self<CharacterController>(self).SetSlopeLimit(value); }
float CharacterController_get_stepOffset(MonoObject* self) { return Self<CharacterController>(self).GetStepOffset(); }
void CharacterController_set_stepOffset(MonoObject* self, float value) { Self<CharacterController>(self).SetStepOffset(value); }
// Concerns the controller only; the Rigidbody property of the same name is stored elsewhere.
MonoBoolean CharacterController_get_detectCollisions(MonoObject* self) { return Self<CharacterController>(self).GetDetectCollisions(); }
void CharacterController_set_detectCollisions(MonoObject* self, MonoBoolean value) { Self<CharacterController>(self).SetDetectCollisions(ManagedBool(value)); }
// The managed constructor's object gets a new material with the default settings.
void PhysicMaterial_Internal_CreateDynamicsMaterial(MonoObject* self, MonoString* name) {
    // The native object is created first and has no managed side yet. Until it is attached below,
    // the accessors for this material could not find it through self.
    PhysicMaterial* material = CreateObjectAtRuntime<PhysicMaterial>(0);
    // A null name from the script becomes an empty string, so the string conversion is called only
    // with an existing managed string.
    material->SetNameFromString(name ? ManagedStringToStdString(name) : std::string());
    // Ties the object whose constructor is running to the new material. The bindings that follow
    // depend on this step, since Self looks up the native material through that link. It comes
    // last, when the name is already set.
    AttachScriptingObject(self, material);
}
// From here on the material must have been attached by the creating call or have come from the
// engine; otherwise Self raises.
float PhysicMaterial_get_dynamicFriction(MonoObject* self) { return Self<PhysicMaterial>(self).GetDynamicFriction(); }
void PhysicMaterial_set_dynamicFriction(MonoObject* self, float value) { Self<PhysicMaterial>(self).SetDynamicFriction(value); }
float PhysicMaterial_get_staticFriction(MonoObject* self) { return Self<PhysicMaterial>(self).GetStaticFriction(); }
void PhysicMaterial_set_staticFriction(MonoObject* self, float value) { Self<PhysicMaterial>(self).SetStaticFriction(value); }
float PhysicMaterial_get_bounciness(MonoObject* self) { return Self<PhysicMaterial>(self).GetBounciness(); }
void PhysicMaterial_set_bounciness(MonoObject* self, float value) { Self<PhysicMaterial>(self).SetBounciness(value); }
// The second friction direction has its own vector and its own pair of coefficients, marked by a 2
// at the end of the name. The digit is the only difference from the main coefficients, so it is
// easily lost when lines are copied.
void PhysicMaterial_INTERNAL_get_frictionDirection2(MonoObject* self, Vector3f* value) { *value = Self<PhysicMaterial>(self).GetFrictionDirection2(); }
void PhysicMaterial_INTERNAL_set_frictionDirection2(MonoObject* self, const Vector3f* value) { Self<PhysicMaterial>(self).SetFrictionDirection2(*value); }
float PhysicMaterial_get_dynamicFriction2(MonoObject* self) { return Self<PhysicMaterial>(self).GetDynamicFriction2(); }
void PhysicMaterial_set_dynamicFriction2(MonoObject* self, float value) { Self<PhysicMaterial>(self).SetDynamicFriction2(value); }
float PhysicMaterial_get_staticFriction2(MonoObject* self) { return Self<PhysicMaterial>(self).GetStaticFriction2(); }
void PhysicMaterial_set_staticFriction2(MonoObject* self, float value) { Self<PhysicMaterial>(self).SetStaticFriction2(value); }
// The two combine modes are ints whose numbers have to agree with the managed enum.
int PhysicMaterial_get_frictionCombine(MonoObject* self) { return Self<PhysicMaterial>(self).GetFrictionCombine(); }
void PhysicMaterial_set_frictionCombine(MonoObject* self, int value) { Self<PhysicMaterial>(self).SetFrictionCombine(value); }
int PhysicMaterial_get_bounceCombine(MonoObject* self) { return Self<PhysicMaterial>(self).GetBounceCombine(); }
void PhysicMaterial_set_bounceCombine(MonoObject* self, int value) { Self<PhysicMaterial>(self).SetBounceCombine(value); }
// These properties belong to the common Cloth base and therefore serve the interactive and the
// skinned cloth alike. What only one of them has follows further down with its own template
// argument.
float Cloth_get_bendingStiffness(MonoObject* self) { return Self<Cloth>(self).GetBendingStiffness(); }
void Cloth_set_bendingStiffness(MonoObject* self, float value) { Self<Cloth>(self).SetBendingStiffness(value); }
float Cloth_get_stretchingStiffness(MonoObject* self) { return Self<Cloth>(self).GetStretchingStiffness(); }
void Cloth_set_stretchingStiffness(MonoObject* self, float value) { Self<Cloth>(self).SetStretchingStiffness(value); }
float Cloth_get_damping(MonoObject* self) { return Self<Cloth>(self).GetDamping(); }
void Cloth_set_damping(MonoObject* self, float value) { Self<Cloth>(self).SetDamping(value); }
float Cloth_get_thickness(MonoObject* self) { return Self<Cloth>(self).GetThickness(); }
void Cloth_set_thickness(MonoObject* self, float value) { Self<Cloth>(self).SetThickness(value); }
// External and random acceleration are two independent vectors, each passed through a pointer like
// the other vector properties.
void Cloth_INTERNAL_get_externalAcceleration(MonoObject* self, Vector3f* value) { *value = Self<Cloth>(self).GetExternalAcceleration(); }
void Cloth_INTERNAL_set_externalAcceleration(MonoObject* self, const Vector3f* value) { Self<Cloth>(self).SetExternalAcceleration(*value); }
void Cloth_INTERNAL_get_randomAcceleration(MonoObject* self, Vector3f* value) { *value = Self<Cloth>(self).GetRandomAcceleration(); }
void Cloth_INTERNAL_set_randomAcceleration(MonoObject* self, const Vector3f* value) { Self<Cloth>(self).SetRandomAcceleration(*value); }
// The cloth has its own gravity switch, separate from the one on a rigid body, and no binding
// keeps the two in step.
MonoBoolean Cloth_get_useGravity(MonoObject* self) { return Self<Cloth>(self).GetUseGravity(); }
void Cloth_set_useGravity(MonoObject* self, MonoBoolean value) { Self<Cloth>(self).SetUseGravity(ManagedBool(value)); }
MonoBoolean Cloth_get_selfCollision(MonoObject* self) { return Self<Cloth>(self).GetSelfCollision(); }
void Cloth_set_selfCollision(MonoObject* self, MonoBoolean value) { Self<Cloth>(self).SetSelfCollision(ManagedBool(value)); }
// Cloth is enabled through its own class here. The collider binding with the same property name
// works on Collider and would not resolve a cloth object.
MonoBoolean Cloth_get_enabled(MonoObject* self) { return Self<Cloth>(self).GetEnabled(); }
void Cloth_set_enabled(MonoObject* self, MonoBoolean value) { Self<Cloth>(self).SetEnabled(ManagedBool(value)); }
// Copies native vectors into a new managed array. A block copy is possible because the elements
// are plain floats without references, and it requires the managed vector to be exactly as large
// as Vector3f: three vectors make one run of 36 bytes.
MonoArray* Vector3Array(const dynamic_array<Vector3f>& values) {
    MonoClass* vector3 = GetScriptingManager().GetCommonClasses().vector3;
    MonoArray* array = NewManagedArray(vector3, static_cast<int>(values.size()));
    // Skips the copy when no array was created and when there is nothing to copy. In the empty
    // case the script gets an array of length 0, and memcpy is not called with a data pointer that
    // might be null.
    if (array != nullptr && !values.empty()) {
        std::memcpy(mono_array_addr_with_size(array, sizeof(Vector3f), 0), values.data(), values.size() * sizeof(Vector3f));
    }
    return array;
}
// Each read builds another array, so a script that needs several vertices should fetch the array
// once. Editing it has no effect on the cloth, because it is a copy and there is no setter.
MonoArray* Cloth_get_vertices(MonoObject* self) { return Vector3Array(Self<Cloth>(self).GetSimulationVertices()); }
MonoArray* Cloth_get_normals(MonoObject* self) { return Vector3Array(Self<Cloth>(self).GetSimulationNormals()); }
// Resolves the stored mesh reference in the same manner as the mesh collider does.
MonoObject* InteractiveCloth_get_mesh(MonoObject* self) {
    return GetScriptingObject(Self<InteractiveCloth>(self).GetMesh().Resolve());
}
// Null is a valid argument and becomes ID 0. A missing self, in contrast, raises before the new
// mesh is used.
void InteractiveCloth_set_mesh(MonoObject* self, MonoObject* mesh) {
    Self<InteractiveCloth>(self).SetMesh(PPtr<Mesh>(mesh ? GetInstanceIDFromScriptingWrapper(mesh) : 0));
}
// The simple numeric settings of the interactive cloth pass straight through, so limits on their
// range, if there are any, have to be looked for in the component.
float InteractiveCloth_get_friction(MonoObject* self) { return Self<InteractiveCloth>(self).GetFriction(); }
void InteractiveCloth_set_friction(MonoObject* self, float value) { Self<InteractiveCloth>(self).SetFriction(value); }
float InteractiveCloth_get_density(MonoObject* self) { return Self<InteractiveCloth>(self).GetDensity(); }
void InteractiveCloth_set_density(MonoObject* self, float value) { Self<InteractiveCloth>(self).SetDensity(value); }
float InteractiveCloth_get_pressure(MonoObject* self) { return Self<InteractiveCloth>(self).GetPressure(); }
void InteractiveCloth_set_pressure(MonoObject* self, float value) { Self<InteractiveCloth>(self).SetPressure(value); }
float InteractiveCloth_get_collisionResponse(MonoObject* self) { return Self<InteractiveCloth>(self).GetCollisionResponse(); }
void InteractiveCloth_set_collisionResponse(MonoObject* self, float value) { Self<InteractiveCloth>(self).SetCollisionResponse(value); }
float InteractiveCloth_get_tearFactor(MonoObject* self) { return Self<InteractiveCloth>(self).GetTearFactor(); }
void InteractiveCloth_set_tearFactor(MonoObject* self, float value) { Self<InteractiveCloth>(self).SetTearFactor(value); }
// Tearing of the cloth and tearing of its attachments are controlled by two different factors,
// each with its own accessors.
float InteractiveCloth_get_attachmentTearFactor(MonoObject* self) { return Self<InteractiveCloth>(self).GetAttachmentTearFactor(); }
void InteractiveCloth_set_attachmentTearFactor(MonoObject* self, float value) { Self<InteractiveCloth>(self).SetAttachmentTearFactor(value); }
float InteractiveCloth_get_attachmentResponse(MonoObject* self) { return Self<InteractiveCloth>(self).GetAttachmentResponse(); }
void InteractiveCloth_set_attachmentResponse(MonoObject* self, float value) { Self<InteractiveCloth>(self).SetAttachmentResponse(value); }
// Reports a state only. There is no setter, so a script cannot use this property to mend the
// cloth.
MonoBoolean InteractiveCloth_get_isTeared(MonoObject* self) { return Self<InteractiveCloth>(self).GetIsTeared(); }
// In contrast to the rigid body's function of the same name this one takes a radius between the
// position and the mode. The two tables entries lead to different signatures and cannot share a
// function.
void InteractiveCloth_INTERNAL_CALL_AddForceAtPosition(MonoObject* self, const Vector3f* force, const Vector3f* position,
                                                       float radius, int mode) {
    Self<InteractiveCloth>(self).AddForceAtPosition(*force, *position, radius, mode);
}
// Only self goes through the raising conversion. The collider is converted to a pointer and passed
// on as it comes, so a missing collider is left to the component. The two flags are both booleans,
// which means their order is not checked by the compiler.
void InteractiveCloth_AttachToCollider(MonoObject* self, MonoObject* collider, MonoBoolean tearable,
                                       MonoBoolean twoWayInteraction) {
    Self<InteractiveCloth>(self).AttachToCollider(ScriptingObjectToNative<Collider>(collider), ManagedBool(tearable),
                                                  ManagedBool(twoWayInteraction));
}
// Finds the attachment by collider, so a script has to pass the same collider it attached. It is
// converted in the same way as in the attaching call.
void InteractiveCloth_DetachFromCollider(MonoObject* self, MonoObject* collider) {
    Self<InteractiveCloth>(self).DetachFromCollider(ScriptingObjectToNative<Collider>(collider));
}
// The coefficient bindings below copy arrays of this struct byte by byte in both directions. A
// field added to the native record would shift the elements after the first, and the assert stops
// the build instead.
static_assert(sizeof(ClothConstrainCoefficients) == 16, "the script coefficient is four floats");

// The script's coefficient class, when it has the engine record's four floats.
MonoClass* CoefficientClass() {
    // The class is looked up by name and measured on each call, with nothing cached. Renaming the
    // managed struct breaks the lookup at run time, not at compile time.
    MonoClass* klass = GetMonoManager().GetEngineClass("ClothSkinningCoefficient");
    uint32_t alignment = 0;
    // The null test has to stand first, as Mono is asked for the size of the class in the second
    // half. Only the size is compared: a struct of four floats has 16 bytes and passes, one of
    // three has 12 and is refused. The order of the fields is not examined.
    if (klass == nullptr || mono_class_value_size(klass, &alignment) != sizeof(ClothConstrainCoefficients)) {
        ErrorString("The script ClothSkinningCoefficient does not have the layout of the engine's coefficients");
        return nullptr;
    }
    return klass;
}

// Gives the script a copy of the coefficients. Changes take effect only when the array is assigned
// back through the setter below.
MonoArray* SkinnedCloth_get_coefficients(MonoObject* self) {
    const std::vector<ClothConstrainCoefficients>& coefficients = Self<SkinnedCloth>(self).GetCoefficients();
    MonoClass* klass = CoefficientClass();
    // A managed type of the wrong size yields null and not an empty array, with the error already
    // logged. Copying in that case would write elements at the wrong distance from one another.
    if (klass == nullptr) return nullptr;
    MonoArray* array = NewManagedArray(klass, static_cast<int>(coefficients.size()));
    // Same two guards as in Vector3Array: no copy without an array, and none for an empty list.
    // For two coefficients the copy takes 32 bytes.
    if (array != nullptr && !coefficients.empty()) {
        std::memcpy(mono_array_addr_with_size(array, sizeof(ClothConstrainCoefficients), 0), coefficients.data(),
                    coefficients.size() * sizeof(ClothConstrainCoefficients));
    }
    return array;
}
// Replaces all the coefficients at once. The checks run before the cloth is touched, so a refused
// array leaves the old values in force. Refusals are logged and not raised, which means the script
// goes on after a failed assignment.
void SkinnedCloth_set_coefficients(MonoObject* self, MonoArray* values) {
    SkinnedCloth& cloth = Self<SkinnedCloth>(self);
    // A null array counts as length 0. It is therefore refused for a cloth that has coefficients
    // and accepted for one that has none.
    size_t count = static_cast<size_t>(ManagedArrayLengthOrZero(values));
    // There must be one entry for each coefficient the cloth already holds. With 100 of them an
    // array of 99 is refused, and so is one of 101; nothing is filled up or cut off.
    if (count != cloth.GetCoefficients().size()) {
        ErrorString("Number of coefficients must match number of vertices!");
        return;
    }
    std::vector<ClothConstrainCoefficients> coefficients(count);
    // The element type is examined only when there are elements, because with a count of 0 the
    // array may be null and has no class to ask for.
    if (count > 0) {
        // The comparison is for the very same class, so another struct of 16 bytes is refused too.
        // If CoefficientClass returns null, the classes differ as well and this branch is taken,
        // with two messages logged. The cast works because a managed array is itself an object.
        if (CoefficientClass() != mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(values)))) {
            ErrorString("Coefficients must be an array of ClothSkinningCoefficient");
            return;
        }
        // Length and element size are confirmed by now, so the block fits the vector exactly:
        // count times 16 bytes.
        std::memcpy(coefficients.data(), mono_array_addr_with_size(values, sizeof(ClothConstrainCoefficients), 0),
                    count * sizeof(ClothConstrainCoefficients));
    }
    // The component receives a native vector and no pointer into the managed array, so the script
    // may alter or drop its array afterwards.
    cloth.SetCoefficients(coefficients);
}
// The two world scales are plain fields that are read and written directly, like those of the
// constant force. No setter runs, so a new value counts from the moment the component next reads
// it.
float SkinnedCloth_get_worldVelocityScale(MonoObject* self) { return Self<SkinnedCloth>(self).m_WorldVelocityScale; }
void SkinnedCloth_set_worldVelocityScale(MonoObject* self, float value) { Self<SkinnedCloth>(self).m_WorldVelocityScale = value; }
float SkinnedCloth_get_worldAccelerationScale(MonoObject* self) { return Self<SkinnedCloth>(self).m_WorldAccelerationScale; }
void SkinnedCloth_set_worldAccelerationScale(MonoObject* self, float value) { Self<SkinnedCloth>(self).m_WorldAccelerationScale = value; }
// Switches the cloth on or off with a transition time. It is separate from the enabled property,
// which takes no time argument and goes through a different native method.
void SkinnedCloth_SetEnabledFading(MonoObject* self, MonoBoolean enabled, float interpolationTime) {
    Self<SkinnedCloth>(self).SetEnabledFading(ManagedBool(enabled), interpolationTime);
}
// Works on the renderer component and not on the cloth, so self has to be a ClothRenderer here.
MonoBoolean ClothRenderer_get_pauseWhenNotVisible(MonoObject* self) { return Self<ClothRenderer>(self).GetPauseWhenNotVisible(); }
void ClothRenderer_set_pauseWhenNotVisible(MonoObject* self, MonoBoolean value) { Self<ClothRenderer>(self).SetPauseWhenNotVisible(ManagedBool(value)); }

// The managed names, each in the form namespace, class, two colons, method. Position is what links
// a name to its function: entry 0 is the gravity getter and entry 14 the single raycast, here and
// in kFunctions. A binding must be inserted or removed at the same place in both tables, or the
// ones after it would be matched with the wrong functions. The closing nullptr marks the end and
// has no partner in the other table.
const char* const kNames[] = {
    "OrvexEngine.Physics::INTERNAL_get_gravity",
    "OrvexEngine.Physics::INTERNAL_set_gravity",
    "OrvexEngine.Physics::get_minPenetrationForPenalty",
    "OrvexEngine.Physics::set_minPenetrationForPenalty",
    "OrvexEngine.Physics::get_bounceThreshold",
    "OrvexEngine.Physics::set_bounceThreshold",
    "OrvexEngine.Physics::get_sleepVelocity",
    "OrvexEngine.Physics::set_sleepVelocity",
    "OrvexEngine.Physics::get_sleepAngularVelocity",
    "OrvexEngine.Physics::set_sleepAngularVelocity",
    "OrvexEngine.Physics::get_maxAngularVelocity",
    "OrvexEngine.Physics::set_maxAngularVelocity",
    "OrvexEngine.Physics::get_solverIterationCount",
    "OrvexEngine.Physics::set_solverIterationCount",
    "OrvexEngine.Physics::INTERNAL_CALL_Internal_Raycast",
    "OrvexEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast",
    "OrvexEngine.Physics::INTERNAL_CALL_Internal_RaycastTest",
    "OrvexEngine.Physics::INTERNAL_CALL_RaycastAll",
    "OrvexEngine.Physics::INTERNAL_CALL_OverlapSphere",
    "OrvexEngine.Physics::INTERNAL_CALL_CapsuleCastAll",
    "OrvexEngine.Physics::INTERNAL_CALL_CheckSphere",
    "OrvexEngine.Physics::INTERNAL_CALL_CheckCapsule",
    "OrvexEngine.Physics::get_penetrationPenaltyForce",
    "OrvexEngine.Physics::set_penetrationPenaltyForce",
    "OrvexEngine.Physics::IgnoreCollision",
    "OrvexEngine.Physics::IgnoreLayerCollision",
    "OrvexEngine.Physics::GetIgnoreLayerCollision",
    "OrvexEngine.RaycastHit::INTERNAL_CALL_CalculateRaycastTexCoord",
    "OrvexEngine.Rigidbody::INTERNAL_get_velocity",
    "OrvexEngine.Rigidbody::INTERNAL_set_velocity",
    "OrvexEngine.Rigidbody::INTERNAL_get_angularVelocity",
    "OrvexEngine.Rigidbody::INTERNAL_set_angularVelocity",
    "OrvexEngine.Rigidbody::get_drag",
    "OrvexEngine.Rigidbody::set_drag",
    "OrvexEngine.Rigidbody::get_angularDrag",
    "OrvexEngine.Rigidbody::set_angularDrag",
    "OrvexEngine.Rigidbody::get_mass",
    "OrvexEngine.Rigidbody::set_mass",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_SetDensity",
    "OrvexEngine.Rigidbody::get_useGravity",
    "OrvexEngine.Rigidbody::set_useGravity",
    "OrvexEngine.Rigidbody::get_isKinematic",
    "OrvexEngine.Rigidbody::set_isKinematic",
    "OrvexEngine.Rigidbody::get_freezeRotation",
    "OrvexEngine.Rigidbody::set_freezeRotation",
    "OrvexEngine.Rigidbody::get_constraints",
    "OrvexEngine.Rigidbody::set_constraints",
    "OrvexEngine.Rigidbody::get_collisionDetectionMode",
    "OrvexEngine.Rigidbody::set_collisionDetectionMode",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_AddForce",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_AddRelativeForce",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_AddTorque",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_AddRelativeTorque",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_ClosestPointOnBounds",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_GetRelativePointVelocity",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_GetPointVelocity",
    "OrvexEngine.Rigidbody::INTERNAL_get_centerOfMass",
    "OrvexEngine.Rigidbody::INTERNAL_set_centerOfMass",
    "OrvexEngine.Rigidbody::INTERNAL_get_worldCenterOfMass",
    "OrvexEngine.Rigidbody::INTERNAL_get_inertiaTensorRotation",
    "OrvexEngine.Rigidbody::INTERNAL_set_inertiaTensorRotation",
    "OrvexEngine.Rigidbody::INTERNAL_get_inertiaTensor",
    "OrvexEngine.Rigidbody::INTERNAL_set_inertiaTensor",
    "OrvexEngine.Rigidbody::get_detectCollisions",
    "OrvexEngine.Rigidbody::set_detectCollisions",
    "OrvexEngine.Rigidbody::get_useConeFriction",
    "OrvexEngine.Rigidbody::set_useConeFriction",
    "OrvexEngine.Rigidbody::INTERNAL_get_position",
    "OrvexEngine.Rigidbody::INTERNAL_set_position",
    "OrvexEngine.Rigidbody::INTERNAL_get_rotation",
    "OrvexEngine.Rigidbody::INTERNAL_set_rotation",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_MovePosition",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_MoveRotation",
    "OrvexEngine.Rigidbody::get_interpolation",
    "OrvexEngine.Rigidbody::set_interpolation",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_Sleep",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_IsSleeping",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_WakeUp",
    "OrvexEngine.Rigidbody::get_solverIterationCount",
    "OrvexEngine.Rigidbody::set_solverIterationCount",
    "OrvexEngine.Rigidbody::get_sleepVelocity",
    "OrvexEngine.Rigidbody::set_sleepVelocity",
    "OrvexEngine.Rigidbody::get_sleepAngularVelocity",
    "OrvexEngine.Rigidbody::set_sleepAngularVelocity",
    "OrvexEngine.Rigidbody::get_maxAngularVelocity",
    "OrvexEngine.Rigidbody::set_maxAngularVelocity",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_SweepTest",
    "OrvexEngine.Rigidbody::INTERNAL_CALL_SweepTestAll",
    "OrvexEngine.ConstantForce::INTERNAL_get_force",
    "OrvexEngine.ConstantForce::INTERNAL_set_force",
    "OrvexEngine.ConstantForce::INTERNAL_get_relativeForce",
    "OrvexEngine.ConstantForce::INTERNAL_set_relativeForce",
    "OrvexEngine.ConstantForce::INTERNAL_get_torque",
    "OrvexEngine.ConstantForce::INTERNAL_set_torque",
    "OrvexEngine.ConstantForce::INTERNAL_get_relativeTorque",
    "OrvexEngine.ConstantForce::INTERNAL_set_relativeTorque",
    "OrvexEngine.Collider::get_enabled",
    "OrvexEngine.Collider::set_enabled",
    "OrvexEngine.Collider::get_attachedRigidbody",
    "OrvexEngine.Collider::get_isTrigger",
    "OrvexEngine.Collider::set_isTrigger",
    "OrvexEngine.Collider::get_material",
    "OrvexEngine.Collider::set_material",
    "OrvexEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds",
    "OrvexEngine.Collider::get_sharedMaterial",
    "OrvexEngine.Collider::set_sharedMaterial",
    "OrvexEngine.Collider::INTERNAL_get_bounds",
    "OrvexEngine.Collider::INTERNAL_CALL_Internal_Raycast",
    "OrvexEngine.BoxCollider::INTERNAL_get_center",
    "OrvexEngine.BoxCollider::INTERNAL_set_center",
    "OrvexEngine.BoxCollider::INTERNAL_get_size",
    "OrvexEngine.BoxCollider::INTERNAL_set_size",
    "OrvexEngine.SphereCollider::INTERNAL_get_center",
    "OrvexEngine.SphereCollider::INTERNAL_set_center",
    "OrvexEngine.SphereCollider::get_radius",
    "OrvexEngine.SphereCollider::set_radius",
    "OrvexEngine.MeshCollider::get_sharedMesh",
    "OrvexEngine.MeshCollider::set_sharedMesh",
    "OrvexEngine.MeshCollider::get_convex",
    "OrvexEngine.MeshCollider::set_convex",
    "OrvexEngine.MeshCollider::get_smoothSphereCollisions",
    "OrvexEngine.MeshCollider::set_smoothSphereCollisions",
    "OrvexEngine.CapsuleCollider::INTERNAL_get_center",
    "OrvexEngine.CapsuleCollider::INTERNAL_set_center",
    "OrvexEngine.CapsuleCollider::get_radius",
    "OrvexEngine.CapsuleCollider::set_radius",
    "OrvexEngine.CapsuleCollider::get_height",
    "OrvexEngine.CapsuleCollider::set_height",
    "OrvexEngine.CapsuleCollider::get_direction",
    "OrvexEngine.CapsuleCollider::set_direction",
    "OrvexEngine.RaycastCollider::INTERNAL_get_center",
    "OrvexEngine.RaycastCollider::INTERNAL_set_center",
    "OrvexEngine.RaycastCollider::get_length",
    "OrvexEngine.RaycastCollider::set_length",
    "OrvexEngine.WheelCollider::INTERNAL_get_center",
    "OrvexEngine.WheelCollider::INTERNAL_set_center",
    "OrvexEngine.WheelCollider::get_radius",
    "OrvexEngine.WheelCollider::set_radius",
    "OrvexEngine.WheelCollider::get_suspensionDistance",
    "OrvexEngine.WheelCollider::set_suspensionDistance",
    "OrvexEngine.WheelCollider::INTERNAL_get_suspensionSpring",
    "OrvexEngine.WheelCollider::INTERNAL_set_suspensionSpring",
    "OrvexEngine.WheelCollider::get_mass",
    "OrvexEngine.WheelCollider::set_mass",
    "OrvexEngine.WheelCollider::INTERNAL_get_forwardFriction",
    "OrvexEngine.WheelCollider::INTERNAL_set_forwardFriction",
    "OrvexEngine.WheelCollider::INTERNAL_get_sidewaysFriction",
    "OrvexEngine.WheelCollider::INTERNAL_set_sidewaysFriction",
    "OrvexEngine.WheelCollider::get_motorTorque",
    "OrvexEngine.WheelCollider::set_motorTorque",
    "OrvexEngine.WheelCollider::get_brakeTorque",
    "OrvexEngine.WheelCollider::set_brakeTorque",
    "OrvexEngine.WheelCollider::get_steerAngle",
    "OrvexEngine.WheelCollider::set_steerAngle",
    "OrvexEngine.WheelCollider::get_isGrounded",
    "OrvexEngine.WheelCollider::GetGroundHit",
    "OrvexEngine.WheelCollider::get_rpm",
    "OrvexEngine.Joint::get_connectedBody",
    "OrvexEngine.Joint::set_connectedBody",
    "OrvexEngine.Joint::INTERNAL_get_axis",
    "OrvexEngine.Joint::INTERNAL_set_axis",
    "OrvexEngine.Joint::INTERNAL_get_anchor",
    "OrvexEngine.Joint::INTERNAL_set_anchor",
    "OrvexEngine.Joint::get_breakForce",
    "OrvexEngine.Joint::set_breakForce",
    "OrvexEngine.Joint::get_breakTorque",
    "OrvexEngine.Joint::set_breakTorque",
    "OrvexEngine.HingeJoint::INTERNAL_get_motor",
    "OrvexEngine.HingeJoint::INTERNAL_set_motor",
    "OrvexEngine.HingeJoint::INTERNAL_get_limits",
    "OrvexEngine.HingeJoint::INTERNAL_set_limits",
    "OrvexEngine.HingeJoint::INTERNAL_get_spring",
    "OrvexEngine.HingeJoint::INTERNAL_set_spring",
    "OrvexEngine.HingeJoint::get_useMotor",
    "OrvexEngine.HingeJoint::set_useMotor",
    "OrvexEngine.HingeJoint::get_useLimits",
    "OrvexEngine.HingeJoint::set_useLimits",
    "OrvexEngine.HingeJoint::get_useSpring",
    "OrvexEngine.HingeJoint::set_useSpring",
    "OrvexEngine.HingeJoint::get_velocity",
    "OrvexEngine.HingeJoint::get_angle",
    "OrvexEngine.SpringJoint::get_spring",
    "OrvexEngine.SpringJoint::set_spring",
    "OrvexEngine.SpringJoint::get_damper",
    "OrvexEngine.SpringJoint::set_damper",
    "OrvexEngine.SpringJoint::get_minDistance",
    "OrvexEngine.SpringJoint::set_minDistance",
    "OrvexEngine.SpringJoint::get_maxDistance",
    "OrvexEngine.SpringJoint::set_maxDistance",
    "OrvexEngine.CharacterJoint::INTERNAL_get_swingAxis",
    "OrvexEngine.CharacterJoint::INTERNAL_set_swingAxis",
    "OrvexEngine.CharacterJoint::INTERNAL_get_lowTwistLimit",
    "OrvexEngine.CharacterJoint::INTERNAL_set_lowTwistLimit",
    "OrvexEngine.CharacterJoint::INTERNAL_get_highTwistLimit",
    "OrvexEngine.CharacterJoint::INTERNAL_set_highTwistLimit",
    "OrvexEngine.CharacterJoint::INTERNAL_get_swing1Limit",
    "OrvexEngine.CharacterJoint::INTERNAL_set_swing1Limit",
    "OrvexEngine.CharacterJoint::INTERNAL_get_swing2Limit",
    "OrvexEngine.CharacterJoint::INTERNAL_set_swing2Limit",
    "OrvexEngine.CharacterJoint::INTERNAL_get_targetRotation",
    "OrvexEngine.CharacterJoint::INTERNAL_set_targetRotation",
    "OrvexEngine.CharacterJoint::INTERNAL_get_targetAngularVelocity",
    "OrvexEngine.CharacterJoint::INTERNAL_set_targetAngularVelocity",
    "OrvexEngine.CharacterJoint::INTERNAL_get_rotationDrive",
    "OrvexEngine.CharacterJoint::INTERNAL_set_rotationDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_secondaryAxis",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_secondaryAxis",
    "OrvexEngine.ConfigurableJoint::get_xMotion",
    "OrvexEngine.ConfigurableJoint::set_xMotion",
    "OrvexEngine.ConfigurableJoint::get_yMotion",
    "OrvexEngine.ConfigurableJoint::set_yMotion",
    "OrvexEngine.ConfigurableJoint::get_zMotion",
    "OrvexEngine.ConfigurableJoint::set_zMotion",
    "OrvexEngine.ConfigurableJoint::get_angularXMotion",
    "OrvexEngine.ConfigurableJoint::set_angularXMotion",
    "OrvexEngine.ConfigurableJoint::get_angularYMotion",
    "OrvexEngine.ConfigurableJoint::set_angularYMotion",
    "OrvexEngine.ConfigurableJoint::get_angularZMotion",
    "OrvexEngine.ConfigurableJoint::set_angularZMotion",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_linearLimit",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_linearLimit",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_lowAngularXLimit",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_lowAngularXLimit",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_highAngularXLimit",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_highAngularXLimit",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_angularYLimit",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_angularYLimit",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_angularZLimit",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_angularZLimit",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_targetPosition",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_targetPosition",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_targetVelocity",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_targetVelocity",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_xDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_xDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_yDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_yDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_zDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_zDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_targetRotation",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_targetRotation",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_targetAngularVelocity",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_targetAngularVelocity",
    "OrvexEngine.ConfigurableJoint::get_rotationDriveMode",
    "OrvexEngine.ConfigurableJoint::set_rotationDriveMode",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_angularXDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_angularXDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_angularYZDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_angularYZDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_get_slerpDrive",
    "OrvexEngine.ConfigurableJoint::INTERNAL_set_slerpDrive",
    "OrvexEngine.ConfigurableJoint::get_projectionMode",
    "OrvexEngine.ConfigurableJoint::set_projectionMode",
    "OrvexEngine.ConfigurableJoint::get_projectionDistance",
    "OrvexEngine.ConfigurableJoint::set_projectionDistance",
    "OrvexEngine.ConfigurableJoint::get_projectionAngle",
    "OrvexEngine.ConfigurableJoint::set_projectionAngle",
    "OrvexEngine.ConfigurableJoint::get_configuredInWorldSpace",
    "OrvexEngine.ConfigurableJoint::set_configuredInWorldSpace",
    "OrvexEngine.ConfigurableJoint::get_swapBodies",
    "OrvexEngine.ConfigurableJoint::set_swapBodies",
    "OrvexEngine.CharacterController::INTERNAL_CALL_SimpleMove",
    "OrvexEngine.CharacterController::INTERNAL_CALL_Move",
    "OrvexEngine.CharacterController::get_isGrounded",
    "OrvexEngine.CharacterController::INTERNAL_get_velocity",
    "OrvexEngine.CharacterController::get_collisionFlags",
    "OrvexEngine.CharacterController::get_radius",
    "OrvexEngine.CharacterController::set_radius",
    "OrvexEngine.CharacterController::get_height",
    "OrvexEngine.CharacterController::set_height",
    "OrvexEngine.CharacterController::INTERNAL_get_center",
    "OrvexEngine.CharacterController::INTERNAL_set_center",
    "OrvexEngine.CharacterController::get_slopeLimit",
    "OrvexEngine.CharacterController::set_slopeLimit",
    "OrvexEngine.CharacterController::get_stepOffset",
    "OrvexEngine.CharacterController::set_stepOffset",
    "OrvexEngine.CharacterController::get_detectCollisions",
    "OrvexEngine.CharacterController::set_detectCollisions",
    "OrvexEngine.PhysicMaterial::Internal_CreateDynamicsMaterial",
    "OrvexEngine.PhysicMaterial::get_dynamicFriction",
    "OrvexEngine.PhysicMaterial::set_dynamicFriction",
    "OrvexEngine.PhysicMaterial::get_staticFriction",
    "OrvexEngine.PhysicMaterial::set_staticFriction",
    "OrvexEngine.PhysicMaterial::get_bounciness",
    "OrvexEngine.PhysicMaterial::set_bounciness",
    "OrvexEngine.PhysicMaterial::INTERNAL_get_frictionDirection2",
    "OrvexEngine.PhysicMaterial::INTERNAL_set_frictionDirection2",
    "OrvexEngine.PhysicMaterial::get_dynamicFriction2",
    "OrvexEngine.PhysicMaterial::set_dynamicFriction2",
    "OrvexEngine.PhysicMaterial::get_staticFriction2",
    "OrvexEngine.PhysicMaterial::set_staticFriction2",
    "OrvexEngine.PhysicMaterial::get_frictionCombine",
    "OrvexEngine.PhysicMaterial::set_frictionCombine",
    "OrvexEngine.PhysicMaterial::get_bounceCombine",
    "OrvexEngine.PhysicMaterial::set_bounceCombine",
    "OrvexEngine.Cloth::get_bendingStiffness",
    "OrvexEngine.Cloth::set_bendingStiffness",
    "OrvexEngine.Cloth::get_stretchingStiffness",
    "OrvexEngine.Cloth::set_stretchingStiffness",
    "OrvexEngine.Cloth::get_damping",
    "OrvexEngine.Cloth::set_damping",
    "OrvexEngine.Cloth::get_thickness",
    "OrvexEngine.Cloth::set_thickness",
    "OrvexEngine.Cloth::INTERNAL_get_externalAcceleration",
    "OrvexEngine.Cloth::INTERNAL_set_externalAcceleration",
    "OrvexEngine.Cloth::INTERNAL_get_randomAcceleration",
    "OrvexEngine.Cloth::INTERNAL_set_randomAcceleration",
    "OrvexEngine.Cloth::get_useGravity",
    "OrvexEngine.Cloth::set_useGravity",
    "OrvexEngine.Cloth::get_selfCollision",
    "OrvexEngine.Cloth::set_selfCollision",
    "OrvexEngine.Cloth::get_enabled",
    "OrvexEngine.Cloth::set_enabled",
    "OrvexEngine.Cloth::get_vertices",
    "OrvexEngine.Cloth::get_normals",
    "OrvexEngine.InteractiveCloth::get_mesh",
    "OrvexEngine.InteractiveCloth::set_mesh",
    "OrvexEngine.InteractiveCloth::get_friction",
    "OrvexEngine.InteractiveCloth::set_friction",
    "OrvexEngine.InteractiveCloth::get_density",
    "OrvexEngine.InteractiveCloth::set_density",
    "OrvexEngine.InteractiveCloth::get_pressure",
    "OrvexEngine.InteractiveCloth::set_pressure",
    "OrvexEngine.InteractiveCloth::get_collisionResponse",
    "OrvexEngine.InteractiveCloth::set_collisionResponse",
    "OrvexEngine.InteractiveCloth::get_tearFactor",
    "OrvexEngine.InteractiveCloth::set_tearFactor",
    "OrvexEngine.InteractiveCloth::get_attachmentTearFactor",
    "OrvexEngine.InteractiveCloth::set_attachmentTearFactor",
    "OrvexEngine.InteractiveCloth::get_attachmentResponse",
    "OrvexEngine.InteractiveCloth::set_attachmentResponse",
    "OrvexEngine.InteractiveCloth::get_isTeared",
    "OrvexEngine.InteractiveCloth::INTERNAL_CALL_AddForceAtPosition",
    "OrvexEngine.InteractiveCloth::AttachToCollider",
    "OrvexEngine.InteractiveCloth::DetachFromCollider",
    "OrvexEngine.SkinnedCloth::get_coefficients",
    "OrvexEngine.SkinnedCloth::set_coefficients",
    "OrvexEngine.SkinnedCloth::get_worldVelocityScale",
    "OrvexEngine.SkinnedCloth::set_worldVelocityScale",
    "OrvexEngine.SkinnedCloth::get_worldAccelerationScale",
    "OrvexEngine.SkinnedCloth::set_worldAccelerationScale",
    "OrvexEngine.SkinnedCloth::SetEnabledFading",
    "OrvexEngine.ClothRenderer::get_pauseWhenNotVisible",
    "OrvexEngine.ClothRenderer::set_pauseWhenNotVisible",
    nullptr,
};

// Holds the function addresses in the order of kNames, one element fewer because there is no end
// marker. The entries are untyped pointers, so the compiler does not compare a function's
// parameters with the managed declaration; a changed signature has to be carried over to the
// script side by hand. Spelling mistakes are caught here, as the functions must exist, but in
// kNames they are not.
const void* const kFunctions[] = {
    ORVEX_BINDING(Physics_INTERNAL_get_gravity),
    ORVEX_BINDING(Physics_INTERNAL_set_gravity),
    ORVEX_BINDING(Physics_get_minPenetrationForPenalty),
    ORVEX_BINDING(Physics_set_minPenetrationForPenalty),
    ORVEX_BINDING(Physics_get_bounceThreshold),
    ORVEX_BINDING(Physics_set_bounceThreshold),
    ORVEX_BINDING(Physics_get_sleepVelocity),
    ORVEX_BINDING(Physics_set_sleepVelocity),
    ORVEX_BINDING(Physics_get_sleepAngularVelocity),
    ORVEX_BINDING(Physics_set_sleepAngularVelocity),
    ORVEX_BINDING(Physics_get_maxAngularVelocity),
    ORVEX_BINDING(Physics_set_maxAngularVelocity),
    ORVEX_BINDING(Physics_get_solverIterationCount),
    ORVEX_BINDING(Physics_set_solverIterationCount),
    ORVEX_BINDING(Physics_INTERNAL_CALL_Internal_Raycast),
    ORVEX_BINDING(Physics_INTERNAL_CALL_Internal_CapsuleCast),
    ORVEX_BINDING(Physics_INTERNAL_CALL_Internal_RaycastTest),
    ORVEX_BINDING(Physics_INTERNAL_CALL_RaycastAll),
    ORVEX_BINDING(Physics_INTERNAL_CALL_OverlapSphere),
    ORVEX_BINDING(Physics_INTERNAL_CALL_CapsuleCastAll),
    ORVEX_BINDING(Physics_INTERNAL_CALL_CheckSphere),
    ORVEX_BINDING(Physics_INTERNAL_CALL_CheckCapsule),
    ORVEX_BINDING(Physics_get_penetrationPenaltyForce),
    ORVEX_BINDING(Physics_set_penetrationPenaltyForce),
    ORVEX_BINDING(Physics_IgnoreCollision),
    ORVEX_BINDING(Physics_IgnoreLayerCollision),
    ORVEX_BINDING(Physics_GetIgnoreLayerCollision),
    ORVEX_BINDING(RaycastHit_INTERNAL_CALL_CalculateRaycastTexCoord),
    ORVEX_BINDING(Rigidbody_INTERNAL_get_velocity),
    ORVEX_BINDING(Rigidbody_INTERNAL_set_velocity),
    ORVEX_BINDING(Rigidbody_INTERNAL_get_angularVelocity),
    ORVEX_BINDING(Rigidbody_INTERNAL_set_angularVelocity),
    ORVEX_BINDING(Rigidbody_get_drag),
    ORVEX_BINDING(Rigidbody_set_drag),
    ORVEX_BINDING(Rigidbody_get_angularDrag),
    ORVEX_BINDING(Rigidbody_set_angularDrag),
    ORVEX_BINDING(Rigidbody_get_mass),
    ORVEX_BINDING(Rigidbody_set_mass),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_SetDensity),
    ORVEX_BINDING(Rigidbody_get_useGravity),
    ORVEX_BINDING(Rigidbody_set_useGravity),
    ORVEX_BINDING(Rigidbody_get_isKinematic),
    ORVEX_BINDING(Rigidbody_set_isKinematic),
    ORVEX_BINDING(Rigidbody_get_freezeRotation),
    ORVEX_BINDING(Rigidbody_set_freezeRotation),
    ORVEX_BINDING(Rigidbody_get_constraints),
    ORVEX_BINDING(Rigidbody_set_constraints),
    ORVEX_BINDING(Rigidbody_get_collisionDetectionMode),
    ORVEX_BINDING(Rigidbody_set_collisionDetectionMode),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_AddForce),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_AddRelativeForce),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_AddTorque),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_AddRelativeTorque),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_AddForceAtPosition),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_AddExplosionForce),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_ClosestPointOnBounds),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_GetRelativePointVelocity),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_GetPointVelocity),
    ORVEX_BINDING(Rigidbody_INTERNAL_get_centerOfMass),
    ORVEX_BINDING(Rigidbody_INTERNAL_set_centerOfMass),
    ORVEX_BINDING(Rigidbody_INTERNAL_get_worldCenterOfMass),
    ORVEX_BINDING(Rigidbody_INTERNAL_get_inertiaTensorRotation),
    ORVEX_BINDING(Rigidbody_INTERNAL_set_inertiaTensorRotation),
    ORVEX_BINDING(Rigidbody_INTERNAL_get_inertiaTensor),
    ORVEX_BINDING(Rigidbody_INTERNAL_set_inertiaTensor),
    ORVEX_BINDING(Rigidbody_get_detectCollisions),
    ORVEX_BINDING(Rigidbody_set_detectCollisions),
    ORVEX_BINDING(Rigidbody_get_useConeFriction),
    ORVEX_BINDING(Rigidbody_set_useConeFriction),
    ORVEX_BINDING(Rigidbody_INTERNAL_get_position),
    ORVEX_BINDING(Rigidbody_INTERNAL_set_position),
    ORVEX_BINDING(Rigidbody_INTERNAL_get_rotation),
    ORVEX_BINDING(Rigidbody_INTERNAL_set_rotation),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_MovePosition),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_MoveRotation),
    ORVEX_BINDING(Rigidbody_get_interpolation),
    ORVEX_BINDING(Rigidbody_set_interpolation),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_Sleep),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_IsSleeping),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_WakeUp),
    ORVEX_BINDING(Rigidbody_get_solverIterationCount),
    ORVEX_BINDING(Rigidbody_set_solverIterationCount),
    ORVEX_BINDING(Rigidbody_get_sleepVelocity),
    ORVEX_BINDING(Rigidbody_set_sleepVelocity),
    ORVEX_BINDING(Rigidbody_get_sleepAngularVelocity),
    ORVEX_BINDING(Rigidbody_set_sleepAngularVelocity),
    ORVEX_BINDING(Rigidbody_get_maxAngularVelocity),
    ORVEX_BINDING(Rigidbody_set_maxAngularVelocity),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_SweepTest),
    ORVEX_BINDING(Rigidbody_INTERNAL_CALL_SweepTestAll),
    ORVEX_BINDING(ConstantForce_INTERNAL_get_force),
    ORVEX_BINDING(ConstantForce_INTERNAL_set_force),
    ORVEX_BINDING(ConstantForce_INTERNAL_get_relativeForce),
    ORVEX_BINDING(ConstantForce_INTERNAL_set_relativeForce),
    ORVEX_BINDING(ConstantForce_INTERNAL_get_torque),
    ORVEX_BINDING(ConstantForce_INTERNAL_set_torque),
    ORVEX_BINDING(ConstantForce_INTERNAL_get_relativeTorque),
    ORVEX_BINDING(ConstantForce_INTERNAL_set_relativeTorque),
    ORVEX_BINDING(Collider_get_enabled),
    ORVEX_BINDING(Collider_set_enabled),
    ORVEX_BINDING(Collider_get_attachedRigidbody),
    ORVEX_BINDING(Collider_get_isTrigger),
    ORVEX_BINDING(Collider_set_isTrigger),
    ORVEX_BINDING(Collider_get_material),
    ORVEX_BINDING(Collider_set_material),
    ORVEX_BINDING(Collider_INTERNAL_CALL_ClosestPointOnBounds),
    ORVEX_BINDING(Collider_get_sharedMaterial),
    ORVEX_BINDING(Collider_set_sharedMaterial),
    ORVEX_BINDING(Collider_INTERNAL_get_bounds),
    ORVEX_BINDING(Collider_INTERNAL_CALL_Internal_Raycast),
    ORVEX_BINDING(BoxCollider_INTERNAL_get_center),
    ORVEX_BINDING(BoxCollider_INTERNAL_set_center),
    ORVEX_BINDING(BoxCollider_INTERNAL_get_size),
    ORVEX_BINDING(BoxCollider_INTERNAL_set_size),
    ORVEX_BINDING(SphereCollider_INTERNAL_get_center),
    ORVEX_BINDING(SphereCollider_INTERNAL_set_center),
    ORVEX_BINDING(SphereCollider_get_radius),
    ORVEX_BINDING(SphereCollider_set_radius),
    ORVEX_BINDING(MeshCollider_get_sharedMesh),
    ORVEX_BINDING(MeshCollider_set_sharedMesh),
    ORVEX_BINDING(MeshCollider_get_convex),
    ORVEX_BINDING(MeshCollider_set_convex),
    ORVEX_BINDING(MeshCollider_get_smoothSphereCollisions),
    ORVEX_BINDING(MeshCollider_set_smoothSphereCollisions),
    ORVEX_BINDING(CapsuleCollider_INTERNAL_get_center),
    ORVEX_BINDING(CapsuleCollider_INTERNAL_set_center),
    ORVEX_BINDING(CapsuleCollider_get_radius),
    ORVEX_BINDING(CapsuleCollider_set_radius),
    ORVEX_BINDING(CapsuleCollider_get_height),
    ORVEX_BINDING(CapsuleCollider_set_height),
    ORVEX_BINDING(CapsuleCollider_get_direction),
    ORVEX_BINDING(CapsuleCollider_set_direction),
    ORVEX_BINDING(RaycastCollider_INTERNAL_get_center),
    ORVEX_BINDING(RaycastCollider_INTERNAL_set_center),
    ORVEX_BINDING(RaycastCollider_get_length),
    ORVEX_BINDING(RaycastCollider_set_length),
    ORVEX_BINDING(WheelCollider_INTERNAL_get_center),
    ORVEX_BINDING(WheelCollider_INTERNAL_set_center),
    ORVEX_BINDING(WheelCollider_get_radius),
    ORVEX_BINDING(WheelCollider_set_radius),
    ORVEX_BINDING(WheelCollider_get_suspensionDistance),
    ORVEX_BINDING(WheelCollider_set_suspensionDistance),
    ORVEX_BINDING(WheelCollider_INTERNAL_get_suspensionSpring),
    ORVEX_BINDING(WheelCollider_INTERNAL_set_suspensionSpring),
    ORVEX_BINDING(WheelCollider_get_mass),
    ORVEX_BINDING(WheelCollider_set_mass),
    ORVEX_BINDING(WheelCollider_INTERNAL_get_forwardFriction),
    ORVEX_BINDING(WheelCollider_INTERNAL_set_forwardFriction),
    ORVEX_BINDING(WheelCollider_INTERNAL_get_sidewaysFriction),
    ORVEX_BINDING(WheelCollider_INTERNAL_set_sidewaysFriction),
    ORVEX_BINDING(WheelCollider_get_motorTorque),
    ORVEX_BINDING(WheelCollider_set_motorTorque),
    ORVEX_BINDING(WheelCollider_get_brakeTorque),
    ORVEX_BINDING(WheelCollider_set_brakeTorque),
    ORVEX_BINDING(WheelCollider_get_steerAngle),
    ORVEX_BINDING(WheelCollider_set_steerAngle),
    ORVEX_BINDING(WheelCollider_get_isGrounded),
    ORVEX_BINDING(WheelCollider_GetGroundHit),
    ORVEX_BINDING(WheelCollider_get_rpm),
    ORVEX_BINDING(Joint_get_connectedBody),
    ORVEX_BINDING(Joint_set_connectedBody),
    ORVEX_BINDING(Joint_INTERNAL_get_axis),
    ORVEX_BINDING(Joint_INTERNAL_set_axis),
    ORVEX_BINDING(Joint_INTERNAL_get_anchor),
    ORVEX_BINDING(Joint_INTERNAL_set_anchor),
    ORVEX_BINDING(Joint_get_breakForce),
    ORVEX_BINDING(Joint_set_breakForce),
    ORVEX_BINDING(Joint_get_breakTorque),
    ORVEX_BINDING(Joint_set_breakTorque),
    ORVEX_BINDING(HingeJoint_INTERNAL_get_motor),
    ORVEX_BINDING(HingeJoint_INTERNAL_set_motor),
    ORVEX_BINDING(HingeJoint_INTERNAL_get_limits),
    ORVEX_BINDING(HingeJoint_INTERNAL_set_limits),
    ORVEX_BINDING(HingeJoint_INTERNAL_get_spring),
    ORVEX_BINDING(HingeJoint_INTERNAL_set_spring),
    ORVEX_BINDING(HingeJoint_get_useMotor),
    ORVEX_BINDING(HingeJoint_set_useMotor),
    ORVEX_BINDING(HingeJoint_get_useLimits),
    ORVEX_BINDING(HingeJoint_set_useLimits),
    ORVEX_BINDING(HingeJoint_get_useSpring),
    ORVEX_BINDING(HingeJoint_set_useSpring),
    ORVEX_BINDING(HingeJoint_get_velocity),
    ORVEX_BINDING(HingeJoint_get_angle),
    ORVEX_BINDING(SpringJoint_get_spring),
    ORVEX_BINDING(SpringJoint_set_spring),
    ORVEX_BINDING(SpringJoint_get_damper),
    ORVEX_BINDING(SpringJoint_set_damper),
    ORVEX_BINDING(SpringJoint_get_minDistance),
    ORVEX_BINDING(SpringJoint_set_minDistance),
    ORVEX_BINDING(SpringJoint_get_maxDistance),
    ORVEX_BINDING(SpringJoint_set_maxDistance),
    ORVEX_BINDING(CharacterJoint_INTERNAL_get_swingAxis),
    ORVEX_BINDING(CharacterJoint_INTERNAL_set_swingAxis),
    ORVEX_BINDING(CharacterJoint_INTERNAL_get_lowTwistLimit),
    ORVEX_BINDING(CharacterJoint_INTERNAL_set_lowTwistLimit),
    ORVEX_BINDING(CharacterJoint_INTERNAL_get_highTwistLimit),
    ORVEX_BINDING(CharacterJoint_INTERNAL_set_highTwistLimit),
    ORVEX_BINDING(CharacterJoint_INTERNAL_get_swing1Limit),
    ORVEX_BINDING(CharacterJoint_INTERNAL_set_swing1Limit),
    ORVEX_BINDING(CharacterJoint_INTERNAL_get_swing2Limit),
    ORVEX_BINDING(CharacterJoint_INTERNAL_set_swing2Limit),
    ORVEX_BINDING(CharacterJoint_INTERNAL_get_targetRotation),
    ORVEX_BINDING(CharacterJoint_INTERNAL_set_targetRotation),
    ORVEX_BINDING(CharacterJoint_INTERNAL_get_targetAngularVelocity),
    ORVEX_BINDING(CharacterJoint_INTERNAL_set_targetAngularVelocity),
    ORVEX_BINDING(CharacterJoint_INTERNAL_get_rotationDrive),
    ORVEX_BINDING(CharacterJoint_INTERNAL_set_rotationDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_secondaryAxis),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_secondaryAxis),
    ORVEX_BINDING(ConfigurableJoint_get_xMotion),
    ORVEX_BINDING(ConfigurableJoint_set_xMotion),
    ORVEX_BINDING(ConfigurableJoint_get_yMotion),
    ORVEX_BINDING(ConfigurableJoint_set_yMotion),
    ORVEX_BINDING(ConfigurableJoint_get_zMotion),
    ORVEX_BINDING(ConfigurableJoint_set_zMotion),
    ORVEX_BINDING(ConfigurableJoint_get_angularXMotion),
    ORVEX_BINDING(ConfigurableJoint_set_angularXMotion),
    ORVEX_BINDING(ConfigurableJoint_get_angularYMotion),
    ORVEX_BINDING(ConfigurableJoint_set_angularYMotion),
    ORVEX_BINDING(ConfigurableJoint_get_angularZMotion),
    ORVEX_BINDING(ConfigurableJoint_set_angularZMotion),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_linearLimit),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_linearLimit),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_lowAngularXLimit),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_lowAngularXLimit),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_highAngularXLimit),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_highAngularXLimit),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_angularYLimit),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_angularYLimit),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_angularZLimit),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_angularZLimit),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_targetPosition),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_targetPosition),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_targetVelocity),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_targetVelocity),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_xDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_xDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_yDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_yDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_zDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_zDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_targetRotation),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_targetRotation),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_targetAngularVelocity),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_targetAngularVelocity),
    ORVEX_BINDING(ConfigurableJoint_get_rotationDriveMode),
    ORVEX_BINDING(ConfigurableJoint_set_rotationDriveMode),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_angularXDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_angularXDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_angularYZDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_angularYZDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_get_slerpDrive),
    ORVEX_BINDING(ConfigurableJoint_INTERNAL_set_slerpDrive),
    ORVEX_BINDING(ConfigurableJoint_get_projectionMode),
    ORVEX_BINDING(ConfigurableJoint_set_projectionMode),
    ORVEX_BINDING(ConfigurableJoint_get_projectionDistance),
    ORVEX_BINDING(ConfigurableJoint_set_projectionDistance),
    ORVEX_BINDING(ConfigurableJoint_get_projectionAngle),
    ORVEX_BINDING(ConfigurableJoint_set_projectionAngle),
    ORVEX_BINDING(ConfigurableJoint_get_configuredInWorldSpace),
    ORVEX_BINDING(ConfigurableJoint_set_configuredInWorldSpace),
    ORVEX_BINDING(ConfigurableJoint_get_swapBodies),
    ORVEX_BINDING(ConfigurableJoint_set_swapBodies),
    ORVEX_BINDING(CharacterController_INTERNAL_CALL_SimpleMove),
    ORVEX_BINDING(CharacterController_INTERNAL_CALL_Move),
    ORVEX_BINDING(CharacterController_get_isGrounded),
    ORVEX_BINDING(CharacterController_INTERNAL_get_velocity),
    ORVEX_BINDING(CharacterController_get_collisionFlags),
    ORVEX_BINDING(CharacterController_get_radius),
    ORVEX_BINDING(CharacterController_set_radius),
    ORVEX_BINDING(CharacterController_get_height),
    ORVEX_BINDING(CharacterController_set_height),
    ORVEX_BINDING(CharacterController_INTERNAL_get_center),
    ORVEX_BINDING(CharacterController_INTERNAL_set_center),
    ORVEX_BINDING(CharacterController_get_slopeLimit),
    ORVEX_BINDING(CharacterController_set_slopeLimit),
    ORVEX_BINDING(CharacterController_get_stepOffset),
    ORVEX_BINDING(CharacterController_set_stepOffset),
    ORVEX_BINDING(CharacterController_get_detectCollisions),
    ORVEX_BINDING(CharacterController_set_detectCollisions),
    ORVEX_BINDING(PhysicMaterial_Internal_CreateDynamicsMaterial),
    ORVEX_BINDING(PhysicMaterial_get_dynamicFriction),
    ORVEX_BINDING(PhysicMaterial_set_dynamicFriction),
    ORVEX_BINDING(PhysicMaterial_get_staticFriction),
    ORVEX_BINDING(PhysicMaterial_set_staticFriction),
    ORVEX_BINDING(PhysicMaterial_get_bounciness),
    ORVEX_BINDING(PhysicMaterial_set_bounciness),
    ORVEX_BINDING(PhysicMaterial_INTERNAL_get_frictionDirection2),
    ORVEX_BINDING(PhysicMaterial_INTERNAL_set_frictionDirection2),
    ORVEX_BINDING(PhysicMaterial_get_dynamicFriction2),
    ORVEX_BINDING(PhysicMaterial_set_dynamicFriction2),
    ORVEX_BINDING(PhysicMaterial_get_staticFriction2),
    ORVEX_BINDING(PhysicMaterial_set_staticFriction2),
    ORVEX_BINDING(PhysicMaterial_get_frictionCombine),
    ORVEX_BINDING(PhysicMaterial_set_frictionCombine),
    ORVEX_BINDING(PhysicMaterial_get_bounceCombine),
    ORVEX_BINDING(PhysicMaterial_set_bounceCombine),
    ORVEX_BINDING(Cloth_get_bendingStiffness),
    ORVEX_BINDING(Cloth_set_bendingStiffness),
    ORVEX_BINDING(Cloth_get_stretchingStiffness),
    ORVEX_BINDING(Cloth_set_stretchingStiffness),
    ORVEX_BINDING(Cloth_get_damping),
    ORVEX_BINDING(Cloth_set_damping),
    ORVEX_BINDING(Cloth_get_thickness),
    ORVEX_BINDING(Cloth_set_thickness),
    ORVEX_BINDING(Cloth_INTERNAL_get_externalAcceleration),
    ORVEX_BINDING(Cloth_INTERNAL_set_externalAcceleration),
    ORVEX_BINDING(Cloth_INTERNAL_get_randomAcceleration),
    ORVEX_BINDING(Cloth_INTERNAL_set_randomAcceleration),
    ORVEX_BINDING(Cloth_get_useGravity),
    ORVEX_BINDING(Cloth_set_useGravity),
    ORVEX_BINDING(Cloth_get_selfCollision),
    ORVEX_BINDING(Cloth_set_selfCollision),
    ORVEX_BINDING(Cloth_get_enabled),
    ORVEX_BINDING(Cloth_set_enabled),
    ORVEX_BINDING(Cloth_get_vertices),
    ORVEX_BINDING(Cloth_get_normals),
    ORVEX_BINDING(InteractiveCloth_get_mesh),
    ORVEX_BINDING(InteractiveCloth_set_mesh),
    ORVEX_BINDING(InteractiveCloth_get_friction),
    ORVEX_BINDING(InteractiveCloth_set_friction),
    ORVEX_BINDING(InteractiveCloth_get_density),
    ORVEX_BINDING(InteractiveCloth_set_density),
    ORVEX_BINDING(InteractiveCloth_get_pressure),
    ORVEX_BINDING(InteractiveCloth_set_pressure),
    ORVEX_BINDING(InteractiveCloth_get_collisionResponse),
    ORVEX_BINDING(InteractiveCloth_set_collisionResponse),
    ORVEX_BINDING(InteractiveCloth_get_tearFactor),
    ORVEX_BINDING(InteractiveCloth_set_tearFactor),
    ORVEX_BINDING(InteractiveCloth_get_attachmentTearFactor),
    ORVEX_BINDING(InteractiveCloth_set_attachmentTearFactor),
    ORVEX_BINDING(InteractiveCloth_get_attachmentResponse),
    ORVEX_BINDING(InteractiveCloth_set_attachmentResponse),
    ORVEX_BINDING(InteractiveCloth_get_isTeared),
    ORVEX_BINDING(InteractiveCloth_INTERNAL_CALL_AddForceAtPosition),
    ORVEX_BINDING(InteractiveCloth_AttachToCollider),
    ORVEX_BINDING(InteractiveCloth_DetachFromCollider),
    ORVEX_BINDING(SkinnedCloth_get_coefficients),
    ORVEX_BINDING(SkinnedCloth_set_coefficients),
    ORVEX_BINDING(SkinnedCloth_get_worldVelocityScale),
    ORVEX_BINDING(SkinnedCloth_set_worldVelocityScale),
    ORVEX_BINDING(SkinnedCloth_get_worldAccelerationScale),
    ORVEX_BINDING(SkinnedCloth_set_worldAccelerationScale),
    ORVEX_BINDING(SkinnedCloth_SetEnabledFading),
    ORVEX_BINDING(ClothRenderer_get_pauseWhenNotVisible),
    ORVEX_BINDING(ClothRenderer_set_pauseWhenNotVisible),
};

}  // namespace

// Stands outside the unnamed namespace, whose functions are not visible to other source files
// under their own names. The two tables passed here are the way by which those functions are
// reached, so a wrapper that is missing from them cannot be called from a script.
ORVEX_BINDING_UNIT(NewDynamicsBindings, "NewDynamics", kNames, kFunctions)
