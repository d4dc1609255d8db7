// The player program over a physics kit that cannot make its SDK, as a machine without the
// kit's runtime would be: start-up has to end with the kit's fatal report.
#include "External/physicskit/NxPhysicsKit.h"
#include "PlatformDependent/TALO13Player/PlayerEntry.h"

namespace {

NxPhysicsSDK* CreateNoPhysicsSDK(NxU32, NxUserAllocator*, NxUserOutputStream*, const NxPhysicsSDKDesc&,
                                 NxSDKCreateError* errorCode) {
    if (errorCode != nullptr) *errorCode = NXCE_PHYSX_NOT_FOUND;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    static NxPhysicsKit kit = NxBulletPhysicsKit();
    kit.createPhysicsSDK = CreateNoPhysicsSDK;
    NxSelectPhysicsKit(&kit);
    return PlayerMain(argc, argv);
}
