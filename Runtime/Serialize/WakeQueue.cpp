/*
 * Sorts objects into buckets by class and later walks the buckets in enum order, so the order of
 * the enum decides who wakes first. Entries hold ids, which are resolved anew in every pass.
 * Nothing may be added while a pass runs, because growing a bucket invalidates the iteration.
 * Waking does not empty the queue.
 */
#include "Runtime/Serialize/WakeQueue.h"

#include "Runtime/BaseClasses/PPtr.h"

#include <algorithm>

namespace {

const int kGameObjectClassID = 1;
const int kComponentClassID = 2;
const int kRigidbodyClassID = 54;
const int kScriptComponentClassID = 114;
const int kTerrainDataClassID = 156;

// An object no longer found in memory is requested again by its id; callers skip the entry if that
// yields null too.
Object* ObjectOf(const WakeQueue::Entry& entry) {
    Object* object = Object::LookupObjectById(entry.instanceID);
    return object != nullptr ? object : LoadObjectByInstanceID(entry.instanceID);
}

}  // namespace

WakeQueue::Bucket WakeQueue::BucketOf(int classID) {
    // The exact ids come before the derived-from test, which would otherwise claim any of them
    // that are components for kSceneObjects.
    if (classID == kScriptComponentClassID) return kScriptComponents;
    if (classID == kTerrainDataClassID) return kTerrainData;
    if (classID == kRigidbodyClassID) return kRigidbodies;
    if (classID == kGameObjectClassID || Object::IsClassDerivedFrom(classID, kComponentClassID)) return kSceneObjects;
    return kAssets;
}

void WakeQueue::Reserve(size_t count) {
    // The split is not known yet, so each bucket gets room for all: a count of 100 reserves five
    // times 100.
    for (std::vector<Entry>& bucket : m_Buckets) bucket.reserve(count);
}

void WakeQueue::Add(Object* object) {
    // Null is queued as id 0 and class 0 and counts in Size().
    Entry entry = {object != nullptr ? object->GetInstanceID() : 0, object != nullptr ? object->GetClassID() : 0};
    m_Buckets[BucketOf(entry.classID)].push_back(entry);
}

void WakeQueue::SortByInstanceID() {
    for (std::vector<Entry>& bucket : m_Buckets) {
        std::sort(bucket.begin(), bucket.end(),
                  [](const Entry& a, const Entry& b) { return a.instanceID < b.instanceID; });
    }
}

void WakeQueue::WakeSorted(int mode) {
    // Sorts inside each bucket only, so the order of the buckets holds.
    SortByInstanceID();
    Wake(mode);
}

void WakeQueue::Wake(int mode) {
    for (const std::vector<Entry>& bucket : m_Buckets) {
        for (const Entry& entry : bucket) {
            if (Object* object = ObjectOf(entry)) {
                CallWakeAfterLoad(*object, mode);
            }
        }
    }
}

void WakeQueue::CheckConsistency() {
    // A check may wake what it repairs (a component given back to its game object), and that
    // wake may walk links of objects checked later.
    for (const std::vector<Entry>& bucket : m_Buckets) {
        for (const Entry& entry : bucket) {
            if (Object* object = ObjectOf(entry)) {
                object->BreakCyclesAfterLoad();
            }
        }
    }
    for (const std::vector<Entry>& bucket : m_Buckets) {
        for (const Entry& entry : bucket) {
            if (Object* object = ObjectOf(entry)) {
                object->CheckConsistency();
            }
        }
    }
}

size_t WakeQueue::Size() const {
    size_t size = 0;
    for (const std::vector<Entry>& bucket : m_Buckets) size += bucket.size();
    return size;
}

void CallWakeAfterLoad(Object& object, int mode) { object.WakeAfterLoad(mode); }
