/*
 * Checks the mapping from label numbers to names, and the rule that a label's temporary variant
 * has the same name plus "Temp" and a number 74 higher.
 */
#include "Runtime/Allocator/MemoryLabels.h"

#include <gtest/gtest.h>

#include <string>

TEST(MemoryLabels, NamesFollowTheTableAndTheTemporaryVariants) {
    struct Case {
        int label;
        const char* name;
    };
    // Samples both sides of each boundary: 72 is the last plain label, 73 the separator and 74 the
    // variant of 0. TempOverflow at 34 gives 34 + 74 = 108, and 146 is 72 + 74. Numbers past that,
    // or negative, give "Custom".
    const Case cases[] = {
        {0, "Default"},
        {2, "NewDelete"},
        {29, "BaseObject"},
        {34, "TempOverflow"},
        {72, "PS3RSXBuffers"},
        {73, "MemLabelSeperator"},
        {74, "DefaultTemp"},
        {108, "TempOverflowTemp"},
        {113, "MemoryProfilerStringTemp"},
        {146, "PS3RSXBuffersTemp"},
        {147, "Custom"},
        {4096, "Custom"},
        {-1, "Custom"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.name), GetMemoryLabelName(static_cast<MemoryLabel>(c.label))) << "label " << c.label;
    }
}

TEST(MemoryLabels, TheTemporaryVariantOfEveryLabelIsSeventyFourAbove) {
    for (int label = 0; label < kMemLabelSeparator; ++label) {
        std::string name = GetMemoryLabelName(static_cast<MemoryLabel>(label));
        EXPECT_EQ(name + "Temp", GetMemoryLabelName(static_cast<MemoryLabel>(label + 74)));
        EXPECT_FALSE(IsTempLabel(static_cast<MemoryLabel>(label)));
        EXPECT_TRUE(IsTempLabel(static_cast<MemoryLabel>(label + 74)));
    }
}
