#pragma once

// The punch-through client: asks a facilitator that both sides are connected to for a
// translation to a GUID. The facilitator tells each side the other's address; each pings it
// without a connection, and the first answer becomes 74 (byte 1: this side initiated) from
// the other side's address. The facilitator answers 69 with the GUID when the target is
// not connected to it. A side whose pings stay unanswered gets 73 (one bit: this side initiated).
// Instructions and 69 are taken only from a facilitator: a system asked by OpenNAT; a target,
// which never asked, takes instructions that it does not initiate from a system it connected to.

#include "External/netkit/NetPeer.h"
#include "External/netkit/NetPlugin.h"

#include <map>
#include <set>

namespace NetKit {

struct PunchthroughInstruction {
    NetGuid guid;
    SystemAddress address;
    bool initiator = false;
};

class PunchthroughClient final : public NetPlugin {
public:
    bool OpenNAT(const NetGuid& target, const SystemAddress& facilitator);
    bool OnReceive(Packet& packet) override;
    void Update() override;

    static constexpr unsigned kPingAttempts = 5;
    static constexpr uint64_t kPingIntervalMs = 200;

    static void WriteRequest(const NetGuid& target, BitStream& out);
    static bool ReadRequest(const uint8_t* data, size_t size, NetGuid& target);
    static void WriteInstruction(const PunchthroughInstruction& instruction, BitStream& out);
    static bool ReadInstruction(const uint8_t* data, size_t size, PunchthroughInstruction& instruction);

private:
    struct Punch {
        PunchthroughInstruction instruction;
        unsigned attempts = 0;
        uint64_t nextPing = 0;
    };

    bool FromFacilitator(const Packet& packet, bool initiator) const;

    std::map<SystemAddress, Punch> m_Punching;
    std::set<SystemAddress> m_Facilitators;
};

}  // namespace NetKit
