#include "Runtime/Network/PingQueue.h"

PingQueue::PingQueue(NetworkSockets& sockets) : m_Sockets(sockets) {
    m_Thread.SetName("Ping");
}

PingQueue::~PingQueue() {
    m_Thread.WaitForExit();
    for (Ping* ping : m_Waiting) {
        ping->Release();
    }
}

void PingQueue::Enqueue(Ping& ping) {
    ping.Retain();
    if (m_Thread.IsRunning() || !m_Waiting.empty()) {
        m_Waiting.push_back(&ping);
        return;
    }
    Start(ping, -1);
}

void PingQueue::Update() {
    if (m_Waiting.empty() || m_Thread.IsRunning()) {
        return;
    }
    Ping* next = m_Waiting.front();
    m_Waiting.pop_front();
    Start(*next, 2);
}

void PingQueue::Start(Ping& ping, int priorityArgument) {
    // The last run has returned; join it before the thread object is reused.
    m_Thread.WaitForExit();
    m_Current = &ping;
    m_Thread.Run(&PingQueue::Work, this, 0, priorityArgument);
}

void* PingQueue::Work(void* data) {
    PingQueue* queue = static_cast<PingQueue*>(data);
    Ping* ping = queue->m_Current;
    ping->Run(queue->m_Sockets);
    ping->Release();
    return nullptr;
}
