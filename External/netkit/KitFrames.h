#pragma once

// The kit's own frames: the connect handshake and the remote procedure call message.
// Every decoder checks each count and length against the bytes left and fails without
// reading past them.

#include "External/netkit/BitStream.h"
#include "External/netkit/NetTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NetKit {

constexpr uint8_t kHelloVersion = 1;
constexpr size_t kMaxPasswordLength = 255;
constexpr size_t kMaxRpcNameLength = 256;

struct HelloFrame {
    NetGuid guid;
    uint64_t senderTime = 0;
    bool security = false;
    // The address the sender reached the receiver at: how the receiver is seen.
    SystemAddress seenAddress;
    std::vector<uint8_t> password;
};

struct AcceptFrame {
    NetGuid guid;
    uint64_t senderTime = 0;
    SystemAddress seenAddress;
};

struct RpcMessage {
    bool hasTimestamp = false;
    uint64_t timestamp = 0;
    std::string name;
    std::vector<uint8_t> bits;
    uint32_t bitCount = 0;
};

void WriteHello(const HelloFrame& hello, BitStream& out);
bool ReadHello(const uint8_t* data, size_t size, HelloFrame& hello);
void WriteAccept(const AcceptFrame& accept, BitStream& out);
bool ReadAccept(const uint8_t* data, size_t size, AcceptFrame& accept);

// The address form of the engine's wire: the complement of the address bytes, then the port.
void WriteAddress(const SystemAddress& address, BitStream& out);
bool ReadAddress(BitStream& in, SystemAddress& address);

// [27][u64 time] when timestamped, then [11][name][u32 bit count][bits].
void WriteRpcMessage(const std::string& name, const uint8_t* bits, uint32_t bitCount, const uint64_t* timestamp,
                     BitStream& out);
bool ReadRpcMessage(const uint8_t* data, size_t bitLength, RpcMessage& message);

}  // namespace NetKit
