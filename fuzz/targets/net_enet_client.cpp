// A kit client connecting out over ENet on loopback, fed the server's datagrams: the challenge
// it answers with a token, ENet's verify-connect, and the kit's accept or refusal after its
// hello. The input is a list of records, each
//   [flags][length, 16 bits big-endian][bytes]
// sent from the server's socket to the client, which is serviced and drained after each.
// Flags let the fuzzer reach past the parts a client answers by what it sent:
//   1: the bytes, if a challenge's 12, take the id of the client's last connect at 4 to 8 (in
//      other bytes the id, which differs from run to run, would send each replay its own way);
//   2: the header is addressed to the client's peer (its id from its connect, the session the
//      last verify-connect gave);
//   4: the bytes are a frame sent as a reliable ENet command on channel 0 (header and command
//      written here, with the server's next sequence number);
//   8: before it is sent, the clock moves on by 150 ms times one more than the flags' high
//      four bits, so the connect's deadline and ENet's timeouts pass as the input says;
//  16: a verify-connect answering the client's last connect goes first, the bytes after it.
// An input replays the same way: the client's clock is fixed (ENet's too), it is serviced only
// here, once after each datagram has reached its socket, and what it sent is read up to a
// marker. Nothing may crash, leak or hang; the client keeps within its table, and it answers no
// more challenges than its cut-off allows.

#include "External/netkit/Enet/EnetPeer.h"
#include "External/netkit/NetKit.h"
#include "EnetLoopback.h"

#include <enet/enet.h>
#include <enet/protocol.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

using namespace NetKit;
using namespace EnetLoopback;

namespace {

constexpr size_t kMaxRecords = 64;
constexpr uint64_t kClockStepMs = 150;
constexpr uint8_t kSession = 1;
constexpr char kPassword[] = "pw";

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "net enet client: %s\n", what);
        std::abort();
    }
}

// What the server has heard from the client, and how it answers.
struct Server {
    int socket = -1;
    uint16_t port = 0;
    bool heardConnect = false;
    ENetProtocolConnect connect{};
    std::set<uint32_t> connectIDs;
    uint8_t session = 0;
    uint16_t sequence = 0;
};

// A peerless datagram whose first command is a connect: the client's (again, or anew).
void ReadClient(Server& server, uint16_t clientPort) {
    for (const std::vector<uint8_t>& sent : TakeDatagrams(server.socket, server.port, clientPort)) {
        if (sent.size() < 2) {
            continue;
        }
        const uint16_t header = static_cast<uint16_t>(sent[0] << 8 | sent[1]);
        const size_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
        if (at + sizeof(ENetProtocolConnect) <= sent.size() &&
            (sent[at] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT) {
            std::memcpy(&server.connect, sent.data() + at, sizeof(server.connect));
            server.heardConnect = true;
            // A copy: the protocol's structs are packed.
            const uint32_t connectID = server.connect.connectID;
            server.connectIDs.insert(connectID);
        }
    }
}

void AddressHeader(const Server& server, std::vector<uint8_t>& bytes) {
    if (bytes.size() < 2) {
        return;
    }
    const uint16_t peerID = server.heardConnect ? ntohs(server.connect.outgoingPeerID) : 0;
    const uint16_t flags = static_cast<uint16_t>((bytes[0] << 8 | bytes[1]) & ENET_PROTOCOL_HEADER_FLAG_MASK);
    const uint16_t header = static_cast<uint16_t>(flags | (server.session & 3) << ENET_PROTOCOL_HEADER_SESSION_SHIFT |
                                                  (peerID & ENET_PROTOCOL_MAXIMUM_PEER_ID));
    bytes[0] = static_cast<uint8_t>(header >> 8);
    bytes[1] = static_cast<uint8_t>(header);
}

template <typename Command>
void Append(std::vector<uint8_t>& bytes, const Command& command) {
    const auto* raw = reinterpret_cast<const uint8_t*>(&command);
    bytes.insert(bytes.end(), raw, raw + sizeof(command));
}

// The verify-connect a server sends for the client's last connect, as ENet writes it.
std::vector<uint8_t> VerifyConnect(Server& server) {
    std::vector<uint8_t> bytes = {0x80, 0, 0, 0};
    ENetProtocolVerifyConnect verify{};
    verify.header.command = ENET_PROTOCOL_COMMAND_VERIFY_CONNECT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
    verify.header.channelID = 0xFF;
    verify.header.reliableSequenceNumber = htons(1);
    verify.outgoingPeerID = htons(0);
    verify.incomingSessionID = kSession;
    verify.outgoingSessionID = kSession;
    const ENetProtocolConnect& connect = server.connect;
    verify.mtu = connect.mtu;
    verify.windowSize = connect.windowSize;
    verify.channelCount = connect.channelCount;
    verify.packetThrottleInterval = connect.packetThrottleInterval;
    verify.packetThrottleAcceleration = connect.packetThrottleAcceleration;
    verify.packetThrottleDeceleration = connect.packetThrottleDeceleration;
    verify.connectID = connect.connectID;
    Append(bytes, verify);
    AddressHeader(server, bytes);
    server.session = kSession;
    return bytes;
}

std::vector<uint8_t> ReliableFrame(Server& server, const uint8_t* frame, size_t size) {
    std::vector<uint8_t> bytes = {0x80, 0, 0, 0};
    ENetProtocolSendReliable command{};
    command.header.command = ENET_PROTOCOL_COMMAND_SEND_RELIABLE | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
    command.header.channelID = 0;
    command.header.reliableSequenceNumber = htons(++server.sequence);
    command.dataLength = htons(static_cast<uint16_t>(size));
    Append(bytes, command);
    bytes.insert(bytes.end(), frame, frame + size);
    AddressHeader(server, bytes);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    KeepToOneProcessor();
    Server server;
    server.socket = OpenSocket(server.port);
    if (server.socket < 0) {
        return 0;
    }
    g_ClockMs = kStartMs;
    EnetPeer::Replay replay;
    replay.secret[0] = 0x6e65742d636c6965ull;
    replay.secret[1] = 0x6e742d66757a7a21ull;
    replay.clockMs = &g_ClockMs;
    EnetPeer client(replay, 1000);
    Check(client.Startup(2, 1, 0), "the client does not start");
    const uint16_t clientPort = client.GetInternalID().port;
    const size_t slots = client.GetSlotCount();
    const int clientSocket = FindSocket(clientPort);
    Check(clientSocket >= 0, "the client's socket is not found");
    Check(HearOnlyFrom(clientSocket, {server.port}), "the client's socket takes no filter");
    Check(FilterHolds(clientSocket, clientPort, server.socket), "the client's socket filter does not keep to the server");
    Check(client.Connect("127.0.0.1", server.port, kPassword, sizeof(kPassword) - 1, 3, 500),
          "the client does not connect");
    Drain(client);
    ReadClient(server, clientPort);

    size_t at = 0;
    for (size_t records = 0; records < kMaxRecords && at + 3 <= size; ++records) {
        const uint8_t flags = data[at];
        const size_t length = std::min<size_t>(static_cast<size_t>(data[at + 1] << 8 | data[at + 2]), size - at - 3);
        const uint8_t* bytes = data + at + 3;
        at += 3 + length;
        if ((flags & 8) != 0) {
            g_ClockMs += kClockStepMs * (1u + (flags >> 4));
        }
        std::vector<uint8_t> datagram;
        if ((flags & 16) != 0 && server.heardConnect) {
            datagram = VerifyConnect(server);
        }
        if ((flags & 4) != 0) {
            std::vector<uint8_t> frame = ReliableFrame(server, bytes, length);
            datagram.insert(datagram.end(), frame.begin() + (datagram.empty() ? 0 : 4), frame.end());
        } else {
            std::vector<uint8_t> raw(bytes, bytes + length);
            if ((flags & 1) != 0 && raw.size() == 12) {
                const uint32_t connectID = server.connect.connectID;
                std::memcpy(raw.data() + 4, &connectID, sizeof(connectID));
            }
            if ((flags & 2) != 0) AddressHeader(server, raw);
            datagram.insert(datagram.end(), raw.begin(), raw.end());
        }
        if (SendTo(server.socket, clientPort, datagram)) {
            WaitReadable(clientSocket);
        }
        Drain(client);
        ReadClient(server, clientPort);
        Check(client.GetSlotCount() == slots, "the table changed size");
        Check(server.connectIDs.size() <= 1 + EnetPeer::kMaxChallengeAnswers,
              "the client answered more challenges than its cut-off");
    }
    client.Shutdown(0);
    ::close(server.socket);
    return 0;
}
