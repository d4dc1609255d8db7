/*
 * Registers the class as a Behaviour and implements its serialization.
 */
#include "Runtime/Camera/HaloLayer.h"

IMPLEMENT_OBJECT_SERIALIZE(HaloLayer)

void HaloLayer::RegisterClass() { RegisterClassOf<HaloLayer>(Behaviour::GetClassIDStatic(), "HaloLayer", false); }
