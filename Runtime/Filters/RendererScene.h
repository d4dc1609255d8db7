#pragma once

#include "Runtime/Geometry/AABB.h"

#include <cstdint>

class BaseRenderer;

// What the renderers write into their node of the scene's renderer registry.
struct RendererSceneNode {
    BaseRenderer* renderer = nullptr;
    int layer = 0;
    int lodGroupIndex = 0;
    uint32_t lodMask = 0;
    uint8_t needsWillRender = 0;
    uint8_t boundsUpdateQueued = 0;
};

// The scene's registry of the renderers the cameras cull; the scene code installs it.
// Without one every addition is refused, so renderers stay unregistered.
class RendererScene {
public:
    virtual ~RendererScene() = default;
    // The new node's handle, or -1 while additions are refused.
    virtual int AddRenderer(BaseRenderer* renderer) = 0;
    virtual void RemoveRenderer(int handle) = 0;
    virtual RendererSceneNode& GetNode(int handle) = 0;
    virtual AABB& GetBounds(int handle) = 0;
    // Appends the handle to the nodes whose bounds the scene updates.
    virtual void QueueBoundsUpdate(int handle) = 0;
};

void SetRendererScene(RendererScene* scene);
RendererScene* GetRendererScene();
