#pragma once

// The kit's entry points: peers over ENet, time, sleep and host-name lookup.

#include "External/netkit/NetPeer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace NetKit {

std::unique_ptr<NetPeer> CreatePeer();
// A peer whose packets may be larger than the default bound of 1 MiB.
std::unique_ptr<NetPeer> CreatePeer(size_t maxPacketBytes);

// Monotonic milliseconds since an arbitrary start.
uint64_t GetTime();
// Sleep(0) yields the thread.
void Sleep(unsigned milliseconds);
// The dotted IPv4 address of a host name, or empty when it does not resolve.
std::string LookupHostAddress(const std::string& hostName);

}  // namespace NetKit
