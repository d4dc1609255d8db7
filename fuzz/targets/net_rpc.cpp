// Remote procedure calls as a server receives them from a connected client: call messages for
// the script methods of a view and for the instantiate and destroy calls, and parameter
// streams read for each of a script's declarations. The first byte picks which; whatever the
// bytes, a count or length from the stream never makes more than the stream holds.

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/BaseClasses/Tests/ManagerTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptClassCache.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkRPCPacking.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

#include "External/netkit/KitFrames.h"
#include "External/netkit/Memory/MemoryNetwork.h"
#include "External/netkit/Memory/MemoryPeer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Picked by the input's second byte modulo nine, so 10 gives "Mixed" and 15 gives
// "__RPCNetworkInstantiate". Adding or reordering names makes saved inputs call something else.
const char* const kCallNames[] = {"Number", "Mixed", "Bytes", "Values", "Tail", "Unsupported",
                                  "__RPCNetworkInstantiate", "__RPCNetworkDestroy", "Missing"};
// Picked modulo six, so the same byte 10 gives "Tail" here. Each name must be a method of the
// FuzzRPC script, because the entry point aborts when the lookup finds none.
const char* const kDeclarations[] = {"Number", "Mixed", "Bytes", "Values", "Tail", "Unsupported"};

void Quiet(const std::string&, const std::string&, int) {}

NetworkManager* NewManager(NetKit::MemoryNetwork& network, const std::string& host) {
    auto* manager = static_cast<NetworkManager*>(
        Object::CreateByClassID(NetworkManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    manager->SetPeer(network.CreatePeer(host));
    return manager;
}

// The order of the components matters: the transform is at index 0, the view at 1 and the script
// at 2, and Start fetches the last two by index. Without a view the script would move to index 1.
GameObject& ScriptedObject(const char* name, MonoScript& script, bool withView) {
    GameObject* gameObject = CreateObjectAtRuntime<GameObject>(4);
    gameObject->SetName(name);
    ProduceAndAttachComponent(*gameObject, Transform::GetClassIDStatic(), nullptr, nullptr);
    if (withView) AddComponent(*gameObject, NetworkView::GetClassIDStatic(), nullptr, nullptr);
    gameObject->Activate();
    AddComponent(*gameObject, MonoBehaviour::GetClassIDStatic(), &script, nullptr);
    return *gameObject;
}

// Made once and never freed. All inputs share it, which is why Restore has to undo what a call
// message did.
struct Setup {
    NetKit::MemoryNetwork network;
    NetworkManager* server = nullptr;
    NetworkManager* client = nullptr;
    NetKit::SystemAddress clientAddress;
    GameObject* target = nullptr;
    MonoBehaviour* behaviour = nullptr;
    // Instance ids of the server's views as they stood at the end of Start. Restore takes a view
    // that is not listed here for a clone.
    std::vector<InstanceID> fixed;
};

// Builds the world in order of need: object model, managed runtime and assemblies, a joined pair
// of managers, then the script and the objects that carry it. A step that reports failure aborts,
// since no input would mean anything without it.
Setup* Start() {
    StartObjectModel();
    Object::InitializeAllClasses();
    SetLogMessageCallback(Quiet);
    SetCurrentDirectory(ORVEX_FUZZ_MANAGED_DATA);
    static const char* argv[] = {"OrvexPlayer"};
    const std::string managed = std::string(ORVEX_FUZZ_MANAGED_DATA) + "/Managed";
    if (!InitializeManagedRuntime({managed, "/usr/lib/mono/4.5"}, managed + "/", 1, argv)) std::abort();
    auto* mono = static_cast<MonoManager*>(
        Object::CreateByClassID(MonoManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kMonoManager, mono);
    mono->SetAssemblyNames({"OrvexEngine.dll", "", "Assembly-CSharp.dll"});
    if (mono->ReloadAssembly(mono->SelectAssemblies()) != MonoManager::kReloadSucceeded) std::abort();

    Setup* setup = new Setup;
    setup->server = NewManager(setup->network, "10.0.0.1");
    NetworkManager* client = setup->client = NewManager(setup->network, "10.0.0.2");
    // The server stays the context's manager from here on, except while the prefab is made. The
    // client is never put there and is reached only through its own pointer.
    SetManagerInContext(kNetworkManager, setup->server);
    if (setup->server->InitializeServer(4, 25000, false) != 0) std::abort();
    if (client->ConnectToSingleIP("10.0.0.1", 25000, 0) != 0) std::abort();
    // Runs at most 100 frames of 5, which is 500 on the network's clock, and stops as soon as the
    // client has joined. The check after the loop tells a join from running out of frames.
    for (int frame = 0; frame < 100 && !client->IsClient(); ++frame) {
        setup->network.Step(5);
        setup->server->NetworkUpdate();
        client->NetworkUpdate();
    }
    if (!client->IsClient()) std::abort();
    // Call messages are later handed to the server with this address as their sender, so they come
    // from a client it knows and not from a stranger.
    setup->clientAddress = client->GetPeer().GetInternalID();

    MonoScript* script = CreateObjectAtRuntime<MonoScript>(2);
    script->SetName("FuzzRPC");
    script->InitWithNames("", "FuzzRPC", "", "Assembly-CSharp.dll", false);
    script->WakeAfterLoad(0);
    ScriptClassCache::Insert(script);

    setup->target = &ScriptedObject("Target", *script, true);
    // A constant id, so that bytes in a saved input that name this view go on naming it in another
    // process.
    static_cast<NetworkView*>(setup->target->GetComponentAtIndex(1))->SetViewID(NetworkViewID::SceneID(1));
    setup->behaviour = static_cast<MonoBehaviour*>(setup->target->GetComponentAtIndex(2));
    // A prefab the instantiate call can name: GUID 1, 2, 3, 4, made outside the manager.
    SetManagerInContext(kNetworkManager, nullptr);
    GameObject& prefab = ScriptedObject("Prefab", *script, true);
    // Put back before any input runs, so that calls find the server as the current manager again.
    SetManagerInContext(kNetworkManager, setup->server);
    NetworkManager::AssetToPrefab prefabs;
    prefabs[GUID(1, 2, 3, 4)] = PPtr<GameObject>(&prefab);
    setup->server->SetAssetToPrefab(prefabs);
    // Has to follow the making of the target. A view added to the server after this line would be
    // missing from the list, and the first Restore would destroy its object.
    for (NetworkView* view : setup->server->GetAllViews()) setup->fixed.push_back(view->GetInstanceID());
    return setup;
}

// The static is initialized on the first call only, so the first input pays for loading the
// runtime and the join, and later ones reuse the result.
Setup& Get() {
    static Setup* setup = Start();
    return *setup;
}

// Clones made by instantiate calls go again and a destroyed target comes back, so that the
// runs stay alike; what the server relayed is delivered.
void Restore(Setup& setup) {
    setup.network.Step(2);
    setup.client->NetworkUpdate();
    for (int i = 0; i < setup.target->GetComponentCount(); ++i) {
        Component* component = setup.target->GetComponentAtIndex(i);
        // The cast holds only for components derived from Behaviour, so the others are passed
        // over.
        if (component->IsDerivedFrom(Behaviour::GetClassIDStatic())) static_cast<Behaviour*>(component)->SetEnabled(true);
    }
    // Ids are gathered first and the objects destroyed afterwards, because destroying one could
    // change the view list while it is being walked.
    std::vector<InstanceID> clones;
    for (NetworkView* view : setup.server->GetAllViews()) {
        bool fixed = false;
        for (InstanceID id : setup.fixed) fixed = fixed || id == view->GetInstanceID();
        if (!fixed) clones.push_back(view->GetGameObject().GetInstanceID());
    }
    for (InstanceID id : clones) {
        // Looked up again each time: an object with two new views is listed twice, and one clone
        // may have gone with another. An id that no longer resolves is skipped.
        if (Object* object = Object::LookupObjectById(id)) DestroyObjectWithChecks(object);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes choose the call and the rest is its payload. An input of exactly two bytes is
    // valid and gives a payload of 0 bits.
    if (size < 2) return 0;
    Setup& setup = Get();
    const uint8_t* body = data + 2;
    const size_t bits = (size - 2) * 8;
    // Bit 0 picks a whole call message over a bare parameter stream, and bit 1 adds a timestamp to
    // the message. An input starting 3, 6 is thus a timestamped "__RPCNetworkInstantiate", since 6
    // % 9 is 6.
    if (data[0] & 1) {
        NetKit::BitStream message;
        const uint64_t timestamp = 1000;
        NetKit::WriteRpcMessage(kCallNames[data[1] % std::size(kCallNames)], body, static_cast<uint32_t>(bits),
                                (data[0] & 2) ? &timestamp : nullptr, message);
        // The length is passed in bits, so a message that does not end on a byte boundary keeps
        // its exact end.
        setup.server->GetPeer().HandleRpcPacket(message.GetData(), message.GetNumberOfBitsUsed(), setup.clientAddress);
        Restore(setup);
    } else {
        // This route skips the message format and the peer: the payload is read directly against
        // the parameters the chosen method declares.
        MonoMethod* method = setup.behaviour->FindMethod(kDeclarations[data[1] % std::size(kDeclarations)]);
        if (method == nullptr) std::abort();
        NetKit::BitStream stream(body, bits);
        NetworkMessageInfo info;
        UnpackAndInvokeRPC(*setup.behaviour, method, stream, info);
    }
    return 0;
}
