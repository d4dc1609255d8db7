#include "Runtime/Network/Ping.h"

#include "External/netkit/NetKit.h"
#include "Runtime/Utilities/LogAssert.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void PrintSystemError(const char* message) {
    std::fprintf(stderr, "%s: %s\n", message, std::strerror(errno));
}

uint16_t InternetChecksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) {
        uint16_t word;
        std::memcpy(&word, data + i, sizeof(word));
        sum += word;
    }
    while (sum >> 16) {
        sum = (sum & 0xFFFFu) + (sum >> 16);
    }
    return static_cast<uint16_t>(~sum);
}

// Measures one echo; -1 on any failure. The socket is closed on every way out.
int MeasureEcho(const std::string& ip, NetworkSockets& sockets) {
    const int socket = sockets.OpenIcmpSocket();
    if (socket < 0) {
        PrintSystemError("Ping: Error creating socket");
        return -1;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    int time = -1;
    if (sockets.SetReceiveTimeout(socket, 1) != 0) {
        PrintSystemError("Ping: Error setting socket options");
    } else if (inet_pton(AF_INET, ip.c_str(), &target.sin_addr) != 1 || sockets.Connect(socket, target) != 0) {
        PrintSystemError("Ping: Error during connect");
    } else {
        uint8_t packet[kPingPacketSize];
        Ping::BuildEchoRequest(packet);
        const uint64_t sent = NetKit::GetTime();
        if (sockets.Send(socket, packet, sizeof(packet)) != static_cast<ssize_t>(sizeof(packet))) {
            PrintSystemError("Ping: Error sending ICMP packet");
        } else {
            uint8_t reply[kPingPacketSize];
            const ssize_t received = sockets.Receive(socket, reply, sizeof(reply));
            if (received < 0) {
                PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
            } else if (received == 0) {
                ConsolePrintf("Ping: Nothing to receive\n");
            } else {
                time = static_cast<int>(NetKit::GetTime() - sent);
            }
        }
    }
    if (sockets.Close(socket) != 0) {
        PrintSystemError("Ping: Error closing socket");
    }
    return time;
}

}  // namespace

Ping::Ping(const std::string& ip) : m_IP(ip) {}

int Ping::GetTime() const {
    Mutex::AutoLock lock(m_Mutex);
    return m_Time;
}

bool Ping::IsDone() const {
    Mutex::AutoLock lock(m_Mutex);
    return m_Done;
}

std::string Ping::GetIP() const {
    Mutex::AutoLock lock(m_Mutex);
    return m_IP;
}

void Ping::Retain() {
    Mutex::AutoLock lock(m_Mutex);
    ++m_References;
}

void Ping::Release() {
    bool last = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        last = --m_References == 0;
    }
    if (last) {
        delete this;
    }
}

void Ping::Destroy(Ping*& ping) {
    if (ping != nullptr) {
        ping->Release();
        ping = nullptr;
    }
}

void Ping::Finish(int time) {
    Mutex::AutoLock lock(m_Mutex);
    m_Time = time;
    m_Done = true;
}

void Ping::Run(NetworkSockets& sockets) {
    std::string ip;
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Time = -1;
        m_Done = false;
        ip = m_IP;
    }
    // Every way out sets done: a script polling IsDone would otherwise wait for ever.
    if (ip.empty()) {
        ErrorString("No IP present in PingTime structure.");
        Finish(-1);
        return;
    }
    Finish(MeasureEcho(ip, sockets));
}

void Ping::BuildEchoRequest(uint8_t (&packet)[kPingPacketSize]) {
    std::memset(packet, 0, sizeof(packet));
    packet[0] = 8;
    std::memset(packet + 8, 'X', 55);
    const uint16_t checksum = InternetChecksum(packet, sizeof(packet));
    std::memcpy(packet + 2, &checksum, sizeof(checksum));
}
