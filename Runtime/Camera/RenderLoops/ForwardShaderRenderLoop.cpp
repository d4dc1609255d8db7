#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"

LightmapEntry LightmapEntryForIndex(const LightmapSettings& settings, int index) {
    if (index < 0 || index >= static_cast<int>(settings.GetLightmaps().size())) return LightmapEntry();
    return settings.GetLightmapTextureIds(static_cast<unsigned>(index));
}
