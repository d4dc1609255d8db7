#pragma once

#include "Math/Vector2.h"

namespace Vorlane {

// One rectangle of a texture: its size in pixels, its edges in texture coordinates, the
// drawing offset and the texture flags.
struct TextureData {
    unsigned int width;
    unsigned int height;
    float maxU;
    float maxV;
    float minU;
    float minV;
    Vector2 offset;
    unsigned int flags;

    TextureData() : width(0), height(0), maxU(1.0f), maxV(1.0f), minU(0.0f), minV(0.0f), offset(), flags(0) {}
};

}  // namespace Vorlane
