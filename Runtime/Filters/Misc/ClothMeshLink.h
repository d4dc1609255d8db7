#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

#include <cstdint>

// The simulated mesh of a cloth component as its renderer reads it: world-space positions
// and normals of every simulated vertex; the other channels hold their own counts.
struct ClothMeshData {
    int vertexCount = 0;
    const Vector3f* positions = nullptr;
    const Vector3f* normals = nullptr;
    const Vector2f* uv0 = nullptr;
    int uv0Count = 0;
    const Vector2f* uv1 = nullptr;
    int uv1Count = 0;
    const Vector4f* tangents = nullptr;
    int tangentCount = 0;
    const ColorRGBAFloat* colors = nullptr;
    int colorCount = 0;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
};

// What a cloth renderer asks of the cloth component beside it; the physics module's cloth
// classes implement it.
class ClothMeshLink {
public:
    virtual ~ClothMeshLink() = default;
    // The cloth simulates only while at least one renderer counts it visible.
    virtual void SetRendererVisible(bool visible) = 0;
    virtual const ClothMeshData& GetMeshData() const = 0;
    // The simulation wrote new vertices since the last fetch.
    virtual bool HasChanged() const = 0;
    virtual void ClearChanged() = 0;
    // Brings the simulated data up to date.
    virtual void UpdateMeshData() = 0;
};
