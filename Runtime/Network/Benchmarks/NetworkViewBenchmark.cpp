// One send interval of 100 transform views on a server with one client, on the in-memory
// kit: reliable delta with nothing changed, with every view moved, and unreliable (always
// the whole state). The ratios show what delta compression saves when objects stand still.
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Threads/Thread.h"

#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kViews = 100;

// Registration and class set-up work on process-wide state, so the static flag lets them run for
// the first session only; later benchmarks in the same process return at once.
void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
}

// Creates a manager whose peer lives on the shared in-memory network, so host is only an address
// inside that network and no real socket is opened.
NetworkManager* MakeManager(NetKit::MemoryNetwork& network, const char* host) {
    auto* manager = static_cast<NetworkManager*>(
        Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->SetPeer(network.CreatePeer(host));
    return manager;
}

// A connected server and client in one process, with kViews matching views on both sides. Both
// managers share the single kNetworkManager slot of the context, so the right one has to be put
// there before its code runs.
struct Session {
    NetKit::MemoryNetwork network;
    NetworkManager* server = nullptr;
    NetworkManager* client = nullptr;
    std::vector<Transform*> transforms;

    explicit Session(int mode) {
        StartOnce();
        server = MakeManager(network, "10.0.0.1");
        client = MakeManager(network, "10.0.0.2");
        Use(server).InitializeServer(2, 25000, false);
        Use(client).ConnectToSingleIP("10.0.0.1", 25000, 0);
        // The connection needs several exchanges, so both ends are pumped until the client reports
        // itself connected; the limit of 200 rounds keeps a failed connection from looping
        // forever.
        for (int frame = 0; frame < 200 && !client->IsClient(); ++frame) Pump();
        for (int i = 0; i < kViews; ++i) {
            // The server allocates the ID and both sides use it, which pairs each server view with
            // its counterpart on the client.
            NetworkViewID id = Use(server).AllocateViewID();
            transforms.push_back(AddView(server, id, mode));
            AddView(client, id, mode);
        }
        // The initial states go out first: what is measured are the updates.
        Send();
        Pump();
    }
    ~Session() {
        // Game objects go before the managers, each with its own manager in the context, since
        // destroying a view may need the manager it was made under. The lookup by ID skips objects
        // that are already gone.
        for (InstanceID id : objects) {
            if (Object* object = Object::LookupObjectById(id)) {
                SetManagerInContext(kNetworkManager, owners[object->GetInstanceID()]);
                DestroyObjectWithChecks(object);
            }
        }
        for (NetworkManager* manager : {server, client}) {
            SetManagerInContext(kNetworkManager, manager);
            DeleteObjectNow(manager);
        }
        // Clears the slot so that the next session does not find a deleted manager there.
        SetManagerInContext(kNetworkManager, nullptr);
    }

    static NetworkManager& Use(NetworkManager* manager) {
        SetManagerInContext(kNetworkManager, manager);
        return *manager;
    }
    // Builds the object under the given manager and records that manager as its owner for the
    // destructor. The Transform is attached before the view.
    Transform* AddView(NetworkManager* manager, const NetworkViewID& id, int mode) {
        Use(manager);
        GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
        ProduceAndAttachComponent(*gameObject, Transform::GetClassIDStatic(), nullptr, nullptr);
        gameObject->Activate();
        auto* view =
            static_cast<NetworkView*>(AddComponent(*gameObject, NetworkView::GetClassIDStatic(), nullptr, nullptr));
        view->SetStateSynchronization(mode);
        view->SetViewID(id);
        objects.push_back(gameObject->GetInstanceID());
        owners[gameObject->GetInstanceID()] = manager;
        return static_cast<Transform*>(gameObject->FindComponentOfExactClass(Transform::GetClassIDStatic()));
    }
    void Send() { Use(server).SendViewStates(); }
    // One round lets both ends handle what has arrived, then moves the network's time on by 10 so
    // that what they sent can be delivered in a later round.
    void Pump() {
        Use(server).NetworkUpdate();
        Use(client).NetworkUpdate();
        network.Step(10);
    }

    std::vector<InstanceID> objects;
    std::map<InstanceID, NetworkManager*> owners;
};

void RunInterval(benchmark::State& state, int mode, bool move) {
    Session session(mode);
    float offset = 0.0f;
    for (auto _ : state) {
        if (move) {
            // The offset grows by one per interval (1, 2, 3), so x differs from the last sent
            // state each time; a fixed position would count as unchanged from the second interval
            // on.
            offset += 1.0f;
            for (Transform* transform : session.transforms) transform->SetLocalPosition(Vector3f(offset, 0, 0));
        }
        session.Send();
        // Delivery and the client's work are kept out of the measured time, but they still have to
        // run so that messages do not pile up between intervals.
        state.PauseTiming();
        session.Pump();
        state.ResumeTiming();
    }
    // Counts views rather than intervals: 50 iterations report 5000 items.
    state.SetItemsProcessed(state.iterations() * kViews);
}

void BM_ReliableDeltaUnchanged(benchmark::State& state) { RunInterval(state, NetworkView::kReliableDeltaCompressed, false); }
void BM_ReliableDeltaAllChanged(benchmark::State& state) { RunInterval(state, NetworkView::kReliableDeltaCompressed, true); }
void BM_UnreliableWholeState(benchmark::State& state) { RunInterval(state, NetworkView::kUnreliableBruteForce, false); }

}  // namespace

BENCHMARK(BM_ReliableDeltaUnchanged);
BENCHMARK(BM_ReliableDeltaAllChanged);
BENCHMARK(BM_UnreliableWholeState);
