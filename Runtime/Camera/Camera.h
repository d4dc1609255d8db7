#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RenderLoops/VisibleRenderer.h"
#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/BitField.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class Cubemap;
class Material;
class RenderLoopContext;
struct ImageFilter;
class ImageFilters;
class Culler;
class RenderTexture;
class Shader;

// What one culling pass of a camera asks of the scene.
using CameraCullingParameters = SceneCullingParameters;

// The component through which a scene is seen: projection and view, the viewport inside the
// screen or a target texture, what is cleared, which layers are drawn and how far, and the
// conversions between world, viewport and screen space.
class Camera : public Behaviour {
public:
    enum ClearFlags { kSkybox = 1, kSolidColor = 2, kDepthOnly = 3, kDontClear = 4 };
    enum { kLayerCount = 32 };
    enum FrustumPlane { kPlaneLeft, kPlaneRight, kPlaneBottom, kPlaneTop, kPlaneNear, kPlaneFar, kPlaneCount };
    // Device clear mask bits.
    enum { kClearColor = 1, kClearDepth = 2, kClearStencil = 4 };

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 20; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    void WakeAfterLoad(int mode) override;
    virtual void CheckConsistency();
    virtual void Reset();
    void AddToManager() override;
    void RemoveFromManager() override;

    // Properties.
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float fov);
    float GetNear() const { return m_NearClip; }
    void SetNear(float value);
    float GetFar() const { return m_FarClip; }
    void SetFar(float value);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect();
    bool GetImplicitAspect() const { return m_ImplicitAspect; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    int GetClearFlags() const { return static_cast<int>(m_ClearFlags); }
    void SetClearFlags(int flags) { m_ClearFlags = static_cast<unsigned>(flags); }
    const ColorRGBAFloat& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAFloat& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    bool GetUseOcclusionCulling() const { return m_UseOcclusionCulling; }
    void SetUseOcclusionCulling(bool use) { m_UseOcclusionCulling = use; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    // False, with the scripting message, unless exactly 32 distances are given.
    bool SetLayerCullDistances(const float* distances, int count);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    PPtr<Shader> GetReplacementShader() const { return m_ReplacementShader; }
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    void SetReplacementShader(Shader* shader, const std::string& tag);
    void ResetReplacementShader();
    RenderTexture* GetTargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }
    int GetCurrentCubeFace() const { return m_CurrentCubeFace; }
    void SetCurrentCubeFace(int face) { m_CurrentCubeFace = face; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    // Velocity from the move since the last call; zero for a frame without time.
    void UpdateVelocity(float deltaTime);

    // Matrices.
    const Matrix4x4f& GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsImplicitProjection() const { return m_ImplicitProjection; }
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    bool IsImplicitWorldToCamera() const { return m_ImplicitWorldToCamera; }
    Matrix4x4f GetCameraToWorldMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Matrix4x4f GetClipToWorldMatrix() const;
    // The same projection with other planes, for shadow cascades and the sky.
    Matrix4x4f GetImplicitProjectionForPlanes(float nearPlane, float farPlane) const;
    // Near and far as shaders see them, derived from a custom projection where possible.
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    void SetDirty();
    void CalculateFrustumPlanes(Plane planes[kPlaneCount], const Matrix4x4f& worldToClip, float farDistance,
                                float& baseFarDistance, bool force) const;

    // Rectangles.
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    Rectf GetPixelRect() const;
    void SetPixelRect(const Rectf& rect);
    Rectf GetScreenViewportRect() const;
    Rectf GetRenderRectangle() const;

    // Point conversions.
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ScreenToWorldPoint(const Vector3f& point, bool* ok = nullptr) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    Ray ScreenPointToRay(const Vector3f& point) const;
    Ray ViewportPointToRay(const Vector3f& point) const;
    float CalculateNearPlaneWorldWidth() const;
    float CalculateFarPlaneWorldWidth() const;

    // Rendering checks.
    bool IsValidToRender() const;
    int CalculateRenderingPath() const;
    // The device clear mask of clear flags, given whether a skybox will be drawn.
    static int ClearFlagsToDeviceMask(int clearFlags, bool hasSkybox);
    void CopyFrom(const Camera& other);

    // Frame rendering.
    enum RenderFlags { kRenderFlagExplicitShaderOrDisabled = 1, kRenderFlagSetRenderTarget = 2, kRenderFlagDontRestore = 8 };
    enum SetupFlags { kSetupTargetAndViewport = 2, kSetupImageFilters = 4, kSetupFiltersResult = 16 };
    void Cull(bool explicitCull, bool useOcclusion);
    void DoRender(int flags, Shader* replacementShader, const std::string& tag);
    void SetupRender(int flags);
    void Render(bool explicitReplacement, Shader* shader, const std::string& tag);
    void SetCameraShaderProps();
    void RenderOutsideLoop(int flags, Shader* shader, const std::string& tag);
    // Makes the camera current with its target and viewport set, for drawing by hand.
    void SetupCurrent();
    void Clear();
    // Renders the faces of the mask into a cube texture; false when nothing could be rendered.
    bool RenderToCubemap(Cubemap* cubemap, int faceMask);
    bool RenderToCubemap(RenderTexture* cube, int faceMask);
    // The view matrix of a cube face seen from a position.
    static Matrix4x4f CubeFaceViewMatrix(int face, const Vector3f& position);
    void CalculateCullingParameters(CameraCullingParameters& parameters) const;
    void UpdateDepthTextures();
    void ReleaseDepthTextures();
    bool GetUsesHDR() const { return m_HDR && m_UsesHDRNow; }
    // True while a sky material would be drawn for this camera.
    bool HasSkyboxMaterial() const;
    // An enabled Skybox component's material, else the level's.
    Material* GetSkyboxMaterial() const;
    // The sky between the opaque and the transparent objects, with clear flags 1 only.
    void RenderSkybox();
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    ImageFilters& GetImageFilters();
    // Set by the render set-up: the picture goes through an intermediate texture, or the
    // camera draws straight to the screen (its effects then start from a grab).
    bool GetIntermediateNeeded() const { return m_IntermediateNeeded; }
    bool GetRendersStraightToScreen() const { return m_RendersStraightToScreen; }
    Vector3f GetPosition() const;
    RenderLoopContext& GetRenderLoopContext() { return *m_RenderLoopContext; }

    // The culler is made on the first culling pass.
    Culler& GetCuller();
    dynamic_array<VisibleRenderer>& GetVisibleRenderers() { return m_VisibleRenderers; }
    // One-frame draws given to this camera; deleted after its render.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static constexpr const char* kLayerCullDistancesMessage =
        " Array needs to contain exactly 32 floats for layerCullDistances.";

private:
    friend class CameraTestAccess;
    void UpgradeClearFlags();
    bool RenderCubeFaces(RenderTexture* target, Cubemap* readBack, int faceMask);
    RenderTexture* RenderDepthTexture(RenderTexture* previous, const char* shaderName, int format,
                                      const ColorRGBAFloat& clearColor, const char* globalName);
    void CheckHDR();
    void ReAddToManager();
    void MarkProjectionDirty() {
        m_DirtyProjection = true;
        m_DirtyWorldToClip = true;
    }
    Rectf GetRectInTarget(const Rectf& target) const;
    bool ProjectToScreen(const Vector3f& point, const Rectf& rect, Vector3f& out) const;
    bool UnprojectFromScreen(const Vector3f& point, const Rectf& rect, Vector3f& out) const;

    unsigned m_ClearFlags;
    ColorRGBAFloat m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip;
    float m_FarClip;
    float m_FieldOfView;
    bool m_Orthographic;
    float m_OrthographicSize;
    float m_Depth;
    BitField m_CullingMask;
    int m_RenderingPath;
    PPtr<RenderTexture> m_TargetTexture;
    bool m_HDR;

    int m_TransparencySortMode = 0;
    float m_LayerCullDistances[kLayerCount];
    bool m_LayerCullSpherical = false;
    bool m_UseOcclusionCulling = true;
    float m_Aspect = 1.0f;
    bool m_ImplicitAspect = true;
    mutable Matrix4x4f m_WorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable bool m_DirtyWorldToCamera = true;
    mutable bool m_DirtyProjection = true;
    mutable bool m_DirtyWorldToClip = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    PPtr<Shader> m_ReplacementShader;
    std::string m_ReplacementTag;
    int m_DepthTextureMode = 0;
    RenderTexture* m_CurrentTargetTexture = nullptr;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    bool m_UsesHDRNow = false;
    bool m_IntermediateNeeded = false;
    bool m_RendersStraightToScreen = false;
    int m_CurrentCubeFace = -1;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    RenderLoopContext* m_RenderLoopContext;
    dynamic_array<VisibleRenderer> m_VisibleRenderers;
    IntermediateRenderers m_IntermediateRenderers;
    // After the list it fills, so that it goes first.
    std::unique_ptr<Culler> m_Culler;
};

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", 2048);
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>) {
        if (transfer.IsVersion(1)) {
            // The first layout kept the projection in a record of its own.
            transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
            transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 2048);
            struct Viewport {
                float orthographicSize = 100.0f, nearClip = 0.1f, farClip = 1000.0f, fov = 47.0f, aspect = 1.0f;
                bool orthographic = false;
                static const char* GetTypeString() { return "Viewport"; }
                void Transfer(SafeBinaryRead& t) {
                    t.Transfer(orthographicSize, "orthgraphic size");
                    t.Transfer(nearClip, "nearClip");
                    t.Transfer(farClip, "farClip");
                    t.Transfer(fov, "fov");
                    t.Transfer(aspect, "aspect");
                    t.Transfer(orthographic, "is ortho graphic");
                }
            } viewport;
            transfer.Transfer(viewport, "m_Viewport");
            m_OrthographicSize = viewport.orthographicSize;
            m_NearClip = viewport.nearClip;
            m_FarClip = viewport.farClip;
            m_FieldOfView = viewport.fov;
            m_Orthographic = viewport.orthographic;
            transfer.Transfer(m_Depth, "m_Depth");
            transfer.Transfer(m_CullingMask, "m_CullingMask");
            return;
        }
    }
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 2048);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 2048);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_HDR, "m_HDR");
}
