#pragma once

// A kit peer on a MemoryNetwork: the same connect, refusal and reliability behaviour as the
// ENet peer, driven by the network's stepped clock.

#include "External/netkit/NetPeer.h"
#include "External/netkit/Memory/MemoryNetwork.h"

#include <deque>
#include <map>

namespace NetKit {

class MemoryPeer final : public NetPeer {
public:
    static constexpr uint64_t kLostAfterMs = 5000;

    MemoryPeer(MemoryNetwork& network, uint32_t hostAddress);
    ~MemoryPeer() override;

    bool Startup(unsigned maxSystems, int threadSleepMs, uint16_t localPort) override;
    void Shutdown(unsigned blockMs) override;
    bool IsActive() const override { return m_Active; }
    bool Connect(const std::string& host, uint16_t port, const char* password, int passwordLength,
                 unsigned attempts = 12, unsigned intervalMs = 500) override;
    bool IsConnected(const SystemAddress& address) const override;
    void CloseConnection(const SystemAddress& address, bool notify) override;
    void RefuseConnection(const SystemAddress& address, uint8_t notice = NoFreeIncomingConnections) override;
    bool Ping(const std::string& host, uint16_t port) override;
    int GetAveragePing(const SystemAddress& address) const override;
    SystemAddress GetInternalID() const override { return m_Address; }
    SystemAddress GetExternalID(const SystemAddress& target) const override;
    NetGuid GetGuidFromSystemAddress(const SystemAddress& address) const override;
    bool IsConnectedOut(const SystemAddress& address) const override;
    uint64_t GetTime() const override { return m_Network.Now(); }

    // For the network.
    void Deliver(const MemoryDatagram& datagram);
    void Tick(uint64_t now);
    // notice: the kit's own word (a notice, a pong, a test's injected packet), not a peer's frame.
    void QueuePacket(const uint8_t* data, size_t size, const SystemAddress& sender, bool notice, uint64_t link = 0);
    void Kill();
    uint32_t HostAddress() const { return m_HostAddress; }

protected:
    bool SendFrame(const uint8_t* data, size_t size, PacketReliability reliability, int channel,
                   const SystemAddress& address, bool broadcast) override;
    Packet* PopReceived() override;
    int64_t RemoteClockOffset(const SystemAddress&) const override { return 0; }

private:
    struct Connection {
        NetGuid guid;
        // This connection's own serial, told apart from an earlier one to the same address.
        uint64_t serial = 0;
        bool incoming = false;
        uint64_t lastHeard = 0;
        uint32_t nextOrderedOut = 0;
        uint32_t nextOrderedIn = 0;
        uint32_t unreliableOut = 0;
        uint32_t lastUnreliableIn = 0;
        bool anyUnreliableIn = false;
        std::map<uint32_t, std::vector<uint8_t>> held;
        // An incoming connection's place in the order of accepts, and whether it sent the join.
        uint64_t acceptOrder = 0;
        bool joining = false;
        // The application has read the join.
        bool joined = false;
    };
    struct PendingConnect {
        unsigned attemptsLeft = 0;
        unsigned intervalMs = 0;
        uint64_t nextAttempt = 0;
        std::vector<uint8_t> password;
    };

    void SendControl(const SystemAddress& to, const BitStream& frame);
    void Refuse(const SystemAddress& to, uint8_t notice);
    void CloseGivenWay(const SystemAddress& closed);
    void QueueNotice(uint8_t notice, const SystemAddress& sender, uint64_t link = 0);
    void ReceiveControl(const MemoryDatagram& datagram);
    void ReceiveHello(const MemoryDatagram& datagram);
    void ReceiveData(const MemoryDatagram& datagram, Connection& connection);
    void SendOne(const SystemAddress& to, Connection& connection, const uint8_t* data, size_t size,
                 PacketReliability reliability, int channel);

    MemoryNetwork& m_Network;
    uint32_t m_HostAddress;
    bool m_Active = false;
    unsigned m_MaxSystems = 0;
    SystemAddress m_Address;
    std::map<SystemAddress, Connection> m_Connections;
    std::map<SystemAddress, PendingConnect> m_Pending;
    uint64_t m_Accepts = 0;
    uint64_t m_LinkSerials = 0;
    std::deque<Packet*> m_Received;
};

}  // namespace NetKit
