#pragma once

// A shader-runtime object with several owners; the creator holds the first reference and
// the last Release deletes it.
class ThreadSharedObject {
public:
    ThreadSharedObject() = default;
    virtual ~ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void Retain();
    void Release();
    int GetRefCount() const { return m_RefCount; }

private:
    volatile int m_RefCount = 1;
};
