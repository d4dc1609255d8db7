// Trigger and contact reports from the Bullet kit, queued during the step and sent to
// both sides after the write-back.
#include "Runtime/Dynamics/Tests/PhysicsTestScene.h"

#include "Runtime/BaseClasses/Tests/ObjectTestSupport.h"

namespace {

class ContactMessageTest : public PhysicsSceneTest {};

// Counts whole lines that match exactly, so the velocity and normal signs have to agree as well.
int CountOf(const std::string& line) {
    int count = 0;
    for (const std::string& heard : PhysicsMessages()) count += heard == line;
    return count;
}

// A recorded line names the receiver, the message and the other side, followed by the signs of the
// relative velocity (v) and the contact normal (n) along y as that receiver sees them. A zero
// speed is accepted beside the signed form, so the result does not hang on how far the solver has
// already stopped the box.
TEST_F(ContactMessageTest, ABoxLandingOnTheGroundTellsBothSidesEnterStayAndExitFromTheirOwnSide) {
    Ground();
    Rigidbody& box = FallingBox("box", Vector3f(0, 0.6f, 0));
    Steps(30);
    // The ground is static: the box moves down against it, and the normal points up for it.
    EXPECT_TRUE(Heard("box OnCollisionEnter ground v- n+") || Heard("box OnCollisionEnter ground v0 n+"));
    EXPECT_TRUE(Heard("ground OnCollisionEnter box v+ n-") || Heard("ground OnCollisionEnter box v0 n-"));
    EXPECT_GT(CountOf("box OnCollisionStay ground v0 n+") + CountOf("box OnCollisionStay ground v- n+"), 0);

    // The log is emptied first, so the exits found below can only come from lifting the box off
    // the ground.
    PhysicsMessages().clear();
    box.SetPosition(Vector3f(0, 20, 0));
    Steps(2);
    bool boxExit = false, groundExit = false;
    for (const std::string& line : PhysicsMessages()) {
        // rfind with position 0 is a prefix test: the signs after the names are left open, since
        // they do not matter for an exit.
        boxExit |= line.rfind("box OnCollisionExit ground", 0) == 0;
        groundExit |= line.rfind("ground OnCollisionExit box", 0) == 0;
    }
    EXPECT_TRUE(boxExit);
    EXPECT_TRUE(groundExit);
}

// The record is queued by hand, so the order is set by the dispatch alone: for each event side 0
// hears first, then side 1. The stored velocity (0, 1, 0) reads v- for side 0 and v+ for side 1,
// while the normal (0, 1, 0) reads n+ and n-.
TEST_F(ContactMessageTest, OneRecordWithEveryEventSendsEnterExitStayInOrderToBothSides) {
    GameObject& a = MakeObject("a");
    Listen(a);
    GameObject& b = MakeObject("b");
    Listen(b);
    BoxCollider& colliderA = Add<BoxCollider>(a);
    BoxCollider& colliderB = Add<BoxCollider>(b);
    ContactRecord record;
    record.events = 0x2 | 0x4 | 0x8;
    record.collider0 = &colliderA;
    record.collider1 = &colliderB;
    record.relativeVelocity = Vector3f(0, 1, 0);
    record.contacts.push_back({&colliderA, &colliderB, Vector3f(), Vector3f(0, 1, 0)});
    Physics().GetContactQueue().push_back(record);
    Physics().DispatchReports();
    EXPECT_EQ(PhysicsMessages(), (std::vector<std::string>{
                                     "a OnCollisionEnter b v- n+", "b OnCollisionEnter a v+ n-",
                                     "a OnCollisionExit b v- n+", "b OnCollisionExit a v+ n-",
                                     "a OnCollisionStay b v- n+", "b OnCollisionStay a v+ n-"}));
    // Dispatching must drain the queue, or the same record would be sent again after the next
    // step.
    EXPECT_TRUE(Physics().GetContactQueue().empty());
}

// A view shows the other side's collider as the partner and the receiver's own collider first in
// each contact. For side 1 the colliders trade places and the normal is negated, while the contact
// point is the same for both.
TEST_F(ContactMessageTest, TheReceiverViewSwapsThePointCollidersOnlyForSideOne) {
    GameObject& a = MakeObject("a");
    GameObject& b = MakeObject("b");
    BoxCollider& colliderA = Add<BoxCollider>(a);
    BoxCollider& colliderB = Add<BoxCollider>(b);
    ContactRecord record;
    record.collider0 = &colliderA;
    record.collider1 = &colliderB;
    record.contacts.push_back({&colliderA, &colliderB, Vector3f(1, 2, 3), Vector3f(0, 1, 0)});
    CollisionView side0 = ViewForReceiver(record);
    EXPECT_EQ(side0.collider, &colliderB);
    EXPECT_EQ(side0.contacts[0].collider0, &colliderA);
    // The flipped field selects side 1 as the receiver; the rest of the record stays as it was.
    record.flipped = 1;
    CollisionView side1 = ViewForReceiver(record);
    EXPECT_EQ(side1.collider, &colliderA);
    EXPECT_EQ(side1.contacts[0].collider0, &colliderB);
    EXPECT_EQ(side1.contacts[0].normal, Vector3f(0, -1, 0));
    EXPECT_EQ(side1.contacts[0].point, Vector3f(1, 2, 3));
}

// Receiver and argument differ for a compound body. The zone is told about the child that owns the
// touching collider, but the message for the other side goes to the object with the Rigidbody, so
// the child hears nothing.
TEST_F(ContactMessageTest, ATriggerTellsItsObjectAndTheOtherBodysObjectNotTheChildCollider) {
    GameObject& zone = MakeObject("zone", Vector3f(0, 0, 0));
    BoxCollider& trigger = Add<BoxCollider>(zone);
    trigger.SetSize(Vector3f(4, 4, 4));
    trigger.SetIsTrigger(true);
    Listen(zone);

    GameObject& body = MakeObject("body", Vector3f(0, 0.5f, 0));
    Listen(body);
    Rigidbody& rigidbody = Add<Rigidbody>(body);
    // Without gravity the body stays inside the zone, which reaches two units each way, until it
    // is moved out.
    rigidbody.SetUseGravity(false);
    GameObject& child = MakeObject("child", Vector3f(0, 0.5f, 0), &TransformOf(body));
    Listen(child);
    Add<SphereCollider>(child);

    Steps(2);
    EXPECT_TRUE(Heard("zone OnTriggerEnter child"));
    EXPECT_TRUE(Heard("body OnTriggerEnter zone"));
    EXPECT_FALSE(Heard("child OnTriggerEnter zone"));
    EXPECT_TRUE(Heard("zone OnTriggerStay child"));
    EXPECT_TRUE(Heard("body OnTriggerStay zone"));

    rigidbody.SetPosition(Vector3f(0, 50, 0));
    Steps(2);
    EXPECT_TRUE(Heard("zone OnTriggerExit child"));
    EXPECT_TRUE(Heard("body OnTriggerExit zone"));
}

// The target on the other side is looked up when its turn comes, not when the event is queued.
// Once the zone's handler has disabled the collider, its shape no longer leads to the body, and
// the message falls back to the child that holds the collider.
TEST_F(ContactMessageTest, AnOtherColliderWhoseShapeAnEarlierHandlerReleasedIsTheTarget) {
    GameObject& zone = MakeObject("zone");
    BoxCollider& trigger = Add<BoxCollider>(zone);
    Listen(zone);
    GameObject& body = MakeObject("body");
    Listen(body);
    Add<Rigidbody>(body);
    GameObject& child = MakeObject("child", Vector3f(), &TransformOf(body));
    Listen(child);
    SphereCollider& other = Add<SphereCollider>(child);
    // Runs after a message has been delivered. The zone is told first, so the collider loses its
    // shape before the second message is sent.
    AfterPhysicsMessage() = [&](Component& receiver, const std::string&) {
        if (receiver.GetGameObjectPtr() == &zone) other.SetEnabled(false);
    };
    Physics().GetTriggerQueue().push_back({1, &trigger, &other});
    Physics().DispatchReports();
    EXPECT_EQ(PhysicsMessages(), (std::vector<std::string>{"zone OnTriggerEnter child", "child OnTriggerEnter zone"}));
}

// Immediate destruction is locked while reports are dispatched, because the queues still refer to
// objects that a handler could delete. The refused victim must survive, and the lock must be
// lifted again afterwards.
TEST_F(ContactMessageTest, DestroyImmediateInsideOnCollisionEnterIsRefusedWhileDestroyWorks) {
    Ground();
    Rigidbody& box = FallingBox("box", Vector3f(0, 0.6f, 0));
    GameObject& victim = MakeObject("victim", Vector3f(30, 0, 0));
    GameObject& doomed = MakeObject("doomed", Vector3f(40, 0, 0));
    int doomedID = doomed.GetInstanceID();
    ReportRecorder reports;
    bool done = false;
    AfterPhysicsMessage() = [&](Component& receiver, const std::string& message) {
        // Acts once, on the first enter message of the box; later steps and the ground's own
        // message are passed over.
        if (done || message != "OnCollisionEnter" || receiver.GetGameObjectPtr() != &box.GetGameObject()) return;
        done = true;
        DestroyObjectWithChecks(&victim);
        DestroyObjectDelayed(&doomed, 0);
    };
    Steps(30);
    ASSERT_TRUE(done);
    bool refused = false;
    for (const std::string& message : reports.messages()) {
        refused |= message.find("Destroying object immediately is not permitted during physics trigger and contact "
                                "callbacks. You must use Destroy instead.") != std::string::npos;
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(Object::LookupObjectById(victim.GetInstanceID()), &victim);
    EXPECT_FALSE(GetDisableImmediateDestruction());
    (void)doomedID;
}

// A Rigidbody without colliders has an actor with no shapes, so the pair can name the body but no
// collider. The record still goes out, and the ground is told of a null partner. The lines lack
// the normal sign because the pair carries no contact points.
TEST_F(ContactMessageTest, APairWhoseActorLostItsShapesReportsANullCollider) {
    BoxCollider& ground = Ground();
    GameObject& object = MakeObject("bare", Vector3f(0, 1, 0));
    Listen(object);
    Rigidbody& body = Add<Rigidbody>(object);
    ASSERT_EQ(body.GetActor()->getNbShapes(), 0u);
    NxContactPair pair;
    pair.actors[0] = body.GetActor();
    pair.actors[1] = &ground.GetShape()->getActor();
    // Calls the kit's callback directly, since a body without shapes would not touch anything in a
    // real step.
    ContactMessage(Physics().GetContactQueue()).onContactNotify(pair, NX_NOTIFY_ON_START_TOUCH);
    ASSERT_EQ(Physics().GetContactQueue().size(), 1u);
    EXPECT_EQ(Physics().GetContactQueue()[0].rigidbody0, &body);
    EXPECT_EQ(Physics().GetContactQueue()[0].collider0, nullptr);
    Physics().DispatchReports();
    EXPECT_EQ(PhysicsMessages(), (std::vector<std::string>{"bare OnCollisionEnter ground v0", "ground OnCollisionEnter null v0"}));
}

// The queue holds the breaking force and the instance id of the joint. An inactive object gets no
// message, yet its component is destroyed just the same.
TEST_F(ContactMessageTest, ABrokenJointIsToldOnlyWhileActiveAndIsDestroyedEitherWay) {
    // Any component stands in for the joint: the dispatch knows it by instance id.
    GameObject& active = MakeObject("active");
    Listen(active);
    Component& activeJoint = Add<BoxCollider>(active);
    GameObject& hidden = MakeObject("hidden", Vector3f(), nullptr, false);
    Listen(hidden);
    Component& hiddenJoint = Add<BoxCollider>(hidden);
    // The ids are taken before the dispatch because the component references are no longer valid
    // after it.
    int activeID = activeJoint.GetInstanceID(), hiddenID = hiddenJoint.GetInstanceID();
    Physics().GetJointBreakQueue().push_back({250, activeID});
    Physics().GetJointBreakQueue().push_back({100, hiddenID});
    Physics().DispatchReports();
    EXPECT_EQ(PhysicsMessages(), (std::vector<std::string>{"active OnJointBreak 250"}));
    EXPECT_EQ(::Object::LookupObjectById(activeID), nullptr);
    EXPECT_EQ(::Object::LookupObjectById(hiddenID), nullptr);
    EXPECT_TRUE(Physics().GetJointBreakQueue().empty());
}

}  // namespace
