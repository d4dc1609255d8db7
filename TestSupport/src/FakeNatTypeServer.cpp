#include "TestSupport/FakeNatTypeServer.h"

#include "External/netkit/Plugins/NatTypeDetectionClient.h"

using namespace NetKit;

void FakeNatTypeServer::Process() {
    while (Packet* packet = m_Peer.Receive()) {
        if (NatTypeDetectionClient::IsRequest(packet->data, packet->length)) {
            const uint8_t reply[2] = {NatTypeDetectionResult, m_NatType};
            m_Peer.Send(reply, sizeof(reply), HighPriority, ReliableOrdered, 0, packet->systemAddress, false);
        }
        m_Peer.DeallocatePacket(packet);
    }
}
