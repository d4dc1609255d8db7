#pragma once

// A deterministic network in memory for the kit's tests: virtual addresses, a stepped clock,
// and controls for loss, delay and reordering. Nothing runs unless Step is called.

#include "External/netkit/NetTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NetKit {

class MemoryPeer;

struct MemoryDatagram {
    enum Kind : uint8_t { Control, Data, Disconnect, Ping, Pong };
    Kind kind = Data;
    SystemAddress from;
    SystemAddress to;
    PacketReliability reliability = ReliableOrdered;
    int channel = 0;
    uint32_t sequence = 0;
    std::vector<uint8_t> bytes;
    uint64_t deliverAt = 0;
    uint64_t order = 0;
};

class MemoryNetwork {
public:
    static constexpr unsigned kResendMs = 100;

    explicit MemoryNetwork(uint32_t seed = 1);
    ~MemoryNetwork();
    MemoryNetwork(const MemoryNetwork&) = delete;
    MemoryNetwork& operator=(const MemoryNetwork&) = delete;

    // A peer on the host of the given dotted address; the network outlives its peers.
    std::unique_ptr<MemoryPeer> CreatePeer(const std::string& hostAddress = "10.0.0.1");

    uint64_t Now() const { return m_Now; }
    // Advances the clock a millisecond at a time, delivering what is due and running the peers' timers.
    void Step(uint64_t milliseconds);

    // Percentage of transmissions lost; a lost reliable one is sent again after kResendMs.
    void SetLoss(unsigned percent) { m_LossPercent = percent > 100 ? 100 : percent; }
    void SetDelay(unsigned milliseconds) { m_DelayMs = milliseconds; }
    // Each transmission is held up to this many extra milliseconds, which reorders them.
    void SetReorder(unsigned jitterMilliseconds) { m_JitterMs = jitterMilliseconds; }
    unsigned GetDelay() const { return m_DelayMs; }

    // Hands a packet of any bytes to a peer as if the kit had received it from the sender; it
    // counts as the kit's own word, so tests can stand in for notices too.
    void InjectPacket(MemoryPeer& peer, const uint8_t* data, size_t size, const SystemAddress& sender);
    // The peer's host vanishes without a word, as a crashed program does.
    void Kill(MemoryPeer& peer);

    // For the peers.
    bool Bind(MemoryPeer& peer, uint32_t binaryAddress, uint16_t port, SystemAddress& bound);
    void Unbind(MemoryPeer& peer);
    void Forget(MemoryPeer& peer);
    void Transmit(MemoryDatagram datagram);
    MemoryPeer* Find(const SystemAddress& address) const;
    uint64_t TransmissionCount() const { return m_Transmissions; }

private:
    uint32_t NextRandom();
    void Schedule(MemoryDatagram datagram, uint64_t earliest);

    uint64_t m_Now = 1000;
    uint64_t m_NextOrder = 0;
    uint64_t m_Transmissions = 0;
    uint32_t m_Random;
    unsigned m_LossPercent = 0;
    unsigned m_DelayMs = 1;
    unsigned m_JitterMs = 0;
    uint16_t m_NextPort = 50000;
    std::map<SystemAddress, MemoryPeer*> m_Bound;
    std::vector<MemoryPeer*> m_Peers;
    std::vector<MemoryDatagram> m_InFlight;
};

}  // namespace NetKit
