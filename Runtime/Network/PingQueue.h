#pragma once

// The network manager's pings: one worker thread measures them one after another, in the
// order scripts started them. The queue is touched on the main thread only.

#include "Runtime/Network/NetworkSockets.h"
#include "Runtime/Network/Ping.h"
#include "Runtime/Threads/Thread.h"

#include <deque>

class PingQueue {
public:
    explicit PingQueue(NetworkSockets& sockets = NetworkSockets::System());
    // Waits for the running ping and releases the waiting ones.
    ~PingQueue();
    PingQueue(const PingQueue&) = delete;
    PingQueue& operator=(const PingQueue&) = delete;

    // Takes a reference for the worker; starts at once when the worker is idle.
    void Enqueue(Ping& ping);
    // Per frame: starts the next waiting ping once the worker is idle.
    void Update();

    bool IsWorkerRunning() const { return m_Thread.IsRunning(); }
    size_t GetWaitingCount() const { return m_Waiting.size(); }

private:
    static void* Work(void* queue);
    void Start(Ping& ping, int priorityArgument);

    NetworkSockets& m_Sockets;
    Thread m_Thread;
    std::deque<Ping*> m_Waiting;
    Ping* m_Current = nullptr;
};
