#pragma once

#include "External/physicskit/NxMeshes.h"

// Cooking writes meshes in the kit's own stream form; NxPhysicsSDK reads them back.
bool NxInitCooking(NxUserAllocator* allocator = nullptr, NxUserOutputStream* outputStream = nullptr);
void NxCloseCooking();
bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream);
bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream);
