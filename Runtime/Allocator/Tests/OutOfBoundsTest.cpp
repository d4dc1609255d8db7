// AddressSanitizer sees a read or a write just outside any block of the engine's
// allocators: into the header in front of it, and past its end into the next temporary
// block. Built only where there is a sanitizer to see it.
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/Sanitizers.h"

#if defined(ORVEX_ADDRESS_SANITIZER)

#include "AllocatorTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace OutOfBoundsTest {

void WriteByte(void* block, std::ptrdiff_t offset) { static_cast<volatile char*>(block)[offset] = 1; }

char ReadByte(const void* block, std::ptrdiff_t offset) { return static_cast<const volatile char*>(block)[offset]; }

enum class Access { kRead, kWrite };

void Touch(Access access, void* block, std::ptrdiff_t offset) {
    if (access == Access::kWrite) {
        WriteByte(block, offset);
    } else {
        ReadByte(block, offset);
    }
}

const char* ReportOf(Access access) { return access == Access::kWrite ? "WRITE of size 1" : "READ of size 1"; }

// One block of each default allocator, the global new's among them; the header is the 16
// bytes in front of the data, the low-level prefix the 16 before the header (or before the
// gap that a larger alignment may put between them).
struct HeaderCase {
    const char* name;
    MemoryLabel label;
    int alignment;
    std::ptrdiff_t offset;
    Access access;
};

const HeaderCase kHeaderCases[] = {
    {"default, the header's last byte", kMemDefault, 16, -1, Access::kWrite},
    {"default, the header's first byte", kMemDefault, 16, -16, Access::kWrite},
    {"default, the prefix's last byte", kMemDefault, 16, -17, Access::kWrite},
    {"default, the prefix's first byte", kMemDefault, 16, -32, Access::kWrite},
    {"default, a read of the size word", kMemDefault, 16, -16, Access::kRead},
    {"global new, the header", kMemNewDelete, 16, -8, Access::kWrite},
    {"game object, the header", kMemBaseObject, 16, -8, Access::kWrite},
    {"graphics, the header", kMemTexture, 16, -4, Access::kWrite},
    {"profiler, the header", kMemProfiler, 16, -12, Access::kWrite},
    {"alignment 64, the byte in front of the header", kMemDefault, 64, -17, Access::kWrite},
    {"alignment 64, 32 bytes in front", kMemDefault, 64, -32, Access::kRead},
};

void* Allocate(const HeaderCase& c) {
    if (c.label == kMemNewDelete) {
        return ::operator new(40);
    }
    return AllocateMemory(40, c.alignment, c.label, 0, __FILE__, __LINE__);
}

// Two temporary blocks, one right above the other; offsets count from the lower one's end.
struct TemporaryCase {
    const char* name;
    size_t size;
    std::ptrdiff_t pastTheEnd;
    Access access;
};

const TemporaryCase kTemporaryCases[] = {
    {"the first byte past a block", 64, 0, Access::kWrite},
    {"the first byte past a block of an odd size", 61, 0, Access::kWrite},
    {"the byte after the odd size's granule", 61, 3, Access::kWrite},
    {"the middle of the space between", 64, 12, Access::kWrite},
    {"a read past the end", 64, 8, Access::kRead},
};

}  // namespace OutOfBoundsTest

using namespace AllocatorTest;
using namespace OutOfBoundsTest;

TEST(OutOfBoundsDeathTest, AReadOrAWriteInFrontOfABlockIsReportedAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const HeaderCase& c : kHeaderCases) {
        EXPECT_DEATH(Touch(c.access, Allocate(c), c.offset), std::string("use-after-poison.*") + ReportOf(c.access))
            << c.name;
    }
}

// The control: every byte of the data is the caller's, at every gap an alignment makes, and
// the allocator itself reads and writes the headers through reallocation and release.
TEST(OutOfBounds, EveryByteOfTheDataIsTheCallers) {
    for (MemoryLabel label : {kMemDefault, kMemBaseObject, kMemTexture, kMemProfiler}) {
        for (int alignment : {8, 16, 32, 64, 128}) {
            for (size_t size : {size_t(1), size_t(7), size_t(40), size_t(1000)}) {
                char* block = static_cast<char*>(AllocateMemory(size, alignment, label, 0, __FILE__, __LINE__));
                ASSERT_NE(nullptr, block);
                std::memset(block, 0x5a, size);
                EXPECT_EQ(size, GetMemoryManager().AllocatorForLabel(label)->BlockSize(block));
                char* grown = static_cast<char*>(ReallocateMemory(block, size * 3, alignment, label, 0, __FILE__, __LINE__));
                ASSERT_NE(nullptr, grown);
                EXPECT_EQ(0x5a, grown[size - 1]);
                std::memset(grown, 0x33, size * 3);
                FreeMemory(grown, label);
            }
        }
    }
}

TEST(OutOfBoundsDeathTest, AnOverflowIntoTheNextTemporaryBlockIsReportedAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const TemporaryCase& c : kTemporaryCases) {
        EXPECT_DEATH(
            {
                ScopedThreadAllocator stack(64 * 1024);
                char* lower = static_cast<char*>(AllocateMemory(c.size, 16, kMemDefaultTemp, 0, __FILE__, __LINE__));
                // Between the two lie the rounding to 16 and the upper one's 24-byte header.
                AllocateMemory(64, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
                Touch(c.access, lower, static_cast<std::ptrdiff_t>(c.size) + c.pastTheEnd);
            },
            std::string("use-after-poison.*") + ReportOf(c.access))
            << c.name;
    }
}

// The control: both blocks whole, the lower one grown in place once the upper one is gone,
// and its new end guarded again.
TEST(OutOfBoundsDeathTest, ATemporaryBlockIsTheCallersUpToItsEndAndGrowsItsGuardWithIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ScopedThreadAllocator stack(64 * 1024);
            char* lower = static_cast<char*>(AllocateMemory(61, 16, kMemDefaultTemp, 0, __FILE__, __LINE__));
            char* upper = static_cast<char*>(AllocateMemory(64, 16, kMemDefaultTemp, 0, __FILE__, __LINE__));
            std::memset(lower, 1, 61);
            std::memset(upper, 2, 64);
            FreeMemory(upper, kMemDefaultTemp);
            char* grown = static_cast<char*>(ReallocateMemory(lower, 200, 16, kMemDefaultTemp, 0, __FILE__, __LINE__));
            std::memset(grown, 3, 200);
            std::fprintf(stderr, grown == lower ? "grown in place\n" : "moved\n");
            WriteByte(grown, 200);
        },
        "grown in place.*use-after-poison");
}

#endif
