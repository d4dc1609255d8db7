/*
 * Checks that texture ids come from one counter for the whole process, starting at 1 and never
 * going back. A static initializer takes the first id before main, and the tests then compare
 * neighbouring ids or collect many from several threads. Tests compare relative to an id they have
 * just taken, because the counter runs on from one test to the next.
 */
#include "Runtime/GfxDevice/TextureIDAllocator.h"

#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace {

// Taken before main, ahead of anything else in this program that makes an id.
const TextureID kFirstIDOfTheProcess = TextureIDAllocator::Allocate();

}  // namespace

TEST(TextureIDAllocatorTest, TheFirstIDIsOneAndIDsFollowWithoutReuse) {
    EXPECT_EQ(1u, kFirstIDOfTheProcess);
    TextureID first = TextureIDAllocator::Allocate();
    // Releasing must not put the id back in circulation, so the next one is first + 1.
    TextureIDAllocator::Release(first);
    TextureID second = TextureIDAllocator::Allocate();
    EXPECT_EQ(first + 1, second);
}

TEST(TextureIDAllocatorTest, IDsNeedNoDeviceAndTheDeviceSlotsShareTheCounter) {
    ASSERT_EQ(nullptr, CurrentGraphicsDeviceUnchecked());
    TextureID before = TextureIDAllocator::Allocate();
    NullGfxDevice device;
    TextureID fromDevice = device.AllocateTextureID();
    device.ReleaseTextureID(fromDevice);
    EXPECT_EQ(before + 1, fromDevice);
    EXPECT_EQ(fromDevice + 1, TextureIDAllocator::Allocate());
}

TEST(TextureIDAllocatorTest, ThreadsNeverGetTheSameID) {
    const int kThreads = 4;
    const int kPerThread = 500;
    std::vector<std::vector<TextureID>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The outer vector has its full size before the threads start and each thread appends to
        // its own element, so no lock is needed.
        threads.emplace_back([&taken, t]() {
            for (int i = 0; i < kPerThread; ++i) {
                taken[t].push_back(TextureIDAllocator::Allocate());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<TextureID> distinct;
    for (const std::vector<TextureID>& ids : taken) {
        // Other threads leave gaps in a thread's sequence, but its ids still rise.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        distinct.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(static_cast<size_t>(kThreads * kPerThread), distinct.size());
    EXPECT_EQ(0u, distinct.count(0));
}
