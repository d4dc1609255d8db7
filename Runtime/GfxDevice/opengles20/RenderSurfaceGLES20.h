#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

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

enum RenderSurfaceFlags { kSurfaceCubeMap = 1, kSurfaceMipMaps = 2, kSurfaceSRGB = 4 };

// Null without render-to-texture support or for a format the device cannot render to.
RenderSurfaceHandle CreateColorSurfaceGLES20(GfxDevice& device, TextureID texture, int width, int height, int format,
                                             int flags);
RenderSurfaceHandle CreateDepthSurfaceGLES20(GfxDevice& device, TextureID texture, int width, int height,
                                             int depthFormat);
void DestroySurfaceGLES20(GfxDevice& device, RenderSurfaceHandle& handle);
// False when colour, depth and face are the active ones already. Null colour and depth go
// back to the window.
bool SetRenderTargetGLES20(GfxDevice& device, RenderSurfaceHandle color, RenderSurfaceHandle depth, int cubeFace,
                           unsigned int framebuffer);
RenderSurfaceHandle GetActiveColorSurfaceGLES20();
RenderSurfaceHandle GetActiveDepthSurfaceGLES20();
bool IsActiveRenderTargetWithColorGLES20();
int GetCurrentTargetFormatGLES20();
// The window's framebuffer name (read once, at the first change of target).
int GetDefaultFramebufferGLES20();
// Forgets the active targets and the window's framebuffer, for a new context.
void ResetRenderTargetStateGLES20();
