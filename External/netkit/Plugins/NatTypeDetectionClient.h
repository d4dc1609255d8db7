#pragma once

// The NAT type detection client: asks a connected NAT type server which kind of address
// translation this peer is behind. The answer, 108 with the type byte, reaches the application.

#include "External/netkit/NetPeer.h"
#include "External/netkit/NetPlugin.h"

namespace NetKit {

class NatTypeDetectionClient final : public NetPlugin {
public:
    bool DetectNATType(const SystemAddress& server);
    bool OnReceive(Packet&) override { return false; }

    static bool IsRequest(const uint8_t* data, size_t size) { return size == 1 && data[0] == FrameNatTypeRequest; }
};

}  // namespace NetKit
