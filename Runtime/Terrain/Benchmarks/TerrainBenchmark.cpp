/*
 * Times two bulk terrain operations without a scene: writing a whole heightmap, and mixing the
 * base map from its splat layers. The heightmap and the splat database are built with a null
 * owner, and their inputs are prepared before the timed loop. The base map case also needs the
 * object model and a current device, which it sets up first and unsets last.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Heightmap.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Terrain/SplatDatabase.h"

#include <vector>

namespace {

// A full 513 x 513 write: the delay flag skips the patch errors, the expensive step.
void BM_SetHeightsFull513(benchmark::State& state) {
    const bool delay = state.range(0) != 0;
    Heightmap heightmap(nullptr);
    heightmap.SetResolution(513);
    heightmap.SetSize(Vector3f(512, 100, 512));
    std::vector<float> values(513 * 513);
    // A repeatable scatter of heights from 0 to 0.999: i = 1 gives 919 / 1000 = 0.919 and i = 2
    // gives 0.838.
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>((i * 7919) % 1000) / 1000.0f;
    for (auto _ : state) {
        heightmap.SetHeights(0, 0, 513, 513, values.data(), delay);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetHeightsFull513)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 512 x 512 base map mixed from 4 and from 8 layers of 256 x 256 textures.
void BM_RecalculateBasemap512(benchmark::State& state) {
    StartObjectModel();
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    const int layerCount = static_cast<int>(state.range(0));
    std::vector<Texture2D*> textures;
    std::vector<SplatPrototype> layers(static_cast<size_t>(layerCount));
    for (int l = 0; l < layerCount; ++l) {
        Texture2D* texture = CreateObjectAtRuntime<Texture2D>();
        texture->InitTexture(256, 256, kTexFormatRGBA32, Texture2D::kInitMipMap, 1);
        textures.push_back(texture);
        layers[static_cast<size_t>(l)].texture = texture;
    }
    {
        SplatDatabase splats(nullptr);
        splats.SetBaseMapResolution(512);
        splats.SetSplatPrototypes(layers);
        for (auto _ : state) {
            splats.RecalculateBasemap(false);
            benchmark::ClobberMemory();
        }
        // Deleted while the database still lists them; the layer textures made above follow once
        // the database is gone.
        for (const PPtr<Texture2D>& alphamap : splats.GetAlphaTextures()) DeleteObjectNow(alphamap.Resolve());
    }
    for (Texture2D* texture : textures) DeleteObjectNow(texture);
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_RecalculateBasemap512)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
