#pragma once

// The arguments of a remote procedure call: checked against the script method's declaration
// and written into the call's stream by the sender, read back into managed values and passed
// to the script method by the receiver.

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Network/NetworkMessageInfo.h"

#include "External/netkit/NetTypes.h"

#include <cstdint>

namespace NetKit {
class BitStream;
}
class GameObject;
class MonoBehaviour;

enum RPCMethodLookup { kRPCMethodFound, kRPCMethodNotHere, kRPCMethodFailed };

// Strings longer than this many UTF-8 bytes are reported, and cut by the kit's encoder.
constexpr size_t kRPCStringLimit = 4096;
// Declared parameters beyond this many make a method unusable as a remote procedure.
constexpr int kMaxRPCParameters = 32;

// remote: the sender of an arriving call, whose failures are logged once per sender and kind.
RPCMethodLookup FindRPCMethod(MonoBehaviour& behaviour, const char* name, MonoMethod** method,
                              const NetKit::SystemAddress* remote = nullptr);

// Writes the arguments once, for the first script that has the method, and checks them
// against every other script's method of that name too.
bool PackRPC(GameObject& gameObject, const char* name, NetKit::BitStream& stream, MonoArray* arguments);

// Runs the call on the first script of the game object whose method takes the stream's
// arguments; the stream is read from its current position.
bool InvokeRPC(GameObject& gameObject, const char* name, NetKit::BitStream& stream, const NetworkMessageInfo& info,
               const NetKit::SystemAddress* remote = nullptr);

bool UnpackAndInvokeRPC(MonoBehaviour& behaviour, MonoMethod* method, NetKit::BitStream& stream,
                        const NetworkMessageInfo& info, const NetKit::SystemAddress* remote = nullptr);
