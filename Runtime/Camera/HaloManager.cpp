/*
 * Stores halo records and draws them as camera-facing fans in a single triangle strip. Halo
 * components call the manager directly, while lights go through the service functions installed by
 * InitializeClass; both hold integer handles rather than indices. Once WakeAfterLoad has
 * registered the manager as a renderable, RenderRenderable passes the current camera to Render,
 * which has BuildHaloStrip fill a dynamic vertex chunk in view space. The material is shared by
 * the whole process and outlives any single manager.
 */
#include "Runtime/Camera/HaloManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/BuiltinEffectShaders.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_OBJECT_SERIALIZE(HaloManager)

namespace {

constexpr uint32_t kHaloChannelMask = 13;
constexpr int kTrianglesPerHalo = 19;

BuiltinEffectMaterial& HaloMaterial() {
    static BuiltinEffectMaterial material("Internal-Halo.shader", GetHaloShaderText());
    return material;
}

// The fan around the raised centre, as ring offsets; the centre sits between every two.
const float kRing[9][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

// Handles are matched by value, because erasing a record shifts the indices of those behind it. An
// unknown handle gives -1, which callers treat as nothing to do.
int FindHalo(const std::vector<HaloManager::HaloRecord>& halos, int handle) {
    for (size_t i = 0; i < halos.size(); ++i) {
        if (halos[i].handle == handle) return static_cast<int>(i);
    }
    return -1;
}

int AddHaloService() {
    HaloManager* manager = GetHaloManagerPtr();
    return manager != nullptr ? manager->AddHalo() : 0;
}

void UpdateHaloService(int handle, const Vector3f& position, ColorRGBAByte color, float size, int layerMask) {
    if (HaloManager* manager = GetHaloManagerPtr())
        manager->UpdateHalo(handle, position, color, size, static_cast<uint32_t>(layerMask));
}

void DeleteHaloService(int handle) {
    if (HaloManager* manager = GetHaloManagerPtr()) manager->DeleteHalo(handle);
}

// The shift divides by 256, not 255: factor 128 turns 128 into 64, and factor 255 turns 255 into
// 254.
uint8_t ScaleByte(uint8_t value, int factor) { return static_cast<uint8_t>((value * factor) >> 8); }

}  // namespace

HaloManager* GetHaloManagerPtr() { return GetGlobalManagerTyped<HaloManager>(kHaloManager); }

HaloManager::HaloManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

HaloManager::~HaloManager() {
    if (!m_Registered) return;
    if (RenderManager* renderManager = GetRenderManagerPtr()) renderManager->RemoveRenderable(this);
}

void HaloManager::RegisterClass() {
    RegisterClassOf<HaloManager>(LevelGameManager::GetClassIDStatic(), "HaloManager", false);
}

void HaloManager::InitializeClass() {
    // The services look up the manager on each call instead of keeping a pointer, so they follow
    // whichever one is current. Without a manager, adding answers 0 and the other two do nothing.
    LightEffectServices& services = GetLightEffectServices();
    services.addHalo = AddHaloService;
    services.updateHalo = UpdateHaloService;
    services.deleteHalo = DeleteHaloService;
}

void HaloManager::CleanupClass() { ReleaseHaloMaterial(); }

void HaloManager::WakeAfterLoad(int mode) {
    LevelGameManager::WakeAfterLoad(mode);
    // Waking can happen more than once; the flag keeps the manager from being added twice and
    // tells the destructor whether there is anything to remove.
    if (!m_Registered) {
        if (RenderManager* renderManager = GetRenderManagerPtr()) {
            renderManager->AddRenderable(kRenderQueue, this);
            m_Registered = true;
        }
    }
    // Shaders are parsed for a device: without one the material waits for the first draw.
    if (IsGfxDevice()) GetHaloMaterial();
}

Material* HaloManager::GetHaloMaterial() { return HaloMaterial().Get(); }

void HaloManager::ReleaseHaloMaterial() { HaloMaterial().Release(); }

int HaloManager::AddHalo() {
    // Records stay in ascending handle order, so the last one holds the highest handle. With 1, 2
    // and 3 stored, deleting 2 makes the next handle 4, while deleting 3 makes it 3 again. Handles
    // start at 1 because 0 means none.
    const int handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(HaloRecord{Vector3f(0, 0, 0), ColorRGBAByte(0, 0, 0, 255), 1.0f, handle, 1u});
    return handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, ColorRGBAByte color, float size,
                             uint32_t layerMask) {
    const int index = FindHalo(m_Halos, handle);
    if (index < 0) return;
    HaloRecord& halo = m_Halos[static_cast<size_t>(index)];
    halo.position = position;
    halo.color = color;
    halo.size = size;
    halo.layerMask = layerMask;
}

void HaloManager::DeleteHalo(int handle) {
    const int index = FindHalo(m_Halos, handle);
    // Erasing, unlike swapping with the last record, keeps the ascending order that AddHalo relies
    // on.
    if (index >= 0) m_Halos.erase(m_Halos.begin() + index);
}

// The buffer must have room for 21 vertices per input halo: one leading centre, nine centre and
// ring pairs, and two closing centres. The repeated centres form zero-area triangles, which join
// one halo to the next without a visible bridge.
int BuildHaloStrip(const HaloManager::HaloRecord* halos, int count, const Matrix4x4f& view, uint32_t cullingMask,
                   HaloVertex* out) {
    int drawn = 0;
    for (int h = 0; h < count; ++h) {
        const HaloManager::HaloRecord& halo = halos[h];
        const Vector3f p = view.MultiplyPoint3(halo.position);
        const float size = halo.size;
        // The view looks down negative z, so a halo must be at least its own size in front of the
        // camera. The negated comparison also rejects a NaN depth.
        if (!(p.z <= -size) || (halo.layerMask & cullingMask) == 0) continue;
        ColorRGBAByte color = halo.color;
        if (p.z > -2.0f * size) {
            // Fades in between one and two sizes from the camera plane.
            const float scale = std::floor(-255.0f * p.z / size - 255.0f + 0.5f);
            // At 1.5 sizes away the scale is 382.5 - 255 + 0.5 = 128, about half strength; at one
            // size it is 0.
            const int factor = static_cast<int>(scale > 0.0f ? std::min(scale, 255.0f) : 0.0f);
            color = ColorRGBAByte(ScaleByte(color.r, factor), ScaleByte(color.g, factor), ScaleByte(color.b, factor),
                                  ScaleByte(color.a, factor));
        }
        const uint32_t packed = color.GetUInt32();
        // Adding to z moves the centre towards the camera, which makes the fan a shallow cone.
        const HaloVertex centre = {Vector3f(p.x, p.y, p.z + 0.333f * size), packed, 0.5f, 0.5f};
        *out++ = centre;
        for (const float* ring : kRing) {
            *out++ = centre;
            *out++ = HaloVertex{Vector3f(p.x + ring[0] * size, p.y + ring[1] * size, p.z), packed,
                                0.5f + ring[0] * 0.5f, 0.5f + ring[1] * 0.5f};
        }
        *out++ = centre;
        *out++ = centre;
        ++drawn;
    }
    return drawn;
}

void HaloManager::RenderRenderable(int) {
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;
    if (camera != nullptr) Render(*camera);
}

int HaloManager::Render(Camera& camera) {
    Material* material = GetHaloMaterial();
    if (m_Halos.empty() || material == nullptr || !IsGfxDevice()) return 0;
    // The limit applies before culling, so records past the first 3120 are not considered, even
    // when earlier ones are out of view.
    const int count = std::min(static_cast<int>(m_Halos.size()), kMaxHalos);
    GfxDevice& device = *CurrentGraphicsDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (vbo == nullptr || !vbo->GetChunk(kHaloChannelMask, kVerticesPerHalo * count, 0, DynamicVBO::kTriangleStrip,
                                         &vertices, &indices))
        return 0;
    const int drawn = BuildHaloStrip(m_Halos.data(), count, camera.GetWorldToCameraMatrix(), camera.GetCullingMask(),
                                     static_cast<HaloVertex*>(vertices));
    // The chunk was sized for every candidate, but only the vertices written are handed over. It
    // is released even when nothing was drawn, since it has already been taken.
    vbo->ReleaseChunk(kVerticesPerHalo * drawn, 0);
    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f view = device.GetViewMatrix();
    // The vertices are already in view space, so the camera's view matrix must not be applied
    // again.
    device.SetViewMatrix(Matrix4x4f::identity);
    if (drawn > 0) {
        if (const Lumeloom::VertexChannelBinding* channels = material->SetPass(0))
            vbo->DrawChunk(*channels, kTrianglesPerHalo * drawn);
    }
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    return drawn;
}
