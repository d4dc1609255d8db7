/*
 * Answers a NAT type client from the test's side: each call to Process drains the packets waiting
 * on the peer and replies from the configured values. A type request gets the set NAT type back,
 * while a probe goes on to AnswerProbe, which connects back or reports the port as blocked.
 */
#include "TestSupport/FakeNatTypeServer.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/Plugins/NatTypeDetectionClient.h"

using namespace NetKit;

namespace {

constexpr uint8_t kTesterProbe = 253;
constexpr uint8_t kTesterPortBlocked = 254;

}  // namespace

void FakeNatTypeServer::Process() {
    while (Packet* packet = m_Peer.Receive()) {
        // The request check comes first, so a packet that passes it is never read as a probe.
        // Packets that match neither test are dropped without a reply.
        if (NatTypeDetectionClient::IsRequest(packet->data, packet->length)) {
            const uint8_t reply[2] = {NatTypeDetectionResult, m_NatType};
            m_Peer.Send(reply, sizeof(reply), HighPriority, ReliableOrdered, 0, packet->systemAddress, false);
        } else if (packet->length > 0 && packet->data[0] == kTesterProbe) {
            AnswerProbe(*packet);
        }
        // Freed after the handlers, because AnswerProbe still reads the packet's data and address
        // by reference.
        m_Peer.DeallocatePacket(packet);
    }
}

void FakeNatTypeServer::AnswerProbe(const Packet& packet) {
    BitStream in(packet.data, packet.bitSize);
    uint32_t port = 0;
    // The first 8 bits are the message id that Process has already matched. A short packet, port 0
    // or a port such as 70000 ends here with no answer, and the last probed port keeps its value.
    // Past this check the cast to 16 bits loses nothing.
    if (!in.IgnoreBits(8) || !in.ReadU32(port) || port == 0 || port > 0xFFFF) {
        return;
    }
    // Recorded before the reachability choice, so a probe answered as blocked is noted too.
    m_LastProbedPort = port;
    if (m_PortReachable) {
        m_Peer.Connect(packet.systemAddress.ToString(false), static_cast<uint16_t>(port), nullptr, 0);
        return;
    }
    const uint8_t blocked = kTesterPortBlocked;
    m_Peer.Send(&blocked, 1, HighPriority, ReliableOrdered, 0, packet.systemAddress, false);
}
