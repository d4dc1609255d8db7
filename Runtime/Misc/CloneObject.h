#pragma once

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"

#include <utility>
#include <vector>

class Component;
class GameObject;

// Source instance id to copy instance id, sorted by source id with unique keys.
typedef std::pair<InstanceID, InstanceID> RemapPair;
typedef std::vector<RemapPair, stl_allocator<RemapPair, kMemSerializationTemp> > TempRemapTable;

void InsertRemap(TempRemapTable& table, InstanceID source, InstanceID copy);
// The copy's id, or 0 when the source is not in the table.
InstanceID FindRemap(const TempRemapTable& table, InstanceID source);

// Redirects references to copied objects to their copies; others pass unchanged.
class RemapFunctorTempRemapTable : public GenerateIDFunctor {
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    InstanceID RemapInstanceID(InstanceID oldID, int metaFlags) override;

private:
    const TempRemapTable& m_Table;
};

// Copies an object, or a game object with its components and its whole subtree, through
// the transfers; references inside the copied set are redirected to the copies.
Object* CloneObject(Object& source);
Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation);
Object* InstantiateObjectNoWake(Object& source, const Vector3f& position, const Quaternionf& rotation,
                                TempRemapTable& table);
Object* CopyObjectSet(Object& source, TempRemapTable& table);
void WakeAndActivateCopies(const TempRemapTable& table);

GameObject* DynamicCastToGameObject(Object* object);
Component* DynamicCastToComponent(Object* object);
Component* DynamicCastToMonoBehaviour(Object* object);
