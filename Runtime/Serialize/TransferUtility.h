#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <set>

// Adds the object's id and the ids of everything it owns, transitively.
void CollectOwnedObjects(Object& object, std::set<InstanceID>& collected);

// The object's serialized fields in the machine's byte order.
void WriteObjectToBytes(Object& object, dynamic_array<uint8_t>& bytes, int options);
void ReadObjectFromBytes(Object& object, const dynamic_array<uint8_t>& bytes, int options);

// The destination gets the source's serialized fields (references stay instance ids) and
// is woken as a copy. Both must share the serialized layout.
void CopyObjectData(Object& source, Object& destination);
