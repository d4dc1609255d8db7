#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Color.h"

#include <vector>

class Material;

// What the tree renderer draws one tree prototype with: its mesh, owned copies of its
// materials for mesh and billboard drawing, and its size from the mesh bounds.
class TreePrototypeRenderData {
public:
    TreePrototypeRenderData() = default;
    ~TreePrototypeRenderData();
    TreePrototypeRenderData(const TreePrototypeRenderData&) = delete;
    TreePrototypeRenderData& operator=(const TreePrototypeRenderData&) = delete;

    // False when the material's shader names no billboard shader.
    bool SetupMaterial(int index, Material& material);
    void ResizeMaterials(int count);

    GameObject* prefab = nullptr;
    PPtr<Mesh> mesh;
    std::vector<float> inverseAlphaCutoff;
    std::vector<Material*> materials;
    std::vector<ColorRGBAFloat> originalMaterialColors;
    std::vector<Material*> imposterMaterials;
    float treeHeight = 0;
    float treeVisibleHeight = 0;
    float treeWidth = 0;
    float treeAspectRatio = 0;
    AABB bounds;
    float bendFactor = 0;
};
