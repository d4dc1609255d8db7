/*
 * Checks the channel-to-input table through its public calls: a fresh table, the flag that marks
 * the standard layout, and the lookup of channel names.
 */
#include "External/lumeloom/Library/VertexChannelBinding.h"

#include <gtest/gtest.h>

using Lumeloom::VertexChannelBinding;

TEST(VertexChannelBindingTest, StartsUnboundAndDefault) {
    VertexChannelBinding binding;
    EXPECT_EQ(0u, binding.GetTargetMap());
    EXPECT_EQ(0u, binding.GetSourceMap());
    EXPECT_TRUE(binding.IsDefault());
    for (int target = 0; target < Lumeloom::kVertexCompCount; ++target) {
        EXPECT_EQ(Lumeloom::kVertexCompUnbound, binding.GetSource(target));
    }
}

TEST(VertexChannelBindingTest, OnlyStandardPairsKeepTheDefaultLayout) {
    VertexChannelBinding binding;
    // Each row is a source channel and the target it feeds in the standard layout.
    const int standard[][2] = {{0, 1}, {1, 3}, {2, 2}, {3, 5}, {4, 6}, {5, 7}};
    for (const auto& pair : standard) {
        binding.Bind(pair[0], pair[1]);
        EXPECT_TRUE(binding.IsDefault()) << pair[0];
    }
    // Sources 0 to 5 each set their own bit, and six low bits make 0x3F.
    EXPECT_EQ(0x3Fu, binding.GetSourceMap());
    // Channel 5 belongs to target 7, so feeding target 9 clears the flag.
    binding.Bind(5, 9);
    EXPECT_FALSE(binding.IsDefault());
    EXPECT_EQ(5, binding.GetSource(9));

    // Unbinding recomputes the flag, but the source stays counted as used.
    binding.Unbind(9);
    EXPECT_TRUE(binding.IsDefault());
    EXPECT_FALSE(binding.IsTargetBound(9));
    binding.Unbind(7);
    EXPECT_EQ(0x3Fu, binding.GetSourceMap());
    // Target 40 lies past the last input, 28, so Bind returns before it touches the masks or the
    // flag.
    binding.Bind(3, 40);
    EXPECT_TRUE(binding.IsDefault());
}

TEST(VertexChannelBindingTest, ChannelNamesAreCaseInsensitive) {
    struct Case {
        const char* name;
        int channel;
    };
    // Names outside the table, the empty one included, give -1.
    const Case cases[] = {{"Vertex", 0}, {"normal", 1}, {"COLOR", 2}, {"TexCoord", 3},
                          {"texcoord1", 4}, {"Tangent", 5}, {"TexCoord2", -1}, {"", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.channel, Lumeloom::GetShaderChannelFromName(c.name)) << c.name;
    }
}
