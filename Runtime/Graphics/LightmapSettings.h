#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <vector>

// The class of the level's light probe set, for references to it; the set itself belongs
// to the lighting code.
struct LightProbesClass {
    static int GetClassIDStatic() { return 197; }
};

// One lightmap slot; the third lightmap is never stored.
struct LightmapData {
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    PPtr<Texture2D> m_ThirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

// The level's baked lightmaps, how they were baked, and its light probe set. Renderers
// select a slot by an 8-bit index, 255 for none.
class LightmapSettings : public LevelGameManager {
public:
    static constexpr int kMaxLightmaps = 254;

    struct TextureIDs {
        TextureID lightmap = 0;
        TextureID indirect = 0;
        TextureID third = 0;
    };

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 157; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        // The level-manager part stores nothing.
        transfer.Transfer(m_LightProbes, "m_LightProbes");
        transfer.Transfer(m_Lightmaps, "m_Lightmaps");
        transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
        transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
        transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
        transfer.Align();
    }

    void WakeAfterLoad(int mode) override;

    // Null when there is none or it cannot be had.
    Object* GetLightProbes() const;
    void SetLightProbes(Object* probes);
    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    void ClearLightmaps();
    // Slots past the limit are reported and left out; the list keeps one slot per added one.
    void AppendLightmaps(const std::vector<LightmapData>& added);
    // Zeros for an index past the slots.
    TextureIDs GetLightmapTextureIds(unsigned index) const;
    bool GetUseDualLightmapsInForward() const { return m_LightmapsMode == 1 && m_UseDualLightmapsInForward; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    void RebuildLightmapCache();

private:
    std::vector<TextureIDs> m_Cache;
    PPtr<LightProbesClass> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = 1;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

// The manager of global-manager slot 22; null before a level is loaded.
LightmapSettings* GetLightmapSettingsPtr();
LightmapSettings& GetLightmapSettings();
