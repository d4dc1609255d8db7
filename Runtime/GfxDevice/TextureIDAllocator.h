#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The process-wide source of texture ids, also of the second ids of render and 2D textures.
// It needs no device, so textures made before the device exists, or on the loading thread,
// still get their ids. The first id is 1 and ids are never reused; 0 means no texture.
class TextureIDAllocator {
public:
    static TextureID Allocate();
    static void Release(TextureID id);
};
