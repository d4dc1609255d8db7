#pragma once

// What the ENet fuzz targets share (each includes this once): the replay clock that ENet reads
// too, one memory layout for every run, sockets on loopback that talk to a kit peer, datagrams
// waited for and read up to a marker, and a socket filter that keeps other processes' datagrams
// out. How long a datagram takes on loopback depends on the machine's load: the waits, and the
// reads that may find nothing yet, are kept out of the coverage, or each replay would take its
// own path through them.

#include "External/netkit/Enet/EnetPeer.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <linux/filter.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/personality.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__clang__)
#define NOT_COVERED __attribute__((no_sanitize("coverage")))
#else
#define NOT_COVERED
#endif

namespace EnetLoopback {

// A datagram on loopback is waited for this long at most.
constexpr int kDeliveryWaitMs = 2000;
// Far from zero, where ENet takes a time for unset.
constexpr uint64_t kStartMs = 1000000;

// The replay clock, the kit peer's and ENet's.
inline uint64_t g_ClockMs = kStartMs;

// Loopback queues a datagram on the sending processor: sent from several, a peer's replies
// and the marker after them could arrive out of order. The fuzzer's thread keeps to one.
NOT_COVERED inline void KeepToOneProcessor() {
    static const bool kept = [] {
        const int processor = ::sched_getcpu();
        if (processor < 0) return false;
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(processor, &set);
        return ::sched_setaffinity(0, sizeof(set), &set) == 0;
    }();
    (void)kept;
}

// The program runs with one layout in every run: the undefined-behaviour checks of a call on a
// polymorphic object keep a small cache keyed by its vtable's address, and with the layout
// randomized one replay misses that cache where another hits it, an edge or two apart. Called
// first thing: the program starts itself again once, without the randomization. Once only: a
// kernel that clears the setting on exec (a program with privileges, a security module) would
// otherwise have it start itself for ever.
NOT_COVERED inline void KeepOneLayout(char** argv) {
    constexpr const char* kRestarted = "ENET_FUZZ_LAYOUT_KEPT";
    if (::getenv(kRestarted) != nullptr) {
        return;
    }
    const int current = ::personality(0xffffffff);
    if (current == -1 || (current & ADDR_NO_RANDOMIZE) != 0) {
        return;
    }
    if (::personality(static_cast<unsigned long>(current | ADDR_NO_RANDOMIZE)) != -1 &&
        ::setenv(kRestarted, "1", 1) == 0) {
        ::execv("/proc/self/exe", argv);
    }
}

// A socket on 127.0.0.1 at a port the kernel picks; -1 if none.
inline int OpenSocket(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits until a datagram is there to read; false if none came.
NOT_COVERED inline bool WaitReadable(int socket) {
    pollfd wanted{socket, POLLIN, 0};
    return ::poll(&wanted, 1, kDeliveryWaitMs) == 1;
}

inline bool SendTo(int socket, uint16_t port, const std::vector<uint8_t>& bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    return ::sendto(socket, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)) ==
           static_cast<ssize_t>(bytes.size());
}

// What the peer at peerPort sent to the socket at ownPort, up to a marker the socket sends
// itself after the peer's service. Datagrams from anyone else are not the peer's.
NOT_COVERED inline std::vector<std::vector<uint8_t>> TakeDatagrams(int socket, uint16_t ownPort, uint16_t peerPort) {
    std::vector<std::vector<uint8_t>> taken;
    if (!SendTo(socket, ownPort, {0})) {
        return taken;
    }
    uint8_t buffer[2048];
    for (int i = 0; i < 256; ++i) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t got = ::recvfrom(socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from),
                                       &fromLength);
        if (got < 0) {
            if (!WaitReadable(socket)) {
                break;
            }
            continue;
        }
        if (ntohs(from.sin_port) == ownPort && from.sin_addr.s_addr == htonl(INADDR_LOOPBACK)) {
            break;
        }
        if (ntohs(from.sin_port) == peerPort && from.sin_addr.s_addr == htonl(INADDR_LOOPBACK)) {
            taken.emplace_back(buffer, buffer + got);
        }
    }
    return taken;
}

// A kit peer's socket, found by its port: a datagram is waited for there before its service.
NOT_COVERED inline int FindSocket(uint16_t port) {
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in address{};
        socklen_t length = sizeof(address);
        int type = 0;
        socklen_t typeLength = sizeof(type);
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.sin_family == AF_INET &&
            ntohs(address.sin_port) == port && ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 &&
            type == SOCK_DGRAM) {
            return fd;
        }
    }
    return -1;
}

// The peer's socket takes datagrams from 127.0.0.1 at the given ports alone (a peer of another
// process may still be sending to a port that is now ours): the kernel drops the rest before
// the peer could read them. A UDP socket's filter sees the UDP header at 0, the IP header at
// SKF_NET_OFF. What came before the filter is read and dropped.
NOT_COVERED inline bool HearOnlyFrom(int socket, const std::vector<uint16_t>& ports) {
    // Address, then each port in turn; the drop, then the accept.
    const size_t count = ports.size();
    std::vector<sock_filter> code = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<uint32_t>(SKF_NET_OFF + 12)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, INADDR_LOOPBACK, 0, static_cast<uint8_t>(count + 1)),
        BPF_STMT(BPF_LD | BPF_H | BPF_ABS, 0),
    };
    for (size_t i = 0; i < count; ++i) {
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ports[i], static_cast<uint8_t>(count - i), 0));
    }
    code.push_back(BPF_STMT(BPF_RET | BPF_K, 0));
    code.push_back(BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFFu));
    sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
    if (::setsockopt(socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof(program)) != 0) {
        return false;
    }
    uint8_t buffer[2048];
    while (::recv(socket, buffer, sizeof(buffer), MSG_DONTWAIT) >= 0) {
    }
    return true;
}

// Whether the filter on the socket at filteredPort lets a datagram from the socket allowed in
// and keeps one from a fresh socket out: a filter that dropped everything would leave the peer
// with no input at all, and every replay would still pass. Asked once a process, before the
// peer has read anything; the probes are read here, not by the peer.
NOT_COVERED inline bool FilterHolds(int filtered, uint16_t filteredPort, int allowed) {
    static int verdict = -1;
    if (verdict >= 0) {
        return verdict == 1;
    }
    uint16_t strangerPort = 0;
    const int stranger = OpenSocket(strangerPort);
    // The stranger's goes first: on one processor it would arrive first, were it let in.
    const bool sent = stranger >= 0 && SendTo(stranger, filteredPort, {'s'}) && SendTo(allowed, filteredPort, {'a'});
    if (stranger >= 0) {
        ::close(stranger);
    }
    bool held = false;
    for (int i = 0; sent && i < 64; ++i) {
        uint8_t byte = 0;
        const ssize_t got = ::recv(filtered, &byte, 1, MSG_DONTWAIT);
        if (got < 0) {
            if (!WaitReadable(filtered)) {
                break;
            }
            continue;
        }
        if (got == 1 && (byte == 's' || byte == 'a')) {
            held = byte == 'a';
            break;
        }
    }
    verdict = held ? 1 : 0;
    return held;
}

// The peer serviced once, and everything it queued read and let go.
inline void Drain(NetKit::EnetPeer& peer) {
    peer.ServiceNow();
    while (NetKit::Packet* packet = peer.Receive()) {
        peer.DeallocatePacket(packet);
    }
}

}  // namespace EnetLoopback

// The library's clock reads the wall: these take its place, so ENet's retransmits, round trips
// and timeouts follow the replay clock.
extern "C" enet_uint32 enet_time_get(void) { return static_cast<enet_uint32>(EnetLoopback::g_ClockMs); }
extern "C" void enet_time_set(enet_uint32) {}
// And the seed of a host's connect ids: ENet adds the host's heap address (the same in every
// run, with one layout) to this, which it would take from the wall's seconds.
extern "C" enet_uint32 enet_host_random_seed(void) { return 0x6b697421; }

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    EnetLoopback::KeepOneLayout(*argv);
    return 0;
}
