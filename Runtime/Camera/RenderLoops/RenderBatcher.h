#pragma once

#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Utilities/dynamic_array.h"

// Gathers consecutive draws of one applied pass and draws them together when the state
// changes: one through its renderer, several through the mesh renderer's batched draw.
class RenderBatcher {
public:
    RenderBatcher();
    RenderBatcher(const RenderBatcher&) = delete;
    RenderBatcher& operator=(const RenderBatcher&) = delete;

    void Add(BaseRenderer& renderer, int subsetIndex, const Lumeloom::VertexChannelBinding* channels,
             const Matrix4x4f& worldMatrix, int transformType);
    void Flush();
    int GetCollectedCount() const { return static_cast<int>(m_Draws.size()); }

private:
    dynamic_array<BatchedDraw> m_Draws;
    const Lumeloom::VertexChannelBinding* m_Channels = nullptr;
};
