/*
 * Counts references to an operation and runs its completion callback. The object starts with one
 * reference and deletes itself when Release takes the last, so it has to live on the heap. The
 * callback slot doubles as the pending flag: InvokeCompletionCallback and
 * DiscardCompletionCallback both empty it before running anything, so whichever comes first deals
 * with the user data and a later call does nothing. The mutex guards only the count.
 */
#include "Runtime/Utilities/AsyncOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace {

AsyncOperation::LiveObjectLookup gLiveObjectLookup = nullptr;

}  // namespace

void AsyncOperation::SetLiveObjectLookup(LiveObjectLookup lookup) { gLiveObjectLookup = lookup; }

AsyncOperation::AsyncOperation()
    : m_ReferenceCount(0), m_Callback(nullptr), m_Cleanup(nullptr), m_UserData(nullptr), m_BehaviourInstanceID(0) {
    Retain();
}

AsyncOperation::~AsyncOperation() {}

void AsyncOperation::Retain() {
    Mutex::AutoLock lock(m_ReferenceMutex);
    ++m_ReferenceCount;
}

bool AsyncOperation::Release() {
    // Kept in a local because members cannot be read after the delete; true tells the caller that
    // the operation is gone.
    bool last;
    {
        Mutex::AutoLock lock(m_ReferenceMutex);
        AssertMsg(m_ReferenceCount > 0, "An asynchronous operation is released more often than it was retained");
        last = --m_ReferenceCount == 0;
    }
    // Outside the lock: the mutex goes away with the operation.
    if (last) {
        delete this;
    }
    return last;
}

int AsyncOperation::GetReferenceCount() {
    Mutex::AutoLock lock(m_ReferenceMutex);
    return m_ReferenceCount;
}

void AsyncOperation::SetCompletionCallback(CompletionCallback callback, int behaviourInstanceID, void* userData,
                                           CleanupFunction cleanup) {
    m_Callback = callback;
    m_BehaviourInstanceID = behaviourInstanceID;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

void AsyncOperation::InvokeCompletionCallback() {
    if (m_Callback == nullptr) {
        return;
    }
    CompletionCallback callback = m_Callback;
    // Cleared first, so that a callback that reaches this operation again runs nothing twice.
    m_Callback = nullptr;
    // ID 0 stands for no object. When no behaviour is found the callback is skipped, yet the
    // cleanup below still runs.
    Object* behaviour =
        m_BehaviourInstanceID == 0 ? nullptr
        : gLiveObjectLookup != nullptr ? gLiveObjectLookup(m_BehaviourInstanceID)
                                       : Object::LookupObjectById(m_BehaviourInstanceID);
    if (behaviour != nullptr) {
        callback(behaviour, m_UserData);
    }
    if (m_Cleanup != nullptr) {
        m_Cleanup(m_UserData);
    }
}

void AsyncOperation::DiscardCompletionCallback() {
    if (m_Callback == nullptr) {
        return;
    }
    m_Callback = nullptr;
    if (m_Cleanup != nullptr) {
        m_Cleanup(m_UserData);
    }
}
