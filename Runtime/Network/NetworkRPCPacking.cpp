/*
 * Carries a remote call's arguments from a managed array to bytes, and from bytes to the pointer
 * array that mono_runtime_invoke takes. When sending, PackRPC walks the object's scripts, and
 * CheckAndWriteArguments tests each matching declaration but writes for the first one alone. On
 * arrival, InvokeRPC rewinds the stream for each candidate script, and UnpackAndInvokeRPC decodes
 * through ReadArgument into scratch memory before it runs the method. No type tags travel: the
 * declaration on each side decides how the bits are read. The type cases of CheckAndWriteArguments
 * and ReadArgument must therefore change together.
 */
#include "Runtime/Network/NetworkRPCPacking.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/StringCompressor.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// CheckAndWriteArguments copies this many bytes out of a boxed managed value, and ReadArgument
// hands the native object to the runtime as the managed struct. A different size would break both.
static_assert(sizeof(NetworkViewID) == 12, "the managed NetworkViewID is three ints");

namespace {

// One declared parameter. kind steers the switches of the writer and the reader; klass is compared
// by pointer to tell apart value types, which all share one kind.
struct Parameter {
    MonoType* type = nullptr;
    MonoClass* klass = nullptr;
    int kind = 0;
};

// The declared parameters, or -1 when there are more than a call can carry.
int GetParameters(MonoMethod* method, Parameter* out) {
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr) {
        return -1;
    }
    const int count = static_cast<int>(mono_signature_get_param_count(signature));
    // Tested before the loop because the callers pass fixed arrays: 32 parameters fill the last
    // entry, 33 are refused with nothing written.
    if (count > kMaxRPCParameters) {
        return -1;
    }
    // The runtime keeps its place in this cursor, which must start as null. The parameters come
    // out in declaration order, and i merely picks the entry to fill.
    void* iterator = nullptr;
    for (int i = 0; i < count; ++i) {
        out[i].type = mono_signature_get_params(signature, &iterator);
        out[i].klass = mono_class_from_mono_type(out[i].type);
        out[i].kind = mono_type_get_type(out[i].type);
    }
    return count;
}

// The runtime allocates the name for its caller, so it is copied into the string before it is
// freed. A null type or name gives empty text.
std::string TypeName(MonoType* type) {
    char* name = type != nullptr ? mono_type_get_name(type) : nullptr;
    std::string text = name != nullptr ? name : "";
    mono_free(name);
    return text;
}

// The array kind is the same for int[] and byte[], so the element class has to be looked at. The
// rank test is needed too: the runtime reports a non-array class as its own element class, so a
// plain byte would pass the first test alone.
bool IsByteArrayClass(MonoClass* klass) {
    return klass != nullptr && mono_class_get_element_class(klass) == mono_get_byte_class() &&
           mono_class_get_rank(klass) == 1;
}

// Names the class that declares the method, which can be a base class of the script it was found
// on.
std::string ScriptClassName(MonoMethod* method) {
    MonoClass* klass = mono_method_get_class(method);
    return klass != nullptr ? mono_class_get_name(klass) : "";
}

// Checks one declaration against the supplied arguments; writes them when out is given.
bool CheckAndWriteArguments(MonoMethod* method, const char* name, MonoArray* arguments, NetKit::BitStream* out) {
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    Parameter parameters[kMaxRPCParameters];
    const int declared = GetParameters(method, parameters);
    const int count = ManagedArrayLengthOrZero(arguments);
    // One missing argument is let through here because a method may end with a NetworkMessageInfo
    // that the sender does not supply. For a method taking (int, NetworkMessageInfo) and one
    // argument, declared is 2 and count is 1. The -1 of an unusable declaration matches neither
    // case and is reported here.
    if (declared != count && declared != count + 1) {
        ErrorString(FormatString("Sending RPC '%s' failed because the number of supplied parameters doesn't match the "
                                 "rpc declaration. Expected %d but got %d parameters.",
                                 name, declared, count));
        return false;
    }
    for (int i = 0; i < declared; ++i) {
        const Parameter& parameter = parameters[i];
        // Reached for the last parameter alone, when one argument fewer was supplied. Nothing is
        // written for a message info, since the receiver fills it from the arriving call.
        if (i >= count) {
            if (parameter.klass == common.networkMessageInfo && common.networkMessageInfo != nullptr) {
                continue;
            }
            ErrorString(FormatString("Sending RPC '%s' failed because the number of supplied parameters doesn't match "
                                     "the RPC declaration. Expected %d but got %d parameters.",
                                     name, declared, count));
            return false;
        }
        MonoObject* argument = mono_array_get(arguments, MonoObject*, i);
        if (argument == nullptr) {
            ErrorString(FormatString("Sending RPC failed because '%s' parameter %d was null", name, i));
            return false;
        }
        MonoClass* suppliedClass = mono_object_get_class(argument);
        MonoType* suppliedType = mono_class_get_type(suppliedClass);
        const int suppliedKind = mono_type_get_type(suppliedType);
        // The kind settles a match for numbers and strings. For value types it does not: a Vector3
        // and a Quaternion have the same kind, so the classes must be equal too.
        const bool sameClassNeeded = parameter.kind == MONO_TYPE_VALUETYPE;
        if (suppliedKind != parameter.kind || (sameClassNeeded && suppliedClass != parameter.klass)) {
            ErrorString(FormatString("Sending RPC failed because '%s' parameter %d didn't match the RPC declaration. "
                                     "Expected '%s' but got '%s'",
                                     name, i, TypeName(parameter.type).c_str(), TypeName(suppliedType).c_str()));
            return false;
        }
        // A boxed value is read through a pointer to its payload. Strings and arrays are
        // references and are used through argument itself, so they have no payload pointer.
        void* value = parameter.kind == MONO_TYPE_STRING || parameter.kind == MONO_TYPE_SZARRAY
                          ? nullptr
                          : mono_object_unbox(argument);
        bool supported = true;
        switch (parameter.kind) {
            case MONO_TYPE_BOOLEAN:
                // Takes a single bit, so what follows need not start on a byte boundary.
                // ReadArgument reads one bit back.
                if (out != nullptr) out->WriteBit(*static_cast<MonoBoolean*>(value) != 0);
                break;
            case MONO_TYPE_I4:
                // The bit pattern travels unchanged: -1 goes out as 0xFFFFFFFF, and the receiver
                // stores the same 32 bits in the int it passes on.
                if (out != nullptr) out->WriteU32(static_cast<uint32_t>(*static_cast<int32_t*>(value)));
                break;
            case MONO_TYPE_R4:
                if (out != nullptr) out->WriteFloat(*static_cast<float*>(value));
                break;
            case MONO_TYPE_STRING:
                if (out != nullptr) {
                    const std::string text = ConvertManagedString(reinterpret_cast<MonoString*>(argument));
                    // A text of exactly 4096 bytes is already reported. The report does not stop
                    // the call: the text still goes to the encoder, which is given the same limit.
                    if (text.size() >= kRPCStringLimit) {
                        ErrorString("Strings sent via RPC calls may not be larger than 4096 UTF8 characters");
                    }
                    NetKit::StringCompressor::EncodeString(text, kRPCStringLimit, *out);
                }
                break;
            case MONO_TYPE_SZARRAY: {
                // Only byte arrays travel: the receiver always builds a byte array.
                supported = IsByteArrayClass(parameter.klass) && IsByteArrayClass(suppliedClass);
                if (supported && out != nullptr) {
                    MonoArray* bytes = reinterpret_cast<MonoArray*>(argument);
                    const uint32_t length = static_cast<uint32_t>(mono_array_length(bytes));
                    // The length goes first because the receiver needs it to size its array. An
                    // empty array travels as a zero length with no bytes after it.
                    out->WriteU32(length);
                    out->WriteBytes(mono_array_addr(bytes, char, 0), length);
                }
                break;
            }
            case MONO_TYPE_VALUETYPE:
                // The null tests keep a common class that was not found from matching a parameter
                // whose own class is null.
                if (parameter.klass == common.networkPlayer && common.networkPlayer != nullptr) {
                    if (out != nullptr) out->WriteU32(static_cast<uint32_t>(*static_cast<int32_t*>(value)));
                } else if (parameter.klass == common.networkViewID && common.networkViewID != nullptr) {
                    NetworkViewID viewID;
                    std::memcpy(static_cast<void*>(&viewID), value, sizeof(viewID));
                    // An id without a wire form would leave the receiver reading out of step.
                    if (out != nullptr && !viewID.Write(*out)) {
                        return false;
                    }
                } else if (parameter.klass == common.vector3 || parameter.klass == common.quaternion) {
                    // The components go out as consecutive floats, three for a vector and four for
                    // a quaternion. The loop condition also holds the null test, so a check
                    // without a stream writes nothing.
                    const int floats = parameter.klass == common.vector3 ? 3 : 4;
                    for (int f = 0; f < floats && out != nullptr; ++f) {
                        out->WriteFloat(static_cast<float*>(value)[f]);
                    }
                } else {
                    supported = false;
                }
                break;
            default:
                supported = false;
                break;
        }
        if (!supported) {
            ErrorString(FormatString("Sending RPC failed because '%s' parameter %d (%s) is not supported.", name, i,
                                     TypeName(parameter.type).c_str()));
            return false;
        }
    }
    return true;
}

// Values of one arriving call: linear, freed together when the call returns. The first block
// sits inside the allocator, so a call of ordinary size takes nothing from the heap; values
// held here are on the native stack, where the collector sees them.
class RPCScratchAllocator {
public:
    static constexpr size_t kBlockSize = 1024;

    // alignment must be a power of two for the mask to work. With 5 bytes used and an alignment of
    // 4, the offset is (5 + 3) & ~3 = 8, and a 12-byte value then leaves 20 bytes used.
    void* Allocate(size_t size, size_t alignment) {
        size_t offset = (m_Used + alignment - 1) & ~(alignment - 1);
        if (offset + size > m_Capacity) {
            // The extra alignment bytes leave room to shift the value up to an aligned address. A
            // request larger than a block gets a block of its own size. The older blocks stay in
            // m_Extra, so pointers given out earlier remain valid.
            const size_t blockSize = size + alignment > kBlockSize ? size + alignment : kBlockSize;
            m_Extra.emplace_back(new unsigned char[blockSize]);
            m_Block = m_Extra.back().get();
            m_Capacity = blockSize;
            // The first offset in a new block is worked out from the real address, because the
            // block itself need not start on the requested boundary. A base 4 bytes past a
            // multiple of 8 gives offset 4 for an alignment of 8.
            const uintptr_t base = reinterpret_cast<uintptr_t>(m_Block);
            offset = ((base + alignment - 1) & ~(uintptr_t(alignment) - 1)) - base;
        }
        m_Used = offset + size;
        return m_Block + offset;
    }

private:
    // Aligned so that rounding the offset alone gives an aligned address in this block, for
    // alignments up to 16.
    alignas(16) unsigned char m_First[kBlockSize];
    // Points into this same object at first, so an allocator has to stay where it was built.
    // UnpackAndInvokeRPC keeps it as a local for that reason.
    unsigned char* m_Block = m_First;
    size_t m_Used = 0;
    size_t m_Capacity = kBlockSize;
    std::vector<std::unique_ptr<unsigned char[]>> m_Extra;
};

// Gives raw storage: no constructor runs here, and no destructor runs when the blocks go. A class
// type needs placement new on the result, as ReadArgument does for NetworkViewID.
template <class T>
T* AllocateValue(RPCScratchAllocator& scratch, size_t alignment = 4) {
    return static_cast<T*>(scratch.Allocate(sizeof(T), alignment));
}

// On false the leading values may already be filled and the rest are not, so the caller must drop
// them all.
bool ReadFloats(NetKit::BitStream& stream, float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!stream.ReadFloat(values[i])) {
            return false;
        }
    }
    return true;
}

// One argument into scratch memory; false when the stream ends early or the parameter's
// type cannot arrive. Reference values are stored as the object pointer itself.
bool ReadArgument(const Parameter& parameter, NetKit::BitStream& stream, const NetworkMessageInfo& info,
                  RPCScratchAllocator& scratch, void*& argument) {
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    // Kinds that say enough by themselves return from inside the switch. Value types break out of
    // it and are told apart by class below.
    switch (parameter.kind) {
        case MONO_TYPE_BOOLEAN: {
            MonoBoolean* value = AllocateValue<MonoBoolean>(scratch, 1);
            // Starts as false so that the value stored below is defined even when the stream has
            // run out.
            bool bit = false;
            argument = value;
            const bool ok = stream.ReadBit(bit);
            *value = bit ? 1 : 0;
            return ok;
        }
        case MONO_TYPE_I4: {
            uint32_t* value = AllocateValue<uint32_t>(scratch);
            argument = value;
            return stream.ReadU32(*value);
        }
        case MONO_TYPE_R4: {
            float* value = AllocateValue<float>(scratch);
            argument = value;
            return stream.ReadFloat(*value);
        }
        case MONO_TYPE_STRING: {
            std::string text;
            // A string that does not decode leaves the rest of the stream unreadable.
            if (!NetKit::StringCompressor::DecodeString(text, kRPCStringLimit, stream)) {
                return false;
            }
            // The length is passed explicitly, so a zero byte inside the text does not end the
            // managed string.
            argument = mono_string_new_len(mono_domain_get(), text.data(), static_cast<unsigned>(text.size()));
            return true;
        }
        case MONO_TYPE_SZARRAY: {
            uint32_t length = 0;
            if (!IsByteArrayClass(parameter.klass) || !stream.ReadU32(length)) {
                return false;
            }
            // The length comes from the wire: it must fit in what is left before anything is made.
            if (length > stream.GetNumberOfUnreadBits() / 8) {
                return false;
            }
            MonoArray* bytes = NewManagedArray(mono_get_byte_class(), static_cast<int>(length));
            if (bytes == nullptr || !stream.ReadBytes(mono_array_addr(bytes, char, 0), length)) {
                return false;
            }
            argument = bytes;
            return true;
        }
        case MONO_TYPE_VALUETYPE:
            break;
        default:
            return false;
    }
    // Without this test a null class would equal any common class that was not found, and the bits
    // would be read as the wrong type.
    if (parameter.klass == nullptr) {
        return false;
    }
    if (parameter.klass == common.networkPlayer) {
        uint32_t* value = AllocateValue<uint32_t>(scratch);
        argument = value;
        return stream.ReadU32(*value);
    }
    if (parameter.klass == common.networkViewID) {
        // Read is a member function, so the object has to be constructed in the scratch memory
        // before it can be filled.
        NetworkViewID* value = new (AllocateValue<NetworkViewID>(scratch)) NetworkViewID();
        argument = value;
        return value->Read(stream);
    }
    if (parameter.klass == common.vector3) {
        float* value = static_cast<float*>(scratch.Allocate(3 * sizeof(float), 4));
        argument = value;
        return ReadFloats(stream, value, 3);
    }
    if (parameter.klass == common.quaternion) {
        float* value = static_cast<float*>(scratch.Allocate(4 * sizeof(float), 4));
        argument = value;
        return ReadFloats(stream, value, 4);
    }
    // Nothing is read from the stream here, just as the sender wrote nothing. The native struct is
    // handed over as the managed one, so their sizes must agree. The method gets a copy, which
    // leaves the caller's info as it was.
    if (parameter.klass == common.networkMessageInfo &&
        mono_class_value_size(parameter.klass, nullptr) == static_cast<int>(sizeof(NetworkMessageInfo))) {
        argument = new (scratch.Allocate(sizeof(NetworkMessageInfo), alignof(NetworkMessageInfo)))
            NetworkMessageInfo(info);
        return true;
    }
    return false;
}

// This peer's own call, run here: told every time.
void ReportOwnCallFailure(const std::string& line) { ErrorString(NetKit::EscapeRemoteText(line)); }

// A call that arrived may fail as often as its sender sends it: once per sender and kind. With
// no manager no network brought it, and there is no limiter to tell it by.
void ReportCallFailure(const NetKit::SystemAddress* remote, const char* kind, const std::string& line) {
    // A null remote stands for a call made on this peer, which is why FindRPCMethod and InvokeRPC
    // default to it.
    if (remote == nullptr) {
        ReportOwnCallFailure(line);
    } else if (NetworkManager* manager = GetNetworkManagerPtr()) {
        manager->LogRefusal(*remote, kind, line);
    }
}

}  // namespace

// kRPCMethodNotHere lets the caller go on to the next script, while kRPCMethodFailed ends its
// search. A function of that name without the attribute is a failure, so it stops the call even if
// a later script has a marked one. *method is set for kRPCMethodFound alone and is null otherwise.
RPCMethodLookup FindRPCMethod(MonoBehaviour& behaviour, const char* name, MonoMethod** method,
                              const NetKit::SystemAddress* remote) {
    *method = nullptr;
    MonoScript* script = behaviour.GetScriptPtr();
    MonoMethod* found = script != nullptr ? script->FindMethod(name) : nullptr;
    if (found != nullptr) {
        MonoClass* rpc = GetScriptingManager().GetCommonClasses().rpc;
        // If the attribute class itself was not found, no method counts as marked and the call is
        // refused.
        if (rpc != nullptr && MethodHasAttribute(found, rpc)) {
            *method = found;
            return kRPCMethodFound;
        }
        ReportCallFailure(remote, "call no attribute",
                          FormatString("RPC call failed because the function '%s' in '%s' does not have the RPC "
                                       "attribute. You need to add the RPC attribute in front of the function "
                                       "declaration",
                                       name, behaviour.GetScriptClassName().c_str()));
        return kRPCMethodFailed;
    }
    // A script with an instance simply lacks the function. Without an instance its script could
    // not be loaded, so nobody can tell whether the function was there, and that counts as a
    // failure.
    if (behaviour.GetInstance() != nullptr) {
        return kRPCMethodNotHere;
    }
    ReportCallFailure(remote, "call no script",
                      FormatString("RPC call failed because the script couldn't be loaded. The function was '%s'.",
                                   name));
    return kRPCMethodFailed;
}

// On false the stream may already hold arguments, so the caller must not send it. Take two scripts
// that declare the name with an int and with a string: the first writes its int, then the second
// fails the check and the call is refused.
bool PackRPC(GameObject& gameObject, const char* name, NetKit::BitStream& stream, MonoArray* arguments) {
    bool written = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::GetClassIDStatic()) {
            continue;
        }
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentAtIndex(i));
        MonoMethod* method = nullptr;
        const RPCMethodLookup lookup = behaviour != nullptr ? FindRPCMethod(*behaviour, name, &method)
                                                            : kRPCMethodNotHere;
        if (lookup == kRPCMethodNotHere) {
            continue;
        }
        // After the first match the stream is withheld, so further scripts are checked without
        // adding a second copy of the arguments.
        if (lookup == kRPCMethodFailed || !CheckAndWriteArguments(method, name, arguments, written ? nullptr : &stream)) {
            return false;
        }
        written = true;
    }
    if (!written) {
        ErrorString(FormatString("RPC call failed because the function '%s' does not exist in the any script attached "
                                 "to'%s'",
                                 name, gameObject.GetName()));
    }
    return written;
}

// Each candidate is decoded against its own declaration, so overloads on different scripts are
// tried in component order until one runs. A false result from UnpackAndInvokeRPC moves on to the
// next script; a failed lookup gives up at once.
bool InvokeRPC(GameObject& gameObject, const char* name, NetKit::BitStream& stream, const NetworkMessageInfo& info,
               const NetKit::SystemAddress* remote) {
    // Kept because an attempt that does not fit has already consumed part of the arguments.
    const size_t start = stream.GetReadOffset();
    bool found = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i) {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::GetClassIDStatic()) {
            continue;
        }
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentAtIndex(i));
        MonoMethod* method = nullptr;
        const RPCMethodLookup lookup = behaviour != nullptr ? FindRPCMethod(*behaviour, name, &method, remote)
                                                            : kRPCMethodNotHere;
        if (lookup == kRPCMethodNotHere) {
            continue;
        }
        if (lookup == kRPCMethodFailed) {
            return false;
        }
        // Set before the attempt, so that arguments which do not fit are not reported a second
        // time as a missing function.
        found = true;
        stream.SetReadOffset(start);
        if (UnpackAndInvokeRPC(*behaviour, method, stream, info, remote)) {
            return true;
        }
    }
    if (!found) {
        ReportCallFailure(remote, "call no method",
                          FormatString("RPC call failed because the function '%s' does not exist in any script "
                                       "attached to'%s'",
                                       name, gameObject.GetName()));
    }
    return false;
}

// The stream must stand at the first argument. All arguments are decoded before the method is
// invoked, so it never runs with part of them.
bool UnpackAndInvokeRPC(MonoBehaviour& behaviour, MonoMethod* method, NetKit::BitStream& stream,
                        const NetworkMessageInfo& info, const NetKit::SystemAddress* remote) {
    Parameter parameters[kMaxRPCParameters];
    void* arguments[kMaxRPCParameters] = {};
    RPCScratchAllocator scratch;
    const int declared = GetParameters(method, parameters);
    // A declaration that GetParameters refused skips the loop and ends in the same report as
    // arguments that do not fit.
    bool matched = declared >= 0;
    for (int i = 0; matched && i < declared; ++i) {
        matched = ReadArgument(parameters[i], stream, info, scratch, arguments[i]);
    }
    if (!matched) {
        ReportCallFailure(remote, "call arguments",
                          FormatString("Failed to invoke arriving RPC method because the parameters didn't match the "
                                       "function declaration. '%s' of '%s'.",
                                       mono_method_get_name(method), ScriptClassName(method).c_str()));
        return false;
    }
    MonoObject* instance = behaviour.GetInstance();
    if (instance == nullptr) {
        return false;
    }
    MonoObject* exception = nullptr;
    // Each entry points at a value in scratch memory or is itself a string or array object, which
    // is the form the runtime expects. A managed exception comes back through the last argument
    // instead of unwinding through this code.
    MonoObject* result = mono_runtime_invoke(method, instance, declared > 0 ? arguments : nullptr, &exception);
    if (exception != nullptr) {
        LogManagedException(exception, behaviour.GetInstanceID());
        return false;
    }
    // Reached after a normal return alone. The result is passed on because a script method may
    // return a coroutine that still has to be started.
    behaviour.HandleCoroutineReturn(method, result);
    return true;
}
