/*
 * Runs a physics scene on a Bullet world: it steps the world, filters pairs, combines materials,
 * gathers trigger and contact events and answers ray, overlap and sweep queries. Bullet's objects
 * lead back to the kit's actors and shape records through their user index and user pointer, and
 * nearly all the code here depends on that link. A step first applies pending filter changes and
 * actor work, then runs substeps with hooks around collision detection and solving, and last
 * queues events. The events wait in the scene until fetchResults delivers them, and releasing an
 * actor clears its traces from them.
 */
#include "External/physicskit/Bullet/BulletScene.h"

#include "External/physicskit/Bullet/BulletConversions.h"
#include "External/physicskit/Bullet/BulletPhysicsSDK.h"
#include "External/physicskit/Bullet/BulletWheel.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cfloat>
#include <deque>
#include <unordered_set>

namespace {

// Values of a collision object's user index, which tell what its user pointer is: a
// BulletShapeCore for a static object, since each static shape has an object of its own, or a
// BulletActor for a body. Casting without testing the index would read the wrong type.
const int kStaticObject = 1;
const int kBodyObject = 2;

// Reaches the actor through the shape record for a static object and directly for a body. An
// object with any other user index gives null, so callers have to test the result.
BulletActor* ActorOf(const btCollisionObject* object) {
    if (object == nullptr) return nullptr;
    if (object->getUserIndex() == kStaticObject) return &static_cast<BulletShapeCore*>(object->getUserPointer())->actor;
    if (object->getUserIndex() == kBodyObject) return static_cast<BulletActor*>(object->getUserPointer());
    return nullptr;
}

// Walks from the innermost shape outwards. A triangle that Bullet makes on the fly from a mesh
// carries no user pointer, but the mesh shape further up does. If no shape in the chain has one,
// the collision object itself is asked, with no child index.
BulletShapeCore* CoreOfWrapper(const btCollisionObjectWrapper* wrapper) {
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
        if (void* core = w->getCollisionShape()->getUserPointer()) return static_cast<BulletShapeCore*>(core);
    }
    return wrapper ? BulletScene::CoreOf(wrapper->getCollisionObject(), -1, -1) : nullptr;
}

// The scene whose step this thread runs: its contacts' materials are combined without a
// look at the shapes' records or their actors, which Bullet has not just read.
thread_local BulletScene* tSteppingScene = nullptr;

// Marks the scene as stepping on this thread for the length of a block. The earlier value is put
// back at the end, so a nested step returns to the outer scene and each return path out of
// simulate is covered.
struct SteppingScene {
    explicit SteppingScene(BulletScene& scene) : previous(tSteppingScene) { tSteppingScene = &scene; }
    ~SteppingScene() { tSteppingScene = previous; }
    BulletScene* previous;
};

// The material of the first shape up the wrapper chain that belongs to the kit, or -1.
int MaterialOfWrapper(const btCollisionObjectWrapper* wrapper) {
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent) {
        const btCollisionShape* shape = w->getCollisionShape();
        if (shape->getUserPointer()) return shape->getUserIndex();
    }
    return -1;
}

// Material combining: Bullet asks for every contact point it adds.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                      const btCollisionObjectWrapper* wrapper1, int, int) {
    // The short way needs a stepping scene and a material index from both wrapper chains; -1 from
    // either sends the point the slower way through the shape records. Material 1 is not looked up
    // when material 0 is already missing.
    CombinedMaterial combined;
    int material0 = tSteppingScene ? MaterialOfWrapper(wrapper0) : -1;
    int material1 = material0 >= 0 ? MaterialOfWrapper(wrapper1) : -1;
    if (material1 >= 0) {
        combined = tSteppingScene->CombinedMaterialOf(static_cast<NxMaterialIndex>(material0),
                                                      static_cast<NxMaterialIndex>(material1));
    } else {
        BulletShapeCore* core0 = CoreOfWrapper(wrapper0);
        BulletShapeCore* core1 = CoreOfWrapper(wrapper1);
        // A contact with an object that has no shape record keeps the friction and restitution
        // Bullet gave it.
        if (!core0 || !core1) return false;
        combined = core0->actor.Scene().CombinedMaterialOf(core0->material, core1->material);
    }
    point.m_combinedFriction = combined.friction;
    point.m_combinedRestitution = combined.restitution;
    return true;
}

// Asked for pairs of children inside compound shapes. The broadphase could decide just by actor
// for a body of several shapes, so flags and groups of the single shapes are applied here.
// Children without a record are let through.
bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    auto* core0 = static_cast<const BulletShapeCore*>(shape0->getUserPointer());
    auto* core1 = static_cast<const BulletShapeCore*>(shape1->getUserPointer());
    if (!core0 || !core1) return true;
    return core0->actor.Scene().ShapesCollide(*core0, *core1);
}

// A collision object whose pair filter decides by one shape.
const BulletShapeCore* SingleCore(const btCollisionObject* object) {
    if (object->getUserIndex() == kStaticObject) return static_cast<const BulletShapeCore*>(object->getUserPointer());
    const BulletActor* actor = ActorOf(object);
    if (actor && actor->Cores().size() == 1) return actor->Cores().front();
    return nullptr;
}

// Stands between Bullet's pair cache and the scene's rules. It holds a reference to the scene and
// is owned by it, so it does not outlive what it refers to.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(BulletScene& scene) : m_Scene(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        return m_Scene.ObjectsMayCollide(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                         *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    }

private:
    BulletScene& m_Scene;
};

// What the filter needs of a collision object, in the object itself: the broadphase asks for
// every overlap of every moved object on every step, and reading the actor and its shape for
// each costs more than the question.
enum FilterWordBits {
    kFilterPlain = 1,      // one shape, no trigger, no disabled collision: the short rule holds
    kFilterSimulated = 2,  // a dynamic, not kinematic body
    // The collision group sits above the low byte. A simulated plain body in group 3 has the word
    // 1 + 2 + 3 * 256 = 771, and 771 >> 8 gives the group back.
    kFilterGroupShift = 8,
};

// Cuts the ray with the box one axis at a time and returns the range of ray parameters inside it.
// For x from 0 to 10, an origin at -5 and a direction of 1 give 5 to 15. The ray misses when exit
// is less than enter; enter starts at 0, so an origin inside the box gives 0. Parameters count in
// lengths of ray.dir, which is not normalized here.
void ExpandRay(const btVector3& low, const btVector3& high, const NxRay& ray, NxReal& enter, NxReal& exit) {
    enter = 0;
    exit = NX_MAX_REAL;
    for (int axis = 0; axis < 3; ++axis) {
        NxReal origin = ray.orig[axis], direction = ray.dir[axis];
        // A ray parallel to the slab would divide by almost zero. It either lies within the slab,
        // which limits nothing, or misses the box: exit becomes -1, and the later min can only
        // keep it there or lower it.
        if (std::fabs(direction) < 1e-12f) {
            if (origin < low[axis] || origin > high[axis]) exit = -1;
            continue;
        }
        NxReal t0 = (low[axis] - origin) / direction, t1 = (high[axis] - origin) / direction;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
}

// Bullet's capsule stands along Y around its own centre, and its height is the distance between
// the two sphere centres. From (0,0,0) to (2,0,0) this gives height 2, origin (1,0,0) and a
// rotation that turns Y to X.
btTransform CapsuleTransform(const NxCapsule& capsule, btScalar& height) {
    btVector3 p0 = ToBullet(capsule.p0), p1 = ToBullet(capsule.p1);
    btVector3 axis = p1 - p0;
    height = axis.length();
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin((p0 + p1) * 0.5f);
    // With both ends in one place there is no axis to normalize. The rotation stays identity,
    // which is enough for a capsule that is then a sphere.
    if (height > 1e-6f) transform.setRotation(shortestArcQuat(btVector3(0, 1, 0), axis / height));
    return transform;
}

// The nearest hit of one shape: the fraction is measured along the clipped ray, and the normal is
// in world space.
struct RayHitRecord {
    BulletShapeCore* core;
    btScalar fraction;
    btVector3 normal;
    int triangle;
};

}  // namespace

// Bullet has one iteration count for the whole world, and it solves small islands together in
// batches. Here a batch holds islands of one count only: each island runs the largest count its
// own bodies ask for, whatever islands it is batched with.
class IslandSolver : public btSimulationIslandManager::IslandCallback {
public:
    // Called before each solve. The pointers are borrowed from the world and hold for that solve
    // only, while the batches keep their memory between solves.
    void Setup(btConstraintSolver& solver, btDispatcher& dispatcher, const btContactSolverInfo& info,
               btTypedConstraint** constraints, int numConstraints, btIDebugDraw* debugDrawer) {
        m_Solver = &solver;
        m_Dispatcher = &dispatcher;
        m_Info = &info;
        m_Constraints = constraints;
        m_NumConstraints = numConstraints;
        m_DebugDrawer = debugDrawer;
    }

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int islandId) override {
        // Taken from all bodies handed over, so when islands are not split the largest request in
        // the world applies to everything.
        const int iterations = IterationsOf(bodies, numBodies);
        if (islandId < 0) {
            // Islands not split: everything is one group.
            Solve(bodies, numBodies, manifolds, numManifolds, m_Constraints, m_NumConstraints, iterations);
            return;
        }
        // The constraints are sorted by island: this island's are one run.
        int first = 0;
        while (first < m_NumConstraints && IslandOf(*m_Constraints[first]) != islandId) ++first;
        // The constraints come sorted, so the matches lie side by side. For tags 2, 2, 5, 5, 5 and
        // island 5, first is 2 and count is 3. An island without constraints runs first to the end
        // and passes null with a count of 0.
        int count = 0;
        for (int i = first; i < m_NumConstraints; ++i) count += IslandOf(*m_Constraints[i]) == islandId;
        btTypedConstraint** constraints = count > 0 ? m_Constraints + first : nullptr;
        // With a batch size of 1 or less, joining islands is pointless, so each one is solved as
        // it comes.
        if (m_Info->m_minimumSolverBatchSize <= 1) {
            Solve(bodies, numBodies, manifolds, numManifolds, constraints, count, iterations);
            return;
        }
        // The pointers are copied because Bullet refills its island arrays for the next island,
        // while this batch may wait until later.
        Batch& batch = BatchOf(iterations);
        for (int i = 0; i < numBodies; ++i) batch.bodies.push_back(bodies[i]);
        for (int i = 0; i < numManifolds; ++i) batch.manifolds.push_back(manifolds[i]);
        for (int i = 0; i < count; ++i) batch.constraints.push_back(constraints[i]);
        // Solves as soon as the batch exceeds the limit, and the call empties it. With a limit of
        // 128, a batch of 100 manifolds and 28 constraints still waits; one more of either sends
        // it off.
        if (batch.constraints.size() + batch.manifolds.size() > m_Info->m_minimumSolverBatchSize) Solve(batch);
    }

    // The batches still waiting, once every island was seen.
    void SolveRemaining() {
        for (Batch& batch : m_Batches) {
            if (batch.bodies.size() > 0 || batch.manifolds.size() > 0 || batch.constraints.size() > 0) Solve(batch);
        }
    }

    // A static body has a negative tag and belongs to no island, so the other body decides. A
    // hinge between the static world (-1) and a door in island 4 belongs to island 4. Sorting and
    // searching must both use this rule, or the runs would not match.
    static int IslandOf(const btTypedConstraint& constraint) {
        int island = constraint.getRigidBodyA().getIslandTag();
        return island >= 0 ? island : constraint.getRigidBodyB().getIslandTag();
    }

private:
    struct Batch {
        int iterations;
        btAlignedObjectArray<btCollisionObject*> bodies;
        btAlignedObjectArray<btPersistentManifold*> manifolds;
        btAlignedObjectArray<btTypedConstraint*> constraints;
    };

    // The largest count any body in the group asks for, and at least 1. Bodies asking for 4 and 10
    // give 10. Objects that are not bodies of the kit have no actor to read and are passed over.
    static int IterationsOf(btCollisionObject** bodies, int numBodies) {
        int iterations = 1;
        for (int i = 0; i < numBodies; ++i) {
            if (bodies[i]->getUserIndex() != kBodyObject) continue;
            auto* actor = static_cast<const BulletActor*>(bodies[i]->getUserPointer());
            iterations = std::max(iterations, static_cast<int>(actor->getSolverIterationCount()));
        }
        return iterations;
    }

    // Few counts are in use at once: a short list, kept with its room from step to step.
    Batch& BatchOf(int iterations) {
        for (Batch& batch : m_Batches) {
            if (batch.iterations == iterations) return batch;
        }
        // The deque keeps existing batches where they are when one is added, so their arrays are
        // neither moved nor copied.
        m_Batches.emplace_back();
        m_Batches.back().iterations = iterations;
        return m_Batches.back();
    }

    void Solve(Batch& batch) {
        // Taking the address of element 0 of an empty array is not allowed, hence the null
        // pointers.
        Solve(batch.bodies.size() ? &batch.bodies[0] : nullptr, batch.bodies.size(),
              batch.manifolds.size() ? &batch.manifolds[0] : nullptr, batch.manifolds.size(),
              batch.constraints.size() ? &batch.constraints[0] : nullptr, batch.constraints.size(), batch.iterations);
        // Bullet's array keeps its memory when resized to 0, so later steps fill the batch without
        // allocating.
        batch.bodies.resize(0);
        batch.manifolds.resize(0);
        batch.constraints.resize(0);
    }

    void Solve(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
               btTypedConstraint** constraints, int numConstraints, int iterations) {
        // The count is changed in a copy, because m_Info is the world's own solver info and the
        // next group may need another count.
        btContactSolverInfo info = *m_Info;
        info.m_numIterations = iterations;
        m_Solver->solveGroup(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
                             m_DebugDrawer, m_Dispatcher);
    }

    btConstraintSolver* m_Solver = nullptr;
    btDispatcher* m_Dispatcher = nullptr;
    const btContactSolverInfo* m_Info = nullptr;
    btTypedConstraint** m_Constraints = nullptr;
    int m_NumConstraints = 0;
    btIDebugDraw* m_DebugDrawer = nullptr;
    std::deque<Batch> m_Batches;
};

// The dynamics world with two hooks: after collision detection, before the solver, the
// contact points of trigger shapes become trigger overlaps and are taken out; and the islands
// are solved each at its own iteration count.
class BulletWorld : public btDiscreteDynamicsWorld {
public:
    BulletWorld(BulletScene& scene, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_Scene(scene) {}

    // Runs in every substep. Trigger points have to be gone before the solver sees the manifolds,
    // or triggers would push bodies like solid shapes.
    void performDiscreteCollisionDetection() override {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        m_Scene.AfterCollisionDetection();
    }

    // Bullet's own solve, with its island callback replaced.
    void solveConstraints(btContactSolverInfo& solverInfo) override {
        m_sortedConstraints.resize(m_constraints.size());
        for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
        // IslandSolver::processIsland expects the constraints of an island as one unbroken run, so
        // the order must come from the same IslandOf.
        m_sortedConstraints.quickSort(
            [](const btTypedConstraint* a, const btTypedConstraint* b) {
                return IslandSolver::IslandOf(*a) < IslandSolver::IslandOf(*b);
            });
        btTypedConstraint** constraints = m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr;
        m_IslandSolver.Setup(*m_constraintSolver, *getDispatcher(), solverInfo, constraints, m_sortedConstraints.size(),
                             getDebugDrawer());
        // The order matters: prepareSolve opens the solver for the whole step, the islands are
        // handed out, the waiting batches are solved, and allSolved closes the step. A batch
        // solved after allSolved would fall outside it.
        m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
        m_islandManager->buildAndProcessIslands(getDispatcher(), this, &m_IslandSolver);
        m_IslandSolver.SolveRemaining();
        m_constraintSolver->allSolved(solverInfo, getDebugDrawer());
    }

private:
    BulletScene& m_Scene;
    IslandSolver m_IslandSolver;
};

BulletScene::BulletScene(BulletPhysicsSDK& sdk, const NxSceneDesc& desc)
    : m_SDK(sdk),
      m_Flags(desc.flags),
      m_Gravity(desc.gravity),
      m_MaxTimestep(desc.maxTimestep),
      m_MaxIter(desc.maxIter),
      m_TimeStepMethod(desc.timeStepMethod),
      m_TriggerReport(desc.userTriggerReport),
      m_ContactReport(desc.userContactReport),
      m_UserNotify(desc.userNotify) {
    // Both callbacks are globals of Bullet, shared by all scenes in the process. That works
    // because they find the scene through the shapes or the thread and not through any state of
    // their own.
    gContactAddedCallback = CombineMaterials;
    gCompoundChildShapePairCallback = ChildShapesCollide;
    // The world takes raw pointers to the configuration, dispatcher, broadphase and solver, so
    // these are made first and owned by the scene.
    m_Configuration = std::make_unique<btDefaultCollisionConfiguration>();
    m_Dispatcher = std::make_unique<btCollisionDispatcher>(m_Configuration.get());
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_World = std::make_unique<BulletWorld>(*this, m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                            m_Configuration.get());
    m_Filter = std::make_unique<PairFilter>(*this);
    m_World->getPairCache()->setOverlapFilterCallback(m_Filter.get());
    m_World->setGravity(ToBullet(m_Gravity));
    // Sleeping and static objects keep their bounds: every place that moves one updates it.
    m_World->setForceUpdateAllAabbs(false);
    // The hook before each substep. The world's user info is this scene. Actors are visited only
    // while some body is swept; then wheels and joints act, so that what they apply is part of the
    // substep that follows.
    m_World->setInternalTickCallback(
        [](btDynamicsWorld* world, btScalar timeStep) {
            auto* scene = static_cast<BulletScene*>(world->getWorldUserInfo());
            if (scene->m_SweptBodies > 0) {
                for (NxActor* actor : scene->m_ActorPointers) static_cast<BulletActor*>(actor)->BeforeSubstep();
            }
            StepBulletWheels(*scene, timeStep);
            if (scene->m_Joints) scene->m_Joints->BeforeSubstep();
        },
        this, true);
    // The hook after each substep. It also counts the substeps and notes the length of the last
    // one, which simulate needs to tell whether anything ran and to turn impulses into forces.
    m_World->setInternalTickCallback(
        [](btDynamicsWorld* world, btScalar timeStep) {
            auto* scene = static_cast<BulletScene*>(world->getWorldUserInfo());
            // Only awake bodies have moved: a sleeping one's actor is not read.
            btAlignedObjectArray<btRigidBody*>& bodies = static_cast<btDiscreteDynamicsWorld*>(world)->getNonStaticRigidBodies();
            for (int i = 0; i < bodies.size(); ++i) {
                btRigidBody* body = bodies[i];
                if (body->isActive() && body->getUserIndex() == kBodyObject) {
                    static_cast<BulletActor*>(body->getUserPointer())->AfterSubstep(timeStep);
                }
            }
            if (scene->m_Joints) scene->m_Joints->AfterSubstep(timeStep);
            scene->m_LastSubstep = timeStep;
            ++scene->m_Substeps;
        },
        this, false);
    // Material 0 always exists: releaseMaterial refuses it, and MaterialDesc falls back to it for
    // an index without a material.
    NxMaterialDesc defaultMaterial;
    defaultMaterial.dynamicFriction = 0.5f;
    defaultMaterial.staticFriction = 0.5f;
    m_Materials.push_back(std::make_unique<BulletMaterial>(0, defaultMaterial, m_MaterialsChanged));
}

// The event lists and the pointer lists are cleared before the actors they point to. The world
// goes last of these, while the dispatcher, broadphase and solver it points to are still alive.
BulletScene::~BulletScene() {
    // Constraints hold the bodies: they go first.
    m_Joints.reset();
    m_PendingContacts.clear();
    m_PendingTriggers.clear();
    m_ActorPointers.clear();
    m_WorkBeforeStep.clear();
    m_Actors.clear();
    m_World.reset();
}

NxPhysicsSDK& BulletScene::getPhysicsSDK() { return m_SDK; }
btDiscreteDynamicsWorld& BulletScene::World() const { return *m_World; }

void BulletScene::setGravity(const NxVec3& gravity) {
    if (!gravity.isFinite()) {
        BULLET_KIT_ERROR(m_SDK, NXE_INVALID_PARAMETER, "Scene::setGravity: the gravity is not finite");
        return;
    }
    m_Gravity = gravity;
    m_World->setGravity(ToBullet(gravity));
    // Bullet leaves sleeping bodies with the old gravity.
    for (auto& actor : m_Actors) {
        btRigidBody* body = actor->Body();
        // Bodies that opted out of world gravity keep their own. All the others are set here,
        // awake or not.
        if (body && !(body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) body->setGravity(ToBullet(gravity));
    }
}

void BulletScene::setTiming(NxReal maxTimestep, NxU32 maxIter, NxTimeStepMethod method) {
    // Written as a negated comparison so that NaN is refused as well. A step of zero would divide
    // by zero in fixed stepping, and a limit of zero substeps would make Bullet take a variable
    // step instead.
    if (!(maxTimestep > 0) || !std::isfinite(maxTimestep) || maxIter == 0) {
        BULLET_KIT_ERROR(m_SDK, NXE_INVALID_PARAMETER, "Scene::setTiming: invalid timing");
        return;
    }
    m_MaxTimestep = maxTimestep;
    m_MaxIter = maxIter;
    m_TimeStepMethod = method;
}

void BulletScene::getTiming(NxReal& maxTimestep, NxU32& maxIter, NxTimeStepMethod& method) const {
    maxTimestep = m_MaxTimestep;
    maxIter = m_MaxIter;
    method = m_TimeStepMethod;
}

// Advances the scene and leaves the events for fetchResults. Changes made between steps take
// effect first: pair filters, then the bounce threshold, then the work actors asked for.
void BulletScene::simulate(NxReal elapsedTime) {
    if (!(elapsedTime >= 0) || !std::isfinite(elapsedTime)) {
        BULLET_KIT_ERROR(m_SDK, NXE_INVALID_PARAMETER, "Scene::simulate: the elapsed time is negative or not finite");
        return;
    }
    ApplyRefilter();
    // The kit's threshold is a negative velocity and Bullet's a positive speed: -2 becomes 2. A
    // positive parameter gives 0 and not a negative threshold.
    m_World->getSolverInfo().m_restitutionVelocityThreshold =
        std::max<NxReal>(0, -m_SDK.getParameter(NX_BOUNCE_THRESHOLD));
    for (BulletActor* actor : m_WorkBeforeStep) actor->BeforeStep(elapsedTime);
    // Each actor's work is done once; an actor has to be entered again to get another call.
    m_WorkBeforeStep.clear();
    m_BoundsDirty = true;
    // No time passes, but actors may just have been moved, so their bounds are refreshed for
    // queries. Triggers and contacts are left as they were and no events arise.
    if (elapsedTime == 0) {
        m_World->updateAabbs();
        return;
    }
    m_Substeps = 0;
    // Cleared once for the call and not for each substep: a trigger touched in any of the substeps
    // counts for the whole step.
    m_StepTriggers.clear();
    SteppingScene stepping(*this);
    if (m_TimeStepMethod == NX_TIMESTEP_FIXED) {
        // Bullet runs whole steps and carries the rest over. With 0.05 elapsed and a step of 0.02
        // it runs two and keeps 0.01 for the next call. Steps beyond m_MaxIter are dropped, so the
        // simulation then falls behind real time.
        m_World->stepSimulation(elapsedTime, static_cast<int>(m_MaxIter), m_MaxTimestep);
    } else {
        // A limit of 0 substeps selects Bullet's variable step: one substep of the whole elapsed
        // time.
        m_World->stepSimulation(elapsedTime, 0, elapsedTime);
    }
    simulateCloths(elapsedTime);
    // In fixed stepping a short call may only save up time. Without collision detection
    // m_StepTriggers is empty, and comparing it with the last step would report awake overlaps as
    // left although nobody moved.
    if (m_Substeps == 0) return;
    // The manifolds hold the state of the last substep, so their impulses are divided by that
    // substep's length and not by the elapsed time.
    CollectContacts(m_LastSubstep);
    QueueTriggerEvents();
}

bool BulletScene::fetchResults(NxSimulationStatus, bool, NxU32* errorState) {
    if (errorState) *errorState = 0;
    std::vector<PendingTrigger> triggers;
    // Swapping empties the member lists, so an event is delivered in one call only, and events
    // queued from now on go to the next call.
    triggers.swap(m_PendingTriggers);
    std::vector<PendingContact> contacts;
    contacts.swap(m_PendingContacts);
    for (const PendingTrigger& trigger : triggers) {
        // Both pointers are null when one of the shapes was released after the step; such an event
        // is skipped.
        if (m_TriggerReport && trigger.trigger && trigger.other) {
            m_TriggerReport->onTrigger(trigger.trigger->self, trigger.other->self, trigger.status);
        }
    }
    for (PendingContact& contact : contacts) {
        // Set just before delivery, because the entry has been moved between containers since it
        // was filled and a pointer taken earlier would point to the old place. It holds only
        // during the callback.
        contact.pair.stream = &contact.stream;
        if (m_ContactReport) m_ContactReport->onContactNotify(contact.pair, contact.events);
    }
    if (m_Joints) m_Joints->DeliverBreaks(m_UserNotify);
    return true;
}

NxActor* BulletScene::createActor(const NxActorDesc& desc) {
    // An actor without a body needs a shape. One with a body may have none, but then needs a mass
    // above zero, as there is no shape to derive it from.
    if (!desc.isValid() || (!desc.body && desc.shapes.empty()) ||
        (desc.body && desc.body->mass <= 0 && desc.shapes.empty())) {
        BULLET_KIT_ERROR(m_SDK, NXE_INVALID_PARAMETER, "Scene::createActor: the actor description is invalid");
        return nullptr;
    }
    ShapesChanged();
    ContactInterestChanged();
    // m_Actors and m_ActorPointers grow together and hold the same actor at the same index;
    // releaseActor uses the index found in one to erase from the other.
    m_Actors.push_back(std::make_unique<BulletActor>(*this, desc, NextSerial()));
    m_ActorPointers.push_back(m_Actors.back().get());
    return m_Actors.back().get();
}

// Removes the actor from everything that points to it and destroys it last. Joints go first, since
// their constraints hold the body. The shape records are still needed by ShapeReleased, so they
// are handled while the actor is alive.
void BulletScene::releaseActor(NxActor& actor) {
    auto found = std::find(m_ActorPointers.begin(), m_ActorPointers.end(), &actor);
    if (found == m_ActorPointers.end()) {
        BULLET_KIT_ERROR(m_SDK, NXE_INVALID_PARAMETER, "Scene::releaseActor: the actor is not in this scene");
        return;
    }
    auto& bulletActor = static_cast<BulletActor&>(actor);
    if (m_Joints) m_Joints->ActorReleased(bulletActor);
    for (BulletShapeCore* core : bulletActor.Cores()) ShapeReleased(*core);
    for (PendingContact& contact : m_PendingContacts) {
        for (int side = 0; side < 2; ++side) {
            // The queued report is still delivered, with this side null and marked as deleted, so
            // the user learns of the contact without getting a dead pointer.
            if (contact.pair.actors[side] != &actor) continue;
            contact.pair.actors[side] = nullptr;
            contact.pair.isDeletedActor[side] = true;
        }
    }
    // The touching state is dropped, so no end of touch is reported for a released actor. It must
    // go, because CollectContacts reads the actors of the entries in m_Contacts.
    for (auto it = m_Contacts.begin(); it != m_Contacts.end();) {
        bool involved = it->second.actors[0] == &bulletActor || it->second.actors[1] == &bulletActor;
        it = involved ? m_Contacts.erase(it) : std::next(it);
    }
    m_WorkBeforeStep.erase(std::remove(m_WorkBeforeStep.begin(), m_WorkBeforeStep.end(), &bulletActor),
                           m_WorkBeforeStep.end());
    size_t index = static_cast<size_t>(found - m_ActorPointers.begin());
    m_ActorPointers.erase(found);
    m_Actors.erase(m_Actors.begin() + static_cast<std::ptrdiff_t>(index));
    m_BoundsDirty = true;
}

// Clears one shape from the trigger state, the queued events and the pair flags. Overlaps it was
// part of end without a leave event, because their entries vanish before QueueTriggerEvents
// compares them.
void BulletScene::ShapeReleased(BulletShapeCore& core) {
    for (auto* triggers : {&m_Triggers, &m_StepTriggers}) {
        for (auto it = triggers->begin(); it != triggers->end();) {
            bool involved = it->second.trigger == &core || it->second.other == &core;
            it = involved ? triggers->erase(it) : std::next(it);
        }
    }
    // Entries are emptied and not erased; fetchResults skips them. Both sides are nulled even if
    // just one shape is gone.
    for (PendingTrigger& trigger : m_PendingTriggers) {
        if (trigger.trigger == &core || trigger.other == &core) trigger.trigger = trigger.other = nullptr;
    }
    // Contact reports keep the other shape and the contact data; the released side becomes null
    // and its flag tells the user why.
    for (PendingContact& contact : m_PendingContacts) {
        for (NxContactShapePair& pair : contact.stream.pairs) {
            if (pair.shapes[0] == &core.self) {
                pair.shapes[0] = nullptr;
                pair.flags |= NX_SPF_SHAPE0_DELETED;
            }
            if (pair.shapes[1] == &core.self) {
                pair.shapes[1] = nullptr;
                pair.flags |= NX_SPF_SHAPE1_DELETED;
            }
        }
    }
    // Flags are keyed by serial numbers, not by addresses, so each key is checked for this shape's
    // serial on either side.
    for (auto it = m_ShapePairFlags.begin(); it != m_ShapePairFlags.end();) {
        bool involved = it->first.first == core.serial || it->first.second == core.serial;
        it = involved ? m_ShapePairFlags.erase(it) : std::next(it);
    }
}

NxU32 BulletScene::getNbStaticShapes() const {
    NxU32 count = 0;
    for (const auto& actor : m_Actors) count += actor->isDynamic() ? 0 : actor->getNbShapes();
    return count;
}

NxU32 BulletScene::getNbDynamicShapes() const {
    NxU32 count = 0;
    for (const auto& actor : m_Actors) count += actor->isDynamic() ? actor->getNbShapes() : 0;
    return count;
}

// Takes the lowest free index from 1 up, so indices of released materials are used again: with 0,
// 1 and 3 in use the new one becomes 2. A shape that still names a released index therefore gets
// the new material.
NxMaterial* BulletScene::createMaterial(const NxMaterialDesc& desc) {
    if (!desc.isValid()) {
        BULLET_KIT_ERROR(m_SDK, NXE_INVALID_PARAMETER, "Scene::createMaterial: the material description is invalid");
        return nullptr;
    }
    size_t index = 1;
    while (index < m_Materials.size() && m_Materials[index]) ++index;
    // Indices stop at 0xFFFE, which leaves 0xFFFF out of use.
    if (index > 0xFFFE) {
        BULLET_KIT_ERROR(m_SDK, NXE_OUT_OF_MEMORY, "Scene::createMaterial: no material index left");
        return nullptr;
    }
    if (index == m_Materials.size()) m_Materials.emplace_back();
    m_Materials[index] = std::make_unique<BulletMaterial>(static_cast<NxMaterialIndex>(index), desc, m_MaterialsChanged);
    return m_Materials[index].get();
}

void BulletScene::releaseMaterial(NxMaterial& material) {
    NxMaterialIndex index = material.getMaterialIndex();
    // Index 0 is the default material and cannot be released. The pointer comparison catches a
    // material of another scene that has the same index. The slot becomes empty and the later ones
    // keep their indices.
    if (index == 0 || index >= m_Materials.size() || m_Materials[index].get() != &material) {
        BULLET_KIT_ERROR(m_SDK, NXE_INVALID_OPERATION, "Scene::releaseMaterial: not a releasable material of this scene");
        return;
    }
    m_Materials[index].reset();
}

NxMaterial* BulletScene::getMaterialFromIndex(NxMaterialIndex index) {
    return index < m_Materials.size() ? m_Materials[index].get() : nullptr;
}

NxU32 BulletScene::getNbMaterials() const {
    return static_cast<NxU32>(std::count_if(m_Materials.begin(), m_Materials.end(), [](const auto& m) { return m != nullptr; }));
}

NxMaterialIndex BulletScene::getHighestMaterialIndex() const {
    // Released materials leave empty slots, also at the end, so the size alone is not the answer.
    // Slot 0 is always filled, which stops the search.
    size_t index = m_Materials.size() - 1;
    while (index > 0 && !m_Materials[index]) --index;
    return static_cast<NxMaterialIndex>(index);
}

// An index past the end or of a released material gives the default material, so shapes and
// contacts can use any index.
const NxMaterialDesc& BulletScene::MaterialDesc(NxMaterialIndex index) const {
    if (index < m_Materials.size() && m_Materials[index]) return m_Materials[index]->GetDesc();
    return m_Materials[0]->GetDesc();
}

// Refills the table of combined values when a material has changed, then answers from it. The
// table is square and stored row by row: with 10 materials the pair (2, 3) is entry 23. Both
// orders of a pair are stored, so no sorting is needed on lookup.
CombinedMaterial BulletScene::CombineMaterialsSlowly(NxMaterialIndex a, NxMaterialIndex b) {
    if (m_MaterialsChanged) {
        m_MaterialsChanged = false;
        // Past a few dozen materials the table would cost more than it saves.
        m_CombinedCount = m_Materials.size() <= 64 ? m_Materials.size() : 0;
        // With more than 64 materials the count is 0 and the table is empty. No index is below 0,
        // so every question falls through to the direct calculation at the end.
        m_Combined.resize(m_CombinedCount * m_CombinedCount);
        for (size_t i = 0; i < m_CombinedCount; ++i) {
            for (size_t j = 0; j < m_CombinedCount; ++j) {
                m_Combined[i * m_CombinedCount + j] =
                    BulletMaterial::Combine(MaterialDesc(static_cast<NxMaterialIndex>(i)),
                                            MaterialDesc(static_cast<NxMaterialIndex>(j)));
            }
        }
    }
    if (a < m_CombinedCount && b < m_CombinedCount) return m_Combined[a * m_CombinedCount + b];
    return BulletMaterial::Combine(MaterialDesc(a), MaterialDesc(b));
}

void BulletScene::setGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2, bool enable) {
    if (!NxGroupCollisionMatrix::IsGroup(group1) || !NxGroupCollisionMatrix::IsGroup(group2)) {
        BULLET_KIT_ERROR(m_SDK, NXE_INVALID_PARAMETER, "Scene::setGroupCollisionFlag: groups are 0 to 31");
        return;
    }
    // The matrix answers new pairs at once, but pairs the broadphase already holds have to be
    // asked again, which simulate does through ApplyRefilter.
    m_GroupCollision.Set(group1, group2, enable);
    RefilterAll();
}

bool BulletScene::getGroupCollisionFlag(NxCollisionGroup group1, NxCollisionGroup group2) const {
    return m_GroupCollision.Get(group1, group2);
}

// Flags are kept under the order given. Setting (1, 2) also answers for (2, 1) as long as that
// order has no entry of its own, and both cells of the small table are looked up again so that
// they follow the same rule.
void BulletScene::setActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2, NxU32 flags) {
    m_ActorGroupPairFlags[{group1, group2}] = flags;
    ContactInterestChanged();
    if (group1 < kSmallGroups && group2 < kSmallGroups) {
        m_SmallGroupPairFlags[group1 * kSmallGroups + group2] = LookUpActorGroupPairFlags(group1, group2);
        m_SmallGroupPairFlags[group2 * kSmallGroups + group1] = LookUpActorGroupPairFlags(group2, group1);
    }
}

// Asked for every touching pair on every step: the groups games use come from a table.
NxU32 BulletScene::getActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2) const {
    if (group1 < kSmallGroups && group2 < kSmallGroups) return m_SmallGroupPairFlags[group1 * kSmallGroups + group2];
    return LookUpActorGroupPairFlags(group1, group2);
}

// The exact order wins over the reversed one; a pair set in neither order has no flags.
NxU32 BulletScene::LookUpActorGroupPairFlags(NxActorGroup group1, NxActorGroup group2) const {
    auto found = m_ActorGroupPairFlags.find({group1, group2});
    if (found == m_ActorGroupPairFlags.end()) found = m_ActorGroupPairFlags.find({group2, group1});
    return found == m_ActorGroupPairFlags.end() ? 0 : found->second;
}

void BulletScene::setActorPairFlags(NxActor& actor1, NxActor& actor2, NxU32 flags) {
    auto& a = static_cast<BulletActor&>(actor1);
    auto& b = static_cast<BulletActor&>(actor2);
    // Keyed by the ordered serials, so the order of the actors does not matter. One set of flags
    // holds both the wish to ignore the pair and the wish for reports, hence the two notices
    // below.
    m_ActorPairFlags[Ordered(a.Serial(), b.Serial())] = flags;
    RefilterAll();
    ContactInterestChanged();
}

NxU32 BulletScene::getActorPairFlags(NxActor& actor1, NxActor& actor2) const {
    // CollectContacts asks this for each touching pair, and most scenes set no such flags, so the
    // empty map is answered first.
    if (m_ActorPairFlags.empty()) return 0;
    auto found = m_ActorPairFlags.find(
        Ordered(static_cast<BulletActor&>(actor1).Serial(), static_cast<BulletActor&>(actor2).Serial()));
    return found == m_ActorPairFlags.end() ? 0 : found->second;
}

// Of these flags the scene uses NX_IGNORE_PAIR, in ShapesCollide. Contact reports are chosen by
// the flags of actors and of actor groups, so the interest in contacts is not worked out again
// here.
void BulletScene::setShapePairFlags(NxShape& shape1, NxShape& shape2, NxU32 flags) {
    BulletShapeCore* a = ::CoreOf(shape1);
    BulletShapeCore* b = ::CoreOf(shape2);
    if (!a || !b) return;
    m_ShapePairFlags[Ordered(a->serial, b->serial)] = flags;
    RefilterAll();
}

NxU32 BulletScene::getShapePairFlags(NxShape& shape1, NxShape& shape2) const {
    BulletShapeCore* a = ::CoreOf(shape1);
    BulletShapeCore* b = ::CoreOf(shape2);
    if (!a || !b) return 0;
    auto found = m_ShapePairFlags.find(Ordered(a->serial, b->serial));
    return found == m_ShapePairFlags.end() ? 0 : found->second;
}

// The rules that hold for whole actors: no actor meets itself, two static actors do not meet, and
// a disabled actor or an ignored pair is refused. ShapesCollide builds on this and adds the rules
// of single shapes.
bool BulletScene::ActorsMayCollide(const BulletActor& a, const BulletActor& b) const {
    if (&a == &b || (!a.isDynamic() && !b.isDynamic())) return false;
    if (a.readActorFlag(NX_AF_DISABLE_COLLISION) || b.readActorFlag(NX_AF_DISABLE_COLLISION)) return false;
    auto found = m_ActorPairFlags.find(Ordered(a.Serial(), b.Serial()));
    return found == m_ActorPairFlags.end() || !(found->second & NX_IGNORE_PAIR);
}

int BulletScene::FilterWordOf(const btCollisionObject& object) {
    // Objects carry the epoch their word was made in; any rule change starts a new epoch.
    if (object.getUserIndex2() == m_FilterEpoch) return object.getUserIndex3();
    // A word of 0 means the short rule does not apply, and it is stored like any other, so the
    // longer check of the actor is not repeated just to find that out again.
    int word = 0;
    const BulletActor* actor = ActorOf(&object);
    const BulletShapeCore* core = actor ? SingleCore(&object) : nullptr;
    if (core && !actor->readActorFlag(NX_AF_DISABLE_COLLISION) && !(core->flags & NX_SF_DISABLE_COLLISION) &&
        !core->IsTrigger()) {
        word = kFilterPlain | (actor->isDynamic() && !actor->IsKinematic() ? kFilterSimulated : 0) |
               (static_cast<int>(core->group) << kFilterGroupShift);
    }
    // The filter sees the objects as const, but the user indices serve only as a cache here. The
    // index that tells static objects from bodies is a different one and stays untouched.
    auto& writable = const_cast<btCollisionObject&>(object);
    writable.setUserIndex2(m_FilterEpoch);
    writable.setUserIndex3(word);
    return word;
}

bool BulletScene::ObjectsMayCollide(const btCollisionObject& object0, const btCollisionObject& object1) {
    // The words say nothing about single pairs, so one entry in either map sends all pairs the
    // long way.
    if (m_ActorPairFlags.empty() && m_ShapePairFlags.empty()) {
        int word0 = FilterWordOf(object0), word1 = FilterWordOf(object1);
        // Both must be plain. A simulated body in group 3 (771) and a static shape in group 1
        // (257) share bit 1, together have bit 2, and so are decided by the flag for groups 3 and
        // 1.
        if (word0 & word1 & kFilterPlain) {
            // Two plain shapes meet when one of them is simulated and their groups do: what
            // ShapesCollide decides for them without pair flags.
            if (!((word0 | word1) & kFilterSimulated)) return false;
            return getGroupCollisionFlag(static_cast<NxCollisionGroup>(word0 >> kFilterGroupShift),
                                         static_cast<NxCollisionGroup>(word1 >> kFilterGroupShift));
        }
    }
    const BulletActor* actor0 = ActorOf(&object0);
    const BulletActor* actor1 = ActorOf(&object1);
    // Objects that do not belong to the kit are not restricted by its rules.
    if (!actor0 || !actor1) return true;
    const BulletShapeCore* core0 = SingleCore(&object0);
    const BulletShapeCore* core1 = SingleCore(&object1);
    if (core0 && core1) return ShapesCollide(*core0, *core1);
    // One side has several shapes. If the actors may meet, the pair is kept, and
    // ChildShapesCollide later sorts out the single shapes.
    return ActorsMayCollide(*actor0, *actor1);
}

// The full rule for two shapes, also used for the children of compounds and for continuous sweeps.
// A change here must be matched in the short rule of ObjectsMayCollide, or the answer would depend
// on which path a pair takes.
bool BulletScene::ShapesCollide(const BulletShapeCore& a, const BulletShapeCore& b) const {
    if (!ActorsMayCollide(a.actor, b.actor)) return false;
    if ((a.flags | b.flags) & NX_SF_DISABLE_COLLISION) return false;
    if (a.IsTrigger() && b.IsTrigger()) return false;
    // Kinematic and static shapes meet only in triggers.
    bool simulated = (a.actor.isDynamic() && !a.actor.IsKinematic()) || (b.actor.isDynamic() && !b.actor.IsKinematic());
    if (!simulated && !a.IsTrigger() && !b.IsTrigger()) return false;
    if (!getGroupCollisionFlag(a.group, b.group)) return false;
    auto found = m_ShapePairFlags.find(Ordered(a.serial, b.serial));
    return found == m_ShapePairFlags.end() || !(found->second & NX_IGNORE_PAIR);
}

// Applies changed rules to overlaps that already exist. It first removes the pairs now refused,
// then searches the broadphase for overlaps that are now allowed. Called at the start of simulate,
// so that the step sees the new rules.
void BulletScene::ApplyRefilter() {
    if (!m_RefilterAll && m_Refilter.empty()) return;
    std::vector<btCollisionObject*> objects;
    if (m_RefilterAll) {
        btCollisionObjectArray& all = m_World->getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) objects.push_back(all[i]);
    } else {
        objects.assign(m_Refilter.begin(), m_Refilter.end());
    }
    // The requests are copied out and cleared before the work, so each is carried out once.
    m_Refilter.clear();
    m_RefilterAll = false;
    // The objects' pairs are filtered again where they stand: pairs the rules now refuse go, and
    // overlaps they now allow are added, as the broadphase adds a new handle's. Handles, the
    // broadphase's tree, the touching pairs' contacts and the world's order stay as they are. A
    // new handle, or a trip out of the world and back, would move them all: a level's bodies,
    // which get their shapes after they are made, then stepped in another order and slower
    // than bodies made with them.
    std::unordered_set<const btBroadphaseProxy*> renewed;
    for (btCollisionObject* object : objects) {
        btBroadphaseProxy* handle = object->getBroadphaseHandle();
        // An object without a handle is not in the broadphase and has no pairs to renew.
        if (handle == nullptr) continue;
        if (btRigidBody* body = btRigidBody::upcast(object)) {
            // The groups Bullet gives a body as it is added: a kinematic body meets no static one.
            bool dynamic = !(body->isStaticObject() || body->isKinematicObject());
            handle->m_collisionFilterGroup = dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
            handle->m_collisionFilterMask =
                dynamic ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        }
        renewed.insert(handle);
    }
    if (renewed.empty()) return;
    btOverlappingPairCache& cache = *m_Broadphase->getOverlappingPairCache();
    // Refused pairs are collected first, because removing one rearranges the array this loop walks
    // through.
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> refused;
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        if (!renewed.count(pair.m_pProxy0) && !renewed.count(pair.m_pProxy1)) continue;
        if (!m_Filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1)) {
            refused.emplace_back(pair.m_pProxy0, pair.m_pProxy1);
        }
    }
    // The dispatcher is passed along so that the pair's collision algorithm and its contacts are
    // freed with it.
    for (const auto& [first, second] : refused) cache.removeOverlappingPair(first, second, m_Dispatcher.get());
    struct Overlaps : btDbvt::ICollide {
        btOverlappingPairCache* cache = nullptr;
        btDbvtProxy* proxy = nullptr;
        // The cache asks the filter and keeps a pair it already has.
        void Process(const btDbvtNode* leaf) override {
            auto* other = static_cast<btDbvtProxy*>(leaf->data);
            if (other != proxy) cache->addOverlappingPair(proxy, other);
        }
    } overlaps;
    overlaps.cache = &cache;
    for (btCollisionObject* object : objects) {
        auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
        if (proxy == nullptr) continue;
        overlaps.proxy = proxy;
        const btDbvtVolume bounds = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
        // Bullet's tree broadphase keeps two trees, one for moving objects and one for resting
        // ones. Both are searched, as a partner may be in either.
        for (btDbvt& set : m_Broadphase->m_sets) set.collideTV(set.m_root, bounds, overlaps);
    }
}

// Finds the shape record for a hit or contact. A static object has one record whatever the indices
// say. For a body the index names a child only when the part is -1; with a real part the index is
// a triangle of a mesh and must not be taken for a child.
BulletShapeCore* BulletScene::CoreOf(const btCollisionObject* object, int shapePart, int index) {
    if (object == nullptr) return nullptr;
    if (object->getUserIndex() == kStaticObject) return static_cast<BulletShapeCore*>(object->getUserPointer());
    if (object->getUserIndex() == kBodyObject) {
        return static_cast<BulletActor*>(object->getUserPointer())->CoreOfChild(shapePart == -1 ? index : -1);
    }
    return nullptr;
}

// Goes through the actors once and remembers the answer until m_TriggersKnown is reset, so a scene
// without triggers pays almost nothing in each substep.
bool BulletScene::HasTriggerShapes() {
    if (!m_TriggersKnown) {
        m_TriggersKnown = true;
        m_HasTriggers = std::any_of(m_Actors.begin(), m_Actors.end(), [](const auto& actor) { return actor->HasTrigger(); });
    }
    return m_HasTriggers;
}

// Turns contact points of triggers into entries of m_StepTriggers and removes them before the
// solver runs. The map is keyed by the two serials, so several points or substeps of one overlap
// make one entry.
void BulletScene::AfterCollisionDetection() {
    if (!HasTriggerShapes()) return;
    for (int m = 0; m < m_Dispatcher->getNumManifolds(); ++m) {
        btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(m);
        const BulletActor* actor0 = ActorOf(manifold->getBody0());
        const BulletActor* actor1 = ActorOf(manifold->getBody1());
        if (!actor0 || !actor1 || (!actor0->HasTrigger() && !actor1->HasTrigger())) continue;
        // Counts down because removing a point moves the last one into its place; counting up
        // would skip the moved point.
        for (int p = manifold->getNumContacts() - 1; p >= 0; --p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            BulletShapeCore* core0 = CoreOf(manifold->getBody0(), point.m_partId0, point.m_index0);
            BulletShapeCore* core1 = CoreOf(manifold->getBody1(), point.m_partId1, point.m_index1);
            if (!core0 || !core1 || (!core0->IsTrigger() && !core1->IsTrigger())) continue;
            // Bullet also keeps points of shapes that are near but still apart. These are removed
            // as well, but they do not count as an overlap.
            if (point.getDistance() <= 0) {
                BulletShapeCore* trigger = core0->IsTrigger() ? core0 : core1;
                BulletShapeCore* other = trigger == core0 ? core1 : core0;
                m_StepTriggers[{trigger->serial, other->serial}] = {trigger, other};
            }
            manifold->removeContactPoint(p);
        }
    }
}

// Compares this step's overlaps with the last. If A and B overlapped before and B and C do now, C
// enters, B stays and A leaves. Each event is queued only if the trigger shape's flags ask for it,
// but the state is kept for all pairs.
void BulletScene::QueueTriggerEvents() {
    std::map<SerialPair, TriggerPair> now = m_StepTriggers;
    // Bullet does not test pairs that sleep: they stay inside.
    for (const auto& [key, pair] : m_Triggers) {
        if (!pair.trigger->actor.IsAwake() && !pair.other->actor.IsAwake()) now.emplace(key, pair);
    }
    for (const auto& [key, pair] : now) {
        bool stay = m_Triggers.count(key) != 0;
        NxU32 wanted = stay ? NX_TRIGGER_ON_STAY : NX_TRIGGER_ON_ENTER;
        if (pair.trigger->flags & wanted) {
            m_PendingTriggers.push_back({pair.trigger, pair.other, stay ? NX_TRIGGER_STAY : NX_TRIGGER_ENTER});
        }
    }
    for (const auto& [key, pair] : m_Triggers) {
        if (!now.count(key) && (pair.trigger->flags & NX_TRIGGER_ON_LEAVE)) {
            m_PendingTriggers.push_back({pair.trigger, pair.other, NX_TRIGGER_LEAVE});
        }
    }
    // The new set becomes the old one for the next step, including pairs whose events nobody
    // wanted; otherwise a flag set later would make an old overlap look like a new one.
    m_Triggers.swap(now);
}

// Tells whether any pair could lead to a report. Actor pairs count as soon as one asks for a
// notice; group pairs count only if actors of both groups exist. The answer is kept until the
// interest changes.
bool BulletScene::MayReportContacts() {
    if (m_ContactInterestKnown) return m_MayReportContacts;
    m_ContactInterestKnown = true;
    m_MayReportContacts = std::any_of(m_ActorPairFlags.begin(), m_ActorPairFlags.end(),
                                      [](const auto& entry) { return (entry.second & NX_NOTIFY_ALL) != 0; });
    std::set<NxActorGroup> groups;
    for (const auto& actor : m_Actors) groups.insert(actor->getGroup());
    for (const auto& [pair, flags] : m_ActorGroupPairFlags) {
        if ((flags & NX_NOTIFY_ALL) && groups.count(pair.first) && groups.count(pair.second)) m_MayReportContacts = true;
    }
    return m_MayReportContacts;
}

// Gathers the touching pairs that asked for reports, compares them with m_Contacts from the last
// step, and queues start, touch and end events. Manifolds are grouped by actor pair, since two
// actors may touch through several shapes.
void BulletScene::CollectContacts(NxReal timeStep) {
    // Every manifold is a cache miss: a scene that asked for no reports and has no touching
    // pair to end is left alone.
    if (m_Contacts.empty() && !MayReportContacts()) return;
    std::map<SerialPair, PendingContact> touching;
    // Shapes count as touching within the skin width. The lower limit of 0.005 keeps resting
    // contacts, whose distance wavers around zero, from starting and ending all the time when the
    // skin is set to 0.
    NxReal touchDistance = std::max<NxReal>(m_SDK.getParameter(NX_SKIN_WIDTH), 0.005f);
    for (int m = 0; m < m_Dispatcher->getNumManifolds(); ++m) {
        btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(m);
        BulletActor* actor0 = ActorOf(manifold->getBody0());
        BulletActor* actor1 = ActorOf(manifold->getBody1());
        if (!actor0 || !actor1 || actor0 == actor1 || manifold->getNumContacts() == 0) continue;
        // Pairs nobody asked about are not followed.
        NxU32 wanted = getActorGroupPairFlags(actor0->getGroup(), actor1->getGroup()) |
                       getActorPairFlags(*actor0, *actor1);
        if (!(wanted & NX_NOTIFY_ALL)) continue;
        // Bullet may list the two bodies in either order. Actor 0 of a report is the one with the
        // lower serial, so shapes, normals and forces are turned round when needed, and the sums
        // over several manifolds add up in one direction.
        bool swapped = actor0->Serial() > actor1->Serial();
        NxContactShapePair shapes;
        NxContactPatch patch;
        btVector3 normalSum(0, 0, 0), normalForce(0, 0, 0), frictionForce(0, 0, 0);
        BulletShapeCore* cores[2] = {nullptr, nullptr};
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > touchDistance) continue;
            // The first point close enough names the two shapes, and the manifold makes one shape
            // pair of the stream.
            if (!cores[0]) {
                cores[0] = CoreOf(manifold->getBody0(), point.m_partId0, point.m_index0);
                cores[1] = CoreOf(manifold->getBody1(), point.m_partId1, point.m_index1);
            }
            // Bullet's normal points from body 1 to body 0; forces are those on actor 0.
            btVector3 normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            // An impulse is force times time: 0.1 over a substep of 0.02 is a force of 5.
            btScalar force = point.getAppliedImpulse() / timeStep;
            normalSum += normal;
            normalForce += normal * force;
            btVector3 friction = point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                 point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
            frictionForce += (swapped ? -friction : friction) / timeStep;
            patch.points.push_back({FromBullet(point.getPositionWorldOnB()), point.getDistance(), force});
        }
        if (patch.points.empty() || !cores[0] || !cores[1]) continue;
        // Opposite normals may cancel out, and normalizing a zero vector would divide by zero;
        // such a sum is passed on as it is.
        patch.normal = FromBullet(normalSum.fuzzyZero() ? normalSum : normalSum.normalized());
        shapes.shapes[0] = swapped ? &cores[1]->self : &cores[0]->self;
        shapes.shapes[1] = swapped ? &cores[0]->self : &cores[1]->self;
        shapes.patches.push_back(std::move(patch));
        PendingContact& contact = touching[Ordered(actor0->Serial(), actor1->Serial())];
        contact.pair.actors[0] = swapped ? actor1 : actor0;
        contact.pair.actors[1] = swapped ? actor0 : actor1;
        contact.pair.sumNormalForce += FromBullet(normalForce);
        contact.pair.sumFrictionForce += FromBullet(frictionForce);
        contact.stream.pairs.push_back(std::move(shapes));
    }

    // The union of old and new pairs, in a set of its own, because m_Contacts is changed while the
    // pairs are gone through.
    std::set<SerialPair> keys;
    for (const auto& entry : touching) keys.insert(entry.first);
    for (const auto& entry : m_Contacts) keys.insert(entry.first);
    for (const SerialPair& key : keys) {
        auto now = touching.find(key);
        auto before = m_Contacts.find(key);
        bool wasTouching = before != m_Contacts.end();
        bool isTouching = now != touching.end();
        // A pair that ended is found only in the old state. Its actors can still be read, since
        // releaseActor removes the entries of a released actor.
        BulletActor* actors[2] = {isTouching ? static_cast<BulletActor*>(now->second.pair.actors[0]) : before->second.actors[0],
                                  isTouching ? static_cast<BulletActor*>(now->second.pair.actors[1]) : before->second.actors[1]};
        NxU32 events = 0;
        if (isTouching && !wasTouching) events |= NX_NOTIFY_ON_START_TOUCH;
        if (wasTouching && !isTouching) events |= NX_NOTIFY_ON_END_TOUCH;
        // A pair that only sleeps on is not reported as touching.
        if (isTouching && wasTouching && (actors[0]->IsAwake() || actors[1]->IsAwake())) events |= NX_NOTIFY_ON_TOUCH;
        NxU32 wanted = getActorGroupPairFlags(actors[0]->getGroup(), actors[1]->getGroup()) |
                       getActorPairFlags(*actors[0], *actors[1]);
        // The flags are read again because they may have changed. If the wish for reports is
        // withdrawn during a touch, the pair is no longer gathered above, so it leaves m_Contacts
        // here without an event.
        events &= wanted & NX_NOTIFY_ALL;
        if (isTouching) {
            m_Contacts[key] = ContactState{{actors[0], actors[1]}, true};
        } else {
            m_Contacts.erase(key);
        }
        if (events == 0) continue;
        PendingContact contact;
        // An end of touch has no manifold left, so its report carries the actors but no points or
        // forces.
        if (isTouching) contact = std::move(now->second);
        contact.pair.actors[0] = actors[0];
        contact.pair.actors[1] = actors[1];
        contact.events = events;
        contact.serials[0] = key.first;
        contact.serials[1] = key.second;
        m_PendingContacts.push_back(std::move(contact));
    }
}

bool BulletScene::QueryTakes(const BulletShapeCore& core, NxShapesType shapesType, NxU32 groups) {
    NxU32 kind = core.actor.isDynamic() ? NX_DYNAMIC_SHAPES : NX_STATIC_SHAPES;
    // Bit n of the mask stands for group n: mask 8 takes group 3 alone. The test for 32 comes
    // first because shifting a 32-bit value that far is undefined.
    return (shapesType & kind) && core.group < 32 && ((groups >> core.group) & 1);
}

// Bullet's hit fractions are floats of the ray length: a ray of the largest float would
// lose every digit, so rays end just past the bounds of everything in the scene.
NxReal BulletScene::ClipRayLength(const NxRay& ray, NxReal maxDist) const {
    // The bounds are worked out on the first ray after a change and shared by the following ones,
    // so code that moves or adds objects has to set m_BoundsDirty.
    if (m_BoundsDirty) {
        m_BoundsMin.setValue(NX_MAX_REAL, NX_MAX_REAL, NX_MAX_REAL);
        m_BoundsMax.setValue(-NX_MAX_REAL, -NX_MAX_REAL, -NX_MAX_REAL);
        const btCollisionObjectArray& objects = m_World->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btVector3 low, high;
            objects[i]->getCollisionShape()->getAabb(objects[i]->getWorldTransform(), low, high);
            m_BoundsMin.setMin(low);
            m_BoundsMax.setMax(high);
        }
        m_BoundsDirty = false;
    }
    // With no objects the bounds are still turned inside out, the minimum above the maximum.
    if (m_BoundsMin.x() > m_BoundsMax.x()) return 0;
    NxReal enter, exit;
    ExpandRay(m_BoundsMin, m_BoundsMax, ray, enter, exit);
    if (exit < enter || exit < 0) return 0;
    return std::min(maxDist, exit + 1.0f);
}

// The common part of all scene raycasts. It gathers the nearest hit of each shape, sorts the hits
// by distance and passes them to visit until that returns false. Unless all is set, one hit at
// most is passed on.
template <class Visit>
void BulletScene::CollectRayHits(const NxRay& ray, NxShapesType shapesType, NxU32 groups, NxReal maxDist, bool all,
                                 Visit visit) const {
    if (!ray.orig.isFinite() || !ray.dir.isFinite() || !(maxDist > 0)) return;
    NxReal length = ClipRayLength(ray, maxDist);
    if (length <= 0) return;
    btVector3 from = ToBullet(ray.orig), to = ToBullet(ray.orig + ray.dir * length);

    struct Callback : btCollisionWorld::RayResultCallback {
        NxShapesType shapesType;
        NxU32 groups;
        bool all;
        std::map<uint32_t, RayHitRecord> hits;

        // Looks only at the kind of actor. Groups and flags belong to single shapes and can be
        // tested only once the hit shape is known.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const BulletActor* actor = ActorOf(object);
            return actor && (shapesType & (actor->isDynamic() ? NX_DYNAMIC_SHAPES : NX_STATIC_SHAPES));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
            BulletShapeCore* core = BulletScene::CoreOf(result.m_collisionObject, info ? info->m_shapePart : -1,
                                                        info ? info->m_triangleIndex : -1);
            if (!core || !QueryTakes(*core, shapesType, groups) || (core->flags & NX_SF_DISABLE_RAYCASTING)) {
                // Returning the unchanged fraction makes Bullet go on as if there had been no hit,
                // so a refused shape does not hide what lies behind it.
                return m_closestHitFraction;
            }
            btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                  : result.m_collisionObject->getWorldTransform().getBasis() *
                                                        result.m_hitNormalLocal;
            int triangle = info && !core->IsConvex() ? info->m_triangleIndex : 0;
            // A mesh can report several triangles and thus several hits; the nearest one stands
            // for the shape.
            auto found = hits.find(core->serial);
            if (found == hits.end() || result.m_hitFraction < found->second.fraction) {
                hits[core->serial] = {core, result.m_hitFraction, normal, triangle};
            }
            m_collisionObject = result.m_collisionObject;
            // Keeps the ray at full length so that shapes further away are found too. In the other
            // case the ray is shortened to the hit, which spares Bullet all that lies beyond it.
            if (all) return 1;
            m_closestHitFraction = result.m_hitFraction;
            return m_closestHitFraction;
        }
    } callback;
    callback.shapesType = shapesType;
    callback.groups = groups;
    callback.all = all;
    m_World->rayTest(from, to, callback);

    std::vector<RayHitRecord> hits;
    for (const auto& entry : callback.hits) hits.push_back(entry.second);
    // The map delivers the hits by serial and the sort is stable, so shapes at the same distance
    // always come in the same order.
    std::stable_sort(hits.begin(), hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
    if (!all && hits.size() > 1) hits.resize(1);
    for (const RayHitRecord& hit : hits) {
        if (!visit(*hit.core, hit.triangle, from.lerp(to, hit.fraction), hit.normal.normalized(), hit.fraction * length)) break;
    }
}

// Fills the whole record whatever the caller asked for. For convex shapes the face and (u, v) keep
// their initial values, and for other shapes without a triangle mesh, such as height fields, just
// the face is added.
void BulletScene::FillRaycastHit(const BulletShapeCore& core, int triangle, const btVector3& point,
                                 const btVector3& normal, NxReal distance, NxRaycastHit& hit) const {
    hit = NxRaycastHit();
    hit.shape = &core.self;
    hit.worldImpact = FromBullet(point);
    hit.worldNormal = FromBullet(normal);
    hit.distance = distance;
    hit.materialIndex = core.material;
    hit.flags = NX_RAYCAST_SHAPE | NX_RAYCAST_IMPACT | NX_RAYCAST_NORMAL | NX_RAYCAST_FACE_INDEX |
                NX_RAYCAST_DISTANCE | NX_RAYCAST_UV | NX_RAYCAST_MATERIAL;
    if (core.IsConvex()) return;
    hit.faceID = hit.internalFaceID = static_cast<NxU32>(triangle);
    // The cast turns a negative index into a huge one, so this one test refuses both ends of the
    // range.
    if (!core.triangleMesh || NxU32(triangle) >= core.triangleMesh->getTriangleCount()) return;
    // (u, v) weigh the triangle's second and third corner.
    const NxU32* corners = core.triangleMesh->getTriangles() + 3 * triangle;
    const NxVec3* vertices = core.triangleMesh->getVertices();
    NxMat34 pose = core.GlobalPose();
    NxVec3 a = pose * vertices[corners[0]], b = pose * vertices[corners[1]], c = pose * vertices[corners[2]];
    // Solves point = a + u * e0 + v * e1. For corners (0,0,0), (1,0,0) and (0,1,0) and a hit at
    // (0.25,0.5,0), d00 and d11 are 1, d01 is 0, d20 is 0.25 and d21 is 0.5, which gives u = 0.25
    // and v = 0.5.
    NxVec3 e0 = b - a, e1 = c - a, e2 = hit.worldImpact - a;
    NxReal d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1), d20 = e2.dot(e0), d21 = e2.dot(e1);
    NxReal denominator = d00 * d11 - d01 * d01;
    // The corners lie on a line or in one point, so the division has no meaning; (u, v) keep their
    // initial values.
    if (std::fabs(denominator) < 1e-20f) return;
    hit.u = (d11 * d20 - d01 * d21) / denominator;
    hit.v = (d00 * d21 - d01 * d20) / denominator;
}

bool BulletScene::raycastAnyShape(const NxRay& worldRay, NxShapesType shapesType, NxU32 groups, NxReal maxDist) const {
    bool any = false;
    CollectRayHits(worldRay, shapesType, groups, maxDist, false, [&](const BulletShapeCore&, int, const btVector3&,
                                                                     const btVector3&, NxReal) {
        any = true;
        return false;
    });
    return any;
}

// Returns null if nothing is hit, and then leaves hit as the caller had it.
NxShape* BulletScene::raycastClosestShape(const NxRay& worldRay, NxShapesType shapesType, NxRaycastHit& hit,
                                          NxU32 groups, NxReal maxDist, NxU32) const {
    NxShape* closest = nullptr;
    CollectRayHits(worldRay, shapesType, groups, maxDist, false,
                   [&](const BulletShapeCore& core, int triangle, const btVector3& point, const btVector3& normal,
                       NxReal distance) {
                       FillRaycastHit(core, triangle, point, normal, distance, hit);
                       closest = &core.self;
                       return false;
                   });
    return closest;
}

NxU32 BulletScene::raycastAllShapes(const NxRay& worldRay, NxUserRaycastReport& report, NxShapesType shapesType,
                                    NxU32 groups, NxReal maxDist, NxU32) const {
    NxU32 count = 0;
    CollectRayHits(worldRay, shapesType, groups, maxDist, true,
                   [&](const BulletShapeCore& core, int triangle, const btVector3& point, const btVector3& normal,
                       NxReal distance) {
                       NxRaycastHit hit;
                       FillRaycastHit(core, triangle, point, normal, distance, hit);
                       // Counted before the report answers, so the hit on which the user stops is
                       // part of the result.
                       ++count;
                       return report.onHit(hit);
                   });
    return count;
}

// Casts against one shape alone, so neither its groups nor its flags matter. The ray is cut at the
// shape's own bounds for the same reason as in ClipRayLength, and a miss of the bounds spares the
// exact test.
bool BulletScene::ShapeRaycast(const BulletShapeCore& core, const NxRay& ray, NxReal maxDist, NxRaycastHit& hit) const {
    if (!ray.orig.isFinite() || !ray.dir.isFinite() || !(maxDist > 0)) return false;
    NxBounds3 bounds;
    core.WorldBounds(bounds);
    NxReal enter, exit;
    ExpandRay(ToBullet(bounds.min), ToBullet(bounds.max), ray, enter, exit);
    if (exit < enter || exit < 0) return false;
    NxReal length = std::min(maxDist, exit + 1.0f);
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBullet(ray.orig));
    to.setOrigin(ToBullet(ray.orig + ray.dir * length));

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        int triangle = 0;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            // The base class keeps no triangle index, so it is noted here before the hit is passed
            // on.
            triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    } callback(from.getOrigin(), to.getOrigin());
    // Bullet wants a collision object along with the shape. The shape's own object or its actor's
    // body is used, and the local probe stands in when there is neither. The shape and transform
    // tested are given separately, so one child of a compound can be cast against alone.
    const btCollisionObject* owner = core.staticObject ? core.staticObject.get() : core.actor.Body();
    btCollisionObject probe;
    probe.setCollisionShape(core.collisionShape.get());
    probe.setWorldTransform(core.WorldTransform());
    btCollisionWorld::rayTestSingle(from, to, owner ? const_cast<btCollisionObject*>(owner) : &probe,
                                    core.collisionShape.get(), core.WorldTransform(), callback);
    if (!callback.hasHit()) return false;
    FillRaycastHit(core, core.IsConvex() ? 0 : callback.triangle, callback.m_hitPointWorld,
                   callback.m_hitNormalWorld.normalized(), callback.m_closestHitFraction * length, hit);
    return true;
}

namespace {

// Points at a distance above zero mean that the shapes are close but apart, so they do not count
// as touching.
struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0) touching = true;
        return 0;
    }
};

}  // namespace

// Wraps the shape in a temporary object at its world pose and tests just this pair. The objects
// are never added to the world, and one shape of a compound body can be tested without its
// siblings.
static bool ProbeTouches(btDiscreteDynamicsWorld& world, btCollisionObject& probe, const BulletShapeCore& core) {
    btCollisionObject other;
    other.setCollisionShape(core.collisionShape.get());
    other.setWorldTransform(core.WorldTransform());
    AnyContact contact;
    world.contactPairTest(&probe, &other, contact);
    return contact.touching;
}

bool BulletScene::ShapeOverlapsSphere(const BulletShapeCore& core, const NxSphere& sphere) const {
    if (!sphere.center.isFinite() || !(sphere.radius >= 0)) return false;
    btSphereShape shape(sphere.radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(ToBullet(sphere.center));
    probe.setWorldTransform(transform);
    return ProbeTouches(*m_World, probe, core);
}

// Visits the shapes whose bounds meet the box, until visit returns false. The broadphase finds
// objects; these are broken up into shapes, and each is tested again, since the bounds of a body
// cover all its shapes together.
template <class Visit>
void BulletScene::ForEachShapeInBox(const btVector3& low, const btVector3& high, NxShapesType shapesType, NxU32 groups,
                                    Visit visit) const {
    struct Collector : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*> objects;
        bool process(const btBroadphaseProxy* proxy) override {
            objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } collector;
    m_Broadphase->aabbTest(low, high, collector);
    std::vector<BulletShapeCore*> cores;
    for (const btCollisionObject* object : collector.objects) {
        if (object->getUserIndex() == kStaticObject) {
            cores.push_back(static_cast<BulletShapeCore*>(object->getUserPointer()));
        } else if (const BulletActor* actor = ActorOf(object)) {
            cores.insert(cores.end(), actor->Cores().begin(), actor->Cores().end());
        }
    }
    // The order of the trees depends on how objects have moved. Sorting by serial makes results
    // repeatable, also when the caller's array is too small for all of them.
    std::sort(cores.begin(), cores.end(), [](const BulletShapeCore* a, const BulletShapeCore* b) { return a->serial < b->serial; });
    for (BulletShapeCore* core : cores) {
        if (!QueryTakes(*core, shapesType, groups)) continue;
        btVector3 shapeLow, shapeHigh;
        core->collisionShape->getAabb(core->WorldTransform(), shapeLow, shapeHigh);
        if (!TestAabbAgainstAabb2(low, high, shapeLow, shapeHigh)) continue;
        if (!visit(*core, shapeLow, shapeHigh)) return;
    }
}

// Tells whether the shape touches anything the query takes. The bounds of the shape select the
// candidates, the exact pair test decides, and the first touch ends the search.
bool BulletScene::ConvexOverlaps(const btCollisionShape& shape, const btTransform& transform, NxShapesType shapeType,
                                 NxU32 groups) const {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(transform);
    btVector3 low, high;
    shape.getAabb(transform, low, high);
    bool found = false;
    ForEachShapeInBox(low, high, shapeType, groups, [&](const BulletShapeCore& core, const btVector3&, const btVector3&) {
        found = ProbeTouches(*m_World, probe, core);
        return !found;
    });
    return found;
}

bool BulletScene::checkOverlapSphere(const NxSphere& worldSphere, NxShapesType shapeType, NxU32 activeGroups) {
    if (!worldSphere.center.isFinite() || !(worldSphere.radius >= 0)) return false;
    btSphereShape shape(worldSphere.radius);
    btTransform transform;
    transform.setIdentity();
    transform.setOrigin(ToBullet(worldSphere.center));
    return ConvexOverlaps(shape, transform, shapeType, activeGroups);
}

bool BulletScene::checkOverlapCapsule(const NxCapsule& worldCapsule, NxShapesType shapeType, NxU32 activeGroups) {
    if (!worldCapsule.p0.isFinite() || !worldCapsule.p1.isFinite() || !(worldCapsule.radius >= 0)) return false;
    btScalar height;
    btTransform transform = CapsuleTransform(worldCapsule, height);
    // Points that coincide give a height of 0, which leaves a sphere.
    btCapsuleShape shape(worldCapsule.radius, height);
    return ConvexOverlaps(shape, transform, shapeType, activeGroups);
}

// Returns the number of all shapes found, even if the array holds fewer: with 5 found and room for
// 3, three are written and 5 is returned. The callback gets all five.
NxU32 BulletScene::overlapSphereShapes(const NxSphere& worldSphere, NxShapesType shapeType, NxU32 nbShapes,
                                       NxShape** shapes, NxUserEntityReport<NxShape*>* callback, NxU32 activeGroups,
                                       bool accurateCollision) {
    if (!worldSphere.center.isFinite() || !(worldSphere.radius >= 0)) return 0;
    btVector3 centre = ToBullet(worldSphere.center);
    btVector3 extent(worldSphere.radius, worldSphere.radius, worldSphere.radius);
    std::vector<NxShape*> found;
    ForEachShapeInBox(centre - extent, centre + extent, shapeType, activeGroups,
                      [&](const BulletShapeCore& core, const btVector3& low, const btVector3& high) {
                          // Clamping the centre to the shape's bounds gives their nearest point.
                          // For a centre at the origin, radius 1 and bounds from (0.8,0.8,0) to
                          // (2,2,1) that is (0.8,0.8,0); its squared distance 1.28 is above 1, so
                          // the shape is refused although the two boxes meet.
                          btVector3 nearest = centre;
                          nearest.setMax(low);
                          nearest.setMin(high);
                          bool touches = (nearest - centre).length2() <= worldSphere.radius * worldSphere.radius;
                          if (touches && accurateCollision) touches = ShapeOverlapsSphere(core, worldSphere);
                          if (touches) found.push_back(&core.self);
                          return true;
                      });
    for (size_t i = 0; shapes && i < found.size() && i < nbShapes; ++i) shapes[i] = found[i];
    if (callback && !found.empty()) callback->onEvent(static_cast<NxU32>(found.size()), found.data());
    return static_cast<NxU32>(found.size());
}

// Moves one or more convex shapes along the same motion and reports the hits by rising fraction.
// Without room for a hit nothing is swept, and the callback is not called either. If the flags
// name neither statics nor dynamics, no object passes the filter.
NxU32 BulletScene::SweepShapes(const std::vector<std::pair<const btConvexShape*, btTransform>>& sweepers,
                               const NxVec3& motion, NxU32 flags, NxU32 groups, const BulletActor* exclude,
                               void* userData, NxU32 nbShapes, NxSweepQueryHit* hits,
                               NxUserEntityReport<NxSweepQueryHit>* callback) {
    if (!motion.isFinite() || motion.magnitude() <= 0 || nbShapes == 0 || hits == nullptr) return 0;
    NxShapesType types = static_cast<NxShapesType>(((flags & NX_SF_STATICS) ? NX_STATIC_SHAPES : 0) |
                                                   ((flags & NX_SF_DYNAMICS) ? NX_DYNAMIC_SHAPES : 0));
    bool all = (flags & NX_SF_ALL_HITS) != 0;

    struct Record {
        BulletShapeCore* core;
        btScalar fraction;
        btVector3 point, normal;
        int triangle;
    };
    struct Callback : btCollisionWorld::ConvexResultCallback {
        NxShapesType types;
        NxU32 groups;
        bool all;
        const BulletActor* exclude;
        std::map<uint32_t, Record>* records;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const BulletActor* actor = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            // The excluded actor is left out before any exact test, so an actor can sweep its own
            // shapes without hitting itself.
            return actor && actor != exclude && (types & (actor->isDynamic() ? NX_DYNAMIC_SHAPES : NX_STATIC_SHAPES));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
            const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
            BulletShapeCore* core = BulletScene::CoreOf(result.m_hitCollisionObject, info ? info->m_shapePart : -1,
                                                        info ? info->m_triangleIndex : -1);
            if (!core || !QueryTakes(*core, types, groups) || (core->flags & NX_SF_DISABLE_RAYCASTING)) {
                return m_closestHitFraction;
            }
            btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                  : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                        result.m_hitNormalLocal;
            // The records are shared by all sweepers, so a shape hit by several of them appears
            // once, with its earliest hit.
            auto found = records->find(core->serial);
            if (found == records->end() || result.m_hitFraction < found->second.fraction) {
                (*records)[core->serial] = {core, result.m_hitFraction, result.m_hitPointLocal, normal,
                                            info && !core->IsConvex() ? info->m_triangleIndex : 0};
            }
            // As with rays, the full length is kept when all hits are wanted; otherwise the sweep
            // is shortened to the nearest hit so far.
            if (all) return 1;
            m_closestHitFraction = std::min(m_closestHitFraction, result.m_hitFraction);
            return m_closestHitFraction;
        }
    };
    std::map<uint32_t, Record> records;
    for (const auto& [shape, from] : sweepers) {
        Callback sweep;
        sweep.types = types;
        sweep.groups = groups;
        sweep.all = all;
        sweep.exclude = exclude;
        sweep.records = &records;
        btTransform to = from;
        to.setOrigin(from.getOrigin() + ToBullet(motion));
        m_World->convexSweepTest(shape, from, to, sweep, 0);
    }
    std::vector<Record> sorted;
    for (const auto& entry : records) sorted.push_back(entry.second);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Record& a, const Record& b) { return a.fraction < b.fraction; });
    // Without NX_SF_ALL_HITS one hit at most is reported, even if several sweepers each found one,
    // and the count never exceeds the caller's room.
    NxU32 count = std::min<NxU32>(all ? static_cast<NxU32>(sorted.size()) : std::min<NxU32>(1, sorted.size()), nbShapes);
    for (NxU32 i = 0; i < count; ++i) {
        const Record& record = sorted[i];
        NxSweepQueryHit& hit = hits[i];
        hit = NxSweepQueryHit();
        // A fraction of the motion and not a distance: 0.25 of a motion 4 long means contact after
        // 1.
        hit.t = record.fraction;
        hit.hitShape = &record.core->self;
        hit.userData = userData;
        hit.faceID = hit.internalFaceID = static_cast<NxU32>(record.triangle);
        hit.point = FromBullet(record.point);
        hit.normal = FromBullet(record.normal.fuzzyZero() ? record.normal : record.normal.normalized());
    }
    if (callback && count > 0) callback->onEvent(count, hits);
    return count;
}

// One capsule makes one sweeper, and no actor is excluded.
NxU32 BulletScene::linearCapsuleSweep(const NxCapsule& worldCapsule, const NxVec3& motion, NxU32 flags,
                                      void* userData, NxU32 nbShapes, NxSweepQueryHit* shapes,
                                      NxUserEntityReport<NxSweepQueryHit>* callback, NxU32 activeGroups) {
    if (!worldCapsule.p0.isFinite() || !worldCapsule.p1.isFinite() || !(worldCapsule.radius >= 0)) return 0;
    btScalar height;
    btTransform transform = CapsuleTransform(worldCapsule, height);
    btCapsuleShape shape(worldCapsule.radius, height);
    return SweepShapes({{&shape, transform}}, motion, flags, activeGroups, nullptr, userData, nbShapes, shapes, callback);
}

// Sweeps a sphere along the path of a fast shape and finds the first thing that must stop it. On a
// miss it returns false and leaves fraction and normal as they were.
bool BulletScene::SweepContinuous(const BulletShapeCore& core, const btVector3& from, const btVector3& to,
                                  btScalar radius, btScalar& fraction, btVector3& normal) const {
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        Callback(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
        const BulletShapeCore* mover;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const BulletActor* actor = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return actor && actor != &mover->actor;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
            const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
            BulletShapeCore* other = BulletScene::CoreOf(result.m_hitCollisionObject, info ? info->m_shapePart : -1,
                                                         info ? info->m_triangleIndex : -1);
            // Returning 1 passes over the hit without shortening the sweep. Triggers do not stop a
            // shape, and the rules of normal collision apply, so the sweep cannot stop at
            // something the shape would pass through.
            if (!other || other->IsTrigger() || !mover->actor.Scene().ShapesCollide(*mover, *other)) return 1;
            // Dynamic shapes stop the sweep only for shapes marked for it.
            if (other->actor.isDynamic() && !(mover->flags & NX_SF_DYNAMIC_DYNAMIC_CCD)) return 1;
            btVector3 hitNormal = normalInWorldSpace ? result.m_hitNormalLocal
                                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                           result.m_hitNormalLocal;
            // Takes only surfaces that face the motion. Moving down by (0,-1,0) onto a floor with
            // normal (0,1,0) gives -1 and counts; a surface the sphere moves away from or slides
            // along gives 0 or more, and would otherwise hold it in place.
            if (hitNormal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    } callback(from, to);
    callback.mover = &core;
    btSphereShape sphere(radius);
    btTransform start, end;
    start.setIdentity();
    end.setIdentity();
    start.setOrigin(from);
    end.setOrigin(to);
    m_World->convexSweepTest(&sphere, start, end, callback, 0);
    if (!callback.hasHit()) return false;
    fraction = callback.m_closestHitFraction;
    normal = callback.m_hitNormalWorld.normalized();
    return true;
}
