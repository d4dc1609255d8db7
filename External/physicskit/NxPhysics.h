#pragma once

// The whole kit interface.
#include "External/physicskit/NxCooking.h"
#include "External/physicskit/NxPhysicsKit.h"
#include "External/physicskit/NxPhysicsSDK.h"
