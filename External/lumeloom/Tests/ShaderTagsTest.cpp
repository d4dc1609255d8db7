/*
 * Checks that tag IDs count up from 0 in order of first use, ignoring case, and that clearing
 * starts the count again.
 */
#include "External/lumeloom/Library/ShaderTags.h"

#include <gtest/gtest.h>

using namespace Lumeloom;

TEST(ShaderTagsTest, IdsInOrderOfFirstUseWithoutRegardToCase) {
    ClearShaderTags();
    EXPECT_EQ(0, GetShaderTagID("Queue"));
    EXPECT_EQ(1, GetShaderTagID("Transparent"));
    EXPECT_EQ(0, GetShaderTagID("QUEUE"));
    // The explicit length keeps the embedded zero byte in the name.
    EXPECT_EQ(2, GetShaderTagID(std::string("a\0b", 3)));
    EXPECT_EQ(3, GetShaderTagID(std::string("a\0c", 3)));
    EXPECT_EQ("Queue", GetShaderTagName(0));
    EXPECT_EQ("<unknown tag>", GetShaderTagName(7));
    ClearShaderTags();
    EXPECT_EQ(0, GetShaderTagID("Transparent"));
    ClearShaderTags();
}
