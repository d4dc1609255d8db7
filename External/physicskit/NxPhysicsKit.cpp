/*
 * Forwards the free kit functions to whichever kit is selected at the moment of the call. The
 * selection is one process-wide pointer, so it should not change between creating objects and
 * using them, or between opening and closing the cooking.
 */
#include "External/physicskit/NxPhysicsKit.h"

#include <atomic>

namespace {
// Null stands for the Bullet kit. The pointer is not owned, so a selected kit must outlive its
// selection.
std::atomic<const NxPhysicsKit*> gSelectedKit{nullptr};
}

void NxSelectPhysicsKit(const NxPhysicsKit* kit) { gSelectedKit.store(kit); }

const NxPhysicsKit& NxSelectedPhysicsKit() {
    // Loaded once, so the null test and the dereference see the same pointer even if another
    // thread selects a kit in between.
    const NxPhysicsKit* kit = gSelectedKit.load();
    return kit ? *kit : NxBulletPhysicsKit();
}

NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
                                 const NxPhysicsSDKDesc& desc, NxSDKCreateError* errorCode) {
    return NxSelectedPhysicsKit().createPhysicsSDK(sdkVersion, allocator, outputStream, desc, errorCode);
}

bool NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* outputStream) {
    return NxSelectedPhysicsKit().initCooking(allocator, outputStream);
}

void NxCloseCooking() { NxSelectedPhysicsKit().closeCooking(); }

bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) {
    return NxSelectedPhysicsKit().cookTriangleMesh(desc, stream);
}

bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) {
    return NxSelectedPhysicsKit().cookConvexMesh(desc, stream);
}
