#pragma once

#include "External/physicskit/NxJoint.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

class BulletActor;
class BulletScene;
class NxUserNotify;

// What every kind of joint shares on Bullet: its bound actors, its break limits and the
// Bullet constraint built from its description. The frames are kept in actor space, so a
// new centre of mass only moves them into the body again.
class BulletJointBase {
public:
    BulletJointBase(BulletScene& scene, NxJoint& self) : m_Scene(scene), m_Self(self) {}
    virtual ~BulletJointBase();
    BulletJointBase(const BulletJointBase&) = delete;
    BulletJointBase& operator=(const BulletJointBase&) = delete;

    NxJoint& Self() { return m_Self; }
    NxJointState State() const { return m_State; }
    // Builds the constraint again from the description, unless the joint is broken.
    void Rebuild();
    void ActorReleased(const BulletActor& actor);
    void BeforeSubstep();
    // After a solver step: true when the constraint passed a limit; value is what passed it.
    bool Breaks(btScalar timeStep, NxReal& value);
    void Break();

protected:
    virtual NxJointDesc& Common() = 0;
    virtual std::unique_ptr<btTypedConstraint> Build() = 0;
    btRigidBody& BodyOf(int index);
    // The frame of body index (x the axis, y the normal) in its Bullet body's space.
    btTransform FrameInBody(int index);
    btVector3 AnchorInBody(int index);
    void RemoveConstraint();

    BulletScene& m_Scene;
    NxJoint& m_Self;
    NxJointState m_State = NX_JS_SIMULATING;
    std::unique_ptr<btTypedConstraint> m_Constraint;
    btJointFeedback m_Feedback;
    NxMat34 m_BuiltMassPose[2];
};

// The joints of one scene and their break reports waiting for the result fetch.
class BulletJoints {
public:
    explicit BulletJoints(BulletScene& scene) : m_Scene(scene) {}
    ~BulletJoints();

    NxJoint* Create(const NxJointDesc& desc);
    void Release(NxJoint& joint);
    NxU32 Count() const { return static_cast<NxU32>(m_Joints.size()); }
    void ActorReleased(const BulletActor& actor);
    void BeforeSubstep();
    void AfterSubstep(btScalar timeStep);
    // Reports the joints broken since the last fetch; releases those the notify lets go.
    void DeliverBreaks(NxUserNotify* notify);

private:
    struct PendingBreak {
        BulletJointBase* joint;
        NxReal value;
    };
    bool ActorsInScene(const NxJointDesc& desc) const;

    BulletScene& m_Scene;
    std::vector<std::unique_ptr<BulletJointBase>> m_Joints;
    std::vector<PendingBreak> m_PendingBreaks;
};
