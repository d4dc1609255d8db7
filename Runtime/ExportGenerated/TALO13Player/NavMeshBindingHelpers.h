#pragma once

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshPath.h"

// The scene's navigation mesh, null when the level has none.
const NavMesh* SceneNavMesh();
// The native path behind a managed NavMeshPath; a null path raises "(null)", a destroyed one
// the empty NullReferenceException.
NavMeshPath& NativePathOrRaise(MonoObject* path);
