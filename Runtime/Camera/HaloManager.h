#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include <cstdint>
#include <vector>

class Camera;
class Material;

// The level's halos, from halo components and lights alike: one record per halo, drawn for
// every camera in one strip at render queue 3000.
class HaloManager : public LevelGameManager, public Renderable {
public:
    static constexpr int kRenderQueue = 3000;
    static constexpr int kMaxHalos = 3120;
    static constexpr int kVerticesPerHalo = 21;

    struct HaloRecord {
        Vector3f position;
        ColorRGBAByte color;
        float size;
        int handle;
        uint32_t layerMask;
    };

    HaloManager(MemoryLabel label, ObjectCreationMode mode);
    ~HaloManager() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 127; }
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        (void)transfer;
    }
    void WakeAfterLoad(int mode) override;

    int AddHalo();
    void UpdateHalo(int handle, const Vector3f& position, ColorRGBAByte color, float size, uint32_t layerMask);
    void DeleteHalo(int handle);
    const std::vector<HaloRecord>& GetHalos() const { return m_Halos; }

    void RenderRenderable(int queue) override;
    // Draws the halos the camera sees; the number drawn.
    int Render(Camera& camera);

    // The process-wide halo material; null when its shader is missing.
    static Material* GetHaloMaterial();
    // Destroys it, for a change of graphics device.
    static void ReleaseHaloMaterial();

private:
    std::vector<HaloRecord> m_Halos;
    bool m_Registered = false;
};

// The level's halo manager; null when none.
HaloManager* GetHaloManagerPtr();

// Writes the strip vertices of the halos the view sees (21 each) and answers how many.
struct HaloVertex {
    Vector3f position;
    uint32_t color;
    float u, v;
};
int BuildHaloStrip(const HaloManager::HaloRecord* halos, int count, const Matrix4x4f& view, uint32_t cullingMask,
                   HaloVertex* out);
