#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureSettings.h"

#include <vector>

class Image;
namespace Lumeloom {
class TexEnv;
}

// What every texture shares: its sampling settings, its device texture id, the colour
// space of its data, its UV scale and texel size. The pixels live on the device; the
// subclasses upload them and call ApplySettings after every upload.
class Texture : public NamedObject {
public:
    enum AnisotropicFilteringMode { kAnisoDisabled = 0, kAnisoPerTexture = 1, kAnisoForced = 2 };

    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 27; }
    static void RegisterClass();
    static void InitializeClass();

    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void Reset() override;
    bool SkipsReferenceScan() const override { return true; }

    virtual int GetDimension() const = 0;
    virtual bool ExtractImage(Image* image, int imageIndex) const = 0;
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;

    TextureID GetTextureID() const { return m_TexID; }
    const TextureSettings& GetSettings() const { return m_TextureSettings; }
    TextureSettings& GetSettings() { return m_TextureSettings; }
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetAnisoLevel(int level);
    void SetMipMapBias(float bias);

    int GetLightmapFormat() const { return m_LightmapFormat; }
    void SetLightmapFormat(int format) { m_LightmapFormat = format; }
    int GetColorSpace() const { return m_ColorSpace; }
    // The colour space the device is told: the texture's own only in the linear space.
    int GetActiveTextureColorSpace() const;
    void SetColorSpaceUsage(int colorSpace);
    void SetColorSpaceUsageNoApply(int colorSpace) { m_ColorSpace = colorSpace; }

    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }

    static void SetAnisotropicFilteringMode(int mode);
    static int GetAnisotropicFilteringMode();
    // The texture environments bound to this texture; they follow its UV scale and bias.
    void AddTexEnvUser(Lumeloom::TexEnv* env);
    void RemoveTexEnvUser(Lumeloom::TexEnv* env);
    const std::vector<Lumeloom::TexEnv*>& GetTexEnvUsers() const { return m_TexEnvUsers; }

    static void SetMasterTextureLimit(int limit, bool reloadNow);
    static int GetMasterTextureLimit();
    // Every texture gives up its device copy, to be uploaded again.
    static void ReloadAll();

protected:
    void SetUVScale(float x, float y);
    void SetTexelSize(float x, float y);

    TextureSettings m_TextureSettings;
    TextureID m_TexID;
    int m_LightmapFormat = 0;
    int m_ColorSpace = kTexColorSpaceLinear;

private:
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    std::vector<Lumeloom::TexEnv*> m_TexEnvUsers;
};
