#pragma once

#include "Runtime/Camera/Occlusion/OcclusionKit.h"
#include "Runtime/Geometry/AABB.h"

#include <string>
#include <vector>

// A small occlusion kit for tests and tools. Its data ("OCK1", little endian): flags (bit 0:
// the query's list is final, i.e. already culled to the frustum), object count, gate count;
// per gate its user id and box (centre, extent); per object its user id, box, the count of
// its gates and their indices. An object is listed while all of its gates are open; a final
// list holds only objects whose box meets the camera's frustum and extra planes.
class TestOcclusionKit : public OcclusionKit {
public:
    struct Gate {
        uint32_t userID = 0;
        AABB box;
    };
    struct Object {
        uint32_t userID = 0;
        AABB box;
        std::vector<uint32_t> gates;
    };
    static constexpr uint32_t kFlagFinalList = 1;
    static constexpr uint32_t kMaxCount = 65536;

    // The bytes of the kit's format.
    static std::string Write(uint32_t flags, const std::vector<Object>& objects, const std::vector<Gate>& gates);

    OcclusionData* LoadOcclusionData(const uint8_t* bytes, size_t size) override;
    void DestroyOcclusionData(OcclusionData* data) override;
    size_t OcclusionDataSize(const OcclusionData& data) const override;
    const uint8_t* OcclusionDataBytes(const OcclusionData& data) const override;
    int GetObjectCount(const OcclusionData& data) const override;
    int GetGateCount(const OcclusionData& data) const override;
    uint32_t GetObjectUserID(const OcclusionData& data, int object) const override;
    uint32_t GetGateUserID(const OcclusionData& data, int gate) const override;
    OcclusionQuery* CreateQuery(void* storage, const OcclusionData& data) override;
    void DestroyQuery(OcclusionQuery* query) override;
    void SetGateStates(OcclusionQuery& query, const uint32_t* states) override;
    OcclusionBuffer* CreateBuffer(void* storage) override;
    void AttachBuffer(OcclusionQuery& query, OcclusionBuffer* buffer) override;
    bool QueryVisibility(OcclusionQuery& query, uint32_t mode, OcclusionIndexList& out,
                         const OcclusionCamera& camera) override;
    bool IsBoxVisible(const OcclusionBuffer& buffer, const Vector3f& min, const Vector3f& max) const override;

    // What the last query was given, for tests.
    int lastExtraPlaneCount = -1;
    uint32_t lastMode = 0;
    int queries = 0;
};
