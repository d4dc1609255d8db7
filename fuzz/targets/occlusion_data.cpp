// Occlusion data of a level as the test occlusion kit reads it, then one visibility query
// over whatever it accepted.

#include "Runtime/Camera/Occlusion/TestOcclusionKit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Loads the input through the kit and ends there if it is refused; otherwise the counts the loaded
// data reports size the buffers for a single query from one fixed camera.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TestOcclusionKit kit;
    OcclusionData* occlusion = kit.LoadOcclusionData(data, size);
    if (occlusion == nullptr) return 0;
    std::vector<char> storage(kOcclusionQueryStorageSize);
    OcclusionQuery* query = kit.CreateQuery(storage.data(), *occlusion);
    const int gates = kit.GetGateCount(*occlusion);
    std::vector<uint32_t> states(OcclusionGateStateSize(gates) / 4, 0x55555555u);
    kit.SetGateStates(*query, states.data());
    std::vector<int> indices(static_cast<size_t>(kit.GetObjectCount(*occlusion)));
    OcclusionIndexList list;
    // The list only borrows the vector's memory, and its capacity is the object count, one slot
    // for each object.
    list.indices = indices.data();
    list.capacity = static_cast<int>(indices.size());
    OcclusionCamera camera;
    camera.worldToClip.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    kit.QueryVisibility(*query, 1, list, camera);
    // The query was created from the occlusion data, so it is destroyed first.
    kit.DestroyQuery(query);
    kit.DestroyOcclusionData(occlusion);
    return 0;
}
