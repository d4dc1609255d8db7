/*
 * Finds the current renderer scene: an installed one wins, otherwise the source is asked on each
 * call, and null means no scene.
 */
#include "Runtime/Filters/RendererScene.h"

namespace {

RendererScene* g_RendererScene = nullptr;
RendererScene* (*g_Source)() = nullptr;

}  // namespace

void SetRendererScene(RendererScene* scene) { g_RendererScene = scene; }

void SetRendererSceneSource(RendererScene* (*source)()) { g_Source = source; }

RendererScene* GetRendererScene() {
    if (g_RendererScene != nullptr) return g_RendererScene;
    return g_Source != nullptr ? g_Source() : nullptr;
}
