/*
 * Creates peers that run over ENet, and provides a millisecond clock, a sleep and an IPv4 name
 * lookup as free functions.
 */
#include "External/netkit/NetKit.h"

#include "External/netkit/Enet/EnetPeer.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace NetKit {

std::unique_ptr<NetPeer> CreatePeer() { return std::make_unique<EnetPeer>(); }

std::unique_ptr<NetPeer> CreatePeer(size_t maxPacketBytes) {
    return std::make_unique<EnetPeer>(EnetPeer::kHelloTimeoutMs, maxPacketBytes);
}

uint64_t GetTime() {
    // The first call fixes the start and so returns about 0. steady_clock keeps later results from
    // stepping back when the system time is set.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

void Sleep(unsigned milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string LookupHostAddress(const std::string& hostName) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (hostName.empty() || getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return {};
    }
    char text[INET_ADDRSTRLEN] = {};
    // The hints ask for AF_INET alone, so the cast to sockaddr_in holds. Only the first result is
    // used, copied into text before the list is freed.
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text));
    freeaddrinfo(found);
    return text;
}

}  // namespace NetKit
