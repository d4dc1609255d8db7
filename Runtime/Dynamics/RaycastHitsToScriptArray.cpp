/*
 * Turns native hits into a managed array, checking that the script struct has the native size and
 * then patching the collider field of each element before it is copied in.
 */
#include "Runtime/Dynamics/RaycastHitsToScriptArray.h"

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

#include <cstring>

MonoArray* RaycastHitsToScriptArray(const RaycastHit* hits, size_t count) {
    ScriptingManager* scripting = GetScriptingManagerPtr();
    MonoClass* klass = scripting ? scripting->GetCommonClasses().raycastHit : nullptr;
    // Without a scripting manager or the script class no array can be typed, so the caller gets
    // null here, not an empty array.
    if (!klass) return nullptr;
    uint32_t alignment = 0;
    if (mono_class_value_size(klass, &alignment) != static_cast<int>(sizeof(RaycastHit))) {
        ErrorString("The script RaycastHit does not have the layout of the native hit");
        return mono_array_new(mono_domain_get(), klass, 0);
    }
    MonoArray* array = mono_array_new(mono_domain_get(), klass, count);
    for (size_t i = 0; i < count; ++i) {
        // The patch goes into a local copy, so the caller's hits keep their native pointers.
        RaycastHit element = hits[i];
        MonoObject* collider = GetScriptingObject(element.collider);
        std::memcpy(&element.collider, &collider, sizeof(collider));
        // The copy tells the collector about the collider reference.
        mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, sizeof(RaycastHit), i), &element, 1, klass);
    }
    return array;
}
