/*
 * Holds back mesh draws that share one channel binding so that they can go to the device in a
 * single call. A different binding ends the run, and draws that cannot be merged go straight to
 * their renderer.
 */
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"

#include "Runtime/GfxDevice/GfxDevice.h"

namespace {

// The shader input that takes vertex positions.
constexpr int kPositionInput = 1;

}  // namespace

RenderBatcher::RenderBatcher() { m_Draws.reserve(128); }

void RenderBatcher::Add(BaseRenderer& renderer, int subsetIndex, const Lumeloom::VertexChannelBinding* channels,
                        const Matrix4x4f& worldMatrix, int transformType) {
    // Flush draws with m_Channels and then resets it, so it has to run before the new binding is
    // stored.
    if (channels != m_Channels) Flush();
    m_Channels = channels;
    if (channels == nullptr) return;
    GfxDevice& device = *CurrentGraphicsDevice();
    const bool mergeable = channels->IsTargetBound(kPositionInput) && !device.NeedsPositionsForTexGen() &&
                           !device.NeedsNormalsForTexGen() && renderer.GetRendererType() == kRendererMesh;
    if (!mergeable) {
        device.SetWorldMatrixAndType(worldMatrix, transformType);
        renderer.Render(subsetIndex, *channels);
        return;
    }
    BatchedDraw draw;
    draw.worldMatrix = worldMatrix;
    draw.renderer = &renderer;
    draw.subsetIndex = subsetIndex;
    draw.transformType = transformType;
    m_Draws.push_back(draw);
}

void RenderBatcher::Flush() {
    if (m_Draws.size() == 1) {
        // A lone draw needs its world matrix set on the device here, while several carry theirs in
        // the list.
        const BatchedDraw& draw = m_Draws[0];
        CurrentGraphicsDevice()->SetWorldMatrixAndType(draw.worldMatrix, draw.transformType);
        draw.renderer->Render(draw.subsetIndex, *m_Channels);
    } else if (m_Draws.size() > 1) {
        MeshRenderer::RenderInstanceList(m_Draws.data(), static_cast<int>(m_Draws.size()), *m_Channels);
    }
    m_Draws.clear();
    m_Channels = nullptr;
}
