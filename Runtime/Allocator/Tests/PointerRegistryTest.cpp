/*
 * Checks that PointerRegistry answers for exactly the addresses put into it, across the whole
 * 64-bit range, and that its memory is bounded. Its tables come from FlakyLowLevel, so the tests
 * compare the count of live blocks before and after and make calloc fail where an insertion needs
 * a table. A table normally goes with the last pointer beneath it; after KeepTables it stays until
 * the registry is destroyed.
 */
#include "Runtime/Allocator/PointerRegistry.h"

#include "AllocatorTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using AllocatorTest::FlakyLowLevel;

namespace {

// Turns a number into a key. Nothing is mapped at these addresses, so the registry must not read
// through them.
const void* Address(uint64_t value) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(value)); }

class PointerRegistryTest : public ::testing::Test {
protected:
    // Each registry is local to its test body and already gone here; what remains to undo is the
    // static state, such as a failure flag left set.
    void TearDown() override { FlakyLowLevel::Reset(); }
};

}  // namespace

TEST_F(PointerRegistryTest, AddressesThatShareTheirLowBitsStayApart) {
    // On a 64-bit machine these would collide if only the low 32 bits were keyed.
    const uint64_t base = 0x00007f1234567890ull;
    // The first three differ from base only above bit 31: base + (1 << 32) is 0x00007f1334567890.
    // The next two are the neighbouring places on the 8-byte grid, and 1 << 15 gives the same
    // offset one 32 KB region further on.
    const std::vector<uint64_t> neighbours = {
        base + (1ull << 32), base + (1ull << 40), base ^ (1ull << 63), base + 8, base - 8, base + (1ull << 15),
    };
    PointerRegistry<FlakyLowLevel> registry;
    ASSERT_TRUE(registry.Insert(Address(base)));
    EXPECT_TRUE(registry.Contains(Address(base)));
    for (uint64_t neighbour : neighbours) {
        EXPECT_FALSE(registry.Contains(Address(neighbour))) << std::hex << neighbour;
    }
    registry.Remove(Address(base));
    EXPECT_FALSE(registry.Contains(Address(base)));
}

TEST_F(PointerRegistryTest, KeepsTablesOnlyWhilePointersLiveBeneathThem) {
    // From the lowest non-null place on the 8-byte grid to the highest in 64 bits. 0x8 and 0x10
    // lie in the same region, so removing one must not take the table from under the other.
    const std::vector<uint64_t> addresses = {0x8, 0x10, 0x00005555deadbee8ull, 0x00007fffffffeff8ull,
                                             0xfffffffffffffff8ull};
    int blocksBefore = FlakyLowLevel::liveBlocks;
    {
        PointerRegistry<FlakyLowLevel> registry;
        for (uint64_t address : addresses) {
            ASSERT_TRUE(registry.Insert(Address(address)));
        }
        ASSERT_TRUE(registry.Insert(Address(addresses[0])));  // twice: still one entry
        for (uint64_t address : addresses) {
            EXPECT_TRUE(registry.Contains(Address(address)));
        }
        EXPECT_GT(registry.TableBytes(), 0u);

        for (uint64_t address : addresses) {
            registry.Remove(Address(address));
        }
        // Checked while the registry still exists, so it is Remove that must have given the tables
        // back, not the destructor. One removal also sufficed for the address inserted twice.
        EXPECT_TRUE(registry.empty());
        EXPECT_EQ(0u, registry.TableBytes());
        EXPECT_EQ(blocksBefore, FlakyLowLevel::liveBlocks);
    }
}

TEST_F(PointerRegistryTest, AddressesOffTheGridAreNeverContained) {
    PointerRegistry<FlakyLowLevel> registry;
    ASSERT_TRUE(registry.Insert(Address(0x1000)));
    // Four bytes and one byte past an inserted address must not be rounded down to it.
    EXPECT_FALSE(registry.Contains(Address(0x1004)));
    EXPECT_FALSE(registry.Contains(Address(0x1001)));
    registry.Remove(Address(0x1000));
}

TEST_F(PointerRegistryTest, AFailedTableLeavesNothingBehind) {
    int blocksBefore = FlakyLowLevel::liveBlocks;
    PointerRegistry<FlakyLowLevel> registry;
    ASSERT_TRUE(registry.Insert(Address(0x1000)));
    size_t tableBytes = registry.TableBytes();

    FlakyLowLevel::failCalloc = true;
    EXPECT_FALSE(registry.Insert(Address(0x00007f0000000000ull)));
    EXPECT_FALSE(registry.Contains(Address(0x00007f0000000000ull)));
    // The failed insertion must leave no table behind in the count.
    EXPECT_EQ(tableBytes, registry.TableBytes());
    // An address whose tables exist needs no new one.
    EXPECT_TRUE(registry.Insert(Address(0x1008)));
    FlakyLowLevel::failCalloc = false;

    // The registry outlives the final check, so both pointers have to be removed by hand for its
    // tables to go.
    registry.Remove(Address(0x1000));
    registry.Remove(Address(0x1008));
    EXPECT_EQ(blocksBefore, FlakyLowLevel::liveBlocks);
}

// Kept tables share chunks: a leaf for each of many 32 KB regions costs a block now and
// then, all of them gone with the registry, and a failed chunk fails only its insertion.
TEST_F(PointerRegistryTest, KeptTablesAreCutFromChunksThatGoWithTheRegistry) {
    const int blocksBefore = FlakyLowLevel::liveBlocks;
    const uint64_t base = 0x00007f1200000000ull;
    const int kRegions = 200;
    {
        PointerRegistry<FlakyLowLevel> registry;
        // Called before the first insertion, so that every table of this registry is a kept one.
        registry.KeepTables();
        for (int i = 0; i < kRegions; ++i) {
            ASSERT_TRUE(registry.Insert(Address(base + (uint64_t(i) << 15))));
        }
        // The 200 regions span 6400 KB of addresses, yet their tables may cost two low-level
        // blocks at most.
        EXPECT_LE(FlakyLowLevel::liveBlocks - blocksBefore, 2);
        for (int i = 0; i < kRegions; ++i) {
            EXPECT_TRUE(registry.Contains(Address(base + (uint64_t(i) << 15)))) << i;
            EXPECT_FALSE(registry.Contains(Address(base + (uint64_t(i) << 15) + 8))) << i;
        }
        const int blocksKept = FlakyLowLevel::liveBlocks;
        for (int i = 0; i < kRegions; ++i) {
            EXPECT_TRUE(registry.Remove(Address(base + (uint64_t(i) << 15))));
        }
        EXPECT_EQ(blocksKept, FlakyLowLevel::liveBlocks);

        // Far enough away to need a chunk of its own.
        FlakyLowLevel::failCalloc = true;
        // The results are ignored because early insertions may still find room in a chunk already
        // there. After 64 distant addresses that room must be used up, so the last one is checked.
        for (uint64_t i = 1; i <= 64; ++i) {
            registry.Insert(Address(base ^ (i << 40)));
        }
        EXPECT_FALSE(registry.Contains(Address(base ^ (uint64_t(64) << 40))));
        FlakyLowLevel::failCalloc = false;
        // 1 << 45 equals 32 << 40, an address already tried above, so an earlier failure must not
        // stand in the way of a later insertion.
        EXPECT_TRUE(registry.Insert(Address(base ^ (uint64_t(1) << 45))));
        EXPECT_TRUE(registry.Contains(Address(base ^ (uint64_t(1) << 45))));
    }
    // Pointers are still registered when the registry ends; its destructor must free the chunks
    // without waiting for their removal.
    EXPECT_EQ(blocksBefore, FlakyLowLevel::liveBlocks);
}
