/*
 * Declares the quad vertex written to the graphics device, the renderer's settings and the way
 * they are saved. The settings are public fields, but the tile counts feed a cached table, so a
 * change made at run time goes through their setters, which rebuild it. On loading, Transfer fills
 * the fields and WakeAfterLoad then builds the table from them.
 */
#pragma once

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <type_traits>
#include <vector>

// The legacy particle quad: 36 bytes, channel mask 15.
struct LegacyParticleVertex {
    Vector3f position;
    Vector3f normal;
    ColorRGBAByte color;
    Vector2f uv;
};
// The sum is 12 + 12 + 4 + 8. Only the size is checked here, yet Render writes this struct
// straight into the device's chunk, so the field order matters too.
static_assert(sizeof(LegacyParticleVertex) == 36, "the device reads the vertices with channel mask 15");

// Draws the particles of the legacy emitter on its game object as one chunk of quads, with
// a texture sheet run through by each particle's remaining energy.
class ParticleRenderer : public Renderer {
public:
    // Saved as plain integers through m_StretchParticles, so renumbering would change the meaning
    // of stored data.
    enum Mode { kBillboard = 0, kStretched = 1, kSortedBillboard = 2, kStretchedBehind = 3, kHorizontal = 4, kVertical = 5 };
    static constexpr uint32_t kVertexChannelMask = 15;

    struct UVAnimation {
        int xTile = 1;
        int yTile = 1;
        float cycles = 1.0f;
        static const char* GetTypeString() { return "UVAnimation"; }
        template <class TransferFunction>
        void Transfer(TransferFunction& transfer) {
            transfer.Transfer(xTile, "x Tile");
            transfer.Transfer(yTile, "y Tile");
            transfer.Transfer(cycles, "cycles");
        }
    };

    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 26; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void CheckConsistency() override;
    void WakeAfterLoad(int mode) override;
    void RefreshSceneRegistration() override;
    void RefreshCachedTransform() override;
    void Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) override;

    void SetXTile(int tiles);
    void SetYTile(int tiles);
    // Needs no rebuild, as the table doesn't depend on cycles. Negative values and NaN become
    // zero, which holds the first tile.
    void SetCycles(float cycles) { m_UVAnimation.cycles = cycles > 0.0f ? cycles : 0.0f; }
    void SetUVTiles(const std::vector<Rectf>& tiles);
    const std::vector<Rectf>& GetTiles() const { return m_Tiles; }
    // Zero, not one, for a sheet of one tile.
    int GetTileCount() const { return static_cast<int>(m_Tiles.size()); }

    // Render draws a value outside Mode as a plain billboard.
    int m_StretchParticles = kBillboard;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f;
    float m_CameraVelocityScale = 0.0f;
    UVAnimation m_UVAnimation;

private:
    void RebuildTiles();
    ParticleEmitter* GetEmitter();

    // No table when the sheet is one tile.
    std::vector<Rectf> m_Tiles;
};

template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer) {
    Renderer::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>) {
        // Older data holds a single tile count. It goes into xTile, and the return leaves yTile
        // and cycles as they were, so a stored 4 with the default yTile of 1 gives a strip of four
        // tiles.
        if (!transfer.IsCurrentVersion()) {
            transfer.Transfer(m_UVAnimation.xTile, "m_AnimatedTextureCount");
            return;
        }
    }
    transfer.Transfer(m_UVAnimation, "UV Animation");
}
