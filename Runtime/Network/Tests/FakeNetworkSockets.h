/*
 * Answers the NetworkSockets calls from public fields instead of the operating system: a test sets
 * the results beforehand and afterwards reads what was connected, sent and left open. Failing
 * calls set errno and return as the real ones do, so the caller's error paths run unchanged.
 * Recorded data is guarded by the mutex and the counters are atomic, because calls may come from
 * several threads.
 */
#pragma once

// Sockets that see every byte and fail on request; the interface list is the test's own.

#include "Runtime/Network/NetworkSockets.h"
#include "Runtime/Threads/Semaphore.h"

#include <arpa/inet.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

class FakeNetworkSockets : public NetworkSockets {
public:
    std::vector<InterfaceAddress> interfaces;
    bool listFails = false;
    int openError = 0;  // errno of a refused socket, 0 to open
    bool connectFails = false;
    bool nameFails = false;
    sockaddr_in ownAddress{};
    ssize_t receiveResult = 64;  // -1 for a timeout
    // When set, Receive waits until the test lets it go.
    Semaphore* receiveGate = nullptr;

    std::mutex mutex;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<sockaddr_in> connected;
    // Back at 0 once each opened socket has been closed, which shows leaks.
    std::atomic<int> openSockets{0};
    std::atomic<int> concurrentReceives{0};
    std::atomic<int> maxConcurrentReceives{0};

    void AddInterface(const char* name, const char* address, bool up = true) {
        InterfaceAddress entry;
        entry.name = name;
        entry.up = up;
        // inet_pton returns 1 only for valid IPv4 text; with other text the interface is still
        // listed, but without an address.
        entry.hasIPv4 = inet_pton(AF_INET, address, &entry.address) == 1;
        interfaces.push_back(entry);
    }

    bool ListInterfaces(std::vector<InterfaceAddress>& out) override {
        if (listFails) {
            errno = EPERM;
            return false;
        }
        out = interfaces;
        return true;
    }
    int OpenUdpSocket() override { return Open(); }
    int OpenIcmpSocket() override { return Open(); }
    int SetReceiveTimeout(int, int) override { return 0; }
    int Connect(int, const sockaddr_in& address) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Recorded before the failure check, so refused attempts show up too.
        connected.push_back(address);
        if (connectFails) {
            errno = ENETUNREACH;
            return -1;
        }
        return 0;
    }
    int GetSocketName(int, sockaddr_in& address) override {
        if (nameFails) {
            errno = EBADF;
            return -1;
        }
        address = ownAddress;
        return 0;
    }
    ssize_t Send(int, const void* data, size_t size) override {
        std::lock_guard<std::mutex> lock(mutex);
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        sent.emplace_back(bytes, bytes + size);
        return static_cast<ssize_t>(size);
    }
    ssize_t Receive(int, void* data, size_t size) override {
        const int now = ++concurrentReceives;
        int seen = maxConcurrentReceives.load();
        // Raises the maximum without a lock. A failed exchange reloads seen: with now at 3 and
        // seen at 1, another thread storing 2 makes the exchange fail, and the next round replaces
        // 2 with 3.
        while (now > seen && !maxConcurrentReceives.compare_exchange_weak(seen, now)) {
        }
        if (receiveGate != nullptr) {
            // Waits while still counted, so receivers held at the gate together add up in the
            // maximum.
            receiveGate->WaitForSignal();
        }
        --concurrentReceives;
        if (receiveResult < 0) {
            errno = EAGAIN;
            return -1;
        }
        std::memset(data, 0, size);
        // The length comes from the test's field and does not follow size; the buffer itself is
        // zeroed in full.
        return receiveResult;
    }
    int Close(int) override {
        --openSockets;
        return 0;
    }

private:
    int Open() {
        if (openError != 0) {
            errno = openError;
            return -1;
        }
        ++openSockets;
        // All sockets share this descriptor, so only their number can be checked, not which one
        // was closed.
        return 3;
    }
};
