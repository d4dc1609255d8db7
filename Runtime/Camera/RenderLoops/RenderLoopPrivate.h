#pragma once

#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderLoops/VisibleRenderer.h"
#include "Runtime/Math/Color.h"

#include <string>

class GfxDevice;
class RenderTexture;
class Shader;

// What the render-loop core calls of the light manager, the two shading loops,
// the skybox and the image filters. Their modules fill the entries; a null entry does
// nothing. The culling output is the camera's visible list unless a test replaces it.
struct RenderLoopHooks {
    void (*startLightCulling)(RenderLoopContext& context, bool deferred) = nullptr;
    void (*endLightCulling)(RenderLoopContext& context) = nullptr;
    void (*forwardLoop)(RenderLoopContext& context, dynamic_array<RenderObject>& objects, bool opaque,
                        bool linearColorSpace) = nullptr;
    void (*vertexLitLoop)(RenderLoopContext& context, dynamic_array<RenderObject>& objects, bool opaque,
                          bool linearColorSpace) = nullptr;
    void (*renderSkybox)(Camera& camera) = nullptr;
    void (*runImageFilters)(RenderLoopContext& context, RenderTexture* target, bool opaqueOnly) = nullptr;
    const dynamic_array<VisibleRenderer>* (*visibleRenderers)(Camera& camera) = nullptr;
};
RenderLoopHooks& GetRenderLoopHooks();
// Fills the hooks with the light manager's culling, the forward and vertex-lit loops, the
// sky and the camera's image filters.
void InstallRenderLoopHooks(RenderLoopHooks& hooks);
// The camera's image filters after the opaque list or after everything: grabs the screen
// when the camera rendered straight to it, then runs the chain.
void RunCameraImageFilters(RenderLoopContext& context, RenderTexture* target, bool opaqueOnly);

enum RenderingPath { kRenderPathVertexLit = 0, kRenderPathForward = 1, kRenderPathDeferred = 2 };

void RunRenderLoop(RenderLoopContext& context, int renderingPath, const dynamic_array<VisibleRenderer>& visible,
                   bool skipRenderables);
void RenderImageEffects(RenderLoopContext& context, RenderTexture* target, bool opaqueOnly);
void SetObjectDrawState(GfxDevice& device, float fade, float normalScale);
void RenderVisibleWithReplacementShader(const dynamic_array<VisibleRenderer>& visible, Shader* replacement,
                                        const std::string& tag);

// The camera's frame steps: its scene with or without a replacement shader, and the image
// effects after everything.
void RenderCameraLoop(Camera& camera, Shader* replacement, const std::string& tag);
void RenderCameraImageEffects(Camera& camera);

// Invokes the render manager's renderables while a loop draws the list of the context's
// queue range: before the first object of a higher queue, and the rest at the end.
class RenderablesWalk {
public:
    explicit RenderablesWalk(RenderLoopContext& context);
    void BeforeObject(int queue);
    void Finish();

private:
    void SkipBelowFirstQueue();
    void InvokeWhile(int queue, bool inclusive);

    RenderLoopContext& m_Context;
    const RenderManager::Renderables* m_Renderables = nullptr;
    RenderManager::Renderables::const_iterator m_Next;
    int m_LastQueue;
};

float GammaToLinear(float value);
ColorRGBAFloat GammaToLinearColor(const ColorRGBAFloat& color);
