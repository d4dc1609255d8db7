#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoIncludes.h"

#include <cstdint>

// The managed records that scripts hand to the mesh combiners, as they lie in a managed
// array: object fields are wrapper references, in the managed layout of this platform.

// An element of Mesh.CombineMeshes.
struct ScriptingCombineInstance {
    MonoObject* mesh;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};

// An element of StaticBatchingUtility.InternalCombineVertices.
struct ScriptingMeshInstance {
    MonoObject* mesh;
    MonoObject* renderer;
    Matrix4x4f transform;
    Vector4f lightmapTilingOffset;
};

// An element of StaticBatchingUtility.InternalCombineIndices.
struct ScriptingSubMeshInstance {
    MonoObject* mesh;
    int32_t vertexOffset;
    MonoObject* gameObject;
    int32_t subMeshIndex;
    MonoBoolean flip;
};
