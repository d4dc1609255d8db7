#pragma once

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderObject.h"
#include "Runtime/Camera/ShadowCullData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <memory>

class Camera;
struct ForwardLoopState;
struct VertexLitLoopState;
class RenderTexture;

// A camera's render-loop state: what the loops read of the camera, the two lists of render
// objects and the temporary textures given back when the camera has rendered. The lists
// keep their capacity from frame to frame.
class RenderLoopContext {
public:
    enum { kOpaqueQueueLast = 2500, kFirstTransparentQueue = 2501, kQueueEnd = 5000 };

    static RenderLoopContext* Create(Camera& camera);
    static void Destroy(RenderLoopContext* context);

    void AddTemporaryTexture(RenderTexture* texture);
    void ReleaseTemporaryTextures();
    int GetTemporaryTextureCount() const { return static_cast<int>(m_TemporaryTextures.size()); }

    Camera* camera = nullptr;
    Matrix4x4f worldToCamera;
    Vector3f cameraPosition;
    bool orthographicSort = false;
    bool skipRenderables = false;
    int firstQueue = 0;
    int endQueue = kFirstTransparentQueue;
    dynamic_array<RenderObject> opaqueObjects;
    dynamic_array<RenderObject> transparentObjects;
    RenderBatcher batcher;
    // Filled once per camera and frame when the loop starts.
    ShadowCullData shadowCullData;
    ImageFilters imageFilters;
    // Made once with the context; their stores keep their size from frame to frame.
    std::unique_ptr<ForwardLoopState> forwardState;
    std::unique_ptr<VertexLitLoopState> vertexLitState;

private:
    explicit RenderLoopContext(Camera& owner);
    ~RenderLoopContext();
    dynamic_array<RenderTexture*> m_TemporaryTextures;
};
