// A peer that speaks the kit's frames over raw ENet and sends what an honest player never
// does, one case after another, each on a link of its own.
// Usage: hostile_net_client <server port> <password> [<port of a player that served first>]
//    or: hostile_net_client proxy <listen port> <go file>, to stand as the server's relay
//        proxy: once the go file holds a direct player's port, it speaks for that player and
//        brings more relayed players than the server takes.
//    or: hostile_net_client master <listen port> <hosts> <hosts>, to stand as a master server
//        that answers its first two host-list queries with lists of that many hosts (the first
//        with 1,000 malformed rows besides).
//    or: hostile_net_client registry <listen port> <quit file>, to stand as a master server
//        that takes host registrations, answers each with a row id and says so, until the quit
//        file is there.
//    or: hostile_net_client facilitator <listen port> <target port>, to stand as the NAT
//        facilitator a server links to, and tell it to punch through to a target port where
//        this one counts what arrives.
//    or: hostile_net_client server <listen port>, to stand as a server that a player joins and
//        that initializes it wrongly, then rightly, then again.
//    or: hostile_net_client crowd <server port> <password>, honest players and what a server
//        of 8 must tell the links it closes before they join: a player joins, three players
//        behind one address join at the same moment, a link that never joins is closed at the
//        join time, and a link that never joined gives way to a new one when every place is
//        taken; prints what each heard ("closed with" the disconnect's data).
//    or: hostile_net_client givenway <server port> <password> <links> <quit file>, against a
//        loading server (its queue held): that many links whose joins wait unread take every
//        place but one for links that have not joined, and a link that only said hello the
//        last; prints what that link heard once another connect came, then brings a newcomer
//        (so that a player which connected meanwhile gives way) and services every link until
//        the quit file is there.
//    or: hostile_net_client unread <server port> <password> <quit file>, against a loading
//        server: a link whose join is malformed waits unread in its queue; services it until
//        the quit file is there and prints what it heard.
//    or: hostile_net_client many <server port> <password> <players>, that many players join
//        one after another from two links a host; prints how many joined.
//    or: hostile_net_client siege <server port> <password> <tries>, a measured run: three other
//        loopback hosts keep opening quiet, speaking and half-open links and 1,000 connect
//        datagrams a second come from forged loopback sources, while an honest player joins and
//        leaves <tries> times; prints how long each join took from its first try. With
//        "relayed" after <tries>, the player comes through a relay on 127.0.0.1 that delays
//        each datagram 100 ms and drops 5 % of them (seeded), a new relay port for each try.
// Prints "hostile: case <n> <what>" as each case is sent, "hostile: done" at the end; exits
// 2 when the server cannot be reached at all.

#include "External/netkit/BitStream.h"
#include "External/netkit/Enet/EnetPeer.h"
#include "External/netkit/KitFrames.h"
#include "External/netkit/NetKit.h"
#include "External/netkit/NetPeer.h"
#include "External/netkit/NetTypes.h"
#include "External/netkit/Plugins/DatabaseRequests.h"
#include "External/netkit/Plugins/DatabaseTable.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using NetKit::BitStream;

// The kit's peers open two channels.
const size_t kChannels = 2;
const int kViewBatchSize = 50;

struct Link {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    std::vector<std::vector<uint8_t> > received;
    // The data of the server's disconnect, once it came: why the link was closed.
    enet_uint32 closedWith = 0xFFFFFFFFu;
};

void Pump(Link& link, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    ENetEvent event;
    while (std::chrono::steady_clock::now() < end) {
        while (enet_host_service(link.host, &event, 10) > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                link.received.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                link.peer = nullptr;
                link.closedWith = event.data;
            }
        }
    }
}

// Services the link until all it sent is acknowledged; false when that takes past `seconds`.
bool Drain(Link& link, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (link.peer != nullptr && std::chrono::steady_clock::now() < end) {
        if (enet_list_empty(&link.peer->outgoingCommands) && enet_list_empty(&link.peer->sentReliableCommands)) {
            return true;
        }
        Pump(link, 5);
    }
    return false;
}

void Send(Link& link, const BitStream& frame) {
    if (link.peer == nullptr) return;
    ENetPacket* packet = enet_packet_create(frame.GetData(), frame.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(link.peer, 0, packet) != 0) enet_packet_destroy(packet);
}

// An ENet link to the server; with `hello`, the kit's hello with the password and its accept.
// `early` goes right behind the hello, before any answer.
// `from`: the loopback address the link comes from (another host, as the server sees it).
bool Open(Link& link, int port, const std::string& password, bool hello, const BitStream* early = nullptr,
          const char* from = nullptr) {
    ENetAddress bind;
    if (from != nullptr) {
        enet_address_set_host(&bind, from);
        bind.port = 0;
    }
    link.host = enet_host_create(from != nullptr ? &bind : nullptr, 1, kChannels, 0, 0);
    if (link.host == nullptr) return false;
    // It answers the server's challenge as a kit peer does: a source that hears it is real.
    link.host->intercept = NetKit::EnetPeer::AnswerChallenge;
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    link.peer = enet_host_connect(link.host, &address, kChannels, 0);
    ENetEvent event;
    // Generous waits, each ended by its event: a server under ThreadSanitizer on a loaded machine
    // can take seconds to answer. Serviced in short steps: ENet sends its retries only when
    // serviced, and a lossy path needs them.
    int serviced = 0;
    for (int step = 0; step < 3000 && link.peer != nullptr && serviced == 0; ++step) {
        serviced = enet_host_service(link.host, &event, 10);
    }
    if (serviced <= 0 || event.type != ENET_EVENT_TYPE_CONNECT) {
        return false;
    }
    link.peer = event.peer;
    if (!hello) return true;
    NetKit::HelloFrame frame;
    frame.guid.g = 0x4057110e00000000ull + static_cast<uint64_t>(port);
    frame.password.assign(password.begin(), password.end());
    BitStream out;
    NetKit::WriteHello(frame, out);
    Send(link, out);
    if (early != nullptr) Send(link, *early);
    for (int tries = 0; tries < 300 && link.received.empty() && link.peer != nullptr; ++tries) Pump(link, 100);
    return !link.received.empty() && link.received.front().size() > 2;
}

void Close(Link& link) {
    if (link.peer != nullptr) {
        enet_peer_disconnect(link.peer, 0);
        Pump(link, 300);
    }
    if (link.host != nullptr) enet_host_destroy(link.host);
    link = Link();
}

// An ENet connect datagram from a loopback address that will never answer: a half-open
// handshake, as a forged source makes one.
void ConnectAndFallSilent(int port, const std::string& from) {
    ENetAddress bind;
    enet_address_set_host(&bind, from.c_str());
    bind.port = 0;
    ENetHost* host = enet_host_create(&bind, 1, kChannels, 0, 0);
    if (host == nullptr) return;
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    enet_host_connect(host, &address, kChannels, 0);
    enet_host_flush(host);
    enet_host_destroy(host);
}

// The kit's pong datagram, from sockets on many loopback addresses; the count sent.
int SendUnaskedPongs(int port, int count) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const uint8_t pong[12] = {'N', 'K', 'P', 'O', 0, 0, 0, 0, 0, 0, 0, 1};
    int sent = 0;
    for (int source = 0; source < 100 && sent < count; ++source) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0) continue;
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7f000200u + static_cast<uint32_t>(source + 1));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof(from)) == 0) {
            for (int i = 0; i < count / 100; ++i) {
                sent += ::sendto(fd, pong, sizeof(pong), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)) > 0 ? 1 : 0;
                if (i % 200 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ::close(fd);
    }
    return sent;
}

std::string ForgedSource(int i) { return "127.0.1." + std::to_string(1 + i % 250); }

// Links from `hosts` other loopback hosts, two from each (one quiet, one that speaks but never
// joins), kept serviced; more than the server keeps for links that have not joined.
std::vector<Link> HoldUnjoinedPlaces(int port, const std::string& password, int hosts) {
    std::vector<Link> links;
    for (int host = 0; host < hosts; ++host) {
        const std::string from = "127.0.0." + std::to_string(2 + host);
        for (int i = 0; i < 2; ++i) {
            links.emplace_back();
            if (!Open(links.back(), port, password, true, nullptr, from.c_str())) continue;
            if (i == 1) {
                BitStream chatter;
                chatter.WriteU8(142);
                Send(links.back(), chatter);
            }
        }
    }
    return links;
}

int OpenCount(const std::vector<Link>& links) {
    int open = 0;
    for (const Link& link : links) open += link.peer != nullptr ? 1 : 0;
    return open;
}

void WriteViewID(uint32_t id, BitStream& out) {
    // The short allocated form.
    out.WriteBit(false);
    out.WriteBit(true);
    out.WriteField(id, 14);
}

BitStream CallMessage(const std::string& name, const BitStream& parameters) {
    BitStream message;
    const uint64_t now = 0;
    NetKit::WriteRpcMessage(name, parameters.GetData(), static_cast<uint32_t>(parameters.GetNumberOfBitsUsed()), &now,
                            message);
    return message;
}

void Call(Link& link, const std::string& name, const BitStream& parameters) { Send(link, CallMessage(name, parameters)); }

// Joins as a player and reads, from the buffered instantiation the server replays, the first
// view id of the honest client's cube; 0 when none came.
uint32_t JoinAndFindCube(Link& link) {
    BitStream hello;
    hello.WriteU8(131);
    hello.WriteU32(1);
    Send(link, hello);
    Pump(link, 2000);
    for (const std::vector<uint8_t>& packet : link.received) {
        NetKit::RpcMessage message;
        if (!NetKit::ReadRpcMessage(packet.data(), packet.size() * 8, message)) continue;
        if (message.name != "__RPCNetworkInstantiate") continue;
        BitStream in(message.bits.data(), message.bitCount);
        uint32_t word = 0;
        uint8_t index = 0;
        bool ok = in.ReadU32(word);
        for (int i = 0; i < 4; ++i) ok = ok && in.ReadU32(word);
        ok = ok && in.ReadU8(index);
        for (int i = 0; i < 7; ++i) ok = ok && in.ReadU32(word);
        uint32_t count = 0;
        bool wide = true;
        bool allocated = false;
        uint32_t id = 0;
        if (ok && in.ReadU32(count) && count > 0 && in.ReadBit(wide) && !wide && in.ReadBit(allocated) && allocated &&
            in.ReadField(id, 14)) {
            return id;
        }
    }
    return 0;
}

// Says hello as a player and waits for the server's initialization; the first view id of
// the batches it gives, 0 when none came.
// `alive`: links serviced meanwhile, so that they stay open while the join is waited for.
uint32_t JoinAsPlayer(Link& link, std::vector<Link>* alive = nullptr) {
    BitStream hello;
    hello.WriteU8(131);
    hello.WriteU32(1);
    Send(link, hello);
    for (int tries = 0; tries < 300 && link.peer != nullptr; ++tries) {
        Pump(link, 100);
        if (alive != nullptr) {
            for (Link& other : *alive) Pump(other, 10);
        }
        for (const std::vector<uint8_t>& packet : link.received) {
            if (packet.empty() || packet[0] != 129) continue;
            BitStream in(packet.data(), packet.size() * 8);
            uint32_t word = 0, batchSize = 0, count = 0, batch = 0;
            if (in.IgnoreBits(8) && in.ReadU32(word) && in.ReadU32(word) && in.ReadU32(word) && in.ReadU32(batchSize) &&
                in.ReadU32(count) && count > 0 && in.ReadU32(batch)) {
                return batch * batchSize;
            }
        }
    }
    return 0;
}

// The honest cube's prefab, made with the given view ids.
BitStream InstantiateCube(const std::vector<uint32_t>& ids, uint8_t componentIndex = 255) {
    BitStream instantiate;
    instantiate.WriteU32(0);
    instantiate.WriteU32(0x6e657463u);
    instantiate.WriteU32(0x75626531u);
    instantiate.WriteU32(0x0000a11cu);
    instantiate.WriteU32(0x00000176u);
    instantiate.WriteU8(componentIndex);
    for (float value : {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}) instantiate.WriteFloat(value);
    instantiate.WriteU32(static_cast<uint32_t>(ids.size()));
    for (uint32_t id : ids) WriteViewID(id, instantiate);
    return instantiate;
}

void Say(int item, const char* what) {
    std::printf("hostile: case %d %s\n", item, what);
    std::fflush(stdout);
}

bool StartsWith(const std::vector<uint8_t>& frame, uint8_t id) { return !frame.empty() && frame[0] == id; }

void Deliver(Link& link, const NetKit::SystemAddress& client, const BitStream& message) {
    BitStream delivery;
    delivery.WriteU8(135);
    NetKit::WriteAddress(client, delivery);
    delivery.WriteBytes(message.GetData(), message.GetNumberOfBytesUsed());
    Send(link, delivery);
}

// Listens on the port for one peer: says it serves as the role (when one is given) once
// listening, then waits up to three minutes for a link and frameTries tenths of a second for
// its first frame. 0 when a peer linked and spoke, 1 when the port could not be taken, 2 when
// none did.
int ListenForOnePeer(Link& link, int listenPort, const char* role, int frameTries) {
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(listenPort);
    link.host = enet_host_create(&address, 2, kChannels, 0, 0);
    if (link.host == nullptr) {
        std::fprintf(stderr, "hostile: cannot listen on port %d\n", listenPort);
        return 1;
    }
    if (role != nullptr) {
        std::printf("hostile: serving as %s\n", role);
        std::fflush(stdout);
    }
    ENetEvent event;
    for (int tries = 0; tries < 1800 && link.peer == nullptr; ++tries) {
        if (enet_host_service(link.host, &event, 100) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) link.peer = event.peer;
    }
    for (int tries = 0; tries < frameTries && link.peer != nullptr && link.received.empty(); ++tries) Pump(link, 100);
    return link.peer != nullptr && !link.received.empty() ? 0 : 2;
}

int RunAsProxy(int listenPort, const std::string& goFile) {
    Link link;
    // The server starts after this one and takes seconds to, under the address checker.
    const int listened = ListenForOnePeer(link, listenPort, nullptr, 100);
    if (listened != 0) {
        if (listened == 2) std::fprintf(stderr, "hostile: the server never linked to its proxy\n");
        return 2;
    }
    const NetKit::SystemAddress server = NetKit::MakeAddress("127.0.0.1", link.peer->address.port);
    NetKit::AcceptFrame accept;
    accept.guid.g = 0x9e0c5e0000000000ull + static_cast<uint64_t>(listenPort);
    accept.seenAddress = server;
    BitStream frame;
    NetKit::WriteAccept(accept, frame);
    Send(link, frame);
    link.received.clear();
    bool asked = false;
    for (int tries = 0; tries < 100 && !asked; ++tries) {
        Pump(link, 100);
        for (const std::vector<uint8_t>& received : link.received) asked = asked || StartsWith(received, 136);
    }
    if (!asked) {
        std::fprintf(stderr, "hostile: the server asked its proxy for no relay\n");
        return 2;
    }
    BitStream relay;
    relay.WriteU8(136);
    relay.WriteU32(1);
    relay.WriteU16(static_cast<uint16_t>(listenPort + 1));
    Send(link, relay);
    std::printf("hostile: serving as the proxy\n");
    std::fflush(stdout);

    int clientPort = 0;
    for (int tries = 0; tries < 3000 && clientPort <= 0 && link.peer != nullptr; ++tries) {
        Pump(link, 100);
        std::ifstream(goFile) >> clientPort;
    }
    if (clientPort <= 0) {
        std::fprintf(stderr, "hostile: told no direct player's port\n");
        return 2;
    }
    // 8: a call "from" the direct player, then relayed hellos beyond the server's four.
    BitStream call;
    WriteViewID(1, call);
    call.WriteField(3, 3);
    call.WriteBit(true);
    call.WriteU32(1);
    BitStream message;
    const uint64_t now = 0;
    NetKit::WriteRpcMessage("FromClient", call.GetData(), static_cast<uint32_t>(call.GetNumberOfBitsUsed()), &now,
                            message);
    Deliver(link, NetKit::MakeAddress("127.0.0.1", static_cast<uint16_t>(clientPort)), message);
    Say(8, "a call for a direct player");
    for (int i = 0; i < 6; ++i) {
        BitStream hello;
        hello.WriteU8(131);
        hello.WriteU32(1);
        Deliver(link, NetKit::MakeAddress("127.0.0.2", static_cast<uint16_t>(20000 + i)), hello);
    }
    Say(8, "relayed hellos past the maximum");
    Pump(link, 1500);
    // Each relayed player the server could not take is told so through its proxy.
    int refusals = 0;
    for (const std::vector<uint8_t>& packet : link.received) {
        refusals += packet.size() == 9 && packet[0] == 134 && packet[7] == 137 && packet[8] == 18 ? 1 : 0;
    }
    std::printf("hostile: the server refused %d relayed players with 18 through its proxy\n", refusals);
    Close(link);
    enet_deinitialize();
    std::printf("hostile: done\n");
    return 0;
}

// The host list's table as a master server keeps it: each row a game on a port of its own.
std::vector<uint8_t> HostListReply(int hosts, int malformed) {
    using NetKit::DatabaseCell;
    NetKit::DatabaseTable table;
    table.name = "netcube";
    for (int column = 0; column < 13; ++column) {
        const NetKit::CellType type = column == 5 || column == 11 || column == 12 ? NetKit::CellType::String
                                      : column == 9                          ? NetKit::CellType::Binary
                                                                             : NetKit::CellType::Numeric;
        table.columns.push_back({"c" + std::to_string(column), type});
    }
    for (int i = 0; i < hosts; ++i) {
        NetKit::DatabaseRow row;
        row.rowId = static_cast<uint32_t>(i + 1);
        row.cells.assign(13, DatabaseCell::Number(0));
        row.cells[5] = DatabaseCell::Text("Game " + std::to_string(i));
        std::vector<uint8_t> address(16, 0);
        std::memcpy(address.data(), "127.0.0.1", 9);
        row.cells[9] = DatabaseCell::Bytes(address);
        row.cells[10] = DatabaseCell::Number(1 + i % 65535);
        row.cells[11] = DatabaseCell::Text("");
        row.cells[12] = DatabaseCell::Text(std::to_string(i));
        table.rows.push_back(row);
    }
    for (int i = 0; i < malformed; ++i) {
        NetKit::DatabaseRow row = table.rows[static_cast<size_t>(i) % table.rows.size()];
        // A game name that is a number.
        row.cells[5] = DatabaseCell::Number(i);
        table.rows.push_back(row);
    }
    NetKit::BitStream out;
    out.WriteU8(NetKit::DatabaseQueryReply);
    NetKit::TableSerializer::SerializeTable(table, out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

// Answers the first host-list query with `first` hosts and the second with `second`, then
// stays a few seconds for the second to be sent (or given up) and ends.
int RunAsMasterServer(int listenPort, int first, int second) {
    std::unique_ptr<NetKit::NetPeer> peer = NetKit::CreatePeer(64 * 1024 * 1024);
    if (!peer->Startup(4, 1, static_cast<uint16_t>(listenPort))) {
        std::fprintf(stderr, "hostile: cannot listen on port %d\n", listenPort);
        return 2;
    }
    peer->SetMaximumIncomingConnections(4);
    std::printf("hostile: serving as the master server\n");
    std::fflush(stdout);
    int answered = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
    while (std::chrono::steady_clock::now() < end) {
        while (NetKit::Packet* packet = peer->Receive()) {
            NetKit::DatabaseRequest request;
            if (answered < 2 && NetKit::ReadDatabaseRequest(packet->data, packet->length, request) &&
                request.id == NetKit::DatabaseQuery) {
                const std::vector<uint8_t> reply = HostListReply(answered == 0 ? first : second, answered == 0 ? 1000 : 0);
                const bool sent = peer->Send(reply.data(), reply.size(), NetKit::HighPriority, NetKit::ReliableOrdered, 0,
                                             packet->systemAddress, false);
                std::printf("hostile: answered a host-list query with %d hosts in %zu bytes%s\n",
                            answered == 0 ? first : second, reply.size(), sent ? "" : ", which the kit refused to send");
                std::fflush(stdout);
                if (++answered == 2) end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            }
            peer->DeallocatePacket(packet);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    peer->Shutdown(100);
    std::printf("hostile: done\n");
    return answered == 2 ? 0 : 1;
}

int RunAsRegistry(int listenPort, const std::string& quitFile) {
    std::unique_ptr<NetKit::NetPeer> peer = NetKit::CreatePeer();
    if (!peer->Startup(4, 1, static_cast<uint16_t>(listenPort))) {
        std::fprintf(stderr, "hostile: cannot listen on port %d\n", listenPort);
        return 2;
    }
    peer->SetMaximumIncomingConnections(4);
    std::printf("hostile: serving as the master server for registrations\n");
    std::fflush(stdout);
    int registrations = 0;
    for (int tries = 0; tries < 60000 && !std::ifstream(quitFile).good(); ++tries) {
        while (NetKit::Packet* packet = peer->Receive()) {
            NetKit::DatabaseRequest request;
            if (NetKit::ReadDatabaseRequest(packet->data, packet->length, request) &&
                request.id == NetKit::DatabaseUpdateRow) {
                BitStream reply;
                reply.WriteU8(200);
                reply.WriteU32(static_cast<uint32_t>(++registrations));
                peer->Send(reply, NetKit::HighPriority, NetKit::ReliableOrdered, 0, packet->systemAddress, false);
                std::printf("hostile: registered a host from %s\n", packet->systemAddress.ToString().c_str());
                std::fflush(stdout);
            }
            peer->DeallocatePacket(packet);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    peer->Shutdown(100);
    std::printf("hostile: done\n");
    return registrations > 0 ? 0 : 1;
}

BitStream ClientInit(uint32_t ownIndex, uint32_t batchSize, const std::vector<uint32_t>& batches) {
    BitStream init;
    init.WriteU8(129);
    init.WriteU32(1);
    init.WriteU32(0);
    init.WriteU32(ownIndex);
    init.WriteU32(batchSize);
    init.WriteU32(static_cast<uint32_t>(batches.size()));
    for (uint32_t batch : batches) init.WriteU32(batch);
    return init;
}

// Waits for a player's link, accepts its hello, and once it asks to join sends a truncated
// initialization, one with batches of no ids, one with ids past the wire's range, a sound one
// (it becomes player 7) and a second sound one; then leaves.
int RunAsServer(int listenPort) {
    Link link;
    const int listened = ListenForOnePeer(link, listenPort, "a server", 300);
    if (listened != 0) {
        if (listened == 2) std::fprintf(stderr, "hostile: no player linked\n");
        return 2;
    }
    NetKit::AcceptFrame accept;
    accept.guid.g = 0x5e17e70000000000ull + static_cast<uint64_t>(listenPort);
    accept.seenAddress = NetKit::MakeAddress("127.0.0.1", link.peer->address.port);
    BitStream frame;
    NetKit::WriteAccept(accept, frame);
    Send(link, frame);
    link.received.clear();
    bool asked = false;
    for (int tries = 0; tries < 300 && !asked && link.peer != nullptr; ++tries) {
        Pump(link, 100);
        for (const std::vector<uint8_t>& received : link.received) asked = asked || StartsWith(received, 131);
    }
    if (!asked) {
        std::fprintf(stderr, "hostile: the player did not ask to join\n");
        return 2;
    }
    BitStream truncated;
    truncated.WriteU8(129);
    truncated.WriteU32(1);
    Send(link, truncated);
    Send(link, ClientInit(7, 0, {1}));
    Send(link, ClientInit(7, 50, {0x7fffffffu}));
    Send(link, ClientInit(7, 50, {1, 2}));
    Send(link, ClientInit(8, 50, {3, 4}));
    Say(17, "initializations wrong, right and again");
    Pump(link, 3000);
    Close(link);
    enet_deinitialize();
    std::printf("hostile: done\n");
    return 0;
}

// Accepts the server's link, tells it (as the other side, not the one that asked) to punch
// through to the target port, and counts the datagrams that reach that port in a few seconds.
int RunAsFacilitator(int listenPort, int targetPort) {
    const int target = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound.sin_port = htons(static_cast<uint16_t>(targetPort));
    timeval wait{0, 100 * 1000};
    if (target < 0 || ::bind(target, reinterpret_cast<sockaddr*>(&bound), sizeof(bound)) != 0 ||
        ::setsockopt(target, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait)) != 0) {
        std::fprintf(stderr, "hostile: cannot listen on the target port %d\n", targetPort);
        return 2;
    }
    Link link;
    const int listened = ListenForOnePeer(link, listenPort, "the facilitator", 300);
    if (listened != 0) {
        if (listened == 2) std::fprintf(stderr, "hostile: the server never linked to its facilitator\n");
        ::close(target);
        return 2;
    }
    NetKit::AcceptFrame accept;
    accept.guid.g = 0xfac1000000000000ull + static_cast<uint64_t>(listenPort);
    accept.seenAddress = NetKit::MakeAddress("127.0.0.1", link.peer->address.port);
    BitStream frame;
    NetKit::WriteAccept(accept, frame);
    Send(link, frame);
    Pump(link, 500);
    BitStream instruction;
    instruction.WriteU8(NetKit::FramePunchthroughInstruction);
    instruction.WriteU64(0x7a12e70000000000ull);
    NetKit::WriteAddress(NetKit::MakeAddress("127.0.0.1", static_cast<uint16_t>(targetPort)), instruction);
    instruction.WriteU8(0);
    Send(link, instruction);
    Say(18, "a punch-through instruction from the facilitator");
    int datagrams = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        Pump(link, 10);
        uint8_t buffer[64];
        while (::recv(target, buffer, sizeof(buffer), MSG_DONTWAIT) > 0) ++datagrams;
    }
    ::close(target);
    std::printf("hostile: the server sent %d datagrams to the target\n", datagrams);
    Close(link);
    enet_deinitialize();
    std::printf("hostile: done\n");
    return 0;
}

// A player that served and then joined another server as a client takes no links: one that
// did would hear this link's destroy of the honest cube, sent behind the hello so that it is
// queued before the link could be closed.
void TryThePlayerThatServedFirst(int port, uint32_t cube) {
    Link link;
    BitStream destroy;
    WriteViewID(cube, destroy);
    // A client keeps no password: a link with none is refused for want of a place or not at all.
    const BitStream call = CallMessage("__RPCNetworkDestroy", destroy);
    const bool linked = Open(link, port, "", true, &call);
    const bool noPlace = !link.received.empty() && link.received.front().size() == 2 &&
                         link.received.front()[1] == NetKit::NoFreeIncomingConnections;
    std::printf("hostile: the player that served first %s\n",
                linked ? "took a link" : noPlace ? "refused the link: no free places" : "refused the link otherwise");
    Pump(link, 1000);
    Say(16, "destroy sent to a player that served first");
    Close(link);
}

}  // namespace

void SayHello(Link& link, const std::string& password, uint64_t guid) {
    NetKit::HelloFrame frame;
    frame.guid.g = guid;
    frame.password.assign(password.begin(), password.end());
    BitStream out;
    NetKit::WriteHello(frame, out);
    Send(link, out);
}

// Pumps the links until each has heard its accept (or was closed); the count accepted.
int AwaitAccepts(std::vector<Link>& links) {
    for (int tries = 0; tries < 300; ++tries) {
        int answered = 0;
        for (Link& link : links) {
            Pump(link, 5);
            answered += link.peer == nullptr || !link.received.empty() ? 1 : 0;
        }
        if (answered == static_cast<int>(links.size())) break;
    }
    int accepted = 0;
    for (const Link& link : links) {
        accepted += link.peer != nullptr && !link.received.empty() && link.received.front().size() > 2 ? 1 : 0;
    }
    return accepted;
}

// Pumps a link until the server closes it or the seconds run out.
void AwaitClose(Link& link, int seconds, std::vector<Link>* alive = nullptr) {
    for (int tries = 0; tries < seconds * 10 && link.peer != nullptr; ++tries) {
        Pump(link, 100);
        if (alive != nullptr) {
            for (Link& other : *alive) Pump(other, 1);
        }
    }
}

int RunCrowd(int port, const std::string& password) {
    Link first;
    if (!Open(first, port, password, true) || JoinAsPlayer(first) == 0) {
        std::printf("hostile: crowd the first player could not join\n");
        return 2;
    }
    // Three programs behind one address: their links, hellos and joins all at once.
    std::vector<Link> crowd(3);
    for (Link& link : crowd) Open(link, port, password, false, nullptr, "127.0.0.7");
    for (size_t i = 0; i < crowd.size(); ++i) SayHello(crowd[i], password, 0x4057110e00c0ull + i);
    const int accepted = AwaitAccepts(crowd);
    BitStream join;
    join.WriteU8(131);
    join.WriteU32(1);
    for (Link& link : crowd) Send(link, join);
    int joined = 0;
    for (Link& link : crowd) joined += link.peer != nullptr && JoinAsPlayer(link, &crowd) != 0 ? 1 : 0;
    std::printf("hostile: crowd %d of 3 links behind one address accepted, %d of 3 joined\n", accepted, joined);
    std::fflush(stdout);
    // Kept serviced from here on, so that the players stay joined while the rest is tried.
    std::vector<Link> alive = std::move(crowd);
    alive.push_back(first);

    // A link that says hello and never joins: closed at the join time, with a refusal.
    Link silent;
    Open(silent, port, password, true, nullptr, "127.0.0.8");
    AwaitClose(silent, 30, &alive);
    std::printf("hostile: crowd the link that never joined was closed with %d\n", static_cast<int>(silent.closedWith));
    std::fflush(stdout);

    // Links of six hosts, two each, take every place left for links that have not joined; one
    // hello more makes the oldest give way.
    std::vector<Link> unjoined;
    for (int host = 0; host < 6; ++host) {
        const std::string from = "127.0.0." + std::to_string(10 + host);
        for (int i = 0; i < 2; ++i) {
            unjoined.emplace_back();
            Open(unjoined.back(), port, password, true, nullptr, from.c_str());
        }
    }
    Link newcomer;
    const bool admitted = Open(newcomer, port, password, true, nullptr, "127.0.0.16");
    AwaitClose(unjoined.front(), 10, &unjoined);
    std::printf("hostile: crowd a newcomer %s; the oldest link that never joined was closed with %d\n",
                admitted ? "was accepted" : "was refused", static_cast<int>(unjoined.front().closedWith));
    std::fflush(stdout);
    for (Link& link : unjoined) Close(link);
    Close(newcomer);
    Close(silent);
    for (Link& link : alive) Close(link);
    std::printf("hostile: crowd done\n");
    return 0;
}

// Services the links until the file is there, at most five minutes.
void ServiceUntil(const std::string& file, std::vector<Link>& links) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!std::ifstream(file).good() && std::chrono::steady_clock::now() < end) {
        for (Link& link : links) Pump(link, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A link from `from` past its hello, its join sent and taken by the server's kit; false when
// the link was refused.
bool OpenWithJoin(Link& link, int port, const std::string& password, const char* from, const BitStream& join,
                  std::vector<Link>& alive) {
    if (!Open(link, port, password, true, nullptr, from)) return false;
    Send(link, join);
    Drain(link, 30);
    for (Link& other : alive) Pump(other, 1);
    return link.peer != nullptr;
}

BitStream JoinFrame(bool wellFormed) {
    BitStream join;
    join.WriteU8(131);
    if (wellFormed) join.WriteU32(1);
    return join;
}

int RunGivenWay(int port, const std::string& password, int count, const std::string& quitFile) {
    std::vector<Link> links;
    int taken = 0;
    for (int i = 0; i < count; ++i) {
        const std::string from = "127.0.0." + std::to_string(40 + i / 2);
        links.emplace_back();
        taken += OpenWithJoin(links.back(), port, password, from.c_str(), JoinFrame(true), links) ? 1 : 0;
    }
    Link& idle = links.emplace_back();
    const bool idleAccepted = Open(idle, port, password, true, nullptr, "127.0.0.60");
    std::printf("hostile: givenway %d of %d joins wait unread, the idle link %s; every place taken\n", taken, count,
                idleAccepted ? "was accepted" : "was refused");
    std::fflush(stdout);
    // The next connect (the loading player's) needs the idle link's place; a run that ends
    // first says so with the quit file.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (links.back().peer != nullptr && std::chrono::steady_clock::now() < end && !std::ifstream(quitFile).good()) {
        for (Link& link : links) Pump(link, 2);
    }
    std::printf("hostile: givenway the idle link was closed with %d\n", static_cast<int>(links.back().closedWith));
    std::fflush(stdout);
    Link& newcomer = links.emplace_back();
    const bool admitted = Open(newcomer, port, password, true, nullptr, "127.0.0.61");
    std::printf("hostile: givenway a newcomer %s\n", admitted ? "was accepted" : "was refused");
    std::fflush(stdout);
    ServiceUntil(quitFile, links);
    for (Link& link : links) Close(link);
    std::printf("hostile: givenway done\n");
    return taken == count && idleAccepted && admitted ? 0 : 1;
}

int RunUnreadJoin(int port, const std::string& password, const std::string& quitFile) {
    std::vector<Link> links(1);
    const bool waiting = OpenWithJoin(links.front(), port, password, "127.0.0.62", JoinFrame(false), links);
    std::printf("hostile: unread a malformed join %s\n", waiting ? "waits in the server's queue" : "was refused");
    std::fflush(stdout);
    ServiceUntil(quitFile, links);
    // Read once the load is over: it is refused then.
    for (int tries = 0; tries < 300 && links.front().peer != nullptr; ++tries) Pump(links.front(), 100);
    std::printf("hostile: unread the link with the malformed join was closed with %d\n",
                static_cast<int>(links.front().closedWith));
    Close(links.front());
    std::printf("hostile: unread done\n");
    return waiting ? 0 : 1;
}

int RunManyPlayers(int port, const std::string& password, int count) {
    std::vector<Link> links;
    links.reserve(static_cast<size_t>(count));
    int joined = 0;
    for (int i = 0; i < count; ++i) {
        const std::string from = "127.0.0." + std::to_string(70 + i / 2);
        links.emplace_back();
        if (Open(links.back(), port, password, true, nullptr, from.c_str()) && JoinAsPlayer(links.back(), &links) != 0) {
            ++joined;
        }
    }
    std::printf("hostile: many %d of %d players joined\n", joined, count);
    std::fflush(stdout);
    for (Link& link : links) Close(link);
    return joined == count ? 0 : 1;
}

// A UDP relay on 127.0.0.1 for one client at a time: what the client sends to its port goes on
// to the server from a port of the relay's, and back, each datagram held `delayMs` and dropped
// with the chance `dropPercent` by a seeded generator, so that a run is reproducible in what
// it drops. Renew opens a new server-facing port, as a new translation of a NAT would.
class Relay {
public:
    Relay(int serverPort, unsigned seed, int delayMs, int dropPercent)
        : m_Random(seed), m_DelayMs(delayMs), m_DropPercent(dropPercent) {
        m_Server.sin_family = AF_INET;
        m_Server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_Server.sin_port = htons(static_cast<uint16_t>(serverPort));
        m_Facing = Bound(&m_Port);
        Renew();
        m_Thread = std::thread(&Relay::Run, this);
    }
    ~Relay() {
        m_Running = false;
        m_Thread.join();
        ::close(m_Facing);
        ::close(m_Upstream.load());
        for (const int retired : m_Retired) ::close(retired);
    }
    int Port() const { return m_Port; }
    // The old port stays open until the relay ends: the relay's thread may still be reading
    // it, and a number closed under it could be another socket's by then.
    // What is still held of the old translation is dropped: a new player must not hear the
    // last one's datagrams (an old acknowledgement would pass for one of its own connect).
    void Renew() {
        int unused = 0;
        const int fresh = Bound(&unused);
        const int old = m_Upstream.exchange(fresh);
        if (old >= 0) m_Retired.push_back(old);
        ++m_Generation;
    }
    long Dropped() const { return m_Dropped.load(); }

private:
    struct Held {
        std::chrono::steady_clock::time_point due;
        bool toServer = false;
        std::vector<uint8_t> bytes;
        unsigned generation = 0;
    };
    static int Bound(int* port) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            *port = ntohs(address.sin_port);
        }
        return fd;
    }
    void Take(int fd, bool toServer) {
        uint8_t buffer[4096];
        for (int i = 0; i < 256; ++i) {
            sockaddr_in from{};
            socklen_t length = sizeof(from);
            const ssize_t got = ::recvfrom(fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got <= 0) return;
            if (toServer) m_Client = from;
            if (static_cast<int>(m_Random() % 100) < m_DropPercent) {
                ++m_Dropped;
                continue;
            }
            m_Held.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(m_DelayMs), toServer,
                              std::vector<uint8_t>(buffer, buffer + got), m_Generation.load()});
        }
    }
    void Run() {
        while (m_Running) {
            const int upstream = m_Upstream.load();
            pollfd fds[2] = {{m_Facing, POLLIN, 0}, {upstream, POLLIN, 0}};
            ::poll(fds, 2, 2);
            Take(m_Facing, true);
            Take(upstream, false);
            const auto now = std::chrono::steady_clock::now();
            while (!m_Held.empty() && m_Held.front().due <= now) {
                const Held& held = m_Held.front();
                if (held.generation != m_Generation.load()) {
                    m_Held.pop_front();
                    continue;
                }
                if (held.toServer) {
                    ::sendto(upstream, held.bytes.data(), held.bytes.size(), 0,
                             reinterpret_cast<const sockaddr*>(&m_Server), sizeof(m_Server));
                } else {
                    ::sendto(m_Facing, held.bytes.data(), held.bytes.size(), 0,
                             reinterpret_cast<const sockaddr*>(&m_Client), sizeof(m_Client));
                }
                m_Held.pop_front();
            }
        }
    }

    std::mt19937 m_Random;
    const int m_DelayMs;
    const int m_DropPercent;
    sockaddr_in m_Server{};
    sockaddr_in m_Client{};
    int m_Facing = -1;
    int m_Port = 0;
    std::atomic<int> m_Upstream{-1};
    std::vector<int> m_Retired;
    std::atomic<unsigned> m_Generation{0};
    std::deque<Held> m_Held;
    std::atomic<long> m_Dropped{0};
    std::atomic<bool> m_Running{true};
    std::thread m_Thread;
};

// Three hosts that keep every kind of unjoined link open, renewing each one the server closes.
// The fourth kind sends a join the server cannot read and answers nothing after it: a link the
// server closes, whose slot it holds until its bound.
void Besiege(int port, const std::string& password, const std::atomic<bool>& running) {
    std::vector<Link> links(3 * 4);
    // A closing link is made again a few times a second, not as fast as the loop turns.
    std::vector<std::chrono::steady_clock::time_point> next(links.size());
    while (running) {
        for (size_t i = 0; i < links.size() && running; ++i) {
            Link& link = links[i];
            if (link.peer != nullptr) {
                Pump(link, 1);
                continue;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now < next[i]) continue;
            next[i] = now + std::chrono::milliseconds(200);
            if (link.host != nullptr) enet_host_destroy(link.host);
            link = Link();
            const std::string from = "127.0.0." + std::to_string(2 + i / 4);
            const int kind = static_cast<int>(i % 4);
            if (!Open(link, port, password, kind != 2, nullptr, from.c_str())) continue;
            if (kind == 1) {
                BitStream chatter;
                chatter.WriteU8(142);
                Send(link, chatter);
            } else if (kind == 3) {
                BitStream malformed;
                malformed.WriteU8(131);
                Send(link, malformed);
                enet_host_flush(link.host);
                // Gone without a word: the server's refusal is never acknowledged.
                enet_host_destroy(link.host);
                link = Link();
            }
        }
    }
    for (Link& link : links) {
        if (link.host != nullptr) enet_host_destroy(link.host);
    }
}

void Forge(int port, const std::atomic<bool>& running, std::atomic<long>& sent) {
    auto next = std::chrono::steady_clock::now();
    while (running) {
        ConnectAndFallSilent(port, ForgedSource(static_cast<int>(sent++)));
        next += std::chrono::microseconds(1000);
        // A machine too slow for the rate sends what it can: no burst to catch up.
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;
        std::this_thread::sleep_until(next);
    }
}

int RunSiege(int port, const std::string& password, int tries, bool relayed) {
    // A round trip through the relay is two of its delays. ENet resends a lost datagram after
    // half a second or more and doubles the wait each time: 32 round trips take four losses of
    // one datagram in a row (7.5 s of waits beside the join's own round trips), about once in
    // 160,000 exchanges at 5 %. That is the nominal bound, reported; a try must join within
    // three times the same bound of the round trips ENet measured on it, which a loaded machine
    // lengthens with everything else.
    constexpr int kRelayDelayMs = 100;
    constexpr int kServerPlaces = 4;
    constexpr long kFloodOverPlaces = 25;
    const double nominalMs = relayed ? 2000.0 + 32 * 2 * kRelayDelayMs : 2000.0;
    std::unique_ptr<Relay> relay;
    if (relayed) relay = std::make_unique<Relay>(port, 208u, kRelayDelayMs, 5);
    const int playerPort = relayed ? relay->Port() : port;
    std::atomic<bool> running{true};
    std::atomic<long> forged{0};
    std::thread besieger(Besiege, port, std::cref(password), std::cref(running));
    std::thread forger(Forge, port, std::cref(running), std::ref(forged));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    int joinedTries = 0;
    int within = 0;
    int withinNominal = 0;
    int refused = 0;
    double worst = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int attempt = 1; attempt <= tries; ++attempt) {
        const auto first = std::chrono::steady_clock::now();
        bool joined = false;
        bool heardRefusal = false;
        int connects = 0;
        double joinMs = 0;
        double tripMs = relayed ? 2.0 * kRelayDelayMs : 1.0;
        if (relay) relay->Renew();
        while (!joined && std::chrono::steady_clock::now() - first < std::chrono::seconds(60)) {
            Link player;
            ++connects;
            const bool open = Open(player, playerPort, password, true);
            if (player.peer != nullptr) tripMs = std::max(tripMs, static_cast<double>(player.peer->roundTripTime));
            joined = open && JoinAsPlayer(player) != 0;
            if (player.peer != nullptr) tripMs = std::max(tripMs, static_cast<double>(player.peer->roundTripTime));
            // To its initialization: the leave after it is not the join's.
            joinMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
            heardRefusal = heardRefusal || player.closedWith != 0xFFFFFFFFu;
            Close(player);
        }
        const double boundMs = 3.0 * (2000.0 + 32 * tripMs);
        joinedTries += joined ? 1 : 0;
        within += joined && joinMs <= boundMs ? 1 : 0;
        withinNominal += joined && joinMs <= nominalMs ? 1 : 0;
        refused += heardRefusal ? 1 : 0;
        worst = std::max(worst, joinMs);
        std::printf("hostile: siege try %d %s in %.0f ms after %d connects, round trip %.0f ms, bound %.0f ms%s\n",
                    attempt, joined ? "joined" : "failed", joinMs, connects, tripMs, boundMs,
                    heardRefusal ? ", refused" : "");
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    running = false;
    besieger.join();
    forger.join();
    const long flood = forged.load();
    std::printf("hostile: siege %d of %d joined, %d within the bound of their round trips, %d refused\n", joinedTries,
                tries, within, refused);
    std::printf("hostile: siege %d of %d joins within %.0f ms, the slowest %.0f ms; %ld forged connects in %.0f s\n",
                withinNominal, tries, nominalMs, worst, flood, seconds + 2.0);
    const bool flooded = flood >= kFloodOverPlaces * kServerPlaces;
    std::printf("hostile: siege the forged connects %s the server's %d places %ld times over\n",
                flooded ? "outnumbered" : "fell short of", kServerPlaces, flood / kServerPlaces);
    if (relay) std::printf("hostile: siege the relay dropped %ld datagrams\n", relay->Dropped());
    return joinedTries == tries && within == tries && refused == 0 && flooded ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "crowd" && enet_initialize() == 0) {
        return RunCrowd(std::atoi(argv[2]), argv[3]);
    }
    if (argc == 6 && std::string(argv[1]) == "givenway" && enet_initialize() == 0) {
        return RunGivenWay(std::atoi(argv[2]), argv[3], std::atoi(argv[4]), argv[5]);
    }
    if (argc == 5 && std::string(argv[1]) == "unread" && enet_initialize() == 0) {
        return RunUnreadJoin(std::atoi(argv[2]), argv[3], argv[4]);
    }
    if (argc == 5 && std::string(argv[1]) == "many" && enet_initialize() == 0) {
        return RunManyPlayers(std::atoi(argv[2]), argv[3], std::atoi(argv[4]));
    }
    if ((argc == 5 || argc == 6) && std::string(argv[1]) == "siege" && enet_initialize() == 0) {
        return RunSiege(std::atoi(argv[2]), argv[3], std::atoi(argv[4]), argc == 6 && std::string(argv[5]) == "relayed");
    }
    if (argc == 4 && std::string(argv[1]) == "proxy" && enet_initialize() == 0) {
        return RunAsProxy(std::atoi(argv[2]), argv[3]);
    }
    if (argc == 4 && std::string(argv[1]) == "facilitator" && enet_initialize() == 0) {
        return RunAsFacilitator(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 3 && std::string(argv[1]) == "server" && enet_initialize() == 0) {
        return RunAsServer(std::atoi(argv[2]));
    }
    if (argc == 4 && std::string(argv[1]) == "registry") {
        return RunAsRegistry(std::atoi(argv[2]), argv[3]);
    }
    if (argc == 5 && std::string(argv[1]) == "master") {
        return RunAsMasterServer(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if ((argc != 3 && argc != 4) || enet_initialize() != 0) {
        std::fprintf(stderr, "usage: hostile_net_client <server port> <password> [<served port>]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const std::string password = argv[2];
    const int servedPort = argc == 4 ? std::atoi(argv[3]) : 0;

    // 9: a wrong password, refused on the server too.
    Link link;
    Open(link, port, password + " but wrong", true);
    Say(9, "wrong password");
    Close(link);

    // 5: a linked peer that never joined asks the server to relay a call to player 1.
    if (!Open(link, port, password, true)) {
        std::fprintf(stderr, "hostile: no link to the server on port %d\n", port);
        return 2;
    }
    {
        BitStream call;
        WriteViewID(1, call);
        call.WriteField(3, 3);
        call.WriteBit(true);
        call.WriteU32(1);
        Call(link, "FromServer", call);
        Say(5, "relay before joining");
    }
    // 1: frames that start with the kit's own notice ids; 2: a punch-through instruction from a
    // system that is no facilitator; 8: a proxy delivery from one that is no proxy.
    for (uint8_t id : {static_cast<uint8_t>(NetKit::ConnectionAttemptFailed), static_cast<uint8_t>(NetKit::NatPunchthroughSucceeded)}) {
        BitStream forged;
        forged.WriteU8(id);
        forged.WriteU8(1);
        Send(link, forged);
    }
    Say(1, "forged notices");
    {
        BitStream punch;
        punch.WriteU8(105);
        punch.WriteU64(0);
        punch.WriteU32(0x7f000001u);
        punch.WriteU16(static_cast<uint16_t>(port));
        Send(link, punch);
        Say(2, "punch-through instruction");
        BitStream delivery;
        delivery.WriteU8(135);
        delivery.WriteU32(~0x0100007fu);
        delivery.WriteU16(static_cast<uint16_t>(port + 1));
        delivery.WriteU8(131);
        delivery.WriteU32(1);
        Send(link, delivery);
        Say(8, "proxy delivery");
    }
    Pump(link, 500);

    // 3 and 4: joined, it destroys the honest cube and instantiates over its view id.
    const uint32_t cube = JoinAndFindCube(link);
    std::printf("hostile: the honest cube's view id %u\n", cube);
    {
        BitStream destroy;
        WriteViewID(cube, destroy);
        Call(link, "__RPCNetworkDestroy", destroy);
        Say(3, "destroy another player's view");
        Call(link, "__RPCNetworkInstantiate", InstantiateCube({cube}));
        Say(4, "instantiate over a used view id");
    }
    // 6: buffered calls, view id batches and one packet beyond any message's size.
    {
        std::vector<uint8_t> bulk(64 * 1024, 0x5a);
        for (int i = 0; i < 100; ++i) {
            BitStream mark;
            WriteViewID(cube, mark);
            mark.WriteField(6, 3);
            mark.WriteU32(static_cast<uint32_t>(bulk.size()));
            mark.WriteBytes(bulk.data(), bulk.size());
            Call(link, "Mark", mark);
            if (i % 10 == 0) Pump(link, 50);
        }
        for (int i = 0; i < 5000 / kViewBatchSize * 10; ++i) Call(link, "__RPCRequestViewIDBatch", BitStream());
        // An id the server would report, were the packet ever assembled.
        std::vector<uint8_t> huge(4 * 1024 * 1024, 0x11);
        huge[0] = 141;
        BitStream big;
        big.WriteBytes(huge.data(), huge.size());
        Send(link, big);
        Say(6, "buffered calls, batches and a huge packet");
        Pump(link, 1000);
    }
    Close(link);

    // 7: links that never say hello.
    std::vector<Link> silent(6);
    for (Link& quiet : silent) Open(quiet, port, password, false);
    Say(7, "half-open links");
    // Held until the server closes them, or long past any hello deadline.
    for (int round = 0; round < 200; ++round) {
        bool open = false;
        for (Link& quiet : silent) {
            Pump(quiet, 10);
            open = open || quiet.peer != nullptr;
        }
        if (!open) break;
    }
    for (Link& quiet : silent) Close(quiet);

    // 11: links that complete the kit's hello and never join hold no player's place: a player
    // joins beside four of them, and the server closes them all within seconds.
    {
        std::vector<Link> unjoined(4);
        for (Link& waiting : unjoined) Open(waiting, port, password, true);
        Say(11, "links that never join");
        Link player;
        const bool joined = Open(player, port, password, true) && JoinAsPlayer(player, &unjoined) != 0;
        std::printf("hostile: a player %s beside links that never join\n", joined ? "joined" : "did not join");
        Close(player);
        int closed = 0;
        for (int round = 0; round < 120 && closed < 4; ++round) {
            closed = 0;
            for (Link& waiting : unjoined) {
                Pump(waiting, 25);
                closed += waiting.peer == nullptr ? 1 : 0;
            }
        }
        std::printf("hostile: the server closed %d of 4 links that never joined\n", closed);
        for (Link& waiting : unjoined) Close(waiting);
    }

    // 12: leaving and joining again gives no fresh room in the buffer.
    for (int cycle = 0; cycle < 3; ++cycle) {
        Link player;
        if (!Open(player, port, password, true) || JoinAsPlayer(player) == 0) continue;
        std::vector<uint8_t> bulk(1024, 0x3c);
        for (int i = 0; i < 600; ++i) {
            BitStream mark;
            WriteViewID(cube, mark);
            mark.WriteField(5, 3);
            mark.WriteU32(static_cast<uint32_t>(bulk.size()));
            mark.WriteBytes(bulk.data(), bulk.size());
            Call(player, "Mark", mark);
            if (i % 50 == 0) Pump(player, 20);
        }
        Pump(player, 500);
        Close(player);
    }
    Say(12, "buffered calls across rejoins");

    // 13: many of each kind of message a server can only refuse; 14: a state that is not
    // finite for a view of its own; 15: an instantiation whose ids do not match the prefab.
    {
        Link player;
        const uint32_t own = Open(player, port, password, true) ? JoinAsPlayer(player) : 0;
        std::vector<BitStream> raws(4);
        raws[0].WriteU8(140);
        raws[1].WriteU8(131);
        raws[1].WriteU32(1);
        raws[2].WriteU8(127);
        WriteViewID(9999, raws[2]);
        raws[3].WriteU8(127);
        WriteViewID(cube, raws[3]);
        struct NamedCall {
            const char* name;
            BitStream parameters;
        };
        std::vector<NamedCall> calls(5);
        calls[0].name = "FromServer";
        WriteViewID(9999, calls[0].parameters);
        calls[0].parameters.WriteField(0, 3);
        calls[1].name = "FromServer";
        WriteViewID(cube, calls[1].parameters);
        calls[1].parameters.WriteField(3, 3);
        calls[1].parameters.WriteBit(true);
        calls[1].parameters.WriteU32(77);
        calls[2].name = "__RPCReceiveViewIDBatch";
        calls[2].parameters.WriteU32(3);
        calls[3].name = "NoSuchProcedure";
        // Nothing is made of it, so its ids could come again and again.
        calls[4].name = "__RPCNetworkInstantiate";
        calls[4].parameters = InstantiateCube({own}, 200);
        // In bursts, each acknowledged before the next: ENet drops what is still queued when
        // the link closes, and the server is to count every one.
        const int kEach = 100000;
        const int kBurst = 1000;
        const auto floodStart = std::chrono::steady_clock::now();
        int sent = 0;
        while (sent < kEach && Drain(player, 60)) {
            for (int i = 0; i < kBurst; ++i) {
                for (const BitStream& raw : raws) Send(player, raw);
                for (const NamedCall& call : calls) Call(player, call.name, call.parameters);
            }
            sent += kBurst;
        }
        const bool drained = Drain(player, 60);
        // Pongs need no link, and their sources may be forged.
        const int pongs = SendUnaskedPongs(port, kEach);
        const double floodSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - floodStart).count();
        std::printf("hostile: sent %d of each kind %s in %.1f s, and %d pongs\n", sent,
                    drained ? "and all acknowledged" : "unacknowledged", floodSeconds, pongs);
        Say(13, "a flood of each kind");
        Pump(player, 1000);

        Call(player, "__RPCNetworkInstantiate", InstantiateCube({own}));
        Pump(player, 500);
        const float nan = std::numeric_limits<float>::quiet_NaN();
        for (int i = 0; i < 50; ++i) {
            BitStream state;
            state.WriteU8(i == 0 ? 128 : 127);
            WriteViewID(own, state);
            // Position, rotation and scale, each component marked as changed.
            for (float value : {nan, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f}) {
                state.WriteBit(true);
                state.WriteFloat(value);
            }
            Send(player, state);
        }
        Say(14, "a state that is not finite");
        Call(player, "__RPCNetworkInstantiate", InstantiateCube({own + 1, own + 2}));
        Say(15, "an instantiation with more ids than views");
        Pump(player, 1000);
        Close(player);
    }
    // 19: links from five other hosts take every place kept for links that have not joined,
    // forty connects that are never answered every half-open slot; a player still joins.
    {
        std::vector<Link> held = HoldUnjoinedPlaces(port, password, 5);
        for (int i = 0; i < 40; ++i) ConnectAndFallSilent(port, ForgedSource(i));
        for (Link& link : held) Pump(link, 10);
        Say(19, "every place held by links that have not joined and unanswered connects");
        const int holding = OpenCount(held);
        Link player;
        const bool joined = Open(player, port, password, true, nullptr) && JoinAsPlayer(player, &held) != 0;
        std::printf("hostile: a player %s while %d links from 5 hosts and 40 unanswered connects held the places\n",
                    joined ? "joined" : "did not join", holding);
        Close(player);
        for (Link& link : held) Close(link);
    }
    if (servedPort > 0) TryThePlayerThatServedFirst(servedPort, cube);
    enet_deinitialize();
    std::printf("hostile: done\n");
    return 0;
}
