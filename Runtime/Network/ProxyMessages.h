#pragma once

// The relay proxy's wire (132 to 136) and the connection tester's probe (253). Readers check
// every length against the packet and read nothing past it.

#include "External/netkit/BitStream.h"
#include "External/netkit/NetTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// 135: the client's address, then the client's whole message.
struct ProxyDelivery {
    NetKit::SystemAddress client;
    // Where the client's message starts (byte 7), and where its id sits: byte 7, or 16 after
    // a timestamp block.
    size_t messageOffset = 0;
    size_t idOffset = 0;
    uint8_t id = 0;
};

enum { kProxyDeliveryMessageOffset = 7, kTimestampBlockSize = 9 };

bool ReadProxyDelivery(const uint8_t* data, size_t size, ProxyDelivery& delivery);

// The proxy's 136: its version and the relay port (0 when none was free).
bool ReadProxyServerHello(const uint8_t* data, size_t size, uint32_t& version, uint16_t& relayPort);
void WriteProxyServerInit(NetKit::BitStream& out);
void WriteProxyClientInit(const NetKit::SystemAddress& server, const std::string& password, bool useNat,
                          NetKit::BitStream& out);
// 132 as the proxy reads it.
bool ReadProxyClientInit(const uint8_t* data, size_t size, NetKit::SystemAddress& server, std::string& password,
                         bool& useNat);

void WriteTesterProbe(uint32_t port, NetKit::BitStream& out);
bool ReadTesterProbe(const uint8_t* data, size_t size, uint32_t& port);
