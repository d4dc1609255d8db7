// Hosts that speak ENet but not the kit: links that never say hello and oversized packets.

#include "External/netkit/Enet/EnetPeer.h"
#include "External/netkit/KitFrames.h"
#include "External/netkit/NetKit.h"
#include "TestSupport/CapturedOutput.h"
#include "TestSupport/TextCount.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace NetKit;
using TestSupport::CountOf;

namespace {

// Generous: each wait ends as soon as what it waits for has happened.
constexpr uint64_t kBudgetMs = 20000;

// Whether an ENet datagram (no checksum, not compressed) holds a reliable send of exactly the
// frame. Commands are walked as ENet reads them: a fixed size per command, then the data of sends.
bool CarriesReliableFrame(const uint8_t* datagram, size_t length, const std::vector<uint8_t>& frame) {
    if (length < sizeof(enet_uint16)) {
        return false;
    }
    enet_uint16 peerID;
    std::memcpy(&peerID, datagram, sizeof(peerID));
    const enet_uint16 flags = ENET_NET_TO_HOST_16(peerID) & ENET_PROTOCOL_HEADER_FLAG_MASK;
    if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) {
        return false;
    }
    size_t at = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
    while (at + sizeof(ENetProtocolCommandHeader) <= length) {
        ENetProtocol command;
        const enet_uint8 kind = datagram[at] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t size = enet_protocol_command_size(kind);
        if (size == 0 || at + size > length) {
            return false;
        }
        std::memcpy(&command, datagram + at, size);
        at += size;
        size_t data = 0;
        switch (kind) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            data = ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            data = ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            data = ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            data = ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
            break;
        default:
            break;
        }
        if (at + data > length) {
            return false;
        }
        if (kind == ENET_PROTOCOL_COMMAND_SEND_RELIABLE && data == frame.size() &&
            std::equal(frame.begin(), frame.end(), datagram + at)) {
            return true;
        }
        at += data;
    }
    return false;
}

// A bare ENet host on loopback, with ENet's own default limits.
class RawHost {
public:
    // It answers a kit server's challenge, as a kit client does.
    RawHost() : m_Host(enet_host_create(nullptr, 4, 2, 0, 0)) { m_Host->intercept = EnetPeer::AnswerChallenge; }
    // Bound to another loopback address: another host, as the server sees it.
    explicit RawHost(const char* address) : m_Bind(address) {
        ENetAddress bind;
        enet_address_set_host(&bind, address);
        bind.port = 0;
        m_Host = enet_host_create(&bind, 4, 2, 0, 0);
        if (m_Host != nullptr) {
            m_Host->intercept = EnetPeer::AnswerChallenge;
        }
    }
    bool IsOpen() const { return m_Host != nullptr; }
    // A connect datagram that this host will never answer.
    void SendConnectAndFallSilent(uint16_t port) {
        ConnectWithoutWaiting(port);
        enet_host_flush(m_Host);
    }
    ~RawHost() {
        if (m_Host != nullptr) {
            enet_host_destroy(m_Host);
        }
    }
    ENetPeer* Connect(uint16_t port) {
        ENetAddress address;
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        ENetPeer* peer = enet_host_connect(m_Host, &address, 2, 0);
        // The answer to the challenge is a connect of its own, maybe in another slot.
        if (peer == nullptr || !WaitFor(ENET_EVENT_TYPE_CONNECT, nullptr, &peer)) {
            return nullptr;
        }
        // The acknowledgement that completes the link on the other side goes out now.
        enet_host_flush(m_Host);
        return peer;
    }
    // Services the host until an event of the type for the peer (any peer when null) arrives.
    bool WaitFor(ENetEventType type, ENetPeer* peer = nullptr, ENetPeer** which = nullptr,
                 std::vector<uint8_t>* received = nullptr) {
        const uint64_t until = NetKit::GetTime() + kBudgetMs;
        ENetEvent event;
        while (NetKit::GetTime() < until) {
            while (enet_host_service(m_Host, &event, 5) > 0) {
                const bool match = event.type == type && (peer == nullptr || event.peer == peer);
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    if (match && received != nullptr) {
                        received->assign(event.packet->data, event.packet->data + event.packet->dataLength);
                    }
                    enet_packet_destroy(event.packet);
                }
                if (match) {
                    if (which != nullptr) {
                        *which = event.peer;
                    }
                    return true;
                }
            }
        }
        return false;
    }
    void Send(ENetPeer* peer, const uint8_t* data, size_t size) {
        enet_peer_send(peer, 0, enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(m_Host);
    }
    void Service() {
        ENetEvent event;
        while (enet_host_service(m_Host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            }
        }
    }
    // The socket has its port once it has sent.
    std::string AddressText() const {
        return Address().ToString();
    }
    SystemAddress Address() const {
        ENetAddress bound;
        const uint16_t port = enet_socket_get_address(m_Host->socket, &bound) == 0 ? bound.port : 0;
        return MakeAddress(m_Bind, port);
    }
    ENetPeer* ConnectWithData(uint16_t port, uint32_t data) {
        ENetAddress address;
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        m_Host->intercept = nullptr;
        ENetPeer* peer = enet_host_connect(m_Host, &address, 2, data);
        enet_host_flush(m_Host);
        return peer;
    }
    uint16_t Port() const {
        ENetAddress bound;
        return enet_socket_get_address(m_Host->socket, &bound) == 0 ? bound.port : 0;
    }
    // Reads datagrams and throws them away, as a lossy path would, up to and with the first that
    // carries the frame as a reliable send; how many went, or 0 when it never came.
    size_t LoseUntilReliableFrame(const std::vector<uint8_t>& frame) {
        ENetAddress from;
        uint8_t datagram[ENET_PROTOCOL_MAXIMUM_MTU];
        ENetBuffer buffer;
        buffer.data = datagram;
        buffer.dataLength = sizeof(datagram);
        size_t lost = 0;
        const uint64_t until = NetKit::GetTime() + kBudgetMs;
        while (NetKit::GetTime() < until) {
            enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
            if (enet_socket_wait(m_Host->socket, &wait, 5) != 0 || (wait & ENET_SOCKET_WAIT_RECEIVE) == 0) {
                continue;
            }
            const int length = enet_socket_receive(m_Host->socket, &from, &buffer, 1);
            if (length <= 0) {
                continue;
            }
            ++lost;
            if (CarriesReliableFrame(datagram, static_cast<size_t>(length), frame)) {
                return lost;
            }
        }
        return 0;
    }
    // A connect whose acknowledgements each wait `delayMs`: the server measures that round trip.
    ENetPeer* ConnectSlowly(uint16_t port, unsigned delayMs) {
        ENetPeer* peer = ConnectWithoutWaiting(port);
        enet_host_flush(m_Host);
        const uint64_t until = NetKit::GetTime() + kBudgetMs;
        ENetEvent event;
        while (peer != nullptr && NetKit::GetTime() < until) {
            if (!HasArrived()) {
                NetKit::Sleep(1);
                continue;
            }
            NetKit::Sleep(delayMs);
            while (enet_host_service(m_Host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    enet_host_flush(m_Host);
                    return event.peer;
                }
            }
        }
        return nullptr;
    }
    // A datagram waits to be read, without reading it.
    bool HasArrived() const {
        enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
        return enet_socket_wait(m_Host->socket, &wait, 0) == 0 && (wait & ENET_SOCKET_WAIT_RECEIVE) != 0;
    }
    // One connect that carries the server's token for this host, sent once and never again.
    void SendOneConnectWithToken(const EnetPeer& server) {
        ConnectWithData(server.GetInternalID().port, server.TokenFor(Address()));
    }
    void SendHello(ENetPeer* peer) {
        HelloFrame hello;
        hello.senderTime = NetKit::GetTime();
        BitStream frame;
        WriteHello(hello, frame);
        Send(peer, frame.GetData(), frame.GetNumberOfBytesUsed());
    }
    ENetPeer* ConnectWithoutWaiting(uint16_t port) {
        ENetAddress address;
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        return enet_host_connect(m_Host, &address, 2, 0);
    }

private:
    ENetHost* m_Host;
    std::string m_Bind = "127.0.0.1";
};

uint16_t PortOf(const NetPeer& peer) { return peer.GetInternalID().port; }

std::unique_ptr<EnetPeer> Server(uint64_t helloTimeoutMs, unsigned systems = 5, unsigned players = 4) {
    auto server = std::make_unique<EnetPeer>(helloTimeoutMs);
    EXPECT_TRUE(server->Startup(systems, 1, 0));
    server->SetMaximumIncomingConnections(players);
    return server;
}

// The server's refusals stay in flight, and their slots held, as long as a slow remote could
// make them, until the test lets them go; returns the times it set.
EnetPeer::ClosingTimes HoldRefusals(EnetPeer& server) {
    EnetPeer::ClosingTimes held;
    held.minimumMs = held.maximumMs = held.refusalTripMinimumMs = 600000;
    server.SetClosingTimes(held);
    return held;
}

// A bare host on loopback with a kit client connecting to it, set up to the host's connect event.
struct RawHostWithKitClient {
    RawHost host{"127.0.0.1"};
    EnetPeer client;
    ENetPeer* link = nullptr;
};

void ConnectKitClient(RawHostWithKitClient& setup) {
    ASSERT_TRUE(setup.host.IsOpen());
    ASSERT_TRUE(setup.client.Startup(2, 1, 0));
    ASSERT_TRUE(setup.client.Connect("127.0.0.1", setup.host.Port(), nullptr, 0));
    ASSERT_TRUE(setup.host.WaitFor(ENET_EVENT_TYPE_CONNECT, nullptr, &setup.link));
}

// Drains the peer until a packet of the id arrives; none larger than the limit may.
bool Receive(NetPeer& peer, uint8_t id, size_t* size = nullptr) {
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (NetKit::GetTime() < until) {
        while (Packet* packet = peer.Receive()) {
            const bool match = packet->length > 0 && packet->data[0] == id;
            EXPECT_LE(packet->length, EnetPeer::kMaxPacketBytes);
            if (match && size != nullptr) {
                *size = packet->length;
            }
            peer.DeallocatePacket(packet);
            if (match) {
                return true;
            }
        }
        NetKit::Sleep(2);
    }
    return false;
}

TEST(EnetLinkTest, ALinkThatSendsNoHelloIsClosedAtItsDeadline) {
    auto server = Server(200);
    TestSupport::CapturedOutput errors(2);
    RawHost raw;
    ENetPeer* link = raw.Connect(PortOf(*server));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(raw.WaitFor(ENET_EVENT_TYPE_DISCONNECT, link));
    EXPECT_NE(errors.text().find("netkit: closed the link from " + raw.AddressText() + ": no hello within 0.2 s\n"),
              std::string::npos)
        << errors.text();
}

// Handshake frames that do not read, sent again and again: a line each kind, and the count of
// the rest once the peer forgets them.
TEST(EnetLinkTest, FloodsOfMalformedHellosAndAcceptsLeaveALineEachAndTheirCount) {
    using TestSupport::CountOf;
    constexpr int kLinks = 20;
    constexpr int kAccepts = 50;
    const uint8_t garbage[] = {0xEE};
    TestSupport::CapturedOutput errors(2);
    std::string text;
    {
        // A host that opens link after link from new ports, each with a hello that does not read.
        auto server = Server(600000);
        for (int i = 0; i < kLinks; ++i) {
            RawHost raw;
            ENetPeer* link = raw.Connect(PortOf(*server));
            ASSERT_NE(link, nullptr) << i;
            raw.Send(link, garbage, sizeof(garbage));
            ASSERT_TRUE(raw.WaitFor(ENET_EVENT_TYPE_DISCONNECT, link)) << i;
        }
        // A server that answers a connect with accepts that do not read, then refuses it.
        RawHostWithKitClient setup;
        ASSERT_NO_FATAL_FAILURE(ConnectKitClient(setup));
        auto& [hostile, client, link] = setup;
        for (int i = 0; i < kAccepts; ++i) hostile.Send(link, garbage, sizeof(garbage));
        const uint8_t refuse[] = {FrameRefuse, NoFreeIncomingConnections};
        hostile.Send(link, refuse, sizeof(refuse));
        EXPECT_TRUE(Receive(client, NoFreeIncomingConnections));
        EXPECT_EQ(CountOf(errors.text(), "dropped a malformed hello frame from 127.0.0.1:"), 1u) << errors.text();
        EXPECT_EQ(CountOf(errors.text(), "dropped a malformed accept frame from 127.0.0.1:"), 1u) << errors.text();
        // A shutdown tells the counts, whether or not the peer is destroyed after it.
        server->Shutdown(0);
        client.Shutdown(0);
        text = errors.text();
    }
    EXPECT_EQ(CountOf(text, "dropped a malformed hello frame"), 2u) << text;
    EXPECT_EQ(CountOf(text, "dropped a malformed accept frame"), 2u) << text;
    EXPECT_EQ(CountOf(text, "(" + std::to_string(kLinks - 1) + " more like it suppressed)\n"), 1u) << text;
    EXPECT_EQ(CountOf(text, "(" + std::to_string(kAccepts - 1) + " more like it suppressed)\n"), 1u) << text;
}

// A bare host that accepts a kit client, sends it frames and, once they are delivered, refuses
// the link before it joined: the client reads the refusal alone, no frame of a server it never
// heard accept it.
TEST(EnetLinkTest, ARefusedLinksFramesGoWithItsAccept) {
    RawHostWithKitClient setup;
    ASSERT_NO_FATAL_FAILURE(ConnectKitClient(setup));
    auto& [hostile, client, link] = setup;
    std::vector<uint8_t> hello;
    ASSERT_TRUE(hostile.WaitFor(ENET_EVENT_TYPE_RECEIVE, link, nullptr, &hello));
    AcceptFrame accept;
    accept.guid = NetGuid{0x5eed};
    accept.seenAddress = MakeAddress("127.0.0.1", PortOf(client));
    BitStream frame;
    WriteAccept(accept, frame);
    hostile.Send(link, frame.GetData(), frame.GetNumberOfBytesUsed());
    for (const uint8_t id : {200, 201}) hostile.Send(link, &id, 1);
    // Acknowledged means the client's ENet holds them; it hands them up before it reads on.
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (NetKit::GetTime() < until &&
           (!enet_list_empty(&link->sentReliableCommands) || !enet_list_empty(&link->outgoingCommands))) {
        hostile.Service();
        NetKit::Sleep(1);
    }
    ASSERT_TRUE(enet_list_empty(&link->sentReliableCommands));
    const SystemAddress hostileAddress = MakeAddress("127.0.0.1", hostile.Port());
    for (uint64_t waited = 0; waited < kBudgetMs && !client.IsConnected(hostileAddress); waited += 2) {
        NetKit::Sleep(2);
    }
    ASSERT_TRUE(client.IsConnected(hostileAddress));
    // The code the kit's server closes a link with when it has no place for it.
    enet_peer_disconnect(link, 2);
    // The client takes the refusal before it reads anything.
    for (uint64_t waited = 0; waited < kBudgetMs && client.IsConnected(hostileAddress); waited += 2) {
        hostile.Service();
        NetKit::Sleep(2);
    }
    ASSERT_FALSE(client.IsConnected(hostileAddress));
    std::vector<uint8_t> ids;
    const uint64_t readUntil = NetKit::GetTime() + kBudgetMs;
    while (NetKit::GetTime() < readUntil && (ids.empty() || ids.back() != NoFreeIncomingConnections)) {
        hostile.Service();
        while (Packet* packet = client.Receive()) {
            ids.push_back(packet->length > 0 ? packet->data[0] : 0);
            client.DeallocatePacket(packet);
        }
        NetKit::Sleep(2);
    }
    const std::vector<uint8_t> expected = {NoFreeIncomingConnections};
    EXPECT_EQ(ids, expected);
}

// Half-open links of one host stay while there is room (players behind one address come in at
// once); when a connect finds ENet's table full, a host past its cap gives way first, whatever
// the age of the other hosts' links.
TEST(EnetLinkTest, HalfOpenLinksOfOneHostGiveWayFirstOnlyWhenTheTableIsFull) {
    auto server = Server(600000);
    TestSupport::CapturedOutput errors(2);
    std::vector<std::unique_ptr<RawHost>> others;
    const size_t slots = server->GetSlotCount();
    // Other hosts' links first: they are the oldest.
    for (size_t i = 0; i + 3 < slots; ++i) {
        others.push_back(std::make_unique<RawHost>(("127.0.1." + std::to_string(i + 1)).c_str()));
        ASSERT_NE(others.back()->Connect(PortOf(*server)), nullptr) << i;
    }
    // Three programs on one host, each with a socket of its own: room for all three.
    RawHost raws[3];
    ENetPeer* links[3] = {};
    for (int i = 0; i < 3; ++i) {
        links[i] = raws[i].Connect(PortOf(*server));
        ASSERT_NE(links[i], nullptr);
    }
    EXPECT_EQ(std::string::npos, errors.text().find("too many half-open links")) << errors.text();

    // An honest peer from a third host finds the table full: the first host's oldest goes.
    auto client = NetKit::CreatePeer();
    ASSERT_TRUE(client->Startup(2, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    EXPECT_TRUE(Receive(*client, ConnectionRequestAccepted));
    int gone = 0;
    for (const uint64_t until = NetKit::GetTime() + kBudgetMs; gone == 0 && NetKit::GetTime() < until;) {
        for (int i = 0; i < 3; ++i) {
            raws[i].Service();
            gone += links[i]->state == ENET_PEER_STATE_DISCONNECTED ? 1 : 0;
        }
    }
    EXPECT_EQ(1, gone);
    EXPECT_NE(errors.text().find("netkit: refused a link from 127.0.0.1:"), std::string::npos) << errors.text();
    EXPECT_EQ(1u, CountOf(errors.text(), ": too many half-open links\n")) << errors.text();
}

TEST(EnetLinkTest, ASecondLinkFromTheSameAddressIsClosedAtOnce) {
    auto server = Server(600000);
    RawHost raw;
    ENetPeer* first = raw.Connect(PortOf(*server));
    ASSERT_NE(first, nullptr);
    ENetPeer* second = raw.ConnectWithoutWaiting(PortOf(*server));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(raw.WaitFor(ENET_EVENT_TYPE_DISCONNECT, second));
}

TEST(EnetLinkTest, APacketOverTheLimitIsNeitherSentNorAssembled) {
    auto server = Server(EnetPeer::kHelloTimeoutMs);
    auto client = NetKit::CreatePeer();
    ASSERT_TRUE(client->Startup(2, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    ASSERT_TRUE(Receive(*client, ConnectionRequestAccepted));
    const SystemAddress to = MakeAddress("127.0.0.1", PortOf(*server));
    std::vector<uint8_t> bytes(EnetPeer::kMaxPacketBytes + 1, 7);
    bytes[0] = 200;
    {
        // Refused with a line, limited: what grew past the limit may be a remote's doing.
        TestSupport::CapturedOutput refusals(2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(client->Send(bytes.data(), bytes.size(), HighPriority, ReliableOrdered, 0, to, false));
        }
        EXPECT_EQ(CountOf(refusals.text(), "netkit: refused to send 1048577 bytes to " + to.ToString() +
                                               ": past the packet limit of 1048576"),
                  1u)
            << refusals.text();
    }
    bytes.pop_back();
    ASSERT_TRUE(client->Send(bytes.data(), bytes.size(), HighPriority, ReliableOrdered, 0, to, false));
    size_t size = 0;
    ASSERT_TRUE(Receive(*server, 200, &size));
    EXPECT_EQ(size, EnetPeer::kMaxPacketBytes);

    // A host with ENet's own larger limit says hello, then sends 2 MiB.
    TestSupport::CapturedOutput errors(2);
    RawHost raw;
    ENetPeer* link = raw.Connect(PortOf(*server));
    ASSERT_NE(link, nullptr);
    HelloFrame hello;
    hello.guid.g = 77;
    hello.seenAddress = to;
    BitStream frame;
    WriteHello(hello, frame);
    raw.Send(link, frame.GetData(), frame.GetNumberOfBytesUsed());
    ASSERT_TRUE(raw.WaitFor(ENET_EVENT_TYPE_RECEIVE, link));
    std::vector<uint8_t> huge(2 * 1024 * 1024, 9);
    huge[0] = 201;
    raw.Send(link, huge.data(), huge.size());
    const std::string line = "netkit: dropped a packet of 2097152 bytes from " + raw.AddressText() +
                             ": larger than 1048576\n";
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (errors.text().find(line) == std::string::npos && NetKit::GetTime() < until) {
        raw.Service();
        while (Packet* packet = server->Receive()) {
            EXPECT_NE(packet->data[0], 201) << "the oversized packet was assembled";
            server->DeallocatePacket(packet);
        }
        NetKit::Sleep(2);
    }
    EXPECT_NE(errors.text().find(line), std::string::npos) << errors.text();
}

// The master server's host list may pass the default bound: its query peer has a larger one.
TEST(EnetLinkTest, APeerWithALargerBoundTakesAPacketPastTheDefaultOne) {
    constexpr size_t kBound = 4 * 1024 * 1024;
    auto server = NetKit::CreatePeer(kBound);
    ASSERT_TRUE(server->Startup(2, 1, 0));
    server->SetMaximumIncomingConnections(1);
    auto client = NetKit::CreatePeer(kBound);
    ASSERT_TRUE(client->Startup(2, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    ASSERT_TRUE(Receive(*client, ConnectionRequestAccepted));
    std::vector<uint8_t> list(2 * 1024 * 1024 + 17, 5);
    list[0] = 200;
    ASSERT_TRUE(client->Send(list.data(), list.size(), HighPriority, ReliableOrdered, 0,
                             MakeAddress("127.0.0.1", PortOf(*server)), false));
    size_t size = 0;
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (size == 0 && NetKit::GetTime() < until) {
        while (Packet* packet = server->Receive()) {
            if (packet->data[0] == 200) size = packet->length;
            server->DeallocatePacket(packet);
        }
        NetKit::Sleep(2);
    }
    EXPECT_EQ(size, list.size());
}

// Sends up to count packets of 1 KiB with the id over the client's link to the server; how
// many went before the link was gone.
int SendKilobytes(NetPeer& client, const NetPeer& server, uint8_t id, int count) {
    std::vector<uint8_t> bytes(1024, 3);
    bytes[0] = id;
    for (int i = 0; i < count; ++i) {
        if (!client.Send(bytes.data(), bytes.size(), HighPriority, ReliableOrdered, 0,
                         MakeAddress("127.0.0.1", PortOf(server)), false)) {
            return i;
        }
    }
    return count;
}

// Reads the server until count packets of the id came; false when the budget ran out first.
bool ReceiveCount(NetPeer& server, uint8_t id, int count) {
    int seen = 0;
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (seen < count && NetKit::GetTime() < until) {
        while (Packet* packet = server.Receive()) {
            seen += packet->length > 0 && packet->data[0] == id ? 1 : 0;
            server.DeallocatePacket(packet);
        }
        NetKit::Sleep(2);
    }
    return seen == count;
}

// A peer that sends faster than its packets are read cannot grow the server's queue without
// end: past the bound its link is closed and what it had queued is dropped; packets that are
// read as they come pass the bound's worth many times over.
TEST(EnetLinkTest, ALinkWhosePacketsAreNotReadPastTheBoundIsClosed) {
    constexpr size_t kUnread = 64 * 1024;
    auto server = std::make_unique<EnetPeer>(EnetPeer::kHelloTimeoutMs, EnetPeer::kMaxPacketBytes, kUnread);
    ASSERT_TRUE(server->Startup(2, 1, 0));
    server->SetMaximumIncomingConnections(1);
    auto client = NetKit::CreatePeer();
    ASSERT_TRUE(client->Startup(2, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    ASSERT_TRUE(Receive(*client, ConnectionRequestAccepted));
    ASSERT_TRUE(Receive(*server, NewIncomingConnection));

    for (int round = 0; round < 4; ++round) {
        ASSERT_EQ(SendKilobytes(*client, *server, 202, 40), 40);
        ASSERT_TRUE(ReceiveCount(*server, 202, 40)) << "round " << round;
    }

    TestSupport::CapturedOutput errors(2);
    // The server may close the link before the last of them is sent.
    SendKilobytes(*client, *server, 203, 100);
    ASSERT_TRUE(Receive(*client, ConnectionLost));
    bool lost = false;
    int delivered = 0;
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (!lost && NetKit::GetTime() < until) {
        while (Packet* packet = server->Receive()) {
            lost = lost || (packet->length > 0 && packet->data[0] == ConnectionLost);
            delivered += packet->length > 0 && packet->data[0] == 203 ? 1 : 0;
            server->DeallocatePacket(packet);
        }
        NetKit::Sleep(2);
    }
    EXPECT_TRUE(lost);
    EXPECT_EQ(delivered, 0);
    EXPECT_NE(errors.text().find("that were not yet read"), std::string::npos) << errors.text();
}

// Connect datagrams whose source never answers (it may be forged) hold nothing at all: each is
// met with a challenge no larger than itself, no handshake is made, and a player joins at once.
TEST(EnetLinkTest, ConnectsFromSourcesThatNeverAnswerTheChallengeHoldNoSlot) {
    auto server = std::make_unique<EnetPeer>(600000);
    server->SetHandshakeTimeout(600000);
    ASSERT_TRUE(server->Startup(2, 1, 0));
    server->SetMaximumIncomingConnections(2);
    std::vector<std::unique_ptr<RawHost>> silent;
    for (int i = 0; i < 24; ++i) {
        silent.push_back(std::make_unique<RawHost>(("127.0.1." + std::to_string(i + 1)).c_str()));
        ASSERT_TRUE(silent.back()->IsOpen());
        silent.back()->SendConnectAndFallSilent(PortOf(*server));
    }
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (server->GetChallengeCount() < 24 && NetKit::GetTime() < until) {
        NetKit::Sleep(2);
    }
    EXPECT_EQ(24u, server->GetChallengeCount());

    auto client = NetKit::CreatePeer();
    ASSERT_TRUE(client->Startup(2, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    EXPECT_TRUE(Receive(*client, ConnectionRequestAccepted));
    EXPECT_TRUE(Receive(*server, NewIncomingConnection));
    EXPECT_EQ(0u, server->GetDroppedHandshakeCount());
}

// A connect datagram of ENet's, made by hand from a socket on `from`: its channel count and the
// data it carries are the test's. The socket is returned open, to send from again.
int SendHandMadeConnect(const EnetPeer& server, const char* from, uint32_t channelCount, bool tokened,
                        uint64_t tokenAgeMs = 0) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in bind{};
    bind.sin_family = AF_INET;
    inet_pton(AF_INET, from, &bind.sin_addr);
    socklen_t length = sizeof(bind);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&bind), sizeof(bind)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bind), &length) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    const uint32_t token = tokened ? server.TokenFor(MakeAddress(from, ntohs(bind.sin_port)), tokenAgeMs) : 0;
    uint8_t datagram[2 + sizeof(ENetProtocolConnect)] = {};
    const uint16_t peerID = ENET_HOST_TO_NET_16(ENET_PROTOCOL_MAXIMUM_PEER_ID);
    std::memcpy(datagram, &peerID, sizeof(peerID));
    ENetProtocolConnect connect{};
    connect.header.command = ENET_PROTOCOL_COMMAND_CONNECT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
    connect.header.channelID = 0xFF;
    connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    connect.incomingSessionID = 0xFF;
    connect.outgoingSessionID = 0xFF;
    connect.mtu = ENET_HOST_TO_NET_32(1400);
    connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    connect.channelCount = ENET_HOST_TO_NET_32(channelCount);
    connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    connect.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    connect.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    connect.connectID = 0x2080a + channelCount;
    connect.data = ENET_HOST_TO_NET_32(token);
    std::memcpy(datagram + 2, &connect, sizeof(connect));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.GetInternalID().port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, datagram, sizeof(datagram), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    return fd;
}

// A tokened connect that ENet refuses (no channels, or more than it has) makes no other link of
// a full table give way: it would hold nothing in its place.
TEST(EnetLinkTest, AConnectENetRefusesMakesNoLinkGiveWay) {
    auto server = Server(600000);
    TestSupport::CapturedOutput errors(2);
    std::vector<std::unique_ptr<RawHost>> others;
    const size_t slots = server->GetSlotCount();
    for (size_t i = 0; i < slots; ++i) {
        others.push_back(std::make_unique<RawHost>(("127.0.4." + std::to_string(i + 1)).c_str()));
        ASSERT_NE(others.back()->Connect(PortOf(*server)), nullptr) << i;
    }
    const uint32_t refusedCounts[] = {0, ENET_PROTOCOL_MAXIMUM_CHANNEL_COUNT + 1};
    for (const uint32_t channels : refusedCounts) {
        const char* from = channels == 0 ? "127.0.5.1" : "127.0.5.2";
        const int fd = SendHandMadeConnect(*server, from, channels, true);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // An untokened connect behind it, from the same address: once it is challenged, the
        // first one was handled (the server reads its socket in order).
        const size_t challenged = server->GetChallengeCount();
        const int after = SendHandMadeConnect(*server, from, 2, false);
        ASSERT_GE(after, 0);
        for (const uint64_t until = NetKit::GetTime() + kBudgetMs;
             server->GetChallengeCount() == challenged && NetKit::GetTime() < until;) {
            NetKit::Sleep(2);
        }
        ::close(after);
        EXPECT_GT(server->GetChallengeCount(), challenged) << channels;
        EXPECT_EQ(std::string::npos, errors.text().find("too many half-open links")) << channels << errors.text();
        EXPECT_EQ(0u, server->GetDroppedHandshakeCount()) << channels;
    }
}

// The sender picks its token's age: an old token does not stretch the handshake's deadline past
// the longest round trip the kit takes from one (a few seconds here, past ten without the cap).
TEST(EnetLinkTest, AnOldTokenDoesNotStretchTheHandshakeDeadline) {
    auto server = Server(600000);
    server->SetHandshakeTimeout(100);
    constexpr uint64_t kAgeMs = EnetPeer::kTokenLifetimeMs - 500;
    // The kit's clock starts with the process: a token can be no older than it.
    while (NetKit::GetTime() <= kAgeMs + 100) {
        NetKit::Sleep(10);
    }
    const uint64_t sent = NetKit::GetTime();
    const int fd = SendHandMadeConnect(*server, "127.0.5.3", 2, true, kAgeMs);
    ASSERT_GE(fd, 0);
    const uint64_t until = sent + kBudgetMs;
    while (server->GetDroppedHandshakeCount() == 0 && NetKit::GetTime() < until) {
        NetKit::Sleep(5);
    }
    const uint64_t tookMs = NetKit::GetTime() - sent;
    ::close(fd);
    EXPECT_EQ(1u, server->GetDroppedHandshakeCount());
    EXPECT_LT(tookMs, 100 + 4 * EnetPeer::kMaxTokenTripMs + 4000);
}

// A token is bound to its source: one heard by another address, or made up, gets a challenge.
TEST(EnetLinkTest, AConnectWithAnotherSourcesTokenIsChallenged) {
    auto server = Server(600000);
    RawHost raw("127.0.1.9");
    ASSERT_TRUE(raw.IsOpen());
    const uint32_t stolen = server->TokenFor(MakeAddress("127.0.1.10", 4000));
    ASSERT_NE(raw.ConnectWithData(PortOf(*server), stolen), nullptr);
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (server->GetChallengeCount() == 0 && NetKit::GetTime() < until) {
        raw.Service();
        NetKit::Sleep(2);
    }
    EXPECT_GE(server->GetChallengeCount(), 1u);
}

// Fills every slot of the server with links it closed and whose other side never answers.
std::vector<std::unique_ptr<RawHost>> FillWithClosingLinks(EnetPeer& server, const char* subnet) {
    std::vector<std::unique_ptr<RawHost>> mute;
    const size_t slots = server.GetSlotCount();
    for (size_t i = 0; i < slots; ++i) {
        mute.push_back(std::make_unique<RawHost>((subnet + std::to_string(i + 1)).c_str()));
        EXPECT_NE(mute.back()->Connect(PortOf(server)), nullptr) << i;
    }
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (server.GetClosingCount() < slots && NetKit::GetTime() < until) {
        for (const auto& host : mute) {
            server.CloseConnection(host->Address(), true);
        }
        NetKit::Sleep(2);
    }
    EXPECT_EQ(slots, server.GetClosingCount());
    return mute;
}

// A link the kit closes holds its slot until its refusal has had a round trip to arrive in: a
// connect meanwhile finds no room; once the trip is past, a connect takes the slot at once; and
// when the other side never answers, every slot comes back within the bound.
TEST(EnetLinkTest, AClosingLinkGivesItsSlotToAConnectOnlyOnceItsRefusalHadItsRoundTrip) {
    auto server = Server(600000, 1, 1);
    ASSERT_TRUE(server->IsActive());
    const EnetPeer::ClosingTimes held = HoldRefusals(*server);
    const auto mute = FillWithClosingLinks(*server, "127.0.2.");
    const size_t slots = server->GetSlotCount();

    // One connect, sent once: a retry would be a second connect finding no room.
    RawHost early("127.0.2.250");
    ASSERT_TRUE(early.IsOpen());
    early.SendOneConnectWithToken(*server);
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (server->GetRoomlessConnectCount() == 0 && NetKit::GetTime() < until) {
        NetKit::Sleep(2);
    }
    ASSERT_EQ(1u, server->GetRoomlessConnectCount());
    EXPECT_EQ(slots, server->GetClosingCount());
    EXPECT_FALSE(early.HasArrived());

    // Past its round trip (as ENet measured it), a closing slot is the connect's at once.
    EnetPeer::ClosingTimes trip = held;
    trip.refusalTripMinimumMs = 0;
    server->SetClosingTimes(trip);
    while (server->GetClosingPastTripCount() == 0 && NetKit::GetTime() < until) {
        NetKit::Sleep(2);
    }
    ASSERT_GE(server->GetClosingPastTripCount(), 1u);
    auto client = NetKit::CreatePeer();
    ASSERT_TRUE(client->Startup(2, 1, 0));
    ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    EXPECT_TRUE(Receive(*client, ConnectionRequestAccepted));
    EXPECT_EQ(slots - 1, server->GetClosingCount());
    EXPECT_EQ(1u, server->GetRoomlessConnectCount());

    // The rest come back by themselves within the bound.
    server->SetClosingTimes(EnetPeer::ClosingTimes());
    while (server->GetClosingCount() > 0 && NetKit::GetTime() < until) {
        NetKit::Sleep(5);
    }
    EXPECT_EQ(0u, server->GetClosingCount());
}

// A player refused by a full server hears why even when its refusal is lost once and a burst
// of connects presses for every place until ENet sends it again: with the times a server runs
// with, the refused link's slot is not theirs before the copy has had its chance.
TEST(EnetLinkTest, ARefusalLostOnceReachesItsPlayerThroughABurstOfConnects) {
    auto server = std::make_unique<EnetPeer>(600000);
    ASSERT_TRUE(server->Startup(1, 1, 0));
    server->SetMaximumIncomingConnections(1);
    auto player = NetKit::CreatePeer();
    ASSERT_TRUE(player->Startup(2, 1, 0));
    ASSERT_TRUE(player->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    ASSERT_TRUE(Receive(*player, ConnectionRequestAccepted));

    // Its acknowledgements are slow: its round trip, and ENet's wait before a resend, are long
    // enough for the burst to press for its slot in between.
    RawHost refused("127.0.5.1");
    ENetPeer* link = refused.ConnectSlowly(PortOf(*server), 200);
    ASSERT_NE(link, nullptr);
    refused.SendHello(link);
    // The refusal's datagram is the one lost, with whatever came before it (acknowledgements).
    const std::vector<uint8_t> refusal = {FrameRefuse, NoFreeIncomingConnections};
    const size_t lost = refused.LoseUntilReliableFrame(refusal);
    ASSERT_EQ(1u, server->GetClosingCount());
    ASSERT_GE(lost, 1u);
    // Connects from ever new hosts, each wanting a place, more than there are places and on
    // until the refusal comes again: a copy that comes early waits in the socket meanwhile.
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    std::vector<std::unique_ptr<RawHost>> burst;
    const size_t places = server->GetSlotCount();
    while ((burst.size() <= places || !refused.HasArrived()) && burst.size() < 400 && NetKit::GetTime() < until) {
        const size_t i = burst.size();
        burst.push_back(std::make_unique<RawHost>(
            ("127.0." + std::to_string(6 + i / 250) + "." + std::to_string(i % 250 + 1)).c_str()));
        burst.back()->ConnectWithoutWaiting(PortOf(*server));
        burst.back()->WaitFor(ENET_EVENT_TYPE_CONNECT);
    }
    EXPECT_GT(burst.size(), places);
    EXPECT_GE(server->GetDroppedHandshakeCount(), 1u);
    std::vector<uint8_t> heard;
    ASSERT_TRUE(refused.WaitFor(ENET_EVENT_TYPE_RECEIVE, link, nullptr, &heard));
    EXPECT_EQ(refusal, heard);
}

// Hosts that each hold many closing links and never acknowledge their refusals keep only a
// few of them protected: an honest player still gets a place while the rest are held.
TEST(EnetLinkTest, HostsHoldingManyClosingLinksCannotKeepAnHonestPlayerOut) {
    auto server = Server(600000, 1, 1);
    ASSERT_TRUE(server->IsActive());
    HoldRefusals(*server);
    constexpr size_t kHosts = 3;
    std::vector<std::unique_ptr<RawHost>> mute;
    const size_t slots = server->GetSlotCount();
    for (size_t i = 0; i < slots; ++i) {
        mute.push_back(std::make_unique<RawHost>(("127.0.8." + std::to_string(i % kHosts + 1)).c_str()));
        EXPECT_NE(mute.back()->Connect(PortOf(*server)), nullptr) << i;
    }
    const uint64_t until = NetKit::GetTime() + kBudgetMs;
    while (server->GetClosingCount() < slots && NetKit::GetTime() < until) {
        for (const auto& host : mute) {
            server->CloseConnection(host->Address(), true);
        }
        NetKit::Sleep(2);
    }
    ASSERT_EQ(slots, server->GetClosingCount());
    ASSERT_GT(slots, kHosts * EnetPeer::kMaxHalfOpenPerHost);

    auto honest = NetKit::CreatePeer();
    ASSERT_TRUE(honest->Startup(2, 1, 0));
    ASSERT_TRUE(honest->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    EXPECT_TRUE(Receive(*honest, ConnectionRequestAccepted));
    EXPECT_EQ(0u, server->GetRoomlessConnectCount());
    EXPECT_EQ(slots - 1, server->GetClosingCount());
}

// Raising the maximum connections after start raises ENet's table and the systems too: the
// players it lets in all get a link.
TEST(EnetLinkTest, RaisingTheMaximumAfterStartLetsEveryPlayerIn) {
    auto server = std::make_unique<EnetPeer>(600000);
    ASSERT_TRUE(server->Startup(2, 1, 0));
    server->SetMaximumIncomingConnections(1);
    const size_t before = server->GetSlotCount();
    constexpr unsigned kPlayers = 14;
    server->SetMaximumIncomingConnections(kPlayers);
    EXPECT_GT(server->GetSlotCount(), before);
    std::vector<std::unique_ptr<NetPeer>> players;
    for (unsigned i = 0; i < kPlayers; ++i) {
        players.push_back(NetKit::CreatePeer());
        ASSERT_TRUE(players.back()->Startup(1, 1, 0));
        ASSERT_TRUE(players.back()->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    }
    for (unsigned i = 0; i < kPlayers; ++i) {
        EXPECT_TRUE(Receive(*players[i], ConnectionRequestAccepted)) << i;
    }
}

// The peer's own connections (master server, facilitator, proxy) keep their places: with every
// slot of its table held by links that have not said hello, its connect still goes out.
TEST(EnetLinkTest, AServerFullOfHalfOpenLinksStillMakesItsOwnConnection) {
    auto server = std::make_unique<EnetPeer>(600000);
    ASSERT_TRUE(server->Startup(1, 1, 0));
    server->SetMaximumIncomingConnections(1);
    std::vector<std::unique_ptr<RawHost>> holders;
    for (size_t i = 0; i < server->GetSlotCount(); ++i) {
        holders.push_back(std::make_unique<RawHost>(("127.0.3." + std::to_string(i + 1)).c_str()));
        ASSERT_NE(holders.back()->Connect(PortOf(*server)), nullptr) << i;
    }
    auto service = NetKit::CreatePeer();
    ASSERT_TRUE(service->Startup(2, 1, 0));
    service->SetMaximumIncomingConnections(1);
    ASSERT_TRUE(server->Connect("127.0.0.1", PortOf(*service), nullptr, 0));
    EXPECT_TRUE(Receive(*server, ConnectionRequestAccepted));
}

}  // namespace
