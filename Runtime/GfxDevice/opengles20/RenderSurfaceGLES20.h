#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// A colour or depth surface behind a render texture; a RenderSurfaceHandle points to one.
struct RenderSurfaceBase {
    TextureID textureID = 0;
    int width = 0;
    int height = 0;
    bool isColor = false;
    unsigned int renderbuffer = 0;
    // The render-texture format of a colour surface, the depth format of a depth surface.
    int format = 0;
    // Colour surfaces: 1 cube map, 2 mip maps, 4 sRGB.
    int flags = 0;
};

typedef RenderSurfaceBase RenderSurfaceGLES20;
