#include "Runtime/Camera/FlareManager.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/BuiltinEffectShaders.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderSteps.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/FlareOcclusion.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

#include <algorithm>
#include <cmath>

namespace {

// How far an infinite flare's occlusion ray reaches.
constexpr float kInfiniteRayDistance = 10000.0f;

FlareOcclusion* gOcclusion = nullptr;

int AddFlareService() { return FlareManager::Get().AddFlare(); }

void UpdateFlareService(int handle, Object* flare, const Vector3f& positionOrDirection, bool infinite,
                        float brightness, const ColorRGBAFloat& color, int layerMask, int ignoreLayers) {
    FlareManager::Get().UpdateFlare(handle, dynamic_cast<Flare*>(flare), positionOrDirection, infinite, brightness,
                                    color, static_cast<uint32_t>(layerMask), static_cast<uint32_t>(ignoreLayers));
}

void DeleteFlareService(int handle) { FlareManager::Get().DeleteFlare(handle); }

bool IsOnScreen(const Vector3f& viewport) {
    return viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f;
}

float TargetVisibility(Camera& camera, const FlareManager::FlareEntry& entry) {
    const Vector3f origin = camera.GetPosition();
    if (entry.infinite) {
        if (!IsOnScreen(camera.WorldToViewportPoint(origin + entry.position))) return 0.0f;
    } else {
        const Vector3f viewport = camera.WorldToViewportPoint(entry.position);
        if (viewport.z >= camera.GetFar() || !IsOnScreen(viewport)) return 0.0f;
    }
    FlareOcclusion* occlusion = GetFlareOcclusion();
    if (occlusion == nullptr) return 1.0f;
    const uint32_t mask = ~entry.ignoreLayers;
    if (entry.infinite)
        return occlusion->RaycastTest(origin, -entry.position, kInfiniteRayDistance, mask) ? 0.0f : 1.0f;
    const Vector3f toSource = entry.position - origin;
    const float distance = Magnitude(toSource);
    if (!(distance > 0.0f)) return 1.0f;
    return occlusion->RaycastTest(origin, toSource / distance, distance, mask) ? 0.0f : 1.0f;
}

}  // namespace

FlareOcclusion* GetFlareOcclusion() { return gOcclusion; }
void SetFlareOcclusion(FlareOcclusion* occlusion) { gOcclusion = occlusion; }

FlareManager& FlareManager::Get() {
    static FlareManager* manager = new FlareManager();
    return *manager;
}

void FlareManager::InstallServices() {
    LightEffectServices& services = GetLightEffectServices();
    services.addFlare = AddFlareService;
    services.updateFlare = UpdateFlareService;
    services.deleteFlare = DeleteFlareService;
    GetCameraRenderSteps().flares = RenderCameraFlares;
}

int FlareManager::AddFlare() {
    for (size_t slot = 0; slot < m_Entries.size(); ++slot) {
        if (m_Entries[slot].used) continue;
        m_Entries[slot].used = true;
        for (auto& camera : m_Visibilities) camera.second[slot] = 0.0f;
        return static_cast<int>(slot);
    }
    m_Entries.push_back(FlareEntry{ColorRGBAFloat(0, 0, 0, 0), Vector3f(0, 0, 0), 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0.0f,
                                   false, true});
    for (auto& camera : m_Visibilities) camera.second.push_back(0.0f);
    return static_cast<int>(m_Entries.size() - 1);
}

void FlareManager::UpdateFlare(int handle, Flare* flare, const Vector3f& positionOrDirection, bool infinite,
                               float brightness, const ColorRGBAFloat& color, uint32_t layerMask,
                               uint32_t ignoreLayers) {
    if (handle < 0 || handle >= static_cast<int>(m_Entries.size())) return;
    FlareEntry& entry = m_Entries[static_cast<size_t>(handle)];
    entry.color = color;
    entry.position = positionOrDirection;
    entry.flare = flare != nullptr ? flare->GetInstanceID() : 0;
    entry.layerMask = layerMask;
    entry.ignoreLayers = ignoreLayers;
    entry.brightness = brightness;
    entry.infinite = infinite;
}

void FlareManager::DeleteFlare(int handle) {
    if (handle >= 0 && handle < static_cast<int>(m_Entries.size())) m_Entries[static_cast<size_t>(handle)].used = false;
}

void FlareManager::AddCamera(const Camera& camera) { m_Visibilities[&camera].assign(m_Entries.size(), 0.0f); }

void FlareManager::RemoveCamera(const Camera& camera) { m_Visibilities.erase(&camera); }

const std::vector<float>* FlareManager::GetVisibilities(const Camera& camera) const {
    auto found = m_Visibilities.find(&camera);
    return found != m_Visibilities.end() ? &found->second : nullptr;
}

FlareManager::FlareManager() : m_Material("Internal-Flare.shader", GetFlareShaderText()) {}

Material* FlareManager::GetFlareMaterial() { return m_Material.Get(); }

void FlareManager::ReleaseFlareMaterial() { m_Material.Release(); }

void FlareManager::UpdateVisibility(Camera& camera) {
    auto found = m_Visibilities.find(&camera);
    if (found == m_Visibilities.end()) return;
    std::vector<float>& values = found->second;
    const float fadeIn = IsPlayerRunning() ? 3.0f * GetDeltaTime() : 3.0f;
    const float fadeOut = fadeIn / 2.0f;
    for (size_t slot = 0; slot < m_Entries.size(); ++slot) {
        const FlareEntry& entry = m_Entries[slot];
        if (!entry.used || (entry.layerMask & ~entry.ignoreLayers) == 0) continue;
        const float target = TargetVisibility(camera, entry);
        float& value = values[slot];
        if (target > value) value = std::min(value + fadeIn, 1.0f);
        else if (target < value) value = std::max(value - fadeOut, 0.0f);
    }
}

void FlareManager::RenderFlares(Camera& camera) {
    Material* material = GetFlareMaterial();
    if (material == nullptr || material->GetShader() == nullptr || !IsGfxDevice()) return;
    UpdateVisibility(camera);
    const std::vector<float>* values = GetVisibilities(camera);
    if (values == nullptr) return;
    GfxDevice& device = *CurrentGraphicsDevice();
    const Matrix4x4f world = device.GetWorldMatrix();
    const Matrix4x4f view = device.GetViewMatrix();
    device.SetViewMatrix(Matrix4x4f::identity);
    const Matrix4x4f& toCamera = camera.GetWorldToCameraMatrix();
    static const int32_t flareTexture = Lumeloom::ShaderPropertyName::Create("_FlareTexture");
    Texture* previous = nullptr;
    const Lumeloom::VertexChannelBinding* channels = nullptr;
    for (size_t slot = 0; slot < m_Entries.size(); ++slot) {
        const FlareEntry& entry = m_Entries[slot];
        const float visibility = (*values)[slot];
        if (!entry.used || !(visibility > 0.0f)) continue;
        Flare* flare = PPtr<Flare>(entry.flare).Resolve();
        if (flare == nullptr) continue;
        const Vector3f p = entry.infinite
                               ? toCamera.MultiplyVector3(entry.position * (-2.0f * camera.GetNear()))
                               : toCamera.MultiplyPoint3(entry.position);
        Texture* texture = flare->m_FlareTexture.Resolve();
        if (texture == nullptr) continue;
        if (texture != previous) {
            if (Lumeloom::g_GlobalProperties != nullptr) Lumeloom::g_GlobalProperties->SetTexture(flareTexture, texture);
            channels = material->SetPass(0);
            previous = texture;
        }
        if (channels != nullptr) flare->Render(p, visibility * entry.brightness, entry.color, *channels);
    }
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}

void RenderCameraFlares(Camera& camera) {
    GameObject* gameObject = camera.GetGameObjectPtr();
    if (gameObject == nullptr) return;
    Component* layer = gameObject->FindComponentDerivedFrom(FlareLayer::GetClassIDStatic());
    if (layer == nullptr || !static_cast<FlareLayer*>(layer)->GetEnabled()) return;
    FlareManager::Get().RenderFlares(camera);
}
