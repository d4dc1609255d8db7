/*
 * Measures what the script binding layer costs, by timing pairs of ways to do the same work:
 * cached pointer against id lookup, two string conversions, script against native raycasts, and
 * strided against contiguous array copies. The benchmarks share one managed runtime, started by
 * the first that needs it, and skip themselves with an error if it did not start. Each takes its
 * own clock readings inside the loop and reports the two averages and their ratio as counters,
 * because the library's own time covers both halves together.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/ExportGenerated/TALO13Player/GraphicsBindingHelpers.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Filters/Mesh/LodMesh.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/FileUtilities.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

// With a million round trips per pass, a result in milliseconds reads directly as nanoseconds per
// round trip: 300 ms / 1,000,000 = 300 ns.
const int kRoundTrips = 1000000;
const int kRaycasts = 100000;

// The runtime with the engine assembly and the binding test scripts, once.
MonoClass* BindingScriptsClass() {
    // The lambda runs once, at the first call, and its result is kept even when it is null, so a
    // failed start is not tried again and each later benchmark skips as well.
    static MonoClass* scripts = [] {
        StartSceneModel();
        std::string data = ORVEX_BINDING_BENCH_DATA;
        SetCurrentDirectory(data);
        static const char* argv[] = {"OrvexPlayer"};
        if (!InitializeManagedRuntime({data + "/Managed", "/usr/lib/mono/4.5"}, data + "/Managed/", 1, argv)) {
            return static_cast<MonoClass*>(nullptr);
        }
        MonoManager* manager = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
        // The manager is registered in the context before the assemblies load; the raycast
        // benchmark later reaches it again through GetMonoManager.
        SetManagerInContext(kMonoManager, manager);
        manager->SetAssemblyNames({"OrvexEngine.dll", "", "Assembly-CSharp.dll"});
        if (manager->ReloadAssembly(manager->SelectAssemblies()) != MonoManager::kReloadSucceeded) {
            return static_cast<MonoClass*>(nullptr);
        }
        InstallScriptingHandleFunctions();
        return manager->FindClass("BindingScripts", "");
    }();
    return scripts;
}

double SecondsOf(MonoMethod* method, MonoObject* transform) {
    int count = kRoundTrips;
    // mono_runtime_invoke takes reference arguments as the object pointer itself and value types
    // as a pointer to the value, hence transform beside &count. The null target means that the
    // method is static. One invoke covers the whole loop of round trips, so the cost of the invoke
    // itself hardly shows.
    void* arguments[] = {transform, &count};
    auto start = std::chrono::steady_clock::now();
    mono_runtime_invoke(method, nullptr, arguments, nullptr);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 10^6 reads and writes of a transform's position from a script, through the wrapper's
// cached pointer and with the pointer cleared before every call, so that each resolves its
// instance id through the live-object map.
void BM_TransformPositionCachedPointerAgainstIdMap(benchmark::State& state) {
    MonoClass* scripts = BindingScriptsClass();
    if (scripts == nullptr) {
        state.SkipWithError("the managed runtime did not start");
        return;
    }
    GameObject* gameObject = MakeGameObject("bench");
    MonoObject* transform = GetScriptingObject(gameObject->FindComponentOfExactClass(Transform::GetClassIDStatic()));
    // The handle pins the wrapper. The raw pointer is held in native code across many managed
    // calls, and a collection could otherwise move or free the object.
    uint32_t handle = mono_gchandle_new(transform, true);
    MonoMethod* cached = mono_class_get_method_from_name(scripts, "PositionRoundTrips", 2);
    MonoMethod* byID = mono_class_get_method_from_name(scripts, "PositionRoundTripsByID", 2);
    double cachedSeconds = 0.0;
    double idSeconds = 0.0;
    // A first pass of each compiles the scripts and warms the caches before anything counts.
    SecondsOf(cached, transform);
    SecondsOf(byID, transform);
    for (auto _ : state) {
        // Both variants run in each iteration, so a slow phase of the machine falls on both sums
        // and disturbs their ratio less.
        idSeconds += SecondsOf(byID, transform);
        cachedSeconds += SecondsOf(cached, transform);
    }
    // Average per pass: three iterations that add up to 0.9 s give 0.9 * 1000 / 3 = 300 ms.
    state.counters["cached_ms"] = cachedSeconds * 1000.0 / state.iterations();
    state.counters["id_map_ms"] = idSeconds * 1000.0 / state.iterations();
    state.counters["id_map_over_cached"] = idSeconds / cachedSeconds;
    mono_gchandle_free(handle);
    DestroyObjectWithChecks(gameObject);
}
// The iteration count is fixed because one iteration already contains two passes of a million
// round trips.
BENCHMARK(BM_TransformPositionCachedPointerAgainstIdMap)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10^6 conversions of a short ASCII managed string: the unit-by-unit copy against the
// runtime's UTF-8 conversion of the same text.
void BM_ShortAsciiStringAgainstUtf8Conversion(benchmark::State& state) {
    if (BindingScriptsClass() == nullptr) {
        state.SkipWithError("the managed runtime did not start");
        return;
    }
    MonoString* text = NewManagedString("OrvexEngine.Transform::INTERNAL_get_position");
    // Pinned for the same reason as any managed object whose raw pointer native code keeps: both
    // loops use text directly.
    uint32_t handle = mono_gchandle_new(reinterpret_cast<MonoObject*>(text), true);
    double shortSeconds = 0.0;
    double utf8Seconds = 0.0;
    size_t length = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRoundTrips; ++i) {
            std::string converted = ManagedStringToStdString(text);
            // Adding up the lengths and showing the data to DoNotOptimize keeps the compiler from
            // dropping conversions whose results nobody reads.
            length += converted.size();
            benchmark::DoNotOptimize(converted.data());
        }
        auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < kRoundTrips; ++i) {
            // The runtime returns a buffer of its own that must go back through mono_free. It is
            // copied into a std::string so that both loops end with the same kind of result; that
            // copy is part of the measured cost.
            char* utf8 = mono_string_to_utf8(text);
            std::string converted(utf8);
            mono_free(utf8);
            length += converted.size();
            benchmark::DoNotOptimize(converted.data());
        }
        auto end = std::chrono::steady_clock::now();
        shortSeconds += std::chrono::duration<double>(middle - start).count();
        utf8Seconds += std::chrono::duration<double>(end - middle).count();
    }
    benchmark::DoNotOptimize(length);
    state.counters["short_ascii_ms"] = shortSeconds * 1000.0 / state.iterations();
    state.counters["utf8_ms"] = utf8Seconds * 1000.0 / state.iterations();
    // Above 1 the short ASCII path is the faster one: 120 ms against 40 ms gives 3.
    state.counters["utf8_over_short_ascii"] = utf8Seconds / shortSeconds;
    mono_gchandle_free(handle);
}
BENCHMARK(BM_ShortAsciiStringAgainstUtf8Conversion)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10^5 raycasts that hit one box: from a script through Physics.Raycast, and made natively
// through the physics manager; the ratio is the binding's overhead per query.
void BM_ScriptRaycastAgainstNativeRaycast(benchmark::State& state) {
    if (BindingScriptsClass() == nullptr) {
        state.SkipWithError("the managed runtime did not start");
        return;
    }
    MonoClass* scripts = GetMonoManager().FindClass("PhysicsScripts", "");
    // The class and the method are looked up in one step with a single check after it, so a
    // missing class and a missing method lead to the same skip. This happens before the physics
    // manager exists, so the early return leaves nothing to undo.
    MonoMethod* raycasts = scripts ? mono_class_get_method_from_name(scripts, "RaycastCalls", 3) : nullptr;
    if (raycasts == nullptr) {
        state.SkipWithError("the physics test scripts are missing");
        return;
    }
    PhysicsManager::InitializeClass();
    auto* physics = static_cast<PhysicsManager*>(
        Object::CreateByClassID(PhysicsManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kPhysicsManager, physics);
    GameObject* target = MakeGameObject("target");
    // The box stands at z = 5 on the path of a ray that starts at the origin, points along +z and
    // is 100 long in the native call.
    static_cast<Transform*>(target->FindComponentOfExactClass(Transform::GetClassIDStatic()))
        ->SetPosition(Vector3f(0, 0, 5));
    AddComponent(*target, BoxCollider::GetClassIDStatic(), nullptr, nullptr);
    const int count = kRaycasts;
    Vector3f origin(0, 0, 0), direction(0, 0, 1);
    // Value types are passed as pointers to their storage, so these locals have to stay alive
    // through all the invokes.
    void* arguments[] = {const_cast<int*>(&count), &origin, &direction};
    double scriptSeconds = 0.0;
    double nativeSeconds = 0.0;
    int hits = 0;
    // An untimed first run, so that compiling the script method is not counted.
    mono_runtime_invoke(raycasts, nullptr, arguments, nullptr);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        mono_runtime_invoke(raycasts, nullptr, arguments, nullptr);
        auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < kRaycasts; ++i) {
            // The hit record is made anew for each query, so its construction is part of the
            // native time.
            RaycastHit hit;
            if (physics->Raycast(origin, direction, 100.0f, hit, -1)) ++hits;
        }
        auto end = std::chrono::steady_clock::now();
        scriptSeconds += std::chrono::duration<double>(middle - start).count();
        nativeSeconds += std::chrono::duration<double>(end - middle).count();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["script_ms"] = scriptSeconds * 1000.0 / state.iterations();
    state.counters["native_ms"] = nativeSeconds * 1000.0 / state.iterations();
    state.counters["script_over_native"] = scriptSeconds / nativeSeconds;
    // The target goes first, while the physics manager that its collider may depend on still
    // exists. Then the manager is deleted and its slot in the context cleared, so that later
    // benchmarks do not find a stale pointer.
    DestroyObjectWithChecks(target);
    DeleteObjectNow(physics);
    SetManagerInContext(kPhysicsManager, nullptr);
    PhysicsManager::CleanupClass();
}
BENCHMARK(BM_ScriptRaycastAgainstNativeRaycast)->Unit(benchmark::kMillisecond)->Iterations(3);

// Mesh.vertices of a 65,000-vertex mesh with normals and uv (an interleaved buffer): the
// element-by-element copy the getter makes against one contiguous copy of the same bytes.
void BM_MeshVerticesStridedAgainstContiguous(benchmark::State& state) {
    if (BindingScriptsClass() == nullptr) {
        state.SkipWithError("the managed runtime did not start");
        return;
    }
    const int count = 65000;
    Mesh* mesh = CreateObjectAtRuntime<Mesh>();
    std::vector<Vector3f> points(count, Vector3f(1, 2, 3));
    std::vector<Vector2f> uv(count, Vector2f(0.5f, 0.5f));
    mesh->SetVertices(points.data(), count);
    mesh->SetNormals(points.data(), count);
    mesh->SetUv(0, uv.data(), count);
    // Taken after all three channels are set, because adding a channel can change the layout that
    // this pointer and stride describe.
    StrideIterator<Vector3f> vertices = mesh->GetVertexBegin();
    std::vector<Vector3f> packed(count, Vector3f(1, 2, 3));
    MonoClass* vector3 = GetScriptingManager().GetCommonClasses().vector3;
    const int rounds = 100;
    double stridedSeconds = 0.0;
    double contiguousSeconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            // Both loops create a new managed array per round, so allocation is contained in both
            // times and the ratio understates the difference between the bare copies.
            benchmark::DoNotOptimize(CreateScriptingArrayStride(vertices.GetPointer(), count, sizeof(Vector3f),
                                                                vertices.GetStride(), vector3));
        }
        auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            benchmark::DoNotOptimize(CreateScriptingArray(packed.data(), count, sizeof(Vector3f), vector3));
        }
        auto end = std::chrono::steady_clock::now();
        stridedSeconds += std::chrono::duration<double>(middle - start).count();
        contiguousSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["stride"] = static_cast<double>(vertices.GetStride());
    // The divisor counts single copies: 100 rounds in 3 iterations make 300, so the figure is the
    // time of one getter call.
    state.counters["strided_ms"] = stridedSeconds * 1000.0 / (rounds * state.iterations());
    state.counters["contiguous_ms"] = contiguousSeconds * 1000.0 / (rounds * state.iterations());
    state.counters["strided_over_contiguous"] = stridedSeconds / contiguousSeconds;
    DestroyObjectWithChecks(mesh);
}
BENCHMARK(BM_MeshVerticesStridedAgainstContiguous)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
