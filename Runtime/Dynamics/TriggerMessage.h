#pragma once

#include "External/physicskit/NxPhysics.h"

#include <cstdint>
#include <vector>

class Collider;

// A trigger entry, stay or exit, queued during the kit's fetch of results.
struct TriggerRecord {
    int32_t status;  // 1 enter, 2 leave, 4 stay
    Collider* trigger;
    Collider* other;
};

// Only queues: script code never runs inside the kit's callbacks.
class TriggerMessage : public NxUserTriggerReport {
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& queue) : m_Queue(queue) {}
    void onTrigger(NxShape& triggerShape, NxShape& otherShape, NxTriggerFlag status) override;

private:
    std::vector<TriggerRecord>& m_Queue;
};
