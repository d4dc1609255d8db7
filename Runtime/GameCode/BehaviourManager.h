#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Utilities/LinkedList.h"

#include <map>

// The per-frame calls of the behaviours of one kind, in buckets by execution order. Each
// bucket keeps an active list, which a pass calls, and a pending list of the nodes added
// since, so that behaviours can come and go while a pass runs.
class BaseBehaviourManager {
public:
    BaseBehaviourManager() {}
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    void RemoveBehaviour(BehaviourListNode& node) { node.Unlink(); }
    void MergePendingLists();
    // One pass of the manager's call over every bucket.
    virtual void Update() = 0;

    // The bucket's lists; null when the order has none.
    List* GetActiveList(int executionOrder);
    List* GetPendingList(int executionOrder);

protected:
    typedef void (Behaviour::*BehaviourCall)();
    void CommonUpdate(BehaviourCall call);

private:
    struct Bucket {
        List* active = nullptr;
        List* pending = nullptr;
    };
    typedef std::map<int, Bucket> Buckets;
    Buckets m_Lists;
};

class BehaviourManager : public BaseBehaviourManager {
public:
    void Update() override { CommonUpdate(&Behaviour::Update); }
};

class FixedBehaviourManager : public BaseBehaviourManager {
public:
    void Update() override { CommonUpdate(&Behaviour::FixedUpdate); }
};

class LateBehaviourManager : public BaseBehaviourManager {
public:
    void Update() override { CommonUpdate(&Behaviour::LateUpdate); }
};

class UpdateManager : public BaseBehaviourManager {
public:
    void Update() override { CommonUpdate(&Behaviour::Update); }
};

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
