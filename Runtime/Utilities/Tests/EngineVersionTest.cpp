#include "Runtime/Utilities/EngineVersion.h"

#include <gtest/gtest.h>

TEST(EngineVersionTest, VersionsBecomeOneComparableNumber) {
    struct Case {
        const char* version;
        uint32_t expected;
    };
    const Case cases[] = {
        {"3.5.5f2", 0x03558002},
        {"3.5", 0x03508000},
        {"3.5.5b3", 0x03556003},
        {"19.0.0f1", 0x19008001},
        {"2.6.1f3", 0x02618003},
        {"3.5.0a1", 0x03504001},
        {"3.5.0d7", 0x03502007},
        {"4.0.0R123", 0x04008123},
        {"4.0.0f1234", 0x04008123},
        {"4.0.0x5", 0x04000005},
        {"3", 0x03008000},
        {"3.", 0x03008000},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetNumericVersion(c.version), c.expected) << c.version << std::hex << " got 0x"
                                                           << GetNumericVersion(c.version);
    }
}

TEST(EngineVersionTest, NumbersOrderAsTheReleasesDo) {
    const char* ascending[] = {"2.6.1f3", "3.0.0d1", "3.0.0a1", "3.0.0b9", "3.0.0f1", "3.5.5f2", "3.5.5f3", "19.0.0f1"};
    for (size_t i = 1; i < sizeof(ascending) / sizeof(ascending[0]); ++i) {
        EXPECT_LT(GetNumericVersion(ascending[i - 1]), GetNumericVersion(ascending[i]))
            << ascending[i - 1] << " < " << ascending[i];
    }
}

TEST(EngineVersionTest, BytesWhereDigitsBelongStillGiveANumber) {
    // Not range-checked: every byte contributes (byte - '0'); nothing may go wrong on the way.
    // ('x' - '0') = 72 leaves 2 in the minor nibble.
    EXPECT_EQ(GetNumericVersion("3.x.5f2"), 0x03258002u);
    // Bytes below '0' give negative digits; they must not upset the arithmetic.
    EXPECT_NE(GetNumericVersion("3.!.5f2"), GetNumericVersion("3.0.5f2"));
    EXPECT_NE(GetNumericVersion("\xFF\xFF.\xFF.\xFF\xFF"), 0u);
}
