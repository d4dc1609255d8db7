#pragma once

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

// The occlusion kit: precomputed visibility data of a level, a query over it, per-gate open
// states and a per-pass depth buffer. Only the scene calls it. The kit owns the layout of
// the objects it builds in caller memory; they are destroyed through the kit.
class OcclusionData;
class OcclusionQuery;
class OcclusionBuffer;

constexpr size_t kOcclusionQueryStorageSize = 0x1d000;
constexpr size_t kOcclusionBufferStorageSize = 0x8800;

// Bytes of the gate-state bit vector: one bit per gate, whole 32-bit words.
inline size_t OcclusionGateStateSize(int gateCount) { return static_cast<size_t>((gateCount + 31) / 32) * 4; }

// Where the visibility query looks from; lives on the caller's stack.
struct OcclusionCamera {
    const Plane* extraPlanes = nullptr;
    int extraPlaneCount = 0;
    Matrix4x4f worldToClip;
    Vector3f position;
};

// The caller's buffer of object indices that the query fills.
struct OcclusionIndexList {
    int* indices = nullptr;
    int capacity = 0;
    int count = 0;
};

class OcclusionKit {
public:
    virtual ~OcclusionKit() = default;

    // Copies and validates the bytes; null when they are rejected.
    virtual OcclusionData* LoadOcclusionData(const uint8_t* bytes, size_t size) = 0;
    virtual void DestroyOcclusionData(OcclusionData* data) = 0;
    virtual size_t OcclusionDataSize(const OcclusionData& data) const = 0;
    virtual const uint8_t* OcclusionDataBytes(const OcclusionData& data) const = 0;
    virtual int GetObjectCount(const OcclusionData& data) const = 0;
    virtual int GetGateCount(const OcclusionData& data) const = 0;
    virtual uint32_t GetObjectUserID(const OcclusionData& data, int object) const = 0;
    virtual uint32_t GetGateUserID(const OcclusionData& data, int gate) const = 0;

    // Built in kOcclusionQueryStorageSize bytes of the caller's.
    virtual OcclusionQuery* CreateQuery(void* storage, const OcclusionData& data) = 0;
    virtual void DestroyQuery(OcclusionQuery* query) = 0;
    // Bit k of word k / 32 set = gate k open; null forgets the states (all open).
    virtual void SetGateStates(OcclusionQuery& query, const uint32_t* states) = 0;

    // Built in kOcclusionBufferStorageSize bytes of the caller's; nothing to destroy.
    virtual OcclusionBuffer* CreateBuffer(void* storage) = 0;
    // Null detaches the buffer.
    virtual void AttachBuffer(OcclusionQuery& query, OcclusionBuffer* buffer) = 0;
    // Lists the visible object indices; true when the list is already culled to the frustum.
    virtual bool QueryVisibility(OcclusionQuery& query, uint32_t mode, OcclusionIndexList& out,
                                 const OcclusionCamera& camera) = 0;
    // The box against the buffer that the last query filled.
    virtual bool IsBoxVisible(const OcclusionBuffer& buffer, const Vector3f& min, const Vector3f& max) const = 0;
};

// The kit the scene uses; the shipping one rejects all data, so levels cull by frustum only.
OcclusionKit& GetOcclusionKit();
// Null installs the shipping kit again.
void SetOcclusionKit(OcclusionKit* kit);
