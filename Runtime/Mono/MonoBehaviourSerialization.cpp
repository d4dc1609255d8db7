/*
 * Moves the serialized fields of a managed script object through whichever transfer is at hand:
 * writing, reading, byte-swapped reading, tolerant reading, type description or reference
 * remapping. TransferScriptFields walks a class from its base down and hands the fields that pass
 * the attribute filter to TransferScriptField, which picks a handler by managed type. A
 * ScriptFieldContext carries the instance, the class being walked and the nesting depth; a nested
 * serializable object gets a context of its own and goes back through TransferScriptFields. The
 * same walk serves writing and reading, so the order of the fields is part of the stored layout.
 */
#include "Runtime/Mono/MonoBehaviourSerialization.h"

#include "Runtime/Animation/AnimationCurve.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoBehaviourSerialization_Array.h"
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

#include <cstdio>
#include <string>
#include <type_traits>

namespace {

constexpr uint32_t kFieldSkipFlags = 0x0010 | 0x0020 | 0x0080;  // static, init-only, not-serialized
// The low three bits are one access level, not separate flags: 1 private, 3 assembly, 4 family, 5
// family or assembly, 6 public.
constexpr uint32_t kFieldAccessMask = 0x0007;
constexpr uint32_t kFieldAccessFamily = 4;
constexpr uint32_t kTypeSerializable = 0x2000;
constexpr int kUnsupportedEnumLine = 464;

// Takes ownership of the attribute info and frees it, so callers pass a fresh query result and
// must not keep it. A null attribute class counts as not present, but the info is still freed.
bool HasAttribute(MonoCustomAttrInfo* attributes, MonoClass* attribute) {
    if (attributes == nullptr) {
        return false;
    }
    bool has = attribute != nullptr && mono_custom_attrs_has_attr(attributes, attribute);
    mono_custom_attrs_free(attributes);
    return has;
}

// The skip flags win over everything: a static field stays out even if it carries the serialize
// attribute. The attribute query comes last, so it is made only for a non-public field of a class
// that does not serialize its private fields.
bool IsFieldSerialized(MonoClassField* field, const ScriptFieldContext& context) {
    uint32_t flags = mono_field_get_flags(field);
    if ((flags & kFieldSkipFlags) != 0) {
        return false;
    }
    // Levels 1, 3 and 5 share the low bit and 4 is compared on its own. A public field has level
    // 6, so both tests fail and it is taken without an attribute.
    bool restricted = (flags & 1) != 0 || (flags & kFieldAccessMask) == kFieldAccessFamily;
    if (!restricted || context.serializePrivate) {
        return true;
    }
    return HasAttribute(mono_custom_attrs_from_field(context.klass, field), context.common->serializeField);
}

// These pick branches at compile time, because some calls, such as CallIDFunctor or AddLeaf, are
// made on one transfer type only.
template <class T>
constexpr bool kIsRemap = std::is_same<T, ReferenceRemapTransfer>::value;
template <class T>
constexpr bool kIsTypeTree = std::is_same<T, TypeTreeTransfer>::value;
template <class T>
constexpr bool kIsSafeRead = std::is_same<T, SafeBinaryRead>::value;

// Managed value types share the native layout, so they move straight from the instance's memory.
template <class V, class T>
void TransferValueAt(T& transfer, void* address, const char* name) {
    transfer.Transfer(*static_cast<V*>(address), name, kScriptFieldMetaFlags);
}

template <class T>
void TransferByteAt(T& transfer, uint8_t* address, const char* name, int metaFlags, bool boolean) {
    transfer.Transfer(*address, name, metaFlags);
    // A one-byte value is followed by alignment when writing and when reading alike; dropping it
    // on one side would shift the fields that follow.
    transfer.Align();
    if (boolean && transfer.IsReading()) {
        // A managed bool may hold nothing but 0 and 1.
        *address = *address != 0 ? 1 : 0;
    }
}

// A string holds no object reference, so the remap transfer has nothing to do here. The others go
// through a native copy of the text.
template <class T>
void TransferStringField(const ScriptFieldContext& context, MonoClassField* field, const char* name, T& transfer) {
    if constexpr (kIsRemap<T>) {
        return;
    } else {
        std::string text;
        // A plain read overwrites the text, so the current value is not fetched. The tolerant read
        // may not find the field in the data; starting from the current string means the store
        // below puts the same text back in that case.
        if (!transfer.IsReading() || kIsSafeRead<T>) {
            MonoString* current = nullptr;
            mono_field_get_value(context.instance, field, &current);
            text = ConvertManagedString(current);
        }
        transfer.Transfer(text, name, kScriptFieldMetaFlags);
        if (transfer.IsReading()) {
            // Managed references are stored through the runtime and not by raw address, so that
            // the garbage collector learns of the new reference.
            mono_field_set_value(context.instance, field, NewManagedString(text));
        }
    }
}

}  // namespace

bool ClassSerializesPrivateFields(MonoClass* klass) {
    const ScriptingManager* manager = GetScriptingManagerPtr();
    if (klass == nullptr || manager == nullptr) {
        return false;
    }
    return HasAttribute(mono_custom_attrs_from_class(klass), manager->GetCommonClasses().serializePrivateVariables);
}

bool IsScriptReferenceClass(MonoClass* klass) { return klass != nullptr && ClassIDForScriptingClass(klass) != -1; }

// A class named Texture gives "PPtr<$Texture>". A name too long for the buffer is cut off, still
// with its terminator.
void ScriptReferenceTypeName(MonoClass* klass, char* buffer, size_t size) {
    std::snprintf(buffer, size, "PPtr<$%s>", klass != nullptr ? mono_class_get_name(klass) : "");
}

// An ID of 0 is the null reference. A target that is not an instance of the declared class also
// becomes null, since storing it would leave the field holding an object of the wrong type.
MonoObject* ScriptReferenceTarget(int instanceID, MonoClass* declared, int transferOptions) {
    if (instanceID == 0) {
        return nullptr;
    }
    MonoObject* target = ScriptingWrapperForInstanceID(instanceID, (transferOptions & kLoadingThreadObject) != 0);
    if (target != nullptr && mono_object_isinst(target, declared) == nullptr) {
        return nullptr;
    }
    return target;
}

MonoObject* GetOrCreateFieldObject(MonoObject* owner, MonoClassField* field, MonoClass* klass) {
    MonoObject* object = nullptr;
    mono_field_get_value(owner, field, &object);
    if (object == nullptr) {
        // Allocation alone runs no constructor, so it is called here, before the field gets to see
        // the object. Storing the object in the owner makes the next call return the same one.
        object = mono_object_new(mono_domain_get(), klass);
        CallDefaultConstructorLogged(object);
        mono_field_set_value(owner, field, object);
    }
    return object;
}

// The managed curve keeps its native curve in its first field; a field without either gets
// them, so that a stored curve always has somewhere to go.
template <class T>
void TransferCurveField(ScriptFieldContext& context, MonoClassField* field, MonoClass* klass, const char* name,
                        T& transfer) {
    if constexpr (!kIsRemap<T>) {
        MonoObject* curve = GetOrCreateFieldObject(context.instance, field, klass);
        // The first field lies directly behind the object header. This is a reference to that
        // slot, so assigning a new curve below also sets the managed object's pointer.
        AnimationCurve<float>*& native =
            *reinterpret_cast<AnimationCurve<float>**>(reinterpret_cast<char*>(curve) + sizeof(MonoObject));
        if (native == nullptr) {
            native = new AnimationCurve<float>();
        }
        transfer.Transfer(*native, name, kScriptFieldMetaFlags);
        if (transfer.IsReading()) {
            // Values cached from the old keys no longer fit the curve that was just read.
            native->InvalidateCache();
        }
    }
}

// Decides whether a class field is walked as a nested object and fills its context. A false result
// skips just this field, unless stopWalk is set, which ends the walk of the class that holds it.
bool PrepareNestedScriptField(MonoClassField* field, MonoClass* fieldClass, MonoObject* owner, int depth,
                              const CommonScriptingClasses* common, ScriptFieldContext& nested, bool& stopWalk) {
    stopWalk = false;
    // Ends cycles through several classes: if A holds a B and B holds an A, each level would
    // create the next object without end. The test stands before the class checks, so at this
    // depth even a field of a class that would be skipped stops the walk.
    if (depth > kMaxScriptFieldDepth) {
        stopWalk = true;
        return false;
    }
    if ((mono_class_get_flags(fieldClass) & kTypeSerializable) == 0) {
        return false;
    }
    MonoImage* image = mono_class_get_image(fieldClass);
    // Core library classes, and classes from assemblies the manager has no index for, are not
    // walked even when marked serializable.
    if (image == mono_get_corlib() || GetMonoManager().GetImageIndex(image) == -1) {
        return false;
    }
    MonoObject* object = nullptr;
    if (owner != nullptr && field != nullptr) {
        // An empty field gets an object here even when writing, so a null nested object is stored
        // as a default-constructed one and the layout does not depend on nulls.
        object = GetOrCreateFieldObject(owner, field, fieldClass);
    } else {
        // A class described without an element: a bare object gives the walk its addresses.
        object = mono_object_new(mono_domain_get(), fieldClass);
    }
    nested = ScriptFieldContext{object, fieldClass, ClassSerializesPrivateFields(fieldClass), common, depth + 1};
    return true;
}

// Compares the class being walked, not the instance's own class, so for a class derived from the
// style the call is made once, when the base part is done.
void ApplyGUIStyleAfterRead(const ScriptFieldContext& context) {
    if (context.instance != nullptr && context.klass == context.common->guiStyle) {
        InvokeInstanceMethodByName(context.instance, "Apply", nullptr, nullptr);
    }
}

namespace {

// A reference travels as an instance ID: the wrapper in the field is turned into an ID, the
// transfer handles that, and a reading transfer turns the result back into a wrapper.
template <class T>
void TransferReferenceField(const ScriptFieldContext& context, MonoClassField* field, MonoClass* klass,
                            const char* name, T& transfer) {
    MonoObject* current = nullptr;
    mono_field_get_value(context.instance, field, &current);
    PPtr<Object> reference;
    reference.SetInstanceID(current != nullptr ? GetInstanceIDFromScriptingWrapper(current) : 0);
    char typeName[256];
    ScriptReferenceTypeName(klass, typeName, sizeof(typeName));
    bool store = transfer.IsReading();
    if constexpr (kIsRemap<T>) {
        transfer.PushMetaFlag(kScriptFieldMetaFlags);
        // The functor runs with the field's meta flags in force and may answer another ID. The
        // field is changed only if this remap writes back; otherwise the pass just visits the
        // reference.
        reference.SetInstanceID(transfer.CallIDFunctor(reference.GetInstanceID()));
        transfer.PopMetaFlag();
        store = transfer.WritesBack();
    } else if constexpr (kIsTypeTree<T>) {
        transfer.EnterField(name, typeName, nullptr, kScriptFieldMetaFlags);
        // Describes the two parts of a stored reference by hand, so that the node can bear the
        // type name with the managed class in it.
        transfer.AddLeaf("m_FileID", "SInt32", 4, nullptr, 1);
        transfer.AddLeaf("m_PathID", "SInt32", 4, nullptr, 1);
        transfer.LeaveField();
    } else if constexpr (kIsSafeRead<T>) {
        transfer.TransferWithTypeName(reference, name, typeName);
    } else {
        transfer.Transfer(reference, name, kScriptFieldMetaFlags);
    }
    if (store) {
        // The transfer's flags are handed on because they tell whether the wrapper is being looked
        // up for an object on the loading thread.
        mono_field_set_value(context.instance, field,
                             ScriptReferenceTarget(reference.GetInstanceID(), klass, transfer.GetFlags()));
    }
}

// The plain stream transfers put nothing around a nested object: its fields follow directly in the
// stream. The other transfers need an entered field or pushed flags, undone after the walk.
template <class T>
void TransferNestedField(ScriptFieldContext& nested, const char* name, T& transfer) {
    const char* className = mono_class_get_name(nested.klass);
    if constexpr (kIsTypeTree<T>) {
        transfer.EnterField(name, className, nullptr, kScriptFieldMetaFlags);
        TransferScriptFields(nested, transfer);
        transfer.LeaveField();
    } else if constexpr (kIsSafeRead<T>) {
        FieldConverter converter = nullptr;
        int found = transfer.EnterField(name, className, &converter);
        if (found == SafeBinaryRead::kNotFound) {
            // Nothing was entered, so LeaveField must not be called. The nested object keeps the
            // values it had.
            return;
        }
        // The stored type differs from the class. Without a converter the stored data is passed
        // over, but the field was entered and still has to be left.
        if (found == SafeBinaryRead::kNeedsConversion) {
            if (converter != nullptr) {
                converter(&nested, transfer);
            }
        } else {
            TransferScriptFields(nested, transfer);
        }
        transfer.LeaveField();
    } else if constexpr (kIsRemap<T>) {
        transfer.PushMetaFlag(kScriptFieldMetaFlags);
        TransferScriptFields(nested, transfer);
        transfer.PopMetaFlag();
    } else {
        TransferScriptFields(nested, transfer);
    }
}

template <class T>
void TransferValueTypeField(const ScriptFieldContext& context, MonoClassField* field, MonoClass* klass,
                            const char* name, T& transfer) {
    if constexpr (kIsRemap<T>) {
        return;
    } else {
        const CommonScriptingClasses& common = *context.common;
        // Mono's field offsets for a class instance already include the object header, so the
        // offset is added to the object's own address.
        void* address = reinterpret_cast<uint8_t*>(context.instance) + mono_field_get_offset(field);
        if (klass == common.vector2) {
            TransferValueAt<Vector2f>(transfer, address, name);
        } else if (klass == common.vector3) {
            TransferValueAt<Vector3f>(transfer, address, name);
        } else if (klass == common.vector4) {
            TransferValueAt<Vector4f>(transfer, address, name);
        } else if (klass == common.rect) {
            TransferValueAt<Rectf>(transfer, address, name);
        } else if (klass == common.quaternion) {
            TransferValueAt<Quaternionf>(transfer, address, name);
        } else if (klass == common.matrix4x4) {
            TransferValueAt<Matrix4x4f>(transfer, address, name);
        } else if (klass == common.bounds) {
            TransferValueAt<AABB>(transfer, address, name);
        } else if (klass == common.color) {
            TransferValueAt<ColorRGBAFloat>(transfer, address, name);
        } else if (klass == common.color32) {
            TransferValueAt<ColorRGBAByte>(transfer, address, name);
        } else if (klass == common.layerMask) {
            TransferValueAt<BitField>(transfer, address, name);
        } else if (mono_class_is_enum(klass)) {
            // Enums are moved as their underlying type, byte or int. Any other base type is logged
            // and nothing is transferred for the field; a struct that is neither listed above nor
            // an enum is passed over silently.
            int baseCode = mono_type_get_type(mono_class_enum_basetype(klass));
            if (baseCode == kScriptByte) {
                TransferByteAt(transfer, static_cast<uint8_t*>(address), name, kScriptFieldMetaFlags, false);
            } else if (baseCode == kScriptInt) {
                TransferValueAt<int32_t>(transfer, address, name);
            } else {
                std::string message = "Unsupported enum type: " + std::string(name);
                LogDebugMessage(message.c_str(), 0, ORVEX_SOURCE_UNIT(), kUnsupportedEnumLine, kError);
            }
        }
    }
}

// False when the depth limit ends the walk of the current class at this field.
template <class T>
bool TransferScriptField(ScriptFieldContext& context, MonoClassField* field, T& transfer) {
    MonoType* type = mono_field_get_type(field);
    const char* name = mono_field_get_name(field);
    void* address = reinterpret_cast<uint8_t*>(context.instance) + mono_field_get_offset(field);
    // Plain values mean nothing to a reference remap, so for it these cases compile to a bare
    // return.
    constexpr bool kValues = !kIsRemap<T>;
    switch (mono_type_get_type(type)) {
        case kScriptBoolean:
            if constexpr (kValues) {
                TransferByteAt(transfer, static_cast<uint8_t*>(address), name, kScriptByteFieldMetaFlags, true);
            }
            return true;
        case kScriptByte:
            if constexpr (kValues) {
                TransferByteAt(transfer, static_cast<uint8_t*>(address), name, kScriptByteFieldMetaFlags, false);
            }
            return true;
        case kScriptInt:
            if constexpr (kValues) {
                TransferValueAt<int32_t>(transfer, address, name);
            }
            return true;
        case kScriptFloat:
            if constexpr (kValues) {
                TransferValueAt<float>(transfer, address, name);
            }
            return true;
        case kScriptDouble:
            if constexpr (kValues) {
                TransferValueAt<double>(transfer, address, name);
            }
            return true;
        case kScriptString:
            TransferStringField(context, field, name, transfer);
            return true;
        case kScriptValueType:
            TransferValueTypeField(context, field, mono_class_from_mono_type(type), name, transfer);
            return true;
        case kScriptClass: {
            MonoClass* klass = mono_class_from_mono_type(type);
            // The order matters: engine objects are stored as references and must be caught before
            // the nested walk, which would otherwise try to store their contents inline.
            if (IsScriptReferenceClass(klass)) {
                TransferReferenceField(context, field, klass, name, transfer);
                return true;
            }
            if (klass == context.common->animationCurve) {
                TransferCurveField(context, field, klass, name, transfer);
                return true;
            }
            // A field of the very class being walked, such as a Node with a Node next, is left
            // out, as it would nest in itself down to the depth limit.
            if (klass == context.klass) {
                return true;
            }
            ScriptFieldContext nested{};
            bool stopWalk = false;
            if (PrepareNestedScriptField(field, klass, context.instance, context.depth, context.common, nested,
                                         stopWalk)) {
                TransferNestedField(nested, name, transfer);
            }
            return !stopWalk;
        }
        case kScriptGenericInstance:
        case kScriptArray:
            TransferScriptArrayField(context, field, type, transfer);
            return true;
        default:
            return true;
    }
}

}  // namespace

template <class TransferFunction>
void TransferScriptFields(ScriptFieldContext& context, TransferFunction& transfer) {
    const CommonScriptingClasses& common = *context.common;
    // Base fields come first: for C derived from B derived from MonoBehaviour, the fields of B are
    // moved, then those of C. The walk up ends below MonoBehaviour and ScriptableObject.
    MonoClass* parent = mono_class_get_parent(context.klass);
    if (parent != nullptr && parent != common.monoBehaviour && parent != common.scriptableObject) {
        // The copy keeps the instance and the depth, as a base class is another part of the same
        // object. The private-field switch is asked anew for each class, so a derived class does
        // not pass it to its base.
        ScriptFieldContext base = context;
        base.klass = parent;
        base.serializePrivate = ClassSerializesPrivateFields(parent);
        TransferScriptFields(base, transfer);
    }
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(context.klass, &iterator)) {
        if (IsFieldSerialized(field, context) && !TransferScriptField(context, field, transfer)) {
            // Ends the fields of this class only. A base walk that stopped early does not keep the
            // derived class from being walked.
            break;
        }
    }
    bool read = transfer.IsReading();
    // A remap changes the object when it writes back, so that is what counts as a read for it.
    if constexpr (kIsRemap<TransferFunction>) {
        read = transfer.WritesBack();
    }
    if (read) {
        ApplyGUIStyleAfterRead(context);
    }
}

// The template's body lives in this source file, so other units can link only to the
// instantiations listed here. Another transfer type needs its own line.
template void TransferScriptFields(ScriptFieldContext&, StreamWriteTransfer&);
template void TransferScriptFields(ScriptFieldContext&, StreamReadTransfer&);
template void TransferScriptFields(ScriptFieldContext&, StreamReadSwapTransfer&);
template void TransferScriptFields(ScriptFieldContext&, ReferenceRemapTransfer&);
template void TransferScriptFields(ScriptFieldContext&, TypeTreeTransfer&);
template void TransferScriptFields(ScriptFieldContext&, SafeBinaryRead&);
