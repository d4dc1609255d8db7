#pragma once

// The few system calls of the network utilities: interface listing, the UDP route probe and
// the ICMP echo socket. Tests replace them to see the bytes and to make each call fail.

#include <netinet/in.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

struct InterfaceAddress {
    std::string name;
    bool up = false;
    bool hasIPv4 = false;
    in_addr address{};
};

class NetworkSockets {
public:
    virtual ~NetworkSockets();

    // False with errno set when the system cannot list its interfaces.
    virtual bool ListInterfaces(std::vector<InterfaceAddress>& interfaces) = 0;
    // Descriptors as the system gives them: -1 with errno set on failure.
    virtual int OpenUdpSocket() = 0;
    virtual int OpenIcmpSocket() = 0;
    virtual int SetReceiveTimeout(int socket, int seconds) = 0;
    virtual int Connect(int socket, const sockaddr_in& address) = 0;
    virtual int GetSocketName(int socket, sockaddr_in& address) = 0;
    virtual ssize_t Send(int socket, const void* data, size_t size) = 0;
    virtual ssize_t Receive(int socket, void* data, size_t size) = 0;
    virtual int Close(int socket) = 0;

    // The machine's own sockets.
    static NetworkSockets& System();
};
