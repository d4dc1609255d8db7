/*
 * Holds the global occlusion kit and the default used until another is installed. The default
 * refuses data and builds no queries or buffers, so its answers amount to no occlusion culling.
 */
#include "Runtime/Camera/Occlusion/OcclusionKit.h"

namespace {

// No visibility data is built for this player: everything is culled by the frustum alone.
class RejectingOcclusionKit : public OcclusionKit {
public:
    OcclusionData* LoadOcclusionData(const uint8_t*, size_t) override { return nullptr; }
    void DestroyOcclusionData(OcclusionData*) override {}
    size_t OcclusionDataSize(const OcclusionData&) const override { return 0; }
    const uint8_t* OcclusionDataBytes(const OcclusionData&) const override { return nullptr; }
    int GetObjectCount(const OcclusionData&) const override { return 0; }
    int GetGateCount(const OcclusionData&) const override { return 0; }
    uint32_t GetObjectUserID(const OcclusionData&, int) const override { return 0; }
    uint32_t GetGateUserID(const OcclusionData&, int) const override { return 0; }
    OcclusionQuery* CreateQuery(void*, const OcclusionData&) override { return nullptr; }
    void DestroyQuery(OcclusionQuery*) override {}
    void SetGateStates(OcclusionQuery&, const uint32_t*) override {}
    OcclusionBuffer* CreateBuffer(void*) override { return nullptr; }
    void AttachBuffer(OcclusionQuery&, OcclusionBuffer*) override {}
    // The empty list comes with false, which says it was not culled to the frustum.
    bool QueryVisibility(OcclusionQuery&, uint32_t, OcclusionIndexList& out, const OcclusionCamera&) override {
        out.count = 0;
        return false;
    }
    // Without depth information a box must count as visible, or objects would vanish.
    bool IsBoxVisible(const OcclusionBuffer&, const Vector3f&, const Vector3f&) const override { return true; }
};

RejectingOcclusionKit g_ShippingKit;
OcclusionKit* g_Kit = &g_ShippingKit;

}  // namespace

OcclusionKit& GetOcclusionKit() { return *g_Kit; }

// The pointer is never null, so GetOcclusionKit can dereference it. The kit is not owned here and
// must outlive its use.
void SetOcclusionKit(OcclusionKit* kit) { g_Kit = kit != nullptr ? kit : &g_ShippingKit; }
