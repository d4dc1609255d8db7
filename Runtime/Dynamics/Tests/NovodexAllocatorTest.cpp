/*
 * Checks that the kit's allocator returns blocks aligned to 16 bytes, whichever overload is
 * called, and that realloc preserves contents and alignment.
 */
#include "Runtime/Dynamics/NovodexAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(NovodexAllocatorTest, EveryVariantGivesSixteenByteAlignedMemoryAndReallocationKeepsIt) {
    NovodexAllocator allocator;
    void* blocks[] = {allocator.malloc(24), allocator.malloc(40, 3), allocator.mallocDEBUG(8, "a.cpp", 1),
                      allocator.mallocDEBUG(72, "b.cpp", 2, "NxActor", 5)};
    for (void* block : blocks) {
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    }
    // Eight bytes: seven letters and the terminator, which the string comparison needs.
    std::memcpy(blocks[0], "physics", 8);
    // The result replaces the old pointer, so the last loop frees each block once.
    blocks[0] = allocator.realloc(blocks[0], 4000);
    ASSERT_NE(blocks[0], nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[0]) % 16, 0u);
    EXPECT_STREQ(static_cast<const char*>(blocks[0]), "physics");
    allocator.checkDEBUG();
    for (void* block : blocks) allocator.free(block);
}

}  // namespace
