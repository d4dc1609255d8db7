/*
 * Finds this machine's IPv4 addresses in two ways: by listing the interfaces, and by asking the
 * system which local address it would use towards a probe address. GetLocalIP prefers the second
 * and falls back to the first entry of the list. HavePublicAddress runs the listed addresses
 * through IsPublicAddress. System calls go through the NetworkSockets passed in.
 */
#include "Runtime/Network/NetworkUtility.h"

#include "Runtime/Utilities/LogAssert.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

const char* const kDefaultRouteProbeAddress = "198.51.100.1";

namespace {

// Reads errno, so it has to come straight after the failed call, before another can overwrite it.
void PrintSystemError(const char* message) {
    std::fprintf(stderr, "%s: %s\n", message, std::strerror(errno));
}

// A descriptor closed on every way out.
class ScopedSocket {
public:
    // Takes over the descriptor, but the sockets object is borrowed and must outlive this one. A
    // negative descriptor from a failed open is accepted and never closed.
    ScopedSocket(NetworkSockets& sockets, int socket) : m_Sockets(sockets), m_Socket(socket) {}
    ~ScopedSocket() {
        if (m_Socket >= 0) {
            m_Sockets.Close(m_Socket);
        }
    }
    ScopedSocket(const ScopedSocket&) = delete;
    ScopedSocket& operator=(const ScopedSocket&) = delete;
    int Get() const { return m_Socket; }

private:
    NetworkSockets& m_Sockets;
    int m_Socket;
};

std::string FirstLocalAddress(NetworkSockets& sockets) {
    char buffer[kLocalAddressBufferSize];
    if (GetLocalIPAddresses(buffer, sockets) > 0) {
        return std::string(buffer, strnlen(buffer, kLocalAddressSlotSize));
    }
    return "0.0.0.0";
}

// Both ends belong to the range. The comparison needs host order: on a little-endian machine the
// bytes 10, 0, 0, 1 load as 0x0100000A, and swapping gives 0x0A000001, which sorts by the first
// octet.
bool InRange(uint32_t hostOrder, const char* first, const char* last) {
    in_addr low{};
    in_addr high{};
    inet_pton(AF_INET, first, &low);
    inet_pton(AF_INET, last, &high);
    return hostOrder >= ntohl(low.s_addr) && hostOrder <= ntohl(high.s_addr);
}

}  // namespace

int GetLocalIPAddresses(char* buffer, NetworkSockets& sockets) {
    std::memset(buffer, 0, kLocalAddressBufferSize);
    std::vector<InterfaceAddress> interfaces;
    if (!sockets.ListInterfaces(interfaces)) {
        PrintSystemError("Error getting interface addresses");
        return 0;
    }
    int count = 0;
    for (const InterfaceAddress& entry : interfaces) {
        if (count >= kLocalAddressSlots) {
            break;
        }
        if (!entry.up || !entry.hasIPv4) {
            continue;
        }
        // count grows for kept addresses alone, so the list has no gaps: with three kept, the next
        // goes to byte 48. A rejected one is wiped and its slot used again. The longest dotted
        // address is 15 characters, which leaves room for the terminator.
        char* slot = buffer + count * kLocalAddressSlotSize;
        if (inet_ntop(AF_INET, &entry.address, slot, kLocalAddressSlotSize) == nullptr) {
            ConsolePrintf("%s: inet_ntop failed!\n", entry.name.c_str());
            std::memset(slot, 0, kLocalAddressSlotSize);
            continue;
        }
        if (std::strcmp(slot, "127.0.0.1") == 0) {
            std::memset(slot, 0, kLocalAddressSlotSize);
            continue;
        }
        ++count;
    }
    return count;
}

std::string GetLocalIP(const char* probeAddress, NetworkSockets& sockets) {
    ScopedSocket udp(sockets, sockets.OpenUdpSocket());
    if (udp.Get() < 0) {
        PrintSystemError("GetLocalIP: Error setting socket");
        return "0.0.0.0";
    }
    // Connecting a UDP socket sends no packet. It makes the system choose a route and bind the
    // matching local address, which GetSocketName then reads back.
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(80);
    if (inet_pton(AF_INET, probeAddress != nullptr ? probeAddress : "", &target.sin_addr) != 1 ||
        sockets.Connect(udp.Get(), target) != 0) {
        PrintSystemError("GetLocalIP: Error during connect");
        return FirstLocalAddress(sockets);
    }
    sockaddr_in own{};
    if (sockets.GetSocketName(udp.Get(), own) != 0) {
        PrintSystemError("GetLocalIP: Error using getsockname");
        return FirstLocalAddress(sockets);
    }
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &own.sin_addr, text, sizeof(text)) == nullptr) {
        return "0.0.0.0";
    }
    return text;
}

bool IsPublicAddress(uint32_t address) {
    const uint32_t hostOrder = ntohl(address);
    if (hostOrder == 0x7F000001u) {
        return false;
    }
    return !InRange(hostOrder, "10.0.0.1", "10.255.255.254") && !InRange(hostOrder, "172.16.0.1", "172.31.255.254") &&
           !InRange(hostOrder, "192.168.0.1", "192.168.255.254") &&
           !InRange(hostOrder, "169.254.0.1", "169.254.255.254");
}

bool HavePublicAddress(NetworkSockets& sockets) {
    char buffer[kLocalAddressBufferSize];
    const int count = GetLocalIPAddresses(buffer, sockets);
    for (int i = 0; i < count; ++i) {
        // One byte longer than a slot and zero-filled, so the text is terminated whatever the slot
        // holds.
        char text[kLocalAddressSlotSize + 1] = {};
        std::memcpy(text, buffer + i * kLocalAddressSlotSize, kLocalAddressSlotSize);
        in_addr address{};
        if (inet_pton(AF_INET, text, &address) == 1 && IsPublicAddress(address.s_addr)) {
            return true;
        }
    }
    return false;
}

int GetInternetReachability() {
    return 2;
}
