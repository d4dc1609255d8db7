#pragma once

class NxPhysicsSDK;

// The physics kit's SDK object of the running player, null before physics starts; the
// physics manager sets it, tests set a recording SDK.
NxPhysicsSDK* GetPhysicsSDK();
void SetPhysicsSDK(NxPhysicsSDK* sdk);
