#pragma once

#include <semaphore.h>

// Counting hand-over between threads, starting at 0. Failing system calls are reported
// and the caller goes on.
class Semaphore {
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Adds one to the count.
    void Signal();
    // Takes one from the count, blocking while it is 0.
    void WaitForSignal();

private:
    sem_t m_Semaphore;
};
