/*
 * Creates and destroys a camera's render-loop state and gives back the temporary textures
 * collected during its frame.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"

#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Graphics/RenderBufferManager.h"

RenderLoopContext::RenderLoopContext(Camera& owner)
    : camera(&owner), forwardState(new ForwardLoopState()), vertexLitState(new VertexLitLoopState()) {
    m_TemporaryTextures.reserve(8);
}

// Defined here because the unique_ptr members need the complete loop state types to delete them.
RenderLoopContext::~RenderLoopContext() = default;

RenderLoopContext* RenderLoopContext::Create(Camera& camera) { return new RenderLoopContext(camera); }

void RenderLoopContext::Destroy(RenderLoopContext* context) { delete context; }

// The slots grow: any number of effects may hand over a texture in one frame.
void RenderLoopContext::AddTemporaryTexture(RenderTexture* texture) { m_TemporaryTextures.push_back(texture); }

void RenderLoopContext::ReleaseTemporaryTextures() {
    for (RenderTexture* texture : m_TemporaryTextures) GetRenderBufferManager().ReleaseTemporary(texture);
    // Emptying the list keeps the next release from handing the same textures back twice.
    m_TemporaryTextures.clear();
}
