#pragma once

// The kit peer over ENet: one host per peer with a slot more than its systems, so a full peer
// can still refuse; a kit thread services the host under one mutex and queues what arrives.

#include "External/netkit/NetPeer.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace NetKit {

class EnetPeer final : public NetPeer {
public:
    // An incoming link that sends no hello in this time is closed: it must not hold a slot.
    static constexpr uint64_t kHelloTimeoutMs = 5000;
    // Half-open incoming links one host may hold at once; a newer one closes the oldest.
    static constexpr unsigned kMaxHalfOpenPerHost = 2;
    // ENet handshakes that are not yet links (a connect datagram answered, its acknowledgement
    // awaited) can come from forged addresses: they have these few slots of ENet's table, are
    // given up after the deadline, and when a connect finds no free slot the oldest half-open
    // one (a handshake, or a link awaiting its hello) gives way.
    static constexpr unsigned kHandshakePlaces = 8;
    // A handshake's deadline: this, plus four of the round trips its token measured.
    static constexpr uint64_t kHandshakeTimeoutMs = 1000;
    // A connect that carries no valid token is answered with one (the challenge: magic, the
    // connect's id and the token, smaller than the connect) and holds nothing: a token is made
    // from a secret, the source address and the time, so only a source that hears it can
    // return it. A token is good for this long.
    static constexpr uint64_t kTokenLifetimeMs = 4000;
    // The most of a token's age a handshake's deadline takes for its round trip.
    static constexpr uint64_t kMaxTokenTripMs = 1000;
    // Challenges one connect of this peer answers; a peer that asks for more is not a server.
    static constexpr unsigned kMaxChallengeAnswers = 8;
    // A link the kit closes keeps its slot until its refusal is through (four round trips,
    // within these bounds), then it is reset; meanwhile it counts against its host. It gives
    // its place to a new connect only once its refusal, lost once, has been sent again and had
    // a round trip to arrive in; a host past its cap of half-open links keeps no more than that
    // many refusals protected.
    static constexpr uint64_t kClosingMinimumMs = 250;
    static constexpr uint64_t kClosingMaximumMs = 2000;
    struct ClosingTimes {
        uint64_t minimumMs = kClosingMinimumMs;
        uint64_t maximumMs = kClosingMaximumMs;
        // The least a refusal is given to arrive in, whatever the round trip measured.
        uint64_t refusalTripMinimumMs = 0;
    };
    // Room the host's table has to grow into when the maximum connections are raised after start.
    static constexpr unsigned kSpareSlots = 256;
    // The largest packet a peer may send or receive; ENet drops a larger one unassembled.
    static constexpr size_t kMaxPacketBytes = 1024 * 1024;
    // What one peer's partly assembled and undelivered packets may hold at once.
    static constexpr size_t kMaxWaitingBytes = 4 * kMaxPacketBytes;

    // What one link's delivered packets not yet read by the application may hold: more closes
    // the link, so that a peer sending faster than its packets are read cannot grow the queue
    // without end. Honest peers stay far below it: a client loading a level with its queue
    // held takes the server's buffered calls (8 MiB at most) and state meanwhile, and a busy
    // server reads a burst of a million small packets (about a hundred bytes each queued)
    // well after it arrived.
    static constexpr size_t kMaxUnreadBytes = 128 * 1024 * 1024;
    // What a queued packet costs beside its bytes.
    static constexpr size_t kQueuedPacketCost = sizeof(Packet) + 32;

    // A reply of a service (the master server's host list) may need a larger bound. A zero
    // maxUnreadBytes is kMaxUnreadBytes plus two of the largest packets.
    explicit EnetPeer(uint64_t helloTimeoutMs = kHelloTimeoutMs, size_t maxPacketBytes = kMaxPacketBytes,
                      size_t maxUnreadBytes = 0);
    // A peer that replays the same way from the same datagrams (a fuzz target's): the
    // challenge's secret and the clock are the caller's, and no kit thread runs, so the host is
    // serviced only by ServiceNow on the caller's thread.
    struct Replay {
        uint64_t secret[2] = {0, 0};
        // Milliseconds, advanced by the caller; it outlives the peer.
        const uint64_t* clockMs = nullptr;
    };
    explicit EnetPeer(const Replay& replay, uint64_t helloTimeoutMs = kHelloTimeoutMs);
    ~EnetPeer() override;

    bool Startup(unsigned maxSystems, int threadSleepMs, uint16_t localPort) override;
    void Shutdown(unsigned blockMs) override;
    bool IsActive() const override;
    bool Connect(const std::string& host, uint16_t port, const char* password, int passwordLength,
                 unsigned attempts = 12, unsigned intervalMs = 500) override;
    bool IsConnected(const SystemAddress& address) const override;
    void CloseConnection(const SystemAddress& address, bool notify) override;
    void RefuseConnection(const SystemAddress& address, uint8_t notice = NoFreeIncomingConnections) override;
    void SetMaximumIncomingConnections(unsigned count) override;
    bool Ping(const std::string& host, uint16_t port) override;
    int GetAveragePing(const SystemAddress& address) const override;
    SystemAddress GetInternalID() const override;
    SystemAddress GetExternalID(const SystemAddress& target) const override;
    NetGuid GetGuidFromSystemAddress(const SystemAddress& address) const override;
    bool IsConnectedOut(const SystemAddress& address) const override;
    uint64_t GetTime() const override;

    // For ENet's intercept of raw datagrams: the unconnected ping and pong.
    int InterceptDatagram(_ENetHost* host);
    // Handshakes given up, at their deadline or to make room.
    uint64_t GetDroppedHandshakeCount() const { return m_DroppedHandshakes.load(); }
    // Before Startup; a test shows that room is made without the deadline.
    void SetHandshakeTimeout(uint64_t milliseconds) { m_HandshakeTimeoutMs = milliseconds; }
    // Connects met with a challenge instead of a slot.
    uint64_t GetChallengeCount() const { return m_Challenges.load(); }
    // Slots of ENet's table this peer may use now, and the links it closed that still hold one.
    size_t GetSlotCount() const;
    size_t GetClosingCount() const;
    // Closing links whose refusal has had its round trip: those a new connect may take.
    size_t GetClosingPastTripCount() const;
    // Connects that found every slot held by a link that could not give way.
    uint64_t GetRoomlessConnectCount() const { return m_RoomlessConnects.load(); }
    // For links closed from now on and those closing; a test holds a refusal in flight with it.
    void SetClosingTimes(const ClosingTimes& times);
    // The token a connect from `address` must carry now, as its challenge would give it.
    // `ageMs`: a token made that long ago.
    uint32_t TokenFor(const SystemAddress& address, uint64_t ageMs = 0) const;
    // One pass of the service thread's work, for a caller that must know it has run.
    void ServiceNow();

    // A raw ENet host's intercept that answers a kit server's challenge for the host's
    // connecting peer (reset, and connected again with the token); 1 for a challenge datagram.
    static int AnswerChallenge(_ENetHost* host, _ENetEvent* event);

protected:
    bool SendFrame(const uint8_t* data, size_t size, PacketReliability reliability, int channel,
                   const SystemAddress& address, bool broadcast) override;
    Packet* PopReceived() override;
    int64_t RemoteClockOffset(const SystemAddress& address) const override;

private:
    enum class LinkState { Connecting, AwaitingHello, Connected };
    struct Link {
        _ENetPeer* peer = nullptr;
        LinkState state = LinkState::Connecting;
        bool incoming = false;
        NetGuid guid;
        // This link's own serial, told apart from an earlier link to the same address.
        uint64_t serial = 0;
        SystemAddress seenAs;
        int64_t clockOffset = 0;
        uint64_t deadline = 0;
        uint64_t acceptedAt = 0;
        uint64_t helloSentAt = 0;
        std::vector<uint8_t> password;
        // Delivered and not yet read, with each packet's cost.
        size_t unreadBytes = 0;
        // An incoming link's place in the order of accepts, and whether it has sent the join.
        uint64_t acceptOrder = 0;
        bool joining = false;
        // The application has read its join.
        bool joined = false;
        // Challenges this outgoing connect answered.
        unsigned challengesAnswered = 0;
    };
    // A link the kit closed whose slot ENet still holds.
    struct Closing {
        SystemAddress address;
        uint32_t connectID = 0;
        uint64_t closedAt = 0;
        uint64_t sentAt = 0;  // when its refusal first went out; 0 until then
    };

    void ServiceLoop();
    void ServiceOnce();
    void HandleEvent(const _ENetEvent& event);
    void HandleFrame(const SystemAddress& from, Link& link, const uint8_t* data, size_t size);
    void HandleHello(const SystemAddress& from, Link& link, const uint8_t* data, size_t size);
    void SendKitFrame(_ENetPeer* peer, const BitStream& frame);
    void Refuse(const SystemAddress& from, Link& link, uint8_t notice);
    void QueuePacket(const uint8_t* data, size_t size, const SystemAddress& sender, const NetGuid& guid,
                     bool notice, uint64_t link = 0);
    void QueueNotice(uint8_t notice, const SystemAddress& sender, const NetGuid& guid = UNASSIGNED_NET_GUID,
                     uint64_t link = 0);
    void AcceptIncoming(const SystemAddress& from, _ENetPeer* peer);
    void CloseGivenWay(const SystemAddress& address);
    bool IsHandshake(const _ENetPeer* peer) const;
    void TrackHandshakes(uint64_t now);
    void DropHandshake(_ENetPeer* peer, const char* why);
    // `own`: this peer's own connect, which may take a closing slot whose refusal is in flight.
    bool MakeRoomForConnect(uint32_t host, bool own = false);
    bool HasFreeSlot() const;
    void StartClosing(_ENetPeer* peer, const SystemAddress& address);
    void TrackClosing(uint64_t now);
    uint64_t ClosingDeadline(const _ENetPeer* peer, const Closing& closing) const;
    bool RefusalHadItsTrip(const _ENetPeer* peer, const Closing& closing, uint64_t now) const;
    // Resets the closing link that has waited longest of those `eligible`; false when none is.
    template <typename Eligible>
    bool GiveUpClosing(Eligible&& eligible);
    // Slots held by links that have not joined (handshakes and closing links too), by host.
    std::map<uint32_t, unsigned> UnjoinedSlotsByHost() const;
    uint32_t Token(const SystemAddress& address, uint64_t slot) const;
    bool TokenIsValid(const SystemAddress& address, uint32_t token, uint64_t now, uint64_t& tripMs) const;
    int InterceptConnect(_ENetHost* host, uint32_t connectID, uint32_t token, uint32_t channelCount);
    void AnswerOwnChallenge(_ENetHost* host);
    void StopThread();

    mutable std::mutex m_Mutex;
    _ENetHost* m_Host = nullptr;
    std::thread m_Thread;
    std::atomic<bool> m_Running{false};
    const uint64_t m_HelloTimeoutMs;
    const size_t m_MaxPacketBytes;
    const size_t m_MaxUnreadBytes;
    unsigned m_MaxSystems = 0;
    int m_SleepMs = 1;
    uint16_t m_LocalPort = 0;
    std::map<SystemAddress, Link> m_Links;
    uint64_t m_Accepts = 0;
    uint64_t m_LinkSerials = 0;
    std::deque<Packet*> m_Received;
    struct Handshake {
        uint32_t connectID = 0;
        uint64_t seen = 0;
        uint64_t timeoutMs = 0;
    };
    std::map<_ENetPeer*, Handshake> m_Handshakes;
    uint64_t m_HandshakeTimeoutMs = kHandshakeTimeoutMs;
    std::atomic<uint64_t> m_DroppedHandshakes{0};
    std::map<_ENetPeer*, Closing> m_Closing;
    ClosingTimes m_ClosingTimes;
    std::atomic<uint64_t> m_RoomlessConnects{0};
    // Round trips measured by the tokens of connects just let through, for their handshakes.
    std::map<SystemAddress, uint64_t> m_VerifiedTrips;
    uint64_t m_Secret[2] = {0, 0};
    // Set for a replayed peer: its clock, and no service thread.
    const uint64_t* m_ReplayClock = nullptr;
    // Made by the replay constructor: no service thread, the caller services.
    bool m_Replays = false;
    std::atomic<uint64_t> m_Challenges{0};
    size_t m_SlotsAllocated = 0;
    size_t m_BaseSlots = 0;
};

}  // namespace NetKit
