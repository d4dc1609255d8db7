/*
 * Forwards allocator calls to an instance kept in a per-thread slot, so one shared object can
 * serve threads that each have their own. The overrides read the slot afresh through
 * ThreadAllocator on every call and, when it is empty, answer null, 0 or false, or do nothing.
 * SetThreadAllocator fills the slot and TakeThreadAllocator empties it, both for the calling
 * thread alone, so a thread must be given an instance before Allocate can succeed on it.
 */
#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/ThreadSpecificValue.h"

// Stands for the calling thread's own allocator. The memory manager routes to it only on
// threads that have one; queries answer 0 or false on threads without.
template <class Allocator>
class TLSAllocator : public BaseAllocator {
public:
    // The slot is per thread, so initial serves only the thread that runs this constructor.
    TLSAllocator(Allocator* initial, const char* name) : BaseAllocator(name) {
        if (initial) {
            SetThreadAllocator(initial);
        }
    }

    void* Allocate(size_t size, int alignment) override {
        Allocator* allocator = ThreadAllocator();
        return allocator ? allocator->Allocate(size, alignment) : nullptr;
    }
    void* Reallocate(void* pointer, size_t size, int alignment) override {
        Allocator* allocator = ThreadAllocator();
        return allocator ? allocator->Reallocate(pointer, size, alignment) : nullptr;
    }
    void Deallocate(void* pointer) override {
        if (Allocator* allocator = ThreadAllocator()) {
            allocator->Deallocate(pointer);
        }
    }
    // A block from another thread's instance is looked up in this thread's instance, not in the
    // one it came from.
    bool Owns(const void* pointer) const override {
        Allocator* allocator = ThreadAllocator();
        return allocator && allocator->Owns(pointer);
    }
    bool TryDeallocate(void* pointer) override {
        Allocator* allocator = ThreadAllocator();
        return allocator && allocator->TryDeallocate(pointer);
    }
    size_t BlockSize(const void* pointer) const override {
        Allocator* allocator = ThreadAllocator();
        return allocator ? allocator->BlockSize(pointer) : 0;
    }
    size_t UsedBytes() const override {
        Allocator* allocator = ThreadAllocator();
        return allocator ? allocator->UsedBytes() : 0;
    }
    size_t UsedAndOverheadBytes() const override {
        Allocator* allocator = ThreadAllocator();
        return allocator ? allocator->UsedAndOverheadBytes() : 0;
    }
    size_t ReservedBytes() const override {
        Allocator* allocator = ThreadAllocator();
        return allocator ? allocator->ReservedBytes() : 0;
    }

    // The cast holds because SetThreadAllocator, which takes an Allocator*, is the only writer of
    // non-null values.
    Allocator* ThreadAllocator() const { return static_cast<Allocator*>(m_ThreadAllocator.GetValue()); }
    void SetThreadAllocator(Allocator* allocator) { m_ThreadAllocator.SetValue(allocator); }
    // The calling thread's allocator, which it no longer has afterwards.
    Allocator* TakeThreadAllocator() {
        // Read before the slot is cleared, or the pointer would be lost; nothing here deletes it,
        // so that falls to the caller.
        Allocator* allocator = ThreadAllocator();
        m_ThreadAllocator.SetValue(nullptr);
        return allocator;
    }

private:
    ThreadSpecificValue m_ThreadAllocator;
};
