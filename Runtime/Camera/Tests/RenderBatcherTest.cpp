/*
 * Checks when RenderBatcher draws a renderer at once, when it holds it back and what ends a batch.
 * Each test passes renderers with a chosen channel binding through Add, then compares the
 * collected count and the draws that FakeRenderer logged. The log is shared between tests, so
 * SetUp clears it.
 */
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"

#include "Runtime/Camera/Tests/FakeRenderer.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<std::string> Log;

class RenderBatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetGfxDevice(&device);
        FakeRenderer::Log().clear();
        withPositions.Bind(kShaderChannelVertex, 1);
        withoutPositions.Bind(kShaderChannelTexCoord0, 5);
    }
    void TearDown() override { SetGfxDevice(nullptr); }
    void Add(FakeRenderer& renderer, const Lumeloom::VertexChannelBinding& channels) {
        batcher.Add(renderer, 0, &channels, Matrix4x4f(), 0);
    }

    RecordingGfxDevice device;
    RenderBatcher batcher;
    Lumeloom::VertexChannelBinding withPositions, otherPass, withoutPositions;
};

TEST_F(RenderBatcherTest, OneObjectBetweenStateChangesGoesThroughItsOwnDraw) {
    FakeRenderer a("a"), b("b");
    // Binds the same channel as withPositions, so the two differ only in being separate objects.
    // Switching to it still ends the batch and draws a.
    otherPass.Bind(kShaderChannelVertex, 1);
    Add(a, withPositions);
    EXPECT_EQ(1, batcher.GetCollectedCount());
    Add(b, otherPass);
    EXPECT_EQ(Log{"a 0"}, FakeRenderer::Log());
    batcher.Flush();
    EXPECT_EQ((Log{"a 0", "b 0"}), FakeRenderer::Log());
    EXPECT_EQ(0, batcher.GetCollectedCount());
}

TEST_F(RenderBatcherTest, SkinnedRenderersAreDrawnAtOnce) {
    FakeRenderer first("first"), skinned("skinned", kRendererSkinnedMesh), second("second");
    Add(first, withPositions);
    Add(skinned, withPositions);
    Add(second, withPositions);
    // The skinned renderer does not flush the batch: first and second stay collected on either
    // side of it.
    EXPECT_EQ(Log{"skinned 0"}, FakeRenderer::Log());
    EXPECT_EQ(2, batcher.GetCollectedCount());
}

TEST_F(RenderBatcherTest, APassWithoutPositionsMergesNothing) {
    FakeRenderer a("a"), b("b");
    Add(a, withoutPositions);
    Add(b, withoutPositions);
    EXPECT_EQ((Log{"a 0", "b 0"}), FakeRenderer::Log());
    EXPECT_EQ(0, batcher.GetCollectedCount());
}

}  // namespace
