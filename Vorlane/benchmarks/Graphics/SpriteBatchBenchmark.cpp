// The sprite batch's CPU cost per quad, and the draw calls, texture binds and heap
// allocations of one frame, for N quads over T textures and L layers in each batch mode.
// Draw calls are counted and not rasterised, so the figures are the batch's own work.

#include "Graphics/OpenGL/GLFunctions.h"
#include "Graphics/OpenGL/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Platform/OESExtensions.h"
#include "TestSupport/HeadlessGLContext.h"
#include "TestSupport/TempDir.h"
#include "VorlaneTest/TestTextures.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

size_t gDrawCalls = 0;
size_t gBinds = 0;

void countDraw(GLenum, GLint, GLsizei) { ++gDrawCalls; }
void countBind(GLenum target, GLuint name) {
    ++gBinds;
    Vorlane::GLFunctions::real().BindTexture(target, name);
}

// Textures made once for the whole run, on a headless context.
std::vector<Vorlane::SharedPtr<Vorlane::Texture>>& textures() {
    static TestSupport::TempDir dir;
    static std::vector<Vorlane::SharedPtr<Vorlane::Texture>> made;
    if (made.empty()) {
        TestSupport::HeadlessGLContext::forProcess(1, 64, 64);
        fetchOESEntryPoints();
        Vorlane::GraphicsGL::getState() = Vorlane::GraphicsGL::State();
        for (int i = 0; i < 8; ++i) {
            made.push_back(VorlaneTest::makeTestTexture(dir, "t" + std::to_string(i),
                                                        VorlaneTest::filledImage(4, 4, 255, 255, 255, 255)));
        }
    }
    return made;
}

void drawFrame(Vorlane::SpriteBatch& batch, Vorlane::SpriteBatch::BatchMode mode, int quads, int textureCount,
               int layers) {
    std::vector<Vorlane::SharedPtr<Vorlane::Texture>>& all = textures();
    batch.start(mode);
    for (int i = 0; i < quads; ++i) {
        // Textures interleaved, every layer holding every texture: the order a scene of
        // many sprites gives.
        batch.drawQuad((i / 3) % layers, all[i % textureCount], Vorlane::Vector2(i % 640, i % 360), 0.3f,
                       Vorlane::Vector2(16, 16), Vorlane::Color::White, Vorlane::Multiply);
    }
    batch.flush();
}

void BM_SpriteBatch(benchmark::State& state) {
    const auto mode = static_cast<Vorlane::SpriteBatch::BatchMode>(state.range(0));
    const int quads = static_cast<int>(state.range(1));
    const int textureCount = static_cast<int>(state.range(2));
    const int layers = static_cast<int>(state.range(3));
    textures();
    Vorlane::gl().DrawArrays = countDraw;
    Vorlane::gl().BindTexture = countBind;
    Vorlane::GraphicsGL::invalidateTextures();

    Vorlane::SpriteBatch batch;
    // Warm-up frames fill the pools.
    drawFrame(batch, mode, quads, textureCount, layers);
    drawFrame(batch, mode, quads, textureCount, layers);
    gDrawCalls = gBinds = 0;
    size_t allocations = 0;
    size_t frames = 0;
    for (auto _ : state) {
        size_t before = heapAllocations();
        drawFrame(batch, mode, quads, textureCount, layers);
        allocations += heapAllocations() - before;
        ++frames;
    }
    state.SetItemsProcessed(static_cast<int64_t>(frames) * quads);
    state.counters["draws/frame"] = static_cast<double>(gDrawCalls) / frames;
    state.counters["binds/frame"] = static_cast<double>(gBinds) / frames;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["ns/quad"] = benchmark::Counter(static_cast<double>(frames) * quads,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Vorlane::gl() = Vorlane::GLFunctions::real();
}

void arguments(benchmark::internal::Benchmark* benchmark) {
    for (int mode = 1; mode <= 4; ++mode) {
        for (int quads : {1000, 10000}) {
            for (int textureCount : {1, 8}) {
                for (int layers : {1, 8}) {
                    benchmark->Args({mode, quads, textureCount, layers});
                }
            }
        }
    }
    benchmark->ArgNames({"mode", "quads", "textures", "layers"});
}

BENCHMARK(BM_SpriteBatch)->Apply(arguments);

}  // namespace

