#include "Runtime/GameCode/BehaviourManager.h"

#include "Runtime/Utilities/LogAssert.h"

namespace {

struct Managers {
    BehaviourManager* behaviour = nullptr;
    FixedBehaviourManager* fixed = nullptr;
    LateBehaviourManager* late = nullptr;
    UpdateManager* update = nullptr;
};

Managers& GetManagers() {
    static Managers managers;
    return managers;
}

template <class T>
void DestroyManager(T*& manager) {
    delete manager;
    manager = nullptr;
}

// Holds the nodes of one bucket's pass; each visited node goes back to the active list
// first, so whatever a callback unlinks is never reached.
class PassIterator {
public:
    explicit PassIterator(List& active) : m_Active(active) { m_Remaining.Swap(active); }
    ~PassIterator() { m_Remaining.Clear(); }
    PassIterator(const PassIterator&) = delete;
    PassIterator& operator=(const PassIterator&) = delete;

    BehaviourListNode* Next() {
        if (m_Remaining.empty()) {
            return nullptr;
        }
        ListNode* node = m_Remaining.First();
        m_Active.PushBack(*node);
        return static_cast<BehaviourListNode*>(node);
    }

private:
    List& m_Active;
    List m_Remaining;
};

}  // namespace

BaseBehaviourManager::~BaseBehaviourManager() {
    for (Buckets::value_type& entry : m_Lists) {
        entry.second.active->Clear();
        entry.second.pending->Clear();
        delete entry.second.active;
        delete entry.second.pending;
    }
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder) {
    Bucket& bucket = m_Lists[executionOrder];
    if (!bucket.active) {
        bucket.active = new List();
        bucket.pending = new List();
    }
    bucket.pending->PushBack(node);
}

void BaseBehaviourManager::MergePendingLists() {
    for (Buckets::value_type& entry : m_Lists) {
        entry.second.active->MoveAll(*entry.second.pending);
    }
}

List* BaseBehaviourManager::GetActiveList(int executionOrder) {
    Buckets::iterator found = m_Lists.find(executionOrder);
    return found == m_Lists.end() ? nullptr : found->second.active;
}

List* BaseBehaviourManager::GetPendingList(int executionOrder) {
    Buckets::iterator found = m_Lists.find(executionOrder);
    return found == m_Lists.end() ? nullptr : found->second.pending;
}

void BaseBehaviourManager::CommonUpdate(BehaviourCall call) {
    MergePendingLists();
    // A bucket made during the pass is inserted into the map without moving this one.
    for (Buckets::iterator it = m_Lists.begin(); it != m_Lists.end(); ++it) {
        PassIterator pass(*it->second.active);
        while (BehaviourListNode* node = pass.Next()) {
            (node->GetOwner()->*call)();
        }
    }
}

BehaviourManager& GetBehaviourManager() {
    Assert(GetManagers().behaviour != nullptr);
    return *GetManagers().behaviour;
}

FixedBehaviourManager& GetFixedBehaviourManager() {
    Assert(GetManagers().fixed != nullptr);
    return *GetManagers().fixed;
}

LateBehaviourManager& GetLateBehaviourManager() {
    Assert(GetManagers().late != nullptr);
    return *GetManagers().late;
}

UpdateManager& GetUpdateManager() {
    Assert(GetManagers().update != nullptr);
    return *GetManagers().update;
}

void CreateBehaviourManagers() {
    Managers& managers = GetManagers();
    if (managers.behaviour) {
        return;
    }
    managers.behaviour = new BehaviourManager();
    managers.fixed = new FixedBehaviourManager();
    managers.late = new LateBehaviourManager();
    managers.update = new UpdateManager();
}

void DestroyBehaviourManagers() {
    Managers& managers = GetManagers();
    DestroyManager(managers.behaviour);
    DestroyManager(managers.fixed);
    DestroyManager(managers.late);
    DestroyManager(managers.update);
}
