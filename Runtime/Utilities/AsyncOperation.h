#pragma once

#include "Runtime/Threads/Mutex.h"

class Object;

// The reference-counted base of every operation a script can start and wait for. Shared
// between the main thread and the loading thread: the count changes under the operation's
// mutex and the operation is destroyed outside it. Callbacks run on the main thread.
class AsyncOperation {
public:
    // (the waiting behaviour, user data)
    typedef void (*CompletionCallback)(Object* behaviour, void* userData);
    typedef void (*CleanupFunction)(void* userData);
    // The live object of an instance id, or null: the object model's own lookup unless a
    // test puts another in its place (null returns to the object model's).
    typedef Object* (*LiveObjectLookup)(int instanceID);

    // Starts with one reference, its creator's.
    AsyncOperation();
    virtual ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int priority) { (void)priority; }

    void Retain();
    // Answers whether this release destroyed the operation.
    bool Release();
    int GetReferenceCount();

    // The behaviour is kept as its instance id (0 for none), so that a destroyed behaviour
    // is not called.
    void SetCompletionCallback(CompletionCallback callback, int behaviourInstanceID, void* userData,
                               CleanupFunction cleanup);
    bool HasCompletionCallback() const { return m_Callback != nullptr; }
    // Calls the callback when its behaviour is still live, the clean-up in any case, once.
    void InvokeCompletionCallback();
    // Only the clean-up, once (an operation dropped before it ran).
    void DiscardCompletionCallback();

    static void SetLiveObjectLookup(LiveObjectLookup lookup);

private:
    int m_ReferenceCount;
    Mutex m_ReferenceMutex;
    CompletionCallback m_Callback;
    CleanupFunction m_Cleanup;
    void* m_UserData;
    int m_BehaviourInstanceID;
};
