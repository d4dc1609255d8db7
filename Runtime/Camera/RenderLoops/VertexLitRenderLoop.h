#pragma once

#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Utilities/dynamic_array.h"

class RenderLoopContext;

// The vertex-lit loop's stores, kept by the render-loop context and reused every frame.
struct VertexLitLoopState : ShadingLoopStores {};

// Light modes by number: 0 ALWAYS, 1 VERTEX, 2 VERTEXLM, 3 VERTEXLMRGBM; nothing else.
bool VertexPassAllowed(int qualityOptions, int requiredOptions, int lightMode, bool lightmapped, bool rgbmLightmaps);
void RunVertexLitRenderLoop(VertexLitLoopState& state, RenderLoopContext& context, dynamic_array<RenderObject>& objects,
                            bool opaque, bool linearColorSpace);
void DrawVertexLitPasses(VertexLitLoopState& state, bool sRGBWrite);
