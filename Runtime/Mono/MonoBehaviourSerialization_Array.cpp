/*
 * Transfers one array or corlib list field of a managed object, for each transfer type
 * instantiated at the end. TransferScriptArrayField reduces the field to a ScriptArray, picks an
 * ElementKind from the element class alone, and hands both to one of three paths. Plain values and
 * strings pass through a native vector, engine object references through a vector of PPtr ids, and
 * nested objects are walked one by one with TransferScriptFields. For a list, the owner must be
 * set to the list object before a path runs, because Get, Count and Store all work on the owner.
 */
#include "Runtime/Mono/MonoBehaviourSerialization_Array.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoExportUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/BitField.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Elements that may store no bytes at all still may not multiply without bound.
constexpr int64_t kMaxElementsWithoutSize = 1 << 16;

// These constants are tested with if constexpr inside templates, so a branch that calls something
// only one transfer class has, such as PushMetaFlag, is never instantiated for the others. A plain
// if would not compile there.
template <class T>
constexpr bool kIsRemap = std::is_same<T, ReferenceRemapTransfer>::value;
template <class T>
constexpr bool kIsTypeTree = std::is_same<T, TypeTreeTransfer>::value;
template <class T>
constexpr bool kIsSafeRead = std::is_same<T, SafeBinaryRead>::value;
template <class T>
constexpr bool kIsStreamRead =
    std::is_same<T, StreamReadTransfer>::value || std::is_same<T, StreamReadSwapTransfer>::value;

// Chosen by ElementKindOf and consumed by the switch in TransferScriptArrayField. A kind copied as
// raw bytes needs a native type there whose size and layout match the managed element.
enum ElementKind {
    kElementInt,
    kElementFloat,
    kElementByte,
    kElementString,
    kElementVector3,
    kElementVector2,
    kElementVector4,
    kElementQuaternion,
    kElementMatrix,
    kElementColor,
    kElementColor32,
    kElementRect,
    kElementLayerMask,
    kElementBoolean,
    kElementByteEnum,
    kElementIntEnum,
    kElementReference,
    kElementNested,
    kElementUnsupported,
};

// The array a field stands for: a plain array field of its owner, or a list's items array
// whose length is the list's count.
struct ScriptArray {
    // The field that holds the array itself: the declared field for a plain array, the list's
    // items field for a list.
    MonoClassField* field = nullptr;
    // The object that holds field. While it is null, Get answers null, Count answers 0 and Store
    // does nothing, so a class can be described without an instance.
    MonoObject* owner = nullptr;
    // Null for a plain array, whose length is then its count.
    MonoClassField* countField = nullptr;
    MonoClass* elementClass = nullptr;
    // The list field of the instance, and the list, when the field is a list.
    MonoClassField* listField = nullptr;

    MonoArray* Get() const {
        MonoArray* array = nullptr;
        if (owner != nullptr) {
            mono_field_get_value(owner, field, &array);
        }
        return array;
    }
    // A list's items array is usually longer than the list, so the stored count decides, clamped
    // to what the array holds. With 4 slots, a count of 3 gives 3, a count of 9 gives 4 and a
    // negative one gives 0.
    int32_t Count() const {
        MonoArray* array = Get();
        int32_t length = array != nullptr ? static_cast<int32_t>(mono_array_length(array)) : 0;
        if (countField == nullptr || owner == nullptr) {
            return length;
        }
        int32_t count = 0;
        mono_field_get_value(owner, countField, &count);
        return std::max(0, std::min(count, length));
    }
    // For a list, array and count are set together, so the count matches the array that was just
    // stored.
    void Store(MonoArray* array, int32_t count) const {
        if (owner == nullptr) {
            return;
        }
        mono_field_set_value(owner, field, array);
        if (countField != nullptr) {
            mono_field_set_value(owner, countField, &count);
        }
    }
    // Replaces the array unless it already has n elements.
    MonoArray* Resize(int32_t n) const {
        MonoArray* array = Get();
        // A matching length keeps the array and with it the element objects already inside. A list
        // with 4 slots and 3 elements, resized to 3, gets a new array of 3 empty slots.
        if (array == nullptr || static_cast<int32_t>(mono_array_length(array)) != n) {
            array = mono_array_new(mono_domain_get(), elementClass, static_cast<uintptr_t>(n));
        }
        Store(array, n);
        return array;
    }
    // Fills an empty slot with a newly constructed object and keeps it in the array, since the
    // element walk needs an instance. This also happens while writing or remapping, so null
    // elements become objects then.
    MonoObject* Element(MonoArray* array, int32_t index) const {
        MonoObject* element = mono_array_get(array, MonoObject*, index);
        if (element == nullptr) {
            element = mono_object_new(mono_domain_get(), elementClass);
            CallDefaultConstructorLogged(element);
            mono_array_setref(array, index, element);
        }
        return element;
    }
};

// Reduces a list field to its items array; found by name, since corlib builds lay the list out
// differently. False when the field is not an array or an accepted list.
bool ResolveScriptArrayType(const ScriptFieldContext& context, MonoClassField* field, MonoType* type,
                            ScriptArray& resolved) {
    MonoClass* fieldClass = mono_class_from_mono_type(type);
    if (mono_type_get_type(type) == kScriptArray) {
        resolved.field = field;
        // May be null when only the class is being described.
        resolved.owner = context.instance;
        resolved.elementClass = mono_class_get_element_class(fieldClass);
        return resolved.elementClass != nullptr;
    }
    // The image is compared as well as the name, so a script class that is also called List`1 is
    // not taken for the corlib one.
    if (std::strcmp(mono_class_get_name(fieldClass), "List`1") != 0 ||
        mono_class_get_image(fieldClass) != mono_get_corlib()) {
        return false;
    }
    MonoClassField* items = mono_class_get_field_from_name(fieldClass, "_items");
    MonoClassField* size = mono_class_get_field_from_name(fieldClass, "_size");
    // Count and Store move this field through an int32_t, so another type would not fit the
    // variable.
    if (items == nullptr || size == nullptr || mono_type_get_type(mono_field_get_type(size)) != kScriptInt) {
        return false;
    }
    MonoType* itemsType = mono_field_get_type(items);
    if (mono_type_get_type(itemsType) != kScriptArray) {
        return false;
    }
    // owner stays null here: the list object is not known yet, and TransferScriptArrayField sets
    // it.
    resolved.field = items;
    resolved.countField = size;
    resolved.listField = field;
    resolved.elementClass = mono_class_get_element_class(mono_class_from_mono_type(itemsType));
    return resolved.elementClass != nullptr;
}

// Sorts an element class into a kind, using only the class and never the instance, so reading,
// writing and describing agree on which fields are present. Primitive codes come first, then the
// known engine structs by class identity, then enums and classes.
ElementKind ElementKindOf(MonoClass* element, const CommonScriptingClasses& common, const char* fieldName) {
    int code = mono_type_get_type(mono_class_get_type(element));
    if (code == kScriptInt) return kElementInt;
    if (code == kScriptFloat) return kElementFloat;
    if (code == kScriptByte) return kElementByte;
    if (code == kScriptString) return kElementString;
    if (element == common.vector3) return kElementVector3;
    if (element == common.vector2) return kElementVector2;
    if (element == common.vector4) return kElementVector4;
    if (element == common.quaternion) return kElementQuaternion;
    if (element == common.matrix4x4) return kElementMatrix;
    if (element == common.color) return kElementColor;
    if (element == common.color32) return kElementColor32;
    if (element == common.rect) return kElementRect;
    if (element == common.layerMask) return kElementLayerMask;
    if (code == kScriptBoolean) return kElementBoolean;
    // Enums are stored as their base type, and only byte and int bases are accepted. Other bases
    // are reported with the field's name and skipped.
    if (code == kScriptValueType && mono_class_is_enum(element)) {
        int baseCode = mono_type_get_type(mono_class_enum_basetype(element));
        if (baseCode == kScriptByte) return kElementByteEnum;
        if (baseCode == kScriptInt) return kElementIntEnum;
        std::string message = "Unsupported enum type: " + std::string(fieldName);
        ErrorString(message.c_str());
        return kElementUnsupported;
    }
    if (code == kScriptClass) {
        if (IsScriptReferenceClass(element)) return kElementReference;
        return kElementNested;
    }
    // Reached by structs not listed above and by elements that are themselves arrays or generic
    // instances. The element class of int[][], for example, has code 29 and ends here, so the
    // field is skipped.
    return kElementUnsupported;
}

// Copies raw element bytes into native values. Slots are stepped by the managed element size while
// sizeof(V) bytes are taken from each, so V must not be larger than the managed element.
template <class V>
void CopyOut(MonoArray* array, int32_t count, MonoClass* elementClass, std::vector<V>& out) {
    out.resize(static_cast<size_t>(count));
    // A count of 0 may come with a null array, which must not be addressed.
    if (count == 0) {
        return;
    }
    int stride = mono_class_array_element_size(elementClass);
    const char* base = mono_array_addr_with_size(array, stride, 0);
    for (int32_t i = 0; i < count; ++i) {
        std::memcpy(&out[static_cast<size_t>(i)], base + static_cast<ptrdiff_t>(i) * stride, sizeof(V));
    }
}

// The reverse of CopyOut. The array must already have at least values.size() elements; StoreValues
// sees to that.
template <class V>
void CopyIn(const std::vector<V>& values, MonoArray* array, MonoClass* elementClass, bool boolean) {
    if (values.empty()) {
        return;
    }
    int stride = mono_class_array_element_size(elementClass);
    char* base = mono_array_addr_with_size(array, stride, 0);
    for (size_t i = 0; i < values.size(); ++i) {
        char* slot = base + static_cast<ptrdiff_t>(i) * stride;
        std::memcpy(slot, &values[i], sizeof(V));
        // Any non-zero byte becomes 1: a stored 7 reaches managed code as 1, the regular form of
        // true.
        if (boolean) {
            *slot = *slot != 0 ? 1 : 0;
        }
    }
}

// Strings are managed references and cannot be copied as bytes. Overload resolution prefers this
// non-template version when V is std::string.
void CopyOut(MonoArray* array, int32_t count, MonoClass*, std::vector<std::string>& out) {
    out.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        out[static_cast<size_t>(i)] = ConvertManagedString(mono_array_get(array, MonoString*, i));
    }
}

void CopyIn(const std::vector<std::string>& values, MonoArray* array, MonoClass*, bool) {
    for (size_t i = 0; i < values.size(); ++i) {
        // Stored through mono_array_setref because the garbage collector has to learn of
        // references written into an array.
        mono_array_setref(array, i, NewManagedString(values[i]));
    }
}

// The array's contents after a read: in place when the length is unchanged and allowed.
template <class V>
void StoreValues(const ScriptArray& target, const std::vector<V>& values, bool inPlace, bool boolean) {
    int32_t n = static_cast<int32_t>(values.size());
    MonoArray* array = target.Get();
    // Without inPlace a new array is made even for an equal length, so code still holding the old
    // array does not see its contents change.
    if (!inPlace || array == nullptr || static_cast<int32_t>(mono_array_length(array)) != n) {
        array = mono_array_new(mono_domain_get(), target.elementClass, static_cast<uintptr_t>(n));
    }
    CopyIn(values, array, target.elementClass, boolean);
    target.Store(array, n);
}

template <class V, class T>
void TransferValueArray(const ScriptArray& target, const char* name, int metaFlags, bool boolean, T& transfer) {
    // Plain values hold no object ids, so there is nothing to remap.
    if constexpr (kIsRemap<T>) {
        return;
    } else {
        std::vector<V> values;
        // Stream reads replace the contents and a type tree only needs the element type, so both
        // start with an empty vector. A safe read starts with the current contents, so whatever
        // the transfer leaves untouched is stored back unchanged.
        if (!kIsStreamRead<T> && !kIsTypeTree<T>) {
            CopyOut(target.Get(), target.Count(), target.elementClass, values);
        }
        transfer.Transfer(values, name, metaFlags);
        if (transfer.IsReading()) {
            StoreValues(target, values, kIsSafeRead<T>, boolean);
        }
    }
}

// Moves an array of engine object references as instance ids: the current elements become ids, the
// transfer handles the ids, and the result is turned back into managed objects when it has to be
// stored.
template <class T>
void TransferReferenceArray(const ScriptArray& target, const char* name, T& transfer) {
    MonoArray* array = target.Get();
    int32_t count = target.Count();
    std::vector<PPtr<Object> > ids(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        MonoObject* element = mono_array_get(array, MonoObject*, i);
        // A null element travels as id 0.
        ids[static_cast<size_t>(i)].SetInstanceID(element != nullptr ? GetInstanceIDFromScriptingWrapper(element) : 0);
    }
    char typeName[256];
    ScriptReferenceTypeName(target.elementClass, typeName, sizeof(typeName));
    bool store = transfer.IsReading();
    bool inPlace = kIsSafeRead<T>;
    if constexpr (kIsRemap<T>) {
        transfer.PushMetaFlag(kScriptFieldMetaFlags);
        for (PPtr<Object>& id : ids) {
            // Each id is replaced by the functor's answer. The ids are turned back into objects
            // below only if the transfer writes back; otherwise the array stays as it is.
            id.SetInstanceID(transfer.CallIDFunctor(id.GetInstanceID()));
        }
        transfer.PopMetaFlag();
        store = transfer.WritesBack();
        // Reuses the array if its length equals the count. A list with 4 slots and 3 references
        // still gets a new array of 3.
        inPlace = true;
    } else if constexpr (kIsTypeTree<T>) {
        // Built by hand because the element's type name comes from the managed class at run time.
        // Each element is described as two 4-byte leaves, and every Enter needs its Leave in
        // reverse order.
        int32_t size = 0;
        transfer.EnterField(name, "vector", nullptr, kScriptFieldMetaFlags);
        transfer.EnterArray("Array", "Array", &size, 0);
        transfer.EnterField("data", typeName, nullptr, 0);
        transfer.AddLeaf("m_FileID", "SInt32", 4, nullptr, 1);
        transfer.AddLeaf("m_PathID", "SInt32", 4, nullptr, 1);
        transfer.LeaveField();
        transfer.LeaveArray();
        transfer.LeaveField();
    } else if constexpr (kIsSafeRead<T>) {
        FieldConverter converter = nullptr;
        int found = transfer.EnterField(name, "vector", &converter);
        // Returning here leaves the existing array untouched when the data has no such field.
        if (found == SafeBinaryRead::kNotFound) {
            return;
        }
        if (found == SafeBinaryRead::kNeedsConversion) {
            // The converter works on the id vector. Without a converter the ids still hold the
            // current elements, and those are stored back.
            if (converter != nullptr) {
                converter(&ids, transfer);
            }
        } else {
            int32_t size = 0;
            if (transfer.EnterArray("Array", "Array", size)) {
                // The old ids are dropped first, so an element that the transfer does not fill is
                // a default pointer and not a leftover from the earlier contents.
                ids.assign(static_cast<size_t>(size), PPtr<Object>());
                for (int32_t i = 0; i < size; ++i) {
                    transfer.SetCurrentArrayIndex(i);
                    transfer.TransferWithTypeName(ids[static_cast<size_t>(i)], "data", typeName);
                }
                transfer.LeaveArray();
            }
        }
        transfer.LeaveField();
    } else {
        transfer.Transfer(ids, name, kScriptFieldMetaFlags);
    }
    // Writing and describing end here, without changing the managed array.
    if (!store) {
        return;
    }
    int32_t n = static_cast<int32_t>(ids.size());
    if (!inPlace || array == nullptr || static_cast<int32_t>(mono_array_length(array)) != n) {
        array = mono_array_new(mono_domain_get(), target.elementClass, static_cast<uintptr_t>(n));
    }
    for (int32_t i = 0; i < n; ++i) {
        // An id whose object is not of the declared class gives null. The slot is kept, so the
        // length and the positions of the other elements do not shift.
        MonoObject* element =
            ScriptReferenceTarget(ids[static_cast<size_t>(i)].GetInstanceID(), target.elementClass, transfer.GetFlags());
        mono_array_setref(array, i, element);
    }
    target.Store(array, n);
}

// Walks an element by the declared element class, not by its runtime class: in a Base[] slot
// holding a Derived, only the fields Base declares or inherits are considered. The caller passes a
// depth that is already one higher.
template <class T>
void WalkElement(const ScriptArray& target, MonoObject* element, const CommonScriptingClasses* common, int depth,
                 T& transfer) {
    ScriptFieldContext context{element, target.elementClass, ClassSerializesPrivateFields(target.elementClass),
                               common, depth};
    TransferScriptFields(context, transfer);
}

// Moves an array of nested script objects. The write branch and the stream read branch must keep
// the same layout: the count, then the fields of each element in order.
template <class T>
void TransferNestedArray(const ScriptArray& target, const char* name, const CommonScriptingClasses* common, int depth,
                         T& transfer) {
    if constexpr (kIsTypeTree<T>) {
        int32_t size = 0;
        transfer.EnterField(name, mono_class_get_name(target.elementClass), nullptr, kScriptFieldMetaFlags);
        transfer.EnterArray("Array", "Array", &size, 0);
        transfer.EnterField("data", "Generic Mono", nullptr, 0);
        // Described from the class alone: a bare object gives the walk its addresses.
        WalkElement(target, mono_object_new(mono_domain_get(), target.elementClass), common, depth, transfer);
        transfer.LeaveField();
        transfer.LeaveArray();
        transfer.LeaveField();
    } else if constexpr (kIsSafeRead<T>) {
        FieldConverter converter = nullptr;
        int found = transfer.EnterField(name, mono_class_get_name(target.elementClass), &converter);
        if (found == SafeBinaryRead::kNotFound) {
            return;
        }
        if (found == SafeBinaryRead::kNeedsConversion) {
            if (converter != nullptr) {
                // The converter receives a ScriptArray here, unlike the id vector in
                // TransferReferenceArray. The copy gives it a non-const object to work with.
                ScriptArray copy = target;
                converter(&copy, transfer);
            }
        } else {
            int32_t size = target.Count();
            if (transfer.EnterArray("Array", "Array", size)) {
                // With an unchanged length the existing objects are kept, so fields the stored
                // data lacks keep their present values.
                MonoArray* array = target.Resize(size);
                for (int32_t i = 0; i < size; ++i) {
                    MonoObject* element = target.Element(array, i);
                    // The index has to be set before EnterField, which looks up the data of the
                    // current element.
                    transfer.SetCurrentArrayIndex(i);
                    int elementFound = transfer.EnterField("data", "Generic Mono");
                    // LeaveField is called only after a successful EnterField, to keep the two
                    // balanced. A missing element keeps the object it has.
                    if (elementFound != SafeBinaryRead::kNotFound) {
                        WalkElement(target, element, common, depth, transfer);
                        transfer.LeaveField();
                    }
                }
                transfer.LeaveArray();
            }
        }
        transfer.LeaveField();
    } else if constexpr (kIsStreamRead<T>) {
        int32_t count = 0;
        transfer.Transfer(count, "size");
        // An element may serialize no fields at all, so its minimum size is given as 0. The check
        // comes before Resize, because a damaged count would otherwise decide the size of an
        // allocation. A rejected count leaves the array empty.
        if (!IsPlausibleElementCount(count, 0, transfer.GetCachedReader().GetBytesLeft())) {
            ErrorString(("Stored element count of '" + std::string(name) + "' cannot be right").c_str());
            count = 0;
        }
        MonoArray* array = target.Resize(count);
        for (int32_t i = 0; i < count; ++i) {
            WalkElement(target, target.Element(array, i), common, depth, transfer);
        }
    } else {
        // Shared by writing and remapping. Count answers 0 for a null array, so the loop below
        // never touches one.
        int32_t count = target.Count();
        MonoArray* array = target.Get();
        if constexpr (kIsRemap<T>) {
            // Remapping visits only ids and has no stream, so it takes the meta flag where writing
            // stores the count.
            transfer.PushMetaFlag(kScriptFieldMetaFlags);
        } else {
            transfer.Transfer(count, "size");
        }
        for (int32_t i = 0; i < count; ++i) {
            WalkElement(target, target.Element(array, i), common, depth, transfer);
        }
        if constexpr (kIsRemap<T>) {
            transfer.PopMetaFlag();
        }
    }
}

// Accepts a class only if it has flag bit 0x2000 and lives in an image the MonoManager has an
// index for. Corlib classes are refused even if they carry the bit.
bool IsNestedElementClass(MonoClass* klass) {
    if ((mono_class_get_flags(klass) & 0x2000) == 0) {
        return false;
    }
    MonoImage* image = mono_class_get_image(klass);
    return image != mono_get_corlib() && GetMonoManager().GetImageIndex(image) != -1;
}

}  // namespace

// Tells whether a stored count can fit in the bytes that remain, before anything is allocated for
// it.
bool IsPlausibleElementCount(int64_t count, size_t minimumElementSize, size_t bytesLeft) {
    if (count < 0) {
        return false;
    }
    if (minimumElementSize == 0) {
        // With no minimum size, up to 65536 elements pass regardless of the bytes left, and more
        // pass only with at least one byte each. A count of 70000 passes with 80000 bytes left and
        // fails with 50000.
        return count <= kMaxElementsWithoutSize || static_cast<uint64_t>(count) <= bytesLeft;
    }
    // Dividing avoids the overflow that multiplying count by size could cause. With 10 bytes left
    // and 4-byte elements the limit is 2, so a count of 3 fails.
    return static_cast<uint64_t>(count) <= bytesLeft / minimumElementSize;
}

// Entry point for one array or list field. Each early return depends on the field's type and the
// depth, not on the contents, and comes before the transfer is touched, so a skipped field leaves
// no trace in any direction.
template <class TransferFunction>
void TransferScriptArrayField(ScriptFieldContext& context, MonoClassField* field, MonoType* type,
                              TransferFunction& transfer) {
    ScriptArray target;
    if (!ResolveScriptArrayType(context, field, type, target)) {
        return;
    }
    const char* name = mono_field_get_name(field);
    ElementKind kind = ElementKindOf(target.elementClass, *context.common, name);
    if (kind == kElementUnsupported) {
        return;
    }
    // A context depth of 7 still passes and its elements are walked with depth 8. Nested arrays
    // found at depth 8 are skipped, which ends the recursion for classes that contain arrays of
    // themselves.
    if (kind == kElementNested &&
        (context.depth > kMaxScriptFieldDepth || !IsNestedElementClass(target.elementClass))) {
        return;
    }
    MonoObject* list = nullptr;
    if (target.listField != nullptr && context.instance != nullptr) {
        mono_field_get_value(context.instance, target.listField, &list);
        // A null list is replaced by an empty constructed one, also when writing, so the paths
        // below always have an owner to read from and store to.
        if (list == nullptr) {
            list = mono_object_new(mono_domain_get(), mono_class_from_mono_type(type));
            CallDefaultConstructorLogged(list);
        }
        target.owner = list;
    }
    const int flags = kScriptFieldMetaFlags;
    switch (kind) {
        case kElementInt: TransferValueArray<int32_t>(target, name, flags, false, transfer); break;
        case kElementFloat: TransferValueArray<float>(target, name, flags, false, transfer); break;
        case kElementByte: TransferValueArray<uint8_t>(target, name, flags, false, transfer); break;
        case kElementString: TransferValueArray<std::string>(target, name, flags, false, transfer); break;
        case kElementVector3: TransferValueArray<Vector3f>(target, name, flags, false, transfer); break;
        case kElementVector2: TransferValueArray<Vector2f>(target, name, flags, false, transfer); break;
        case kElementVector4: TransferValueArray<Vector4f>(target, name, flags, false, transfer); break;
        case kElementQuaternion: TransferValueArray<Quaternionf>(target, name, flags, false, transfer); break;
        case kElementMatrix: TransferValueArray<Matrix4x4f>(target, name, flags, false, transfer); break;
        case kElementColor: TransferValueArray<ColorRGBAFloat>(target, name, flags, false, transfer); break;
        case kElementColor32: TransferValueArray<ColorRGBAByte>(target, name, flags, false, transfer); break;
        case kElementRect: TransferValueArray<Rectf>(target, name, flags, false, transfer); break;
        case kElementLayerMask: TransferValueArray<BitField>(target, name, flags, false, transfer); break;
        case kElementBoolean:
            // Booleans travel as bytes with their own meta flags, and the true argument makes
            // CopyIn normalize them. uint8_t also avoids std::vector<bool>, which has no
            // addressable elements for memcpy.
            TransferValueArray<uint8_t>(target, name, kScriptByteFieldMetaFlags, true, transfer);
            break;
        case kElementByteEnum: TransferValueArray<uint8_t>(target, name, flags, false, transfer); break;
        case kElementIntEnum: TransferValueArray<int32_t>(target, name, flags, false, transfer); break;
        case kElementReference: TransferReferenceArray(target, name, transfer); break;
        // Elements are one level deeper than the object that holds the array.
        case kElementNested: TransferNestedArray(target, name, context.common, context.depth + 1, transfer); break;
        case kElementUnsupported: break;
    }
    // Needed when the list was created above, since the instance still has null there. For an
    // existing list it stores the same reference again.
    if (list != nullptr) {
        mono_field_set_value(context.instance, target.listField, list);
    }
}

// The template body is visible only here, so every transfer type needs its line. A new type used
// elsewhere without one would fail to link.
template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*, StreamWriteTransfer&);
template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*, StreamReadTransfer&);
template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*, StreamReadSwapTransfer&);
template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*, ReferenceRemapTransfer&);
template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*, TypeTreeTransfer&);
template void TransferScriptArrayField(ScriptFieldContext&, MonoClassField*, MonoType*, SafeBinaryRead&);
