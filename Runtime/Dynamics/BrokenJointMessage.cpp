/*
 * Queues impulse and instance id for each joint the kit breaks; the id is 0 while no detach
 * function is set.
 */
#include "Runtime/Dynamics/BrokenJointMessage.h"

namespace {
BrokenJointMessage::DetachJointFunction gDetachJoint = nullptr;
}

void BrokenJointMessage::SetDetachJointFunction(DetachJointFunction function) { gDetachJoint = function; }

bool BrokenJointMessage::onJointBreak(NxReal breakingImpulse, NxJoint& brokenJoint) {
    int instanceID = gDetachJoint ? gDetachJoint(brokenJoint) : 0;
    m_Queue.push_back({breakingImpulse, instanceID});
    // The kit releases the joint.
    return true;
}
