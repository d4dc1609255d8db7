#include "Runtime/Terrain/PrototypeMeshLookup.h"

namespace {
PrototypeMeshLookup gLookup = nullptr;
}

void SetPrototypeMeshLookup(PrototypeMeshLookup lookup) { gLookup = lookup; }

Mesh* FindPrototypeMesh(GameObject& gameObject) { return gLookup ? gLookup(gameObject) : nullptr; }
