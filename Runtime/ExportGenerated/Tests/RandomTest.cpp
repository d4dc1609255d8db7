#include "Runtime/ExportGenerated/Tests/BindingTestSupport.h"

TEST_F(BindingTest, TheSeedReadsBackUntilTheFirstValueIsDrawn) {
    int seed = 42;
    // 1812433253 x 42 + 1 modulo 2^32.
    EXPECT_EQ("42 3107752595 True", ScriptText("SeedAfterValue", {&seed}));
}

TEST_F(BindingTest, EqualBoundsGiveTheBoundAndReversedIntegerBoundsStayBetweenThem) {
    EXPECT_EQ("True 3 3..5", ScriptText("Ranges"));
}
