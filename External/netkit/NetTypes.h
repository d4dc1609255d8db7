#pragma once

// The kit's shared vocabulary: message ids, priorities, reliabilities, addresses and GUIDs.

#include <cstdint>
#include <string>

namespace NetKit {

// First byte of every packet the kit hands up; the engine's own ids start at 127.
enum KitMessage : uint8_t {
    UnconnectedPing = 1,
    RpcCall = 11,
    ConnectionRequestAccepted = 14,
    ConnectionAttemptFailed = 15,
    AlreadyConnected = 16,
    NewIncomingConnection = 17,
    NoFreeIncomingConnections = 18,
    DisconnectionNotification = 19,
    ConnectionLost = 20,
    InvalidPassword = 23,
    ModifiedPacket = 26,
    Timestamp = 27,
    UnconnectedPong = 28,
    NatTargetNotConnected = 69,
    NatConnectionToTargetLost = 71,
    NatPunchthroughFailed = 73,
    NatPunchthroughSucceeded = 74,
    DatabaseQuery = 75,
    DatabaseUpdateRow = 76,
    DatabaseRemoveRow = 77,
    DatabaseQueryReply = 78,
    DatabaseUnknownTable = 79,
    DatabaseIncorrectPassword = 80,
    NatTypeDetectionResult = 108,
};

// Kit frames that never reach the application: the connect handshake and the services' requests.
enum KitFrame : uint8_t {
    FrameHello = 100,
    FrameAccept = 101,
    FrameRefuse = 102,
    FramePunchthroughRequest = 103,
    FrameNatTypeRequest = 104,
    FramePunchthroughInstruction = 105,
};

enum PacketPriority : int { HighPriority = 1, MediumPriority = 2, LowPriority = 3 };

enum PacketReliability : int { UnreliableSequenced = 1, Reliable = 2, ReliableOrdered = 3 };

// An IPv4 address in network byte order as stored, and a port in host order.
struct SystemAddress {
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;

    bool IsUnassigned() const { return binaryAddress == 0xFFFFFFFFu && port == 0xFFFF; }
    // "a.b.c.d" or "a.b.c.d:port"; "UNASSIGNED_SYSTEM_ADDRESS" for the unassigned address.
    std::string ToString(bool withPort = true) const;
    // Reads "a.b.c.d" or "a.b.c.d:port" (the port is kept when none is given); false otherwise.
    bool FromString(const std::string& text);
    bool operator==(const SystemAddress& other) const {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    bool operator<(const SystemAddress& other) const {
        return binaryAddress != other.binaryAddress ? binaryAddress < other.binaryAddress : port < other.port;
    }
};

extern const SystemAddress UNASSIGNED_SYSTEM_ADDRESS;

// A peer's 64-bit identity, random per start-up.
struct NetGuid {
    uint64_t g = 0xFFFFFFFFFFFFFFFFull;

    bool IsUnassigned() const { return g == 0xFFFFFFFFFFFFFFFFull; }
    // Decimal text; "UNASSIGNED_NET_GUID" for the unassigned GUID.
    std::string ToString() const;
    // Reads the decimal text; false (and unassigned) for anything else.
    bool FromString(const std::string& text);
    bool operator==(const NetGuid& other) const { return g == other.g; }
    bool operator!=(const NetGuid& other) const { return g != other.g; }
};

extern const NetGuid UNASSIGNED_NET_GUID;

// Builds an address from dotted text and a port; unassigned when the text does not read.
SystemAddress MakeAddress(const std::string& dotted, uint16_t port);

// Logs one kit error line on stderr, for what this peer causes itself (its start-up, its
// settings, a misuse). A line a remote can cause goes through NetPeer::LogRemote; the source
// check of the network's handler files holds each use to such a function.
void LogOwnKitError(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace NetKit
