#pragma once

#include <cstdint>

// What the skinned renderers ask of a cloth component: the physics module's cloth classes
// implement it, so that renderers and cloth meet without either knowing the other's insides.
class SkinnedClothLink {
public:
    virtual ~SkinnedClothLink() = default;
    // The renderer the cloth draws through became visible or invisible.
    virtual void SetRendererVisible(bool visible) = 0;
    // The vertices skinned for the cloth, in the skinned buffer with its stride; normals or
    // tangents are null when the mesh has none.
    virtual void SetSkinnedVertices(const uint8_t* positions, const uint8_t* normals, const uint8_t* tangents,
                                    int stride) = 0;
};
