/*
 * Moves capsule characters by sweeping them through the scene and sliding along what they meet.
 * The manager gives each controller a kinematic actor of the same size and owns the controller
 * until it is released or purged. A move changes the controller's own position at once but leaves
 * the actor where it was, and updateControllers later sends the actors after their controllers.
 * Callers therefore move first and update afterwards, while setPosition places both together.
 * Memory comes from the user's allocator when one is given and must go back to the same one.
 */
#include "External/physicskit/NxController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// The controllers work through the scene's own queries and actors only: a move is an up
// pass by the step offset, a side pass and a down pass, each a sweep-and-slide of the
// capsule grown by the skin width.

bool NxControllerDesc::isValid() const {
    bool finite = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
    // The up axis has to be Y because the passes, the slope test and the capsule axis are all
    // written for it. slopeLimit needs no isfinite call: its two bounds exclude infinities, and a
    // NaN fails both comparisons.
    return finite && upDirection == NX_Y && slopeLimit >= 0 && slopeLimit <= 1 && skinWidth >= 0 &&
           std::isfinite(skinWidth) && stepOffset >= 0 && std::isfinite(stepOffset);
}

// Height is the distance between the centres of the two end spheres, not the full height, so 0 is
// accepted and gives a sphere. Radius 0.5 with height 1 stands 2 units tall, before the skin is
// added.
bool NxCapsuleControllerDesc::isValid() const {
    return NxControllerDesc::isValid() && radius > 0 && std::isfinite(radius) && height >= 0 && std::isfinite(height);
}

namespace {

// Also sizes Attempt::contacts, so the two stay in step. Motion still left after the last
// iteration of a pass is dropped.
const int kMaxSlideIterations = 4;
const NxU32 kMaxSweepHits = 32;
// Moves stop this short of a surface, so that the next sweep starts outside it.
const NxReal kContactOffset = 1e-3f;
// A remainder this short ends a slide, which also keeps the division by its length away from zero.
const NxReal kSmallMotion = 1e-6f;
// How far past an edge the surface under it is looked for.
const NxReal kEdgeProbe = 0.05f;

NxVec3 ToVec(const NxExtendedVec3& v) {
    return NxVec3(static_cast<NxReal>(v.x), static_cast<NxReal>(v.y), static_cast<NxReal>(v.z));
}
NxExtendedVec3 ToExtended(const NxVec3& v) { return NxExtendedVec3(v.x, v.y, v.z); }

// Pair with Free and the same allocator pointer, because null selects the C heap on both sides.
void* Allocate(NxUserAllocator* allocator, size_t size) {
    return allocator ? allocator->malloc(size) : std::malloc(size);
}
void Free(NxUserAllocator* allocator, void* memory) {
    if (allocator) {
        allocator->free(memory);
    } else {
        std::free(memory);
    }
}

// m_Position is the authority: moves start from it and never read the actor back. The actor is the
// body that the rest of the scene sees, and it may lag behind until UpdateActor runs.
class CapsuleController : public NxCapsuleController {
public:
    // Reads shape 0 without a test, so the actor must already have a shape; createController
    // checks that first.
    CapsuleController(NxScene& scene, const NxCapsuleControllerDesc& desc, NxActor& actor)
        : m_Scene(scene),
          m_Actor(actor),
          m_Shape(actor.getShapes()[0]),
          m_Position(desc.position),
          m_Filtered(desc.position),
          m_Raw(desc.position),
          m_SlopeLimit(desc.slopeLimit),
          m_SkinWidth(desc.skinWidth),
          m_StepOffset(desc.stepOffset),
          m_Radius(desc.radius),
          m_Height(desc.height),
          m_ClimbingMode(desc.climbingMode),
          m_Callback(desc.callback),
          m_UserData(desc.userData) {}
    // The controller owns its actor. The scene must still exist here, and nobody else may release
    // the actor earlier.
    ~CapsuleController() override { m_Scene.releaseActor(m_Actor); }

    void move(const NxVec3& displacement, NxU32 activeGroups, NxF32 minDistance, NxU32& collisionFlags,
              NxF32 sharpness, const NxGroupsMask*) override;
    // Places the capsule without sweeping. The filtered position is reset as well, otherwise later
    // moves would blend it over from the old place.
    bool setPosition(const NxExtendedVec3& position) override {
        m_Position = m_Filtered = m_Raw = position;
        m_Actor.setGlobalPosition(ToVec(position));
        return true;
    }
    const NxExtendedVec3& getFilteredPosition() const override { return m_Filtered; }
    const NxExtendedVec3& getPosition() const override { return m_Position; }
    const NxExtendedVec3& getDebugPosition() const override { return m_Raw; }
    NxActor* getActor() const override { return &m_Actor; }
    void setStepOffset(NxF32 offset) override { m_StepOffset = offset; }
    // The shape flag means disabled, hence the negation. It affects how others meet this shape:
    // other controllers skip it in Obstructs, but this controller's own moves still collide, since
    // they sweep a separate capsule.
    void setCollision(bool enabled) override { m_Shape->setFlag(NX_SF_DISABLE_COLLISION, !enabled); }
    // Each move queries the scene anew, so there is no cached geometry to refresh.
    void reportSceneChanged() override {}
    void* getUserData() const override { return m_UserData; }
    NxControllerType getType() const override { return NX_CONTROLLER_CAPSULE; }

    // Sweeps use the member and the rest of the scene uses the shape, so both must change
    // together.
    bool setRadius(NxF32 radius) override {
        m_Radius = radius;
        if (NxCapsuleShape* capsule = m_Shape->isCapsule()) capsule->setRadius(radius);
        return true;
    }
    NxF32 getRadius() const override { return m_Radius; }
    // The centre stays where it is, so the capsule grows at both ends: going from height 1 to 2
    // lowers the bottom by 0.5.
    bool setHeight(NxF32 height) override {
        m_Height = height;
        if (NxCapsuleShape* capsule = m_Shape->isCapsule()) capsule->setHeight(height);
        return true;
    }
    NxF32 getHeight() const override { return m_Height; }
    NxCapsuleClimbingMode getClimbingMode() const override { return m_ClimbingMode; }
    NxF32 getSlopeLimit() const override { return m_SlopeLimit; }
    NxF32 getSkinWidth() const override { return m_SkinWidth; }
    NxF32 getStepOffset() const override { return m_StepOffset; }

    // Gives the kinematic actor a target to travel to during simulation, where setPosition
    // teleports it.
    void UpdateActor() { m_Actor.moveGlobalPosition(ToVec(m_Position)); }

private:
    enum Pass { kUpPass, kSidePass, kDownPass };
    struct Contact {
        NxShape* shape;
        NxVec3 point, normal;
        NxReal distance;
    };
    // Three passes of at most kMaxSlideIterations contacts each; a move allocates nothing.
    struct Attempt {
        // Try works on this copy, so an attempt can be thrown away without having touched the
        // controller's position.
        NxVec3 centre;
        NxU32 flags = 0;
        bool landedOnSteepSlope = false;
        Contact contacts[3 * kMaxSlideIterations];
        int contactCount = 0;
    };

    // The limit is compared with the normal's y, the cosine of the slope angle. With a limit of
    // 0.707, a 30 degree slope (0.866) passes and a 60 degree one (0.5) does not. The small floor
    // keeps vertical walls unwalkable even when the limit is 0.
    bool Walkable(const NxVec3& normal) const { return normal.y > 1e-4f && normal.y >= m_SlopeLimit; }
    // The sweep starts inside the controller's own actor, which would otherwise block each move at
    // once.
    bool Obstructs(const NxShape& shape) const {
        return &shape != m_Shape && &shape.getActor() != &m_Actor && !(shape.getFlags() & NX_TRIGGER_ENABLE) &&
               !shape.getFlag(NX_SF_DISABLE_COLLISION);
    }
    bool SweepFirst(const NxVec3& centre, const NxVec3& motion, NxU32 groups, Contact& out);
    // The capsule's round bottom on an edge meets a slanted normal; the surface just inside
    // the edge decides whether the capsule stands.
    bool StandsOnWalkableSurface(const Contact& contact) const;
    // Moves centre along motion, sliding; answers whether anything was met.
    bool Slide(Pass pass, NxVec3& centre, NxVec3 motion, NxU32 groups, NxReal minDistance, Attempt& attempt,
               bool steepAsWall);
    Attempt Try(const NxVec3& start, const NxVec3& displacement, NxReal step, NxU32 groups, NxReal minDistance,
                bool steepAsWall);

    NxScene& m_Scene;
    NxActor& m_Actor;
    NxShape* m_Shape;
    NxExtendedVec3 m_Position, m_Filtered, m_Raw;
    NxF32 m_SlopeLimit, m_SkinWidth, m_StepOffset, m_Radius, m_Height;
    NxCapsuleClimbingMode m_ClimbingMode;
    NxUserControllerHitReport* m_Callback;
    void* m_UserData;
    // Highest contact point that may be stood on. Each move sets it before calling Try, because
    // the down pass reads it under constrained climbing.
    NxReal m_StandLimit = 0;
};

bool CapsuleController::SweepFirst(const NxVec3& centre, const NxVec3& motion, NxU32 groups, Contact& out) {
    NxVec3 half(0, m_Height * 0.5f, 0);
    NxCapsule capsule(centre - half, centre + half, m_Radius + m_SkinWidth);
    NxSweepQueryHit hits[kMaxSweepHits];
    // Asks for all hits, not just the nearest, since the nearest may be one that the loop below
    // has to skip.
    NxU32 count = m_Scene.linearCapsuleSweep(capsule, motion, NX_SF_STATICS | NX_SF_DYNAMICS | NX_SF_ALL_HITS, nullptr,
                                             kMaxSweepHits, hits, nullptr, groups);
    const NxSweepQueryHit* best = nullptr;
    for (NxU32 i = 0; i < count; ++i) {
        const NxSweepQueryHit& hit = hits[i];
        if (!hit.hitShape || !Obstructs(*hit.hitShape)) continue;
        // Surfaces the capsule leaves or slides along do not stop it.
        if (hit.normal.dot(motion) >= 0) continue;
        if (!best || hit.t < best->t) best = &hit;
    }
    if (!best) return false;
    // t is a fraction of the motion, so it is scaled to a length: t 0.25 on a motion of 2 gives a
    // distance of 0.5.
    out = {best->hitShape, best->point, best->normal, best->t * motion.magnitude()};
    return true;
}

bool CapsuleController::StandsOnWalkableSurface(const Contact& contact) const {
    // The surface lies on the far side of the edge from where the normal leans.
    NxVec3 across(-contact.normal.x, 0, -contact.normal.z);
    NxReal length = across.magnitude();
    // Turns the horizontal lean into a fixed step inward. A normal of (0.6, 0.8, 0) gives (-0.05,
    // 0, 0). A vertical normal has no direction to step in, so the ray then goes down through the
    // contact point itself.
    if (length > 1e-6f) across = across * (kEdgeProbe / length);
    NxRay ray(contact.point + across + NxVec3(0, 2 * kEdgeProbe, 0), NxVec3(0, -1, 0));
    NxRaycastHit hit;
    // The ray starts 0.1 above the contact and is 0.2 long, so it finds a surface up to 0.1 above
    // or below it. Only the touched shape is tested, and a miss counts as not walkable.
    return contact.shape->raycast(ray, 4 * kEdgeProbe, NX_RAYCAST_NORMAL, hit, false) && Walkable(hit.worldNormal);
}

bool CapsuleController::Slide(Pass pass, NxVec3& centre, NxVec3 motion, NxU32 groups, NxReal minDistance,
                              Attempt& attempt, bool steepAsWall) {
    bool met = false;
    for (int iteration = 0; iteration < kMaxSlideIterations; ++iteration) {
        NxReal length = motion.magnitude();
        // Up and down passes give a minDistance of 0, so kSmallMotion alone ends them.
        if (length <= std::max(minDistance, kSmallMotion)) break;
        NxVec3 direction = motion * (1 / length);
        Contact contact;
        if (!SweepFirst(centre, motion, groups, contact)) {
            centre += motion;
            break;
        }
        met = true;
        // Clamped so that a capsule already within the offset stays put instead of backing away: a
        // distance of 0.5 advances 0.499, and 0.0005 advances 0.
        NxReal advance = std::max(0.0f, contact.distance - kContactOffset);
        centre += direction * advance;
        attempt.contacts[attempt.contactCount++] = contact;
        bool walkable = Walkable(contact.normal) || (pass == kDownPass && StandsOnWalkableSurface(contact));
        // Constrained climbing: nothing higher than the step offset is stood on, however
        // far the round bottom reaches over it.
        if (pass == kDownPass && m_ClimbingMode == CLIMB_CONSTRAINED && contact.point.y > m_StandLimit) walkable = false;
        // A ceiling ends the pass with no sliding, so the up pass never shifts the capsule
        // sideways.
        if (pass == kUpPass) {
            attempt.flags |= NXCC_COLLISION_UP;
            break;
        }
        if (pass == kDownPass) {
            if (walkable) {
                attempt.flags |= NXCC_COLLISION_DOWN;
                break;
            }
            attempt.flags |= NXCC_COLLISION_SIDES;
            // Just the first contact of the pass counts as the landing. Steep surfaces met after
            // sliding further down do not cause a second attempt.
            if (iteration == 0) attempt.landedOnSteepSlope = true;
        } else {
            attempt.flags |= NXCC_COLLISION_SIDES;
        }
        NxVec3 normal = contact.normal;
        // In the side pass a steep surface is a wall: the capsule does not climb it.
        if (pass == kSidePass && (!walkable || steepAsWall)) {
            NxVec3 flat(normal.x, 0, normal.z);
            NxReal flatLength = flat.magnitude();
            // Without flattening, a slide against the normal (-0.6, 0.8, 0) would turn motion (1,
            // 0, 0) into (0.64, 0.48, 0) and climb. Flattened to (-1, 0, 0), it leaves nothing and
            // the capsule stops.
            if (flatLength > 1e-6f) normal = flat * (1 / flatLength);
        }
        NxVec3 remaining = direction * (length - advance);
        // Takes out the part of the motion that points into the surface and keeps the part along
        // it.
        motion = remaining - normal * remaining.dot(normal);
    }
    return met;
}

CapsuleController::Attempt CapsuleController::Try(const NxVec3& start, const NxVec3& displacement, NxReal step,
                                                  NxU32 groups, NxReal minDistance, bool steepAsWall) {
    Attempt attempt;
    NxVec3 centre = start;
    NxReal upward = std::max(displacement.y, 0.0f);
    if (upward + step > 0) {
        Slide(kUpPass, centre, NxVec3(0, upward + step, 0), groups, 0, attempt, steepAsWall);
        // A ceiling met only while stepping is no collision above.
        if (upward <= 0) attempt.flags &= ~NxU32(NXCC_COLLISION_UP);
    }
    // Counts only the height gained by stepping, so that the down pass gives back no more than
    // that. With upward 0.2 and step 0.5, a full rise of 0.7 gives 0.5, and a ceiling that stops
    // it at 0.4 gives 0.2.
    NxReal climbed = std::max(0.0f, std::min(step, centre.y - start.y - upward));
    Slide(kSidePass, centre, NxVec3(displacement.x, 0, displacement.z), groups, minDistance, attempt, steepAsWall);
    // Falling and undoing the step are one motion: displacement.y of -0.1 after climbing 0.5
    // sweeps down 0.6. With neither, there is no down pass and so no NXCC_COLLISION_DOWN.
    NxReal downward = std::min(displacement.y, 0.0f) - climbed;
    if (downward < 0) Slide(kDownPass, centre, NxVec3(0, downward, 0), groups, 0, attempt, steepAsWall);
    attempt.centre = centre;
    // A steep landing matters only if the capsule ended higher than its own upward motion
    // explains. Otherwise it was already on the slope or coming down onto it, and the attempt
    // stands.
    if (attempt.landedOnSteepSlope && centre.y <= start.y + upward + 1e-4f) attempt.landedOnSteepSlope = false;
    return attempt;
}

void CapsuleController::move(const NxVec3& displacement, NxU32 activeGroups, NxF32 minDistance, NxU32& collisionFlags,
                             NxF32 sharpness, const NxGroupsMask*) {
    // Cleared before the finite test, so a rejected displacement reports no collision and leaves
    // the position as it was.
    collisionFlags = 0;
    if (!displacement.isFinite()) return;
    NxVec3 start = ToVec(m_Position);
    NxVec3 side(displacement.x, 0, displacement.z);
    // Without sideways motion there is nothing to step over, so a standing or falling capsule is
    // not lifted.
    NxReal step = side.magnitude() > kSmallMotion ? m_StepOffset : 0;
    // Bottom of the skin-grown capsule plus the permitted rise. With start.y 1.1, height 1, radius
    // 0.5 and skin 0.1 the bottom is at 0, and a step offset of 0.5 puts the limit at 0.501.
    m_StandLimit = start.y - m_Height * 0.5f - m_Radius - m_SkinWidth + std::max(displacement.y, 0.0f) + m_StepOffset +
                   kContactOffset;
    Attempt attempt = Try(start, displacement, step, activeGroups, minDistance, false);
    // Stepping up onto a slope too steep to walk is undone: the move runs again without
    // the step, with steep surfaces as walls.
    if (attempt.landedOnSteepSlope) attempt = Try(start, displacement, 0, activeGroups, minDistance, true);

    m_Raw = m_Position = ToExtended(attempt.centre);
    NxReal blend = std::clamp(sharpness, 0.0f, 1.0f);
    NxVec3 filtered = ToVec(m_Filtered);
    // Sharpness 1 lands on the new position, 0.25 covers a quarter of the gap, and 0 leaves the
    // filtered position still. The clamp prevents overshoot.
    m_Filtered = ToExtended(filtered + (attempt.centre - filtered) * blend);
    collisionFlags = attempt.flags;

    // Position and flags are already final here, so a callback that queries the controller sees
    // the result of this move.
    if (!m_Callback) return;
    NxReal length = displacement.magnitude();
    NxVec3 direction = length > 0 ? displacement * (1 / length) : NxVec3();
    for (int i = 0; i < attempt.contactCount; ++i) {
        const Contact& contact = attempt.contacts[i];
        bool seen = false;
        // Each shape is reported once per move, with its first contact, even if several passes
        // touched it. Contacts of a discarded attempt are not reported.
        for (int j = 0; j < i && !seen; ++j) seen = attempt.contacts[j].shape == contact.shape;
        if (seen) continue;
        NxControllerShapeHit hit;
        hit.controller = this;
        hit.shape = contact.shape;
        hit.worldPos = ToExtended(contact.point);
        hit.worldNormal = contact.normal;
        // Direction and length describe the displacement that was asked for, not the path after
        // sliding.
        hit.dir = direction;
        hit.length = length;
        m_Callback->onShapeHit(hit);
    }
}

class ControllerManager : public NxControllerManager {
public:
    explicit ControllerManager(NxUserAllocator* allocator) : m_Allocator(allocator) {}
    // Destroying a controller releases its actor, so the scenes must outlive the manager or the
    // controllers must be purged first.
    ~ControllerManager() override { purgeControllers(); }

    NxController* createController(NxScene* scene, const NxControllerDesc& desc) override {
        // The type test is what makes the cast to the capsule descriptor below valid.
        if (!scene || desc.type != NX_CONTROLLER_CAPSULE || !desc.isValid()) return nullptr;
        const auto& capsuleDesc = static_cast<const NxCapsuleControllerDesc&>(desc);
        NxCapsuleShapeDesc shape;
        shape.radius = capsuleDesc.radius;
        shape.height = capsuleDesc.height;
        NxBodyDesc body;
        body.mass = 1;
        // Kinematic, so that gravity and contacts do not move the actor and the controller alone
        // decides where it goes.
        body.flags |= NX_BF_KINEMATIC;
        NxActorDesc actorDesc;
        // The descriptor keeps pointers to these locals, so they must live until createActor has
        // returned.
        actorDesc.shapes.push_back(&shape);
        actorDesc.body = &body;
        actorDesc.globalPose.t = ToVec(desc.position);
        NxActor* actor = scene->createActor(actorDesc);
        // An actor without a shape is handed back, because the controller's constructor needs
        // shape 0.
        if (!actor || actor->getNbShapes() == 0) {
            if (actor) scene->releaseActor(*actor);
            return nullptr;
        }
        void* memory = Allocate(m_Allocator, sizeof(CapsuleController));
        auto* controller = new (memory) CapsuleController(*scene, capsuleDesc, *actor);
        m_Controllers.push_back(controller);
        return controller;
    }
    void releaseController(NxController& controller) override {
        auto found = std::find(m_Controllers.begin(), m_Controllers.end(), &controller);
        // A controller that this manager does not list is ignored.
        if (found == m_Controllers.end()) return;
        m_Controllers.erase(found);
        Destroy(static_cast<CapsuleController*>(&controller));
    }
    void purgeControllers() override {
        std::vector<CapsuleController*> controllers;
        // The list is emptied before the first destructor runs, so it never exposes a destroyed
        // controller.
        controllers.swap(m_Controllers);
        for (CapsuleController* controller : controllers) Destroy(controller);
    }
    NxU32 getNbControllers() const override { return static_cast<NxU32>(m_Controllers.size()); }
    NxController* getController(NxU32 index) override {
        // Releasing a controller closes the gap in the list, so indices after it shift down by
        // one.
        return index < m_Controllers.size() ? m_Controllers[index] : nullptr;
    }
    void updateControllers() override {
        for (CapsuleController* controller : m_Controllers) controller->UpdateActor();
    }
    NxUserAllocator* Allocator() const { return m_Allocator; }

private:
    void Destroy(CapsuleController* controller) {
        // Objects built with placement new need an explicit destructor call, and their memory then
        // goes back through Free.
        controller->~CapsuleController();
        Free(m_Allocator, controller);
    }

    NxUserAllocator* m_Allocator;
    std::vector<CapsuleController*> m_Controllers;
};

}  // namespace

NxControllerManager* NxCreateControllerManager(NxUserAllocator* allocator) {
    void* memory = Allocate(allocator, sizeof(ControllerManager));
    return memory ? new (memory) ControllerManager(allocator) : nullptr;
}

void NxReleaseControllerManager(NxControllerManager* manager) {
    if (!manager) return;
    // The manager must come from NxCreateControllerManager, since the cast does no check.
    auto* own = static_cast<ControllerManager*>(manager);
    // Read out before the destructor runs, because the member is gone afterwards and the memory
    // still has to be freed.
    NxUserAllocator* allocator = own->Allocator();
    own->~ControllerManager();
    Free(allocator, own);
}
