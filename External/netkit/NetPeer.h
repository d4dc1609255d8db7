#pragma once

// A kit peer: connections, packets, remote procedures and plug-ins. The back-ends (ENet, and
// the in-memory kit of the tests) supply the transport; this class holds what they share.

#include "External/netkit/BitStream.h"
#include "External/netkit/KitFrames.h"
#include "External/netkit/LogLimiter.h"
#include "External/netkit/NetTypes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace NetKit {

class NetPlugin;
class NetPeer;

struct Packet {
    SystemAddress systemAddress;
    NetGuid guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
    std::vector<uint8_t> bytes;
    // Set only on what the kit itself says (its notices, pongs, plug-ins' results); a peer's
    // frame never carries it, so a peer cannot speak with a notice's voice.
    bool kitNotice = false;
    // The back end's serial of the link it came over (0 for none): a link refused before it
    // joined takes back all it queued, and only that, whoever held the address before.
    uint64_t link = 0;

    void Assign(const uint8_t* source, size_t size) {
        bytes.assign(source, source + size);
        data = bytes.data();
        length = static_cast<uint32_t>(size);
        bitSize = length * 8;
    }
};

struct RpcParameters {
    const char* name = nullptr;
    const uint8_t* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    NetGuid senderGuid;
    // The sender's timestamp on this peer's clock; 0 when the call carried none.
    uint64_t remoteTimestamp = 0;
    NetPeer* recipient = nullptr;
};

using RpcHandler = std::function<void(const RpcParameters&)>;

class NetPeer {
public:
    virtual ~NetPeer();

    virtual bool Startup(unsigned maxSystems, int threadSleepMs, uint16_t localPort) = 0;
    virtual void Shutdown(unsigned blockMs) = 0;
    virtual bool IsActive() const = 0;
    // False when the request cannot be issued; the outcome arrives as a notice packet.
    virtual bool Connect(const std::string& host, uint16_t port, const char* password, int passwordLength,
                         unsigned attempts = 12, unsigned intervalMs = 500) = 0;
    virtual bool IsConnected(const SystemAddress& address) const = 0;
    virtual void CloseConnection(const SystemAddress& address, bool notify) = 0;
    // An unconnected ping; a live peer there answers with 28 without a connection.
    virtual bool Ping(const std::string& host, uint16_t port) = 0;
    virtual int GetAveragePing(const SystemAddress& address) const = 0;
    virtual SystemAddress GetInternalID() const = 0;
    // This peer's address as the given connected system sees it; unassigned otherwise.
    virtual SystemAddress GetExternalID(const SystemAddress& target) const = 0;
    virtual NetGuid GetGuidFromSystemAddress(const SystemAddress& address) const = 0;
    // True for a connection this peer asked for and that was accepted, not one it accepted.
    virtual bool IsConnectedOut(const SystemAddress& address) const = 0;
    virtual uint64_t GetTime() const = 0;

    // The next packet for the application, or null; give each back with DeallocatePacket.
    Packet* Receive();
    void DeallocatePacket(Packet* packet);
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, int channel,
              const SystemAddress& address, bool broadcast);
    bool Send(const uint8_t* data, size_t size, PacketPriority priority, PacketReliability reliability,
              int channel, const SystemAddress& address, bool broadcast);

    // A back-end whose tables are sized by it grows them as the count is raised after start.
    virtual void SetMaximumIncomingConnections(unsigned count) { m_MaxIncoming = count; }
    unsigned GetMaximumIncomingConnections() const { return m_MaxIncoming.load(); }
    // The longest frame this peer sends; a longer one is refused (its back end's packet bound).
    size_t GetMaximumFrameBytes() const { return m_MaxFrameBytes.load(); }
    void SetMaximumFrameBytes(size_t bytes) { m_MaxFrameBytes = bytes; }
    // Incoming links of one host that have sent nothing since their hello: a hello past this
    // many closes the host's oldest such link first, so that links which say nothing cannot
    // fill the places of those that will before the application has read of them. 0: no limit.
    void SetMaximumIdleLinksPerHost(unsigned count) { m_MaxIdlePerHost = count; }
    // One rule for taking hellos on a server whose application joins a player by a message
    // (`joinMessageId`, the first byte after any timestamp block): links that have sent it hold
    // the players' places (the maximum incoming connections; a hello past them is refused with
    // NoFreeIncomingConnections) and the links that have not share `unjoinedPlaces` more. When a
    // hello finds every place taken, the oldest link that has not sent it gives way, whatever it
    // sent and whichever host it came from, so that no link which never joins keeps a player
    // out. The idle cap above then counts a host's links that have not joined. 0 switches it off.
    void SetJoinAdmission(uint8_t joinMessageId, unsigned unjoinedPlaces) {
        m_UnjoinedPlaces = unjoinedPlaces;
        m_JoinMessageId = joinMessageId;
    }
    // Closes an accepted link whose join the application cannot take, telling the other side
    // why it was not let in (it hears `notice`: NoFreeIncomingConnections, or
    // ConnectionAttemptFailed for a join that never came), never a disconnection.
    virtual void RefuseConnection(const SystemAddress& address, uint8_t notice = NoFreeIncomingConnections) = 0;
    void SetIncomingPassword(const char* data, int length);
    // Copies at most *length bytes into data (when given) and sets *length to the full length.
    void GetIncomingPassword(char* data, int* length) const;
    void InitializeSecurity() { m_Security = true; }
    void DisableSecurity() { m_Security = false; }
    bool IsSecurityOn() const { return m_Security; }
    void SetOccasionalPing(bool on) { m_OccasionalPing = on; }
    NetGuid GetMyGUID() const { return m_Guid; }

    void RegisterRpc(const std::string& name, RpcHandler handler);
    void UnregisterRpc(const std::string& name);
    bool Rpc(const std::string& name, const BitStream& parameters, PacketPriority priority,
             PacketReliability reliability, int channel, const SystemAddress& address, bool broadcast,
             const uint64_t* timestamp);
    // [id][target for 134][timestamp block][call message]; no prefix at all for the unassigned target.
    bool RpcViaProxy(uint8_t proxyId, const SystemAddress& target, const std::string& name,
                     const BitStream& parameters, PacketPriority priority, PacketReliability reliability,
                     int channel, const SystemAddress& address, bool broadcast, const uint64_t* timestamp);
    static void WriteProxyCall(uint8_t proxyId, const SystemAddress& target, const std::string& name,
                               const BitStream& parameters, const uint64_t* timestamp, BitStream& out);
    // The bytes of that frame.
    static size_t ProxyCallBytes(uint8_t proxyId, const SystemAddress& target, const std::string& name,
                                 const BitStream& parameters, const uint64_t* timestamp);
    // Runs a call message handed in by the engine; an error text, or empty when it ran.
    std::string HandleRpcPacket(const uint8_t* data, size_t bitLength, const SystemAddress& sender);

    void AttachPlugin(NetPlugin& plugin);
    void DetachPlugin(NetPlugin& plugin);

    // Frames dropped because they did not read: truncated, oversized or malformed.
    uint64_t GetDroppedFrameCount() const { return m_DroppedFrames.load(); }
    void CountDroppedFrame() { ++m_DroppedFrames; }
    // A packet of the kit's own (a plug-in's notice) for the application's next Receive.
    void PushPacket(const uint8_t* data, size_t size, const SystemAddress& sender, const NetGuid& guid);

    // The ids the kit hands up as its own notices; a peer's frame that starts with one is dropped.
    static bool IsKitNoticeId(uint8_t id);
    // The kit's one way to log a line that a remote system can cause: the first of each kind
    // from `from` is logged, the repeats are counted and told later (LogLimiter). Pass the host
    // alone (port 0) for a line a host can repeat from ever new ports. `makeText()` gives the
    // line (FormatText) and runs only when the line is written.
    template <typename MakeText>
    void LogRemote(const SystemAddress& from, const char* kind, MakeText&& makeText) {
        std::vector<LogLimiter::Line> lines;
        m_RemoteLines.Note(from, kind, 0, GetTime(), lines, makeText);
        WriteRemoteLines(lines);
    }
    // Tells the counts of the address's lines not logged, and forgets them; the host's own
    // entries (port 0) stay, so a host back on a new port is not heard anew.
    void ForgetRemoteLines(const SystemAddress& from);
    // Tells every count not yet told; the back ends call it when they shut down.
    void FlushRemoteLines();

protected:
    // The back-end's send of one application frame; false when refused.
    virtual bool SendFrame(const uint8_t* data, size_t size, PacketReliability reliability, int channel,
                           const SystemAddress& address, bool broadcast) = 0;
    // The next received packet of the back-end, timestamps still on the sender's clock.
    virtual Packet* PopReceived() = 0;
    // Remote clock minus local clock for a connection, to convert received timestamps.
    virtual int64_t RemoteClockOffset(const SystemAddress& address) const = 0;

    bool PasswordMatches(const std::vector<uint8_t>& password) const;
    void NewGuid();
    // Deletes the queued packets from one address, or every one when `from` is null: what a
    // closed link or a shut-down peer had queued is not handed up; keepNotices keeps the kit's
    // own notices of that address.
    static void DropQueued(std::deque<Packet*>& queue, const SystemAddress* from, bool keepNotices = false);
    // A link refused before it joined: its accept and frames not yet read are not handed up, or
    // the reader would take the link for open and read a server it never heard accept it.
    static void DropLinkQueued(std::deque<Packet*>& queue, uint64_t link);

    // An accepted incoming link as the hello rule sees it.
    struct IncomingLink {
        SystemAddress address;
        uint64_t acceptOrder = 0;
        // Sent the join message (or, without the join rule, anything at all): it does not give way.
        bool joining = false;
        // The application has read that join: a player's place. Joins still queued (a paused
        // queue) are not players yet, so that one count of players, the application's, decides.
        bool joined = false;
    };
    // The join rule for a hello from `host`: fills `close` with the links that must give way
    // (logged once per host and kind), and is false when the hello must be refused. `systems`
    // counts the connected incoming systems against `maxSystems`. Nothing gives way while there
    // is room, so several players behind one address all join; when room is needed, a host past
    // the per-host cap gives way first.
    bool AdmitHello(const std::vector<IncomingLink>& links, uint32_t host, unsigned systems, unsigned maxSystems,
                    std::vector<SystemAddress>& close);
    // Whether a frame marks its link as joining.
    bool IsJoinFrame(const uint8_t* data, size_t size) const;

    // Settings the application changes while a kit thread reads them.
    std::atomic<unsigned> m_MaxIncoming{0};
    std::atomic<size_t> m_MaxFrameBytes{SIZE_MAX};
    std::atomic<unsigned> m_MaxIdlePerHost{0};
    std::atomic<unsigned> m_UnjoinedPlaces{0};
    std::atomic<uint8_t> m_JoinMessageId{0};
    std::atomic<bool> m_Security{false};
    std::atomic<bool> m_OccasionalPing{false};
    NetGuid m_Guid;

private:
    bool DispatchRpc(const RpcMessage& message, const SystemAddress& sender, const NetGuid& senderGuid,
                     std::string& error);

    mutable std::mutex m_PasswordMutex;
    std::vector<uint8_t> m_Password;
    std::map<std::string, RpcHandler> m_Rpcs;
    std::vector<NetPlugin*> m_Plugins;
    std::vector<Packet*> m_Pushed;
    std::atomic<uint64_t> m_DroppedFrames{0};
    static void WriteRemoteLines(const std::vector<LogLimiter::Line>& lines);
    LogLimiter m_RemoteLines;
};

}  // namespace NetKit
