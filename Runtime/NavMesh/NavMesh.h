#pragma once

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Navigation/NavMeshSwapEndian.h"
#include "Runtime/Navigation/NavQueryFilter.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <cstdint>
#include <vector>

class NavMeshPath;
class NavQuery;
class TiledNavMesh;

// A terrain of the scene whose height field refines heights on the walkable surface.
struct HeightmapData {
    Vector3f position;  // the terrain's corner with the smallest x and z
    PPtr<TerrainData> terrainData;

    static const char* GetTypeString() { return "HeightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        transfer.Transfer(position, "position");
        transfer.Transfer(terrainData, "terrainData");
    }
};

// What a ray, a sample or an edge search found; laid out as scripts see it.
struct NavMeshHit {
    Vector3f position;
    Vector3f normal;
    float distance = 0.0f;
    uint32_t mask = 0;
    int32_t hit = 0;
};
static_assert(sizeof(NavMeshHit) == 36, "script-side hit record");

// The scene's baked navigation data: the tile-set blob, kept in this machine's byte order,
// and the terrains under it. Woken, it builds the run-time mesh and its query.
class NavMesh : public NamedObject {
public:
    NavMesh(MemoryLabel label, ObjectCreationMode mode);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 194; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void WakeAfterLoad(int mode) override;

    void CreateRuntimeMesh();
    void DestroyRuntimeMesh();

    int CalculatePath(const Vector3f& source, const Vector3f& target, NavQueryFilter filter, NavMeshPath* path) const;
    bool Raycast(const Vector3f& source, const Vector3f& target, NavMeshHit* hit, NavQueryFilter filter) const;
    bool SamplePosition(const Vector3f& source, NavMeshHit* hit, NavQueryFilter filter, float maxDistance) const;
    bool FindClosestEdge(const Vector3f& source, NavMeshHit* hit, NavQueryFilter filter) const;

    TiledNavMesh* GetNavMesh() const { return m_Mesh; }
    NavQuery* GetNavMeshQuery() const { return m_Query; }
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }

    dynamic_array<uint8_t>& GetMeshData() { return m_MeshData; }
    const dynamic_array<uint8_t>& GetMeshData() const { return m_MeshData; }
    std::vector<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }
    const std::vector<HeightmapData>& GetHeightmaps() const { return m_Heightmaps; }

private:
    Vector3f m_QueryExtents;
    dynamic_array<uint8_t> m_MeshData;
    std::vector<HeightmapData> m_Heightmaps;
    TiledNavMesh* m_Mesh = nullptr;
    NavQuery* m_Query = nullptr;
};

template <class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    const bool swap = (transfer.GetFlags() & kSwapEndianness) != 0;
    if (transfer.IsWriting() && swap && !m_MeshData.empty()) {
        // The blob in memory stays in this machine's order; only the written copy is turned.
        dynamic_array<uint8_t> copy(m_MeshData);
        if (!dtNavMeshSetSwapEndian(&copy[0], copy.size())) ErrorString("!dtNavMeshSetSwapEndian (&copy[0], copy.size ())");
        transfer.Transfer(copy, "m_MeshData");
    } else {
        transfer.Transfer(m_MeshData, "m_MeshData");
    }
    if (transfer.IsReading() && swap && !m_MeshData.empty()) {
        if (!dtNavMeshSetSwapEndianToNative(&m_MeshData[0], m_MeshData.size())) {
            ErrorString("!dtNavMeshSetSwapEndian (&data[0], data.size ())");
        }
    }
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}
