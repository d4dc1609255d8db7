#include "Runtime/Filters/RendererScene.h"

namespace {

RendererScene* g_RendererScene = nullptr;

}  // namespace

void SetRendererScene(RendererScene* scene) { g_RendererScene = scene; }

RendererScene* GetRendererScene() { return g_RendererScene; }
