/*
 * Times one pass of the behaviour manager and one of the delayed call manager, each with a
 * thousand entries to run. Both benchmarks build the scene model and their objects before the
 * timed loop and destroy them after it, so that the loop holds nothing but Update, and report 1000
 * items for each iteration.
 */
#include <benchmark/benchmark.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tests/SceneTestSupport.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"

namespace {

class CountingBehaviour : public Behaviour {
public:
    CountingBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, order); }
    void RemoveFromManager() override { GetBehaviourManager().RemoveBehaviour(m_Node); }
    void Update() override { ++calls; }

    int order = 0;
    int calls = 0;

private:
    BehaviourListNode m_Node;
};

// One Update pass over a thousand behaviours in ten buckets.
void BM_BehaviourPass(benchmark::State& state) {
    StartSceneModel();
    GameObject* gameObject = MakeGameObject("Busy");
    for (int i = 0; i < 1000; ++i) {
        CountingBehaviour* behaviour = CreateObjectAtRuntime<CountingBehaviour>(4);
        // Gives orders 0 to 9 with a hundred behaviours each. AddToManager reads the order on
        // registration, so it is set before the component is added.
        behaviour->order = i % 10;
        gameObject->AddComponentInternal(behaviour);
    }
    for (auto _ : state) {
        GetBehaviourManager().Update();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    DestroyObjectWithChecks(gameObject);
}
BENCHMARK(BM_BehaviourPass);

// Schedules with the same arguments as the first round: no delay, no repeat, mode 2. Each run thus
// leaves one successor, which carries the running pass's time stamp and waits for the next Update,
// so the load stays at a thousand.
void Reschedule(Object* object, void*) {
    GetDelayedCallManager().CallDelayed(Reschedule, object, 0.0f, nullptr, 0.0f, nullptr, 2);
}

// A pass in which every one of a thousand due calls runs and schedules itself again.
void BM_DelayedCallPass(benchmark::State& state) {
    StartSceneModel();
    TimeManager* time = CreateObjectAtRuntime<TimeManager>(4);
    SetManagerInContext(kTimeManager, time);
    DelayedCallManager* calls = CreateObjectAtRuntime<DelayedCallManager>(4);
    SetManagerInContext(kDelayedCallManager, calls);
    GameObject* owner = MakeGameObject("Owner");
    for (int i = 0; i < 1000; ++i) calls->CallDelayed(Reschedule, owner, 0.0f, nullptr, 0.0f, nullptr, 2);
    for (auto _ : state) {
        calls->Update(2);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    DeleteObjectNow(calls);
    DeleteObjectNow(time);
    DestroyObjectWithChecks(owner);
}
BENCHMARK(BM_DelayedCallPass);

}  // namespace
