#pragma once

#include <atomic>

// Shared 32-bit counters (reference counts of objects shared between threads, process-wide
// identifier counters). Each returns the value its own change produced.
inline int AtomicIncrement(volatile int* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }

inline int AtomicDecrement(volatile int* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

inline void FullMemoryBarrier() { std::atomic_thread_fence(std::memory_order_seq_cst); }
