/*
 * Pins down the parser's starting values and its channel rules. The tests cover the state a pass
 * begins with, which source and target pairs BindValidated accepts, how channel names are matched,
 * and the defaults of a texture stage. Each test builds its own objects, so their order does not
 * matter.
 */
#include "External/lumeloom/Library/ParseTree.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace Lumeloom;

namespace {

TEST(ParseTreeTest, StateStartsFromTheDefaults) {
    ParserShaderState state;
    EXPECT_EQ("", state.passName);
    EXPECT_EQ(4, state.depthTest);
    EXPECT_EQ(0, state.alphaTest);
    EXPECT_EQ(MakeLiteralFloat(0), state.alphaReference);
    EXPECT_EQ(MakeLiteralFloat(0), state.shininess);
    EXPECT_EQ(2, state.cull);
    EXPECT_TRUE(state.depthWrite);
    EXPECT_FALSE(state.lighting);
    EXPECT_FALSE(state.alphaToMask);
    EXPECT_EQ(1, state.sourceBlend);
    EXPECT_EQ(0, state.destinationBlend);
    EXPECT_EQ(1, state.sourceBlendAlpha);
    EXPECT_EQ(0, state.destinationBlendAlpha);
    EXPECT_EQ(0, state.blendOperation);
    EXPECT_EQ(0, state.blendOperationAlpha);
    EXPECT_EQ(15, state.colorMask);
    // These five colours share one default, whose last component is 1, unlike a stage's constant
    // colour, which ends in 0.
    for (const VectorVal* colour : {&state.color, &state.materialDiffuse, &state.materialAmbient,
                                    &state.materialSpecular, &state.materialEmission}) {
        EXPECT_EQ(MakeLiteralVector(0, 0, 0, 1), *colour);
    }
    EXPECT_FALSE(state.separateSpecular);
    // The fog values start as references to named properties rather than as literals, so they are
    // looked up by name id.
    EXPECT_EQ(MakePropertyFloat(ShaderPropertyName::Create("orvex_FogStart")), state.fogStart);
    EXPECT_EQ(MakePropertyFloat(ShaderPropertyName::Create("orvex_FogEnd")), state.fogEnd);
    EXPECT_EQ(MakePropertyFloat(ShaderPropertyName::Create("orvex_FogDensity")), state.fogDensity);
    EXPECT_EQ(MakePropertyVector(ShaderPropertyName::Create("orvex_FogColor")), state.fogColor);
    // The fog properties are built-in vectors.
    EXPECT_TRUE(ShaderPropertyName::IsBuiltinVector(state.fogColor.id));
    EXPECT_EQ(-1, state.fogMode);
    EXPECT_EQ(0.0f, state.offsetFactor);
    EXPECT_EQ(0.0f, state.offsetUnits);
    EXPECT_EQ(0, state.colorMaterial);
    EXPECT_EQ(0u, state.channels.boundTargets);
    EXPECT_EQ(0u, state.channels.usedSources);
    // A source of -1 does not by itself mean unbound, because generic targets accept -1 as a
    // source. The boundTargets mask has to be checked as well.
    for (int target = 0; target < ParserChannels::kTargetCount; ++target) {
        EXPECT_EQ(-1, state.channels.source[target]);
    }
    EXPECT_TRUE(state.tags.empty());
    EXPECT_EQ(0, state.lod);
}

TEST(ParseTreeTest, ValidatedChannelBindings) {
    // In these rows a target below 13 accepts only fitting sources: 3 goes to 4 but not to 3,
    // which takes 1. From target 13 up the tested sources all pass, -1 included.
    const struct {
        int source;
        int target;
        bool allowed;
    } cases[] = {
        {0, 1, true}, {1, 3, true}, {2, 2, true}, {3, 4, true}, {4, 5, true}, {5, 12, true},
        {3, 3, false}, {0, 2, false}, {2, 4, false}, {5, 1, false}, {-1, 1, false},
        {0, 13, true}, {5, 18, true}, {-1, 28, true}, {4, 28, true},
    };
    for (const auto& binding : cases) {
        // Fresh objects for each row keep the mask down to one source and make the first error the
        // one from this row.
        ParserChannels channels;
        ShaderErrorList errors;
        channels.BindValidated(binding.source, binding.target, errors);
        EXPECT_EQ(binding.allowed, channels.IsBound(binding.target)) << binding.source << " to " << binding.target;
        EXPECT_EQ(binding.allowed, errors.Empty()) << binding.source << " to " << binding.target;
        if (binding.allowed) {
            EXPECT_EQ(binding.source, channels.source[binding.target]);
            // Source 5 is expected as 1 << 5, or 0x20. Source -1 has no bit, and the condition
            // also avoids a negative shift.
            EXPECT_EQ(binding.source >= 0 ? 1u << binding.source : 0u, channels.usedSources);
        } else {
            char expected[64];
            std::snprintf(expected, sizeof(expected), "Invalid channel binding (%d to %d)", binding.source,
                          binding.target);
            EXPECT_EQ(expected, errors.GetErrors().begin()->message);
            EXPECT_EQ(0, errors.GetErrors().begin()->line);
            // A rejected pair must leave the table untouched besides reporting the error.
            EXPECT_EQ(-1, channels.source[binding.target]);
        }
    }
}

TEST(ParseTreeTest, VertexChannelNamesIgnoreCase) {
    // The whole name has to match, so "vertexx" fails. The first coordinate set is spelled without
    // a number: "texcoord" gives 3, while "texcoord0" is unknown.
    const struct {
        const char* name;
        int channel;
    } cases[] = {{"vertex", 0}, {"NORMAL", 1}, {"Color", 2}, {"texcoord", 3}, {"TexCoord1", 4},
                 {"tangent", 5}, {"texcoord0", -1}, {"", -1}, {"vertexx", -1}};
    for (const auto& nameCase : cases) {
        EXPECT_EQ(nameCase.channel, ParseVertexChannelName(nameCase.name)) << nameCase.name;
    }
}

TEST(ParseTreeTest, StageDefaults) {
    ParserTextureStage stage;
    // The combiners are compared as whole words, so a change to any bit of a default fails here.
    EXPECT_EQ(0x01010000u, stage.colorCombiner);
    EXPECT_EQ(0x01050004u, stage.alphaCombiner);
    EXPECT_EQ(-1, stage.matrix);
    // An id of -1 marks the constant colour as a literal rather than a property reference.
    EXPECT_EQ(-1, stage.constantColor.id);
    EXPECT_EQ(MakeLiteralFloat(0), stage.constantColor.w);
    EXPECT_FALSE(stage.hasConstantColor);
}

}  // namespace
