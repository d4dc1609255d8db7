// The object map's main-thread paths that every frame takes: a lookup by id (each resolved
// reference), and an object made at run time and destroyed again (a runtime id taken and
// given back). Figures are compared as ratios against another build, never asserted.
#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class MapBenchObject : public Object {
public:
    MapBenchObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    static int GetClassIDStatic() { return 230; }
    int GetClassID() const override { return GetClassIDStatic(); }
};

void RegisterMapBenchObject() {
    Object::RegisterClass(MapBenchObject::GetClassIDStatic(), 0, "MapBenchObject", sizeof(MapBenchObject),
                          ProduceObject<MapBenchObject>, false);
}

void StartMapBench() {
    StartObjectModel();
    static bool registered = false;
    if (!registered) {
        registered = true;
        Object::AddClassRegistration(MapBenchObject::GetClassIDStatic(), RegisterMapBenchObject, nullptr, nullptr);
        Object::RunClassRegistration();
    }
}

// A scene's worth of live objects, each looked up once per pass.
void BM_LookupLiveObjects(benchmark::State& state) {
    StartMapBench();
    std::vector<Object*> objects;
    std::vector<InstanceID> ids;
    for (int i = 0; i < 4096; ++i) {
        objects.push_back(CreateObjectAtRuntime<MapBenchObject>());
        ids.push_back(objects.back()->GetInstanceID());
    }
    for (auto _ : state) {
        for (InstanceID id : ids) benchmark::DoNotOptimize(Object::LookupObjectById(id));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
    for (Object* object : objects) DeleteObjectNow(object);
}
BENCHMARK(BM_LookupLiveObjects);

void BM_CreateAndDestroyRuntimeObject(benchmark::State& state) {
    StartMapBench();
    for (auto _ : state) {
        Object* object = CreateObjectAtRuntime<MapBenchObject>();
        benchmark::DoNotOptimize(object);
        DeleteObjectNow(object);
    }
}
BENCHMARK(BM_CreateAndDestroyRuntimeObject);

}  // namespace
