#pragma once

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/MemoryPool.h"

#include <cstddef>
#include <new>

// An allocator for node containers (maps, sets, lists) that takes single nodes from a
// MemoryPool and anything larger from the heap. The pool must outlive the container and is
// as unlocked as the pool itself.
template <class T>
class MemoryPoolAllocator {
public:
    typedef T value_type;

    explicit MemoryPoolAllocator(MemoryPool& pool) : m_Pool(&pool) {}
    template <class Other>
    MemoryPoolAllocator(const MemoryPoolAllocator<Other>& other) : m_Pool(other.GetPool()) {}

    T* allocate(size_t count) {
        if (!FitsBlock(count)) {
            return static_cast<T*>(::operator new(count * sizeof(T)));
        }
        void* block = m_Pool->Allocate();
        if (block == nullptr) {
            AbortOnOutOfMemory();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* pointer, size_t count) {
        if (FitsBlock(count)) {
            m_Pool->Deallocate(pointer);
        } else {
            ::operator delete(pointer);
        }
    }

    MemoryPool* GetPool() const { return m_Pool; }
    template <class Other>
    bool operator==(const MemoryPoolAllocator<Other>& other) const {
        return m_Pool == other.GetPool();
    }
    template <class Other>
    bool operator!=(const MemoryPoolAllocator<Other>& other) const {
        return m_Pool != other.GetPool();
    }

private:
    bool FitsBlock(size_t count) const { return count == 1 && sizeof(T) <= m_Pool->GetBlockSize(); }

    MemoryPool* m_Pool;
};
