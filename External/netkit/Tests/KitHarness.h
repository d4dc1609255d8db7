#pragma once

// Runs one test body on either back-end: the in-memory kit steps its clock, the ENet kit
// waits on the loopback interface for real.

#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"
#include "External/netkit/NetKit.h"

#include <memory>
#include <vector>

namespace NetKitTest {

struct Received {
    uint8_t id = 0;
    std::vector<uint8_t> bytes;
    NetKit::SystemAddress sender;
    NetKit::NetGuid guid;
};

class MemoryKit {
public:
    static constexpr bool kIsMemory = true;
    std::unique_ptr<NetKit::NetPeer> NewPeer() { return m_Network.CreatePeer("127.0.0.1"); }
    void Advance(unsigned milliseconds) { m_Network.Step(milliseconds); }
    void Kill(NetKit::NetPeer& peer) { m_Network.Kill(static_cast<NetKit::MemoryPeer&>(peer)); }
    NetKit::MemoryNetwork& Network() { return m_Network; }

private:
    NetKit::MemoryNetwork m_Network{7};
};

class EnetKit {
public:
    static constexpr bool kIsMemory = false;
    std::unique_ptr<NetKit::NetPeer> NewPeer() { return NetKit::CreatePeer(); }
    void Advance(unsigned milliseconds) { NetKit::Sleep(milliseconds); }
    // A host that stops without a word: its connections are reset, not closed.
    void Kill(NetKit::NetPeer& peer) { peer.Shutdown(0); }
};

// Drains peer and waits, in steps of 5 ms of kit time up to budgetMs, for a packet with the id.
// Every packet drained on the way is appended to log.
template <typename Kit>
bool WaitFor(Kit& kit, NetKit::NetPeer& peer, uint8_t id, unsigned budgetMs, std::vector<Received>& log,
             Received* found = nullptr) {
    for (unsigned waited = 0;; waited += 5) {
        while (NetKit::Packet* packet = peer.Receive()) {
            Received entry;
            entry.id = packet->length > 0 ? packet->data[0] : 0;
            entry.bytes.assign(packet->data, packet->data + packet->length);
            entry.sender = packet->systemAddress;
            entry.guid = packet->guid;
            peer.DeallocatePacket(packet);
            log.push_back(entry);
            if (entry.id == id) {
                if (found != nullptr) {
                    *found = entry;
                }
                return true;
            }
        }
        if (waited >= budgetMs) {
            return false;
        }
        kit.Advance(5);
    }
}

inline uint16_t PortOf(const NetKit::NetPeer& peer) { return peer.GetInternalID().port; }

}  // namespace NetKitTest
