/*
 * Turns the kit's contact callbacks into records on a queue owned elsewhere, and turns a record
 * into what one of its two sides should see. Nothing is sent to scripts from within the callback.
 */
#include "Runtime/Dynamics/ContactMessage.h"

#include "Runtime/Dynamics/PhysicsConversions.h"

#include <utility>

namespace {

Collider* FirstShapeCollider(const NxActor* actor) {
    // Only the actor's first shape counts here; the exact shapes that touched are found per
    // contact point.
    return actor && actor->getNbShapes() > 0 ? static_cast<Collider*>(actor->getShapes()[0]->userData) : nullptr;
}

NxVec3 VelocityOf(const NxActor* actor) {
    return actor && actor->isDynamic() ? actor->getLinearVelocity() : NxVec3(0, 0, 0);
}

}  // namespace

void ContactMessage::onContactNotify(NxContactPair& pair, NxU32 events) {
    m_Queue.emplace_back();
    // The reference stays valid because nothing else is added to the queue before this function
    // returns.
    ContactRecord& record = m_Queue.back();
    record.events = static_cast<int32_t>(events);
    record.rigidbody0 = pair.actors[0] ? static_cast<Rigidbody*>(pair.actors[0]->userData) : nullptr;
    record.rigidbody1 = pair.actors[1] ? static_cast<Rigidbody*>(pair.actors[1]->userData) : nullptr;
    record.collider0 = FirstShapeCollider(pair.actors[0]);
    record.collider1 = FirstShapeCollider(pair.actors[1]);
    record.normalForce = FromNx(pair.sumNormalForce);
    record.frictionForce = FromNx(pair.sumFrictionForce);
    // Velocity of actor 0 minus that of actor 1: with 3 along x against a static actor it is (3,
    // 0, 0), and side 0 later sees (-3, 0, 0).
    record.relativeVelocity = FromNx(VelocityOf(pair.actors[0]) - VelocityOf(pair.actors[1]));

    NxContactStreamIterator stream(pair.stream);
    while (stream.goNextPair()) {
        NxU32 flags = stream.getShapeFlags();
        NxShape* shape0 = (flags & NX_SPF_SHAPE0_DELETED) ? nullptr : stream.getShape(0);
        NxShape* shape1 = (flags & NX_SPF_SHAPE1_DELETED) ? nullptr : stream.getShape(1);
        auto* collider0 = shape0 ? static_cast<Collider*>(shape0->userData) : nullptr;
        auto* collider1 = shape1 ? static_cast<Collider*>(shape1->userData) : nullptr;
        while (stream.goNextPatch()) {
            // Read once per patch, since all points of a patch share it.
            Vector3f normal = FromNx(stream.getPatchNormal());
            while (stream.goNextPoint()) record.contacts.push_back({collider0, collider1, FromNx(stream.getPoint()), normal});
        }
    }
}

CollisionView ViewForReceiver(const ContactRecord& record) {
    if (record.flipped == 0) return {record.rigidbody1, record.collider1, -record.relativeVelocity, record.contacts};
    CollisionView view{record.rigidbody0, record.collider0, record.relativeVelocity, record.contacts};
    // The view holds its own copy of the contacts, so the record stays unchanged and can be viewed
    // again.
    for (ContactPointRecord& point : view.contacts) {
        point.normal = -point.normal;
        std::swap(point.collider0, point.collider1);
    }
    return view;
}
