#include "External/netkit/Plugins/NatTypeDetectionClient.h"

namespace NetKit {

bool NatTypeDetectionClient::DetectNATType(const SystemAddress& server) {
    if (m_Peer == nullptr) {
        LogOwnKitError("NAT type detection client used while attached to no peer");
        return false;
    }
    const uint8_t request = FrameNatTypeRequest;
    return m_Peer->Send(&request, 1, HighPriority, ReliableOrdered, 0, server, false);
}

}  // namespace NetKit
