#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Vector2.h"

#include <vector>

class TerrainData;

// One painted texture layer of a terrain.
struct SplatPrototype {
    PPtr<Texture2D> texture;
    Vector2f tileSize = Vector2f(15, 15);
    Vector2f tileOffset = Vector2f(0, 0);

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(tileSize, "tileSize");
        transfer.Transfer(tileOffset, "tileOffset");
    }
};

// The terrain's texture layers, their weights as the channels of RGBA alphamaps (four layers
// a texture) and the base map: the weighted mix of all layers, drawn at a distance.
class SplatDatabase {
public:
    explicit SplatDatabase(TerrainData* owner);
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetSplatPrototypes(const std::vector<SplatPrototype>& prototypes);
    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    void SetAlphamapResolution(int resolution);
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    void SetBaseMapResolution(int resolution);
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    int GetAlphamapCount() const { return static_cast<int>(m_AlphaTextures.size()); }
    int GetDepth() const { return static_cast<int>(m_Splats.size()); }

    // False, with an error, for a rectangle not inside the alphamaps.
    bool GetAlphamaps(int x, int y, int width, int height, float* out);
    bool SetAlphamaps(int x, int y, int width, int height, const float* weights);
    Texture2D* GetAlphaTexture(int index) const { return m_AlphaTextures[static_cast<size_t>(index)].Resolve(); }
    const std::vector<PPtr<Texture2D>>& GetAlphaTextures() const { return m_AlphaTextures; }
    Texture2D* GetBasemap() const { return LiveBasemap(); }
    bool IsBasemapDirty() const { return m_BaseMapDirty; }
    void SetBasemapDirty(bool dirty) { m_BaseMapDirty = dirty; }

    void RecalculateBasemap(bool upload);
    bool RecalculateBasemapIfDirty();
    void UploadBasemap();
    void AwakeFromLoad(int mode);

private:
    Texture2D* CreateAlphaTexture(const ColorRGBAFloat& color);
    void FillAlphaTexture(Texture2D& texture, const ColorRGBAFloat& color);
    void DestroyAlphaTexture(size_t index);
    // n weights a point for the alphamap pixels at the sampled coordinates (ascending, the
    // same on both axes), row by row.
    void GetWeightBytes(const std::vector<int>& samples, std::vector<uint8_t>& weights);
    bool IsInsideAlphamaps(int x, int y, int width, int height) const;
    void PrepareBasemap();
    // The base map is an object of its own that the player's shutdown may delete before the
    // terrain: null once it is gone.
    Texture2D* LiveBasemap() const;
    // Pads a list shorter than the layers need with null references.
    void PadAlphaTextures();
    // Stored resolutions are held to the range the setters keep; short lists are padded.
    void CheckConsistencyAfterRead();

    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    Texture2D* m_BaseMap = nullptr;
    // Zero while the base map has no instance ID, and so cannot be deleted by anyone else.
    InstanceID m_BaseMapID = 0;
    TerrainData* m_Owner;
    int m_AlphamapResolution = 512;
    int m_BaseMapResolution = 512;
    bool m_BaseMapDirty = true;
};

template <class TransferFunction>
void SplatDatabase::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Splats, "m_Splats");
    transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
    if (transfer.IsReading()) CheckConsistencyAfterRead();
}
