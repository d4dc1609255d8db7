/*
 * Routes each allocation by its label to one of five allocators placed in a static arena: a
 * per-thread temporary one and four default ones. The out-of-line entry points first try the
 * thread cache of the label's default allocator, and take the full path when that yields nothing
 * or the manager does not exist yet. A release asks the label's allocator first, then the others,
 * and finally the C library, so a block freed under another label still reaches its owner.
 * Exhaustion produces a report before null is returned, unless the caller's options suppress it.
 */
#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/OrvexDefaultAllocator.h"
#include "Runtime/Allocator/Sanitizers.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Utilities/LogAssert.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

typedef OrvexDefaultAllocator<LowLevelAllocator> DefaultAllocator;
typedef TLSAllocator<StackAllocator> TempAllocator;

// Gives 16 for 1 and for 16, and 32 for 17.
constexpr size_t RoundUp16(size_t size) { return (size + 15) & ~size_t(15); }

// The manager exists before any heap does: it and its allocators live here.
constexpr size_t kArenaSize =
    RoundUp16(sizeof(MemoryManager)) + RoundUp16(sizeof(TempAllocator)) + 4 * RoundUp16(sizeof(DefaultAllocator));
// Aligned to 16 and handed out in multiples of 16, so every object placed here starts on a 16-byte
// boundary.
alignas(16) char gArena[kArenaSize];
size_t gArenaUsed = 0;

// Hands out the next piece with no bounds check and never takes one back. kArenaSize counts
// exactly one manager, one temporary allocator and four default ones, so another allocator needs
// its size added there. The calls come from CreateMemoryManager and the constructor it runs,
// within the once-only initialization of a static, which is why gArenaUsed is not atomic.
void* PlaceInArena(size_t size) {
    void* place = gArena + gArenaUsed;
    gArenaUsed += RoundUp16(size);
    return place;
}

constexpr size_t kLargestAlignment = size_t(1) << 24;

// A power of two shares no bit with the number below it: 16 & 15 is 0, while 24 & 23 is 16. Zero
// would pass that test, so the sign check on the original int excludes it along with negative
// values.
bool IsValidAlignment(int alignment) {
    size_t value = static_cast<size_t>(alignment);
    return alignment > 0 && (value & (value - 1)) == 0 && value <= kLargestAlignment;
}

void ReportInvalidAlignment() { AssertString("Allocation alignment must be a power of two up to 16 MB"); }

// Plain console output for the report; the log file, once set up, receives the
// reporter's copy.
void PrintToConsole(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

constexpr int kHistogramBuckets = 30;

}  // namespace

// Kept in step with the wrapper's copy by ThreadInitialize and ReleaseThreadAllocator. Left
// empty under AddressSanitizer, so that every temporary block takes the stack allocator's
// full path, which keeps what no live allocation holds unaddressable.
__thread StackAllocator* tThreadStack __attribute__((tls_model("initial-exec"))) = nullptr;

// The out-of-memory text, built without touching the exhausted heap where possible: it
// takes a temporary-label block (the thread's stack block when it has one) and falls back
// to a buffer of its own.
class MemoryManager::ReportText {
public:
    static constexpr size_t kReserved = 30720;
    static constexpr size_t kFormatBuffer = 10240;

    // Null on failure is requested because this runs inside OutOfMemoryError: a reported failure
    // here would enter that function again.
    ReportText()
        : m_Block(static_cast<char*>(AllocateMemory(kReserved, 16, kMemMemoryProfilerStringTemp,
                                                    kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__))),
          m_Text(m_Block ? m_Block : m_Fallback),
          m_Capacity(m_Block ? kReserved : sizeof(m_Fallback)),
          m_Length(0) {
        m_Text[0] = '\0';
    }
    ~ReportText() { FreeMemory(m_Block, kMemMemoryProfilerStringTemp); }
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    // Text beyond the 10240-byte format buffer or the remaining capacity is cut without notice;
    // the result stays terminated. The format attribute counts the implicit object as argument 1,
    // hence 2 and 3.
    void Append(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char formatted[kFormatBuffer];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(formatted, sizeof(formatted), format, arguments);
        va_end(arguments);
        // The + 1 keeps one byte free for the terminator, so the 2048-byte fallback holds at most
        // 2047 characters.
        for (const char* c = formatted; *c && m_Length + 1 < m_Capacity; ++c) {
            m_Text[m_Length++] = *c;
        }
        m_Text[m_Length] = '\0';
    }
    const char* c_str() const { return m_Text; }

private:
    // Must stay declared ahead of m_Text and m_Capacity: members are initialized in declaration
    // order, and both are derived from it.
    char* m_Block;
    char m_Fallback[2048];
    char* m_Text;
    size_t m_Capacity;
    size_t m_Length;
};

MemoryManager::MemoryManager() : m_TempAllocator(nullptr), m_Allocators(), m_AllocatorCount(0), m_LabelAllocators() {
    m_TempAllocator = new (PlaceInArena(sizeof(TempAllocator))) TempAllocator(nullptr, "ALLOC_TEMP_THREAD");
    DefaultAllocator* defaultAllocator = new (PlaceInArena(sizeof(DefaultAllocator))) DefaultAllocator("ALLOC_DEFAULT");
    DefaultAllocator* gameObject = new (PlaceInArena(sizeof(DefaultAllocator))) DefaultAllocator("ALLOC_GAMEOBJECT");
    DefaultAllocator* gfx = new (PlaceInArena(sizeof(DefaultAllocator))) DefaultAllocator("ALLOC_GFX");
    DefaultAllocator* profiler = new (PlaceInArena(sizeof(DefaultAllocator))) DefaultAllocator("ALLOC_PROFILER");
#if !defined(ORVEX_SANITIZED_HEAP)
    // They live as long as the process, so threads may keep their released small blocks.
    for (DefaultAllocator* allocator : {defaultAllocator, gameObject, gfx, profiler}) {
        allocator->EnableThreadCache();
    }
#endif
    // This order fixes the index GetAllocator takes and the order in which FindOwningAllocator and
    // DeallocateElsewhere ask, the temporary allocator first.
    for (BaseAllocator* allocator : {static_cast<BaseAllocator*>(m_TempAllocator), static_cast<BaseAllocator*>(defaultAllocator),
                                     static_cast<BaseAllocator*>(gameObject), static_cast<BaseAllocator*>(gfx),
                                     static_cast<BaseAllocator*>(profiler)}) {
        m_Allocators[m_AllocatorCount++] = allocator;
    }

    // Every ordinary label starts on the default allocator, and the loops below then override
    // some, so this one has to run first. An entry below the separator must be a DefaultAllocator,
    // because TryAllocateCached and TryReleaseCached cast it without checking.
    for (int label = 0; label < kMemLabelSeparator; ++label) {
        m_LabelAllocators[label] = defaultAllocator;
    }
    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                              kMemBatchedGeometry, kMemTexture}) {
        m_LabelAllocators[label] = gfx;
    }
    m_LabelAllocators[kMemBaseObject] = gameObject;
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString}) {
        m_LabelAllocators[label] = profiler;
    }
    // Begins at the separator itself, so that no entry of the table stays null.
    for (int label = kMemLabelSeparator; label < kMemLabelCount; ++label) {
        m_LabelAllocators[label] = m_TempAllocator;
    }
}

namespace {

// Null until the manager is made. Its constant initialization makes it readable even from the
// constructors of other globals.
std::atomic<MemoryManager*> gManager{nullptr};

// Threads that race here wait for the one running the static's initialization, then store the same
// pointer. The constructor must not allocate through the manager, since that would re-enter the
// initialization.
MemoryManager& CreateMemoryManager() {
    // Thread-safe first use without the heap: the constructor allocates nothing.
    static MemoryManager* manager = new (PlaceInArena(sizeof(MemoryManager))) MemoryManager();
    // Pairs with the acquire loads: a thread that sees the pointer also sees the filled label
    // table and the finished allocators.
    gManager.store(manager, std::memory_order_release);
    return *manager;
}

// Every allocation comes here: once made, the manager is one load away.
inline MemoryManager& Manager() {
    MemoryManager* manager = gManager.load(std::memory_order_acquire);
    return manager ? *manager : CreateMemoryManager();
}

}  // namespace

MemoryManager& GetMemoryManager() { return Manager(); }

BaseAllocator* MemoryManager::GetAllocator(int index) const {
    return index >= 0 && index < m_AllocatorCount ? m_Allocators[index] : nullptr;
}

// A reserve of zero means that the calling thread has no stack allocator. Its temporary blocks
// then come from the default allocator, except under kMemDefault, which yields the temporary
// allocator regardless.
BaseAllocator* MemoryManager::TemporaryAllocatorForLabel(MemoryLabel label) const {
    if (label != kMemDefault && m_TempAllocator->ReservedBytes() == 0) {
        return m_LabelAllocators[kMemDefault];
    }
    return m_TempAllocator;
}

// Asks each allocator in turn. A null result marks a block that none of them made, which
// Reallocate hands to the C library.
BaseAllocator* MemoryManager::FindOwningAllocator(const void* pointer) const {
    for (int index = 0; index < m_AllocatorCount; ++index) {
        if (m_Allocators[index]->Owns(pointer)) {
            return m_Allocators[index];
        }
    }
    return nullptr;
}

void* MemoryManager::Allocate(size_t size, int alignment, MemoryLabel label, int options, const char* file,
                              int line) {
    return AllocateHere(size, alignment, label, options, file, line);
}

void MemoryManager::Deallocate(void* pointer, MemoryLabel label) {
    if (pointer) {
        DeallocateHere(pointer, label);
    }
}

// Inlined into AllocateMemory and FreeMemory and the global operators' entry points, which
// every allocation of the player passes.
inline void* MemoryManager::AllocateHere(size_t size, int alignment, MemoryLabel label, int options,
                                         const char* file, int line) {
    // Null here is an answer, not a failure, and nothing is reported. The test precedes the
    // alignment check, so a zero size with a bad alignment raises no assertion either.
    if (size == 0) {
        return nullptr;
    }
    if (!IsValidAlignment(alignment)) {
        ReportInvalidAlignment();
        return nullptr;
    }
    BaseAllocator* allocator = AllocatorForLabel(label);
    // For a default allocator the concrete type is known, so the call can be inlined instead of
    // going through the base class.
    void* pointer = IsDefaultAllocator(allocator)
                        ? static_cast<DefaultAllocator*>(allocator)->AllocateInline(size, alignment)
                        : allocator->Allocate(size, alignment);
    if (__builtin_expect(pointer != nullptr, 1)) {
        return pointer;
    }
    if (!(options & kAllocateOptionReturnNullIfOutOfMemory)) {
        OutOfMemoryError(size, alignment, label, line, file);
    }
    return nullptr;
}

// The block's owner takes precedence over the label: a block made under another label is resized
// by the allocator that holds it. The label decides only for a null pointer or when its allocator
// is the owner.
void* MemoryManager::Reallocate(void* pointer, size_t size, int alignment, MemoryLabel label, int options,
                                const char* file, int line) {
    if (!IsValidAlignment(alignment)) {
        ReportInvalidAlignment();
        return nullptr;
    }
    BaseAllocator* allocator = AllocatorForLabel(label);
    if (pointer && !allocator->Owns(pointer)) {
        allocator = FindOwningAllocator(pointer);
        if (!allocator) {
            return std::realloc(pointer, size);
        }
    }
    void* moved = allocator->Reallocate(pointer, size, alignment);
    // Growing nothing to nothing is no exhaustion.
    if (!moved && size != 0 && !(options & kAllocateOptionReturnNullIfOutOfMemory)) {
        OutOfMemoryError(size, alignment, label, line, file);
    }
    return moved;
}

// TryDeallocate combines the ownership test with the release, which saves a separate Owns lookup.
// False means that nothing was freed and the search must go on.
inline void MemoryManager::DeallocateHere(void* pointer, MemoryLabel label) {
    BaseAllocator* labelAllocator = AllocatorForLabel(label);
    bool released = IsDefaultAllocator(labelAllocator)
                        ? static_cast<DefaultAllocator*>(labelAllocator)->TryDeallocateInline(pointer)
                        : labelAllocator->TryDeallocate(pointer);
    if (!released) {
        DeallocateElsewhere(pointer, labelAllocator);
    }
}

// Freed under another allocator's label, or never one of ours.
void MemoryManager::DeallocateElsewhere(void* pointer, BaseAllocator* labelAllocator) {
    for (int index = 0; index < m_AllocatorCount; ++index) {
        // The label's allocator has already declined the block, so it is not asked twice.
        if (m_Allocators[index] != labelAllocator && m_Allocators[index]->TryDeallocate(pointer)) {
            return;
        }
    }
    // A block that no allocator claims is treated as the C library's, matching the std::realloc in
    // Reallocate.
    std::free(pointer);
}

// Works on the calling thread only. A thread that already has a temporary allocator keeps it, so a
// second call with a different size changes nothing.
void MemoryManager::ThreadInitialize(size_t size) {
    if (m_TempAllocator->ReservedBytes() != 0) {
        return;
    }
    StackAllocator* allocator = new StackAllocator(size, "ALLOC_TEMP_THREAD");
    // A reserve of zero is how a failed construction shows. Such an allocator must not be
    // installed, because zero is also what marks a thread without one.
    if (allocator->ReservedBytes() == 0) {
        delete allocator;
        ErrorString("Could not create the thread's temporary allocator");
        return;
    }
    // Ownership passes to the wrapper until ReleaseThreadAllocator takes the allocator back.
    m_TempAllocator->SetThreadAllocator(allocator);
#if !defined(ORVEX_ADDRESS_SANITIZER)
    tThreadStack = allocator;
#endif
}

void MemoryManager::ReleaseThreadAllocator() {
    // Cleared before the delete, so that this thread's pointer never refers to a destroyed
    // allocator.
    tThreadStack = nullptr;
    delete m_TempAllocator->TakeThreadAllocator();
}

void MemoryManager::EndOfFrame() { (void)m_TempAllocator->UsedBytes(); }

// Kept out of line and marked cold so that the report's large buffers and code stay out of the
// allocation path.
__attribute__((noinline, cold)) void MemoryManager::OutOfMemoryError(size_t size, int alignment, MemoryLabel label, int line, const char* file) {
    ReportText text;
    text.Append("Could not allocate memory: System out of memory!\n");
    text.Append("Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, alignment,
                GetMemoryLabelName(label));
    text.Append("Allocation happend at: Line:%d in %s\n", line, file ? file : "");
    WriteMemoryOverview(text, label);
    // Printed and flushed before the logger is called, so the text is already out if logging
    // itself runs short of memory.
    PrintToConsole(text.c_str());
    LogDebugMessage(text.c_str(), 0, ReportFileName(__FILE__), __LINE__, kOutOfMemory);
}

void MemoryManager::WriteMemoryOverview(ReportText& text, MemoryLabel label) const {
    text.Append("Memory overview\n\n");
    const BaseAllocator* serving = AllocatorForLabel(label);
    // Walks all the slots; those past m_AllocatorCount are null from the constructor's value
    // initialization and are skipped.
    for (int index = 0; index < kMaxAllocators; ++index) {
        const BaseAllocator* allocator = m_Allocators[index];
        if (!allocator) {
            continue;
        }
        text.Append("\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->Name(), allocator->UsedBytes(),
                    allocator->PeakUsedBytes(), allocator->ReservedBytes());
        // Only the allocator behind the failing label gets a histogram; the others get just their
        // summary line.
        if (allocator != serving) {
            continue;
        }
        int used[kHistogramBuckets] = {};
        int freeBlocks[kHistogramBuckets] = {};
        allocator->FreeBlockHistogram(freeBlocks, kHistogramBuckets);
        allocator->UsedBlockHistogram(used, kHistogramBuckets);
        text.Append("%-15s|%10s|%10s|\n", "Size", "Num Used", "Num Free");
        for (int bucket = 0; bucket < kHistogramBuckets - 1; ++bucket) {
            if (used[bucket] == 0 && freeBlocks[bucket] == 0) {
                continue;
            }
            // Bucket n spans 2^n to 2^(n+1) - 1 bytes, so bucket 4 prints as 16-31 and bucket 10
            // as 1024-2047.
            text.Append("%7u-%-7u|%10u|%10u|\n", 1u << bucket, (1u << (bucket + 1)) - 1,
                        static_cast<unsigned>(used[bucket]), static_cast<unsigned>(freeBlocks[bucket]));
        }
    }
}

// The entry points below try the thread cache first and leave everything else to these,
// out of line, so that the common case saves no registers and sets up no frame.
struct MemoryManagerFullPath {
    __attribute__((noinline)) static void* Allocate(size_t size, int alignment, MemoryLabel label, int options,
                                                    const char* file, int line) {
        return Manager().AllocateHere(size, alignment, label, options, file, line);
    }
    __attribute__((noinline)) static void* AllocateOrAbort(size_t size, const char* file) {
        // AllocateHere answers a zero size with null, but operator new must return a real address,
        // so an empty request becomes 4 bytes.
        void* pointer = Manager().AllocateHere(size == 0 ? 4 : size, kNewAlignment, kMemNewDelete, kAllocateOptionNone,
                                               file, 0);
        // Code using the throwing forms never checks for null.
        if (!pointer) {
            AbortOnOutOfMemory();
        }
        return pointer;
    }
    __attribute__((noinline)) static void Free(void* pointer, MemoryLabel label) {
        // DeallocateHere hands its pointer to the allocators unchecked, so null has to stop here.
        if (pointer) {
            Manager().DeallocateHere(pointer, label);
        }
    }
};

// Null means only that the cache did not serve the request. The caller must go on to the full
// path, which repeats the checks and reports what is really wrong.
inline void* MemoryManager::TryAllocateCached(size_t size, int alignment, MemoryLabel label) const {
    // Unsigned arithmetic folds the range checks together: a negative label becomes huge, and
    // alignment 0 wraps to 4294967295 when 1 is subtracted. Only 1, 2, 4, 8 and 16 get through; 12
    // fails the bit test and 32 the range test.
    unsigned value = static_cast<unsigned>(alignment);
    // The ordinary labels are all served by default allocators, whatever the thread.
    if (static_cast<unsigned>(label) >= static_cast<unsigned>(kMemLabelSeparator) || value - 1 >= 16u ||
        (value & (value - 1)) != 0) {
        return nullptr;
    }
    // Alignments 1, 2 and 4 are raised to 8, so the cache is asked for just two alignments, 8 and
    // 16.
    return static_cast<DefaultAllocator*>(m_LabelAllocators[label])->TryAllocateCached(size, value < 8 ? 8 : value);
}

// False leaves the block untouched and still to be freed, so the caller has to pass it to the full
// path.
inline bool MemoryManager::TryReleaseCached(void* pointer, MemoryLabel label) const {
    if (static_cast<unsigned>(label) >= static_cast<unsigned>(kMemLabelSeparator)) {
        return false;
    }
    return static_cast<DefaultAllocator*>(m_LabelAllocators[label])->TryReleaseCached(pointer);
}

namespace {

// The manager once made; null before, when the full path makes it.
inline MemoryManager* ExistingManager() { return gManager.load(std::memory_order_acquire); }

}  // namespace

void* AllocateMemoryOutOfLine(size_t size, int alignment, MemoryLabel label, int options, const char* file,
                              int line) {
    // Only the ordinary labels have a cached path; the temporary ones that come here
    // spilled or are odd.
    if (static_cast<unsigned>(label) < static_cast<unsigned>(kMemLabelSeparator)) {
        MemoryManager* manager = ExistingManager();
        // Before the first allocation there is no manager; the null falls through to the full
        // path, which creates it.
        if (void* pointer = manager ? manager->TryAllocateCached(size, alignment, label) : nullptr) {
            return pointer;
        }
    }
    return MemoryManagerFullPath::Allocate(size, alignment, label, options, file, line);
}

void* ReallocateMemory(void* pointer, size_t size, int alignment, MemoryLabel label, int options, const char* file,
                       int line) {
    return Manager().Reallocate(pointer, size, alignment, label, options, file, line);
}

void FreeMemoryOutOfLine(void* pointer, MemoryLabel label) {
    if (static_cast<unsigned>(label) < static_cast<unsigned>(kMemLabelSeparator)) {
        MemoryManager* manager = ExistingManager();
        // Once the cache has taken the block the function must return, or the full path would free
        // it a second time.
        if (manager && manager->TryReleaseCached(pointer, label)) {
            return;
        }
    }
    MemoryManagerFullPath::Free(pointer, label);
}

// The global operators' own entry points: with the label and the alignment fixed, the
// routing and the checks fold away.
void* AllocateForNew(size_t size, const char* file) {
    MemoryManager* manager = ExistingManager();
    if (void* pointer = manager ? manager->TryAllocateCached(size, kNewAlignment, kMemNewDelete) : nullptr) {
        return pointer;
    }
    // Exhaustion is reported here, but null still reaches the caller, unlike in
    // AllocateForNewOrAbort.
    return MemoryManagerFullPath::Allocate(size, kNewAlignment, kMemNewDelete, kAllocateOptionNone, file, 0);
}

// Never returns null: the full path either finds a block or ends the process.
void* AllocateForNewOrAbort(size_t size, const char* file) {
    MemoryManager* manager = ExistingManager();
    if (void* pointer = manager ? manager->TryAllocateCached(size, kNewAlignment, kMemNewDelete) : nullptr) {
        return pointer;
    }
    return MemoryManagerFullPath::AllocateOrAbort(size, file);
}

// Uses the label of the two functions above, so the allocator that served the block is the first
// one asked.
void FreeForDelete(void* pointer) { FreeMemory(pointer, kMemNewDelete); }

void* NewWithLabel(size_t size, MemoryLabel label, const char* file, int line) {
    return AllocateMemory(size, 16, label, kAllocateOptionNone, file, line);
}

// Takes the file and line to mirror NewWithLabel but ignores them. The label should be the one
// used there; a different one costs a search through the other allocators.
void DeleteWithLabel(void* pointer, MemoryLabel label, const char*, int) { FreeMemory(pointer, label); }

void AbortOnOutOfMemory() {
    // abort need not flush stdio buffers, so pending output is pushed out first.
    std::fflush(stdout);
    std::abort();
}
