#pragma once

#include "Runtime/BaseClasses/PPtr.h"

class Material;
class Shader;
class TerrainData;

// The materials a terrain renderer draws its texture layers with: one per pass of four
// layers up close, and one that shows the base map far away. It owns what it creates.
class SplatMaterials {
public:
    static constexpr int kMaxPasses = 32;

    explicit SplatMaterials(PPtr<TerrainData> terrain);
    ~SplatMaterials();
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    // The pass materials set up for this frame; passCount gets how many to draw.
    Material** GetSplatMaterials(int& passCount);
    Material* GetBasemapMaterial();
    void Cleanup();

private:
    void LoadSplatShaders();

    PPtr<TerrainData> m_TerrainData;
    Shader* m_DiffuseShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Material* m_PassMaterials[kMaxPasses] = {};
    Material* m_BasemapMaterial = nullptr;
    bool m_ReportedTooManyLayers = false;
};
