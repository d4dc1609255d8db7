/*
 * Introduces two connections of one peer to each other. Process empties the receive queue:
 * connects and disconnects keep m_Connected up to date, and a punch-through request looks its
 * target up there, which ends in a refusal to the requester or an instruction to both sides.
 */
#include "TestSupport/FakeNatFacilitator.h"

#include "External/netkit/Plugins/PunchthroughClient.h"

#include <algorithm>

using namespace NetKit;

void FakeNatFacilitator::Process() {
    while (Packet* packet = m_Peer.Receive()) {
        // An empty packet has no first byte to read, so it counts as id 0.
        const uint8_t id = packet->length > 0 ? packet->data[0] : 0;
        if (id == NewIncomingConnection) {
            m_Connected[packet->systemAddress] = packet->guid;
        } else if (id == DisconnectionNotification || id == ConnectionLost) {
            m_Connected.erase(packet->systemAddress);
        } else if (id == FramePunchthroughRequest) {
            NetGuid target;
            if (PunchthroughClient::ReadRequest(packet->data, packet->length, target)) {
                const SystemAddress requester = packet->systemAddress;
                // The map is keyed by address, so finding a GUID takes a search through its
                // values.
                const auto found = std::find_if(m_Connected.begin(), m_Connected.end(),
                                                [&](const auto& entry) { return entry.second == target; });
                if (found == m_Connected.end()) {
                    BitStream reply;
                    reply.WriteU8(NatTargetNotConnected);
                    reply.WriteU64(target.g);
                    m_Peer.Send(reply, HighPriority, ReliableOrdered, 0, requester, false);
                } else {
                    BitStream toRequester;
                    PunchthroughClient::WriteInstruction({target, found->first, true}, toRequester);
                    m_Peer.Send(toRequester, HighPriority, ReliableOrdered, 0, requester, false);
                    BitStream toTarget;
                    // The mirror image of the first instruction: the requester's GUID and address,
                    // with false where the requester was sent true.
                    PunchthroughClient::WriteInstruction({m_Connected[requester], requester, false}, toTarget);
                    m_Peer.Send(toTarget, HighPriority, ReliableOrdered, 0, found->first, false);
                }
            }
        }
        m_Peer.DeallocatePacket(packet);
    }
}
