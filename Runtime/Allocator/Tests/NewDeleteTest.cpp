/*
 * Checks that the global new and delete operators, in their plain, array, nothrow and over-aligned
 * forms, go through the memory manager and land in the default allocator. Exhaustion is tested
 * twice, since the nothrow form returns null while the throwing form ends the process.
 */
#include "Runtime/Allocator/MemoryManager.h"

#include "AllocatorTestHelpers.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace AllocatorTest;

namespace {

// An alignment of 64 is above what plain operator new guarantees, so the compiler calls the
// overloads that take an alignment.
struct alignas(64) Wide {
    char bytes[64];
};

}  // namespace

TEST(NewDelete, ObjectsComeFromTheDefaultAllocator) {
    BaseAllocator* heap = ManagerAllocatorNamed("ALLOC_DEFAULT");
    size_t used = heap->UsedBytes();
    std::unique_ptr<int> value(new int(5));
    EXPECT_EQ("ALLOC_DEFAULT", OwnerName(value.get()));
    // Exact equality works because the temporary strings of the owner check are gone by now.
    EXPECT_EQ(used + sizeof(int), heap->UsedBytes());
    value.reset();
    EXPECT_EQ(used, heap->UsedBytes());

    std::unique_ptr<int[]> values(new int[100]);
    EXPECT_EQ("ALLOC_DEFAULT", OwnerName(values.get()));
}

TEST(NewDelete, TheStandardLibraryAllocatesThroughTheManagerToo) {
    std::vector<std::string> words;
    for (int index = 0; index < 50; ++index) {
        // 40 characters exceed the space a string keeps inside itself, so the text gets its own
        // heap block, separate from the vector's array.
        words.push_back(std::string(40, static_cast<char>('a' + index % 26)));
    }
    EXPECT_EQ("ALLOC_DEFAULT", OwnerName(words.data()));
    EXPECT_EQ("ALLOC_DEFAULT", OwnerName(words[10].data()));
}

TEST(NewDelete, SizeZeroGivesAUsableBlockButTheNothrowFormGivesNull) {
    void* block = ::operator new(0);
    ASSERT_NE(nullptr, block);
    // A request for zero bytes is served with a 4-byte block.
    EXPECT_EQ(4u, ManagerAllocatorNamed("ALLOC_DEFAULT")->BlockSize(block));
    ::operator delete(block);

    EXPECT_EQ(nullptr, ::operator new(0, std::nothrow));
    EXPECT_EQ(nullptr, ::operator new[](0, std::nothrow));
}

TEST(NewDelete, OverAlignedObjectsAreAligned) {
    std::unique_ptr<Wide> wide(new Wide);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(wide.get()) % 64);
    EXPECT_EQ("ALLOC_DEFAULT", OwnerName(wide.get()));
    std::unique_ptr<Wide[]> wides(new Wide[3]);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(wides.get()) % 64);
}

TEST(NewDelete, TheNothrowFormReportsExhaustionAndGivesNull) {
    // Volatile keeps the compiler from seeing the impossible size as a constant.
    volatile size_t size = kImpossibleSize;
    TestSupport::CapturedOutput output;
    EXPECT_EQ(nullptr, ::operator new(size, std::nothrow));
    EXPECT_NE(std::string::npos, output.text().find("MemoryLabel: NewDelete\nAllocation happend at: Line:0 in Overloaded New\n"));
}

TEST(NewDeleteDeathTest, TheThrowingFormReportsExhaustionAndStops) {
    volatile size_t size = kImpossibleSize;
    EXPECT_DEATH(
        {
            dup2(2, 1);  // the report goes to standard output
            // Kept in a volatile so that the compiler may not drop the unused allocation.
            void* volatile never = ::operator new(size);
            (void)never;
        },
        "Could not allocate memory: System out of memory!\nTrying to allocate: [0-9]+B with 16 alignment\\. "
        "MemoryLabel: NewDelete\nAllocation happend at: Line:0 in Overloaded New\n");
    EXPECT_DEATH(
        {
            dup2(2, 1);
            void* volatile never = ::operator new[](size);
            (void)never;
        },
        "in Overloaded New\\[\\]");
}
