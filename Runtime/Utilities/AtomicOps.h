#pragma once

#include <atomic>

// Shared 32-bit counters (reference counts of objects shared between threads, process-wide
// identifier counters). Each returns the value its own change produced.
inline int AtomicIncrement(volatile int* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }

inline int AtomicDecrement(volatile int* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

inline void FullMemoryBarrier() {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer does not model fences; a sequentially consistent read-modify-write
    // orders the same way, and the flags paired with the barrier are atomics anyway.
    static std::atomic<int> barrier{0};
    barrier.fetch_add(0, std::memory_order_seq_cst);
#else
    std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
}
