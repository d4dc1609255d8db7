#pragma once

// A script's ICMP echo: shared by the script object, the ping queue and the worker thread,
// each holding a reference; every field is guarded by the ping's own mutex.

#include "Runtime/Network/NetworkSockets.h"
#include "Runtime/Threads/Mutex.h"

#include <cstdint>
#include <string>

enum { kPingPacketSize = 64 };

class Ping {
public:
    // One reference, the script object's.
    explicit Ping(const std::string& ip);
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    int GetTime() const;
    bool IsDone() const;
    std::string GetIP() const;

    void Retain();
    // The last release destroys the ping.
    void Release();
    // Releases the script's reference and forgets the script's pointer.
    static void Destroy(Ping*& ping);

    // The worker's whole run: one echo, then time and done set on every way out.
    void Run(NetworkSockets& sockets);

    // The 64-byte echo request every ping sends.
    static void BuildEchoRequest(uint8_t (&packet)[kPingPacketSize]);

private:
    ~Ping() = default;
    void Finish(int time);

    mutable Mutex m_Mutex;
    std::string m_IP;
    int m_Time = -1;
    bool m_Done = false;
    int m_References = 1;
};
