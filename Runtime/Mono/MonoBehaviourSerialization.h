#pragma once

#include "Runtime/Mono/MonoIncludes.h"

#include <cstdint>

struct CommonScriptingClasses;
class StreamWriteTransfer;
class StreamReadTransfer;
class StreamReadSwapTransfer;
class ReferenceRemapTransfer;
class TypeTreeTransfer;
class SafeBinaryRead;

// One walk over the declared fields of a managed class.
struct ScriptFieldContext {
    // Null only where an array's element class is described without an element.
    MonoObject* instance;
    MonoClass* klass;
    bool serializePrivate;
    const CommonScriptingClasses* common;
    int depth;
};

// Nested classes stop at this depth.
constexpr int kMaxScriptFieldDepth = 7;
// Field meta flags of script data.
constexpr int kScriptFieldMetaFlags = 0x0800;
constexpr int kScriptByteFieldMetaFlags = 0x0900;

// Managed type codes that carry a field kind.
enum ScriptTypeCode {
    kScriptBoolean = 2,
    kScriptByte = 5,
    kScriptInt = 8,
    kScriptFloat = 12,
    kScriptDouble = 13,
    kScriptString = 14,
    kScriptValueType = 17,
    kScriptClass = 18,
    kScriptGenericInstance = 21,
    kScriptArray = 29,
};

// Transfers the serialized fields of context.klass (its script bases first) of context.instance.
template <class TransferFunction>
void TransferScriptFields(ScriptFieldContext& context, TransferFunction& transfer);

bool ClassSerializesPrivateFields(MonoClass* klass);
// Fills nested for a field of a serializable class to walk; false when the field is skipped.
// Sets stopWalk when the depth limit ends the walk of the current class.
bool PrepareNestedScriptField(MonoClassField* field, MonoClass* fieldClass, MonoObject* owner, int depth,
                              const CommonScriptingClasses* common, ScriptFieldContext& nested, bool& stopWalk);
// Whether a class-typed field refers to an engine object.
bool IsScriptReferenceClass(MonoClass* klass);
// "PPtr<$" + class name + ">".
void ScriptReferenceTypeName(MonoClass* klass, char* buffer, size_t size);
// The managed object for a stored id, or null when it is not of the declared class.
MonoObject* ScriptReferenceTarget(int instanceID, MonoClass* declared, int transferOptions);
void ApplyGUIStyleAfterRead(const ScriptFieldContext& context);
// Creates a null class-typed field's object with its constructor; answers the field's object.
MonoObject* GetOrCreateFieldObject(MonoObject* owner, MonoClassField* field, MonoClass* klass);

extern template void TransferScriptFields(ScriptFieldContext&, StreamWriteTransfer&);
extern template void TransferScriptFields(ScriptFieldContext&, StreamReadTransfer&);
extern template void TransferScriptFields(ScriptFieldContext&, StreamReadSwapTransfer&);
extern template void TransferScriptFields(ScriptFieldContext&, ReferenceRemapTransfer&);
extern template void TransferScriptFields(ScriptFieldContext&, TypeTreeTransfer&);
extern template void TransferScriptFields(ScriptFieldContext&, SafeBinaryRead&);
