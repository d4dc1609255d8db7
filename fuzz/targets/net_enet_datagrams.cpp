// Raw datagrams into a kit server over ENet on loopback: ENet's commands, the kit's own frames
// and the connect challenge. The input is a list of records, each
//   [flags][source][length, 16 bits big-endian][bytes]
// sent from one of four sockets (source & 3) to a fresh server, which is serviced and drained
// after each. Flags let the fuzzer reach past the parts a peer answers by what it heard:
//   1: a connect gets the token the server would give its source, in its data, made 320 ms
//      times the flags' high four bits ago (some within their lifetime, some past it);
//   2: the header is addressed to the server's peer for the source (its id and session, as
//      its last verify-connect said);
//   4: the bytes are a frame sent as a reliable ENet command on channel 0 (header and command
//      written here, with the source's next sequence number);
//   8: before it is sent, the clock moves on by 150 ms times one more than the flags' high
//      four bits, so deadlines (handshakes, hellos, closing slots, tokens, ENet's own
//      timeouts) pass as the input says.
// An input replays the same way: the server's secret and clock are fixed (ENet's own clock is
// the same one, defined here over the library's), it is serviced only here, once after each
// datagram has reached its socket, what it sent back is read up to a marker sent after it (on
// the one processor the fuzzer's thread keeps to), and the sources are ordered by port (the
// server orders its links by address). Datagrams from anyone else on the machine (a peer of
// another process still sending to a port that is now ours) never reach the server, nor count
// as its replies.
// Nothing may crash, leak or hang, and the server keeps within its table.

#include "External/netkit/Enet/EnetPeer.h"
#include "External/netkit/NetKit.h"
#include "EnetLoopback.h"

#include <enet/enet.h>
#include <enet/protocol.h>

#include <algorithm>
#include <utility>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace NetKit;
using namespace EnetLoopback;

namespace {

constexpr int kSources = 4;
constexpr size_t kMaxRecords = 64;
constexpr uint64_t kClockStepMs = 150;
constexpr uint64_t kTokenAgeStepMs = 320;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "net enet datagrams: %s\n", what);
        std::abort();
    }
}

struct Source {
    int socket = -1;
    uint16_t port = 0;
    // What the server's last verify-connect to this source said.
    uint16_t peerID = ENET_PROTOCOL_MAXIMUM_PEER_ID;
    uint8_t session = 0;
    uint16_t sequence = 0;
};

// A verify-connect among the replies tells how to address the source's peer.
void ReadReplies(Source& source, uint16_t serverPort) {
    for (const std::vector<uint8_t>& reply : TakeDatagrams(source.socket, source.port, serverPort)) {
        const size_t size = reply.size();
        if (size < 2) {
            continue;
        }
        const uint8_t* buffer = reply.data();
        const uint16_t header = static_cast<uint16_t>(buffer[0] << 8 | buffer[1]);
        const size_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
        if (at + sizeof(ENetProtocolVerifyConnect) <= size &&
            (buffer[at] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_VERIFY_CONNECT) {
            ENetProtocolVerifyConnect verify;
            std::memcpy(&verify, buffer + at, sizeof(verify));
            source.peerID = ntohs(verify.outgoingPeerID);
            source.session = verify.outgoingSessionID;
        }
    }
}

// The kernel picks the ports in no fixed order: the sort that puts them in one is kept out of
// the coverage too.
NOT_COVERED void OrderByPort(Source (&sources)[kSources]) {
    for (int i = 1; i < kSources; ++i) {
        for (int j = i; j > 0 && sources[j].port < sources[j - 1].port; --j) {
            std::swap(sources[j], sources[j - 1]);
        }
    }
}

void AddressHeader(const Source& source, std::vector<uint8_t>& bytes) {
    if (bytes.size() < 2) {
        return;
    }
    const uint16_t flags = static_cast<uint16_t>((bytes[0] << 8 | bytes[1]) & ENET_PROTOCOL_HEADER_FLAG_MASK);
    const uint16_t header = static_cast<uint16_t>(flags | (source.session & 3) << ENET_PROTOCOL_HEADER_SESSION_SHIFT |
                                                  (source.peerID & ENET_PROTOCOL_MAXIMUM_PEER_ID));
    bytes[0] = static_cast<uint8_t>(header >> 8);
    bytes[1] = static_cast<uint8_t>(header);
}

std::vector<uint8_t> ReliableFrame(Source& source, const uint8_t* frame, size_t size) {
    std::vector<uint8_t> bytes = {0x80, 0, 0, 0};
    ENetProtocolSendReliable command;
    command.header.command = ENET_PROTOCOL_COMMAND_SEND_RELIABLE | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
    command.header.channelID = 0;
    command.header.reliableSequenceNumber = htons(++source.sequence);
    command.dataLength = htons(static_cast<uint16_t>(size));
    const auto* raw = reinterpret_cast<const uint8_t*>(&command);
    bytes.insert(bytes.end(), raw, raw + sizeof(command));
    bytes.insert(bytes.end(), frame, frame + size);
    AddressHeader(source, bytes);
    return bytes;
}

void PutToken(const EnetPeer& server, const Source& source, uint64_t ageMs, std::vector<uint8_t>& bytes) {
    if (bytes.size() < 2) {
        return;
    }
    const uint16_t header = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    const size_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
    // Only into a connect: the token differs with the source's port, and in another command's
    // fields it would send each replay its own way.
    if (at + sizeof(ENetProtocolConnect) > bytes.size() ||
        (bytes[at] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) {
        return;
    }
    const uint32_t token = htonl(server.TokenFor(MakeAddress("127.0.0.1", source.port), ageMs));
    std::memcpy(bytes.data() + at + offsetof(ENetProtocolConnect, data), &token, sizeof(token));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    KeepToOneProcessor();
    Source sources[kSources];
    for (Source& source : sources) {
        source.socket = OpenSocket(source.port);
        if (source.socket < 0) {
            for (Source& open : sources) {
                if (open.socket >= 0) ::close(open.socket);
            }
            return 0;
        }
    }
    OrderByPort(sources);
    g_ClockMs = kStartMs;
    EnetPeer::Replay replay;
    replay.secret[0] = 0x6e65742d66757a7aull;
    replay.secret[1] = 0x656e65742d6b6974ull;
    replay.clockMs = &g_ClockMs;
    EnetPeer server(replay, 1000);
    Check(server.Startup(2 + 2 + 2, 1, 0), "the server does not start");
    server.SetJoinAdmission(131, 2);
    server.SetMaximumIdleLinksPerHost(2);
    server.SetMaximumIncomingConnections(2);
    server.SetIncomingPassword("pw", 2);
    const uint16_t serverPort = server.GetInternalID().port;
    const size_t slots = server.GetSlotCount();
    const int serverSocket = FindSocket(serverPort);
    Check(serverSocket >= 0, "the server's socket is not found");
    std::vector<uint16_t> sourcePorts;
    for (const Source& source : sources) sourcePorts.push_back(source.port);
    Check(HearOnlyFrom(serverSocket, sourcePorts), "the server's socket takes no filter");
    Check(FilterHolds(serverSocket, serverPort, sources[0].socket), "the server's socket filter does not keep to the sources");

    size_t at = 0;
    for (size_t records = 0; records < kMaxRecords && at + 4 <= size; ++records) {
        const uint8_t flags = data[at];
        Source& source = sources[data[at + 1] & (kSources - 1)];
        const size_t length = std::min<size_t>(static_cast<size_t>(data[at + 2] << 8 | data[at + 3]), size - at - 4);
        const uint8_t* bytes = data + at + 4;
        at += 4 + length;
        if ((flags & 8) != 0) {
            g_ClockMs += kClockStepMs * (1u + (flags >> 4));
        }
        std::vector<uint8_t> datagram;
        if ((flags & 4) != 0) {
            datagram = ReliableFrame(source, bytes, length);
        } else {
            datagram.assign(bytes, bytes + length);
            if ((flags & 2) != 0) AddressHeader(source, datagram);
        }
        if ((flags & 1) != 0) PutToken(server, source, kTokenAgeStepMs * (flags >> 4), datagram);
        if (SendTo(source.socket, serverPort, datagram)) {
            WaitReadable(serverSocket);
        }
        Drain(server);
        ReadReplies(source, serverPort);
        Check(server.GetSlotCount() == slots, "the table changed size without a new maximum");
    }
    server.Shutdown(0);
    for (Source& source : sources) {
        ::close(source.socket);
    }
    return 0;
}
