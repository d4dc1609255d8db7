/*
 * Turns the authored settings of a light into the values rendering reads and keeps the light
 * manager, halo and flare in step with them. Changes arrive through setters, loading or transform
 * messages; CacheTransform refreshes the pose, and UpdateLightKeyword derives texture, keyword,
 * final colour and spot terms before it pushes halo and flare. The fixed-function record is only
 * marked stale and rebuilt on the next request. At draw time SetupForwardAddLight writes position,
 * matrix, keyword and colour to the device and the global shader state from these cached values.
 */
#include "Runtime/Camera/Light.h"

#include "External/lumeloom/Library/PropertySheet.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/BuiltinShaderParameterNameTable.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_OBJECT_SERIALIZE(Light)

namespace {

// CheckConsistency uses this to tell cube textures from flat ones.
const int kCubemapClassID = 89;
const float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Built-in values the lights write, looked up once by name.
struct LightShaderValues {
    // The indices start at -1, and the code that writes the parameters skips negative ones.
    int32_t lightColor0 = -1;
    int32_t worldSpaceLightPos0 = -1;
    int32_t lightMatrix0 = -1;
    int32_t lightTexture0 = 0;
    LightShaderValues() {
        FindBuiltinVectorParam("_LightColor0", &lightColor0);
        FindBuiltinVectorParam("_WorldSpaceLightPos0", &worldSpaceLightPos0);
        FindBuiltinMatrixProperty("_LightMatrix0", &lightMatrix0);
        lightTexture0 = Lumeloom::ShaderPropertyName::Create("_LightTexture0");
    }
};

const LightShaderValues& GetLightShaderValues() {
    // Built on the first call, so the name lookups run when a light is first set up and not during
    // static initialization.
    static LightShaderValues values;
    return values;
}

void OnTransformChangedMessage(Object* receiver, int, MessageData&) {
    static_cast<Light*>(receiver)->OnTransformChanged();
}

// Null when there are no render settings, so callers have to check the result.
LightManager* GetLevelLightManager() {
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? &settings->GetLightManager() : nullptr;
}

Transform* TransformOf(Light& light) {
    GameObject* gameObject = light.GetGameObjectPtr();
    if (gameObject == nullptr) return nullptr;
    return static_cast<Transform*>(gameObject->FindComponentDerivedFrom(Transform::GetClassIDStatic()));
}

// Clamps to 0..1, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 4.0 gives 255.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, value)) * 255.0f + 0.5f); }

}  // namespace

LightEffectServices& GetLightEffectServices() {
    // One shared table, with its function pointers null until they are assigned through this
    // reference.
    static LightEffectServices services;
    return services;
}

// The spot terms are initialized to 0, so they are computed here to match the default angle.
Light::Light(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) { UpdateSpotAngleValues(); }

Light::~Light() { ForgetInManager(); }

// A light that is waking re-evaluates the main light before it is linked, so one that is
// not linked may still be the main light: neither may stay behind in the manager.
void Light::ForgetInManager() {
    LightManager* manager = GetLevelLightManager();
    // Without render settings there is no manager to ask, so the list node is unlinked directly.
    if (manager != nullptr && (IsInList() || manager->GetMainLight() == this)) manager->RemoveLight(this);
    else Unlink();
}

void Light::RegisterClass() { RegisterClassOf<Light>(Behaviour::GetClassIDStatic(), "Light", false); }

void Light::InitializeClass() {
    RegisterMessageCallback(GetClassIDStatic(), kTransformChanged, OnTransformChangedMessage, 0);
}

void Light::Reset() {
    m_Shadows = ShadowSettings();
    m_Color = ColorRGBAFloat(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_SpotAngle = 30.0f;
    m_Range = 10.0f;
    m_CookieSize = 10.0f;
    m_Lightmapping = kLightmappingAuto;
    m_RenderMode = kRenderAuto;
    m_DrawHalo = false;
    m_Type = kPoint;
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    // The angle was written directly above, so its cotangent and inverse cosine have to be derived
    // again.
    UpdateSpotAngleValues();
}

void Light::CheckConsistency() {
    if (Texture* cookie = m_Cookie.Resolve()) {
        const bool cube = cookie->IsDerivedFrom(kCubemapClassID);
        // A point light needs a cube texture and the other types must not have one. A cube on a
        // spot compares false with true and is dropped; so is a flat texture on a point light.
        if ((m_Type == kPoint) != cube) {
            m_Cookie = PPtr<Texture>();
        } else if (m_Type == kSpot && cookie->GetDataWidth() != cookie->GetDataHeight()) {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", this);
            m_Cookie = PPtr<Texture>();
        }
    }
    // Zero is allowed here; IsValidToRender later rejects a spot or point light with such a range.
    m_Range = std::max(0.0f, m_Range);
    // Keeps the half angle within 0.5..89.5 degrees, so that neither the sine nor the cosine
    // UpdateSpotAngleValues divides by reaches 0.
    m_SpotAngle = std::min(179.0f, std::max(1.0f, m_SpotAngle));
    m_CookieSize = std::max(0.0f, m_CookieSize);
    m_Shadows.m_Bias = std::min(10.0f, std::max(0.0f, m_Shadows.m_Bias));
    m_Shadows.m_Softness = std::min(8.0f, std::max(1.0f, m_Shadows.m_Softness));
    m_Shadows.m_SoftnessFade = std::min(5.0f, std::max(0.1f, m_Shadows.m_SoftnessFade));
}

void Light::WakeAfterLoad(int mode) {
    Behaviour::WakeAfterLoad(mode);
    if ((mode & 1) == 0 && IsEnabledAndActive()) {
        // The pose comes first because the halo and flare calls below send the cached position or
        // direction.
        CacheTransform();
        if (LightManager* manager = GetLevelLightManager()) manager->UpdateMainLight(this);
        SetupHalo();
        SetupFlare();
    }
    m_VertexDataValid = false;
    // Runs for every mode, since loaded fields feed the derived values. It also repeats the halo
    // and flare update, this time with the new final colour.
    UpdateLightKeyword();
}

void Light::AddToManager() {
    // The cached pose may be out of date: OnTransformChanged does not refresh it while the light
    // is not added.
    CacheTransform();
    if (LightManager* manager = GetLevelLightManager()) manager->AddLight(this);
    SetupHalo();
    SetupFlare();
}

void Light::RemoveFromManager() {
    ForgetInManager();
    LightEffectServices& services = GetLightEffectServices();
    if (m_HaloHandle != 0 && services.deleteHalo != nullptr) services.deleteHalo(m_HaloHandle);
    // Cleared even when no delete function is set, so that a later AddToManager asks for a new
    // handle.
    m_HaloHandle = 0;
    if (m_FlareHandle != -1 && services.deleteFlare != nullptr) services.deleteFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

void Light::OnTransformChanged() {
    // A light that is not added skips this work and catches up in AddToManager. The vertex record
    // is marked stale either way.
    if (IsAddedToManager()) {
        CacheTransform();
        // Moves the halo and flare along, as this call ends by updating both.
        UpdateLightKeyword();
    }
    m_VertexDataValid = false;
}

void Light::CacheTransform() {
    Transform* transform = TransformOf(*this);
    // Without a transform the last cached pose stays in use.
    if (transform == nullptr) return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_WorldPosition = position;
    // Built from position and rotation alone, without the transform's scale. GetWorldForward
    // depends on this: a scale would change the length of the row it returns.
    m_WorldToLightMatrix.SetTRInverse(position, rotation);
}

Vector3f Light::GetWorldForward() const {
    // The world-to-light rotation is the transposed world rotation: its third row is +Z.
    const Matrix4x4f& m = m_WorldToLightMatrix;
    // An unrotated light gives (0, 0, 1).
    return Vector3f(m.Get(2, 0), m.Get(2, 1), m.Get(2, 2));
}

// Asks the component itself and not the manager, because WakeAfterLoad needs the answer for a
// light that may not be linked yet.
bool Light::IsEnabledAndActive() { return GetEnabled() && IsActive(); }

int Light::GetGameObjectLayer() {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}

void Light::UpdateMainLightIfAdded() {
    // A light that is not added is handed to the manager later, by AddToManager.
    if (!IsAddedToManager()) return;
    if (LightManager* manager = GetLevelLightManager()) manager->UpdateMainLight(this);
}

void Light::SetType(int type) {
    m_Type = type;
    m_VertexDataValid = false;
    // Goes before the main light update, so that the manager finds derived values that match the
    // new type.
    UpdateLightKeyword();
    UpdateMainLightIfAdded();
}

void Light::SetColor(const ColorRGBAFloat& color) {
    m_Color = color;
    m_VertexDataValid = false;
    UpdateLightKeyword();
    UpdateMainLightIfAdded();
}

void Light::SetIntensity(float intensity) {
    // Limits the value to 0..8, so 12 is stored as 8.
    m_Intensity = std::min(8.0f, std::max(0.0f, intensity));
    m_VertexDataValid = false;
    UpdateLightKeyword();
    UpdateMainLightIfAdded();
}

void Light::SetRange(float range) {
    m_Range = std::max(0.0f, range);
    m_VertexDataValid = false;
    UpdateLightKeyword();
}

void Light::SetSpotAngle(float angle) {
    m_SpotAngle = angle;
    // Clamps the angle before the spot terms are derived from it: 200 becomes 179. It also checks
    // the cookie again.
    CheckConsistency();
    m_VertexDataValid = false;
    UpdateLightKeyword();
}

void Light::SetShadows(int type) {
    // No derived value depends on the shadow type, so only the main light is evaluated again.
    m_Shadows.m_Type = type;
    UpdateMainLightIfAdded();
}

void Light::SetCookie(Texture* cookie) {
    const PPtr<Texture> reference(cookie);
    if (reference == m_Cookie) return;
    m_Cookie = reference;
    // May drop the new cookie at once, for example a non-square one on a spot light, so it has to
    // run before the keyword and texture are chosen.
    CheckConsistency();
    m_VertexDataValid = false;
    UpdateLightKeyword();
}

void Light::SetFlare(Object* flare) {
    // The flare is held by instance id, with 0 for none.
    const InstanceID id = flare != nullptr ? flare->GetInstanceID() : 0;
    if (id == m_Flare.GetInstanceID()) return;
    m_Flare.SetInstanceID(id);
    m_VertexDataValid = false;
    // On an inactive light only the id is stored; SetupFlare reads it when the light is added.
    if (IsEnabledAndActive()) SetupFlare();
}

void Light::SetRenderMode(int mode) {
    m_RenderMode = mode;
    m_VertexDataValid = false;
}

void Light::SetDrawHalo(bool draw) {
    m_DrawHalo = draw;
    SetupHalo();
}

int Light::GetLightmappingForRender() const {
    if (m_Type == kArea) return kBakedOnly;
    return m_ActuallyLightmapped ? m_Lightmapping : kRealtimeOnly;
}

// The minimum ranges keep the divisions by range, in the light matrix and the attenuation, away
// from zero. Directional and area lights have no such limit.
bool Light::IsValidToRender() const {
    if (m_Type == kSpot) return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    if (m_Type == kPoint) return m_Range >= 1e-8f;
    return true;
}

float Light::AttenuationAtSqrDistance(float sqrDistance) const {
    // Gives 1 at the light and 1/26, about 0.04, at the full range. With range 10 and distance 5
    // it is 1 / (1 + 0.25 * 25), about 0.14. The value does not reach 0 at the range.
    return 1.0f / (1.0f + 25.0f / (m_Range * m_Range) * sqrDistance);
}

// For 30 degrees the half angle is 15, which gives a cotangent of about 3.73 and an inverse cosine
// of about 1.035. The angle must be above 0 and below 180.
void Light::UpdateSpotAngleValues() {
    const float half = m_SpotAngle * 0.5f * kDegreesToRadians;
    const float c = std::cos(half);
    m_CotanHalfSpotAngle = c / std::sin(half);
    m_InvCosHalfSpotAngle = 1.0f / c;
}

// Chooses texture, texture kind and keyword from type and cookie, then derives the remaining
// values. Call it after changing the type, cookie, colour, intensity, range or spot angle.
void Light::UpdateLightKeyword() {
    Texture* cookie = m_Cookie.Resolve();
    switch (m_Type) {
        case kSpot: {
            Texture* texture = cookie;
            if (texture == nullptr) {
                RenderSettings* settings = GetRenderSettingsPtr();
                // A spot light without its own cookie borrows the one from the render settings, so
                // both cases share one keyword and one matrix form.
                texture = settings != nullptr ? settings->GetSpotCookie() : nullptr;
            }
            // An id is stored and not a pointer; SetPropsToVedoriDid resolves it again at draw
            // time and copes with a texture that is gone.
            m_LightTexture = texture != nullptr ? texture->GetInstanceID() : 0;
            m_LightTextureKind = kSpotCookie;
            m_KeywordIndex = kKeywordSpot;
            break;
        }
        case kDirectional:
            // There is no default texture here: without a cookie the kind is kNoLightTexture and
            // ComputeLightMatrix has nothing to compute.
            m_LightTexture = cookie != nullptr ? cookie->GetInstanceID() : 0;
            m_LightTextureKind = cookie != nullptr ? kDirectionalCookie : kNoLightTexture;
            m_KeywordIndex = cookie != nullptr ? kKeywordDirectionalCookie : kKeywordDirectional;
            break;
        case kPoint: {
            // A point light without a cookie uses the built-in falloff texture, and its keyword
            // tells the two cases apart.
            Texture* texture = cookie != nullptr ? cookie : GetLightFalloffTexture();
            m_LightTexture = texture != nullptr ? texture->GetInstanceID() : 0;
            m_LightTextureKind = kPointTexture;
            m_KeywordIndex = cookie != nullptr ? kKeywordPointCookie : kKeywordPoint;
            break;
        }
        // Area lights and unknown types keep the texture, kind and keyword they had before.
        default:
            break;
    }
    // The colour is converted before it is scaled, because the conversion need not be linear and
    // the other order could give another result.
    m_FinalColor = GammaToActiveColorSpace(m_Color) * m_Intensity;
    UpdateSpotAngleValues();
    SetupHalo();
    // Has to follow the final colour, which it sends to the flare.
    SetupFlare();
}

// Creates, updates or deletes the halo to fit the current state, so callers need not know whether
// one exists.
void Light::SetupHalo() {
    LightEffectServices& services = GetLightEffectServices();
    if (m_DrawHalo && IsEnabledAndActive()) {
        if (m_HaloHandle == 0 && services.addHalo != nullptr) m_HaloHandle = services.addHalo();
        // Either no handle was given out or there is no way to update it; a later call tries
        // again.
        if (m_HaloHandle == 0 || services.updateHalo == nullptr) return;
        RenderSettings* settings = GetRenderSettingsPtr();
        const float haloStrength = settings != nullptr ? settings->GetHaloStrength() : 0.0f;
        // Starts from the authored colour, not the final one. White at full alpha with intensity 1
        // and halo strength 0.5 gives 0.5 per channel, sent as 128. With range 10 the size is then
        // 5.
        const ColorRGBAFloat color = m_Color * (haloStrength * m_Intensity * m_Color.a);
        services.updateHalo(m_HaloHandle, m_WorldPosition,
                            ColorRGBAByte(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)),
                            haloStrength * m_Range, 1 << GetGameObjectLayer());
        return;
    }
    if (m_HaloHandle != 0) {
        if (services.deleteHalo != nullptr) services.deleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

void Light::SetupFlare() {
    LightEffectServices& services = GetLightEffectServices();
    // Resolved on each call, so a flare asset that no longer resolves leads to the deletion of its
    // handle below.
    Object* flare = m_Flare.GetInstanceID() != 0
                        ? ResolveInstanceIDAs(m_Flare.GetInstanceID(), FlareAssetClass::GetClassIDStatic())
                        : nullptr;
    if (flare != nullptr && IsEnabledAndActive()) {
        if (m_FlareHandle == -1 && services.addFlare != nullptr) m_FlareHandle = services.addFlare();
        if (m_FlareHandle == -1 || services.updateFlare == nullptr) return;
        // A directional light has no place in the scene, so its flare gets a direction in the
        // position argument.
        const bool infinite = m_Type == kDirectional;
        RenderSettings* settings = GetRenderSettingsPtr();
        // Missing render settings leave the flare at brightness 1, whereas the halo falls back to
        // strength 0.
        const float brightness = settings != nullptr ? settings->GetFlareStrength() : 1.0f;
        // The final 6 sets bits 1 and 2 of the ignore mask, the same layers that a new LensFlare
        // ignores.
        services.updateFlare(m_FlareHandle, flare, infinite ? GetWorldForward() : m_WorldPosition, infinite,
                             brightness, m_FinalColor, 1 << GetGameObjectLayer(), 6);
        return;
    }
    if (m_FlareHandle != -1) {
        if (services.deleteFlare != nullptr) services.deleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const {
    Matrix4x4f scale;
    switch (m_LightTextureKind) {
        case kSpotCookie: {
            const float inverseRange = 1.0f / m_Range;
            scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
            Matrix4x4f projection;
            // Sets w to 2 * z * tan(half angle), so dividing by w brings the cone's edge to 0.5
            // from the axis. At 90 degrees the cotangent is 1 and w is 2z, and an edge point with
            // x = z lands at 0.5.
            projection.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
            projection.Get(3, 3) = 0.0f;
            out = projection * scale * worldToLight;
            break;
        }
        case kPointTexture: {
            // Distance becomes a fraction of the range: with range 10, a point 5 away ends up 0.5
            // from the origin.
            const float inverseRange = 1.0f / m_Range;
            scale.SetScale(Vector3f(inverseRange, inverseRange, inverseRange));
            out = scale * worldToLight;
            break;
        }
        case kDirectionalCookie: {
            const float inverseSize = 1.0f / m_CookieSize;
            // Drops depth, since the cookie looks the same all along the light's direction. With
            // size 10, x from -5 to 5 becomes -0.5 to 0.5, and the translation shifts that to
            // 0..1.
            scale.SetScale(Vector3f(inverseSize, inverseSize, 0.0f));
            Matrix4x4f translate;
            translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            out = translate * scale * worldToLight;
            break;
        }
        // Leaves the output untouched, so the caller must pass in a matrix that already holds
        // something usable.
        default:
            break;
    }
}

void Light::SetLightKeyword() const {
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    // Clears the whole group first, so that one light keyword remains on. The loop needs the enum
    // values to stay contiguous.
    for (int keyword = kKeywordSpot; keyword <= kKeywordPointCookie; ++keyword) keywords.Disable(keyword);
    keywords.Enable(m_KeywordIndex);
}

void Light::SetPropsToVedoriDid(float fade) const {
    const LightShaderValues& values = GetLightShaderValues();
    // The fade scales the colour sent to the device, not the stored final colour.
    const ColorRGBAFloat color = m_FinalColor * fade;
    BuiltinShaderParamValues& params = CurrentGraphicsDevice()->GetBuiltinParamValues();
    if (values.lightColor0 >= 0)
        params.SetVectorParam(values.lightColor0, Vector4f(color.r, color.g, color.b, color.a));
    if (m_LightTexture == 0 || Lumeloom::g_GlobalProperties == nullptr) return;
    Texture* texture = static_cast<Texture*>(ResolveInstanceIDAs(m_LightTexture, Texture::GetClassIDStatic()));
    if (texture != nullptr) Lumeloom::g_GlobalProperties->SetTexture(values.lightTexture0, texture);
}

void Light::SetupForwardAddLight(float fade) const {
    const LightShaderValues& values = GetLightShaderValues();
    BuiltinShaderParamValues& params = CurrentGraphicsDevice()->GetBuiltinParamValues();
    if (values.worldSpaceLightPos0 >= 0) {
        if (m_Type == kDirectional) {
            // Shaders get the direction towards the light, hence the negated forward axis. A w of
            // 0 marks a direction and 1 a position.
            const Vector3f toLight = -GetWorldForward();
            params.SetVectorParam(values.worldSpaceLightPos0, Vector4f(toLight.x, toLight.y, toLight.z, 0.0f));
        } else {
            params.SetVectorParam(values.worldSpaceLightPos0,
                                  Vector4f(m_WorldPosition.x, m_WorldPosition.y, m_WorldPosition.z, 1.0f));
        }
    }
    if (values.lightMatrix0 >= 0) {
        // Starts from the current value, because ComputeLightMatrix writes nothing for a light
        // without a texture.
        Matrix4x4f matrix = params.GetMatrixParam(values.lightMatrix0);
        ComputeLightMatrix(m_WorldToLightMatrix, matrix);
        params.SetMatrixParam(values.lightMatrix0, matrix);
    }
    SetLightKeyword();
    SetPropsToVedoriDid(fade);
}

void Light::ComputeVertexLightData() {
    VertexLightData& data = m_VertexLightData;
    const Vector3f forward = GetWorldForward();
    auto setPosition = [&data](const Vector3f& v) {
        data.position[0] = v.x;
        data.position[1] = v.y;
        data.position[2] = v.z;
    };
    auto setSpotDirection = [&data](const Vector3f& v) {
        data.spotDirection[0] = v.x;
        data.spotDirection[1] = v.y;
        data.spotDirection[2] = v.z;
    };
    switch (m_Type) {
        case kSpot:
            setPosition(m_WorldPosition);
            setSpotDirection(forward);
            data.spotAngle = m_SpotAngle;
            // The same falloff as AttenuationAtSqrDistance: range 10 gives 0.25.
            data.quadAtten = 25.0f / (m_Range * m_Range);
            break;
        case kDirectional:
            // The position field carries the forward axis here. A spot angle of -1 stands for no
            // cone, and zero attenuation for no falloff.
            setPosition(forward);
            setSpotDirection(Vector3f(1.0f, 0.0f, 0.0f));
            data.quadAtten = 0.0f;
            data.spotAngle = -1.0f;
            break;
        case kPoint:
            setPosition(m_WorldPosition);
            setSpotDirection(Vector3f(1.0f, 0.0f, 0.0f));
            data.spotAngle = -1.0f;
            data.quadAtten = 25.0f / (m_Range * m_Range);
            break;
        // Area lights get the common fields below; position, direction, angle and attenuation keep
        // what they held.
        case kArea:
            break;
        default:
            ErrorStringObject("Unsupported light type", this);
            break;
    }
    data.type = m_Type;
    data.color = m_FinalColor;
    data.range = m_Range;
    m_VertexDataValid = true;
}

const VertexLightData& Light::GetVertexLightData() {
    // Several changes in a row thus cost one rebuild, at the next read.
    if (!m_VertexDataValid) ComputeVertexLightData();
    return m_VertexLightData;
}

void Light::SetupVertexLight(int index) { CurrentGraphicsDevice()->SetLight(index, GetVertexLightData()); }

std::vector<Light*> Light::GetLights(int type, int layer) {
    std::vector<Light*> lights;
    LightManager* manager = GetLevelLightManager();
    // A shift by a negative amount or by 32 and more has no bit to test.
    if (manager == nullptr || layer < 0 || layer >= 32) return lights;
    const uint32_t layerBit = 1u << layer;
    // Walks the manager's list, so a light that is not linked is not found. A mask of 0x21 passes
    // for layers 0 and 5.
    for (Light* light : manager->GetAllLights()) {
        if (light->GetType() == type && (light->GetCullingMask() & layerBit) != 0) lights.push_back(light);
    }
    return lights;
}
