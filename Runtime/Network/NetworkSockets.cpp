/*
 * Implements the NetworkSockets interface with the system's own calls, one call to a method apart
 * from the interface listing. Results and errno pass through unchanged, so callers judge failure
 * as they would with the plain functions.
 */
#include "Runtime/Network/NetworkSockets.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

NetworkSockets::~NetworkSockets() = default;

namespace {

class SystemSockets : public NetworkSockets {
public:
    bool ListInterfaces(std::vector<InterfaceAddress>& interfaces) override {
        interfaces.clear();
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0) {
            return false;
        }
        // The system lists one entry for each address, so an interface with IPv4 and IPv6 shows up
        // more than once under the same name. Entries may also have no address at all; those keep
        // hasIPv4 false.
        for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
            InterfaceAddress item;
            item.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
            item.up = (entry->ifa_flags & IFF_UP) != 0;
            if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET) {
                item.hasIPv4 = true;
                item.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
            }
            interfaces.push_back(item);
        }
        // The names and addresses were copied into the items, so the list can go.
        freeifaddrs(list);
        return true;
    }

    int OpenUdpSocket() override { return socket(AF_INET, SOCK_DGRAM, 0); }
    // A datagram ICMP socket, unlike a raw one, does not need root where the system permits it.
    int OpenIcmpSocket() override { return socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP); }

    int SetReceiveTimeout(int socket, int seconds) override {
        timeval timeout{};
        timeout.tv_sec = seconds;
        return setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    }

    int Connect(int socket, const sockaddr_in& address) override {
        return connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }

    int GetSocketName(int socket, sockaddr_in& address) override {
        socklen_t length = sizeof(address);
        return getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    }

    ssize_t Send(int socket, const void* data, size_t size) override { return send(socket, data, size, 0); }
    ssize_t Receive(int socket, void* data, size_t size) override { return recv(socket, data, size, 0); }
    int Close(int socket) override { return close(socket); }
};

}  // namespace

NetworkSockets& NetworkSockets::System() {
    // Built on first use and shared by all callers; it holds no state of its own.
    static SystemSockets sockets;
    return sockets;
}
