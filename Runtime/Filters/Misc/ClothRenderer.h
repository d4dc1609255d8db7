#pragma once

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/dynamic_array.h"

class ClothMeshLink;
class VBO;

// Draws the simulated mesh of the cloth component on its game object. The simulation writes
// world space, so the draw uses the identity matrix; only the channels a pass needs are
// uploaded, and only again when the simulation changed them.
class ClothRenderer : public Renderer {
public:
    ClothRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ClothRenderer() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 161; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void RefreshCachedTransform() override;
    void Render(int subsetIndex, const Lumeloom::VertexChannelBinding& channels) override;

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    // The first component deriving from the cloth class, unless one was given.
    ClothMeshLink* GetCloth();
    void SetCloth(ClothMeshLink* cloth) { m_ClothOverride = cloth; }
    unsigned GetUploadedChannels() const { return m_UploadedChannels; }
    unsigned GetMissingChannels() const { return m_MissingChannels; }
    VBO* GetVertexBuffer() const { return m_VBO; }
    const AABB& GetClothBounds() const { return m_ClothBounds; }

private:
    void UpdateClothBounds(ClothMeshLink& cloth);
    void Fetch(ClothMeshLink& cloth);
    void Upload(ClothMeshLink& cloth, unsigned channels);

    VBO* m_VBO = nullptr;
    unsigned m_UploadedChannels = 0;
    unsigned m_MissingChannels = 0;
    AABB m_ClothBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    bool m_PauseWhenNotVisible = true;
    bool m_CountedVisible = false;
    bool m_ClothBoundsDirty = true;
    ClothMeshLink* m_ClothOverride = nullptr;
    dynamic_array<ColorRGBAByte> m_Colors;
    dynamic_array<uint8_t> m_Vertices;
};

template <class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer) {
    Renderer::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
}
