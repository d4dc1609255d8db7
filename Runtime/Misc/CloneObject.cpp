/*
 * Copies an object, or a game object with its components and subtree, in two phases that share one
 * remap table. First, bare copies are created and each source id is paired with its copy's id;
 * then each pair's data is serialized out of the source, read into the copy, and its references
 * are redirected through the table. Waking is a separate last step, so a caller can still adjust
 * the copies before they come alive. CloneObject and InstantiateObject run all of it with a table
 * of their own, while InstantiateObjectNoWake leaves the waking to its caller.
 */
#include "Runtime/Misc/CloneObject.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include <algorithm>

namespace {

// Only a starting capacity that saves reallocations for small hierarchies; the table may grow past
// it.
const size_t kReservedPairs = 64;
const int kMonoBehaviourClassID = 114;
const int kRigidbodyClassID = 54;
const int kTerrainDataClassID = 156;

bool SourceLess(const RemapPair& pair, InstanceID source) { return pair.first < source; }

Object* Produce(int classID) { return Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault); }

Transform* TransformOf(GameObject& gameObject) {
    return static_cast<Transform*>(gameObject.FindComponentDerivedFrom(Transform::GetClassIDStatic()));
}

// Builds the skeleton only: objects, component slots and parent links, with every pair recorded in
// the table. Field data follows in CopyData. It recurses once per level of the hierarchy.
GameObject* CopyGameObjectHierarchy(GameObject& source, TempRemapTable& table) {
    GameObject* copy = static_cast<GameObject*>(Produce(GameObject::GetClassIDStatic()));
    InsertRemap(table, source.GetInstanceID(), copy->GetInstanceID());
    GameObject::Container& components = copy->GetComponentContainer();
    components.resize(source.GetComponentCount());
    for (int i = 0; i < source.GetComponentCount(); ++i) {
        int classID = source.GetComponentClassIDAtIndex(i);
        Component* original = source.GetComponentAtIndex(i);
        Component* component = static_cast<Component*>(Produce(classID));
        // Slot i mirrors the source's slot i. The class id is stored even when no component could
        // be produced, so the indices stay aligned.
        components[i].first = classID;
        components[i].second.SetObject(component);
        if (component && original) {
            component->SetGameObjectInternal(copy);
            InsertRemap(table, original->GetInstanceID(), component->GetInstanceID());
        }
    }
    Transform* sourceTransform = TransformOf(source);
    Transform* copyTransform = TransformOf(*copy);
    // Without a transform on both sides there are no children to walk, so the copy ends with its
    // components.
    if (!sourceTransform || !copyTransform) {
        return copy;
    }
    Transform::TransformComList& children = copyTransform->GetChildrenInternal();
    for (int i = 0; i < sourceTransform->GetChildCount(); ++i) {
        Transform* child = sourceTransform->GetChild(i);
        if (!child || !child->GetGameObjectPtr()) {
            continue;
        }
        Transform* copiedChild = TransformOf(*CopyGameObjectHierarchy(child->GetGameObject(), table));
        if (copiedChild) {
            // The link is made at both ends: the parent on the child here, and the child in the
            // parent's list below.
            copiedChild->SetParentInternal(copyTransform);
            CachedObjectRef<Transform> entry;
            entry.SetObject(copiedChild);
            children.push_back(entry);
        }
    }
    return copy;
}

// Moves one object's data through memory: written from the source, read into the copy, then
// remapped. The table must already hold the whole set, because a reference to an object not yet in
// it would keep pointing at the source.
void CopyData(Object& source, Object& copy, BlockMemoryCacheWriter& blocks, const TempRemapTable& table) {
    StreamWriteTransfer writer(kCloningObject);
    writer.GetCachedWriter().InitWrite(blocks);
    source.VirtualRedirectTransfer(writer);
    writer.GetCachedWriter().CompleteWriting();

    size_t size = blocks.GetFileLength();
    MemoryCacherReadBlocks reader(blocks.GetBlocks(), size, BlockMemoryCacheWriter::kBlockSize);
    StreamReadTransfer read(kCloningObject);
    read.GetCachedReader().InitRead(reader, 0, size);
    copy.VirtualRedirectTransfer(read);
    read.GetCachedReader().End();

    if (GameObject* gameObject = DynamicCastToGameObject(&copy)) {
        // Comes after the read, so the copied data can't undo it. It applies to each copied game
        // object, children included, whatever the source's flag was.
        gameObject->SetActiveFlag(true);
    }
    // After the read the copy's references still carry source ids. With the pair 10 to 50 in the
    // table, a reference to 10 becomes 50, while a reference to 99, outside the set, stays 99.
    RemapFunctorTempRemapTable functor(table);
    ReferenceRemapTransfer remap(kCloningObject, true);
    remap.SetGenerateIDFunctor(&functor);
    copy.VirtualRedirectTransfer(remap);
}

// Assets first, then rigid bodies, scene objects, terrain data and script components.
int WakeBucket(Object& object) {
    // Scripts are components too, so this test must come before the general component test, or
    // they would land in bucket 2. The result is an index into the buckets of
    // WakeAndActivateCopies and must stay below its bucket count.
    if (object.IsDerivedFrom(kMonoBehaviourClassID)) return 4;
    if (object.IsDerivedFrom(kTerrainDataClassID)) return 3;
    if (object.IsDerivedFrom(kRigidbodyClassID)) return 1;
    if (object.IsDerivedFrom(GameObject::GetClassIDStatic()) || object.IsDerivedFrom(Component::GetClassIDStatic())) {
        return 2;
    }
    return 0;
}

Transform* TransformOfCopy(Object& copy) {
    if (GameObject* gameObject = DynamicCastToGameObject(&copy)) {
        return TransformOf(*gameObject);
    }
    Component* component = DynamicCastToComponent(&copy);
    return component && component->GetGameObjectPtr() ? TransformOf(component->GetGameObject()) : nullptr;
}

}  // namespace

// Keeps the table sorted for the binary search in FindRemap. Given 10 to 50 and 30 to 70, adding
// 20 to 60 lands between them; adding 10 to 99 changes nothing, as the first pair for a source
// wins.
void InsertRemap(TempRemapTable& table, InstanceID source, InstanceID copy) {
    TempRemapTable::iterator position = std::lower_bound(table.begin(), table.end(), source, SourceLess);
    if (position != table.end() && position->first == source) {
        return;
    }
    table.insert(position, RemapPair(source, copy));
}

InstanceID FindRemap(const TempRemapTable& table, InstanceID source) {
    TempRemapTable::const_iterator position = std::lower_bound(table.begin(), table.end(), source, SourceLess);
    return position != table.end() && position->first == source ? position->second : 0;
}

InstanceID RemapFunctorTempRemapTable::RemapInstanceID(InstanceID oldID, int metaFlags) {
    (void)metaFlags;
    InstanceID copy = FindRemap(m_Table, oldID);
    return copy != 0 ? copy : oldID;
}

GameObject* DynamicCastToGameObject(Object* object) {
    return object && object->IsDerivedFrom(GameObject::GetClassIDStatic()) ? static_cast<GameObject*>(object) : nullptr;
}

Component* DynamicCastToComponent(Object* object) {
    return object && object->IsDerivedFrom(Component::GetClassIDStatic()) ? static_cast<Component*>(object) : nullptr;
}

Component* DynamicCastToMonoBehaviour(Object* object) {
    return object && object->IsDerivedFrom(kMonoBehaviourClassID) ? static_cast<Component*>(object) : nullptr;
}

// Expects an empty table: pairs already in it would have their data copied again. Returns the
// counterpart of the source itself, so passing a component copies its whole game object but yields
// the copied component.
Object* CopyObjectSet(Object& source, TempRemapTable& table) {
    GameObject* root = DynamicCastToGameObject(&source);
    if (Component* component = DynamicCastToComponent(&source)) {
        root = component->GetGameObjectPtr();
    }
    if (root) {
        // A component without a game object leaves root null and is copied alone, like an asset.
        CopyGameObjectHierarchy(*root, table);
    } else if (Object* copy = Produce(source.GetClassID())) {
        InsertRemap(table, source.GetInstanceID(), copy->GetInstanceID());
    }
    BlockMemoryCacheWriter blocks(kMemIOTemp);
    // Starts only once the table is complete, since objects may refer to others that come later in
    // it.
    for (const RemapPair& pair : table) {
        Object* original = Object::LookupObjectById(pair.first);
        Object* copy = Object::LookupObjectById(pair.second);
        if (original && copy) {
            CopyData(*original, *copy, blocks, table);
        }
    }
    return Object::LookupObjectById(FindRemap(table, source.GetInstanceID()));
}

void WakeAndActivateCopies(const TempRemapTable& table) {
    const int kBucketCount = 5;
    std::vector<Object*> buckets[kBucketCount];
    for (const RemapPair& pair : table) {
        Object* copy = Object::LookupObjectById(pair.second);
        if (!copy) {
            continue;
        }
        copy->SetHideFlags(0);
        buckets[WakeBucket(*copy)].push_back(copy);
    }
    // Sorting comes before any waking. If sources 10, 12 and 14 are a game object, a script and a
    // rigid body, the copies wake in the order 14, 10, 12; within a bucket the order is by source
    // id.
    for (std::vector<Object*>& bucket : buckets) {
        for (Object* copy : bucket) {
            copy->WakeAfterLoad(4);
        }
    }
}

namespace {

Object* CopyAndRename(Object& source, TempRemapTable& table) {
    table.reserve(kReservedPairs);
    Object* copy = CopyObjectSet(source, table);
    if (copy) {
        // Only the returned object is renamed, so "Crate" gives "Crate(Clone)" while its children
        // keep their names.
        copy->SetName((std::string(copy->GetName()) + "(Clone)").c_str());
    }
    return copy;
}

}  // namespace

// The pose is set before waking, so the copies wake where they belong. The caller must then pass
// the same table to WakeAndActivateCopies. A copy without a transform ignores the pose.
Object* InstantiateObjectNoWake(Object& source, const Vector3f& position, const Quaternionf& rotation,
                                TempRemapTable& table) {
    Object* copy = CopyAndRename(source, table);
    if (Transform* transform = copy ? TransformOfCopy(*copy) : nullptr) {
        transform->SetPosition(position);
        transform->SetRotationSafe(rotation);
    }
    return copy;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation) {
    TempRemapTable table;
    Object* copy = InstantiateObjectNoWake(source, position, rotation, table);
    WakeAndActivateCopies(table);
    return copy;
}

Object* CloneObject(Object& source) {
    TempRemapTable table;
    Object* copy = CopyAndRename(source, table);
    WakeAndActivateCopies(table);
    return copy;
}
