/*
 * Checks that a buffer pairing a pointer with its label frees the block through that label and
 * then forgets it, so that Release can be repeated or called on an empty buffer.
 */
#include "Runtime/Allocator/MemLabelBuffer.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <gtest/gtest.h>

TEST(MemLabelBuffer, ReleaseFreesOnceThroughItsLabel) {
    BaseAllocator* allocator = GetMemoryManager().AllocatorForLabel(kMemTexture);
    // The texture allocator is shared by the whole process, so the test compares against starting
    // figures and not against zero.
    size_t usedBefore = allocator->UsedBytes();
    int blocksBefore = allocator->LiveBlockCount();

    MemLabelBuffer buffer(AllocateMemory(4096, 16, kMemTexture, 0, __FILE__, __LINE__), kMemTexture);
    ASSERT_NE(nullptr, buffer.pointer);
    EXPECT_EQ(blocksBefore + 1, allocator->LiveBlockCount());

    buffer.Release();
    // The cleared pointer is what makes the second release harmless.
    EXPECT_EQ(nullptr, buffer.pointer);
    EXPECT_EQ(usedBefore, allocator->UsedBytes());
    EXPECT_EQ(blocksBefore, allocator->LiveBlockCount());

    // A second release finds nothing to free.
    buffer.Release();
    EXPECT_EQ(blocksBefore, allocator->LiveBlockCount());
}

TEST(MemLabelBuffer, ReleaseOfAnEmptyBufferDoesNothing) {
    BaseAllocator* allocator = GetMemoryManager().AllocatorForLabel(kMemTexture);
    int blocksBefore = allocator->LiveBlockCount();
    MemLabelBuffer buffer;
    buffer.Release();
    EXPECT_EQ(nullptr, buffer.pointer);
    EXPECT_EQ(blocksBefore, allocator->LiveBlockCount());
}
