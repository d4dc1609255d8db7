/*
 * Declares the light component, the shadow settings it embeds and the table of functions through
 * which it reaches halos and flares. Authored fields are serialized, while pose, final colour,
 * spot terms, texture, keyword and handles are runtime state rebuilt from them. Rendering reads
 * that state through const methods; the fixed-function record is the exception and is computed on
 * demand. The Transfer template is defined at the end of the file because it has to be visible
 * wherever it is instantiated.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/BitField.h"
#include "Runtime/Utilities/LinkedList.h"

#include <type_traits>
#include <vector>

class LightManager;

// The class of lens-flare assets, for references to them; the asset belongs to the flares.
struct FlareAssetClass {
    static int GetClassIDStatic() { return 121; }
};

// The fixed-function light record a light hands to the device's light slots.
typedef GfxVertexLight VertexLightData;

// How the halo and flare managers are reached. Until they exist every operation is empty:
// no halo handle (0) and no flare handle (-1) is ever given out.
struct LightEffectServices {
    // Each pointer is tested separately before its call, so the table may be filled in part. A
    // returned 0 means that no halo was given out.
    int (*addHalo)() = nullptr;
    void (*updateHalo)(int handle, const Vector3f& position, ColorRGBAByte color, float size, int layerMask) = nullptr;
    void (*deleteHalo)(int handle) = nullptr;
    int (*addFlare)() = nullptr;
    // The vector is a direction when infinite is true, else a world position.
    void (*updateFlare)(int handle, Object* flare, const Vector3f& positionOrDirection, bool infinite,
                        float brightness, const ColorRGBAFloat& color, int layerMask, int ignoreLayers) = nullptr;
    void (*deleteFlare)(int handle) = nullptr;
};
LightEffectServices& GetLightEffectServices();

// Light::CheckConsistency limits bias to 0..10, softness to 1..8 and softness fade to 0.1..5.
// Strength and resolution have no limits there.
struct ShadowSettings {
    int m_Type = 0;
    int m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Type, "m_Type", 0x800);
        transfer.Transfer(m_Resolution, "m_Resolution");
        transfer.Transfer(m_Strength, "m_Strength");
        transfer.Transfer(m_Bias, "m_Bias");
        transfer.Transfer(m_Softness, "m_Softness");
        transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
    }
};

// A spot, directional, point or area light. While enabled on an active game object it is
// linked into the light manager of the level's render settings. Every setter refreshes the
// derived values (final colour, spot terms, keyword, light texture, fixed-function record),
// so that rendering only reads them.
class Light : public Behaviour, public ListNode {
public:
    // These numbers are stored in serialized lights, as are the render and lightmapping modes
    // below, so existing values must not be renumbered.
    enum Type { kSpot = 0, kDirectional = 1, kPoint = 2, kArea = 3 };
    enum RenderMode { kRenderAuto = 0, kRenderImportant = 1, kRenderNotImportant = 2 };
    enum Lightmapping { kRealtimeOnly = 0, kLightmappingAuto = 1, kBakedOnly = 2 };
    // Not serialized; it selects the matrix form in ComputeLightMatrix.
    enum LightTextureKind { kSpotCookie = 0, kPointTexture = 1, kDirectionalCookie = 2, kNoLightTexture = 3 };
    // The five light keywords are the first predefined keyword indices.
    enum Keyword {
        // SetLightKeyword loops from the first of these to the last, so a new light keyword has to
        // lie between them.
        kKeywordSpot = 0,
        kKeywordDirectional,
        kKeywordDirectionalCookie,
        kKeywordPoint,
        kKeywordPointCookie
    };

    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 108; }
    static void RegisterClass();
    static void InitializeClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void OnTransformChanged();

    // Setters of the scripting properties.
    void SetType(int type);
    void SetColor(const ColorRGBAFloat& color);
    void SetIntensity(float intensity);
    void SetRange(float range);
    void SetSpotAngle(float angle);
    void SetShadows(int type);
    void SetCookie(Texture* cookie);
    void SetFlare(Object* flare);
    void SetRenderMode(int mode);
    // No derived value depends on the mask, so there is nothing to refresh; GetLights reads it
    // directly.
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    void SetShadowStrength(float value) { m_Shadows.m_Strength = value; }
    // The shadow setters store the value as given; limits apply at the next CheckConsistency.
    void SetShadowBias(float value) { m_Shadows.m_Bias = value; }
    void SetShadowResolution(int value) { m_Shadows.m_Resolution = value; }
    void SetShadowSoftness(float value) { m_Shadows.m_Softness = value; }
    void SetShadowSoftnessFade(float value) { m_Shadows.m_SoftnessFade = value; }
    void SetDrawHalo(bool draw);
    void SetLightmapping(int mode) { m_Lightmapping = mode; }
    void SetActuallyLightmapped(bool lightmapped) { m_ActuallyLightmapped = lightmapped; }
    // Read directly by ComputeLightMatrix, so a new size takes effect at the next draw without a
    // refresh.
    void SetCookieSize(float size) { m_CookieSize = size; }

    int GetType() const { return m_Type; }
    const ColorRGBAFloat& GetColor() const { return m_Color; }
    const ColorRGBAFloat& GetFinalColor() const { return m_FinalColor; }
    float GetIntensity() const { return m_Intensity; }
    float GetRange() const { return m_Range; }
    float GetSpotAngle() const { return m_SpotAngle; }
    float GetCookieSize() const { return m_CookieSize; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    int GetShadows() const { return m_Shadows.m_Type; }
    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    Texture* GetCookie() const { return m_Cookie.Resolve(); }
    // The id test avoids a lookup for lights without a cookie. An id that no longer resolves
    // counts as no cookie.
    bool HasCookie() const { return m_Cookie.GetInstanceID() != 0 && m_Cookie.Resolve() != nullptr; }
    InstanceID GetFlareInstanceID() const { return m_Flare.GetInstanceID(); }
    int GetRenderMode() const { return m_RenderMode; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    int GetLightmappingStored() const { return m_Lightmapping; }
    bool GetDrawHalo() const { return m_DrawHalo; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    int GetKeywordIndex() const { return m_KeywordIndex; }
    int GetLightTextureKind() const { return m_LightTextureKind; }
    InstanceID GetLightTextureInstanceID() const { return m_LightTexture; }
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }
    bool IsVertexDataValid() const { return m_VertexDataValid; }

    const Matrix4x4f& GetWorldToLightMatrix() const { return m_WorldToLightMatrix; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    // The transform's +Z in world space.
    Vector3f GetWorldForward() const;

    // 2 for area lights; the stored mode when the light is present in the lightmaps, else 0.
    int GetLightmappingForRender() const;
    bool IsValidToRender() const;
    float AttenuationAtSqrDistance(float sqrDistance) const;

    // Leaves the output unchanged when the light has no texture, so initialize it before the call.
    void ComputeLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    void SetLightKeyword() const;
    void SetPropsToVedoriDid(float fade) const;
    void SetupVertexLight(int index);
    void SetupForwardAddLight(float fade) const;
    // Rebuilds the record first if it is stale. The reference points into the light and its
    // contents change with the next rebuild.
    const VertexLightData& GetVertexLightData();
    // Fills the record unconditionally and marks it valid; GetVertexLightData is the variant that
    // skips needless work.
    void ComputeVertexLightData();

    void UpdateLightKeyword();
    // This and SetupFlare may be called repeatedly: they reuse an existing handle and release it
    // once the effect is no longer wanted.
    void SetupHalo();
    void SetupFlare();

    // The manager's lights of the type whose culling mask holds the layer; none for layers
    // outside 0..31.
    static std::vector<Light*> GetLights(int type, int layer);

private:
    // Must run before code that reads the world position or the forward axis after a move.
    void CacheTransform();
    void ForgetInManager();
    void UpdateSpotAngleValues();
    void UpdateMainLightIfAdded();
    bool IsEnabledAndActive();
    int GetGameObjectLayer();

    // Rotation and translation only; the forward axis is read from its third row.
    Matrix4x4f m_WorldToLightMatrix;
    Vector3f m_WorldPosition = Vector3f(0.0f, 0.0f, 0.0f);
    ShadowSettings m_Shadows;
    ColorRGBAFloat m_Color = ColorRGBAFloat(1.0f, 1.0f, 1.0f, 1.0f);
    // Colour in the active colour space times intensity, written by UpdateLightKeyword.
    ColorRGBAFloat m_FinalColor = ColorRGBAFloat(1.0f, 1.0f, 1.0f, 1.0f);
    // Held by id and resolved in SetupFlare.
    PPtr<FlareAssetClass> m_Flare;
    PPtr<Texture> m_Cookie;
    BitField m_CullingMask = BitField(0xFFFFFFFFu);
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    // Both spot terms are 0 only until the constructor computes them.
    float m_CotanHalfSpotAngle = 0.0f;
    float m_InvCosHalfSpotAngle = 0.0f;
    int m_RenderMode = kRenderAuto;
    int m_Lightmapping = kLightmappingAuto;
    int m_Type = kPoint;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    // Instance id of the texture to bind, with 0 for none.
    InstanceID m_LightTexture = 0;
    int m_LightTextureKind = kNoLightTexture;
    int m_KeywordIndex = kKeywordDirectional;
    // The two handles mark absence differently: 0 for the halo, -1 for the flare.
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    VertexLightData m_VertexLightData;
    // Cleared when an input of the record changes and set again by ComputeVertexLightData.
    bool m_VertexDataValid = false;
};

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", 0x800);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", 0x800);
    // The branch is compiled for SafeBinaryRead alone. It has to stand after the spot angle, which
    // it reads, and before the cookie size: an old light with 30 degrees gets a size of 60.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>) {
        // Older lights had no cookie size: directional cookies tiled by twice the spot angle.
        if (transfer.IsVersionAtMost(2)) m_CookieSize = 2.0f * m_SpotAngle;
    }
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", 0x800);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped");
    // Aligns the stream after the two bool flags, before the flare reference.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}

