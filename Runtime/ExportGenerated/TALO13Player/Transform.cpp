/*
 * Exposes the transform hierarchy to managed scripts: position, rotation and scale, parent and
 * child links, space conversion and turning. Calls resolve the managed self to a native Transform
 * through Self and then mostly forward to it; transforms handed back go through
 * GetScriptingObject. Child access, detaching, LookAt and the local-axis turn carry logic of their
 * own. The two tables at the end pair managed names with functions by position.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <vector>

namespace {

// Lengths at or below this count as zero, for a rotation axis and for the distance to a look
// target alike.
const float kAxisEpsilon = 0.00001f;

Transform& Self(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Transform>(self); }

// Property getters write the struct through value and setters read it from there, so the caller
// owns that storage. The INTERNAL_CALL conversions further down return their Vector3f by value
// instead.
void Transform_INTERNAL_get_position(MonoObject* self, Vector3f* value) { *value = Self(self).GetPosition(); }
void Transform_INTERNAL_set_position(MonoObject* self, Vector3f* value) { Self(self).SetPosition(*value); }
void Transform_INTERNAL_get_localPosition(MonoObject* self, Vector3f* value) { *value = Self(self).GetLocalPosition(); }
void Transform_INTERNAL_set_localPosition(MonoObject* self, Vector3f* value) { Self(self).SetLocalPosition(*value); }
void Transform_INTERNAL_get_rotation(MonoObject* self, Quaternionf* value) { *value = Self(self).GetRotation(); }
void Transform_INTERNAL_set_rotation(MonoObject* self, Quaternionf* value) { Self(self).SetRotation(*value); }
void Transform_INTERNAL_get_localRotation(MonoObject* self, Quaternionf* value) { *value = Self(self).GetLocalRotation(); }
void Transform_INTERNAL_set_localRotation(MonoObject* self, Quaternionf* value) { Self(self).SetLocalRotation(*value); }
void Transform_INTERNAL_get_localEulerAngles(MonoObject* self, Vector3f* value) {
    *value = Self(self).GetLocalEulerAngles();
}
void Transform_INTERNAL_set_localEulerAngles(MonoObject* self, Vector3f* value) {
    Self(self).SetLocalEulerAngles(*value);
}
void Transform_INTERNAL_get_localScale(MonoObject* self, Vector3f* value) { *value = Self(self).GetLocalScale(); }
void Transform_INTERNAL_set_localScale(MonoObject* self, Vector3f* value) { Self(self).SetLocalScale(*value); }
void Transform_INTERNAL_get_lossyScale(MonoObject* self, Vector3f* value) { *value = Self(self).GetWorldScaleLossy(); }
void Transform_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* value) {
    *value = Self(self).GetLocalToWorldMatrix();
}
void Transform_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* value) {
    *value = Self(self).GetWorldToLocalMatrix();
}

MonoObject* Transform_get_parent(MonoObject* self) { return GetScriptingObject(Self(self).GetParent()); }

void Transform_set_parent(MonoObject* self, MonoObject* parent) {
    Transform& transform = Self(self);
    // Unlike self, the parent is looked up with the variant that does not raise. SetParent accepts
    // a null pointer, which DetachChildren uses to unlink a child.
    transform.SetParent(ScriptingObjectToNative<Transform>(parent));
}

MonoObject* Transform_get_root(MonoObject* self) { return GetScriptingObject(Self(self).GetRoot()); }

int Transform_get_childCount(MonoObject* self) { return Self(self).GetChildCount(); }

MonoObject* Transform_GetChild(MonoObject* self, int index) {
    Transform& transform = Self(self);
    // With three children, index 2 passes while 3 and -1 raise. GetChild relies on this check, so
    // the raise must not come back here.
    if (index < 0 || index >= transform.GetChildCount()) {
        RaiseOrvexException("Transform child out of bounds");
    }
    return GetScriptingObject(transform.GetChild(index));
}

MonoObject* Transform_Find(MonoObject* self, MonoString* name) {
    // The converted name is a temporary that lives until the end of this statement, so its pointer
    // serves the search only. The path ends at its first zero byte.
    return GetScriptingObject(Self(self).FindChildByPath(ManagedStringToStdString(name).c_str()));
}

MonoBoolean Transform_IsChildOf(MonoObject* self, MonoObject* parent) {
    Transform& transform = Self(self);
    return transform.IsChildOf(&ScriptingObjectToNativeOrRaise<Transform>(parent));
}

// Each child once, in order: a child whose game object is being destroyed refuses to move
// and would otherwise keep the loop going forever.
void Transform_DetachChildren(MonoObject* self) {
    Transform& transform = Self(self);
    // Ids are collected before the first detach, since detaching changes the list being walked:
    // with A, B, C, removing A at index 0 would move B to 0, and the next step would reach C.
    std::vector<InstanceID> children;
    for (int i = 0; i < transform.GetChildCount(); ++i) {
        if (Transform* child = transform.GetChild(i)) {
            children.push_back(child->GetInstanceID());
        }
    }
    for (InstanceID id : children) {
        // Looking the id up again right before use skips a child that has gone away in the
        // meantime, where a stored pointer would be stale. The unchecked cast rests on the ids
        // having been taken from Transforms.
        if (Object* child = Object::LookupObjectById(id)) {
            static_cast<Transform*>(child)->SetParent(nullptr);
        }
    }
}

Vector3f Transform_INTERNAL_CALL_TransformPoint(MonoObject* self, Vector3f* point) {
    return Self(self).TransformPoint(*point);
}
Vector3f Transform_INTERNAL_CALL_InverseTransformPoint(MonoObject* self, Vector3f* point) {
    return Self(self).InverseTransformPoint(*point);
}
Vector3f Transform_INTERNAL_CALL_TransformDirection(MonoObject* self, Vector3f* direction) {
    return Self(self).TransformDirection(*direction);
}
Vector3f Transform_INTERNAL_CALL_InverseTransformDirection(MonoObject* self, Vector3f* direction) {
    return Self(self).InverseTransformDirection(*direction);
}

void Transform_INTERNAL_CALL_LookAt(MonoObject* self, Vector3f* worldPosition, Vector3f* worldUp) {
    Transform& transform = Self(self);
    Vector3f direction = *worldPosition - transform.GetPosition();
    Quaternionf rotation;
    // When direction and worldUp give no rotation, the distance decides. A target at the
    // transform's own position leaves the rotation as it was. Otherwise +Z is turned straight onto
    // the direction, for example onto (0, 1, 0) for a target at (0, 5, 0) seen from the origin,
    // and worldUp no longer affects the roll.
    if (!LookRotationToQuaternion(direction, *worldUp, &rotation)) {
        if (Magnitude(direction) <= kAxisEpsilon) {
            return;
        }
        rotation = FromToRotationQuaternion(Vector3f(0.0f, 0.0f, 1.0f), Normalize(direction));
    }
    transform.SetRotation(rotation);
}

void Transform_INTERNAL_CALL_RotateAround(MonoObject* self, Vector3f* axis, float angle) {
    Self(self).RotateAroundWorldAxis(*axis, angle);
}

// The axis turn comes first here, after the old rotation in the world-axis form.
void Transform_INTERNAL_CALL_RotateAroundLocal(MonoObject* self, Vector3f* axis, float angle) {
    Transform& transform = Self(self);
    // A zero axis leaves the rotation untouched. Past this test the axis is scaled to length 1, so
    // (0, 2, 0) turns just as far as (0, 1, 0).
    if (Magnitude(*axis) <= kAxisEpsilon) {
        return;
    }
    Quaternionf turn = AxisAngleToQuaternion(Normalize(*axis), angle);
    // Quaternion products depend on order, so swapping the factors would turn about a different
    // axis. Normalizing the product keeps rounding errors from building up over many small turns.
    transform.SetLocalRotation(NormalizeSafeQuaternion(turn * transform.GetLocalRotation()));
}

// get_childCount and GetChildCount are two names for one function. The closing null has no partner
// in kFunctions.
const char* const kNames[] = {
    "OrvexEngine.Transform::INTERNAL_get_position",
    "OrvexEngine.Transform::INTERNAL_set_position",
    "OrvexEngine.Transform::INTERNAL_get_localPosition",
    "OrvexEngine.Transform::INTERNAL_set_localPosition",
    "OrvexEngine.Transform::INTERNAL_get_rotation",
    "OrvexEngine.Transform::INTERNAL_set_rotation",
    "OrvexEngine.Transform::INTERNAL_get_localRotation",
    "OrvexEngine.Transform::INTERNAL_set_localRotation",
    "OrvexEngine.Transform::INTERNAL_get_localEulerAngles",
    "OrvexEngine.Transform::INTERNAL_set_localEulerAngles",
    "OrvexEngine.Transform::INTERNAL_get_localScale",
    "OrvexEngine.Transform::INTERNAL_set_localScale",
    "OrvexEngine.Transform::INTERNAL_get_lossyScale",
    "OrvexEngine.Transform::INTERNAL_get_localToWorldMatrix",
    "OrvexEngine.Transform::INTERNAL_get_worldToLocalMatrix",
    "OrvexEngine.Transform::get_parent",
    "OrvexEngine.Transform::set_parent",
    "OrvexEngine.Transform::get_root",
    "OrvexEngine.Transform::get_childCount",
    "OrvexEngine.Transform::GetChildCount",
    "OrvexEngine.Transform::GetChild",
    "OrvexEngine.Transform::Find",
    "OrvexEngine.Transform::IsChildOf",
    "OrvexEngine.Transform::DetachChildren",
    "OrvexEngine.Transform::INTERNAL_CALL_TransformPoint",
    "OrvexEngine.Transform::INTERNAL_CALL_InverseTransformPoint",
    "OrvexEngine.Transform::INTERNAL_CALL_TransformDirection",
    "OrvexEngine.Transform::INTERNAL_CALL_InverseTransformDirection",
    "OrvexEngine.Transform::INTERNAL_CALL_LookAt",
    "OrvexEngine.Transform::INTERNAL_CALL_RotateAround",
    "OrvexEngine.Transform::INTERNAL_CALL_RotateAroundLocal",
    nullptr,
};

// Follows kNames line by line. Transform_get_childCount stands twice on purpose: without the
// second entry, GetChild and the names after it would be paired with the wrong functions.
const void* const kFunctions[] = {
    ORVEX_BINDING(Transform_INTERNAL_get_position),
    ORVEX_BINDING(Transform_INTERNAL_set_position),
    ORVEX_BINDING(Transform_INTERNAL_get_localPosition),
    ORVEX_BINDING(Transform_INTERNAL_set_localPosition),
    ORVEX_BINDING(Transform_INTERNAL_get_rotation),
    ORVEX_BINDING(Transform_INTERNAL_set_rotation),
    ORVEX_BINDING(Transform_INTERNAL_get_localRotation),
    ORVEX_BINDING(Transform_INTERNAL_set_localRotation),
    ORVEX_BINDING(Transform_INTERNAL_get_localEulerAngles),
    ORVEX_BINDING(Transform_INTERNAL_set_localEulerAngles),
    ORVEX_BINDING(Transform_INTERNAL_get_localScale),
    ORVEX_BINDING(Transform_INTERNAL_set_localScale),
    ORVEX_BINDING(Transform_INTERNAL_get_lossyScale),
    ORVEX_BINDING(Transform_INTERNAL_get_localToWorldMatrix),
    ORVEX_BINDING(Transform_INTERNAL_get_worldToLocalMatrix),
    ORVEX_BINDING(Transform_get_parent),
    ORVEX_BINDING(Transform_set_parent),
    ORVEX_BINDING(Transform_get_root),
    ORVEX_BINDING(Transform_get_childCount),
    ORVEX_BINDING(Transform_get_childCount),
    ORVEX_BINDING(Transform_GetChild),
    ORVEX_BINDING(Transform_Find),
    ORVEX_BINDING(Transform_IsChildOf),
    ORVEX_BINDING(Transform_DetachChildren),
    ORVEX_BINDING(Transform_INTERNAL_CALL_TransformPoint),
    ORVEX_BINDING(Transform_INTERNAL_CALL_InverseTransformPoint),
    ORVEX_BINDING(Transform_INTERNAL_CALL_TransformDirection),
    ORVEX_BINDING(Transform_INTERNAL_CALL_InverseTransformDirection),
    ORVEX_BINDING(Transform_INTERNAL_CALL_LookAt),
    ORVEX_BINDING(Transform_INTERNAL_CALL_RotateAround),
    ORVEX_BINDING(Transform_INTERNAL_CALL_RotateAroundLocal),
};

}  // namespace

ORVEX_BINDING_UNIT(TransformBindings, "Transform", kNames, kFunctions)
