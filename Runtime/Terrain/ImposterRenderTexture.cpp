/*
 * Renders the tree prototypes side by side into one texture, seen from the viewing camera's
 * direction, so that billboards can stand in for distant trees. The constructor lays out the
 * strips and creates the texture, camera and alpha material once. UpdateImposters then clears the
 * whole texture, zeroes its alpha and draws the prototypes, in that order, because each step
 * builds on the one before. The last pitch and yaw decide whether a render is due, and
 * GetBillboardParams reads the same pitch, so its result matches the picture in the texture.
 * Without render texture support nothing is created and updates return at once.
 */
#include "Runtime/Terrain/ImposterRenderTexture.h"

#include "External/lumeloom/Library/IntShader.h"
#include "External/lumeloom/Library/Pass.h"
#include "External/lumeloom/Library/SubShader.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MeshDrawing.h"
#include "Runtime/GfxDevice/UnshiftedImmediateScope.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRefreshAngle = 0.0017453292f;  // 0.1 degree

// The camera's clear leaves alpha at 1, and the billboards keep only the texels whose alpha
// the trees wrote: this pass zeroes the alpha alone over the whole texture.
const char kClearAlphaShader[] =
    "Shader \"Hidden/TerrainEngine/ImposterClearAlpha\" {\n"
    "  SubShader {\n"
    "    Tags { \"ForceSupported\" = \"True\" }\n"
    "    Pass {\n"
    "      ZTest Always ZWrite Off Cull Off Fog { Mode Off }\n"
    "      ColorMask A Blend Zero Zero\n"
    "    }\n"
    "  }\n"
    "}\n";

// Doubles until the value is reached, then takes the nearer of that power and the one below; a tie
// goes up. For 386 the choice is between 512, which is 126 away, and 256, which is 130 away, so
// the result is 512.
int ClosestPowerOfTwo(int value) {
    int above = 1;
    while (above < value) above *= 2;
    const int below = above / 2;
    return value - below < above - value ? below : above;
}

Transform& TransformOf(Camera& camera) {
    return *static_cast<Transform*>(camera.GetGameObject().FindComponentDerivedFrom(Transform::GetClassIDStatic()));
}

}  // namespace

int ImposterRenderTexture::LayOutStrips(const std::vector<float>& aspects, std::vector<Rectf>& rectangles) {
    float total = 0;
    // The extra pixel per strip counts in the total but not in the shares below, so the strips end
    // slightly short of the right edge. Aspects 0.5 and 1 give 129 + 257 = 386 and therefore a
    // width of 512.
    for (float aspect : aspects) total += 1 + kStripHeight * std::min(aspect, 1.0f);
    const int width = std::min(ClosestPowerOfTwo(static_cast<int>(total + 0.5f)), kMaximumWidth);
    rectangles.clear();
    float start = 0;
    for (float aspect : aspects) {
        const float share = kStripHeight * std::min(aspect, 1.0f) / total;
        // Rectangles are fractions of the texture, drawn in by one pixel on either side so that
        // neighbouring trees do not touch. In the 512 pixel example the first share, 128 / 386,
        // covers about 170 pixels, of which about 168 are drawn to.
        rectangles.push_back(Rectf(start + 1.0f / width, 0, share - 2.0f / width, 1));
        start += share;
    }
    return width;
}

float ImposterRenderTexture::DeltaAngleRad(float a, float b) {
    const float turn = 2 * kPi;
    float delta = b - a;
    // Removing whole turns leaves a value from 0 up to one turn, and the upper half is then moved
    // down. From 0.1 to 6.2 the difference 6.1 becomes about -0.18, the short way across zero.
    delta -= std::floor(delta / turn) * turn;
    if (delta > kPi) delta -= turn;
    return delta;
}

// The strips are laid out from the prototypes the database has now and are not laid out again
// later, so prototypes added afterwards get no strip in this object.
ImposterRenderTexture::ImposterRenderTexture(TreeDatabase& database)
    : m_Database(database),
      m_LastPitch(std::numeric_limits<float>::infinity()),
      m_LastYaw(std::numeric_limits<float>::infinity()) {
    m_CameraToWorld.SetIdentity();
    // Render textures are allowed just for the support check and the creation below; the call at
    // the end withdraws this whether or not they are supported.
    RenderTexture::SetTemporarilyAllowed(true);
    m_Supported = RenderTexture::IsEnabled() && GetDeviceCaps().hasRenderToTexture;
    std::vector<float> aspects;
    for (const auto& record : database.GetRenderData()) aspects.push_back(record->treeAspectRatio);
    const int width = LayOutStrips(aspects, m_Rectangles);
    if (m_Supported) {
        m_Texture = CreateObjectAtRuntime<RenderTexture>(4);
        m_Texture->Reset();
        m_Texture->SetHideFlags(4);
        m_Texture->SetWidth(width);
        m_Texture->SetHeight(kStripHeight);
        m_Texture->SetColorFormat(0);
        m_Texture->SetDepthFormat(1);
        m_Texture->SetIsCubemap(false);
        m_Texture->SetName("Tree Imposter Texture");
        m_Texture->SetMipMap(true);
        m_Texture->SetMipMapBias(-1);
        m_Texture->WakeAfterLoad(4);

        GameObject* gameObject = CreateFlaggedGameObject("Imposter Camera", true, 13, "Camera", nullptr);
        m_Camera = static_cast<Camera*>(gameObject->FindComponentDerivedFrom(Camera::GetClassIDStatic()));
        m_Camera->SetTargetTexture(m_Texture);
        m_Camera->SetClearFlags(Camera::kSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAFloat(0.2f, 0.2f, 0.2f, 0));
        m_Camera->SetOrthographic(true);
        // With no layer in the mask the camera draws no scene objects. Its own renders clear and
        // set up the target, and RenderPrototype issues the tree draws itself.
        m_Camera->SetCullingMask(0);
        // Disabled: it renders only when asked, never in the frame's camera loop.
        m_Camera->SetEnabled(false);
        m_ClearAlpha = Material::CreateWithShaderText(kClearAlphaShader, 13);
    }
    RenderTexture::SetTemporarilyAllowed(false);
}

// The camera goes first because it targets the texture, which is deleted last.
ImposterRenderTexture::~ImposterRenderTexture() {
    if (m_Camera != nullptr) DestroyGameObjectHierarchy(m_Camera->GetGameObject());
    if (m_ClearAlpha != nullptr) {
        // The shader was made from text together with the material, so it is deleted here as well.
        // Its pointer has to be fetched while the material still exists.
        Shader* shader = m_ClearAlpha->GetShader();
        DeleteObjectNow(m_ClearAlpha);
        if (shader != nullptr) DeleteObjectNow(shader);
    }
    if (m_Texture != nullptr) {
        // Unbinding comes first so that a deleted texture does not stay the active target.
        if (RenderTexture::GetActive() == m_Texture) RenderTexture::SetActive(nullptr);
        DeleteObjectNow(m_Texture);
    }
}

void ImposterRenderTexture::Invalidate() {
    // Infinity fails the isfinite tests in UpdateImposters, so the next update renders whatever
    // the camera's angles are.
    m_LastPitch = std::numeric_limits<float>::infinity();
    m_LastYaw = std::numeric_limits<float>::infinity();
}

void ImposterRenderTexture::UpdateImposters(Camera& camera, int layer) {
    if (!m_Supported || m_Camera == nullptr) return;
    const Vector3f euler = QuaternionToEuler(TransformOf(camera).GetRotation());
    const float pitch = euler.x, yaw = euler.y;
    // The comparison is with the angles of the last render, not of the last frame, so a slow turn
    // adds up until it reaches the limit.
    if (m_Texture->IsCreated() && std::isfinite(m_LastPitch) && std::isfinite(m_LastYaw) &&
        std::fabs(DeltaAngleRad(m_LastPitch, pitch)) < kRefreshAngle &&
        std::fabs(DeltaAngleRad(m_LastYaw, yaw)) < kRefreshAngle)
        return;
    m_LastPitch = pitch;
    m_LastYaw = yaw;
    Transform& transform = TransformOf(*m_Camera);
    // The stored angles are radians, while the transform takes degrees. Roll stays 0, so the trees
    // stand upright in their strips when the viewing camera is tilted, and a change of roll alone
    // causes no refresh.
    transform.SetLocalEulerAngles(Vector3f(pitch * 57.295776f, yaw * 57.295776f, 0));
    // Read once the rotation is set, before RenderPrototype moves the camera for its own framing;
    // the strips all share this rotation.
    m_CameraToWorld = m_Camera->GetCameraToWorldMatrix();

    RenderManager& manager = GetRenderManager();
    Camera* current = manager.GetCurrentCamera();
    // The previous update left the camera with the last strip's viewport and with clearing
    // switched off. Both are reset here so that this render clears the whole texture.
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    m_Camera->SetClearFlags(Camera::kSolidColor);
    m_Camera->RenderOutsideLoop(10, nullptr, std::string());
    ClearAlpha();
    const auto& records = m_Database.GetRenderData();
    // The rectangles date from construction while the records are current, so the loop stops at
    // the shorter of the two lists.
    for (size_t i = 0; i < records.size() && i < m_Rectangles.size(); ++i) RenderPrototype(m_Rectangles[i], *records[i], layer);
    manager.SetCurrentCamera(current);
    // Back to the viewing camera's target; without one, to the screen.
    if (current != nullptr) current->SetupCurrent();
    else RenderTexture::SetActive(nullptr);
}

// Must run while the cleared imposter texture is still the target and before the first tree is
// drawn, or it would erase the alpha the trees wrote. Without a usable pass it returns and the
// alpha stays as the clear left it.
void ImposterRenderTexture::ClearAlpha() {
    if (m_ClearAlpha == nullptr || m_ClearAlpha->SetPass(0) == nullptr) return;
    GfxDevice& device = *CurrentGraphicsDevice();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    Matrix4x4f ortho;
    // This projection maps the unit square onto the whole viewport, so the quad from (0, 0) to (1,
    // 1) covers every pixel; its depth of 0.1 lies inside the -1 to 100 range.
    ortho.SetOrtho(0, 1, 0, 1, -1, 100);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    {
        UnshiftedImmediateScope unshifted(device);
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& corner : corners) device.ImmediateVertex(corner[0], corner[1], 0.1f);
        device.ImmediateEnd();
    }
    device.SetWorldMatrix(savedWorld);
    device.SetViewMatrix(savedView);
    device.SetProjectionMatrix(savedProjection);
}

void ImposterRenderTexture::SetupLights(int layer) {
    GfxDevice& device = *CurrentGraphicsDevice();
    RenderSettings* settings = GetRenderSettingsPtr();
    if (settings == nullptr) {
        device.DisableLights(0);
        return;
    }
    settings->SetupAmbient();
    settings->GetLightManager().GetAllLights(m_Lights);
    // Lit at the origin, a tree has no place for a point or spot light to reach.
    const uint32_t layerBit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    // Directional lights take slots in the manager's order until the device's limit, or 8, is
    // reached; later ones are left out. A layer outside 0..31 has no bit, so no light matches and
    // the tree gets ambient light alone.
    const int maximum = std::min(GetDeviceCaps().maxLights, 8);
    int used = 0;
    for (Light* light : m_Lights) {
        if (used >= maximum) break;
        if (light->GetType() != Light::kDirectional || (light->GetCullingMask() & layerBit) == 0) continue;
        light->SetupVertexLight(used++);
    }
    device.DisableLights(used);
}

void ImposterRenderTexture::RenderPrototype(const Rectf& rectangle, const TreePrototypeRenderData& record, int layer) {
    if (record.imposterMaterials.empty()) return;
    Mesh* mesh = record.mesh.Resolve();
    Transform& transform = TransformOf(*m_Camera);
    // Aims at the middle of the tree's vertical extent, then backs off along the view direction
    // far enough to have the whole tree in front. With height and visible height 10 and width 6,
    // the target is at y = 5 and the camera 32 units behind it. The projection is orthographic, so
    // the distance does not change the size.
    transform.SetPosition(Vector3f(0, record.treeVisibleHeight - record.treeHeight / 2, 0));
    const Vector3f back = transform.TransformDirection(Vector3f(0, 0, -2 * (record.treeHeight + record.treeWidth)));
    transform.SetPosition(transform.GetPosition() + back);
    // A clear here would set the alpha that ClearAlpha zeroed back to 1.
    m_Camera->SetClearFlags(Camera::kDontClear);
    m_Camera->SetNormalizedViewportRect(rectangle);
    // The aspect is capped at 1 just as in LayOutStrips. A tree wider than it is high still fits,
    // because the half height then comes from the width: height 10 and width 16 give a size of 8,
    // a view 16 units high and wide.
    m_Camera->SetAspect(std::min(record.treeAspectRatio, 1.0f));
    m_Camera->SetOrthographicSize(std::max(record.treeHeight, record.treeWidth) * 0.5f);
    m_Camera->RenderOutsideLoop(10, nullptr, std::string());
    if (mesh == nullptr) return;
    // The immediate draws below go into this prototype's strip.
    m_Camera->SetupCurrent();
    static const int32_t colorID = Lumeloom::ShaderPropertyName::Create("_Color");
    static const int32_t cutoffID = Lumeloom::ShaderPropertyName::Create("_HalfOverCutoff");
    static const int32_t bendID = Lumeloom::ShaderPropertyName::Create("_TerrainEngineBendTree");
    Matrix4x4f identity;
    identity.SetIdentity();
    GfxDevice& device = *CurrentGraphicsDevice();
    // The lights take the view in force when they are set.
    device.SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
    SetupLights(layer);
    const int qualityOptions = CurrentQualityOptions();
    // Material i draws submesh i, so surplus materials are skipped. Properties are set before
    // SetPass, which applies them, and a material without an entry in the colour or cutoff list
    // keeps its current value.
    for (size_t i = 0; i < record.imposterMaterials.size(); ++i) {
        Material* material = record.imposterMaterials[i];
        if (material == nullptr || static_cast<int>(i) >= mesh->GetSubMeshCount()) continue;
        if (i < record.originalMaterialColors.size()) material->SetColor(colorID, record.originalMaterialColors[i]);
        if (i < record.inverseAlphaCutoff.size()) material->SetFloat(cutoffID, record.inverseAlphaCutoff[i]);
        // An identity matrix leaves the tree unbent, so wind or bending from another draw does not
        // get into the picture.
        material->SetMatrix(bendID, identity);
        const Lumeloom::IntShader* runtime = material->GetShader()->GetRuntimeShader();
        if (runtime == nullptr || runtime->GetSubShaderCount() == 0) continue;
        const Lumeloom::SubShader& subShader = runtime->GetSubShader(0);
        // The pass index is used both for the material and for the first subshader, so it has to
        // stay below both counts.
        for (int pass = 0; pass < material->GetPassCount() && pass < subShader.GetPassCount(); ++pass) {
            // Only the passes an unlightmapped vertex-lit draw takes: a shadow caster or
            // collector pass would paint over the strip.
            const Lumeloom::Pass& shading = *subShader.GetPass(pass);
            if (!VertexPassAllowed(qualityOptions, shading.RequiresSoftVegetation() ? 1 : 0, shading.GetLightMode(),
                                   false, false))
                continue;
            const Lumeloom::VertexChannelBinding* channels = material->SetPass(pass);
            if (channels == nullptr) continue;
            MeshDrawing::DrawMeshWithPositionRotation(device, *channels, *mesh, Vector3f(0, 0, 0),
                                                      Quaternionf::identity(), static_cast<int>(i),
                                                      &m_Camera->GetWorldToCameraMatrix());
        }
    }
}

// Pw is 1 - cos(pitch), 0 for a level view and 1 for one straight down. Uw stays at 0.1 up to 40
// degrees and then follows a smooth step to 1 at 90. A pitch of 65 degrees gives a step position
// of 0.5, so Uw is 0.5 and Pw about 0.58. Call it after an update: the infinity set by Invalidate
// has no cosine.
Vector2f ImposterRenderTexture::GetBillboardParams() const {
    float a = m_LastPitch * 180.0f / kPi;
    // Brings angles just below a full turn to small negative ones, so 350 degrees counts as -10.
    if (a > 90.0f) a -= 360.0f;
    const float pw = 1 - std::cos(a * kPi / 180.0f);
    const float absolute = std::fabs(a);
    float uw = 0.1f;
    if (!(absolute < 40.0f)) {
        float x = std::min(std::max((absolute - 40.0f) / 50.0f, 0.0f), 1.0f);
        uw = std::max(3 * x * x - 2 * x * x * x, 0.1f);
    }
    return Vector2f(pw, uw);
}
