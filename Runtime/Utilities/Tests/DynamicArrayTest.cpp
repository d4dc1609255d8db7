#include "Runtime/Utilities/dynamic_array.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "TestSupport/CapturedOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string OwnerName(const void* pointer) {
    BaseAllocator* owner = GetMemoryManager().FindOwningAllocator(pointer);
    return owner ? owner->Name() : "none";
}

struct Vertex {
    float x, y, z;
};

// So many that the byte count cannot be represented.
constexpr size_t kImpossibleCount = SIZE_MAX / 2;

}  // namespace

TEST(DynamicArray, PushBackDoublesTheCapacityFromOne) {
    dynamic_array<int> values;
    std::vector<size_t> capacities;
    for (int value = 0; value < 9; ++value) {
        values.push_back(value);
        capacities.push_back(values.capacity());
    }
    EXPECT_EQ((std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}), capacities);
    for (int value = 0; value < 9; ++value) {
        EXPECT_EQ(value, values[value]);
    }
}

TEST(DynamicArray, ResizeGrowsToDoubleOnlyWhenAskedAndEnough) {
    struct Case {
        size_t newSize;
        bool doubleOnGrow;
        size_t expectedCapacity;
    };
    const Case cases[] = {{5, true, 8}, {9, true, 9}, {5, false, 5}, {9, false, 9}, {3, true, 4}};
    for (const Case& c : cases) {
        dynamic_array<uint16_t> values;
        values.reserve(4);
        ASSERT_TRUE(values.resize_uninitialized(c.newSize, c.doubleOnGrow));
        EXPECT_EQ(c.newSize, values.size());
        EXPECT_EQ(c.expectedCapacity, values.capacity()) << c.newSize << (c.doubleOnGrow ? " doubling" : "");
    }
}

TEST(DynamicArray, ResizeInitializedFillsOnlyTheNewElements) {
    dynamic_array<Vertex> vertices;
    vertices.resize_initialized(2, Vertex{1, 2, 3});
    vertices[0].x = 9;
    vertices.resize_initialized(4, Vertex{4, 5, 6}, true);
    ASSERT_EQ(4u, vertices.size());
    EXPECT_EQ(9, vertices[0].x);
    EXPECT_EQ(1, vertices[1].x);
    EXPECT_EQ(4, vertices[2].x);
    EXPECT_EQ(6, vertices[3].z);
}

TEST(DynamicArray, StorageComesFromTheArraysLabel) {
    dynamic_array<Vertex> vertices(kMemVertexData);
    vertices.resize_uninitialized(10);
    EXPECT_EQ("ALLOC_GFX", OwnerName(vertices.data()));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(vertices.data()) % 16);

    dynamic_array<Vertex> copy(vertices);
    EXPECT_EQ(kMemVertexData, copy.label());
    EXPECT_EQ("ALLOC_GFX", OwnerName(copy.data()));
}

TEST(DynamicArray, GrowingBorrowedStorageCopiesItAndLeavesTheOriginalAlone) {
    int borrowed[3] = {1, 2, 3};
    {
        dynamic_array<int> values;
        values.assign_external(borrowed, borrowed + 3);
        EXPECT_FALSE(values.owns_data());
        EXPECT_EQ(3u, values.capacity());
        EXPECT_EQ(borrowed, values.data());

        values.push_back(4);
        EXPECT_TRUE(values.owns_data());
        EXPECT_NE(borrowed, values.data());
        EXPECT_EQ("ALLOC_DEFAULT", OwnerName(values.data()));
        values[0] = 100;
        EXPECT_EQ((std::vector<int>{100, 2, 3, 4}), std::vector<int>(values.begin(), values.end()));
    }
    EXPECT_EQ(1, borrowed[0]);
}

TEST(DynamicArray, DestroyingAnArrayThatBorrowsFreesNothing) {
    // Memory the array does not own: freeing it would be caught by the sanitizer.
    int* external = new int[4]{5, 6, 7, 8};
    {
        dynamic_array<int> values;
        values.assign_external(external, external + 4);
        values.clear_dealloc();
        values.assign_external(external, external + 2);
    }
    EXPECT_EQ(8, external[3]);
    delete[] external;
}

TEST(DynamicArray, AFailedGrowthKeepsTheArrayAsItWas) {
    dynamic_array<int> values;
    for (int value = 0; value < 5; ++value) {
        values.push_back(value);
    }
    const int* storage = values.data();
    size_t capacity = values.capacity();

    TestSupport::CapturedOutput output;
    EXPECT_FALSE(values.reserve(kImpossibleCount));
    EXPECT_FALSE(values.resize_uninitialized(kImpossibleCount));
    EXPECT_FALSE(values.resize_initialized(kImpossibleCount, 1));
    EXPECT_NE(std::string::npos, output.text().find("MemoryLabel: DynamicArray"));

    EXPECT_EQ(storage, values.data());
    EXPECT_EQ(capacity, values.capacity());
    EXPECT_EQ(5u, values.size());
    EXPECT_EQ(4, values.back());
    EXPECT_EQ("ALLOC_DEFAULT", OwnerName(values.data()));
}

TEST(DynamicArray, PushingBackAnOwnElementSurvivesTheMove) {
    dynamic_array<Vertex> vertices;
    vertices.push_back(Vertex{1, 2, 3});
    for (int step = 0; step < 6; ++step) {
        vertices.push_back(vertices[0]);  // each growth moves the storage the value lives in
    }
    for (const Vertex& vertex : vertices) {
        EXPECT_EQ(3, vertex.z);
    }
}

TEST(DynamicArray, AssignInsertAndErase) {
    const int source[] = {1, 2, 3, 4, 5};
    dynamic_array<int> values;
    ASSERT_TRUE(values.assign(source, source + 5));
    EXPECT_EQ(5u, values.capacity());

    values.erase(values.begin() + 1, values.begin() + 3);
    values.insert(values.begin(), 0);
    values.insert(values.end(), 6);
    values.erase(values.begin() + 2);
    EXPECT_EQ((std::vector<int>{0, 1, 5, 6}), std::vector<int>(values.begin(), values.end()));

    dynamic_array<int> moved(std::move(values));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(4u, moved.size());
    values = moved;
    EXPECT_EQ(moved.size(), values.size());
    EXPECT_NE(moved.data(), values.data());
    moved.clear_dealloc();
    EXPECT_EQ(nullptr, moved.data());
    EXPECT_EQ(0u, moved.capacity());
}
