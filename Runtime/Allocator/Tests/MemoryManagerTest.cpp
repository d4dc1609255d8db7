/*
 * Exercises the memory manager from outside: which allocator a label leads to, how a block finds
 * its way back to its owner, and what is printed when memory runs out. Routing of temporary labels
 * depends on whether the calling thread has a stack allocator, so tests that need a known state
 * start a fresh thread or install a scoped one. The other allocators are shared by the process, so
 * their use is compared before and after. Captured output shows whether a failure was reported.
 */
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"

#include "AllocatorTestHelpers.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace AllocatorTest;

TEST(MemoryManager, HasItsFiveAllocatorsInSlotOrder) {
    MemoryManager& manager = GetMemoryManager();
    const char* names[] = {"ALLOC_TEMP_THREAD", "ALLOC_DEFAULT", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    ASSERT_EQ(5, manager.AllocatorCount());
    for (int index = 0; index < 5; ++index) {
        EXPECT_STREQ(names[index], manager.GetAllocator(index)->Name());
    }
    // One past the last slot gives null instead of reading beyond the table.
    EXPECT_EQ(nullptr, manager.GetAllocator(5));
}

TEST(MemoryManager, RoutesEveryLabelToItsAllocator) {
    struct Case {
        MemoryLabel label;
        const char* onPlainThread;
        const char* withStackAllocator;
    };
    // Only labels from the separator upwards change with the thread's state, and the separator
    // itself goes with the temporary ones. A texture's temporary variant leaves the graphics
    // allocator altogether. Label 200 lies beyond the table and stays on the default allocator in
    // both columns.
    const Case cases[] = {
        {kMemDefault, "ALLOC_DEFAULT", "ALLOC_DEFAULT"},
        {kMemNewDelete, "ALLOC_DEFAULT", "ALLOC_DEFAULT"},
        {kMemTempOverflow, "ALLOC_DEFAULT", "ALLOC_DEFAULT"},
        {kMemDynamicGeometry, "ALLOC_GFX", "ALLOC_GFX"},
        {kMemVertexData, "ALLOC_GFX", "ALLOC_GFX"},
        {kMemImmediateGeometry, "ALLOC_GFX", "ALLOC_GFX"},
        {kMemGeometry, "ALLOC_GFX", "ALLOC_GFX"},
        {kMemBatchedGeometry, "ALLOC_GFX", "ALLOC_GFX"},
        {kMemTexture, "ALLOC_GFX", "ALLOC_GFX"},
        {kMemTextureCache, "ALLOC_DEFAULT", "ALLOC_DEFAULT"},
        {kMemBaseObject, "ALLOC_GAMEOBJECT", "ALLOC_GAMEOBJECT"},
        {kMemProfiler, "ALLOC_PROFILER", "ALLOC_PROFILER"},
        {kMemMemoryProfiler, "ALLOC_PROFILER", "ALLOC_PROFILER"},
        {kMemMemoryProfilerString, "ALLOC_PROFILER", "ALLOC_PROFILER"},
        {kMemPS3RSXBuffers, "ALLOC_DEFAULT", "ALLOC_DEFAULT"},
        {kMemLabelSeparator, "ALLOC_DEFAULT", "ALLOC_TEMP_THREAD"},
        {kMemDefaultTemp, "ALLOC_DEFAULT", "ALLOC_TEMP_THREAD"},
        {kMemTextureTemp, "ALLOC_DEFAULT", "ALLOC_TEMP_THREAD"},
        {kMemPS3RSXBuffersTemp, "ALLOC_DEFAULT", "ALLOC_TEMP_THREAD"},
        {static_cast<MemoryLabel>(200), "ALLOC_DEFAULT", "ALLOC_DEFAULT"},
    };
    // The first pass needs a thread without a stack allocator, which the thread running the tests
    // cannot promise. The allocator is installed between the passes, so both run on the same
    // thread.
    RunOnFreshThread([&] {
        for (const Case& c : cases) {
            EXPECT_EQ(c.onPlainThread, AllocatorNameForLabel(c.label)) << GetMemoryLabelName(c.label);
        }
        ScopedThreadAllocator stack(4096);
        for (const Case& c : cases) {
            EXPECT_EQ(c.withStackAllocator, AllocatorNameForLabel(c.label)) << GetMemoryLabelName(c.label);
        }
    });
}

TEST(MemoryManager, ABlockFreedUnderAnotherLabelReachesItsOwnAllocator) {
    struct Case {
        MemoryLabel allocatedWith;
        MemoryLabel freedWith;
        const char* owner;
    };
    // The label given to FreeMemory names the wrong allocator in each row, so the block has to be
    // traced by its address. The last row frees a graphics block under a temporary label while
    // this thread does have a stack allocator.
    const Case cases[] = {
        {kMemTexture, kMemDefault, "ALLOC_GFX"},
        {kMemBaseObject, kMemNewDelete, "ALLOC_GAMEOBJECT"},
        {kMemDefault, kMemProfiler, "ALLOC_DEFAULT"},
        {kMemDefaultTemp, kMemTexture, "ALLOC_TEMP_THREAD"},
        {kMemVertexData, kMemMemoryProfilerStringTemp, "ALLOC_GFX"},
    };
    // Without this, the kMemDefaultTemp row would be served by ALLOC_DEFAULT and its owner check
    // would fail.
    ScopedThreadAllocator stack(64 * 1024);
    for (const Case& c : cases) {
        BaseAllocator* owner = ManagerAllocatorNamed(c.owner);
        size_t used = owner->UsedBytes();
        void* pointer = AllocateMemory(333, 16, c.allocatedWith, 0, __FILE__, __LINE__);
        EXPECT_EQ(c.owner, OwnerName(pointer));
        // Used bytes count the 333 requested, without header or padding.
        EXPECT_EQ(used + 333, owner->UsedBytes());
        FreeMemory(pointer, c.freedWith);
        EXPECT_EQ(used, owner->UsedBytes()) << GetMemoryLabelName(c.allocatedWith);
    }
}

TEST(MemoryManager, ABlockFromTheCLibraryGoesBackToTheCLibrary) {
    // Zeroed, since the compiler may not know the owner lookup never reads the bytes.
    void* pointer = std::calloc(1, 48);
    EXPECT_EQ("none", OwnerName(pointer));
    FreeMemory(pointer, kMemDefault);  // the sanitizer would object to any other release

    // A block that no allocator owns is also resized by the C library, so the result still has no
    // owner, and the texture label used to free it makes no difference.
    void* grown = ReallocateMemory(std::malloc(16), 4096, 16, kMemDefault, 0, __FILE__, __LINE__);
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ("none", OwnerName(grown));
    FreeMemory(grown, kMemTexture);
}

TEST(MemoryManager, SizeZeroAndNullNeedNoWorkAndNoReport) {
    TestSupport::CapturedOutput output;
    // Null is the normal answer to a request for zero bytes, so a null result alone does not mean
    // that memory ran out.
    EXPECT_EQ(nullptr, AllocateMemory(0, 16, kMemDefault, 0, __FILE__, __LINE__));
    FreeMemory(nullptr, kMemDefault);
    EXPECT_EQ("", output.text());
}

TEST(MemoryManager, TemporaryLabelsUseTheThreadsStackAllocatorOnceItHasOne) {
    RunOnFreshThread([] {
        MemoryManager& manager = GetMemoryManager();
        void* before = AllocateMemory(64, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
        EXPECT_EQ("ALLOC_DEFAULT", OwnerName(before));

        manager.ThreadInitialize(8192);
        // Looked up after ThreadInitialize, since before it this label leads to ALLOC_DEFAULT. The
        // result is the shared wrapper and not the thread's own instance, so it can still be asked
        // after the release below, when it answers 0.
        BaseAllocator* temp = manager.AllocatorForLabel(kMemDefaultTemp);
        EXPECT_EQ(8192u, temp->ReservedBytes());
        manager.ThreadInitialize(100000);  // keeps the first
        EXPECT_EQ(8192u, temp->ReservedBytes());

        void* after = AllocateMemory(64, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
        EXPECT_EQ("ALLOC_TEMP_THREAD", OwnerName(after));
        EXPECT_EQ(64u, temp->UsedBytes());
        FreeMemory(after, kMemDefaultTemp);

        BaseAllocator* heap = ManagerAllocatorNamed("ALLOC_DEFAULT");
        // The block called before is still live and included here, so freeing it must lower the
        // figure by exactly 64.
        size_t heapUsed = heap->UsedBytes();
        FreeMemory(before, kMemDefaultTemp);  // found by the search
        EXPECT_EQ(heapUsed - 64, heap->UsedBytes());

        manager.EndOfFrame();
        manager.ReleaseThreadAllocator();
        EXPECT_EQ(0u, temp->ReservedBytes());
        EXPECT_EQ("ALLOC_DEFAULT", AllocatorNameForLabel(kMemDefaultTemp));
    });
}

// The entry points bump and pop the stack themselves; what they leave to the full path (a
// spill, a second release) must still end where the stack allocator would have put it.
TEST(MemoryManager, TemporaryBlocksReleasedThroughTheEntryPointsAreReclaimedAsTheStackDoes) {
    RunOnFreshThread([] {
        ScopedThreadAllocator scoped(4096);
        BaseAllocator* temp = GetMemoryManager().AllocatorForLabel(kMemDefaultTemp);
        BaseAllocator* heap = ManagerAllocatorNamed("ALLOC_DEFAULT");
        void* a = AllocateMemory(100, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
        void* b = AllocateMemory(200, 32, kMemDefaultTemp, 0, __FILE__, __LINE__);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(b) % 32);
        EXPECT_EQ(300u, temp->UsedBytes());

        size_t heapUsed = heap->UsedBytes();
        // 8000 bytes cannot fit in a 4096-byte stack, so the block spills to the heap. The stack
        // allocator still owns it and counts it: 100 + 200 + 8000 = 8300 bytes used.
        void* spilled = AllocateMemory(8000, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
        ASSERT_NE(nullptr, spilled);
        // Its memory, header space included, comes from the heap.
        EXPECT_EQ(heapUsed + 8032, heap->UsedBytes());
        EXPECT_TRUE(temp->Owns(spilled));

        FreeMemory(a, kMemDefaultTemp);  // out of order: marked, counted at once
        // 8300 less the 100 of a. Its space cannot be reused yet, because b lies above it.
        EXPECT_EQ(8200u, temp->UsedBytes());
        FreeMemory(spilled, kMemDefaultTemp);
        EXPECT_EQ(heapUsed, heap->UsedBytes());
        FreeMemory(b, kMemDefaultTemp);  // takes the marked one with it
        EXPECT_EQ(0u, temp->UsedBytes());
        // Checks overhead as well as use: a marked block left behind would still hold its header
        // and padding.
        EXPECT_EQ(0, static_cast<int>(temp->UsedAndOverheadBytes()));

        // Both gone, so the next block starts where the first did.
        void* again = AllocateMemory(100, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
        // The same address proves that the top of the stack went all the way back, which the
        // counters alone would not show.
        EXPECT_EQ(a, again);
        FreeMemory(again, kMemDefaultTemp);
    });
}

TEST(MemoryManager, TheTemporaryWrapperAnswersNothingOnAThreadWithoutAStackAllocator) {
    RunOnFreshThread([] {
        // Fetched by slot, because on such a thread no label leads to the wrapper.
        BaseAllocator* wrapper = GetMemoryManager().GetAllocator(0);
        int local = 0;
        EXPECT_FALSE(wrapper->Owns(&local));
        EXPECT_EQ(0u, wrapper->ReservedBytes());
        EXPECT_EQ(0u, wrapper->UsedBytes());
        EXPECT_EQ(nullptr, wrapper->Allocate(16, 16));
    });
}

TEST(MemoryManager, ReportsExhaustionWithTheRequestAndAMemoryOverview) {
    TestSupport::CapturedOutput output;
    // The made-up file and line must come back unchanged in the report, which shows that the
    // caller's position is passed through.
    EXPECT_EQ(nullptr, AllocateMemory(kImpossibleSize, 32, kMemTexture, 0, "Runtime/Somewhere/Caller.cpp", 42));
    std::string text = output.text();

    // The temporary allocator's line reads 0 throughout because this thread has no stack allocator
    // at this point. The profiler line stops at "used: ", as its figure depends on what else is
    // live.
    const std::string expected[] = {
        "Could not allocate memory: System out of memory!\n",
        "Trying to allocate: " + std::to_string(kImpossibleSize) + "B with 32 alignment. MemoryLabel: Texture\n",
        "Allocation happend at: Line:42 in Runtime/Somewhere/Caller.cpp\n",
        "Memory overview\n\n",
        "\n[ ALLOC_TEMP_THREAD ] used: 0B | peak: 0B | reserved: 0B \n",
        "\n[ ALLOC_PROFILER ] used: ",
        "(Filename: Runtime/Allocator/MemoryManager",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(std::string::npos, text.find(line)) << line;
    }
    // The histogram header follows the line of the allocator serving the label, and only it.
    size_t gfx = text.find("[ ALLOC_GFX ]");
    ASSERT_NE(std::string::npos, gfx);
    size_t header = text.find("Size           |  Num Used|  Num Free|\n");
    EXPECT_EQ(text.find('\n', gfx) + 1, header);
    // Searching from the start for the shorter prefix also catches a histogram printed under an
    // allocator listed before the graphics one.
    EXPECT_EQ(text.find("Size           |"), header);
}

TEST(MemoryManager, NoReportWhenTheCallerAcceptsFailure) {
    TestSupport::CapturedOutput output;
    EXPECT_EQ(nullptr, AllocateMemory(kImpossibleSize, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory,
                                      __FILE__, __LINE__));
    void* pointer = AllocateMemory(16, 16, kMemDefault, 0, __FILE__, __LINE__);
    EXPECT_EQ(nullptr, ReallocateMemory(pointer, kImpossibleSize, 16, kMemDefault,
                                        kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    // The failed reallocation did not free the block, so it is still the caller's to release.
    FreeMemory(pointer, kMemDefault);
    EXPECT_EQ("", output.text());
}

TEST(MemoryManager, AFailedReallocationLeavesTheBlockUsable) {
    char* pointer = static_cast<char*>(AllocateMemory(16, 16, kMemTexture, 0, __FILE__, __LINE__));
    std::strcpy(pointer, "texels");
    {
        // The inner scope ends the capture before the block is checked and grown.
        TestSupport::CapturedOutput output;
        EXPECT_EQ(nullptr, ReallocateMemory(pointer, kImpossibleSize, 16, kMemTexture, 0, __FILE__, __LINE__));
        EXPECT_NE(std::string::npos, output.text().find("Could not allocate memory"));
    }
    EXPECT_EQ("ALLOC_GFX", OwnerName(pointer));
    EXPECT_STREQ("texels", pointer);
    char* grown = static_cast<char*>(ReallocateMemory(pointer, 4096, 16, kMemDefault, 0, __FILE__, __LINE__));
    EXPECT_EQ("ALLOC_GFX", OwnerName(grown));  // reallocated by its owner, not the label's allocator
    EXPECT_STREQ("texels", grown);
    FreeMemory(grown, kMemTexture);
}

TEST(MemoryManager, RefusesAnAlignmentThatIsNotAPowerOfTwo) {
    // Zero needs a check of its own, since the usual x & (x - 1) test lets it through: 0 & -1 is
    // 0. 24 is a multiple of 8 but has two bits set (16 + 8). Each round captures afresh, so an
    // earlier message cannot satisfy a later check.
    for (int alignment : {0, 3, 24, -16}) {
        TestSupport::CapturedOutput output;
        EXPECT_EQ(nullptr, AllocateMemory(16, alignment, kMemDefault, 0, __FILE__, __LINE__)) << alignment;
        EXPECT_NE(std::string::npos, output.text().find("power of two")) << alignment;
    }
}

TEST(MemoryManager, TheOutOfMemoryTextIsBuiltInTheThreadsStackBlock) {
    RunOnFreshThread([] {
        ScopedThreadAllocator stack(64 * 1024);
        BaseAllocator* temp = GetMemoryManager().AllocatorForLabel(kMemMemoryProfilerStringTemp);
        TestSupport::CapturedOutput output;
        EXPECT_EQ(nullptr, AllocateMemory(kImpossibleSize, 16, kMemDefault, 0, __FILE__, __LINE__));
        // The report's own line shows its 30,720-byte text block in use while it is written.
        EXPECT_NE(std::string::npos, output.text().find("[ ALLOC_TEMP_THREAD ] used: 30720B | peak: 0B | reserved: 65536B"));
        // The text block is returned once the report is written, so a failed request leaves
        // nothing on the thread's stack.
        EXPECT_EQ(0u, temp->UsedBytes());
    });
}
