// A stored mesh, plain or compressed. The first byte picks the byte order (bit 0) and the
// reader (bit 1: the tolerant reader over the current layout). The read mesh is woken, its
// triangles and collision geometry taken and it is written back compressed.

#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadSwapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include "StoredObjectFuzzing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    StoredObjectFuzzing::StartObjectModelOnce();
    Mesh* mesh = static_cast<Mesh*>(
        Object::CreateByClassID(Mesh::GetClassIDStatic(), 2, kMemBaseObject, kCreateObjectDefault));
    dynamic_array<uint8_t> bytes;
    bytes.assign(data + 1, data + size);
    const int options = (data[0] & 1) != 0 ? kSwapEndianness : 0;
    if ((data[0] & 2) != 0) {
        StoredObjectFuzzing::ReadTolerantly(*mesh, bytes, options);
    } else if (options != 0) {
        StoredObjectFuzzing::Read<StreamReadSwapTransfer>(*mesh, bytes, options);
    } else {
        StoredObjectFuzzing::Read<StreamReadTransfer>(*mesh, bytes, 0);
    }
    mesh->WakeAfterLoad(0);
    dynamic_array<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    mesh->GetSkinForBoneCount(2);
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> welded;
    dynamic_array<int> remap;
    CollisionMeshData::ExtractCollisionData(*mesh, positions, welded, remap);
    mesh->SetMeshCompression(1);
    dynamic_array<uint8_t> written;
    MemoryCacheWriter sink(written);
    StreamWriteTransfer writer(0);
    writer.GetCachedWriter().InitWrite(sink);
    mesh->VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();
    DeleteObjectNow(mesh);
    return 0;
}
