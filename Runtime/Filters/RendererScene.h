#pragma once

#include "Runtime/Geometry/AABB.h"

#include <cstdint>

class BaseRenderer;

// The scene's record of one renderer (a placeholder holds none).
struct RendererSceneNode {
    BaseRenderer* renderer = nullptr;
    int layer = 0;
    // Object index in the occlusion data, -1 for none.
    int pvsIndex = -1;
    int lodGroupIndex = 0;
    // Bit per level of detail the renderer takes part in; 0 = in no group.
    uint32_t lodMask = 0;
    // Set only in the node that an intermediate renderer carries itself.
    uint8_t intermediate = 0;
    uint8_t needsWillRender = 0;
    uint8_t boundsUpdateQueued = 0;
    uint8_t pendingRemoval = 0;
};

// The scene's registry of the renderers the cameras cull: the scene in its manager slot.
// Without a scene every addition is refused, so renderers stay unregistered.
class RendererScene {
public:
    virtual ~RendererScene() = default;
    // The new node's handle, or -1 while additions are refused.
    virtual int AddRenderer(BaseRenderer* renderer) = 0;
    // The node's renderer, null for an invalid handle; the caller forgets its handle.
    virtual BaseRenderer* RemoveRenderer(int handle) = 0;
    virtual RendererSceneNode& GetNode(int handle) = 0;
    virtual AABB& GetBounds(int handle) = 0;
    // Appends the handle to the nodes whose bounds the scene updates.
    virtual void QueueBoundsUpdate(int handle) = 0;
};

// An installed scene overrides the source (tests, tools); null returns to the source.
void SetRendererScene(RendererScene* scene);
// Where the level's scene is found when none is installed; the scene code sets it.
void SetRendererSceneSource(RendererScene* (*source)());
RendererScene* GetRendererScene();
