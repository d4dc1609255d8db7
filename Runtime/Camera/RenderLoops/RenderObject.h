#pragma once

#include <cstdint>

class Material;
class Shader;
struct VisibleRenderer;

// One renderer-material pair waiting in a camera's render loop.
struct RenderObject {
    Material* material = nullptr;
    int16_t queue = 0;
    uint16_t subsetIndex = 0;
    int32_t materialIndex = 0;
    // 0: not statically batched.
    int32_t staticBatchIndex = 0;
    // Larger is nearer.
    float sortDistance = 0.0f;
    // Positive in front of the camera.
    float viewDepth = 0.0f;
    const VisibleRenderer* visible = nullptr;
    Shader* shader = nullptr;
};
