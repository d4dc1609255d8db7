/*
 * Keeps floaters, soft bodies made of a ring of particles, out of the ground, the level's objects
 * and each other. A particle's motion is the difference between its position and its oldPosition,
 * so a response steers it by setting those two points instead of a velocity. Level contacts are
 * solved point by point against the edge of the grid cell, then for ground corners that poke into
 * the ring between two points. Object and floater contacts likewise test points against shapes and
 * push whole ring segments. Moved points take effect in later shape tests only after
 * manualUpdateGlobalShape.
 */
#include "World.h"

#include "Interactive/Bomb.h"
#include "Interactive/Floater.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Switch.h"

#include "Graphics/Particles/Particle.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Math/VectorTools.h"

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Shorter edges give no direction to push along; a cell whose edge was never built has none.
const float kShortestEdge = 1.0e-6f;
// Starting value for the nearest-segment search; a segment at this distance or farther is never
// chosen.
const float kNoSegmentDistance = 10000.0f;

// The motion reflected about the normal, then scaled by its own normal part times the
// elasticity plus its own tangent part times the friction.
Vector2 bounceOff(const Vector2& motion, const Vector2& normal, float elasticity, float friction) {
    // Because the reflected motion is scaled by its own parts, the result grows with the square of
    // the motion. With normal (0, 1) and elasticity 0.5, a motion of (0, -1) gives (0, 0.5), while
    // (0, -2) gives (0, 2).
    const Vector2 r = VectorTools::reflectVector(motion, normal);
    const Vector2 tangent = normal.getPerpendicular();
    return r * (r.dotProduct(normal) * elasticity) + r * (r.dotProduct(tangent) * friction);
}

// Travel during one step, not per second. Moving only the position therefore also changes the
// motion, whereas shifting both points alike leaves it as it was.
Vector2 motionOf(const Particle& point) { return point.position - point.oldPosition; }

// The outline closes from the last live point back to point 0.
int nextOnRing(int index, int liveCount) { return index + 1 < liveCount ? index + 1 : 0; }

// The type is checked before the casts, which would otherwise treat another object as a Switch.
void triggerIfMomentary(InteractiveObject* object, const Vector2& contact) {
    if (object->getInteractiveType() == InteractiveObject::IT_Switch &&
        static_cast<Switch*>(object)->getSwitchType() == Switch::ST_Momentary) {
        static_cast<Switch*>(object)->triggerMomentary(contact);
    }
}

}  // namespace

// ---- Floaters against the level ----------------------------------------------------------

void World::_resolveFloaterVsLevel(Floater* floater) {
    ParticleSet* points = floater->getPointParticles();
    if (!points || !mGrid || !mMaterialGrid) {
        return;
    }
    if (!floater->getAABB().intersects(mBounds)) {
        // Out through the bottom of a normal level it may come back; sideways it is gone.
        const float x = floater->getWorldPosition().x;
        // In a bonus level that is not a mystery level, leaving the bounds on any side kills the
        // floater.
        if (x < mBounds.min.x || x > mBounds.max.x || (mBonusLevel && !mMysteryLevel)) {
            floater->setKill(true);
        }
        return;
    }
    // A hit on coal is only noted here; the balloon pops after the loops, which still work on its
    // points.
    bool popBalloon = false;
    const int count = static_cast<int>(points->getNumParticles());
    for (int k = 0; k < count; ++k) {
        Particle& point = points->getParticle(k);
        // Dead points are skipped, and so are points outside the bounds, even when the rest of the
        // floater is inside.
        if (!point.alive || !mBounds.contains(point.position)) {
            continue;
        }
        if (_collideFloaterPointWithGrid(floater, point, popBalloon)) {
            // Refreshed after each moved point, so that the corner step below tests the ring as it
            // now stands.
            floater->manualUpdateGlobalShape();
        }
    }
    _pushFloaterOffGroundCorners(floater);
    if (popBalloon) {
        // The cast holds because popBalloon is set only for a floater of type IT_RodurBalloon.
        static_cast<RodurBalloon*>(floater)->doPop(RodurBalloon::RBCR_PoppedByCoal);
    }
}

// Returns true when the point was moved, which tells the caller to refresh the floater's shape.
// The material is looked at before the collision status, so coal and algae cells never reach the
// edge and interior cases.
bool World::_collideFloaterPointWithGrid(Floater* floater, Particle& point, bool& popBalloon) {
    const GridCell cell = mGrid->getCellForPos(point.position);
    MaterialInfo& info = _cellInfo(cell);
    if (info.material == MT_Coal) {
        if (floater->getInteractiveType() == InteractiveObject::IT_RodurBalloon) {
            popBalloon = true;
        }
        return false;
    }
    if (info.material == MT_Algae) {
        if (mLegacyBalloonAlgaeCollisions) {
            // The edge is written into the cell's record through the reference, and the push below
            // reads it from there. It may differ for each floater, since some edge types face
            // whichever side the floater is on.
            _buildLegacyAlgaeEdge(info, cell, floater->getWorldPosition());
        }
        return _pushFloaterPointOffEdge(point, info);
    }
    if (info.collisionStatus == CS_Edge) {
        return _pushFloaterPointOffEdge(point, info);
    }
    if (info.collisionStatus != CS_Interior) {
        return false;
    }
    // Buried: the cell it came from decides.
    const MaterialInfo& came = _cellInfo(mGrid->getCellForPos(point.oldPosition));
    if (came.collisionStatus == CS_Edge) {
        return _pushFloaterPointOffEdge(point, came);
    }
    if (came.collisionStatus == CS_Free) {
        // It came from open ground, so it returns there and loses all its motion, as both
        // positions are now equal.
        point.position = point.oldPosition;
        return true;
    }
    if (came.closestEdgeIndex < 0 || came.closestEdgeIndex >= mMaterialGrid->getNumCells()) {
        const Vector2 back = point.oldPosition;
        // With no edge to push from, the point goes back one step but keeps its motion: going from
        // 3 to 5, it ends at 3 with an old position of 1, still moving by 2.
        point.oldPosition = back - (point.position - back);
        point.position = back;
        return true;
    }
    return _pushFloaterPointOffEdge(point,
                                    mMaterialGrid->getValueForIndex(static_cast<unsigned int>(came.closestEdgeIndex)));
}

// Treats the edge as an endless line and holds the point at PARTICLE_COLLISION_RADIUS on its open
// side. The normal comes from the order of outlineStart and outlineEnd, so swapping them would
// push points into the ground.
bool World::_pushFloaterPointOffEdge(Particle& point, const MaterialInfo& edge) {
    const Vector2 start = edge.outlineStart;
    const Vector2 along = edge.outlineEnd - start;
    if (along.length() < kShortestEdge) {
        return false;
    }
    const Vector2 normal = along.getPerpendicular().normalisedCopy();
    const Vector2 offset = point.position - start;
    if (offset.dotProduct(normal) >= PARTICLE_COLLISION_RADIUS) {
        return false;
    }
    const Vector2 tangent = normal.getPerpendicular();
    // Only the distance to the line changes; the place along it is kept, so the point can slide.
    const Vector2 held = start + tangent * offset.dotProduct(tangent) + normal * PARTICLE_COLLISION_RADIUS;
    Vector2 motion = motionOf(point);
    // A point already moving away keeps its motion. With normal (0, 1), an incoming (3, -4) is
    // reflected to (3, 4) and halved to (1.5, 2).
    if (motion.dotProduct(normal) <= 0.0f) {
        // Half of the reflected motion: the body loses half its speed on every bounce.
        motion = VectorTools::reflectVector(motion, normal) * 0.5f;
    }
    // The old position is set back from the new one, so the correction itself does not add speed.
    point.position = held;
    point.oldPosition = held - motion;
    return true;
}

// Replaces an algae cell's edge with a short one facing its open side. The types add up from four
// sides, 1 for +y, 2 for +x, 4 for -y and 8 for -x: type 3 = 1 + 2 faces the +x +y diagonal, and
// 12 = 4 + 8 the opposite one.
void World::_buildLegacyAlgaeEdge(MaterialInfo& info, const GridCell& cell, const Vector2& floaterPosition) {
    const Vector2 centre = mGrid->getCellPos(cell);
    const float diagonal = 0.70710678f;
    Vector2 facing(0.0f, 1.0f);
    switch (_getMaterialInfoEdgeType(info, EdgeOutline)) {
        case 1: facing = Vector2(0.0f, 1.0f); break;
        case 2: facing = Vector2(1.0f, 0.0f); break;
        case 3: facing = Vector2(diagonal, diagonal); break;
        case 4: facing = Vector2(0.0f, -1.0f); break;
        // Sides 1 and 4 are both open here, so the floater's side of the centre decides. Type 10
        // does the same for left and right.
        case 5: facing = floaterPosition.y > centre.y ? Vector2(0.0f, 1.0f) : Vector2(0.0f, -1.0f); break;
        case 6: facing = Vector2(diagonal, -diagonal); break;
        case 8: facing = Vector2(-1.0f, 0.0f); break;
        case 9: facing = Vector2(-diagonal, diagonal); break;
        case 10: facing = floaterPosition.x < centre.x ? Vector2(-1.0f, 0.0f) : Vector2(1.0f, 0.0f); break;
        case 12: facing = Vector2(-diagonal, -diagonal); break;
        default: {
            // Towards the floater, unless that points away from the cell's open side.
            Vector2 axis(0.0f, 1.0f);
            switch (_getMaterialInfoEdgeType(info, EdgeOutline)) {
                case 7: axis = Vector2(1.0f, 0.0f); break;
                case 13: axis = Vector2(-1.0f, 0.0f); break;
                case 14: axis = Vector2(0.0f, -1.0f); break;
                default: break;
            }
            facing = (floaterPosition - centre).normalisedCopy();
            // For type 7 the axis is (1, 0). A floater at (3, 4) from the centre gives the facing
            // (0.6, 0.8), which is kept; one at (-3, 1) lies behind the axis, so the axis itself
            // is used.
            if (facing.dotProduct(axis) <= 0.0f) {
                facing = axis;
            }
            break;
        }
    }
    const float half = mGrid->getDivWidth() * 0.5f;
    const Vector2 side = facing.getPerpendicular();
    // The start lies on the +side end so that the perpendicular of end - start points along
    // facing, as _pushFloaterPointOffEdge needs. In a cell 2 wide facing (0, 1), the edge is 1
    // long and centred on the cell's top border.
    info.outlineStart = centre + facing * half + side * (half * 0.5f);
    info.outlineEnd = centre + facing * half - side * (half * 0.5f);
}

// Catches ground that enters the ring between two points, which the point tests cannot see. Algae
// and coal cells are represented by their centre, other edge cells by both ends of their outline.
void World::_pushFloaterOffGroundCorners(Floater* floater) {
    // The box is a copy, so the range of cells stays fixed while the pushes below change the
    // floater.
    const AABB box = floater->getAABB();
    const GridCell first = mGrid->getCellForPos(Vector2(box.min.x, box.max.y));
    const GridCell last = mGrid->getCellForPos(Vector2(box.max.x, box.min.y));
    for (int y = first.yDiv; y <= last.yDiv; ++y) {
        for (int x = first.xDiv; x <= last.xDiv; ++x) {
            const GridCell cell(x, y);
            const MaterialInfo& info = _cellInfo(cell);
            if (info.material == MT_Algae || info.material == MT_Coal) {
                _pushFloaterOffCorner(floater, mGrid->getCellPos(cell));
            } else if (info.collisionStatus == CS_Edge) {
                _pushFloaterOffCorner(floater, info.outlineStart);
                _pushFloaterOffCorner(floater, info.outlineEnd);
            }
        }
    }
}

void World::_pushFloaterOffCorner(Floater* floater, const Vector2& corner) {
    int shape = -1;
    // Only the first shape is the ring of points.
    if (!floater->getAABB().contains(corner) || !floater->contains(corner, shape) || shape != 0) {
        return;
    }
    Vector2 closest;
    Vector2 normal;
    int edge = 0;
    float along = 0.0f;
    const float depth = floater->getClosestPointOnShape(corner, 0, closest, normal, edge, along);
    ParticleSet& points = *floater->getPointParticles();
    const int live = static_cast<int>(points.getNumLiveParticles());
    if (edge >= live) {
        return;
    }
    // The end nearer the corner takes the larger share, as in the floater-against-floater
    // push; the other way round a corner next to a point was hardly pushed out at all.
    points.getParticle(edge).position -= normal * (depth * (1.0f - along));
    points.getParticle(nextOnRing(edge, live)).position -= normal * (depth * along);
    floater->manualUpdateGlobalShape();
}

// ---- Floaters against objects and each other -----------------------------------------------

void World::_resolveFloaterVsObjects(size_t floaterPosition) {
    Floater* floater = static_cast<Floater*>(mObjects[floaterPosition]);
    if (!floater->getPointParticles()) {
        return;
    }
    for (size_t j = 0; j < mObjects.size(); ++j) {
        InteractiveObject* other = mObjects[j];
        if (j == floaterPosition || !floater->shouldCollideWithInteractiveObject(other)) {
            continue;
        }
        const bool pair = InteractiveObject::isFloater(other);
        // Two floaters meet once, when the later one in the list looks at the earlier one.
        if ((pair && floaterPosition < j) || !floater->getAABB().intersects(other->getAABB())) {
            continue;
        }
        if (!pair) {
            _handleFloaterVsObjectCollision(floater, other);
            continue;
        }
        Floater* second = static_cast<Floater*>(other);
        if (second->getPointParticles()) {
            // Run both ways, since each pass tests only the first floater's points against the
            // second's edges.
            _handleFloaterVsFloaterCollision(floater, second);
            _handleFloaterVsFloaterCollision(second, floater);
        }
    }
}

// Returns true when the balloon has popped, in which case the caller must stop handling this pair.
// A bomb is set off but still collides like any other object; contact can repeat this call for
// several points in one step.
bool World::_floaterTouchesObject(Floater* floater, InteractiveObject* object) {
    if (floater->getInteractiveType() == InteractiveObject::IT_RodurBalloon && object->getPopsBalloons()) {
        static_cast<RodurBalloon*>(floater)->doPop(RodurBalloon::RBCR_PoppedByObject);
        return true;
    }
    if (object->getInteractiveType() == InteractiveObject::IT_Bomb) {
        static_cast<Bomb*>(object)->setToExplode(false);
    }
    return false;
}

void World::_handleFloaterVsObjectCollision(Floater* floater, InteractiveObject* object) {
    ParticleSet& points = *floater->getPointParticles();
    const int count = static_cast<int>(points.getNumParticles());
    const float elasticity = floater->getCollisionElasticityWorld();
    const float friction = floater->getCollisionFrictionWorld();
    // Turns the velocity into travel per step, the unit that motionOf gives, so that the two can
    // be subtracted.
    const Vector2 objectMotion = object->getVelocity() * PhysicsUpdateRate;

    // The floater's points inside the object.
    for (int k = 0; k < count; ++k) {
        Particle& point = points.getParticle(k);
        int shape = -1;
        if (!point.alive || !object->getAABB().contains(point.position) || !object->contains(point.position, shape)) {
            continue;
        }
        if (_floaterTouchesObject(floater, object)) {
            return;
        }
        Vector2 contact;
        Vector2 normal;
        object->getClosestPointOnShape(point.position, shape, contact, normal);
        // A vacuum volume is not solid: points inside it are pulled while it is on and otherwise
        // pass freely.
        if (object->shapeIndexIsVacuumVolume(shape)) {
            if (object->getVacuumOn()) {
                object->applyVacuumForce(&point);
            }
        } else {
            const Vector2 bounce = bounceOff(motionOf(point) - objectMotion, normal, elasticity, friction);
            point.position = contact;
            // Position and old position are both set from the contact, so the point leaves with
            // exactly the bounce as its motion.
            point.oldPosition = contact - bounce;
        }
        floater->manualUpdateGlobalShape();
        triggerIfMomentary(object, contact);
    }

    // The object's corners inside the floater push the nearest facing segment of the ring.
    const int ringSize = floater->getShapeCount() > 0 ? floater->getShapePointCount(0) : 0;
    const int live = static_cast<int>(points.getNumLiveParticles());
    for (int k = 0; k < object->getShapeCount(); ++k) {
        if (object->shapeIndexIsVacuumVolume(k)) {
            continue;
        }
        for (int c = 0; c < object->getShapePointCount(static_cast<unsigned int>(k)); ++c) {
            const Vector2 corner = object->getShapeGlobalPoint(static_cast<unsigned int>(k), static_cast<unsigned int>(c));
            int floaterShape = -1;
            if (!floater->getAABB().contains(corner) || !floater->contains(corner, floaterShape)) {
                continue;
            }
            if (_floaterTouchesObject(floater, object)) {
                return;
            }
            const Vector2 cornerNormal =
                object->getShapePointNormal(static_cast<unsigned int>(k), static_cast<unsigned int>(c));
            float best = kNoSegmentDistance;
            int bestSegment = -1;
            Vector2 bestPoint;
            Vector2 bestNormal;
            for (int l = 0; l < count && l < ringSize; ++l) {
                Vector2 onEdge;
                Vector2 edgeNormal;
                float t = 0.0f;
                const float distance = floater->getClosestPointOnEdge(corner, 0, l, onEdge, edgeNormal, t);
                // Only segments facing against the corner count: a corner with normal (0, 1) can
                // push a segment whose normal points down, but not the far side of the ring. Of
                // equally near segments the first wins.
                if (edgeNormal.dotProduct(cornerNormal) < 0.0f && distance < best) {
                    best = distance;
                    bestSegment = l;
                    bestPoint = onEdge;
                    bestNormal = edgeNormal;
                }
            }
            if (bestSegment < 0 || live == 0) {
                continue;
            }
            Particle& a = points.getParticle(bestSegment);
            Particle& b = points.getParticle(nextOnRing(bestSegment, live));
            // The segment moves as one piece, so it bounces with the mean motion of its two ends
            // relative to the object.
            const Vector2 motion = (motionOf(a) + motionOf(b)) * 0.5f - objectMotion;
            const Vector2 bounce = bounceOff(motion, bestNormal, elasticity, friction);
            // Both ends move by the full distance, wherever the corner touches, which shifts the
            // segment without turning it. The old positions must be set afterwards, from the
            // corrected ones.
            a.position -= bestNormal * best;
            b.position -= bestNormal * best;
            a.oldPosition = a.position - bounce;
            b.oldPosition = b.position - bounce;
            floater->manualUpdateGlobalShape();
            triggerIfMomentary(object, bestPoint);
        }
    }
}

// Tests the points of floater against the ring of other, using the elasticity and friction of
// floater alone. Both must have point particles, which the caller checks.
void World::_handleFloaterVsFloaterCollision(Floater* floater, Floater* other) {
    ParticleSet& points = *floater->getPointParticles();
    ParticleSet& edges = *other->getPointParticles();
    const int count = static_cast<int>(points.getNumParticles());
    const int edgeCount = static_cast<int>(edges.getNumParticles());
    const float elasticity = floater->getCollisionElasticityWorld();
    const float friction = floater->getCollisionFrictionWorld();
    for (int k = 0; k < count; ++k) {
        Particle& p = points.getParticle(k);
        int shape = -1;
        // A contact with a shape other than 0 is ignored, as only the ring's edges match pairs of
        // particles.
        if (!p.alive || !other->getAABB().contains(p.position) || !other->contains(p.position, shape) ||
            shape != 0) {
            continue;
        }
        Vector2 closest;
        Vector2 normal;
        int edge = 0;
        float along = 0.0f;
        const float depth = other->getClosestPointOnShape(p.position, 0, closest, normal, edge, along);
        if (edge >= edgeCount) {
            continue;
        }
        Particle& e1 = edges.getParticle(edge);
        // The ring closes here over all particles: with 8 of them, edge 7 runs from point 7 back
        // to point 0.
        Particle& e2 = edges.getParticle(edge + 1 < edgeCount ? edge + 1 : 0);
        Floater::resolveEdgeContact(p, e1, e2, normal, depth, along, elasticity, friction);
    }
    // Refreshed once after the loop, so all points in this pass meet the same outline, and the
    // opposite pass starts from the corrected shapes.
    floater->manualUpdateGlobalShape();
    other->manualUpdateGlobalShape();
}

}  // namespace Cascadoria
