#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/Graphics/Transform.h"

#include <vector>

namespace {

// A chain of game objects, each turned and moved a little against its parent.
std::vector<GameObject*> MakeChain(int length) {
    StartSceneModel();
    std::vector<GameObject*> chain;
    for (int i = 0; i < length; ++i) {
        GameObject* gameObject = MakeGameObject("Link");
        if (!chain.empty()) TransformOf(*gameObject).SetParent(&TransformOf(*chain.back()));
        TransformOf(*gameObject).SetLocalTRS(Vector3f(1, 0, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.05f),
                                              Vector3f(1, 1, 1));
        chain.push_back(gameObject);
    }
    return chain;
}

// The whole chain's matrices are rebuilt top-down after a change at the root.
void BM_LocalToWorldAfterRootChange(benchmark::State& state) {
    std::vector<GameObject*> chain = MakeChain(static_cast<int>(state.range(0)));
    Transform& root = TransformOf(*chain.front());
    Transform& leaf = TransformOf(*chain.back());
    Matrix4x4f matrix;
    float x = 0.0f;
    for (auto _ : state) {
        root.SetLocalPosition(Vector3f(x += 0.001f, 0, 0));
        benchmark::DoNotOptimize(leaf.GetLocalToWorldMatrix(matrix));
    }
    DestroyObjectWithChecks(chain.front());
}
BENCHMARK(BM_LocalToWorldAfterRootChange)->Arg(8)->Arg(64);

// A cached matrix is a copy.
void BM_LocalToWorldCached(benchmark::State& state) {
    std::vector<GameObject*> chain = MakeChain(64);
    Transform& leaf = TransformOf(*chain.back());
    Matrix4x4f matrix;
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf.GetLocalToWorldMatrix(matrix));
    }
    DestroyObjectWithChecks(chain.front());
}
BENCHMARK(BM_LocalToWorldCached);

// The uncached walk up the chain, for comparison.
void BM_WorldPositionWalk(benchmark::State& state) {
    std::vector<GameObject*> chain = MakeChain(64);
    Transform& leaf = TransformOf(*chain.back());
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf.GetPosition());
    }
    DestroyObjectWithChecks(chain.front());
}
BENCHMARK(BM_WorldPositionWalk);

}  // namespace
