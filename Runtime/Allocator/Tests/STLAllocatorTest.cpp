/*
 * Checks that stl_allocator passes its label on, by asking which allocator owns a container's
 * storage or by watching that allocator's used bytes.
 */
#include "Runtime/Allocator/STLAllocator.h"

#include "AllocatorTestHelpers.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

using namespace AllocatorTest;

TEST(STLAllocator, ContainersAllocateUnderTheirLabel) {
    std::vector<int, stl_allocator<int, kMemTexture>> texels(100, 1);
    EXPECT_EQ("ALLOC_GFX", OwnerName(texels.data()));

    // A hundred characters do not fit inside the string object, so the data is an allocation.
    std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemBaseObject>> name(100, 'x');
    EXPECT_EQ("ALLOC_GAMEOBJECT", OwnerName(name.data()));

    // Rebound to the list's node type, still under the label.
    BaseAllocator* profiler = ManagerAllocatorNamed("ALLOC_PROFILER");
    size_t used = profiler->UsedBytes();
    {
        std::list<int, stl_allocator<int, kMemProfiler>> samples = {1, 2, 3};
        EXPECT_GT(profiler->UsedBytes(), used);
    }
    EXPECT_EQ(used, profiler->UsedBytes());
}

TEST(STLAllocator, TemporaryLabelsUseTheThreadsStackBlock) {
    RunOnFreshThread([] {
        // Declared before the vector and so destroyed after it: the scratch storage goes back
        // while the stack still exists.
        ScopedThreadAllocator stack(16 * 1024);
        std::vector<int, stl_allocator<int, kMemSTLTemp>> scratch;
        scratch.reserve(64);
        EXPECT_EQ("ALLOC_TEMP_THREAD", OwnerName(scratch.data()));
    });
}
