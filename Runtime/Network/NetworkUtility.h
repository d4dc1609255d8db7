#pragma once

// This machine's IPv4 addresses as the multiplayer layer publishes and tests them.

#include "Runtime/Network/NetworkSockets.h"

#include <cstdint>
#include <string>

enum {
    kLocalAddressSlots = 10,
    kLocalAddressSlotSize = 16,
    kLocalAddressBufferSize = kLocalAddressSlots * kLocalAddressSlotSize,
};

// Where GetLocalIP points its route probe; nothing is ever sent there.
extern const char* const kDefaultRouteProbeAddress;

// Fills a zero-filled buffer of kLocalAddressBufferSize bytes with one dotted address per
// 16-byte slot, loopback left out, and returns how many it holds.
int GetLocalIPAddresses(char* buffer, NetworkSockets& sockets = NetworkSockets::System());

// The address of the interface that routes towards the probe address, "0.0.0.0" when none.
std::string GetLocalIP(const char* probeAddress = kDefaultRouteProbeAddress,
                       NetworkSockets& sockets = NetworkSockets::System());

// The address in network byte order.
bool IsPublicAddress(uint32_t address);
// True when any local address is public.
bool HavePublicAddress(NetworkSockets& sockets = NetworkSockets::System());

int GetInternetReachability();
