/*
 * Checks how keyword names receive bit indices and how the global mask uses them. The name map and
 * the mask are shared by the whole process, so the fixture clears both before and after each test.
 */
#include "Runtime/Shaders/ShaderKeywordMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ShaderKeywordMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShaderKeywordMap::Cleanup();
        GetGlobalShaderKeywords().Reset();
    }
    void TearDown() override {
        ShaderKeywordMap::Cleanup();
        GetGlobalShaderKeywords().Reset();
    }
};

}  // namespace

TEST_F(ShaderKeywordMapTest, TheFirstLookupRegistersThePredefinedKeywordsFirst) {
    // 19 predefined names hold 0 to 18, so FOO, though asked for first, gets 19. Names are
    // case-sensitive: spot is a new one.
    EXPECT_EQ(19, ShaderKeywordMap::GetOrAddKeyword("FOO"));
    struct Case {
        const char* name;
        int index;
    } cases[] = {
        {"SPOT", 0},          {"DIRECTIONAL", 1},       {"POINT_COOKIE", 4},        {"SHADOWS_SCREEN", 7},
        {"SHADOWS_NATIVE", 11}, {"LIGHTMAP_ON", 13},    {"SOFTPARTICLES_ON", 17},   {"HDR_LIGHT_PREPASS_ON", 18},
        {"FOO", 19},          {"spot", 20},             {"ENABLE_LOD_FADE", 21},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, ShaderKeywordMap::GetOrAddKeyword(c.name)) << c.name;
    }
}

TEST_F(ShaderKeywordMapTest, PastSixtyFourNamesNewNamesGetTheLimitAndAreNotKept) {
    int last = 0;
    // K0 follows the 19 predefined names, so K0 to K44 take 19 to 63 and the loop stops.
    for (int n = 0; last < 63; ++n) {
        last = ShaderKeywordMap::GetOrAddKeyword("K" + std::to_string(n));
    }
    EXPECT_EQ(64, ShaderKeywordMap::GetKeywordCount());
    EXPECT_EQ(63, ShaderKeywordMap::GetOrAddKeyword("K44"));
    EXPECT_EQ(64, ShaderKeywordMap::GetOrAddKeyword("EXTRA"));
    EXPECT_EQ(64, ShaderKeywordMap::GetOrAddKeyword("EXTRA"));
    EXPECT_EQ(64, ShaderKeywordMap::GetKeywordCount());

    // EXTRA has index 64, one past the last bit of the mask, so enabling it must change nothing.
    EnableGlobalShaderKeyword("EXTRA");
    EXPECT_EQ(0u, GetGlobalShaderKeywords().GetMask());
}

TEST_F(ShaderKeywordMapTest, GlobalKeywordsSwitchTheirBits) {
    EnableGlobalShaderKeyword("SHADOWS_SCREEN");
    EXPECT_EQ(uint64_t(1) << 7, GetGlobalShaderKeywords().GetMask());
    // Clearing a bit that is not set leaves the others alone.
    DisableGlobalShaderKeyword("SPOT");
    EXPECT_EQ(uint64_t(1) << 7, GetGlobalShaderKeywords().GetMask());
    DisableGlobalShaderKeyword("SHADOWS_SCREEN");
    EXPECT_EQ(0u, GetGlobalShaderKeywords().GetMask());
}

TEST_F(ShaderKeywordMapTest, AfterCleanupThePredefinedKeywordsComeBackFirst) {
    ShaderKeywordMap::GetOrAddKeyword("FIRST_RUN_ONLY");
    ShaderKeywordMap::Cleanup();
    EXPECT_EQ(19, ShaderKeywordMap::GetOrAddKeyword("SECOND_RUN"));
}
