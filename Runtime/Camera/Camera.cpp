/*
 * Turns a camera's settings and transform into view, projection and clip matrices and drives a
 * render with them: Cull, then DoRender, which sets up target and shader values and runs the
 * render loop, effects and overlays. Matrices are cached and rebuilt on demand; setters raise
 * dirty flags, and a matrix set by hand switches its automatic rebuild off until it is reset. The
 * drawing steps come through GetCameraRenderSteps, so this code fixes their order and not their
 * content. Renders outside the frame loop, cube faces included, save the device state first so
 * that it can be put back.
 */
#include "Runtime/Camera/Camera.h"

#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/CameraPixelMatrix.h"
#include "Runtime/Camera/CameraRenderSteps.h"
#include "Runtime/Camera/RenderLoops/BuiltinDepthShaders.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>
#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(Camera)

namespace {

const ColorRGBAFloat kDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);

// The const_cast is there because GetGameObjectPtr is called on a non-const object. A missing game
// object, a missing component and a disabled one all give null.
Skybox* EnabledSkyboxComponent(const Camera& camera) {
    GameObject* gameObject = const_cast<Camera&>(camera).GetGameObjectPtr();
    Skybox* skybox = gameObject != nullptr
                         ? static_cast<Skybox*>(gameObject->FindComponentDerivedFrom(Skybox::GetClassIDStatic()))
                         : nullptr;
    return skybox != nullptr && skybox->GetEnabled() ? skybox : nullptr;
}

bool HasEnabledSkyboxComponent(const Camera& camera) { return EnabledSkyboxComponent(camera) != nullptr; }

bool LevelSkyboxMaterialExists() {
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr && settings->GetSkyboxMaterial() != nullptr;
}

// Registered for Camera's own class in InitializeClass, which is what makes the static_cast hold.
// It marks the view matrix stale and computes nothing, so several moves in a row cost one rebuild.
void OnTransformChangedMessage(Object* receiver, int, MessageData&) {
    static_cast<Camera*>(receiver)->SetDirty();
}

// Transform of the camera's game object; none while it is not attached.
Transform* CameraTransform(const Camera& camera) {
    GameObject* gameObject = const_cast<Camera&>(camera).GetGameObjectPtr();
    if (gameObject == nullptr) return nullptr;
    return static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
}

// World direction the camera looks along, from the transform's rotation alone: a matrix set with
// SetWorldToCameraMatrix has no effect on it. World +z stands in while there is no transform.
Vector3f CameraForward(const Camera& camera) {
    Transform* transform = CameraTransform(camera);
    if (transform == nullptr) return Vector3f(0.0f, 0.0f, 1.0f);
    return RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
}

// Clip space keeps a point when -w <= x <= w. So row 3 plus row 0, applied to the point, is at
// least 0 on the inner side of the left plane, and row 3 minus row 0 does the same for the right.
// Row 1 gives bottom and top, row 2 near and far.
Plane PlaneFromRows(const Matrix4x4f& m, int row, float sign) {
    Plane plane(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
                m.Get(3, 2) + sign * m.Get(row, 2), m.Get(3, 3) + sign * m.Get(row, 3));
    // Gives the normal unit length, so that the plane's distance is in world units;
    // CalculateFrustumPlanes subtracts a far distance from it.
    plane.Normalize();
    return plane;
}

// Looks at the upper 3x3 block alone, so the -1 that a perspective matrix has in row 3 does not
// count. An off-centre perspective projection has terms in column 2 of row 0 or 1, and those do.
bool HasOffDiagonalTerm(const Matrix4x4f& m) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row != column && m.Get(row, column) != 0.0f) return true;
        }
    }
    return false;
}

}  // namespace

Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_CullingMask(0xFFFFFFFFu),
      m_RenderLoopContext(RenderLoopContext::Create(*this)),
      m_VisibleRenderers(kMemRenderer) {
    Reset();
    m_VisibleRenderers.reserve(200);
    // Reset does not touch the layer distances, so they get their start value here. Outside
    // spherical mode CalculateCullingParameters reads 0 as the far clip.
    std::memset(m_LayerCullDistances, 0, sizeof(m_LayerCullDistances));
}

Camera::~Camera() {
    ReleaseDepthTextures();
    // The context is a raw pointer that the camera owns. Its temporary textures go back first,
    // because the context is gone after Destroy.
    m_RenderLoopContext->ReleaseTemporaryTextures();
    RenderLoopContext::Destroy(m_RenderLoopContext);
    // The manager may already be gone; if it is there, it must not keep a pointer to a destroyed
    // camera.
    if (RenderManager* manager = GetRenderManagerPtr()) manager->RemoveCamera(this);
}

void Camera::RegisterClass() { RegisterClassOf<Camera>(Behaviour::GetClassIDStatic(), "Camera", false); }

void Camera::InitializeClass() {
    // Lets data stored under the name "is ortho graphic" load as orthographic.
    TransferNameConversions::Register("Camera", "is ortho graphic", "orthographic");
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChangedMessage, 0);
    InstallRenderLoopHooks(GetRenderLoopHooks());
}

// Puts the settings back without touching the target texture, the culling mask or the replacement
// shader. The dirty flags make the next matrix request use the new values.
void Camera::Reset() {
    m_ClearFlags = kSkybox;
    m_BackGroundColor = kDefaultBackground;
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 100.0f;
    m_Depth = 0.0f;
    m_RenderingPath = -1;
    m_HDR = false;
    m_Aspect = 1.0f;
    m_TransparencySortMode = 0;
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
}

// Clamps loaded values; the setters do not call it. The near plane is settled before the far one,
// which is measured from it: a perspective camera with both at 0 ends up with 0.01 and 0.02. An
// orthographic camera may keep a near plane at or behind its position.
void Camera::CheckConsistency() {
    // -1 is a valid value that leaves the choice to the player settings, see
    // CalculateRenderingPath.
    if (m_RenderingPath < -1) m_RenderingPath = -1;
    if (m_RenderingPath > 2) m_RenderingPath = 2;
    if (!m_Orthographic && m_NearClip < 0.01f) m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f) m_FarClip = m_NearClip + 0.01f;
}

void Camera::WakeAfterLoad(int mode) {
    Behaviour::WakeAfterLoad(mode);
    CheckConsistency();
    // A camera the manager already holds is put in again, so that it is registered with the loaded
    // values and not with the previous ones.
    if ((mode & 1) == 0 && IsAddedToManager()) ReAddToManager();
    // The cached matrices may stem from values held before the load.
    SetDirty();
    MarkProjectionDirty();
    if (m_ImplicitAspect) ResetAspect();
    UpgradeClearFlags();
    if (m_HDR) CheckHDR();
}

// Maps clear flags outside the enum's range to a member of it; values in range return at once, so
// repeated calls change nothing. A perspective camera with an enabled Skybox component and a level
// sky gets kSkybox whatever the number was. Otherwise the number decides: 0x4100 gives
// kSolidColor, and an unlisted one gives kSkybox.
void Camera::UpgradeClearFlags() {
    if (m_ClearFlags >= kSkybox && m_ClearFlags <= kDontClear) return;
    if (HasEnabledSkyboxComponent(*this) && LevelSkyboxMaterialExists() && !m_Orthographic) {
        m_ClearFlags = kSkybox;
        return;
    }
    switch (m_ClearFlags) {
        case 0x100: m_ClearFlags = kDepthOnly; break;
        case 0x4100:
        case 0x4000: m_ClearFlags = kSolidColor; break;
        case 0: m_ClearFlags = kDontClear; break;
        default: m_ClearFlags = kSkybox; break;
    }
}

// Warns and changes nothing: m_HDR keeps its value even when HDR buffers cannot be used.
void Camera::CheckHDR() {
    QualitySettings* quality = GetQualitySettingsPtr();
    if (quality != nullptr && quality->GetCurrent().antiAliasing > 0 && CalculateRenderingPath() == 1) {
        LogDebugMessage("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                        "will render without HDR buffers. Disable Antialiasing in the Quality settings if you want "
                        "to use HDR.",
                        0, ORVEX_SOURCE_UNIT(), __LINE__, kWarning, GetInstanceID());
    }
    GfxDevice* device = CurrentGraphicsDeviceUnchecked();
    const int format = device != nullptr ? device->GetPreferredHDRRTFormat() : 2;
    // The format is an index into the capability table, so its range is checked before the lookup.
    const bool supported = format >= 0 && format < DeviceCapabilities::kRenderTextureFormatCount &&
                           GetDeviceCaps().supportedRenderTextureFormats[format];
    if (!supported) {
        LogDebugMessage("HDR RenderTexture format is not supported on this platform. This camera will render "
                        "without HDR buffers.",
                        0, ORVEX_SOURCE_UNIT(), __LINE__, kWarning, GetInstanceID());
    }
}

void Camera::AddToManager() {
    if (RenderManager* manager = GetRenderManagerPtr()) manager->AddCamera(this);
    if (m_ImplicitAspect) ResetAspect();
    // Taking the present position as the last one keeps the first UpdateVelocity from reporting a
    // jump from wherever the camera was before.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
}

void Camera::RemoveFromManager() {
    // The culler is made on first use by GetCuller, so it may not exist yet.
    if (m_Culler) m_Culler->Flush();
    if (RenderManager* manager = GetRenderManagerPtr()) manager->RemoveCamera(this);
}

// Calls AddCamera directly and not AddToManager, so velocity, last position and aspect survive the
// move.
void Camera::ReAddToManager() {
    RemoveFromManager();
    if (RenderManager* manager = GetRenderManagerPtr()) manager->AddCamera(this);
}

void Camera::SetFov(float fov) {
    m_FieldOfView = fov;
    MarkProjectionDirty();
}

// Takes the value unclamped. A near plane that cannot be used is caught later, when
// IsValidToRender refuses to draw.
void Camera::SetNear(float value) {
    m_NearClip = value;
    MarkProjectionDirty();
}

void Camera::SetFar(float value) {
    m_FarClip = value;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size) {
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic) {
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

// An aspect set by hand stops following the viewport until ResetAspect turns that back on.
void Camera::SetAspect(float aspect) {
    m_Aspect = aspect;
    m_ImplicitAspect = false;
    MarkProjectionDirty();
}

void Camera::ResetAspect() {
    const Rectf rect = GetPixelRect();
    // 800 by 600 pixels give 1.333; a rectangle without height gives 1, which avoids dividing by
    // zero.
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    m_ImplicitAspect = true;
    MarkProjectionDirty();
}

void Camera::SetDepth(float depth) {
    // Stored before the re-add, so that the manager takes the camera in with the new depth.
    m_Depth = depth;
    if (IsAddedToManager()) ReAddToManager();
}

// Accepts a full table and nothing else; after a wrong count or a null pointer the present
// distances stay as they were. The count check also keeps the copy, whose size is fixed, inside
// the caller's array.
bool Camera::SetLayerCullDistances(const float* distances, int count) {
    if (count != kLayerCount || distances == nullptr) {
        ErrorString(kLayerCullDistancesMessage);
        return false;
    }
    std::memcpy(m_LayerCullDistances, distances, sizeof(m_LayerCullDistances));
    return true;
}

// Stays in force for later renders until ResetReplacementShader. DoRender prefers a shader passed
// to it over this one.
void Camera::SetReplacementShader(Shader* shader, const std::string& tag) {
    m_ReplacementShader = shader;
    m_ReplacementTag = tag;
}

void Camera::ResetReplacementShader() {
    m_ReplacementShader = PPtr<Shader>();
    m_ReplacementTag.clear();
}

RenderTexture* Camera::GetTargetTexture() const { return m_TargetTexture; }

void Camera::SetTargetTexture(RenderTexture* texture) {
    RenderTexture* previous = m_TargetTexture;
    // Leaving early avoids taking the camera out of the manager and putting it back for nothing.
    if (previous == texture) return;
    m_TargetTexture = texture;
    if (!IsAddedToManager()) return;
    RenderManager& manager = GetRenderManager();
    // Read before the re-add, which takes this camera out of the manager for a moment. It is made
    // current again only when one texture replaces another, not when the change is to or from the
    // screen.
    const bool wasCurrent = manager.GetCurrentCamera() == this;
    ReAddToManager();
    if (wasCurrent && previous != nullptr && texture != nullptr) manager.SetCurrentCamera(this);
}

// A move from x = 2 to x = 2.5 in 0.02 seconds gives 25 units per second along x. The last
// position is updated in a paused frame too.
void Camera::UpdateVelocity(float deltaTime) {
    const Vector3f position = GetPosition();
    // A paused frame has no time to divide by: the camera did not move in it.
    m_Velocity = deltaTime != 0.0f ? (position - m_LastPosition) * (1.0f / deltaTime) : Vector3f(0.0f, 0.0f, 0.0f);
    m_LastPosition = position;
}

Vector3f Camera::GetPosition() const {
    Transform* transform = CameraTransform(*this);
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// A matrix set by hand is returned as stored, whatever the clip planes, field of view or aspect
// say. The result refers to the cache, so a later rebuild changes what the caller sees through it.
const Matrix4x4f& Camera::GetProjectionMatrix() const {
    if (m_ImplicitProjection && m_DirtyProjection) {
        m_ProjectionMatrix = GetImplicitProjectionForPlanes(m_NearClip, m_FarClip);
        m_DirtyProjection = false;
    }
    return m_ProjectionMatrix;
}

Matrix4x4f Camera::GetImplicitProjectionForPlanes(float nearPlane, float farPlane) const {
    Matrix4x4f matrix;
    if (m_Orthographic) {
        // The orthographic size is half the height of the view: size 100 with aspect 1.5 spans 300
        // by 200 world units.
        const float halfWidth = m_OrthographicSize * m_Aspect;
        matrix.SetOrtho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize, nearPlane, farPlane);
    } else {
        matrix.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
    }
    return matrix;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix) {
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    // The product cached by GetWorldToClipMatrix still contains the previous projection.
    m_DirtyWorldToClip = true;
}

void Camera::ResetProjectionMatrix() {
    m_ImplicitProjection = true;
    MarkProjectionDirty();
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const {
    if (m_ImplicitWorldToCamera && m_DirtyWorldToCamera) {
        Transform* transform = CameraTransform(*this);
        Matrix4x4f flip;
        // A transform looks along its +z while view space looks along -z, so z is negated after
        // the change to local space: a point 5 units ahead gets z = -5. Without a transform the
        // camera sits at the world origin.
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        m_WorldToCameraMatrix = transform != nullptr ? flip * transform->GetWorldToLocalMatrix() : flip;
        m_DirtyWorldToCamera = false;
    }
    return m_WorldToCameraMatrix;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix) {
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCamera = false;
    m_DirtyWorldToClip = true;
}

void Camera::ResetWorldToCameraMatrix() {
    m_ImplicitWorldToCamera = true;
    // The cache still holds the matrix set by hand; with the dirty flag down it would go on being
    // returned.
    SetDirty();
}

// A view matrix is expected to be affine, so the 3D inverse is enough here. The clip matrix can
// have a projective last row, and GetClipToWorldMatrix therefore uses the full inverse.
Matrix4x4f Camera::GetCameraToWorldMatrix() const {
    Matrix4x4f inverse;
    GetWorldToCameraMatrix().InvertGeneral3D(inverse);
    return inverse;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const {
    // The flags of both factors are tested as well, since either can go stale by itself. The
    // getters below clear their own flag when they rebuild.
    if (m_DirtyWorldToClip || m_DirtyWorldToCamera || m_DirtyProjection) {
        const Matrix4x4f& projection = GetProjectionMatrix();
        // World to view is applied first, so it stands on the right.
        m_WorldToClipMatrix = projection * GetWorldToCameraMatrix();
        m_DirtyWorldToClip = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetClipToWorldMatrix() const {
    Matrix4x4f inverse;
    GetWorldToClipMatrix().InvertFull(inverse);
    return inverse;
}

void Camera::SetDirty() {
    m_DirtyWorldToCamera = true;
    m_DirtyWorldToClip = true;
}

// For a centred matrix set by hand the distance is read back from the matrix. With near 1 and far
// 3, row 2 is (0, 0, -2, -3) and row 3 is (0, 0, -1, 0); their sum is (0, 0, -3, -3), which gives
// 3 / 3 = 1. In the other cases the near setting is returned.
float Camera::GetProjectionNear() const {
    const Matrix4x4f& m = GetProjectionMatrix();
    if (m_ImplicitProjection || HasOffDiagonalTerm(m)) return m_NearClip;
    const Vector3f sum(m.Get(3, 0) + m.Get(2, 0), m.Get(3, 1) + m.Get(2, 1), m.Get(3, 2) + m.Get(2, 2));
    return -(m.Get(3, 3) + m.Get(2, 3)) / Magnitude(sum);
}

// Works like GetProjectionNear but with the difference of the rows, (0, 0, 1, 3) in the same
// example, which gives 3 / 1 = 3.
float Camera::GetProjectionFar() const {
    const Matrix4x4f& m = GetProjectionMatrix();
    if (m_ImplicitProjection || HasOffDiagonalTerm(m)) return m_FarClip;
    const Vector3f difference(m.Get(3, 0) - m.Get(2, 0), m.Get(3, 1) - m.Get(2, 1), m.Get(3, 2) - m.Get(2, 2));
    return (m.Get(3, 3) - m.Get(2, 3)) / Magnitude(difference);
}

void Camera::CalculateFrustumPlanes(Plane planes[kPlaneCount], const Matrix4x4f& worldToClip, float farDistance,
                                    float& baseFarDistance, bool force) const {
    planes[kPlaneLeft] = PlaneFromRows(worldToClip, 0, 1.0f);
    planes[kPlaneRight] = PlaneFromRows(worldToClip, 0, -1.0f);
    planes[kPlaneBottom] = PlaneFromRows(worldToClip, 1, 1.0f);
    planes[kPlaneTop] = PlaneFromRows(worldToClip, 1, -1.0f);
    planes[kPlaneNear] = PlaneFromRows(worldToClip, 2, 1.0f);
    planes[kPlaneFar] = PlaneFromRows(worldToClip, 2, -1.0f);
    // While the view follows the transform, near and far are built anew from position and
    // direction, so that farDistance may differ from the far plane in the matrix. A view set by
    // hand keeps the planes of its matrix, since the transform no longer tells where it looks;
    // force overrides that.
    if (m_ImplicitWorldToCamera || force) {
        const Vector3f position = GetPosition();
        const Vector3f forward = CameraForward(*this);
        planes[kPlaneNear].SetNormalAndPosition(forward, position);
        // The normals point into the frustum, and a point is inside when its dot product with the
        // normal plus the distance is not negative. Hence the near clip is subtracted here and the
        // far distance added below.
        planes[kPlaneNear].distance -= m_NearClip;
        planes[kPlaneFar].SetNormalAndPosition(-forward, position);
        planes[kPlaneFar].distance += farDistance;
    }
    // What the far plane's distance would be for a far distance of 0, so that a layer's own
    // distance can be added to it. A camera at z = 10 looking along +z with far 1000 has a plane
    // distance of 1010, and the base is 10.
    baseFarDistance = planes[kPlaneFar].distance - farDistance;
    // Culling runs once for both eyes, so the side planes are widened to take in what either eye
    // sees.
    if (IsStereo3DSideBySide()) ExpandFrustumForStereo3D(*this, planes[kPlaneLeft], planes[kPlaneRight]);
}

void Camera::SetNormalizedViewportRect(const Rectf& rect) {
    m_NormalizedViewPortRect = rect;
    MarkProjectionDirty();
    // The viewport's pixel size has changed, and an automatic aspect has to follow it.
    if (m_ImplicitAspect) ResetAspect();
}

Rectf Camera::GetRectInTarget(const Rectf& target) const {
    const Rectf& n = m_NormalizedViewPortRect;
    // A viewport of (0.5, 0, 1, 1) in an 800 by 600 target starts at x = 400 and asks for 800
    // pixels; the clip leaves the 400 that lie inside.
    Rectf rect(target.x + n.x * target.width, target.y + n.y * target.height, n.width * target.width,
               n.height * target.height);
    ClipRect(rect, target);
    return rect;
}

// Measured in the target texture if there is one, otherwise in the manager's window rectangle; 128
// by 128 stands in while there is no manager.
Rectf Camera::GetPixelRect() const {
    RenderTexture* target = GetTargetTexture();
    if (target != nullptr) {
        return GetRectInTarget(Rectf(0.0f, 0.0f, static_cast<float>(target->GetDataWidth()),
                                     static_cast<float>(target->GetDataHeight())));
    }
    RenderManager* manager = GetRenderManagerPtr();
    const Rectf window = manager != nullptr ? manager->GetWindowRect() : Rectf(0, 0, 128, 128);
    return GetRectInTarget(window);
}

void Camera::SetPixelRect(const Rectf& rect) {
    RenderTexture* target = GetTargetTexture();
    RenderManager* manager = GetRenderManagerPtr();
    const Rectf size = target != nullptr ? Rectf(0.0f, 0.0f, static_cast<float>(target->GetDataWidth()),
                                                 static_cast<float>(target->GetDataHeight()))
                                         : (manager != nullptr ? manager->GetWindowRect() : Rectf(0, 0, 128, 128));
    // An empty target has no size to divide by. The zero rectangle stored instead makes
    // IsValidToRender refuse until another one is set.
    if (size.width == 0.0f || size.height == 0.0f) {
        m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        // 200 pixels of a target 800 wide become 0.25. Being relative, the viewport keeps its
        // share when the target changes size.
        m_NormalizedViewPortRect =
            Rectf(rect.x / size.width, rect.y / size.height, rect.width / size.width, rect.height / size.height);
    }
    MarkProjectionDirty();
    if (m_ImplicitAspect) ResetAspect();
}

Rectf Camera::GetScreenViewportRect() const {
    RenderManager* manager = GetRenderManagerPtr();
    return GetRectInTarget(manager != nullptr ? manager->GetScreenRect() : Rectf(0, 0, 128, 128));
}

Rectf Camera::GetRenderRectangle() const {
    RenderTexture* current = m_CurrentTargetTexture;
    // A texture that is not the camera's own target, such as an image filter's, is drawn in full
    // from its corner, whatever the viewport says.
    if (current != nullptr && current != GetTargetTexture()) {
        return Rectf(0.0f, 0.0f, static_cast<float>(current->GetDataWidth()), static_cast<float>(current->GetDataHeight()));
    }
    // The camera's own texture: its viewport is a part of the texture, not of the screen.
    if (current != nullptr) return GetPixelRect();
    return GetScreenViewportRect();
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& point) const {
    const Rectf rect = GetPixelRect();
    return Vector3f(rect.x + point.x * rect.width, rect.y + point.y * rect.height, point.z);
}

// Undoes ViewportToScreenPoint; z is a depth and passes through both unchanged. An empty rectangle
// gives 0 and not a division by zero.
Vector3f Camera::ScreenToViewportPoint(const Vector3f& point) const {
    const Rectf rect = GetPixelRect();
    const float x = rect.width != 0.0f ? (point.x - rect.x) / rect.width : 0.0f;
    const float y = rect.height != 0.0f ? (point.y - rect.y) / rect.height : 0.0f;
    return Vector3f(x, y, point.z);
}

// Clip z is not worked out, because out.z is the world distance along the view direction. A point
// behind a perspective camera has a negative w but still succeeds, so a caller that cares must
// look for a negative out.z.
bool Camera::ProjectToScreen(const Vector3f& point, const Rectf& rect, Vector3f& out) const {
    const Matrix4x4f& m = GetWorldToClipMatrix();
    const float x = m.Get(0, 0) * point.x + m.Get(0, 1) * point.y + m.Get(0, 2) * point.z + m.Get(0, 3);
    const float y = m.Get(1, 0) * point.x + m.Get(1, 1) * point.y + m.Get(1, 2) * point.z + m.Get(1, 3);
    const float w = m.Get(3, 0) * point.x + m.Get(3, 1) * point.y + m.Get(3, 2) * point.z + m.Get(3, 3);
    // In the plane through a perspective camera's eye w is 0, and there is no screen position to
    // divide out.
    if (std::fabs(w) <= 1e-7f) {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    // x / w runs from -1 to 1 across the rectangle: 0.5 in one that starts at 0 and is 800 wide
    // gives 1.5 * 800 * 0.5 = 600.
    out.x = rect.x + (x / w + 1.0f) * rect.width * 0.5f;
    out.y = rect.y + (y / w + 1.0f) * rect.height * 0.5f;
    out.z = Dot(point - GetPosition(), CameraForward(*this));
    return true;
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point, bool* ok) const {
    Vector3f out;
    const bool projected = ProjectToScreen(point, GetPixelRect(), out);
    if (ok != nullptr) *ok = projected;
    return out;
}

// The success flag is dropped here, so a caller that must tell a failed projection apart needs
// WorldToScreenPoint.
Vector3f Camera::WorldToViewportPoint(const Vector3f& point) const {
    return ScreenToViewportPoint(WorldToScreenPoint(point));
}

// Undoes ProjectToScreen; point.z is the wanted depth along the view direction. The pixel is first
// turned into a helper point somewhere on its line of sight, which is then moved along that line
// to the wanted depth.
bool Camera::UnprojectFromScreen(const Vector3f& point, const Rectf& rect, Vector3f& out) const {
    const Matrix4x4f clipToWorld = GetClipToWorldMatrix();
    // Brings pixels to the range -1 to 1: 600 in a rectangle 800 wide gives 0.5. A rectangle
    // without size gives the left or bottom edge.
    const float nx = rect.width != 0.0f ? (point.x - rect.x) * 2.0f / rect.width - 1.0f : -1.0f;
    const float ny = rect.height != 0.0f ? (point.y - rect.y) * 2.0f / rect.height - 1.0f : -1.0f;
    Vector3f p;
    clipToWorld.TransformPointProjective(Vector3f(nx, ny, 0.95f), p);
    const Vector3f position = GetPosition();
    const Vector3f forward = CameraForward(*this);
    const float d = Dot(p - position, forward);
    // A helper point level with the camera has no depth to scale by, and d is a divisor below.
    if (std::fabs(d) < 1e-6f) {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    // The inverse of an orthographic clip matrix has (0, 0, 0, 1) as its last row. Any other last
    // row is taken as perspective, where the lines of sight meet at the camera.
    const bool perspective = clipToWorld.Get(3, 0) != 0.0f || clipToWorld.Get(3, 1) != 0.0f ||
                             clipToWorld.Get(3, 2) != 0.0f || clipToWorld.Get(3, 3) != 1.0f;
    // With the helper at depth 20 and a wanted depth of 5, perspective goes a quarter of the way
    // from the camera to the helper. Orthographic goes back 15 units along the view direction and
    // so keeps the sideways offset.
    out = perspective ? position + (p - position) * (point.z / d) : p - forward * (d - point.z);
    return true;
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point, bool* ok) const {
    Vector3f out;
    const bool unprojected = UnprojectFromScreen(point, GetPixelRect(), out);
    if (ok != nullptr) *ok = unprojected;
    return out;
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& point) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(point));
}

Ray Camera::ScreenPointToRay(const Vector3f& point) const {
    const Rectf rect = GetPixelRect();
    Vector3f nearPoint, farPoint;
    // Two depths under one pixel give a ray that suits both kinds of projection. It starts on the
    // near plane and not at the camera, and the second point lies one unit further in.
    const bool first = UnprojectFromScreen(Vector3f(point.x, point.y, m_NearClip), rect, nearPoint);
    const bool second = UnprojectFromScreen(Vector3f(point.x, point.y, m_NearClip + 1.0f), rect, farPoint);
    // If either point fails, the caller gets a ray from the camera along world +z and no sign of
    // the failure.
    if (!first || !second) return Ray(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    return Ray(nearPoint, NormalizeSafe(farPoint - nearPoint));
}

Ray Camera::ViewportPointToRay(const Vector3f& point) const { return ScreenPointToRay(ViewportToScreenPoint(point)); }

namespace {

// Distance between the two corners at the viewport's lower y edge at that depth. Measuring between
// unprojected points makes it work for perspective and orthographic cameras alike.
float PlaneWorldWidth(const Camera& camera, float depth) {
    const Rectf rect = camera.GetPixelRect();
    const Vector3f left = camera.ScreenToWorldPoint(Vector3f(rect.x, rect.y, depth));
    const Vector3f right = camera.ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, depth));
    return Magnitude(right - left);
}

}  // namespace

float Camera::CalculateNearPlaneWorldWidth() const { return PlaneWorldWidth(*this, m_NearClip); }
float Camera::CalculateFarPlaneWorldWidth() const { return PlaneWorldWidth(*this, m_FarClip); }

// Gate at the start of Cull, DoRender and Render, and among the checks of UpdateDepthTextures. It
// keeps out settings that would give an empty image or a matrix that cannot be built.
bool Camera::IsValidToRender() const {
    const Rectf& r = m_NormalizedViewPortRect;
    if (r.width <= 1e-5f || r.height <= 1e-5f) return false;
    // A viewport partly outside the target passes, one wholly outside does not: width 1 at x =
    // -0.5 is accepted, width 1 at x = -1 is refused.
    if (r.x >= 1.0f || r.x + r.width <= 0.0f) return false;
    if (r.y >= 1.0f || r.y + r.height <= 0.0f) return false;
    if (m_NearClip >= m_FarClip) return false;
    // An orthographic near plane may be 0 or negative, which a perspective projection cannot have.
    // The absolute value lets a negative size through, which mirrors the view.
    if (m_Orthographic) return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

// -1 asks the player settings, or takes 1 when there are none. After that both 1 and 2 come out as
// 1, or as 0 when shaderCaps is below 20; other values are returned as they are.
int Camera::CalculateRenderingPath() const {
    int path = m_RenderingPath;
    if (path == -1) {
        PlayerSettings* settings = GetPlayerSettingsPtr();
        path = settings != nullptr ? settings->GetRenderingPath() : 1;
    }
    if (path == 1 || path == 2) {
        // The GLES 2.0 device renders forward only.
        return GetDeviceCaps().shaderCaps < 20 ? 0 : 1;
    }
    return path;
}

int Camera::ClearFlagsToDeviceMask(int clearFlags, bool hasSkybox) {
    const int all = kClearColor | kClearDepth | kClearStencil;
    switch (clearFlags) {
        case kDepthOnly: return kClearDepth | kClearStencil;
        case kDontClear: return 0;
        // With a sky to draw the colour is left alone, since the sky covers what geometry does
        // not. Without one the colour must be cleared too, or the previous image would show
        // through.
        case kSkybox: return hasSkybox ? kClearDepth | kClearStencil : all;
        default: return all;
    }
}

void Camera::CopyFrom(const Camera& other) {
    Transform* mine = CameraTransform(*this);
    Transform* theirs = CameraTransform(other);
    if (mine != nullptr && theirs != nullptr) {
        mine->SetPositionAndRotation(theirs->GetPosition(), theirs->GetRotation());
        // Position and rotation are copied in world space but the scale is local, so under
        // different parents the two objects can still differ in world size.
        mine->SetLocalScale(theirs->GetLocalScale());
    }
    GameObject* gameObject = GetGameObjectPtr();
    GameObject* otherObject = const_cast<Camera&>(other).GetGameObjectPtr();
    if (gameObject != nullptr && otherObject != nullptr) gameObject->SetLayer(otherObject->GetLayer());
    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_FieldOfView = other.m_FieldOfView;
    m_Orthographic = other.m_Orthographic;
    m_OrthographicSize = other.m_OrthographicSize;
    m_CullingMask = other.m_CullingMask;
    m_RenderingPath = other.m_RenderingPath;
    m_HDR = other.m_HDR;
    m_TransparencySortMode = other.m_TransparencySortMode;
    std::memcpy(m_LayerCullDistances, other.m_LayerCullDistances, sizeof(m_LayerCullDistances));
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_UseOcclusionCulling = other.m_UseOcclusionCulling;
    // Copied together with its flag, because SetAspect would switch the automatic aspect off.
    m_Aspect = other.m_Aspect;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_ImplicitWorldToCamera = other.m_ImplicitWorldToCamera;
    m_ImplicitProjection = other.m_ImplicitProjection;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    // These two go through their setters, which may re-add the camera to the manager, so they come
    // after the other settings are in place.
    SetTargetTexture(other.GetTargetTexture());
    SetDepth(other.m_Depth);
    // The copied matrices can be stale caches. Raising the flags rebuilds the automatic ones,
    // while one set by hand is kept, because its getter tests the implicit flag first.
    SetDirty();
    MarkProjectionDirty();
}

namespace {

void SetBuiltinVector(const char* name, const Vector4f& value) {
    int32_t index = -1;
    // A name the table does not know is skipped without a message.
    if (FindBuiltinVectorParam(name, &index)) CurrentGraphicsDevice()->GetBuiltinParamValues().SetVectorParam(index, value);
}

// The camera's matrices are matrix properties; the state-matrix table holds only per-draw slots.
void SetBuiltinMatrix(const char* name, const Matrix4x4f& value) {
    int32_t index = -1;
    if (FindBuiltinMatrixProperty(name, &index)) CurrentGraphicsDevice()->GetBuiltinParamValues().SetMatrixParam(index, value);
}

// The camera-to-world rotation mirrored in y, for reflection shaders.
void SetReflectionMatrix(const Matrix4x4f& cameraToWorld) {
    if (Lumeloom::g_GlobalProperties == nullptr) return;
    Matrix4x4f reflection = cameraToWorld;
    // Reflection vectors are directions, so the camera's position must not enter.
    reflection.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    // The name is turned into an id on the first call, and later calls reuse it.
    static const int32_t id = Lumeloom::ShaderPropertyName::Create("_Reflection");
    Lumeloom::g_GlobalProperties->SetMatrix(id, reflection * mirror);
}

void RoundRect(const Rectf& rect, int out[4]) {
    // floor is needed because a plain cast rounds negative numbers toward zero: a corner at -0.6
    // becomes -1 here, whereas casting -0.1 would give 0.
    out[0] = static_cast<int>(std::floor(rect.x + 0.5f));
    out[1] = static_cast<int>(std::floor(rect.y + 0.5f));
    out[2] = static_cast<int>(rect.width + 0.5f);
    out[3] = static_cast<int>(rect.height + 0.5f);
}

void RunStep(void (*step)(Camera&), Camera& camera) {
    // A step that has not been installed is null and is passed over.
    if (step != nullptr) step(camera);
}

// What an outside-loop render puts back: viewport, render target, current camera, matrices.
struct SavedRenderState {
    int viewport[4];
    RenderTexture* activeTexture;
    Camera* camera;
    DeviceMatrices matrices;
};

SavedRenderState SaveRenderState() {
    SavedRenderState saved;
    CurrentGraphicsDevice()->GetViewport(saved.viewport);
    saved.activeTexture = RenderTexture::GetActive();
    RenderManager* manager = GetRenderManagerPtr();
    saved.camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    saved.matrices = SaveDeviceMatrices();
    return saved;
}

void RestoreRenderState(const SavedRenderState& saved) {
    if (RenderManager* manager = GetRenderManagerPtr()) manager->SetCurrentCamera(saved.camera);
    // With flags 0 this refreshes the saved camera's shader values and leaves target and viewport
    // alone. It also writes that camera's own matrices to the device, which is why the saved
    // matrices are restored after it.
    if (saved.camera != nullptr) saved.camera->SetupRender(0);
    RenderTexture::SetActive(saved.activeTexture);
    CurrentGraphicsDevice()->SetViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    RestoreDeviceMatrices(saved.matrices);
}

}  // namespace

// Terrains belong to the game's managed assemblies; they cull themselves when they exist.
void CullAllTerrains(uint32_t cullingMask) {
    MonoManager* mono = GetMonoManagerPtr();
    MonoClass* terrain = mono != nullptr ? mono->FindClass("Terrain", "OrvexEngine") : nullptr;
    MonoMethod* method = terrain != nullptr ? mono_class_get_method_from_name(terrain, "CullAllTerrains", 1) : nullptr;
    if (method == nullptr) return;
    // Mono expects a value-type argument as a pointer to the value. The cast to a signed type
    // keeps the mask's bits.
    int32_t mask = static_cast<int32_t>(cullingMask);
    void* arguments[] = {&mask};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    // A managed exception is logged and goes no further, so a failing terrain script does not stop
    // the camera's render.
    if (exception != nullptr) ErrorString(ExceptionToString(exception));
}

Culler& Camera::GetCuller() {
    if (!m_Culler) m_Culler.reset(new Culler());
    return *m_Culler;
}

bool Camera::HasSkyboxMaterial() const { return GetSkyboxMaterial() != nullptr; }

// An enabled Skybox component wins, but one without a material falls through to the level's sky.
Material* Camera::GetSkyboxMaterial() const {
    if (Skybox* skybox = EnabledSkyboxComponent(*this)) {
        if (Material* material = skybox->GetMaterial()) return material;
    }
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

void Camera::RenderSkybox() {
    if (GetClearFlags() != kSkybox) return;
    // The leading :: picks the free function; the bare name would find this method and not compile
    // with two arguments.
    if (Material* material = GetSkyboxMaterial()) ::RenderSkybox(material, *this);
}

void Camera::AddImageFilter(const ImageFilter& filter) { m_RenderLoopContext->imageFilters.AddImageFilter(filter); }

void Camera::RemoveImageFilter(const ImageFilter& filter) {
    // Behaviour and callback together identify the filter, so a caller can pass a freshly built
    // one.
    m_RenderLoopContext->imageFilters.RemoveImageFilter(filter.behaviour, filter.callback);
}

ImageFilters& Camera::GetImageFilters() { return m_RenderLoopContext->imageFilters; }

void Camera::Cull(bool explicitCull, bool useOcclusion) {
    (void)useOcclusion;
    if (!IsValidToRender()) return;
    Culler::SetRendersInProgress(true);
    // Scripts get their message before the culling step, so what they change on the camera still
    // counts for this render.
    if (GameObject* gameObject = GetGameObjectPtr()) gameObject->SendMessage(kPreCull);
    // An empty mask shows no layer, and the call into managed code is saved.
    if (m_CullingMask.m_Bits != 0) CullAllTerrains(m_CullingMask.m_Bits);
    // explicitCull lets RenderOutsideLoop and the cube renders use a camera that is disabled.
    if ((IsActive() && GetEnabled()) || explicitCull) RunStep(GetCameraRenderSteps().cull, *this);
    Culler::SetRendersInProgress(false);
}

// A shader passed in makes this an explicit render, without filter setup, image effects, GUI layer
// or the script messages of Render. The camera's own replacement shader keeps those, but with
// either kind the flares and the render-object callbacks are left out.
void Camera::DoRender(int flags, Shader* replacementShader, const std::string& tag) {
    if (!IsValidToRender()) return;
    const bool explicitRender = replacementShader != nullptr;
    Shader* shader = explicitRender ? replacementShader : static_cast<Shader*>(m_ReplacementShader);
    const std::string& shaderTag = explicitRender ? tag : m_ReplacementTag;
    Culler::SetRendersInProgress(true);
    UpdateVelocity(GetDeltaTime());
    if (RenderManager* manager = GetRenderManagerPtr()) manager->SetCurrentCamera(this);
    // Renders into targets of its own with SetupRender(0), so it has to finish before the setup of
    // the main pass.
    UpdateDepthTextures();
    Transform* transform = CameraTransform(*this);
    // Kept so that the second eye is shifted from the original position and not from the first
    // eye's. The transform is put back after the loop.
    const Vector3f basePosition = GetPosition();
    const bool sideBySide = IsStereo3DSideBySide();
    const bool drawExtras = (flags & kRenderFlagExplicitShaderOrDisabled) != 0 || GetEnabled();
    const int eyes = sideBySide ? 2 : 1;
    for (int pass = 0; pass < eyes; ++pass) {
        if (sideBySide) {
            // Eye 1 goes first because Render clears for eye 1 and not for eye 0. In the other
            // order the clear would wipe the half already drawn.
            SetStereo3DEye(pass == 0 ? 1 : 0);
            if (transform != nullptr) ShiftCameraForStereo3D(basePosition, *transform);
        }
        SetupRender(flags | (explicitRender ? 0 : kSetupImageFilters));
        Render(explicitRender, shader, shaderTag);
        if (drawExtras) {
            if (shader == nullptr) {
                RunStep(GetCameraRenderSteps().flares, *this);
                if (RenderManager* manager = GetRenderManagerPtr()) manager->CallOnRenderObject();
            }
            if (!explicitRender) RunStep(GetCameraRenderSteps().imageEffects, *this);
        }
        // Points back to the camera's own target, so that no filter texture is still referenced
        // when the temporaries are released below.
        m_CurrentTargetTexture = GetTargetTexture();
    }
    if (sideBySide && transform != nullptr) transform->SetPosition(basePosition);
    if (drawExtras && !explicitRender) RunStep(GetCameraRenderSteps().guiLayer, *this);
    // Draws handed to this camera last for its render only.
    m_IntermediateRenderers.Delete(0);
    Culler::SetRendersInProgress(false);
    // These releases come last, because the passes above may still read from the textures.
    Lumeloom::ReleaseGrabTextures();
    m_RenderLoopContext->ReleaseTemporaryTextures();
    ReleaseDepthTextures();
}

void Camera::SetupRender(int flags) {
    QualitySettings* qualitySettings = GetQualitySettingsPtr();
    const bool multisampled = GetDeviceCaps().hasMultiSample && qualitySettings != nullptr &&
                              qualitySettings->GetCurrent().antiAliasing > 1;
    ImageFilters& filters = m_RenderLoopContext->imageFilters;
    const int path = CalculateRenderingPath();
    // Filters that run after opaque geometry have to read the image drawn so far, so they need a
    // texture. With multisampling they do not force one.
    m_IntermediateNeeded = path == 2 || (!multisampled && filters.HasAfterOpaqueFilters());
    // A setup without this flag, such as the one for the depth pass, leaves the filter textures as
    // they are.
    if ((flags & kSetupImageFilters) != 0) filters.Prepare(m_IntermediateNeeded, GetUsesHDR());
    // Besides needing no intermediate and having no target texture, the camera must be
    // multisampled or have clear flags that keep the colours already on the screen, which a
    // separate texture would not contain.
    m_RendersStraightToScreen =
        !m_IntermediateNeeded && GetTargetTexture() == nullptr && (multisampled || m_ClearFlags == kDepthOnly ||
                                                                   m_ClearFlags == kDontClear);
    if (m_RendersStraightToScreen) {
        m_CurrentTargetTexture = nullptr;
    } else {
        // The filters' texture comes first, then the camera's own target; null, when there is
        // neither, means the screen.
        RenderTexture* filterTexture =
            (flags & kSetupFiltersResult) != 0 ? filters.GetResultTexture() : filters.GetFirstTexture();
        m_CurrentTargetTexture = filterTexture != nullptr ? filterTexture : GetTargetTexture();
    }
    RenderManager* manager = GetRenderManagerPtr();
    int viewport[4];
    RoundRect(GetScreenViewportRect(), viewport);
    // The manager gets the screen viewport even when a texture is the target; the local copy is
    // then overwritten for the device.
    if (manager != nullptr) manager->SetCurrentViewport(viewport);
    GfxDevice& device = *CurrentGraphicsDevice();
    if ((flags & kSetupTargetAndViewport) != 0) {
        if (m_CurrentTargetTexture != nullptr) {
            // A cube target needs to know which face to bind, and RenderCubeFaces stores it
            // beforehand.
            RenderTexture::SetActive(m_CurrentTargetTexture, m_CurrentTargetTexture->GetDimension() == kTexDimCUBE
                                                                 ? m_CurrentCubeFace
                                                                 : -1);
            RoundRect(GetRenderRectangle(), viewport);
        } else {
            RenderTexture::SetActive(nullptr);
            AdjustViewportForStereo3D(viewport[0], viewport[1], viewport[2], viewport[3]);
        }
        device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    // Comes after the target is bound, because _ProjectionParams depends on whether a render
    // texture is active.
    SetCameraShaderProps();
    if ((flags & kSetupTargetAndViewport) != 0 && m_CurrentTargetTexture != nullptr) {
        const int format = device.GetPreferredHDRRTFormat();
        const bool supported = format >= 0 && format < DeviceCapabilities::kRenderTextureFormatCount &&
                               GetDeviceCaps().supportedRenderTextureFormats[format];
        QualitySettings* quality = GetQualitySettingsPtr();
        const bool antiAliased = quality != nullptr && quality->GetCurrent().antiAliasing > 0;
        m_UsesHDRNow = supported && (!antiAliased || CalculateRenderingPath() == 2);
    }
}

void Camera::SetCameraShaderProps() {
    const Vector3f position = GetPosition();
    SetBuiltinVector("_WorldSpaceCameraPos", Vector4f(position.x, position.y, position.z, 0.0f));
    if (Transform* transform = CameraTransform(*this)) {
        const Matrix4x4f cameraToWorld = transform->GetLocalToWorldMatrix();
        // Taken from the transform and not from GetWorldToCameraMatrix, so there is no z flip:
        // points in front of the camera have a positive z here.
        SetBuiltinMatrix("_WorldToCamera", transform->GetWorldToLocalMatrix());
        SetBuiltinMatrix("_CameraToWorld", cameraToWorld);
        SetReflectionMatrix(cameraToWorld);
    }
    const float t = static_cast<float>(GetCurTime());
    const float pi = 3.14159265358979f;
    // At 40 seconds this is (2, 40, 80, 120).
    SetBuiltinVector("_Time", Vector4f(t / 20.0f, t, t * 2.0f, t * 3.0f));
    SetBuiltinVector("_SinTime", Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    SetBuiltinVector("_CosTime", Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    SetBuiltinVector("_PiTime", Vector4f(std::fmod(t, pi), std::fmod(2 * t, pi), std::fmod(3 * t, pi),
                                         std::fmod(4 * t, pi)));
    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    // On a device with reversed y a texture is drawn upside down compared with the screen; the
    // sign in x lets shaders undo that.
    const bool flipped = CurrentGraphicsDevice()->UsesReverseY() && RenderTexture::GetActive() != nullptr;
    SetBuiltinVector("_ProjectionParams", Vector4f(flipped ? -1.0f : 1.0f, nearPlane, farPlane, 1.0f / farPlane));
    const Rectf rect = GetPixelRect();
    SetBuiltinVector("_ScreenParams",
                     Vector4f(rect.width, rect.height, 1.0f + 1.0f / rect.width, 1.0f + 1.0f / rect.height));
    // For a depth d from 0 to 1, 1 / (x * d + y) is the distance as a share of the far plane and 1
    // / (z * d + w) the distance itself. Near 1 and far 4 give (-3, 4, -0.75, 1): d = 0 yields
    // 0.25 and 1, d = 1 yields 1 and 4.
    const float ratio = farPlane / nearPlane;
    SetBuiltinVector("_ZBufferParams", Vector4f(1.0f - ratio, ratio, (1.0f - ratio) / farPlane, ratio / farPlane));
    const float grey = GammaToActiveColorSpaceValue(0.5f);
    SetBuiltinVector("orvex_ColorSpaceGrey", Vector4f(grey, grey, grey, 0.5f));
}

void Camera::Render(bool explicitReplacement, Shader* shader, const std::string& tag) {
    if (!IsValidToRender()) return;
    GameObject* gameObject = GetGameObjectPtr();
    if (!explicitReplacement && gameObject != nullptr) gameObject->SendMessage(kPreRender);
    GfxDevice& device = *CurrentGraphicsDevice();
    RenderTexture* active = RenderTexture::GetActive();
    // Set for the clear, according to how the target stores colours, and switched off again before
    // the render loop starts.
    device.SetSRGBConversionOnWrite(active != nullptr ? active->GetSRGBReadWrite()
                                                      : GetActiveColorSpace() == kLinearColorSpace);
    // In side-by-side stereo the first eye's clear is the only one: it covers both halves.
    if (!(IsStereo3DSideBySide() && GetStereo3DEye() == 0)) {
        // An explicit replacement render counts as having no sky, so kSkybox then clears the
        // colour as well.
        const bool skybox = !explicitReplacement && HasSkyboxMaterial();
        int rect[4];
        RoundRect(GetRenderRectangle(), rect);
        // A device clear ignores the viewport but obeys the scissor. Without it, a camera that
        // covers a part of the target would wipe the rest.
        device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
        const int mask = ClearFlagsToDeviceMask(GetClearFlags(), skybox);
        if (mask != 0) device.Clear(mask, GammaToActiveColorSpace(m_BackGroundColor), 1.0f, 0);
        device.DisableScissor();
    }
    device.SetSRGBConversionOnWrite(false);
    if (GetCameraRenderSteps().renderLoop) GetCameraRenderSteps().renderLoop(*this, shader, tag);
    device.SetNormalizeAndWinding(0, false);
    if (!explicitReplacement && gameObject != nullptr) gameObject->SendMessage(kPostRender);
}

void Camera::RenderOutsideLoop(int flags, Shader* shader, const std::string& tag) {
    // Pending renderer changes have to be taken in before culling looks at the scene.
    Renderer::RefreshChangedRenderers();
    const bool restore = (flags & kRenderFlagDontRestore) == 0;
    // Saved before this camera is made current, or it would be recorded as the one to go back to.
    const SavedRenderState saved = SaveRenderState();
    if (RenderManager* manager = GetRenderManagerPtr()) manager->SetCurrentCamera(this);
    // The window or the target may have changed size since the aspect was last taken.
    if (m_ImplicitAspect) ResetAspect();
    Cull(true, m_UseOcclusionCulling);
    GfxDevice& device = *CurrentGraphicsDevice();
    device.BeginFrame();
    DoRender(flags | kRenderFlagExplicitShaderOrDisabled, shader, tag);
    device.EndFrame();
    if (restore) RestoreRenderState(saved);
}

// Readies target, viewport and matrices for drawing by the caller. Nothing is put back afterwards,
// and no filter textures are prepared.
void Camera::SetupCurrent() {
    if (RenderManager* manager = GetRenderManagerPtr()) manager->SetCurrentCamera(this);
    SetupRender(kSetupTargetAndViewport);
}

void Camera::Clear() {
    int rect[4];
    RoundRect(GetRenderRectangle(), rect);
    GfxDevice& device = *CurrentGraphicsDevice();
    device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
    const int mask = ClearFlagsToDeviceMask(GetClearFlags(), HasSkyboxMaterial());
    if (mask != 0) device.Clear(mask, m_BackGroundColor, 1.0f, 0);
    device.DisableScissor();
    // Fills the colour that the mask leaves uncleared when there is a sky; with other clear flags
    // it returns at once.
    RenderSkybox();
}

void Camera::CalculateCullingParameters(CameraCullingParameters& parameters) const {
    parameters.worldToClip = GetWorldToClipMatrix();
    parameters.position = GetPosition();
    parameters.lodPosition = parameters.position;
    float baseFarDistance = 0.0f;
    CalculateFrustumPlanes(parameters.planes, parameters.worldToClip, m_FarClip, baseFarDistance, false);
    parameters.planeCount = kPlaneCount;
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthographicSize = m_OrthographicSize;
    parameters.cameraPixelHeight = static_cast<int>(GetScreenViewportRect().height);
    parameters.cullingMask = m_CullingMask.m_Bits;
    parameters.orthographic = m_Orthographic;
    parameters.useOcclusionCulling = m_UseOcclusionCulling;
    // Spherical mode hands over the table as it is, zeros included. Replacing 0 by the far clip
    // happens in the plane mode below.
    if (m_LayerCullSpherical) {
        std::memcpy(parameters.layerFarCullDistances, m_LayerCullDistances, sizeof(m_LayerCullDistances));
        parameters.layerCullMode = 2;
        return;
    }
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const float distance = m_LayerCullDistances[layer] != 0.0f ? m_LayerCullDistances[layer] : m_FarClip;
        // This is a plane distance and not a length: for a camera at z = 10 looking along +z, a
        // layer distance of 50 gives 10 + 50 = 60, the plane at z = 60.
        parameters.layerFarCullDistances[layer] = baseFarDistance + distance;
    }
    parameters.layerCullMode = 1;
}

// The rows are the view axes in world space. View space looks along -z, so row 2 is the negated
// direction of the face: (-1, 0, 0) for face 0, which looks along +x. The shift by -position is
// applied first and so stands on the right. face has to be 0 to 5.
Matrix4x4f Camera::CubeFaceViewMatrix(int face, const Vector3f& position) {
    static const float kRows[6][3][3] = {
        {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
    };
    Matrix4x4f rotation;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) rotation.Get(row, column) = kRows[face][row][column];
    }
    Matrix4x4f translation;
    translation.SetTranslate(-position);
    return rotation * translation;
}

bool Camera::RenderToCubemap(Cubemap* cubemap, int faceMask) {
    if (cubemap == nullptr) {
        ErrorString("Cubemap is null");
        return false;
    }
    const int format = cubemap->GetTextureFormat();
    if (format != kTexFormatARGB32 && format != kTexFormatRGB24) {
        ErrorString("Unsupported cubemap format - needs to be ARGB32 or RGB24");
        return false;
    }
    if (!RenderTexture::IsEnabled()) return false;
    Renderer::RefreshChangedRenderers();
    // Cube faces are square, so the width serves as the height too.
    const int size = cubemap->GetDataWidth();
    RenderTexture* temporary = GetRenderBufferManager().GetTemporary(size, size, kDepthFormat16, 0, false, false, 0);
    if (temporary == nullptr) {
        ErrorString("Error while rendering to cubemap - failed to get temporary render texture");
        return false;
    }
    RenderCubeFaces(temporary, cubemap, faceMask);
    GetRenderBufferManager().ReleaseTemporary(temporary);
    // Once after the last face, since RenderCubeFaces passes no update on to the texture while it
    // reads back.
    cubemap->Apply(false, false);
    return true;
}

bool Camera::RenderToCubemap(RenderTexture* cube, int faceMask) {
    if (cube == nullptr || !cube->GetIsCubemap()) {
        ErrorString("Render texture must be a cubemap");
        return false;
    }
    const DeviceCapabilities& caps = GetDeviceCaps();
    // The faces are rendered in place, so the device must be able to bind a cube face as a target.
    // This failure is reported by the result alone, without a message.
    if (!caps.hasRenderToTexture || !caps.hasRenderToCubemap) return false;
    return RenderCubeFaces(cube, nullptr, faceMask);
}

bool Camera::RenderCubeFaces(RenderTexture* target, Cubemap* readBack, int faceMask) {
    GfxDevice& device = *CurrentGraphicsDevice();
    const SavedRenderState saved = SaveRenderState();
    if (RenderManager* manager = GetRenderManagerPtr()) manager->SetCurrentCamera(this);
    const PPtr<RenderTexture> keptTarget = m_TargetTexture;
    const float keptFov = m_FieldOfView, keptAspect = m_Aspect;
    const bool keptImplicitAspect = m_ImplicitAspect;
    const int keptPath = m_RenderingPath;
    // Assigned directly and not through SetTargetTexture, so the camera is not taken out of the
    // manager and re-added for a borrowed target.
    m_TargetTexture = target;
    // 90 degrees with aspect 1 makes a view exactly as wide as one side of the cube, so that
    // neighbouring faces meet without a gap.
    m_FieldOfView = 90.0f;
    m_Aspect = 1.0f;
    m_ImplicitAspect = false;
    if (m_RenderingPath == 2) m_RenderingPath = 1;
    MarkProjectionDirty();
    // The usual view matrix contains a z flip, which mirrors the scene. The face matrices are
    // plain rotations without it, so triangles wind the other way round.
    device.SetUserInvertWinding(true);
    const Vector3f position = GetPosition();
    for (int face = 0; face < 6; ++face) {
        // Bit n stands for face n: a mask of 5 renders faces 0 and 2.
        if ((faceMask & (1 << face)) == 0) continue;
        SetWorldToCameraMatrix(CubeFaceViewMatrix(face, position));
        // Read by SetupRender when it binds a cube target. The texture used for reading back is 2D
        // and has no face.
        if (readBack == nullptr) m_CurrentCubeFace = face;
        Cull(true, m_UseOcclusionCulling);
        RenderTexture::SetActive(target, readBack == nullptr ? face : -1);
        DoRender(kRenderFlagExplicitShaderOrDisabled, nullptr, "");
        if (readBack != nullptr) {
            const int size = readBack->GetDataWidth();
            // Has to happen before the next face is drawn into the same texture.
            readBack->ReadPixels(face, 0, 0, size, size, 0, 0, false, false);
        }
    }
    device.SetUserInvertWinding(false);
    // The settings go back before RestoreRenderState, which may call SetupRender on this very
    // camera and would otherwise use those of the cube.
    m_TargetTexture = keptTarget;
    m_FieldOfView = keptFov;
    m_Aspect = keptAspect;
    m_ImplicitAspect = keptImplicitAspect;
    m_RenderingPath = keptPath;
    m_CurrentCubeFace = -1;
    m_ImplicitWorldToCamera = true;
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
    RestoreRenderState(saved);
    return true;
}

void Camera::UpdateDepthTextures() {
    const int softParticlesKeyword = ShaderKeywordMap::GetOrAddKeyword("SOFTPARTICLES_ON");
    // The keyword is global, so what the previous camera left on is taken away before this one
    // decides.
    GetGlobalShaderKeywords().Disable(softParticlesKeyword);
    QualitySettings* quality = GetQualitySettingsPtr();
    const bool soft = quality != nullptr && quality->GetCurrent().softParticles;
    const bool deferred = CalculateRenderingPath() == 2;
    if (soft && deferred) GetGlobalShaderKeywords().Enable(softParticlesKeyword);
    // The GLES 2.0 device has no deferred path of its own, so deferred wants the depth texture.
    int wanted = m_DepthTextureMode;
    if (deferred) wanted = (wanted | 1) & ~2;
    const DeviceCapabilities& caps = GetDeviceCaps();
    if (wanted == 0 || !RenderTexture::IsEnabled() || caps.shaderCaps < 20 || !caps.hasDepthTexture ||
        !IsValidToRender()) {
        return;
    }
    // Stands after the checks, because soft particles need a depth texture to fade against.
    if (soft && (wanted & 1) != 0) GetGlobalShaderKeywords().Enable(softParticlesKeyword);
    // Value 1 asks for depth and 2 for depth with normals. With both set the scene is drawn once
    // for each.
    if ((wanted & 1) != 0) {
        m_DepthTexture = RenderDepthTexture(m_DepthTexture, "Hidden/Camera-DepthTexture", 1,
                                            ColorRGBAFloat(1, 1, 1, 1), "_CameraDepthTexture");
    }
    if ((wanted & 2) != 0) {
        m_DepthNormalsTexture = RenderDepthTexture(m_DepthNormalsTexture, "Hidden/Camera-DepthNormalTexture", 0,
                                                   ColorRGBAFloat(0.5f, 0.5f, 1, 1), "_CameraDepthNormalsTexture");
    }
    // The depth textures are about to be read by shaders, so none of them may stay bound as the
    // target.
    RenderTexture::SetActive(nullptr);
}

RenderTexture* Camera::RenderDepthTexture(RenderTexture* previous, const char* shaderName, int format,
                                          const ColorRGBAFloat& clearColor, const char* globalName) {
    ScriptMapper* mapper = GetScriptMapperPtr();
    // The engine's own depth shaders stand in when the built-in resources do not bring them.
    if (mapper != nullptr) AddBuiltinDepthShaders(*mapper);
    Shader* shader = mapper != nullptr ? mapper->LookupParsedShader(shaderName) : nullptr;
    // Handing back the texture held so far keeps the caller's member in step, so that it can still
    // be released.
    if (shader == nullptr) return previous;
    // From here on previous is no longer ours, which is why a failed request below returns null
    // and not the old pointer.
    GetRenderBufferManager().ReleaseTemporary(previous);
    const Rectf rect = GetScreenViewportRect();
    RenderTexture* texture = GetRenderBufferManager().GetTemporary(static_cast<int>(rect.width),
                                                                   static_cast<int>(rect.height), kDepthFormat24,
                                                                   format, false, false, 0);
    if (texture == nullptr) return nullptr;
    RenderTexture::SetActive(texture);
    GfxDevice& device = *CurrentGraphicsDevice();
    device.Clear(kClearColor | kClearDepth | kClearStencil, clearColor, 1.0f, 0);
    // With flags 0 the texture bound above stays the target, while the camera's matrices and
    // shader values are set.
    SetupRender(0);
    Culler::SetRendersInProgress(true);
    if (GetCameraRenderSteps().renderLoop) GetCameraRenderSteps().renderLoop(*this, shader, "RenderType");
    Culler::SetRendersInProgress(false);
    device.SetNormalizeAndWinding(0, false);
    // Shaders of the main pass find the result under this global name.
    texture->SetGlobalShaderProperty(globalName);
    return texture;
}

void Camera::ReleaseDepthTextures() {
    // With nothing held it returns before touching the buffer manager, so destroying such a camera
    // does not depend on it.
    if (m_DepthTexture == nullptr && m_DepthNormalsTexture == nullptr) return;
    GetRenderBufferManager().ReleaseTemporary(m_DepthTexture);
    GetRenderBufferManager().ReleaseTemporary(m_DepthNormalsTexture);
    // Cleared because this runs after a render and again in the destructor, and a texture must not
    // be released twice.
    m_DepthTexture = m_DepthNormalsTexture = nullptr;
}
