#include "Runtime/Network/ProxyMessages.h"

#include "Runtime/Network/NetworkEnums.h"

#include "External/netkit/KitFrames.h"

namespace {

constexpr uint32_t kProxyRequestVersion = 1;
constexpr uint32_t kMaxProxyPasswordLength = 255;

bool ReadId(NetKit::BitStream& in, uint8_t expected) {
    uint8_t id = 0;
    return in.ReadU8(id) && id == expected;
}

}  // namespace

bool ReadProxyDelivery(const uint8_t* data, size_t size, ProxyDelivery& delivery) {
    if (data == nullptr || size <= kProxyDeliveryMessageOffset) {
        return false;
    }
    NetKit::BitStream in(data, size * 8);
    if (!ReadId(in, NetMsg::ProxyDelivery) || !NetKit::ReadAddress(in, delivery.client)) {
        return false;
    }
    delivery.messageOffset = kProxyDeliveryMessageOffset;
    delivery.idOffset = kProxyDeliveryMessageOffset;
    if (data[kProxyDeliveryMessageOffset] == NetKit::Timestamp) {
        delivery.idOffset += kTimestampBlockSize;
    }
    if (delivery.idOffset >= size) {
        return false;
    }
    delivery.id = data[delivery.idOffset];
    return true;
}

bool ReadProxyServerHello(const uint8_t* data, size_t size, uint32_t& version, uint16_t& relayPort) {
    NetKit::BitStream in(data, size * 8);
    return ReadId(in, NetMsg::ProxyServerHello) && in.ReadU32(version) && in.ReadU16(relayPort);
}

void WriteProxyServerInit(NetKit::BitStream& out) {
    out.WriteU8(NetMsg::ProxyServerHello);
    out.WriteU32(kProxyRequestVersion);
}

void WriteProxyClientInit(const NetKit::SystemAddress& server, const std::string& password, bool useNat,
                          NetKit::BitStream& out) {
    out.WriteU8(NetMsg::ProxyClientHello);
    out.WriteU32(kProxyRequestVersion);
    NetKit::WriteAddress(server, out);
    out.WriteBit(!password.empty());
    if (!password.empty()) {
        out.WriteU32(static_cast<uint32_t>(password.size()));
        out.WriteBytes(password.data(), password.size());
    }
    out.WriteBit(useNat);
    out.WriteU32(kProxyRequestVersion);
}

bool ReadProxyClientInit(const uint8_t* data, size_t size, NetKit::SystemAddress& server, std::string& password,
                         bool& useNat) {
    NetKit::BitStream in(data, size * 8);
    uint32_t version = 0;
    bool hasPassword = false;
    if (!ReadId(in, NetMsg::ProxyClientHello) || !in.ReadU32(version) || !NetKit::ReadAddress(in, server) ||
        !in.ReadBit(hasPassword)) {
        return false;
    }
    password.clear();
    if (hasPassword) {
        uint32_t length = 0;
        if (!in.ReadU32(length) || length > kMaxProxyPasswordLength || length > in.GetNumberOfUnreadBits() / 8) {
            return false;
        }
        password.resize(length);
        if (!in.ReadBytes(&password[0], length)) {
            return false;
        }
    }
    uint32_t trailer = 0;
    return in.ReadBit(useNat) && in.ReadU32(trailer);
}

void WriteTesterProbe(uint32_t port, NetKit::BitStream& out) {
    out.WriteU8(NetMsg::TesterProbe);
    out.WriteU32(port);
}

bool ReadTesterProbe(const uint8_t* data, size_t size, uint32_t& port) {
    NetKit::BitStream in(data, size * 8);
    return ReadId(in, NetMsg::TesterProbe) && in.ReadU32(port) && port <= 0xFFFF;
}
