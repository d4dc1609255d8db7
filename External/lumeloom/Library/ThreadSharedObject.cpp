/*
 * Counts owners atomically, so only the decrement that reaches zero deletes the object.
 */
#include "External/lumeloom/Library/ThreadSharedObject.h"

#include "Runtime/Utilities/AtomicOps.h"

void ThreadSharedObject::Retain() { AtomicIncrement(&m_RefCount); }

void ThreadSharedObject::Release() {
    if (AtomicDecrement(&m_RefCount) == 0) {
        delete this;
    }
}
