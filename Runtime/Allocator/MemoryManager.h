#pragma once

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/StackAllocator.h"

#include <cstddef>

class BaseAllocator;
template <class Allocator>
class TLSAllocator;

// Bit 0 of an allocation's options: the caller accepts failure, so a failed allocation
// returns null without the out-of-memory report.
enum AllocateOptions {
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

// The single process-wide entry point for heap memory. It owns five allocators, maps each
// label to one of them, and gives every engine thread its own temporary stack allocator.
// It is made on the first allocation of the process, in static storage, and never
// destroyed. It has no lock: its tables are written only while it is constructed.
class MemoryManager {
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr size_t kMainThreadTempSize = 256 * 1024;

    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // A block of at least size bytes at a multiple of alignment (a power of two), or
    // null. Size 0 gives null without a report. file and line name the caller in the
    // out-of-memory report.
    void* Allocate(size_t size, int alignment, MemoryLabel label, int options = kAllocateOptionNone,
                   const char* file = "", int line = 0);
    // On failure the old block stays valid.
    void* Reallocate(void* pointer, size_t size, int alignment, MemoryLabel label,
                     int options = kAllocateOptionNone, const char* file = "", int line = 0);
    // The block goes back to the allocator that owns it, whatever the label; a pointer
    // no allocator owns goes to the C library's free.
    void Deallocate(void* pointer, MemoryLabel label);

    // The allocator serving a label on the calling thread: temporary labels fall back to
    // the default allocator on a thread without a stack allocator.
    BaseAllocator* AllocatorForLabel(MemoryLabel label) const {
        // No run-time allocators are registered: labels outside the table go to the default.
        if (label < 0 || label >= kMemLabelCount) {
            return m_LabelAllocators[kMemDefault];
        }
        // Slot 0 holds the temporary allocator.
        BaseAllocator* allocator = m_LabelAllocators[label];
        return allocator != m_Allocators[0] ? allocator : TemporaryAllocatorForLabel(label);
    }
    BaseAllocator* FindOwningAllocator(const void* pointer) const;
    int AllocatorCount() const { return m_AllocatorCount; }
    BaseAllocator* GetAllocator(int index) const;

    // Gives the calling thread its own stack allocator unless it already has one.
    void ThreadInitialize(size_t size);
    void ReleaseThreadAllocator();
    void EndOfFrame();

private:
    class ReportText;
    friend void* AllocateMemoryOutOfLine(size_t, int, MemoryLabel, int, const char*, int);
    friend void FreeMemoryOutOfLine(void*, MemoryLabel);
    friend void* AllocateForNew(size_t, const char*);
    friend void* AllocateForNewOrAbort(size_t, const char*);
    friend void FreeForDelete(void*);
    friend struct MemoryManagerFullPath;

    // The bodies of Allocate and Deallocate, inlined into the free functions. The pointer
    // to release is not null.
    inline __attribute__((always_inline)) void* AllocateHere(size_t size, int alignment, MemoryLabel label, int options,
                                                             const char* file, int line);
    inline __attribute__((always_inline)) void DeallocateHere(void* pointer, MemoryLabel label);
    // The thread caches' common cases: no call, no lock, and null or false wherever the
    // full path above is needed, which then starts afresh.
    inline __attribute__((always_inline)) void* TryAllocateCached(size_t size, int alignment, MemoryLabel label) const;
    inline __attribute__((always_inline)) bool TryReleaseCached(void* pointer, MemoryLabel label) const;
    __attribute__((noinline)) void DeallocateElsewhere(void* pointer, BaseAllocator* labelAllocator);

    // Every slot but the temporary allocator's holds a default allocator, which the hot
    // paths then call directly.
    bool IsDefaultAllocator(const BaseAllocator* allocator) const { return allocator != m_Allocators[0]; }
    // The label's allocator when the table names the temporary one.
    BaseAllocator* TemporaryAllocatorForLabel(MemoryLabel label) const;
    void OutOfMemoryError(size_t size, int alignment, MemoryLabel label, int line, const char* file);
    void WriteMemoryOverview(ReportText& text, MemoryLabel label) const;

    TLSAllocator<StackAllocator>* m_TempAllocator;
    BaseAllocator* m_Allocators[kMaxAllocators];
    int m_AllocatorCount;
    BaseAllocator* m_LabelAllocators[kMemLabelCount];
};

MemoryManager& GetMemoryManager();

// The calling thread's stack allocator while it has one, else null: one load, where a
// thread-specific key would cost a call.
extern __thread StackAllocator* tThreadStack __attribute__((tls_model("initial-exec")));

// The labels that the thread's stack allocator serves once it has one: the separator and
// the temporary labels after it, as the label table has them.
inline bool ServedByThreadStack(MemoryLabel label) {
    return static_cast<unsigned>(label) - static_cast<unsigned>(kMemLabelSeparator) <
           static_cast<unsigned>(kMemLabelCount - kMemLabelSeparator);
}

// Everything the inline paths below leave: the ordinary labels, and temporary requests
// that spill, are odd or come from a thread without a stack allocator.
void* AllocateMemoryOutOfLine(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line);
void FreeMemoryOutOfLine(void* pointer, MemoryLabel label);

// Temporary memory is there to be cheaper than the heap, so its bump and pop are inlined
// into the caller; with a constant label the test folds away. Size 0 gets its null from
// the out-of-line path.
inline void* AllocateMemory(size_t size, int alignment, MemoryLabel label, int options, const char* file, int line) {
    if (ServedByThreadStack(label)) {
        unsigned value = static_cast<unsigned>(alignment);
        StackAllocator* stack = tThreadStack;
        if (stack && size != 0 && value - 1 < 16u && (value & (value - 1)) == 0) {
            if (void* pointer = stack->TryAllocateInBlock(size, alignment)) {
                return pointer;
            }
        }
    }
    return AllocateMemoryOutOfLine(size, alignment, label, options, file, line);
}

// A block inside the thread's stack block is the stack's, whatever the label says.
inline void FreeMemory(void* pointer, MemoryLabel label) {
    if (ServedByThreadStack(label)) {
        StackAllocator* stack = tThreadStack;
        if (stack && stack->TryDeallocateInBlock(pointer)) {
            return;
        }
    }
    FreeMemoryOutOfLine(pointer, label);
}

void* ReallocateMemory(void* pointer, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                       int line);
void* NewWithLabel(size_t size, MemoryLabel label, const char* file, int line);
void DeleteWithLabel(void* pointer, MemoryLabel label, const char* file, int line);

// The global operator new and delete: AllocateMemory and FreeMemory under NewDelete at
// alignment kNewAlignment. The first gives null on exhaustion, the second a 4-byte block
// for size 0 and the out-of-memory stop below.
constexpr int kNewAlignment = 16;
void* AllocateForNew(size_t size, const char* file);
void* AllocateForNewOrAbort(size_t size, const char* file);
void FreeForDelete(void* pointer);

// For callers that cannot hand null on (the throwing operator new, containers): the
// out-of-memory report has been made; the process stops.
[[noreturn]] void AbortOnOutOfMemory();
