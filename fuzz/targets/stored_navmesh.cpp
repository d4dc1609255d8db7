// A stored NavMesh asset or navigation layer table. The first byte picks the byte order
// (bit 0), the reader (bit 1: the tolerant reader over the current layout) and the class
// (bit 2: the layer table). The asset is woken, which builds its mesh, then asked for a
// path with its corners, a ray, a sample and an edge; the table is asked for its costs.

#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshPath.h"
#include "Runtime/Navigation/TiledNavMesh.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"

#include "StoredObjectFuzzing.h"

#include <cstddef>
#include <cstdint>

namespace {

template <class T>
void ReadAs(T& object, const dynamic_array<uint8_t>& bytes, uint8_t selector) {
    const int options = (selector & 1) != 0 ? kSwapEndianness : 0;
    if ((selector & 2) != 0) {
        StoredObjectFuzzing::ReadTolerantly(object, bytes, options);
    } else if (options != 0) {
        StoredObjectFuzzing::Read<StreamReadSwapTransfer>(object, bytes, options);
    } else {
        StoredObjectFuzzing::Read<StreamReadTransfer>(object, bytes, 0);
    }
}

void Ask(NavMesh& navMesh) {
    const TiledNavMesh* mesh = navMesh.GetNavMesh();
    Vector3f a(1, 0, 1), b(9, 0, 9);
    if (mesh && mesh->GetMaxTiles() > 0 && mesh->GetTile(0)->header) {
        const NavMeshTileHeader* header = mesh->GetTile(0)->header;
        a = Vector3f(header->bmin[0], header->bmin[1], header->bmin[2]);
        b = Vector3f(header->bmax[0], header->bmax[1], header->bmax[2]);
    }
    NavQueryFilter filter;
    NavMeshPath path;
    if (navMesh.CalculatePath(a, b, filter, &path) > 0) {
        Vector3f corners[16];
        path.CalculateCorners(navMesh.GetNavMeshQuery(), corners, 16);
    }
    NavMeshHit hit;
    navMesh.Raycast(a, b, &hit, filter);
    navMesh.SamplePosition(b, &hit, filter, 2.0f);
    navMesh.FindClosestEdge(a, &hit, filter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    StoredObjectFuzzing::StartObjectModelOnce();
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    if ((data[0] & 4) != 0) {
        NavMeshLayers* layers = static_cast<NavMeshLayers*>(
            Object::CreateByClassID(NavMeshLayers::GetClassIDStatic(), 2, kMemBaseObject, kCreateObjectDefault));
        ReadAs(*layers, bytes, data[0]);
        for (int i = 0; i < NavMeshLayers::kLayerCount; ++i) layers->GetLayerCost(i);
        layers->GetNavMeshLayerFromName("Jump");
        DeleteObjectNow(layers);
        return 0;
    }
    NavMesh* navMesh = static_cast<NavMesh*>(
        Object::CreateByClassID(NavMesh::GetClassIDStatic(), 2, kMemBaseObject, kCreateObjectDefault));
    ReadAs(*navMesh, bytes, data[0]);
    navMesh->WakeAfterLoad(3);
    Ask(*navMesh);
    DeleteObjectNow(navMesh);
    return 0;
}
