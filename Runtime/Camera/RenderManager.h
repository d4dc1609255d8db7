#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Rect.h"

#include <list>
#include <map>
#include <vector>

class Camera;

// An object that draws itself when the render loop reaches its render queue.
class Renderable {
public:
    virtual ~Renderable() {}
    virtual void RenderRenderable(int queue) = 0;
};

// Knows every camera of the frame and their order, the current camera, the window the
// cameras divide, objects drawn at a render queue and behaviours called after each camera.
class RenderManager : public GlobalGameManager {
public:
    typedef std::list<PPtr<Camera> > CameraContainer;
    typedef std::multimap<int, Renderable*> Renderables;

    RenderManager(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 30; }
    static void RegisterClass();

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void RenderOffscreenCameras();
    void RenderCameras();

    Camera* GetCurrentCamera() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }
    const CameraContainer& GetOnscreenCameras() const { return m_Cameras; }
    const CameraContainer& GetOffscreenCameras() const { return m_OffScreenCameras; }
    // On-screen cameras, then off-screen ones, each in render order.
    std::vector<Camera*> GetAllCameras() const;
    bool IsInsideRendering() const { return m_InsideRenderOrCull; }

    void SetWindowRect(const Rectf& window, const Rectf* screen = nullptr);
    Rectf GetWindowRect() const { return Rectf(0, 0, m_WindowRect.width, m_WindowRect.height); }
    const Rectf& GetWindowRectWithOrigin() const { return m_WindowRect; }
    const Rectf& GetScreenRect() const { return m_ScreenRect; }
    const int* GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const int viewport[4]);

    void AddRenderable(int queue, Renderable* renderable);
    void RemoveRenderable(Renderable* renderable);
    const Renderables& GetRenderables() const { return m_Renderables; }

    // Calls OnRenderObject on the scripting component's registered behaviours; a cursor in
    // the list lets a call remove behaviours.
    void CallOnRenderObject();

private:
    void RenderCameraList(CameraContainer& cameras, bool onScreen);
    void ApplyPendingChanges();

    Camera* m_CurrentCamera = nullptr;
    CameraContainer m_Cameras;
    CameraContainer m_OffScreenCameras;
    CameraContainer m_CamerasToAdd;
    CameraContainer m_CamerasToRemove;
    bool m_InsideRenderOrCull = false;
    Rectf m_WindowRect;
    Rectf m_ScreenRect;
    int m_CurrentViewport[4];
    Renderables m_Renderables;
};

class Material;
class Matrix4x4f;
class Transform;
struct Vector4f;

// Lightmap keywords and textures for one renderer; false when its slot has no lightmap.
bool SetupLightmaps(int lightmapIndex, const Vector4f& tilingOffset, bool setMatrix);
// The pass's required quality options must all be in the current quality level.
bool IsPassAllowedByQuality(int pass, Material* material);
void GfxDeviceSetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
void SetWorldMatrixFromTransform(Transform& transform);
// Draws one triangle with every pass and keyword combination of every live shader, so that
// the driver compiles them before the game needs them.
void WarmupAllShaders();

RenderManager* GetRenderManagerPtr();
RenderManager& GetRenderManager();
