#pragma once

#include "External/physicskit/NxCooking.h"
#include "External/physicskit/NxPhysicsSDK.h"

// The entry points of one kit implementation. The free kit functions forward to the
// selected kit: Bullet unless a test selects the recording kit.
struct NxPhysicsKit {
    NxPhysicsSDK* (*createPhysicsSDK)(NxU32 sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
                                      const NxPhysicsSDKDesc& desc, NxSDKCreateError* errorCode);
    bool (*initCooking)(NxUserAllocator* allocator, NxUserOutputStream* outputStream);
    void (*closeCooking)();
    bool (*cookTriangleMesh)(const NxTriangleMeshDesc& desc, NxStream& stream);
    bool (*cookConvexMesh)(const NxConvexMeshDesc& desc, NxStream& stream);
};

const NxPhysicsKit& NxBulletPhysicsKit();
// Null selects the Bullet kit again.
void NxSelectPhysicsKit(const NxPhysicsKit* kit);
const NxPhysicsKit& NxSelectedPhysicsKit();
