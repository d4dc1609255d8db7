#include "Runtime/Camera/RenderManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderSteps.h"
#include "Runtime/Graphics/RenderWindow.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

namespace {

void RemoveAll(RenderManager::CameraContainer& cameras, Camera* camera) {
    cameras.remove_if([camera](const PPtr<Camera>& entry) { return entry.GetInstanceID() == camera->GetInstanceID(); });
}

Rectf CurrentWindowRect() {
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetWindowRectWithOrigin() : Rectf();
}

}  // namespace

RenderManager::RenderManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_WindowRect(0, 0, 128, 128), m_ScreenRect(0, 0, 128, 128) {
    const int viewport[4] = {0, 0, 128, 128};
    SetCurrentViewport(viewport);
    SetRenderWindowRectFunction(CurrentWindowRect);
}

void RenderManager::RegisterClass() {
    RegisterClassOf<RenderManager>(GlobalGameManager::GetClassIDStatic(), "RenderManager", false);
}

RenderManager* GetRenderManagerPtr() { return GetGlobalManagerTyped<RenderManager>(kRenderManager); }

RenderManager& GetRenderManager() {
    RenderManager* manager = GetRenderManagerPtr();
    AssertMsg(manager != nullptr, "The render manager is used before it exists");
    return *manager;
}

void RenderManager::AddCamera(Camera* camera) {
    Assert(camera != nullptr);
    if (m_InsideRenderOrCull) {
        RemoveAll(m_CamerasToRemove, camera);
        m_CamerasToAdd.push_back(PPtr<Camera>(camera));
        return;
    }
    RemoveAll(m_CamerasToAdd, camera);
    RemoveAll(m_CamerasToRemove, camera);
    RemoveAll(m_Cameras, camera);
    RemoveAll(m_OffScreenCameras, camera);
    CameraContainer& list = camera->GetTargetTexture() != nullptr ? m_OffScreenCameras : m_Cameras;
    for (auto it = list.begin(); it != list.end(); ++it) {
        Camera* other = *it;
        if (other != nullptr && other->GetDepth() > camera->GetDepth()) {
            list.insert(it, PPtr<Camera>(camera));
            return;
        }
    }
    list.push_back(PPtr<Camera>(camera));
}

void RenderManager::RemoveCamera(Camera* camera) {
    Assert(camera != nullptr);
    RemoveAll(m_CamerasToAdd, camera);
    RemoveAll(m_CamerasToRemove, camera);
    if (m_InsideRenderOrCull) {
        m_CamerasToRemove.push_back(PPtr<Camera>(camera));
    } else {
        RemoveAll(m_Cameras, camera);
        RemoveAll(m_OffScreenCameras, camera);
    }
    if (m_CurrentCamera == camera) {
        m_CurrentCamera = m_Cameras.empty() ? nullptr : static_cast<Camera*>(m_Cameras.front());
    }
}

void RenderManager::ApplyPendingChanges() {
    CameraContainer removals;
    removals.swap(m_CamerasToRemove);
    for (PPtr<Camera>& entry : removals) {
        Camera* camera = entry;
        if (camera != nullptr) {
            RemoveCamera(camera);
        } else {
            const InstanceID id = entry.GetInstanceID();
            auto same = [id](const PPtr<Camera>& other) { return other.GetInstanceID() == id; };
            m_Cameras.remove_if(same);
            m_OffScreenCameras.remove_if(same);
        }
    }
    CameraContainer additions;
    additions.swap(m_CamerasToAdd);
    for (PPtr<Camera>& entry : additions) {
        if (Camera* camera = entry) AddCamera(camera);
    }
}

void RenderManager::RenderCameraList(CameraContainer& cameras, bool onScreen) {
    for (PPtr<Camera>& entry : cameras) {
        Camera* camera = entry;
        if (onScreen) SceneBeginCameraRender();
        m_CurrentCamera = camera;
        if (camera != nullptr && camera->GetEnabled()) camera->Cull(false, camera->GetUseOcclusionCulling());
        if (camera != nullptr && camera->GetEnabled()) camera->DoRender(Camera::kRenderFlagSetRenderTarget, nullptr, "");
        if (onScreen) SceneApplyPendingRemovals();
    }
}

void RenderManager::RenderCameras() {
    m_InsideRenderOrCull = true;
    RenderCameraList(m_Cameras, true);
    m_InsideRenderOrCull = false;
    ApplyPendingChanges();
}

void RenderManager::RenderOffscreenCameras() {
    int viewport[4];
    std::copy(m_CurrentViewport, m_CurrentViewport + 4, viewport);
    m_InsideRenderOrCull = true;
    RenderCameraList(m_OffScreenCameras, false);
    SetCurrentViewport(viewport);
    m_InsideRenderOrCull = false;
    ApplyPendingChanges();
}

std::vector<Camera*> RenderManager::GetAllCameras() const {
    std::vector<Camera*> cameras;
    for (const CameraContainer* list : {&m_Cameras, &m_OffScreenCameras}) {
        for (const PPtr<Camera>& entry : *list) {
            if (Camera* camera = entry) cameras.push_back(camera);
        }
    }
    return cameras;
}

void RenderManager::SetWindowRect(const Rectf& window, const Rectf* screen) {
    m_WindowRect = window;
    m_ScreenRect = screen != nullptr ? *screen : window;
    for (PPtr<Camera>& entry : m_Cameras) {
        Camera* camera = entry;
        if (camera != nullptr && camera->GetImplicitAspect()) camera->ResetAspect();
    }
}

void RenderManager::SetCurrentViewport(const int viewport[4]) { std::copy(viewport, viewport + 4, m_CurrentViewport); }

void RenderManager::AddRenderable(int queue, Renderable* renderable) { m_Renderables.emplace(queue, renderable); }

void RenderManager::RemoveRenderable(Renderable* renderable) {
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();) {
        it = it->second == renderable ? m_Renderables.erase(it) : std::next(it);
    }
}

void RenderManager::CallOnRenderObject() {
    List& behaviours = GetRenderObjectBehaviours();
    BehaviourListNode cursor(nullptr);
    for (ListNode* node = behaviours.First(); node != behaviours.End();) {
        cursor.InsertAfter(node);
        Behaviour* owner = static_cast<BehaviourListNode*>(node)->GetOwner();
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(owner);
        if (behaviour != nullptr && behaviour->GetInstance() != nullptr) behaviour->CallOnRenderObject();
        node = cursor.GetNext();
        cursor.RemoveFromList();
    }
}
