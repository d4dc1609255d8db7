// AddressSanitizer sees a read through a dangling pointer into any block of the engine's
// allocators. Built only where there is a sanitizer to see it.
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/Sanitizers.h"

#if defined(ORVEX_ADDRESS_SANITIZER)

#include "AllocatorTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

namespace UseAfterFreeTest {

// Small and polymorphic, as the engine's components are: the first word is the vtable.
class SmallObject {
public:
    virtual ~SmallObject() {}
    virtual int Value() const { return m_Value; }
    int m_Value = 7;
    float m_Position[3] = {};
};

enum class Made { kGlobalNew, kWithLabel };

SmallObject* Make(Made made, MemoryLabel label) {
    if (made == Made::kGlobalNew) {
        return new SmallObject();
    }
    return new (NewWithLabel(sizeof(SmallObject), label, __FILE__, __LINE__)) SmallObject();
}

void Destroy(Made made, MemoryLabel label, SmallObject* object) {
    if (made == Made::kGlobalNew) {
        delete object;
        return;
    }
    object->~SmallObject();
    DeleteWithLabel(object, label, __FILE__, __LINE__);
}

uintptr_t ReadWord(const void* block, size_t offset) {
    return *reinterpret_cast<const volatile uintptr_t*>(static_cast<const char*>(block) + offset);
}

// Freed, then another object of the same size made and freed, as a frame does: an allocator
// that handed the block out again would make the dangling read a read of the new object.
SmallObject* Dangling(Made made, MemoryLabel label) {
    SmallObject* object = Make(made, label);
    Destroy(made, label, object);
    Destroy(made, label, Make(made, label));
    return object;
}

struct Case {
    const char* name;
    Made made;
    MemoryLabel label;
    size_t offset;
};

const Case kCases[] = {
    {"global new, first word", Made::kGlobalNew, kMemNewDelete, 0},
    {"global new, a field", Made::kGlobalNew, kMemNewDelete, 8},
    {"game object label, first word", Made::kWithLabel, kMemBaseObject, 0},
    {"default label, first word", Made::kWithLabel, kMemDefault, 0},
    {"graphics label, last word", Made::kWithLabel, kMemTexture, sizeof(SmallObject) - sizeof(uintptr_t)},
};

}  // namespace UseAfterFreeTest

using namespace AllocatorTest;
using namespace UseAfterFreeTest;

TEST(UseAfterFreeDeathTest, AReadThroughADanglingPointerIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : kCases) {
        EXPECT_DEATH(ReadWord(Dangling(c.made, c.label), c.offset), "heap-use-after-free") << c.name;
    }
}

TEST(UseAfterFreeDeathTest, AVirtualCallThroughADanglingPointerIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Dangling(Made::kGlobalNew, kMemNewDelete)->Value(), "heap-use-after-free");
}

// Temporary memory is reused in stack order by design; until then a released block is no
// caller's, and neither is the room above the top.
TEST(UseAfterFreeDeathTest, AReadOfReleasedTemporaryMemoryIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ScopedThreadAllocator stack(64 * 1024);
            void* below = AllocateMemory(64, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
            void* above = AllocateMemory(64, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
            FreeMemory(below, kMemDefaultTemp);
            ReadWord(below, 0);
            FreeMemory(above, kMemDefaultTemp);
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            ScopedThreadAllocator stack(64 * 1024);
            void* block = AllocateMemory(64, 16, kMemDefaultTemp, 0, __FILE__, __LINE__);
            FreeMemory(block, kMemDefaultTemp);
            ReadWord(block, 0);
        },
        "use-after-poison");
}

#endif
