#pragma once

#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleArrays.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>
#include <vector>

class ParticleSystem;

// Every vertex the particle renderer writes. For quads the tangent holds the next sheet
// frame's UV (x, y) and the blend towards it (z).
struct ParticleVertex {
    Vector3f position;
    Vector3f normal;
    ColorRGBAByte color;
    Vector2f uv;
    Vector4f tangent;
};
static_assert(sizeof(ParticleVertex) == 52, "the device reads the vertices with channel mask 47");

// Built once per draw, read by every generator (and the quad jobs) of that draw.
struct ParticleDrawParams {
    Matrix4x4f view;
    Matrix4x4f localToWorld;
    Vector3f cameraVelocity = Vector3f(0, 0, 0);
    Vector3f cameraForward = Vector3f(0, 0, 1);
    const Mesh* mesh = nullptr;
    const uint16_t* meshIndices = nullptr;
    int meshIndexCount = 0;
    int renderMode = 0;
    int tilesX = 1;
    int tilesY = 1;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    float screenWidthAtFarPlane = 1.0f;
    float farClip = 1.0f;
    bool orthographic = false;
};

// One draw's per-particle values from the modules; frames is null without a sheet.
struct ParticleRenderValues {
    const ColorRGBAByte* colors = nullptr;
    const float* sizes = nullptr;
    const float* frames = nullptr;
};

// A range of particles whose quads one job writes, four vertices per particle.
struct ParticleQuadJob {
    const ParticleDrawParams* params = nullptr;
    const ParticleArrays* particles = nullptr;
    const ParticleRenderValues* values = nullptr;
    size_t first = 0;
    size_t count = 0;
    ParticleVertex* output = nullptr;
};

void GenerateParticleQuads(const ParticleQuadJob& job);
// The current camera's velocity, forward axis, far clip, projection kind and the world width
// of its view at the far plane; false without a camera being rendered.
bool FillParticleCameraParams(ParticleDrawParams& params);
// Half the drawn size: the size, at most the maximum share of the view's width at that depth.
float ClampedParticleHalfSize(const ParticleDrawParams& params, float size, float viewDepth);

// The renderer on a particle system's game object: camera-facing or flat quads, or one mesh
// per particle, through the device's dynamic vertex buffer. Sub-emitters without a renderer
// of their own are drawn with this one's settings.
class ParticleSystemRenderer : public Renderer {
public:
    enum RenderMode { kBillboard = 0, kStretched = 1, kHorizontal = 2, kVertical = 3, kMesh = 4 };
    enum SortMode { kSortNone = 0, kSortByDepth = 1, kSortYoungestFirst = 2, kSortOldestFirst = 3 };
    static constexpr uint32_t kVertexChannelMask = 47;
    static constexpr int kMaxQuadChunk = 5333;
    static constexpr int kQuadJobThreshold = 1536;
    static constexpr int kQuadJobSize = 1024;
    static constexpr int kMaxQuadJobs = 7;

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 199; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void CheckConsistency() override;
    void WakeAfterLoad(int mode) override;
    void RefreshSceneRegistration() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) override;
    float GetSortDistanceBias() const override { return m_SortingFudge; }

    // The particle system's hand-over at the end of each update.
    void SetBounds(const AABB& worldBounds);
    const AABB& GetWorldBounds() const { return m_WorldBounds; }
    AABB GetLocalBoundsFromWorld();

    void SetMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    const Mesh* GetCachedMesh() const { return m_CachedMesh; }
    const dynamic_array<uint16_t>& GetCachedIndices() const { return m_CachedIndices; }
    void OnMeshModified() { CacheMesh(); }
    void OnMeshDeleted();

    // Orders the particles: by view depth through matrix (mode 1, farthest first) or by
    // remaining lifetime (2 largest first, 3 smallest first); other modes change nothing.
    static void SortParticles(ParticleArrays& particles, const Matrix4x4f& matrix, int mode);
    // The quad jobs of a chunk of count particles: their sizes and number, 0 when the
    // chunk is small enough to write on the calling thread.
    static int PlanQuadJobs(int count, int sizes[kMaxQuadJobs]);

    int m_RenderMode = kBillboard;
    int m_SortMode = kSortNone;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;

private:
    bool FillDrawParams(ParticleSystem& system, ParticleDrawParams& params);
    void DrawParticles(const ParticleDrawParams& params, const ParticleArrays& particles, const ParticleSystem& modules,
                       const Lumeloom::VertexChannelBinding& channels);
    void DrawQuads(const ParticleDrawParams& params, const ParticleArrays& particles,
                   const ParticleRenderValues& values, const Lumeloom::VertexChannelBinding& channels);
    void DrawMeshes(const ParticleDrawParams& params, const ParticleArrays& particles,
                    const ParticleRenderValues& values, const Lumeloom::VertexChannelBinding& channels);
    void CacheMesh();
    void LeaveMeshUsers();

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    Mesh::UserNode m_MeshUser;
    dynamic_array<uint16_t> m_CachedIndices;
    AABB m_WorldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // Scratch of the draws, kept between frames so that drawing allocates nothing once warm.
    std::vector<ParticleSystem*> m_DrawnSystems;
    dynamic_array<uint8_t> m_MergeBuffer;
    ParticleArrays m_Merged;
    dynamic_array<ColorRGBAByte> m_Colors;
    dynamic_array<float> m_Sizes;
    dynamic_array<float> m_Frames;
};

template <class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer) {
    Renderer::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
}
