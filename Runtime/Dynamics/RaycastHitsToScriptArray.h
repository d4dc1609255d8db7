#pragma once

#include "Runtime/Dynamics/RaycastHit.h"

#include <mono/metadata/object.h>

#include <cstddef>

// A script array of the hits, each collider pointer replaced by the collider's scripting
// object; an empty array when the script struct's size is not the record's.
MonoArray* RaycastHitsToScriptArray(const RaycastHit* hits, size_t count);
