#pragma once

#include "External/physicskit/NxPhysics.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <vector>

class Collider;
class Rigidbody;

struct ContactPointRecord {
    Collider* collider0;  // null for a shape released before the report
    Collider* collider1;
    Vector3f point;
    Vector3f normal;
};

// One actor pair's contact report; scripts receive it as their Collision value, seen from
// the side that flipped names.
struct ContactRecord {
    int32_t events = 0;  // 0x2 start, 0x4 end, 0x8 continuing touch
    uint8_t flipped = 0;
    Rigidbody* rigidbody0 = nullptr;
    Rigidbody* rigidbody1 = nullptr;
    Collider* collider0 = nullptr;
    Collider* collider1 = nullptr;
    Vector3f normalForce;
    Vector3f frictionForce;
    Vector3f relativeVelocity;
    std::vector<ContactPointRecord> contacts;
};

// A record as the side named by flipped sees it: the other side's body and collider; for
// side 0 the relative velocity negated, for side 1 the normals negated and each point's
// two colliders swapped.
struct CollisionView {
    Rigidbody* rigidbody;
    Collider* collider;
    Vector3f relativeVelocity;
    std::vector<ContactPointRecord> contacts;
};
CollisionView ViewForReceiver(const ContactRecord& record);

class ContactMessage : public NxUserContactReport {
public:
    explicit ContactMessage(std::vector<ContactRecord>& queue) : m_Queue(queue) {}
    void onContactNotify(NxContactPair& pair, NxU32 events) override;

private:
    std::vector<ContactRecord>& m_Queue;
};
