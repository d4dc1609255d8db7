/*
 * Moves datagrams between in-memory peers on a stepped millisecond clock. Transmit rolls the loss,
 * Schedule stamps the arrival time and a running order number, and Step later hands due datagrams
 * to the peer bound at the target address, then runs the peers' timers. Random draws and the clock
 * come from this object alone, so the same calls with the same seed replay the same run.
 */
#include "External/netkit/Memory/MemoryNetwork.h"

#include "External/netkit/Memory/MemoryPeer.h"

#include <algorithm>

namespace NetKit {

// Xorshift maps zero to zero, so a zero seed would make every draw zero; it is replaced by 1.
MemoryNetwork::MemoryNetwork(uint32_t seed) : m_Random(seed == 0 ? 1 : seed) {}

MemoryNetwork::~MemoryNetwork() = default;

std::unique_ptr<MemoryPeer> MemoryNetwork::CreatePeer(const std::string& hostAddress) {
    SystemAddress host;
    if (!host.FromString(hostAddress)) {
        LogOwnKitError("memory network: \"%s\" is no IPv4 address; using 10.0.0.1", hostAddress.c_str());
        host.FromString("10.0.0.1");
    }
    auto peer = std::make_unique<MemoryPeer>(*this, host.binaryAddress);
    // The caller owns the peer; this raw pointer is taken out by Forget, which the peer's
    // destructor calls.
    m_Peers.push_back(peer.get());
    return peer;
}

uint32_t MemoryNetwork::NextRandom() {
    // xorshift32: the same seed gives the same losses and delays on every run.
    m_Random ^= m_Random << 13;
    m_Random ^= m_Random >> 17;
    m_Random ^= m_Random << 5;
    return m_Random;
}

bool MemoryNetwork::Bind(MemoryPeer& peer, uint32_t binaryAddress, uint16_t port, SystemAddress& bound) {
    SystemAddress address;
    address.binaryAddress = binaryAddress;
    // Port 0 asks for a free one, counted up from 50000 past those already bound on this host. A
    // port asked for by number fails when taken and leaves `bound` untouched.
    if (port == 0) {
        do {
            address.port = m_NextPort++;
        } while (m_Bound.count(address) != 0);
    } else {
        address.port = port;
        if (m_Bound.count(address) != 0) {
            return false;
        }
    }
    m_Bound[address] = &peer;
    bound = address;
    return true;
}

void MemoryNetwork::Unbind(MemoryPeer& peer) {
    for (auto it = m_Bound.begin(); it != m_Bound.end();) {
        it = it->second == &peer ? m_Bound.erase(it) : std::next(it);
    }
}

void MemoryNetwork::Forget(MemoryPeer& peer) {
    Unbind(peer);
    m_Peers.erase(std::remove(m_Peers.begin(), m_Peers.end(), &peer), m_Peers.end());
}

MemoryPeer* MemoryNetwork::Find(const SystemAddress& address) const {
    const auto found = m_Bound.find(address);
    return found == m_Bound.end() ? nullptr : found->second;
}

void MemoryNetwork::Schedule(MemoryDatagram datagram, uint64_t earliest) {
    // With a delay of 1, a jitter of 5 and an earliest of 1000, this lands between 1001 and 1006.
    datagram.deliverAt = earliest + m_DelayMs + (m_JitterMs > 0 ? NextRandom() % (m_JitterMs + 1) : 0);
    datagram.order = m_NextOrder++;
    m_InFlight.push_back(std::move(datagram));
}

void MemoryNetwork::Transmit(MemoryDatagram datagram) {
    const bool resent = datagram.kind == MemoryDatagram::Control || datagram.kind == MemoryDatagram::Disconnect ||
                        (datagram.kind == MemoryDatagram::Data && datagram.reliability != UnreliableSequenced);
    uint64_t sendAt = m_Now;
    ++m_Transmissions;
    // A lost reliable transmission costs the sender's resend interval, then rolls again.
    while (m_LossPercent > 0 && NextRandom() % 100 < m_LossPercent) {
        // At 100 percent loss a resend would never get through, so the loop has to end here.
        if (!resent || m_LossPercent >= 100) {
            return;
        }
        // Two losses in a row at time 1000 send it at 1200 and count three transmissions.
        sendAt += kResendMs;
        ++m_Transmissions;
    }
    Schedule(std::move(datagram), sendAt);
}

void MemoryNetwork::Step(uint64_t milliseconds) {
    for (uint64_t i = 0; i < milliseconds; ++i) {
        ++m_Now;
        // Due datagrams leave m_InFlight first, because Deliver may Transmit a reply, and that
        // push_back would invalidate the iterators.
        std::vector<MemoryDatagram> due;
        for (auto it = m_InFlight.begin(); it != m_InFlight.end();) {
            if (it->deliverAt <= m_Now) {
                due.push_back(std::move(*it));
                it = m_InFlight.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(due.begin(), due.end(), [](const MemoryDatagram& a, const MemoryDatagram& b) {
            return a.deliverAt != b.deliverAt ? a.deliverAt < b.deliverAt : a.order < b.order;
        });
        for (const MemoryDatagram& datagram : due) {
            if (MemoryPeer* peer = Find(datagram.to)) {
                peer->Deliver(datagram);
            }
        }
        const std::vector<MemoryPeer*> peers = m_Peers;
        for (MemoryPeer* peer : peers) {
            peer->Tick(m_Now);
        }
    }
}

void MemoryNetwork::InjectPacket(MemoryPeer& peer, const uint8_t* data, size_t size, const SystemAddress& sender) {
    peer.QueuePacket(data, size, sender, true);
}

void MemoryNetwork::Kill(MemoryPeer& peer) { peer.Kill(); }

}  // namespace NetKit
