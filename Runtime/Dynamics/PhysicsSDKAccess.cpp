/*
 * Holds one process-wide SDK pointer, atomic so threads can read and replace it.
 */
#include "Runtime/Dynamics/PhysicsSDKAccess.h"

#include <atomic>

namespace {
std::atomic<NxPhysicsSDK*> gPhysicsSDK{nullptr};
}

NxPhysicsSDK* GetPhysicsSDK() { return gPhysicsSDK.load(); }

void SetPhysicsSDK(NxPhysicsSDK* sdk) { gPhysicsSDK.store(sdk); }
