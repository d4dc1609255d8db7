/*
 * Turns the kit's trigger callbacks into queued records, finding both colliders through the
 * shapes' userData.
 */
#include "Runtime/Dynamics/TriggerMessage.h"

void TriggerMessage::onTrigger(NxShape& triggerShape, NxShape& otherShape, NxTriggerFlag status) {
    m_Queue.push_back({static_cast<int32_t>(status), static_cast<Collider*>(triggerShape.userData),
                       static_cast<Collider*>(otherShape.userData)});
}
