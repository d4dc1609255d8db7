#pragma once

#include <pthread.h>

// Recursive mutual exclusion: code that already holds the mutex may lock it again and
// must unlock it as often.
class Mutex {
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // True when the mutex was acquired (always, when the caller already holds it).
    bool TryLock();
    // True when another thread holds the mutex.
    bool IsLocked();

    class AutoLock {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

private:
    pthread_mutex_t m_Mutex;
};
