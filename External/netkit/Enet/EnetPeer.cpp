#include "External/netkit/Enet/EnetPeer.h"

#include "External/netkit/NetKit.h"

#include <enet/enet.h>
#include <enet/protocol.h>

#include <algorithm>
#include <cstring>

namespace NetKit {

namespace {

constexpr size_t kChannels = 2;
// The disconnect data that tells a notified close from a lost connection.
constexpr enet_uint32 kNotifiedClose = 1;
// The disconnect data of an accepted link whose join found no free place.
constexpr enet_uint32 kRefusedNoPlace = 2;
constexpr uint8_t kPingMagic[4] = {'N', 'K', 'P', 'I'};
constexpr uint8_t kPongMagic[4] = {'N', 'K', 'P', 'O'};
constexpr size_t kPingSize = 12;
// A lost peer is given up after 3 to 5 seconds of silence.
constexpr enet_uint32 kTimeoutMinimumMs = 3000;
constexpr enet_uint32 kTimeoutMaximumMs = 5000;

// The peer whose host is being serviced on this thread, for ENet's intercept callback.
thread_local EnetPeer* t_ServicingPeer = nullptr;

int ENET_CALLBACK InterceptRaw(ENetHost* host, ENetEvent*) {
    return t_ServicingPeer != nullptr ? t_ServicingPeer->InterceptDatagram(host) : 0;
}

bool InitializeEnet() {
    static const bool initialized = enet_initialize() == 0;
    return initialized;
}

SystemAddress FromEnet(const ENetAddress& address) {
    SystemAddress result;
    result.binaryAddress = address.host;
    result.port = address.port;
    return result;
}

ENetAddress ToEnet(const SystemAddress& address) {
    ENetAddress result;
    result.host = address.binaryAddress;
    result.port = address.port;
    return result;
}

uint16_t ReadBigEndian16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

uint32_t ReadBigEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// The largest whole-packet length that a fragment in this ENet datagram announces; 0 when none
// does or the datagram does not walk cleanly.
size_t LargestFragmentedPacket(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const uint16_t flags = ReadBigEndian16(data);
    if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) {
        return 0;
    }
    size_t at = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
    size_t largest = 0;
    while (at + sizeof(ENetProtocolCommandHeader) <= size) {
        const uint8_t command = data[at] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t commandSize = enet_protocol_command_size(command);
        if (commandSize == 0 || at + commandSize > size) {
            break;
        }
        size_t payload = 0;
        switch (command) {
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
                payload = ReadBigEndian16(data + at + 4);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
                payload = ReadBigEndian16(data + at + 6);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: {
                payload = ReadBigEndian16(data + at + 6);
                const size_t total = ReadBigEndian32(data + at + 16);
                largest = total > largest ? total : largest;
                break;
            }
            default:
                break;
        }
        at += commandSize + payload;
    }
    return largest;
}

int HostServiceGuarded(EnetPeer* self, ENetHost* host, ENetEvent* event) {
    t_ServicingPeer = self;
    const int result = enet_host_service(host, event, 0);
    t_ServicingPeer = nullptr;
    return result;
}

}  // namespace

EnetPeer::EnetPeer(uint64_t helloTimeoutMs, size_t maxPacketBytes, size_t maxUnreadBytes)
    : m_HelloTimeoutMs(helloTimeoutMs),
      m_MaxPacketBytes(maxPacketBytes),
      m_MaxUnreadBytes(maxUnreadBytes != 0 ? maxUnreadBytes : kMaxUnreadBytes + 2 * maxPacketBytes) {}

EnetPeer::~EnetPeer() {
    Shutdown(0);
    for (Packet* packet : m_Received) {
        delete packet;
    }
}

bool EnetPeer::Startup(unsigned maxSystems, int threadSleepMs, uint16_t localPort) {
    if (IsActive()) {
        return true;
    }
    if (maxSystems == 0 || !InitializeEnet()) {
        return false;
    }
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = localPort;
    // Half-open links and handshakes take host slots of their own: they must not hold a system's.
    ENetHost* host = enet_host_create(&address, maxSystems + 1 + kHandshakePlaces, kChannels, 0, 0);
    if (host == nullptr) {
        LogKitError("could not open a socket on port %u", localPort);
        return false;
    }
    host->intercept = InterceptRaw;
    host->maximumPacketSize = m_MaxPacketBytes;
    host->maximumWaitingData = 4 * m_MaxPacketBytes;
    m_MaxSystems = maxSystems;
    ENetAddress bound;
    m_LocalPort = enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : localPort;
    m_SleepMs = threadSleepMs < 0 ? 0 : threadSleepMs;
    NewGuid();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Host = host;
    }
    m_Running = true;
    m_Thread = std::thread(&EnetPeer::ServiceLoop, this);
    return true;
}

void EnetPeer::StopThread() {
    m_Running = false;
    if (m_Thread.joinable()) {
        m_Thread.join();
    }
}

void EnetPeer::Shutdown(unsigned blockMs) {
    StopThread();
    FlushRemoteLines();
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Host == nullptr) {
        return;
    }
    if (blockMs > 0) {
        for (auto& entry : m_Links) {
            enet_peer_disconnect(entry.second.peer, kNotifiedClose);
        }
        enet_host_flush(m_Host);
        const uint64_t until = NetKit::GetTime() + blockMs;
        ENetEvent event;
        while (!m_Links.empty() && NetKit::GetTime() < until) {
            while (HostServiceGuarded(this, m_Host, &event) > 0) {
                if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    m_Links.erase(FromEnet(event.peer->address));
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    enet_packet_destroy(event.packet);
                }
            }
            NetKit::Sleep(1);
        }
    }
    for (auto& entry : m_Links) {
        enet_peer_reset(entry.second.peer);
    }
    m_Links.clear();
    m_Handshakes.clear();
    DropQueued(m_Received, nullptr);
    enet_host_destroy(m_Host);
    m_Host = nullptr;
}

bool EnetPeer::Connect(const std::string& host, uint16_t port, const char* password, int passwordLength,
                       unsigned attempts, unsigned intervalMs) {
    const SystemAddress target = MakeAddress(host, port);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Host == nullptr || target.IsUnassigned() || attempts == 0) {
        return false;
    }
    if (m_Links.count(target) != 0) {
        QueueNotice(AlreadyConnected, target);
        return true;
    }
    const ENetAddress address = ToEnet(target);
    ENetPeer* peer = enet_host_connect(m_Host, &address, kChannels, 0);
    if (peer == nullptr) {
        return false;
    }
    enet_peer_timeout(peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
    Link& link = m_Links[target];
    link.peer = peer;
    link.deadline = NetKit::GetTime() + static_cast<uint64_t>(attempts) * intervalMs;
    if (password != nullptr && passwordLength > 0) {
        link.password.assign(password, password + passwordLength);
    }
    return true;
}

bool EnetPeer::IsConnected(const SystemAddress& address) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Links.find(address);
    return found != m_Links.end() && found->second.state == LinkState::Connected;
}

void EnetPeer::CloseConnection(const SystemAddress& address, bool notify) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Links.find(address);
    // A link the kit closed itself may still have its loss queued: the application that closes
    // it too has done with it, and must not hear of it again as someone else's departure.
    DropQueued(m_Received, &address);
    if (found == m_Links.end()) {
        return;
    }
    if (notify) {
        enet_peer_disconnect(found->second.peer, kNotifiedClose);
    } else {
        enet_peer_reset(found->second.peer);
    }
    m_Links.erase(found);
}

void EnetPeer::RefuseConnection(const SystemAddress& address) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    DropQueued(m_Received, &address);
    const auto found = m_Links.find(address);
    if (found == m_Links.end()) {
        return;
    }
    enet_peer_disconnect(found->second.peer, kRefusedNoPlace);
    m_Links.erase(found);
}

bool EnetPeer::Ping(const std::string& host, uint16_t port) {
    const SystemAddress target = MakeAddress(host, port);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Host == nullptr || target.IsUnassigned()) {
        return false;
    }
    BitStream datagram;
    datagram.WriteBytes(kPingMagic, sizeof(kPingMagic));
    datagram.WriteU64(NetKit::GetTime());
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(datagram.GetData());
    buffer.dataLength = datagram.GetNumberOfBytesUsed();
    const ENetAddress address = ToEnet(target);
    return enet_socket_send(m_Host->socket, &address, &buffer, 1) >= 0;
}

int EnetPeer::InterceptDatagram(ENetHost* host) {
    const uint8_t* data = host->receivedData;
    const size_t size = host->receivedDataLength;
    const size_t claimed = LargestFragmentedPacket(data, size);
    if (claimed > m_MaxPacketBytes) {
        // ENet drops it itself before it assembles anything; this only tells.
        const SystemAddress from = FromEnet(host->receivedAddress);
        // Before ENet knows the sender: its port, even its address, may be forged.
        LogRemote({from.binaryAddress, 0}, "oversized", [&] {
            return FormatText("dropped a packet of %zu bytes from %s: larger than %zu", claimed,
                              from.ToString().c_str(), m_MaxPacketBytes);
        });
        return 0;
    }
    if (size >= 2 && (ReadBigEndian16(data) & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) == 0) {
        const size_t at = (ReadBigEndian16(data) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
        if (at < size && (data[at] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT) {
            MakeRoomForConnect();
        }
    }
    if (size < sizeof(kPingMagic)) {
        return 0;
    }
    const bool ping = std::memcmp(data, kPingMagic, sizeof(kPingMagic)) == 0;
    const bool pong = std::memcmp(data, kPongMagic, sizeof(kPongMagic)) == 0;
    if (!ping && !pong) {
        return 0;
    }
    if (size != kPingSize) {
        CountDroppedFrame();
        return 1;
    }
    if (ping) {
        uint8_t reply[kPingSize];
        std::memcpy(reply, kPongMagic, sizeof(kPongMagic));
        std::memcpy(reply + 4, data + 4, 8);
        ENetBuffer buffer;
        buffer.data = reply;
        buffer.dataLength = sizeof(reply);
        enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
        return 1;
    }
    uint8_t packet[9];
    packet[0] = UnconnectedPong;
    std::memcpy(packet + 1, data + 4, 8);
    QueuePacket(packet, sizeof(packet), FromEnet(host->receivedAddress), UNASSIGNED_NET_GUID, true);
    return 1;
}

int EnetPeer::GetAveragePing(const SystemAddress& address) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Links.find(address);
    if (found == m_Links.end() || found->second.state != LinkState::Connected) {
        return -1;
    }
    return static_cast<int>(found->second.peer->roundTripTime);
}

SystemAddress EnetPeer::GetInternalID() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Host == nullptr) {
        return UNASSIGNED_SYSTEM_ADDRESS;
    }
    // The socket listens on every interface; loopback stands for this machine.
    return MakeAddress("127.0.0.1", m_LocalPort);
}

SystemAddress EnetPeer::GetExternalID(const SystemAddress& target) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Links.find(target);
    if (found == m_Links.end() || found->second.state != LinkState::Connected) {
        return UNASSIGNED_SYSTEM_ADDRESS;
    }
    return found->second.seenAs;
}

NetGuid EnetPeer::GetGuidFromSystemAddress(const SystemAddress& address) const {
    if (address.IsUnassigned()) {
        return m_Guid;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Links.find(address);
    return found == m_Links.end() ? UNASSIGNED_NET_GUID : found->second.guid;
}

bool EnetPeer::IsConnectedOut(const SystemAddress& address) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Links.find(address);
    return found != m_Links.end() && found->second.state == LinkState::Connected && !found->second.incoming;
}

uint64_t EnetPeer::GetTime() const { return NetKit::GetTime(); }

int64_t EnetPeer::RemoteClockOffset(const SystemAddress& address) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Links.find(address);
    return found == m_Links.end() ? 0 : found->second.clockOffset;
}

bool EnetPeer::SendFrame(const uint8_t* data, size_t size, PacketReliability reliability, int,
                         const SystemAddress& address, bool broadcast) {
    enet_uint8 channel = 0;
    enet_uint32 flags = 0;
    switch (reliability) {
        case UnreliableSequenced:
            break;
        case ReliableOrdered:
            flags = ENET_PACKET_FLAG_RELIABLE;
            break;
        case Reliable:
            flags = ENET_PACKET_FLAG_RELIABLE;
            channel = 1;
            break;
        default:
            return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    bool sent = false;
    for (auto& entry : m_Links) {
        const bool wanted = broadcast ? entry.first != address : entry.first == address;
        if (!wanted || entry.second.state != LinkState::Connected) {
            continue;
        }
        ENetPacket* packet = enet_packet_create(data, size, flags);
        if (packet == nullptr) {
            return false;
        }
        if (enet_peer_send(entry.second.peer, channel, packet) != 0) {
            enet_packet_destroy(packet);
            continue;
        }
        sent = true;
    }
    return sent || broadcast;
}

Packet* EnetPeer::PopReceived() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Received.empty()) {
        return nullptr;
    }
    Packet* packet = m_Received.front();
    m_Received.pop_front();
    if (!packet->kitNotice) {
        const auto found = m_Links.find(packet->systemAddress);
        if (found != m_Links.end()) {
            // A link made again from the same address starts at zero while older packets of
            // the address may still be queued.
            const size_t cost = packet->length + kQueuedPacketCost;
            found->second.unreadBytes -= std::min(found->second.unreadBytes, cost);
        }
    }
    return packet;
}

void EnetPeer::QueuePacket(const uint8_t* data, size_t size, const SystemAddress& sender, const NetGuid& guid,
                           bool notice) {
    auto* packet = new Packet;
    packet->Assign(data, size);
    packet->kitNotice = notice;
    packet->systemAddress = sender;
    packet->guid = guid;
    m_Received.push_back(packet);
}

void EnetPeer::QueueNotice(uint8_t notice, const SystemAddress& sender, const NetGuid& guid) {
    QueuePacket(&notice, 1, sender, guid, true);
}

unsigned EnetPeer::HalfOpenCount(uint32_t host) const {
    unsigned count = 0;
    for (const auto& entry : m_Links) {
        count += entry.first.binaryAddress == host && entry.second.state == LinkState::AwaitingHello ? 1 : 0;
    }
    return count;
}

unsigned EnetPeer::ConnectedCount() const {
    unsigned count = 0;
    for (const auto& entry : m_Links) {
        count += entry.second.state == LinkState::Connected ? 1 : 0;
    }
    return count;
}

void EnetPeer::ServiceLoop() {
    while (m_Running) {
        ServiceOnce();
        NetKit::Sleep(static_cast<unsigned>(m_SleepMs));
    }
}

void EnetPeer::ServiceOnce() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    ENetEvent event;
    while (HostServiceGuarded(this, m_Host, &event) > 0) {
        HandleEvent(event);
    }
    const uint64_t now = NetKit::GetTime();
    TrackHandshakes(now);
    for (auto it = m_Links.begin(); it != m_Links.end();) {
        if (it->second.state == LinkState::Connecting && now >= it->second.deadline) {
            enet_peer_reset(it->second.peer);
            QueueNotice(ConnectionAttemptFailed, it->first);
            it = m_Links.erase(it);
            continue;
        }
        if (it->second.state == LinkState::AwaitingHello && now >= it->second.deadline) {
            LogRemote({it->first.binaryAddress, 0}, "silent link", [&] {
                return FormatText("closed the link from %s: no hello within %g s", it->first.ToString().c_str(),
                                  static_cast<double>(m_HelloTimeoutMs) / 1000.0);
            });
            enet_peer_disconnect_now(it->second.peer, 0);
            it = m_Links.erase(it);
            continue;
        }
        ++it;
    }
}

bool EnetPeer::IsHandshake(const ENetPeer* peer) const {
    if (peer->state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && peer->state != ENET_PEER_STATE_CONNECTION_PENDING) {
        return false;
    }
    // This peer's own connects are links from the start.
    const auto found = m_Links.find(FromEnet(peer->address));
    return found == m_Links.end() || found->second.peer != peer;
}

void EnetPeer::TrackHandshakes(uint64_t now) {
    for (ENetPeer* peer = m_Host->peers; peer < m_Host->peers + m_Host->peerCount; ++peer) {
        if (!IsHandshake(peer)) {
            m_Handshakes.erase(peer);
            continue;
        }
        const auto found = m_Handshakes.find(peer);
        if (found == m_Handshakes.end() || found->second.connectID != peer->connectID) {
            m_Handshakes[peer] = {peer->connectID, now};
        } else if (now - found->second.seen >= m_HandshakeTimeoutMs) {
            DropHandshake(peer, "it was not finished in time");
        }
    }
}

void EnetPeer::DropHandshake(ENetPeer* peer, const char* why) {
    // Keyed by the kind alone: their sources may be forged, each one new.
    LogRemote({0, 0}, "handshake", [&] {
        return FormatText("gave up a half-open handshake from %s: %s", FromEnet(peer->address).ToString().c_str(), why);
    });
    ++m_DroppedHandshakes;
    m_Handshakes.erase(peer);
    enet_peer_reset(peer);
}

void EnetPeer::MakeRoomForConnect() {
    for (ENetPeer* peer = m_Host->peers; peer < m_Host->peers + m_Host->peerCount; ++peer) {
        if (peer->state == ENET_PEER_STATE_DISCONNECTED) {
            return;
        }
    }
    TrackHandshakes(NetKit::GetTime());
    // The oldest half-open one gives way: a handshake, or a link that has not said hello.
    ENetPeer* oldest = nullptr;
    uint64_t oldestSeen = UINT64_MAX;
    for (const auto& entry : m_Handshakes) {
        if (entry.second.seen < oldestSeen) {
            oldest = entry.first;
            oldestSeen = entry.second.seen;
        }
    }
    auto oldestLink = m_Links.end();
    for (auto it = m_Links.begin(); it != m_Links.end(); ++it) {
        const uint64_t since = it->second.deadline - m_HelloTimeoutMs;
        if (it->second.state == LinkState::AwaitingHello && since < oldestSeen) {
            oldestLink = it;
            oldestSeen = since;
        }
    }
    if (oldestLink != m_Links.end()) {
        ++m_DroppedHandshakes;
        LogRemote({oldestLink->first.binaryAddress, 0}, "half-open", [&] {
            return FormatText("refused a link from %s: too many half-open links", oldestLink->first.ToString().c_str());
        });
        enet_peer_disconnect_now(oldestLink->second.peer, 0);
        m_Links.erase(oldestLink);
        return;
    }
    if (oldest != nullptr) {
        DropHandshake(oldest, "a new connect needed its place");
    }
}

void EnetPeer::HandleEvent(const ENetEvent& event) {
    const SystemAddress from = FromEnet(event.peer->address);
    auto found = m_Links.find(from);
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (found != m_Links.end() && found->second.state == LinkState::Connecting) {
                HelloFrame hello;
                hello.guid = m_Guid;
                hello.senderTime = NetKit::GetTime();
                hello.security = m_Security;
                hello.password = found->second.password;
                hello.seenAddress = from;
                BitStream frame;
                WriteHello(hello, frame);
                found->second.helloSentAt = hello.senderTime;
                SendKitFrame(event.peer, frame);
                return;
            }
            if (found == m_Links.end()) {
                AcceptIncoming(from, event.peer);
            } else if (found->second.peer != event.peer) {
                // Links are known by address: a second one from the same address would hold a
                // slot that nothing ever closes.
                enet_peer_disconnect_now(event.peer, 0);
            }
            return;
        case ENET_EVENT_TYPE_RECEIVE:
            if (found != m_Links.end() && found->second.peer == event.peer) {
                HandleFrame(from, found->second, event.packet->data, event.packet->dataLength);
            }
            enet_packet_destroy(event.packet);
            return;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (found == m_Links.end() || found->second.peer != event.peer) {
                return;
            }
            if (found->second.state == LinkState::Connected && !found->second.incoming &&
                event.data == kRefusedNoPlace) {
                // Accepted, then refused at the join: to this side it is a full server.
                QueueNotice(NoFreeIncomingConnections, from);
            } else if (found->second.state == LinkState::Connected) {
                QueueNotice(event.data == kNotifiedClose ? DisconnectionNotification : ConnectionLost, from,
                            found->second.guid);
            } else if (found->second.state == LinkState::Connecting) {
                QueueNotice(ConnectionAttemptFailed, from);
            }
            m_Links.erase(found);
            return;
        case ENET_EVENT_TYPE_NONE:
            return;
    }
}

void EnetPeer::AcceptIncoming(const SystemAddress& from, ENetPeer* peer) {
    // The oldest gives way: an honest peer behind the same address says hello at once, so its
    // link is seldom the oldest one still waiting.
    while (HalfOpenCount(from.binaryAddress) >= kMaxHalfOpenPerHost) {
        auto oldest = m_Links.end();
        for (auto it = m_Links.begin(); it != m_Links.end(); ++it) {
            if (it->first.binaryAddress == from.binaryAddress && it->second.state == LinkState::AwaitingHello &&
                (oldest == m_Links.end() || it->second.deadline < oldest->second.deadline)) {
                oldest = it;
            }
        }
        LogRemote({from.binaryAddress, 0}, "half-open", [&] {
            return FormatText("refused a link from %s: too many half-open links", oldest->first.ToString().c_str());
        });
        enet_peer_disconnect_now(oldest->second.peer, 0);
        m_Links.erase(oldest);
    }
    enet_peer_timeout(peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
    Link& link = m_Links[from];
    link.peer = peer;
    link.state = LinkState::AwaitingHello;
    link.incoming = true;
    link.deadline = NetKit::GetTime() + m_HelloTimeoutMs;
}

void EnetPeer::HandleFrame(const SystemAddress& from, Link& link, const uint8_t* data, size_t size) {
    if (link.state == LinkState::Connected) {
        const size_t cost = size + kQueuedPacketCost;
        if (link.unreadBytes + cost > m_MaxUnreadBytes) {
            LogRemote({from.binaryAddress, 0}, "unread", [&] {
                return FormatText("closed the link to %s: it sent more than %zu bytes that were not yet read",
                                  from.ToString().c_str(), m_MaxUnreadBytes);
            });
            const NetGuid guid = link.guid;
            enet_peer_disconnect_now(link.peer, 0);
            m_Links.erase(from);
            // Its frames go; what the kit said of the link (its arrival) stays before the loss.
            DropQueued(m_Received, &from, true);
            QueueNotice(ConnectionLost, from, guid);
            return;
        }
        link.unreadBytes += cost;
        if (!link.joining && IsJoinFrame(data, size)) {
            link.joining = true;
        }
        QueuePacket(data, size, from, link.guid, false);
        return;
    }
    if (link.state == LinkState::AwaitingHello) {
        HandleHello(from, link, data, size);
        return;
    }
    if (size == 2 && data[0] == FrameRefuse) {
        const uint8_t reason = data[1];
        const bool known = reason == AlreadyConnected || reason == NoFreeIncomingConnections ||
                           reason == InvalidPassword;
        QueueNotice(known ? reason : static_cast<uint8_t>(ConnectionAttemptFailed), from);
        m_Links.erase(from);
        return;
    }
    AcceptFrame accept;
    if (!ReadAccept(data, size, accept)) {
        CountDroppedFrame();
        LogRemote(from, "malformed accept",
                  [&] { return FormatText("dropped a malformed accept frame from %s", from.ToString().c_str()); });
        return;
    }
    const uint64_t now = NetKit::GetTime();
    const uint64_t halfTrip = (now - link.helloSentAt) / 2;
    link.clockOffset = static_cast<int64_t>(accept.senderTime + halfTrip - now);
    link.guid = accept.guid;
    link.seenAs = accept.seenAddress;
    link.state = LinkState::Connected;
    link.password.clear();
    QueueNotice(ConnectionRequestAccepted, from, link.guid);
}

void EnetPeer::HandleHello(const SystemAddress& from, Link& link, const uint8_t* data, size_t size) {
    HelloFrame hello;
    if (!ReadHello(data, size, hello)) {
        CountDroppedFrame();
        LogRemote({from.binaryAddress, 0}, "malformed hello",
                  [&] { return FormatText("dropped a malformed hello frame from %s", from.ToString().c_str()); });
        enet_peer_disconnect_later(link.peer, 0);
        return;
    }
    if (!PasswordMatches(hello.password)) {
        // Keyed by the host alone: a guesser on ever new ports still gets one line.
        LogRemote({from.binaryAddress, 0}, "wrong password", [&] {
            return FormatText("refused the connection from %s: wrong password", from.ToString().c_str());
        });
        Refuse(from, link, InvalidPassword);
        return;
    }
    std::vector<IncomingLink> links;
    for (const auto& entry : m_Links) {
        if (entry.second.incoming && entry.second.state == LinkState::Connected) {
            links.push_back({entry.first, entry.second.acceptOrder, entry.second.joining});
        }
    }
    std::vector<SystemAddress> close;
    const bool admitted = AdmitHello(links, from.binaryAddress, ConnectedCount(), m_MaxSystems, close);
    for (const SystemAddress& closed : close) {
        CloseGivenWay(closed);
    }
    if (!admitted) {
        Refuse(from, link, NoFreeIncomingConnections);
        return;
    }
    const uint64_t now = NetKit::GetTime();
    link.acceptOrder = ++m_Accepts;
    link.clockOffset = static_cast<int64_t>(hello.senderTime + link.peer->roundTripTime / 2 - now);
    link.guid = hello.guid;
    link.seenAs = hello.seenAddress;
    link.state = LinkState::Connected;
    AcceptFrame accept;
    accept.guid = m_Guid;
    accept.senderTime = now;
    accept.seenAddress = from;
    BitStream frame;
    WriteAccept(accept, frame);
    SendKitFrame(link.peer, frame);
    QueueNotice(NewIncomingConnection, from, link.guid);
}

void EnetPeer::CloseGivenWay(const SystemAddress& address) {
    const auto found = m_Links.find(address);
    if (found == m_Links.end()) {
        return;
    }
    const NetGuid guid = found->second.guid;
    enet_peer_disconnect_now(found->second.peer, 0);
    m_Links.erase(found);
    // Its frames go; what the kit said of the link (its arrival) stays before the loss.
    DropQueued(m_Received, &address, true);
    QueueNotice(ConnectionLost, address, guid);
}

void EnetPeer::Refuse(const SystemAddress& from, Link& link, uint8_t notice) {
    BitStream frame;
    frame.WriteU8(FrameRefuse);
    frame.WriteU8(notice);
    SendKitFrame(link.peer, frame);
    enet_peer_disconnect_later(link.peer, 0);
    m_Links.erase(from);
}

void EnetPeer::SendKitFrame(ENetPeer* peer, const BitStream& frame) {
    ENetPacket* packet = enet_packet_create(frame.GetData(), frame.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(peer, 0, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

}  // namespace NetKit
