// Stored particle-renderer settings: the module-based renderer's own fields as it stores them
// (render and sort modes, sizes and scales), without the renderer part. The first byte picks
// the byte order. Whatever reads is clamped as after a load and then sorts and draws a small
// set of particles into a vertex buffer of exactly their size, which must never be written
// outside and never convert a wild float to an int.

#include "Runtime/Graphics/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct StoredSettings {
    int renderMode = 0;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    int sortMode = 0;
    int tilesX = 1;
    int tilesY = 1;

    static const char* GetTypeString() { return "ParticleSystemRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(renderMode, "m_RenderMode");
        transfer.Transfer(maxParticleSize, "m_MaxParticleSize");
        transfer.Transfer(cameraVelocityScale, "m_CameraVelocityScale");
        transfer.Transfer(velocityScale, "m_VelocityScale");
        transfer.Transfer(lengthScale, "m_LengthScale");
        transfer.Transfer(sortingFudge, "m_SortingFudge");
        transfer.Transfer(sortMode, "m_SortMode");
        // The sheet's tile counts come from the particle system's UV module.
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
    }
};

void Exercise(StoredSettings& s) {
    if (!(s.maxParticleSize > 0.0f)) s.maxParticleSize = 0.0f;
    const size_t n = 16;
    ParticleArrays ps;
    ps.Resize(n);
    std::vector<ColorRGBAByte> colors(n, ColorRGBAByte(255, 255, 255, 255));
    std::vector<float> sizes(n), frames(n);
    for (size_t i = 0; i < n; ++i) {
        const float f = static_cast<float>(i);
        ps.position[i] = Vector3f(f * s.lengthScale, f - 8.0f, -1.0f - f * s.velocityScale);
        ps.velocity[i] = Vector3f(s.velocityScale, s.cameraVelocityScale * f, 0.0f);
        ps.animatedVelocity[i] = Vector3f(0, 0, 0);
        ps.rotation[i] = s.sortingFudge * f;
        ps.lifetime[i] = s.sortingFudge - f;
        sizes[i] = s.maxParticleSize * f;
        frames[i] = static_cast<float>(i) / static_cast<float>(n);
    }
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0, 0, s.lengthScale));
    ParticleSystemRenderer::SortParticles(ps, view, s.sortMode);
    ParticleDrawParams params;
    params.view = view;
    params.renderMode = s.renderMode >= 0 && s.renderMode < ParticleSystemRenderer::kMesh ? s.renderMode : 0;
    params.tilesX = s.tilesX;
    params.tilesY = s.tilesY;
    params.maxParticleSize = s.maxParticleSize;
    params.cameraVelocityScale = s.cameraVelocityScale;
    params.lengthScale = s.lengthScale;
    params.velocityScale = s.velocityScale;
    params.screenWidthAtFarPlane = 10.0f;
    params.farClip = 100.0f;
    ParticleRenderValues values;
    values.colors = colors.data();
    values.sizes = sizes.data();
    values.frames = frames.data();
    std::vector<ParticleVertex> vertices(4 * n);
    ParticleQuadJob job;
    job.params = &params;
    job.particles = &ps;
    job.values = &values;
    job.count = n;
    job.output = vertices.data();
    GenerateParticleQuads(job);
    int sizesOfJobs[ParticleSystemRenderer::kMaxQuadJobs];
    ParticleSystemRenderer::PlanQuadJobs(s.tilesX, sizesOfJobs);
}

template <class Reader>
void Read(const uint8_t* data, size_t size) {
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    StoredSettings settings;
    Reader reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    reader.Transfer(settings, "Base");
    reader.GetCachedReader().End();
    Exercise(settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool swapped = (data[0] & 1) != 0;
    if (swapped) Read<StreamReadSwapTransfer>(data + 1, size - 1);
    else Read<StreamReadTransfer>(data + 1, size - 1);
    return 0;
}
