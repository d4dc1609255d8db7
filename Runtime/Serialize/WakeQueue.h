#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

#include <cstddef>
#include <vector>

// Objects of one load or clone, woken only once all of them exist: assets first, then rigid
// bodies, scene objects, terrain data and script components last.
class WakeQueue {
public:
    enum Bucket { kAssets, kRigidbodies, kSceneObjects, kTerrainData, kScriptComponents, kBucketCount };

    struct Entry {
        InstanceID instanceID;
        int classID;
    };

    void Reserve(size_t count);
    void Add(Object* object);
    // Each bucket by ascending instance id: objects from files then wake in stored order.
    void WakeSorted(int mode);
    void SortByInstanceID();
    void Wake(int mode);
    // Checks every queued object that can be had.
    void CheckConsistency();

    static Bucket BucketOf(int classID);
    const std::vector<Entry>& GetBucket(Bucket bucket) const { return m_Buckets[bucket]; }
    size_t Size() const;

private:
    std::vector<Entry> m_Buckets[kBucketCount];
};

void CallWakeAfterLoad(Object& object, int mode);
