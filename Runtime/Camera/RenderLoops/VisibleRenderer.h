#pragma once

#include "Runtime/Filters/BaseRenderer.h"

// One entry of a camera's culling output: the culler fills it, the render loops read it and
// never touch the renderer's transform again.
struct VisibleRenderer {
    TransformInfo transformInfo;
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
};
