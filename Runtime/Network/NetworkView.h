#pragma once

// The component that makes a game object networked: its view id, group and per-player scope,
// and the component whose state it keeps in step between the peers.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Serialize/SerializeUtility.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/NetTypes.h"

#include <cstdint>
#include <vector>

class BitStream;
class NetworkManager;

class NetworkView : public Behaviour {
public:
    enum StateSynchronization { kNoStateSynch = 0, kReliableDeltaCompressed = 1, kUnreliableBruteForce = 2 };
    static constexpr int kMaximumGroup = 31;

    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 148; }
    static void RegisterClass();
    DECLARE_OBJECT_SERIALIZE()

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
        transfer.Transfer(m_Observed, "m_Observed");
        transfer.Transfer(m_ViewID, "m_ViewID");
    }

    void WakeAfterLoad(int mode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& viewID);
    // Scene views get the same id on every peer; run when the view awakes.
    void SetupSceneViewID();

    int GetGroup() const { return m_Group; }
    void SetGroup(int group);
    int GetStateSynchronization() const { return m_StateSynchronization; }
    // A registered view moves between the manager's lists at once, so a script that turns
    // synchronization off stops the sends from the next interval.
    void SetStateSynchronization(int mode);
    Component* GetObserved() const;
    void SetObserved(Component* component);

    bool SetScope(NetworkPlayer player, bool relevant);
    bool GetScope(int scopeIndex) const;

    // Script remote procedure calls (NetworkRPC.cpp): by mode, or to one player.
    void RPC(const char* name, int mode, MonoArray* arguments);
    void RPCToTarget(const char* name, NetworkPlayer target, MonoArray* arguments);

    void SendToAllButOwner();
    void SendState(const NetKit::SystemAddress& address, bool broadcast);
    void ReceiveState(NetKit::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID);
    // The header of a state message, then the observed component's state; whether it changed.
    bool PackState(NetKit::BitStream& out, uint8_t messageID, BitStream& serializer);

    // The manager's side: a scope index handed to a new player, and a disconnect.
    void ResetScopeIndex(int scopeIndex);
    void ClearConnectionState();

    const NetKit::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    bool HasInitialState() const { return m_InitialStateReceived; }
    bool IsInitialStateSent(int scopeIndex) const;

    // A state message (127 or 128) from sender, checked as the manager receives it.
    static void ReceiveStateMessage(NetworkManager& manager, NetKit::BitStream& stream,
                                    const NetKit::SystemAddress& sender);

private:
    bool SerializeObserved(BitStream& serializer, const NetworkMessageInfo& info, bool reportUnsupported);
    void SendToReceivers(const NetKit::BitStream& message, const std::vector<NetKit::SystemAddress>& direct,
                         const std::vector<NetKit::SystemAddress>& relayed, bool initial, bool broadcast);
    void GrowScope(size_t count);

    int m_StateSynchronization = kReliableDeltaCompressed;
    PPtr<Component> m_Observed;
    NetworkViewID m_ViewID;

    NetKit::SystemAddress m_OwnerAddress;
    int m_Group = 0;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    bool m_InitialStateReceived = false;
    bool m_InAllViews = false;
};
