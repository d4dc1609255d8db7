#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Forking without exec is unsafe once threads exist (GL drivers, job workers).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
