#pragma once

#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/Tests/DetailTestSupport.h"
#include "Runtime/Terrain/Tests/TerrainRenderFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace TerrainRenderTest {

inline const char* const kDetailShaderNames[3] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};

// Each detail shader paints its details in one plain colour: grass green, lit meshes blue,
// waving meshes white.
inline std::string DetailShader(const char* name, const char* colour) {
    return std::string("Shader \"") + name +
           "\" { Properties { _MainTex (\"B\", 2D) = \"white\" {} _Cutoff (\"C\", Float) = 0.5 } "
           "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Cull Off Color " + colour + " } } }";
}

// The terrain component's per-camera order: the terrain renderer's three steps, then the
// details. The flat 128 x 128 m terrain holds 8 x 8 detail patches of 8 samples (16 m each)
// and three quad prototypes, one per render mode.
class DetailRenderFixture : public TerrainRenderFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TerrainRenderFixture::SetUp());
        for (int mode = 0; mode < 3; ++mode) shaders->Parsed(kDetailShaderNames[mode], DetailShaderText(mode));
        data = &Terrain(Flat);
        terrainRenderer = &Renderer(*data, Vector3f());
        Details().SetDetailResolution(64, 8);
        grassTexture = CreateObjectAtRuntime<Texture2D>();
        grassTexture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
        std::vector<DetailPrototype> prototypes(3);
        for (int mode = 0; mode < 3; ++mode) {
            prototypes[mode].prototypeTexture = grassTexture;
            prototypes[mode].renderMode = mode;
        }
        Details().SetDetailPrototypes(prototypes);
    }
    void TearDown() override {
        AfterTerrainMessage() = nullptr;
        if (camera != nullptr) camera->GetIntermediateRenderers().Delete(0);
        details.reset();
        if (grassTexture != nullptr) DeleteObjectNow(grassTexture);
        TerrainRenderFixture::TearDown();
    }
    // A shader that does not parse stands for one the device cannot run.
    virtual std::string DetailShaderText(int mode) {
        const char* colours[3] = {"(0,1,0,1)", "(0,0,1,1)", "(1,1,1,1)"};
        if (mode == 0 && !billboardSupported) return "Shader \"broken\" { SubShader { Pass { ";
        return DetailShader(kDetailShaderNames[mode], colours[mode]);
    }
    DetailDatabase& Details() { return data->GetDetailDatabase(); }
    DetailRenderer& MakeDetails(const Vector3f& position = Vector3f()) {
        details = std::make_unique<DetailRenderer>(PPtr<TerrainData>(data), position, 5);
        return *details;
    }
    void FillAll(int layer, int value) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) FillPatch(Details(), x, y, layer, value);
        }
    }
    void DetailFrame(float viewDistance = 40, float density = 1) {
        Frame();
        details->Render(camera, viewDistance, 0, density);
    }
    static std::vector<int> Keys(const DetailRenderer::Cache& cache) {
        std::vector<int> keys;
        for (const auto& entry : cache) keys.push_back(entry.first);
        return keys;
    }
    // The detail draws among the camera's one-frame renderers, by material.
    std::vector<IntermediateRenderer*> Draws(int mode) {
        std::vector<IntermediateRenderer*> draws;
        IntermediateRenderers& submitted = camera->GetIntermediateRenderers();
        for (size_t i = 0; i < submitted.size(); ++i) {
            if (submitted[i]->GetMaterial(0).GetInstanceID() == details->GetMaterial(mode)->GetInstanceID())
                draws.push_back(submitted[i]);
        }
        return draws;
    }

    bool billboardSupported = true;
    TerrainData* data = nullptr;
    TerrainRenderer* terrainRenderer = nullptr;
    Texture2D* grassTexture = nullptr;
    std::unique_ptr<DetailRenderer> details;
};

}  // namespace TerrainRenderTest
