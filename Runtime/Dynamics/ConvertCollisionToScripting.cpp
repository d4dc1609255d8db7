/*
 * Builds the managed objects that scripts receive for collisions and controller hits. A contact
 * record first goes through ViewForReceiver, so everything after that is already seen from the
 * receiving side; its points then become an array of managed value types. Fields are found by name
 * through the Mono runtime, and a missing class gives null instead of an object.
 */
#include "Runtime/Dynamics/ConvertCollisionToScripting.h"

#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/ContactMessage.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

#include <cstring>
#include <vector>

namespace {

// For a value-type field, value points to the data; for a reference field it is the object itself.
// A name the class doesn't have is skipped.
void SetField(MonoObject* object, MonoClass* klass, const char* name, void* value) {
    if (MonoClassField* field = mono_class_get_field_from_name(klass, name)) mono_field_set_value(object, field, value);
}

// A value-type field's place inside an unboxed value.
bool ValueOffset(MonoClass* klass, const char* name, int& offset) {
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    if (!field) return false;
    // Mono counts field offsets from the start of the boxed object, header included. With a
    // 16-byte header, a field at 28 lies at 12 in the unboxed value.
    offset = static_cast<int>(mono_field_get_offset(field)) - static_cast<int>(sizeof(MonoObject));
    return offset >= 0;
}

MonoArray* ContactArray(MonoClass* pointClass, const std::vector<ContactPointRecord>& contacts) {
    // Made before the fields are looked up, so if one is missing the caller still gets an array of
    // the right length with zeroed elements.
    MonoArray* array = mono_array_new(mono_domain_get(), pointClass, contacts.size());
    uint32_t alignment = 0;
    int size = mono_class_value_size(pointClass, &alignment);
    int point, normal, thisCollider, otherCollider;
    if (!ValueOffset(pointClass, "m_Point", point) || !ValueOffset(pointClass, "m_Normal", normal) ||
        !ValueOffset(pointClass, "m_ThisCollider", thisCollider) ||
        !ValueOffset(pointClass, "m_OtherCollider", otherCollider)) {
        return array;
    }
    std::vector<char> value(static_cast<size_t>(size));
    for (size_t i = 0; i < contacts.size(); ++i) {
        // The buffer is reused for each point, so it is cleared to keep padding and fields not set
        // below at zero.
        std::memset(value.data(), 0, value.size());
        std::memcpy(value.data() + point, &contacts[i].point, sizeof(Vector3f));
        std::memcpy(value.data() + normal, &contacts[i].normal, sizeof(Vector3f));
        // The view has already swapped the colliders for side 1, so collider0 is the receiver's
        // own on either side.
        MonoObject* own = GetScriptingObject(contacts[i].collider0);
        MonoObject* other = GetScriptingObject(contacts[i].collider1);
        std::memcpy(value.data() + thisCollider, &own, sizeof(own));
        std::memcpy(value.data() + otherCollider, &other, sizeof(other));
        // The copy tells the collector about the two references.
        mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, size, i), value.data(), 1, pointClass);
    }
    return array;
}

}  // namespace

MonoObject* ConvertCollisionToScripting(const ContactRecord& record) {
    ScriptingManager* scripting = GetScriptingManagerPtr();
    const CommonScriptingClasses* classes = scripting ? &scripting->GetCommonClasses() : nullptr;
    // Both classes are checked before anything is allocated, so no half-filled collision is
    // returned.
    if (!classes || !classes->collision || !classes->contactPoint) return nullptr;
    CollisionView view = ViewForReceiver(record);
    MonoObject* collision = mono_object_new(mono_domain_get(), classes->collision);
    SetField(collision, classes->collision, "m_RelativeVelocity", &view.relativeVelocity);
    MonoObject* body = GetScriptingObject(view.rigidbody);
    MonoObject* collider = GetScriptingObject(view.collider);
    SetField(collision, classes->collision, "m_Rigidbody", body);
    SetField(collision, classes->collision, "m_Collider", collider);
    SetField(collision, classes->collision, "m_Contacts", ContactArray(classes->contactPoint, view.contacts));
    return collision;
}

MonoObject* ConvertControllerColliderHit(CharacterController& controller, const ControllerHitRecord& record) {
    ScriptingManager* scripting = GetScriptingManagerPtr();
    MonoClass* klass = scripting ? scripting->GetCommonClasses().controllerColliderHit : nullptr;
    if (!klass) return nullptr;
    MonoObject* hit = mono_object_new(mono_domain_get(), klass);
    // Local copies, because SetField takes a pointer to non-const data and the record is const.
    Vector3f point = record.point, normal = record.normal, direction = record.moveDirection;
    float length = record.moveLength;
    SetField(hit, klass, "m_Controller", GetScriptingObject(&controller));
    SetField(hit, klass, "m_Collider", GetScriptingObject(record.collider));
    SetField(hit, klass, "m_Point", &point);
    SetField(hit, klass, "m_Normal", &normal);
    SetField(hit, klass, "m_MoveDirection", &direction);
    SetField(hit, klass, "m_MoveLength", &length);
    SetField(hit, klass, "m_Push", nullptr);
    return hit;
}
