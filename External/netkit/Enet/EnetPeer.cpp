/*
 * Runs the kit's links over one ENet host. An incoming connect must first return a token bound to
 * its address, then finish ENet's handshake, then send a hello frame before its link counts as
 * connected. A service thread, or the caller when replaying, polls ENet, turns its events into
 * queued packets and notices and enforces the deadlines, while the application drains the queue.
 * Links are keyed by address, half-open handshakes and closing links by ENet peer, and one mutex
 * guards them all. Each of these takes a host slot, and a fixed order decides which gives way when
 * the slots run out.
 */
#include "External/netkit/Enet/EnetPeer.h"

#include "External/netkit/NetKit.h"

#include <enet/enet.h>
#include <enet/protocol.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <random>

namespace NetKit {

namespace {

// Channel 0 carries the kit's own frames with the sequenced and ordered packets; channel 1 carries
// the Reliable ones, so a lost one there does not hold up the ordered stream.
constexpr size_t kChannels = 2;
// The disconnect data that tells a notified close from a lost connection.
constexpr enet_uint32 kNotifiedClose = 1;
// The disconnect data of a link closed before it joined: its join found no free place (or it
// gave way to one that needed it), or its join never came.
constexpr enet_uint32 kRefusedNoPlace = 2;
constexpr enet_uint32 kRefusedAttemptFailed = 3;
// The peer's own connections (master server, facilitator or proxy) beside its incoming ones.
constexpr unsigned kOwnPlaces = 2;
constexpr uint8_t kChallengeMagic[4] = {'N', 'K', 'C', 'H'};
// Magic, the connect's id, the token.
constexpr size_t kChallengeSize = 12;
// Tokens carry the time in slots of this many milliseconds, the slot's low byte beside the mac.
constexpr uint64_t kTokenSlotMs = 32;
constexpr uint8_t kPingMagic[4] = {'N', 'K', 'P', 'I'};
constexpr uint8_t kPongMagic[4] = {'N', 'K', 'P', 'O'};
// Magic, then the sender's 8-byte time. The pong returns those 8 bytes unchanged, so the pinger
// can work out the trip without remembering what it sent.
constexpr size_t kPingSize = 12;
// A lost peer is given up after 3 to 5 seconds of silence.
constexpr enet_uint32 kTimeoutMinimumMs = 3000;
constexpr enet_uint32 kTimeoutMaximumMs = 5000;

// The peer whose host is being serviced on this thread, for ENet's intercept callback.
thread_local EnetPeer* t_ServicingPeer = nullptr;

// The count must be 1 to 63: with 0 the right shift would be by 64, which is undefined for this
// type.
uint64_t RotateLeft(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// SipHash-2-4 of a few bytes under a 128-bit key: a token a source cannot make without the key.
uint64_t SipHash(const uint64_t key[2], const uint8_t* data, size_t size) {
    uint64_t v0 = 0x736f6d6570736575ull ^ key[0];
    uint64_t v1 = 0x646f72616e646f6dull ^ key[1];
    uint64_t v2 = 0x6c7967656e657261ull ^ key[0];
    uint64_t v3 = 0x7465646279746573ull ^ key[1];
    const auto round = [&]() {
        v0 += v1; v1 = RotateLeft(v1, 13); v1 ^= v0; v0 = RotateLeft(v0, 32);
        v2 += v3; v3 = RotateLeft(v3, 16); v3 ^= v2;
        v0 += v3; v3 = RotateLeft(v3, 21); v3 ^= v0;
        v2 += v1; v1 = RotateLeft(v1, 17); v1 ^= v2; v2 = RotateLeft(v2, 32);
    };
    const auto word = [&](uint64_t m) {
        v3 ^= m;
        round();
        round();
        v0 ^= m;
    };
    size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        uint64_t m = 0;
        // Builds the word from its highest byte down, so data[at] ends up in the lowest byte
        // whatever the machine's byte order.
        for (int i = 7; i >= 0; --i) m = (m << 8) | data[at + static_cast<size_t>(i)];
        word(m);
    }
    // The last word holds the 0 to 7 bytes left over, with the length in its top byte. A 14-byte
    // input gives one full word, then 6 bytes under the value 14; the length keeps inputs apart
    // that differ only in trailing zeros.
    uint64_t last = static_cast<uint64_t>(size) << 56;
    for (size_t i = 0; at + i < size; ++i) last |= static_cast<uint64_t>(data[at + i]) << (8 * i);
    word(last);
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i) round();
    return v0 ^ v1 ^ v2 ^ v3;
}

void WriteBigEndian32(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 24);
    bytes[1] = static_cast<uint8_t>(value >> 16);
    bytes[2] = static_cast<uint8_t>(value >> 8);
    bytes[3] = static_cast<uint8_t>(value);
}

uint32_t ReadBigEndian32(const uint8_t* bytes);

// A datagram for no peer whose first command is a connect (ENet takes a connect only so); its
// id and the data it carries, where a kit client puts its token.
bool ReadPeerlessConnect(const uint8_t* data, size_t size, uint32_t& connectID, uint32_t& token,
                         uint32_t& channelCount) {
    if (size < 2) {
        return false;
    }
    // The first two bytes hold ENet's flags and session bits above a 12-bit peer id. A sender that
    // has no peer here yet uses the maximum id, which is what marks the datagram as peerless.
    const uint16_t header = static_cast<uint16_t>(data[0] << 8 | data[1]);
    const unsigned peerID = header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if ((header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0 || peerID != ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        return false;
    }
    // The header is 4 bytes when it carries a sent time and 2 otherwise; the first command follows
    // it directly. The size check after this covers every field read below.
    const size_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
    if (at + sizeof(ENetProtocolConnect) > size ||
        (data[at] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) {
        return false;
    }
    // ENet sends the connect's id in its own byte order, as it compares it.
    std::memcpy(&connectID, data + at + offsetof(ENetProtocolConnect, connectID), sizeof(connectID));
    token = ReadBigEndian32(data + at + offsetof(ENetProtocolConnect, data));
    channelCount = ReadBigEndian32(data + at + offsetof(ENetProtocolConnect, channelCount));
    return true;
}

bool ReadChallenge(const uint8_t* data, size_t size, uint32_t& connectID, uint32_t& token) {
    if (size != kChallengeSize || std::memcmp(data, kChallengeMagic, sizeof(kChallengeMagic)) != 0) {
        return false;
    }
    // The id is copied raw, just as InterceptConnect wrote it, because it is only compared with
    // ENet's own copy; the token is a number and travels most significant byte first.
    std::memcpy(&connectID, data + 4, sizeof(connectID));
    token = ReadBigEndian32(data + 8);
    return true;
}

// The host's peer that sent the connect a challenge answers: still connecting, to that address.
ENetPeer* ChallengedPeer(ENetHost* host, uint32_t connectID) {
    for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
        if (peer->state == ENET_PEER_STATE_CONNECTING && peer->connectID == connectID &&
            peer->address.host == host->receivedAddress.host && peer->address.port == host->receivedAddress.port) {
            return peer;
        }
    }
    return nullptr;
}

// The connect made again, carrying the token; ENet's own retries then carry it too.
ENetPeer* ConnectWithToken(ENetHost* host, ENetPeer* peer, uint32_t token) {
    // Address and channel count are taken before the reset, which clears the peer. The new connect
    // has a new id and may sit in another slot, so callers must drop the old pointer; null means
    // no slot was free.
    const ENetAddress address = peer->address;
    const size_t channels = peer->channelCount != 0 ? peer->channelCount : kChannels;
    enet_peer_reset(peer);
    return enet_host_connect(host, &address, channels, token);
}

int ENET_CALLBACK InterceptRaw(ENetHost* host, ENetEvent*) {
    // ENet hands its callback only the host, so the thread-local names the peer behind it.
    // Returning 0 lets ENet process the datagram as usual, while 1 tells it the datagram has been
    // dealt with.
    return t_ServicingPeer != nullptr ? t_ServicingPeer->InterceptDatagram(host) : 0;
}

bool InitializeEnet() {
    // The local static runs enet_initialize once per process, even when several peers start on
    // different threads, and remembers a failure for later calls.
    static const bool initialized = enet_initialize() == 0;
    return initialized;
}

SystemAddress FromEnet(const ENetAddress& address) {
    // Both conversions copy the fields as they stand, so binaryAddress holds ENet's host value in
    // network byte order and the port is in host order. A round trip through them gives the same
    // key for m_Links.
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
    // A compressed body cannot be walked without unpacking it first.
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
        // Only these commands have data behind their fixed part. Its length sits after the 4-byte
        // command header, and 2 bytes further on where a second sequence or group number comes
        // first. A fragment also states the length of the whole packet it belongs to.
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
        // A payload length that runs past the datagram just pushes the position beyond its end,
        // which stops the loop before anything is read there.
        at += commandSize + payload;
    }
    return largest;
}

int HostServiceGuarded(EnetPeer* self, ENetHost* host, ENetEvent* event) {
    // The pointer is set only for the duration of the call, since ENet runs the intercept callback
    // inside it on this thread. The timeout of 0 keeps the call from waiting, as callers hold
    // m_Mutex.
    t_ServicingPeer = self;
    const int result = enet_host_service(host, event, 0);
    t_ServicingPeer = nullptr;
    return result;
}

}  // namespace

// A maxUnreadBytes of 0 chooses the default: the fixed allowance plus room for two packets of the
// largest size.
EnetPeer::EnetPeer(uint64_t helloTimeoutMs, size_t maxPacketBytes, size_t maxUnreadBytes)
    : m_HelloTimeoutMs(helloTimeoutMs),
      m_MaxPacketBytes(maxPacketBytes),
      m_MaxUnreadBytes(maxUnreadBytes != 0 ? maxUnreadBytes : kMaxUnreadBytes + 2 * maxPacketBytes) {
    SetMaximumFrameBytes(maxPacketBytes);
}

// Takes the token secret and the clock from the caller, so that the same datagrams at the same
// times get the same tokens and meet the same deadlines. With m_Replays set, Startup leaves the
// secret alone and starts no thread.
EnetPeer::EnetPeer(const Replay& replay, uint64_t helloTimeoutMs) : EnetPeer(helloTimeoutMs) {
    m_Secret[0] = replay.secret[0];
    m_Secret[1] = replay.secret[1];
    m_ReplayClock = replay.clockMs;
    m_Replays = true;
    // Without the caller's clock the peer still runs no thread; its time is the wall's.
    assert(replay.clockMs != nullptr);
    if (replay.clockMs == nullptr) {
        LogOwnKitError("a replaying peer was given no clock");
    }
}

EnetPeer::~EnetPeer() {
    // Shutdown joins the service thread first, so nothing else touches the queue while what is
    // left in it is deleted.
    Shutdown(0);
    for (Packet* packet : m_Received) {
        delete packet;
    }
}

bool EnetPeer::Startup(unsigned maxSystems, int threadSleepMs, uint16_t localPort) {
    // A second start changes nothing: the socket, port and limits of the first one stay in force.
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
    // The table is made with room to grow, for a maximum raised after start.
    const size_t slots = std::min<size_t>(maxSystems + 1 + kHandshakePlaces, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    const size_t allocated = std::min<size_t>(slots + kSpareSlots, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    ENetHost* host = enet_host_create(&address, allocated, kChannels, 0, 0);
    if (host == nullptr) {
        LogOwnKitError("could not open a socket on port %u", localPort);
        return false;
    }
    // ENet scans only the first peerCount entries, so the spare ones stay idle until
    // SetMaximumIncomingConnections raises the count. Shutdown puts the full number back before it
    // destroys the host.
    host->peerCount = slots;
    m_SlotsAllocated = allocated;
    m_BaseSlots = slots;
    host->intercept = InterceptRaw;
    host->maximumPacketSize = m_MaxPacketBytes;
    host->maximumWaitingData = 4 * m_MaxPacketBytes;
    m_MaxSystems = maxSystems;
    ENetAddress bound;
    // With local port 0 the system picks one, so the real port is read back from the socket.
    m_LocalPort = enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : localPort;
    m_SleepMs = threadSleepMs < 0 ? 0 : threadSleepMs;
    NewGuid();
    // A fresh secret at each start makes tokens from an earlier start worthless; a replaying peer
    // keeps the one it was given.
    if (!m_Replays) {
        std::random_device device;
        for (uint64_t& word : m_Secret) {
            word = (static_cast<uint64_t>(device()) << 32) ^ device();
        }
    }
    {
        // The host is published last, under the lock, because the other methods take a non-null
        // m_Host as a sign that the peer is ready.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Host = host;
    }
    // Without a thread the caller has to drive the peer through ServiceNow, or no event is handled
    // and no deadline passes.
    if (m_Replays) {
        return true;
    }
    // Set before the thread starts; ServiceLoop would otherwise see false and end at once.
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
    // The thread is joined before the lock is taken: ServiceOnce needs the same mutex, so joining
    // while holding it would deadlock.
    StopThread();
    FlushRemoteLines();
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Host == nullptr) {
        return;
    }
    // With a blocking time the links are told of the close, and the host is serviced until ENet
    // reports them all gone or the time is up. With 0 the other sides hear nothing and find out by
    // their own timeouts.
    if (blockMs > 0) {
        for (auto& entry : m_Links) {
            enet_peer_disconnect(entry.second.peer, kNotifiedClose);
        }
        enet_host_flush(m_Host);
        // Wall time rather than the peer's own clock, because a replay clock need not advance
        // during this loop, which would then not end.
        const uint64_t until = NetKit::GetTime() + blockMs;
        ENetEvent event;
        while (!m_Links.empty() && NetKit::GetTime() < until) {
            while (HostServiceGuarded(this, m_Host, &event) > 0) {
                if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    m_Links.erase(FromEnet(event.peer->address));
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    // ENet passes ownership of a received packet with the event; late data is
                    // thrown away here.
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
    m_Closing.clear();
    m_VerifiedTrips.clear();
    DropQueued(m_Received, nullptr);
    // Restores the count the table was created with, so that enet_host_destroy resets the spare
    // slots as well as those in use.
    m_Host->peerCount = m_SlotsAllocated;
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
    // A link of any state counts, even one that is still connecting. The call still succeeds, and
    // the caller learns of the existing link from the queued notice.
    if (m_Links.count(target) != 0) {
        QueueNotice(AlreadyConnected, target);
        return true;
    }
    // The peer's own connections keep their places: a table full of links that have not
    // joined makes room for them.
    MakeRoomForConnect(0, true);
    const ENetAddress address = ToEnet(target);
    // The first connect carries 0, meaning no token; the server's challenge supplies one and
    // AnswerOwnChallenge connects again with it. If no slot could be freed, ENet returns null and
    // the call fails directly instead of through a notice.
    ENetPeer* peer = enet_host_connect(m_Host, &address, kChannels, 0);
    if (peer == nullptr) {
        return false;
    }
    enet_peer_timeout(peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
    Link& link = m_Links[target];
    link.peer = peer;
    // The serial tells this link from earlier ones to the same address, so that queued packets can
    // be dropped for one link alone.
    link.serial = ++m_LinkSerials;
    // Attempts and interval only make up one deadline: 6 attempts at 500 ms fail 3 seconds from
    // now. The resending in between is ENet's own.
    link.deadline = GetTime() + static_cast<uint64_t>(attempts) * intervalMs;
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
    // With notify the other side receives kNotifiedClose and reports a disconnection, and the slot
    // is tracked as closing until ENet is finished with it. Without it the reset frees the slot at
    // once and sends nothing, so the other side reports a lost connection when its timeout runs
    // out.
    if (notify) {
        enet_peer_disconnect(found->second.peer, kNotifiedClose);
        StartClosing(found->second.peer, address);
    } else {
        enet_peer_reset(found->second.peer);
    }
    m_Links.erase(found);
}

void EnetPeer::RefuseConnection(const SystemAddress& address, uint8_t notice) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    DropQueued(m_Received, &address);
    const auto found = m_Links.find(address);
    if (found == m_Links.end()) {
        return;
    }
    // The data travels with the disconnect, and HandleEvent on the other side turns it back into a
    // failed attempt or a lack of free places. Every notice other than ConnectionAttemptFailed is
    // sent as no place.
    enet_peer_disconnect(found->second.peer,
                         notice == ConnectionAttemptFailed ? kRefusedAttemptFailed : kRefusedNoPlace);
    StartClosing(found->second.peer, address);
    m_Links.erase(found);
}

void EnetPeer::SetMaximumIncomingConnections(unsigned count) {
    NetPeer::SetMaximumIncomingConnections(count);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Host == nullptr) {
        return;
    }
    // One count decides: the systems and ENet's table follow the players' places.
    const unsigned systems = count + m_UnjoinedPlaces.load() + kOwnPlaces;
    // The number of systems only grows, so lowering the count takes no slot from a link that
    // exists. With a count of 10 and 4 unjoined places, systems comes to 16 with the peer's own 2.
    m_MaxSystems = std::max(m_MaxSystems, systems);
    const size_t wanted = std::max<size_t>(m_Host->peerCount, static_cast<size_t>(m_MaxSystems) + 1 + kHandshakePlaces);
    if (wanted > m_SlotsAllocated) {
        LogOwnKitError("cannot take %u connections after start: room for %zu slots", count, m_SlotsAllocated);
    }
    // The table cannot grow past what Startup allocated, so the count stops there. The added slots
    // were already set up by enet_host_create and can be used at once.
    m_Host->peerCount = std::min(wanted, m_SlotsAllocated);
}

size_t EnetPeer::GetSlotCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Host != nullptr ? m_Host->peerCount : 0;
}

size_t EnetPeer::GetClosingCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Closing.size();
}

size_t EnetPeer::GetClosingPastTripCount() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const uint64_t now = GetTime();
    // Applies the same test by which MakeRoomForConnect first picks a closing link, but only
    // counts and frees nothing.
    return static_cast<size_t>(std::count_if(m_Closing.begin(), m_Closing.end(), [&](const auto& entry) {
        return RefusalHadItsTrip(entry.first, entry.second, now);
    }));
}

void EnetPeer::SetClosingTimes(const ClosingTimes& times) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ClosingTimes = times;
}

uint32_t EnetPeer::TokenFor(const SystemAddress& address, uint64_t ageMs) const {
    // Stops at 0 when the age reaches back before the clock's start, where the unsigned difference
    // would wrap.
    const uint64_t now = GetTime();
    return Token(address, (now > ageMs ? now - ageMs : 0) / kTokenSlotMs);
}

bool EnetPeer::IsActive() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Host != nullptr;
}

void EnetPeer::ServiceNow() {
    // One round of service on the caller's thread, under the same lock as the thread's rounds.
    ServiceOnce();
}

uint32_t EnetPeer::Token(const SystemAddress& address, uint64_t slot) const {
    // The hashed bytes are the address (4), the port (2) and the full slot number (8), so a token
    // is good only for one source and one slot.
    uint8_t bytes[14];
    WriteBigEndian32(bytes, address.binaryAddress);
    bytes[4] = static_cast<uint8_t>(address.port >> 8);
    bytes[5] = static_cast<uint8_t>(address.port);
    for (int i = 0; i < 8; ++i) {
        bytes[6 + i] = static_cast<uint8_t>(slot >> (8 * i));
    }
    // The upper 24 bits come from the hash and the low byte from the slot: at 100000 ms the slot
    // is 3125 (0xC35) and the low byte 0x35. A result of 0 is replaced by 0x100, which keeps the
    // low byte at 0, so the age still reads right.
    const uint32_t token = static_cast<uint32_t>(SipHash(m_Secret, bytes, sizeof(bytes)) & 0xFFFFFF) << 8 |
                           static_cast<uint32_t>(slot & 0xFF);
    // A connect with no token carries 0.
    return token != 0 ? token : 0x100;
}

bool EnetPeer::TokenIsValid(const SystemAddress& address, uint32_t token, uint64_t now, uint64_t& tripMs) const {
    const uint64_t slot = now / kTokenSlotMs;
    // The age is the distance between the low bytes, wrapping at 256: slot 0x102 against a token
    // byte of 0xFE gives 4 slots, or 128 ms. A token a full 256 slots older shows the same byte
    // but fails the hash, which covers the whole slot number.
    const uint64_t age = (slot - (token & 0xFF)) & 0xFF;
    if (age * kTokenSlotMs > kTokenLifetimeMs || age > slot || Token(address, slot - age) != token) {
        return false;
    }
    // The sender chooses the token's age within its lifetime: a deadline must not grow with it.
    tripMs = std::min(age * kTokenSlotMs, kMaxTokenTripMs);
    return true;
}

// Decides whether ENet may see a connect: 0 passes it on, 1 swallows it. The order matters, since
// retries must pass without a new token check, and a slot may be freed only for a source that has
// proved its address.
int EnetPeer::InterceptConnect(ENetHost* host, uint32_t connectID, uint32_t token, uint32_t channelCount) {
    const SystemAddress from = FromEnet(host->receivedAddress);
    // A retry of a connect ENet has taken: ENet knows it for one.
    for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
        if (peer->state != ENET_PEER_STATE_DISCONNECTED && peer->connectID == connectID &&
            peer->address.host == host->receivedAddress.host && peer->address.port == host->receivedAddress.port) {
            return 0;
        }
    }
    uint64_t trip = 0;
    if (!TokenIsValid(from, token, GetTime(), trip)) {
        // Nothing is kept: a forged source holds no slot whatever its rate.
        uint8_t reply[kChallengeSize];
        // The reply names the connect it answers, so the client can find the waiting peer, and
        // brings a token for the current slot. At 12 bytes it is smaller than the connect that
        // caused it.
        std::memcpy(reply, kChallengeMagic, sizeof(kChallengeMagic));
        std::memcpy(reply + 4, &connectID, sizeof(connectID));
        WriteBigEndian32(reply + 8, Token(from, GetTime() / kTokenSlotMs));
        ENetBuffer buffer;
        buffer.data = reply;
        buffer.dataLength = sizeof(reply);
        enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
        ++m_Challenges;
        return 1;
    }
    // A connect ENet would refuse takes nothing: no other link may give way to it.
    if (channelCount < ENET_PROTOCOL_MINIMUM_CHANNEL_COUNT || channelCount > ENET_PROTOCOL_MAXIMUM_CHANNEL_COUNT) {
        return 1;
    }
    // Swallowed without an answer when nothing can give way. The client's ENet sends the connect
    // again, and a later copy may find a slot.
    if (!MakeRoomForConnect(from.binaryAddress)) {
        return 1;
    }
    // TrackHandshakes takes entries out as it meets their handshakes; this bounds those it never
    // meets. Losing an entry only costs a handshake the extra time for its round trip.
    if (m_VerifiedTrips.size() >= 64) {
        m_VerifiedTrips.clear();
    }
    // Kept until TrackHandshakes first sees the peer that ENet makes for this connect.
    m_VerifiedTrips[from] = trip;
    return 0;
}

void EnetPeer::AnswerOwnChallenge(ENetHost* host) {
    uint32_t connectID = 0;
    uint32_t token = 0;
    if (!ReadChallenge(host->receivedData, host->receivedDataLength, connectID, token)) {
        return;
    }
    ENetPeer* peer = ChallengedPeer(host, connectID);
    const auto found = m_Links.find(FromEnet(host->receivedAddress));
    // The challenge must fit a link this side opened that is still connecting on that very peer. A
    // late or repeated one is ignored.
    if (peer == nullptr || found == m_Links.end() || found->second.peer != peer || found->second.incoming ||
        found->second.state != LinkState::Connecting) {
        return;
    }
    Link& link = found->second;
    // A server may challenge again, for instance when the token grew too old on the way. The limit
    // ends the attempt early when the challenges keep coming.
    if (++link.challengesAnswered > kMaxChallengeAnswers) {
        enet_peer_reset(peer);
        QueueNotice(ConnectionAttemptFailed, found->first);
        m_Links.erase(found);
        return;
    }
    // The old peer has been reset and its slot may serve another link, so the link must take the
    // new pointer before anything else uses it. Its deadline stays as Connect set it, so
    // challenges do not lengthen the attempt.
    link.peer = ConnectWithToken(host, peer, token);
    if (link.peer == nullptr) {
        QueueNotice(ConnectionAttemptFailed, found->first);
        m_Links.erase(found);
        return;
    }
    // The new connect starts with ENet's default timeouts, so the kit's own are set again.
    enet_peer_timeout(link.peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
}

// Has the shape of ENet's intercept callback and uses no member, so a plain ENet host can install
// it to join a kit server. With no link to update, it only repeats the connect. It returns 1 for
// every well-formed challenge, as such a datagram means nothing to ENet.
int EnetPeer::AnswerChallenge(ENetHost* host, ENetEvent*) {
    uint32_t connectID = 0;
    uint32_t token = 0;
    if (!ReadChallenge(host->receivedData, host->receivedDataLength, connectID, token)) {
        return 0;
    }
    if (ENetPeer* peer = ChallengedPeer(host, connectID)) {
        ConnectWithToken(host, peer, token);
    }
    return 1;
}

bool EnetPeer::Ping(const std::string& host, uint16_t port) {
    const SystemAddress target = MakeAddress(host, port);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Host == nullptr || target.IsUnassigned()) {
        return false;
    }
    // The datagram goes straight out of the host's socket and needs no link. The answer comes back
    // through InterceptDatagram and is read as an UnconnectedPong packet. True means the socket
    // took the datagram, not that somebody is there.
    BitStream datagram;
    datagram.WriteBytes(kPingMagic, sizeof(kPingMagic));
    datagram.WriteU64(GetTime());
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(datagram.GetData());
    buffer.dataLength = datagram.GetNumberOfBytesUsed();
    const ENetAddress address = ToEnet(target);
    return enet_socket_send(m_Host->socket, &address, &buffer, 1) >= 0;
}

// Looks at each raw datagram before ENet does, while the lock is held by whoever services the
// host. Connects, challenges, pings and pongs are picked out by their form, and whatever remains
// is returned to ENet with 0.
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
    uint32_t connectID = 0;
    uint32_t token = 0;
    uint32_t channelCount = 0;
    if (ReadPeerlessConnect(data, size, connectID, token, channelCount)) {
        return InterceptConnect(host, connectID, token, channelCount);
    }
    // Taken from ENet even when no link is waiting for it, since it is not an ENet datagram.
    if (size == kChallengeSize && std::memcmp(data, kChallengeMagic, sizeof(kChallengeMagic)) == 0) {
        AnswerOwnChallenge(host);
        return 1;
    }
    if (size < sizeof(kPingMagic)) {
        return 0;
    }
    const bool ping = std::memcmp(data, kPingMagic, sizeof(kPingMagic)) == 0;
    const bool pong = std::memcmp(data, kPongMagic, sizeof(kPongMagic)) == 0;
    if (!ping && !pong) {
        return 0;
    }
    // The magic marks it as the kit's, so a wrong length is counted and dropped here instead of
    // going on to ENet.
    if (size != kPingSize) {
        CountDroppedFrame();
        return 1;
    }
    if (ping) {
        uint8_t reply[kPingSize];
        std::memcpy(reply, kPongMagic, sizeof(kPongMagic));
        // Time bytes are echoed as they came; they mean something only to the clock of the peer
        // that sent them.
        std::memcpy(reply + 4, data + 4, 8);
        ENetBuffer buffer;
        buffer.data = reply;
        buffer.dataLength = sizeof(reply);
        enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
        return 1;
    }
    // The application gets the id followed by the 8 time bytes it sent. Queued as a notice, the
    // packet is not charged to any link's unread bytes.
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
    // ENet's smoothed round trip in milliseconds; -1 above stands for no connected link, which a
    // real trip cannot be.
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
    // The address under which the other side sees this peer, as it reported in its hello or accept
    // frame.
    return found->second.seenAs;
}

NetGuid EnetPeer::GetGuidFromSystemAddress(const SystemAddress& address) const {
    // An unassigned address asks for this peer's own guid.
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

uint64_t EnetPeer::GetTime() const { return m_ReplayClock != nullptr ? *m_ReplayClock : NetKit::GetTime(); }

int64_t EnetPeer::RemoteClockOffset(const SystemAddress& address) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Links.find(address);
    // Added to the local time it gives the other side's; 0 also stands for an unknown address.
    return found == m_Links.end() ? 0 : found->second.clockOffset;
}

bool EnetPeer::SendFrame(const uint8_t* data, size_t size, PacketReliability reliability, int,
                         const SystemAddress& address, bool broadcast) {
    enet_uint8 channel = 0;
    enet_uint32 flags = 0;
    // Flags of 0 are ENet's unreliable but sequenced delivery, where a late packet is dropped.
    // ReliableOrdered shares channel 0 with it, and kinds not listed are refused before anything
    // is sent.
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
        // In a broadcast the address names the one link to leave out; otherwise it names the only
        // one to send to.
        const bool wanted = broadcast ? entry.first != address : entry.first == address;
        if (!wanted || entry.second.state != LinkState::Connected) {
            continue;
        }
        ENetPacket* packet = enet_packet_create(data, size, flags);
        if (packet == nullptr) {
            return false;
        }
        // ENet owns the packet once the send succeeds. After a failure it is still ours to
        // destroy, and the loop goes on to the next link.
        if (enet_peer_send(entry.second.peer, channel, packet) != 0) {
            enet_packet_destroy(packet);
            continue;
        }
        sent = true;
    }
    // A broadcast succeeds even when nobody is connected, while a directed send needs a connected
    // link that took the packet.
    return sent || broadcast;
}

Packet* EnetPeer::PopReceived() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Received.empty()) {
        return nullptr;
    }
    Packet* packet = m_Received.front();
    m_Received.pop_front();
    // Notices were never added to a link's unread bytes, so they must not be taken off either. The
    // cost below has to match the one HandleFrame added. The packet itself now belongs to the
    // caller.
    if (!packet->kitNotice) {
        const auto found = m_Links.find(packet->systemAddress);
        if (found != m_Links.end()) {
            // A link made again from the same address starts at zero while older packets of
            // the address may still be queued.
            const size_t cost = packet->length + kQueuedPacketCost;
            found->second.unreadBytes -= std::min(found->second.unreadBytes, cost);
            // A player from when the application reads its join, not when it arrives.
            if (found->second.incoming && found->second.joining && IsJoinFrame(packet->data, packet->length)) {
                found->second.joined = true;
            }
        }
    }
    return packet;
}

// The caller must hold m_Mutex. The queue owns the packet until PopReceived hands it out or it is
// dropped.
void EnetPeer::QueuePacket(const uint8_t* data, size_t size, const SystemAddress& sender, const NetGuid& guid,
                           bool notice, uint64_t link) {
    auto* packet = new Packet;
    packet->Assign(data, size);
    packet->kitNotice = notice;
    packet->link = link;
    packet->systemAddress = sender;
    packet->guid = guid;
    m_Received.push_back(packet);
}

void EnetPeer::QueueNotice(uint8_t notice, const SystemAddress& sender, const NetGuid& guid, uint64_t link) {
    QueuePacket(&notice, 1, sender, guid, true, link);
}

// Counts, per source address, the slots held by anything that has not joined: incoming links whose
// join frame has not arrived, handshakes and closing links. One waiting link, one handshake and
// two closing links count as 4; joined players do not count.
std::map<uint32_t, unsigned> EnetPeer::UnjoinedSlotsByHost() const {
    std::map<uint32_t, unsigned> counts;
    for (const auto& entry : m_Links) {
        if (entry.second.incoming && !entry.second.joining) {
            ++counts[entry.first.binaryAddress];
        }
    }
    for (const auto& entry : m_Handshakes) {
        ++counts[entry.first->address.host];
    }
    for (const auto& entry : m_Closing) {
        ++counts[entry.second.address.binaryAddress];
    }
    return counts;
}

bool EnetPeer::HasFreeSlot() const {
    for (const ENetPeer* peer = m_Host->peers; peer < m_Host->peers + m_Host->peerCount; ++peer) {
        if (peer->state == ENET_PEER_STATE_DISCONNECTED) {
            return true;
        }
    }
    return false;
}

void EnetPeer::StartClosing(ENetPeer* peer, const SystemAddress& address) {
    m_Handshakes.erase(peer);
    // The connect id shows later whether the slot still belongs to this link or has been taken
    // again. The final 0 means that the refusal has not been seen to go out yet.
    m_Closing[peer] = {address, peer->connectID, GetTime(), 0};
}

uint64_t EnetPeer::ClosingDeadline(const ENetPeer* peer, const Closing& closing) const {
    // Four round trips, held between the two bounds: with a 100 ms trip and a minimum of 500, the
    // deadline is 500 ms after the close. It follows ENet's current estimate, so it can move while
    // the link closes.
    const uint64_t trips = 4 * static_cast<uint64_t>(peer->roundTripTime);
    return closing.closedAt + std::min(std::max(trips, m_ClosingTimes.minimumMs), m_ClosingTimes.maximumMs);
}

bool EnetPeer::RefusalHadItsTrip(const ENetPeer* peer, const Closing& closing, uint64_t now) const {
    const uint64_t deadline = ClosingDeadline(peer, closing);
    // As long as the refusal has not gone out, only the final deadline can release the slot.
    if (closing.sentAt == 0) {
        return now >= deadline;
    }
    // ENet sends a lost refusal again once its retransmission timeout (a round trip and four
    // variances) is past; the copy then has a round trip to arrive in.
    const uint64_t resend = 2 * static_cast<uint64_t>(peer->roundTripTime) +
                            4 * static_cast<uint64_t>(peer->roundTripTimeVariance);
    // With a trip of 100 ms and a variance of 20 the slot can be given up 280 ms after sending,
    // unless the minimum is longer. The deadline caps the wait in either case.
    return now >= std::min(closing.sentAt + std::max(resend, m_ClosingTimes.refusalTripMinimumMs), deadline);
}

namespace {

// Everything queued on the peer has gone out at least once.
bool AllSentOnce(ENetPeer* peer) {
    for (ENetListIterator it = enet_list_begin(&peer->outgoingCommands); it != enet_list_end(&peer->outgoingCommands);
         it = enet_list_next(it)) {
        // A reliable command that timed out goes back into this list with its attempts counted, so
        // being listed does not mean it was never sent. The cast works because the list node is
        // the command's first member.
        if (reinterpret_cast<const ENetOutgoingCommand*>(it)->sendAttempts == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Frees the slot that has been closing longest among those the test accepts, and returns false if
// there is none. The reset sends nothing more, so the other side keeps only what has already
// reached it.
template <typename Eligible>
bool EnetPeer::GiveUpClosing(Eligible&& eligible) {
    auto chosen = m_Closing.end();
    for (auto it = m_Closing.begin(); it != m_Closing.end(); ++it) {
        if (eligible(*it) && (chosen == m_Closing.end() || it->second.closedAt < chosen->second.closedAt)) {
            chosen = it;
        }
    }
    if (chosen == m_Closing.end()) {
        return false;
    }
    enet_peer_reset(chosen->first);
    m_Closing.erase(chosen);
    return true;
}

void EnetPeer::TrackClosing(uint64_t now) {
    for (auto it = m_Closing.begin(); it != m_Closing.end();) {
        ENetPeer* peer = it->first;
        // Done, or its slot already taken again by a new link.
        if (peer->state == ENET_PEER_STATE_DISCONNECTED || peer->connectID != it->second.connectID) {
            it = m_Closing.erase(it);
            continue;
        }
        // Past its deadline the slot is taken back even though the other side never confirmed the
        // close.
        if (now >= ClosingDeadline(peer, it->second)) {
            enet_peer_reset(peer);
            it = m_Closing.erase(it);
            continue;
        }
        if (it->second.sentAt == 0 && AllSentOnce(peer)) {
            // At least 1, because 0 stands for not sent and a replay clock may itself be at 0.
            it->second.sentAt = std::max<uint64_t>(now, 1);
        }
        ++it;
    }
}

void EnetPeer::ServiceLoop() {
    while (m_Running) {
        ServiceOnce();
        // The sleep comes after ServiceOnce has released the lock, which lets the application's
        // calls in between rounds.
        NetKit::Sleep(static_cast<unsigned>(m_SleepMs));
    }
}

void EnetPeer::ServiceOnce() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Host == nullptr) {
        return;
    }
    ENetEvent event;
    // Events come before deadlines, so an answer that has already arrived still saves a link whose
    // time is just up.
    while (HostServiceGuarded(this, m_Host, &event) > 0) {
        HandleEvent(event);
    }
    const uint64_t now = GetTime();
    TrackHandshakes(now);
    TrackClosing(now);
    for (auto it = m_Links.begin(); it != m_Links.end();) {
        // A link stays in Connecting until the accept frame is read, so this one deadline covers
        // the challenge, ENet's handshake and the wait for that frame.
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
            // Sends the reason and frees the slot at once, so no closing entry is needed. The
            // application gets no notice, as it was never told of this link.
            enet_peer_disconnect_now(it->second.peer, kRefusedAttemptFailed);
            it = m_Links.erase(it);
            continue;
        }
        ++it;
    }
}

bool EnetPeer::IsHandshake(const ENetPeer* peer) const {
    // The states of an incoming connect that ENet has taken but not yet reported with a connect
    // event.
    if (peer->state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && peer->state != ENET_PEER_STATE_CONNECTION_PENDING) {
        return false;
    }
    // This peer's own connects are links from the start.
    const auto found = m_Links.find(FromEnet(peer->address));
    return found == m_Links.end() || found->second.peer != peer;
}

void EnetPeer::TrackHandshakes(uint64_t now) {
    // Compares the map with the host's slots: peers past the handshake leave it, new ones start
    // their timer, and overdue ones are dropped. It can run at any time under the lock, and
    // MakeRoomForConnect calls it in the middle of servicing.
    for (ENetPeer* peer = m_Host->peers; peer < m_Host->peers + m_Host->peerCount; ++peer) {
        if (!IsHandshake(peer)) {
            m_Handshakes.erase(peer);
            continue;
        }
        const auto found = m_Handshakes.find(peer);
        // A different connect id means that the slot was taken again since the last pass, so the
        // timer starts over for the new handshake.
        if (found == m_Handshakes.end() || found->second.connectID != peer->connectID) {
            // Its deadline follows the round trip its token measured.
            const auto trip = m_VerifiedTrips.find(FromEnet(peer->address));
            const uint64_t tripMs = trip != m_VerifiedTrips.end() ? trip->second : 0;
            if (trip != m_VerifiedTrips.end()) {
                m_VerifiedTrips.erase(trip);
            }
            // A token that took 128 ms to come back adds 512 ms to the base timeout. Without a
            // stored trip the base applies alone.
            m_Handshakes[peer] = {peer->connectID, now, m_HandshakeTimeoutMs + 4 * tripMs};
        } else if (now - found->second.seen >= found->second.timeoutMs) {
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
    // The reset sends nothing to the source and makes the slot free for the next connect.
    enet_peer_reset(peer);
}

// Returns true once a slot is free, giving up the least valuable holder first: finished entries,
// closing links, then half-open ones. A link that is connected, or that this peer is itself
// opening, never gives way. Host is the source of the new connect, and own marks this peer's
// outgoing one.
bool EnetPeer::MakeRoomForConnect(uint32_t host, bool own) {
    if (HasFreeSlot()) {
        return true;
    }
    const uint64_t now = GetTime();
    // ENet may have taken connects since the last round that m_Handshakes does not know yet, and
    // some entries may be overdue. Both are brought up to date before anything is sacrificed.
    TrackHandshakes(now);
    TrackClosing(now);
    if (HasFreeSlot()) {
        return true;
    }
    // Every slot is counted: a link already closed gives its slot back first, once its refusal
    // has had a round trip to arrive in; before that its player would never hear it.
    if (GiveUpClosing([&](const auto& entry) { return RefusalHadItsTrip(entry.first, entry.second, now); })) {
        return true;
    }
    // A host keeps only a few refusals protected: past that its oldest closing link gives way,
    // so hosts holding many closing links cannot keep every slot from an honest connect.
    std::map<uint32_t, unsigned> closingByHost;
    for (const auto& entry : m_Closing) {
        ++closingByHost[entry.second.address.binaryAddress];
    }
    if (GiveUpClosing([&](const auto& entry) {
            return closingByHost[entry.second.address.binaryAddress] > kMaxHalfOpenPerHost;
        })) {
        return true;
    }
    // Then the oldest half-open one, a handshake or a link that has not said hello; of a host
    // past its cap (the new connect counted) first.
    // Counted once: the table can be large, and this runs under the lock for every connect.
    const std::map<uint32_t, unsigned> unjoined = UnjoinedSlotsByHost();
    const auto overCap = [&](uint32_t of) {
        const auto found = unjoined.find(of);
        // A host that holds exactly kMaxHalfOpenPerHost unjoined slots is over its cap when the
        // new connect is its own, but not when it comes from elsewhere.
        return (found != unjoined.end() ? found->second : 0) + (of == host ? 1 : 0) > kMaxHalfOpenPerHost;
    };
    // The first pass looks only at hosts over their cap; the second, run when the first found
    // nothing, takes the oldest of any host.
    for (const bool capped : {true, false}) {
        ENetPeer* oldest = nullptr;
        uint64_t oldestSeen = UINT64_MAX;
        for (const auto& entry : m_Handshakes) {
            if (entry.second.seen < oldestSeen && (!capped || overCap(entry.first->address.host))) {
                oldest = entry.first;
                oldestSeen = entry.second.seen;
            }
        }
        // The search keeps the time of the oldest handshake, so a link is chosen only when it is
        // older still. A link found here therefore wins over the handshake.
        auto oldestLink = m_Links.end();
        for (auto it = m_Links.begin(); it != m_Links.end(); ++it) {
            const uint64_t since = it->second.acceptedAt;
            if (it->second.state == LinkState::AwaitingHello && since < oldestSeen &&
                (!capped || overCap(it->first.binaryAddress))) {
                oldestLink = it;
                oldestSeen = since;
            }
        }
        if (oldestLink != m_Links.end()) {
            ++m_DroppedHandshakes;
            LogRemote({oldestLink->first.binaryAddress, 0}, "half-open", [&] {
                return FormatText("refused a link from %s: too many half-open links",
                                  oldestLink->first.ToString().c_str());
            });
            // It never joined: it hears there was no place, not a lost connection.
            enet_peer_disconnect_now(oldestLink->second.peer, kRefusedNoPlace);
            m_Links.erase(oldestLink);
            return true;
        }
        if (oldest != nullptr) {
            DropHandshake(oldest, "a new connect needed its place");
            return true;
        }
    }
    // This peer's own connection (master server, proxy) matters more than a refusal in flight;
    // anyone else waits for the slot, which comes back within the closing bound.
    if (own && GiveUpClosing([](const auto&) { return true; })) {
        return true;
    }
    ++m_RoomlessConnects;
    return false;
}

void EnetPeer::HandleEvent(const ENetEvent& event) {
    const SystemAddress from = FromEnet(event.peer->address);
    auto found = m_Links.find(from);
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // ENet's connection stands, but the link stays in Connecting: the hello goes out now,
            // and only the accept frame completes it.
            if (found != m_Links.end() && found->second.state == LinkState::Connecting) {
                HelloFrame hello;
                hello.guid = m_Guid;
                hello.senderTime = GetTime();
                hello.security = m_Security;
                hello.password = found->second.password;
                hello.seenAddress = from;
                BitStream frame;
                WriteHello(hello, frame);
                // HandleFrame measures the round trip of the hello from this time.
                found->second.helloSentAt = hello.senderTime;
                SendKitFrame(event.peer, frame);
                return;
            }
            // The slot has a new connection, so a closing entry left under the same peer is out of
            // date.
            m_Closing.erase(event.peer);
            if (found == m_Links.end()) {
                AcceptIncoming(from, event.peer);
            } else if (found->second.peer != event.peer) {
                // Links are known by address: a second one from the same address would hold a
                // slot that nothing ever closes.
                enet_peer_disconnect_now(event.peer, 0);
            }
            return;
        case ENET_EVENT_TYPE_RECEIVE:
            // Data from a peer that is not the link's own, such as one already closed, is
            // discarded. HandleFrame may erase the link, so found is not used after it.
            if (found != m_Links.end() && found->second.peer == event.peer) {
                HandleFrame(from, found->second, event.packet->data, event.packet->dataLength);
            }
            enet_packet_destroy(event.packet);
            return;
        case ENET_EVENT_TYPE_DISCONNECT:
            m_Closing.erase(event.peer);
            // The end of a link that this side already erased arrives here too, and needs no
            // notice.
            if (found == m_Links.end() || found->second.peer != event.peer) {
                return;
            }
            // This covers a link that is already connected as well, because the server can refuse
            // a player after accepting the hello. What is queued under the link's serial goes
            // first, so the application hears of one failed attempt and not of a success before
            // it.
            if (found->second.state != LinkState::AwaitingHello && !found->second.incoming &&
                (event.data == kRefusedNoPlace || event.data == kRefusedAttemptFailed)) {
                // Closed before it joined: to this side the connect failed, and why.
                DropLinkQueued(m_Received, found->second.serial);
                QueueNotice(event.data == kRefusedNoPlace ? NoFreeIncomingConnections : ConnectionAttemptFailed, from);
            } else if (found->second.state == LinkState::Connected) {
                // A timeout carries data 0 and so counts as lost, like every value other than
                // kNotifiedClose. An incoming link still awaiting its hello ends without a notice,
                // since its arrival was never announced.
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
    // No cap per host here: several players behind one address all come in while there is
    // room, and a host past its cap gives way first when a connect needs a slot.
    enet_peer_timeout(peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
    Link& link = m_Links[from];
    link.peer = peer;
    // The application hears of the link only when HandleHello accepts it; until then it can be
    // dropped for its deadline or to make room.
    link.state = LinkState::AwaitingHello;
    link.incoming = true;
    // Its hello takes a round trip or more to come.
    link.acceptedAt = GetTime();
    link.deadline = link.acceptedAt + m_HelloTimeoutMs + 4 * static_cast<uint64_t>(peer->roundTripTime);
}

void EnetPeer::HandleFrame(const SystemAddress& from, Link& link, const uint8_t* data, size_t size) {
    if (link.state == LinkState::Connected) {
        // The fixed cost per packet counts as well, so that a flood of tiny packets reaches the
        // limit too. PopReceived takes the same amount off again.
        const size_t cost = size + kQueuedPacketCost;
        if (link.unreadBytes + cost > m_MaxUnreadBytes) {
            LogRemote({from.binaryAddress, 0}, "unread", [&] {
                return FormatText("closed the link to %s: it sent more than %zu bytes that were not yet read",
                                  from.ToString().c_str(), m_MaxUnreadBytes);
            });
            // Copied first, since link refers into m_Links and is gone after the erase.
            const NetGuid guid = link.guid;
            enet_peer_disconnect_now(link.peer, 0);
            m_Links.erase(from);
            // Its frames go; what the kit said of the link (its arrival) stays before the loss.
            DropQueued(m_Received, &from, true);
            QueueNotice(ConnectionLost, from, guid);
            return;
        }
        link.unreadBytes += cost;
        // Arrival of the join frame is noted here, and its reading by the application in
        // PopReceived. From now on the link no longer counts as unjoined in its host's total.
        if (!link.joining && IsJoinFrame(data, size)) {
            link.joining = true;
        }
        QueuePacket(data, size, from, link.guid, false, link.serial);
        return;
    }
    if (link.state == LinkState::AwaitingHello) {
        HandleHello(from, link, data, size);
        return;
    }
    // From here on the link is an outgoing one waiting for its answer. A refusal is two bytes, the
    // frame id and the reason.
    if (size == 2 && data[0] == FrameRefuse) {
        const uint8_t reason = data[1];
        // Only these three reasons are passed on as they are; any other byte becomes a failed
        // attempt, so the other side cannot make the application read an arbitrary notice. The
        // later disconnect event finds no link and ends quietly.
        const bool known = reason == AlreadyConnected || reason == NoFreeIncomingConnections ||
                           reason == InvalidPassword;
        QueueNotice(known ? reason : static_cast<uint8_t>(ConnectionAttemptFailed), from);
        m_Links.erase(from);
        return;
    }
    AcceptFrame accept;
    // A bad accept is dropped without ending the link, which then waits for a good one until its
    // deadline.
    if (!ReadAccept(data, size, accept)) {
        CountDroppedFrame();
        LogRemote(from, "malformed accept",
                  [&] { return FormatText("dropped a malformed accept frame from %s", from.ToString().c_str()); });
        return;
    }
    const uint64_t now = GetTime();
    const uint64_t halfTrip = (now - link.helloSentAt) / 2;
    // The accept was written about half a trip ago. Sent at 1000 and answered at 1100 with a
    // remote time of 5000, the offset is 5000 + 50 - 1100 = 3950. The sum is unsigned, and the
    // cast turns a wrapped result into the negative offset of a slower clock.
    link.clockOffset = static_cast<int64_t>(accept.senderTime + halfTrip - now);
    link.guid = accept.guid;
    link.seenAs = accept.seenAddress;
    link.state = LinkState::Connected;
    link.password.clear();
    QueueNotice(ConnectionRequestAccepted, from, link.guid, link.serial);
}

void EnetPeer::HandleHello(const SystemAddress& from, Link& link, const uint8_t* data, size_t size) {
    HelloFrame hello;
    if (!ReadHello(data, size, hello)) {
        CountDroppedFrame();
        LogRemote({from.binaryAddress, 0}, "malformed hello",
                  [&] { return FormatText("dropped a malformed hello frame from %s", from.ToString().c_str()); });
        // The link stays in its table, still awaiting a hello, until ENet reports the disconnect
        // or the deadline passes.
        enet_peer_disconnect_later(link.peer, 0);
        return;
    }
    // The password comes before the question of places, so a caller without it cannot make another
    // link give way.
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
        // This link still awaits its hello and is therefore not in the list; the count given to
        // AdmitHello is of the others only.
        if (entry.second.incoming && entry.second.state == LinkState::Connected) {
            links.push_back({entry.first, entry.second.acceptOrder, entry.second.joining, entry.second.joined});
        }
    }
    std::vector<SystemAddress> close;
    const bool admitted =
        AdmitHello(links, from.binaryAddress, static_cast<unsigned>(links.size()), m_MaxSystems, close);
    // Links that give way are closed first, and their slots stay counted as closing until ENet is
    // done with them.
    for (const SystemAddress& closed : close) {
        CloseGivenWay(closed);
    }
    if (!admitted) {
        Refuse(from, link, NoFreeIncomingConnections);
        return;
    }
    const uint64_t now = GetTime();
    link.acceptOrder = ++m_Accepts;
    // The hello left about half a round trip ago: with a sender time of 5000, a trip of 100 and a
    // local time of 900, the offset is 4150. ENet's estimate is used because the kit has timed
    // nothing on this side.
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
    // Queued in the same locked section that makes the link connected, so nothing the application
    // sends on channel 0 can get ahead of the accept.
    SendKitFrame(link.peer, frame);
    QueueNotice(NewIncomingConnection, from, link.guid);
}

void EnetPeer::CloseGivenWay(const SystemAddress& address) {
    const auto found = m_Links.find(address);
    if (found == m_Links.end()) {
        return;
    }
    const NetGuid guid = found->second.guid;
    // It never joined: its player hears there was no place, and its slot is counted until then.
    enet_peer_disconnect(found->second.peer, kRefusedNoPlace);
    StartClosing(found->second.peer, address);
    m_Links.erase(found);
    // Its frames go; what the kit said of the link (its arrival) stays before the loss.
    DropQueued(m_Received, &address, true);
    QueueNotice(ConnectionLost, address, guid);
}

void EnetPeer::Refuse(const SystemAddress& from, Link& link, uint8_t notice) {
    BitStream frame;
    frame.WriteU8(FrameRefuse);
    frame.WriteU8(notice);
    // The reason must be queued before the disconnect. enet_peer_disconnect_later waits until
    // queued packets are delivered, where an immediate disconnect would discard the frame. The
    // erase at the end invalidates link, so callers return straight after this.
    SendKitFrame(link.peer, frame);
    enet_peer_disconnect_later(link.peer, 0);
    StartClosing(link.peer, from);
    m_Links.erase(from);
}

void EnetPeer::SendKitFrame(ENetPeer* peer, const BitStream& frame) {
    // Kit frames go reliably on channel 0. A frame that cannot be sent is dropped without a
    // report, and the deadlines of the handshake end a link that waits for it.
    ENetPacket* packet = enet_packet_create(frame.GetData(), frame.GetNumberOfBytesUsed(), ENET_PACKET_FLAG_RELIABLE);
    if (packet != nullptr && enet_peer_send(peer, 0, packet) != 0) {
        enet_packet_destroy(packet);
    }
}

}  // namespace NetKit
