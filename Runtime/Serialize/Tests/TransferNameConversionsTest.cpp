#include "Runtime/Serialize/TransferNameConversions.h"

#include <gtest/gtest.h>

TEST(TransferNameConversions, OldNamesAreKeptPerClassAndFieldWithoutRepeats) {
    TransferNameConversions::Clear();
    TransferNameConversions::Register("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    TransferNameConversions::Register("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    TransferNameConversions::Register("PlayerSettings", "webWidth", "defaultScreenWidthWeb");

    EXPECT_EQ(TransferNameConversions::OldNamesOf("PlayerSettings", "defaultScreenWidthWeb"),
              (std::vector<std::string>{"defaultWebScreenWidth", "webWidth"}));
    EXPECT_TRUE(TransferNameConversions::OldNamesOf("QualitySettings", "defaultScreenWidthWeb").empty());
    EXPECT_TRUE(TransferNameConversions::OldNamesOf("PlayerSettings", "defaultScreenHeightWeb").empty());
    TransferNameConversions::Clear();
}
