#pragma once

#include "External/physicskit/NxPhysics.h"

#include <vector>

// A joint the kit broke: its impulse and the joint component's instance id.
struct JointBreakRecord {
    float impulse;
    int jointInstanceID;
};

class BrokenJointMessage : public NxUserNotify {
public:
    // Joints are components of their own: the joint code clears the component's link to
    // the kit joint and answers its instance id (the joint's user data).
    typedef int (*DetachJointFunction)(NxJoint& joint);
    static void SetDetachJointFunction(DetachJointFunction function);

    explicit BrokenJointMessage(std::vector<JointBreakRecord>& queue) : m_Queue(queue) {}
    bool onJointBreak(NxReal breakingImpulse, NxJoint& brokenJoint) override;
    void onWake(NxActor**, NxU32) override {}
    void onSleep(NxActor**, NxU32) override {}

private:
    std::vector<JointBreakRecord>& m_Queue;
};
