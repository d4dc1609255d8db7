/*
 * Keeps an object's polygons in two parallel lists, one in local and one in world space, and
 * answers geometric questions from the world copy. Local corners are turned into world ones by
 * _updateGlobalShape, which also rebuilds the bounding box, so queries are only as fresh as its
 * last full run. Particle contact uses these queries to put fluid particles on an edge or to hand
 * them to the vacuum, whose volume is one more shape in the same lists.
 */
#include "Interactive/InteractiveObject.h"

#include "Fluids.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

using namespace Vorlane;

namespace Cascadoria {

namespace {

// Both the starting value of the closest-edge searches and their result when nothing is found, so
// an edge 1000 or more away is never reported.
const float kNoEdgeDistance = 1000.0f;

// Edge i runs from corner i to the next one, the last edge back to corner 0.
const Vector2& edgeEnd(const std::vector<Vector2>& points, int edgeIndex) {
    const size_t next = static_cast<size_t>(edgeIndex) + 1;
    return next < points.size() ? points[next] : points[0];
}

}  // namespace

void InteractiveObject::addShape(const std::vector<Vector2>& points) {
    if (points.empty()) {
        Logger::printf("KDR", Logger::ERROR, "Object %s: an empty shape is refused\n", getNameText());
        return;
    }
    // Both lists grow together, so an index means the same shape in each; the copy also gives the
    // world entry the corner count that _transformVertices asserts.
    mLocalShapes.push_back(points);
    mGlobalShapes.push_back(points);
    _updateGlobalShape(false);
}

// The zero corners are placeholders that the forced pass overwrites. Being forced, it also puts
// the vacuum volume back to full length until an occlusion pass shortens it again.
void InteractiveObject::updateShapes() {
    mGlobalShapes.clear();
    for (const std::vector<Vector2>& shape : mLocalShapes) {
        mGlobalShapes.push_back(std::vector<Vector2>(shape.size(), Vector2(0.0f, 0.0f)));
    }
    _updateGlobalShape(true);
}

void InteractiveObject::_updateGlobalShape(bool force) {
    const Vector2 position = getWorldPosition();
    const float angle = getWorldAngle();
    const Vector2 scale = getWorldScale();
    // A parent's move shows up only in the world transform.
    const bool moved = !mShapesBuilt || position != mShapePosition || angle != mShapeAngle || scale != mShapeScale;
    // The transform of the last rebuild is stored, so an object at rest costs a few comparisons
    // and no corner work.
    if (!moved && !mShapesDirty && !force) {
        return;
    }
    mShapesDirty = false;
    mShapesBuilt = true;
    mShapePosition = position;
    mShapeAngle = angle;
    mShapeScale = scale;
    // Emptied first because the box is only expanded below; otherwise a moved object would keep
    // covering its old place.
    mAABB.clear();

    for (size_t i = 0; i < mLocalShapes.size(); ++i) {
        // Between occlusion passes the volume keeps its shortened rays.
        const bool keepVolume = static_cast<int>(i) == mVolumeShapeIndex && mVacuumOn && mVacuumCountdown != 0 && !force;
        if (!keepVolume) {
            _transformVertices(mLocalShapes[i], position, angle, scale, mGlobalShapes[i]);
        }
        for (const Vector2& corner : mGlobalShapes[i]) {
            mAABB.expandToInclude(corner);
        }
    }
    if (!mLocalShapes.empty()) {
        return;
    }
    for (const std::vector<SpriteInfo>* list : {&mBackgroundSprites, &mSprites}) {
        for (const SpriteInfo& info : *list) {
            const Vector2 half = info.sprite->getCurrentSize() * info.sprite->getWorldScale() * 0.5f;
            const Vector2 centre = info.sprite->getWorldPosition();
            mAABB.expandToInclude(centre - half);
            mAABB.expandToInclude(centre + half);
        }
    }
}

void InteractiveObject::_transformVertices(const std::vector<Vector2>& points, const Vector2& position, float angle,
                                           const Vector2& scale, std::vector<Vector2>& out) {
    VORLANE_ASSERT(out.size() == points.size());
    const float c = cosf(angle);
    const float s = sinf(angle);
    for (size_t k = 0; k < points.size(); ++k) {
        // Scale, then rotate, then move: corner (1, 0) with scale (2, 1), a half turn and position
        // (5, 5) becomes (2, 0), then (-2, 0), then (3, 5). Moving before rotating would swing the
        // shape about the world origin.
        out[k] = VectorTools::rotateVector(points[k] * scale, c, s) + position;
    }
}

// Queries

bool InteractiveObject::contains(const Vector2& p, int& shapeIndex) const {
    for (size_t i = 0; i < mGlobalShapes.size(); ++i) {
        if (shapeContains(p, static_cast<int>(i))) {
            shapeIndex = static_cast<int>(i);
            return true;
        }
    }
    shapeIndex = -1;
    return false;
}

// Counts how often the outline winds around p, by the edges that cross p's height on one side of
// it. A nonzero count is inside, so the corners may run either way round.
bool InteractiveObject::shapeContains(const Vector2& p, int shapeIndex) const {
    VORLANE_ASSERT((shapeIndex >= 0) && (shapeIndex < static_cast<int>(mGlobalShapes.size())));
    const std::vector<Vector2>& points = mGlobalShapes[static_cast<size_t>(shapeIndex)];
    int winding = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2& a = points[i];
        const Vector2& b = edgeEnd(points, static_cast<int>(i));
        const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        // One end is tested with <= and the other with >, so an outline passing p's height at a
        // corner is counted once. For the square (0,0), (2,0), (2,2), (0,2) and p (1,1), the edge
        // up from (2,0) has side 2 and adds one; the edge down from (0,2) also has side 2 and
        // subtracts nothing, so p is inside.
        if (a.y <= p.y && b.y > p.y && side > 0.0f) {
            ++winding;
        } else if (a.y > p.y && b.y <= p.y && side < 0.0f) {
            --winding;
        }
    }
    return winding != 0;
}

float InteractiveObject::getClosestPoint(const Vector2& p, Vector2& point, Vector2& normal) const {
    float best = kNoEdgeDistance;
    point = Vector2(0.0f, 0.0f);
    normal = Vector2(0.0f, 0.0f);
    for (size_t shape = 0; shape < mGlobalShapes.size(); ++shape) {
        const std::vector<Vector2>& points = mGlobalShapes[shape];
        for (size_t edge = 0; edge < points.size(); ++edge) {
            Vector2 edgePoint;
            Vector2 edgeNormal;
            float t = 0.0f;
            const float distance = getClosestPointOnEdge(p, points, static_cast<int>(edge), edgePoint, edgeNormal, t);
            if (distance < best) {
                best = distance;
                point = edgePoint;
                normal = edgeNormal;
            }
        }
    }
    return best;
}

float InteractiveObject::getClosestPointOnShape(const Vector2& p, int shapeIndex, Vector2& point,
                                                Vector2& normal) const {
    int edgeIndex = 0;
    float t = 0.0f;
    return getClosestPointOnShape(p, shapeIndex, point, normal, edgeIndex, t);
}

float InteractiveObject::getClosestPointOnShape(const Vector2& p, int shapeIndex, Vector2& point, Vector2& normal,
                                                int& edgeIndex) const {
    float t = 0.0f;
    return getClosestPointOnShape(p, shapeIndex, point, normal, edgeIndex, t);
}

// The shorter overloads end here and drop outputs. edgeIndex is 0 for the first edge and also when
// no edge is in range; only the returned distance tells the two apart.
float InteractiveObject::getClosestPointOnShape(const Vector2& p, int shapeIndex, Vector2& point, Vector2& normal,
                                                int& edgeIndex, float& t) const {
    VORLANE_ASSERT((shapeIndex >= 0) && (shapeIndex < static_cast<int>(mGlobalShapes.size())));
    const std::vector<Vector2>& points = mGlobalShapes[static_cast<size_t>(shapeIndex)];
    float best = kNoEdgeDistance;
    point = Vector2(0.0f, 0.0f);
    normal = Vector2(0.0f, 0.0f);
    edgeIndex = 0;
    t = 0.0f;
    for (size_t edge = 0; edge < points.size(); ++edge) {
        Vector2 edgePoint;
        Vector2 edgeNormal;
        float edgeT = 0.0f;
        const float distance = getClosestPointOnEdge(p, points, static_cast<int>(edge), edgePoint, edgeNormal, edgeT);
        if (distance < best) {
            best = distance;
            point = edgePoint;
            normal = edgeNormal;
            edgeIndex = static_cast<int>(edge);
            t = edgeT;
        }
    }
    return best;
}

float InteractiveObject::getClosestPointOnEdge(const Vector2& p, int shapeIndex, int edgeIndex, Vector2& point,
                                               Vector2& normal, float& t) const {
    VORLANE_ASSERT((shapeIndex >= 0) && (shapeIndex < static_cast<int>(mGlobalShapes.size())));
    return getClosestPointOnEdge(p, mGlobalShapes[static_cast<size_t>(shapeIndex)], edgeIndex, point, normal, t);
}

// Projects p onto the edge and stops at its ends. For an edge from (0,0) to (4,0) and p (1,3), r
// is 1, point is (1,0), t is 0.25 and the distance is 3.
float InteractiveObject::getClosestPointOnEdge(const Vector2& p, const std::vector<Vector2>& points, int edgeIndex,
                                               Vector2& point, Vector2& normal, float& t) const {
    VORLANE_ASSERT((edgeIndex >= 0) && (edgeIndex < static_cast<int>(points.size())));
    const Vector2& a = points[static_cast<size_t>(edgeIndex)];
    Vector2 e = edgeEnd(points, edgeIndex) - a;
    const float length = e.normalise();
    // The normal follows from the edge's direction alone, so the order of a shape's corners
    // decides which side it faces, wherever p lies.
    normal = e.getPerpendicular();
    const Vector2 d = p - a;
    const float r = d.dotProduct(e);
    if (r <= 0.0f) {
        point = a;
        t = 0.0f;
        return (p - a).length();
    }
    if (r >= length) {
        point = edgeEnd(points, edgeIndex);
        t = 1.0f;
        return (p - point).length();
    }
    point = a + e * r;
    t = r / length;
    return absf(d.x * e.y - d.y * e.x);
}

float InteractiveObject::getClosestPointOnEdgeSquared(const Vector2& p, const std::vector<Vector2>& points,
                                                      int edgeIndex, Vector2& point, Vector2& normal,
                                                      float& t) const {
    const float distance = getClosestPointOnEdge(p, points, edgeIndex, point, normal, t);
    return distance * distance;
}

int InteractiveObject::getShapePointCount(unsigned int shapeIndex) const {
    VORLANE_ASSERT(shapeIndex < mGlobalShapes.size());
    return static_cast<int>(mGlobalShapes[shapeIndex].size());
}

Vector2 InteractiveObject::getShapeGlobalPoint(unsigned int shapeIndex, unsigned int pointIndex) const {
    VORLANE_ASSERT(shapeIndex < mGlobalShapes.size());
    const std::vector<Vector2>& points = mGlobalShapes[shapeIndex];
    VORLANE_ASSERT(pointIndex < points.size());
    return points[pointIndex];
}

// Sums the unit directions of the edges into and out of the corner, so a long edge weighs no more
// than a short one, then turns the result the way edge normals are turned. Corner 0 takes the last
// corner as its predecessor.
Vector2 InteractiveObject::getShapePointNormal(unsigned int shapeIndex, unsigned int pointIndex) const {
    VORLANE_ASSERT(shapeIndex < mGlobalShapes.size());
    const std::vector<Vector2>& points = mGlobalShapes[shapeIndex];
    VORLANE_ASSERT(pointIndex < points.size());
    const Vector2& previous = points[pointIndex == 0 ? points.size() - 1 : pointIndex - 1];
    const Vector2& corner = points[pointIndex];
    const Vector2& next = edgeEnd(points, static_cast<int>(pointIndex));
    const Vector2 u = (corner - previous).normalisedCopy();
    const Vector2 v = (next - corner).normalisedCopy();
    return (u + v).normalisedCopy().getPerpendicular();
}

// Looks only at the stretch between the two points; a miss leaves distance at its full length and
// point at its end. The vacuum volume does not stop a ray.
bool InteractiveObject::rayIntersect(const Vector2& from, const Vector2& to, float& distance, Vector2& point) {
    const float length = (to - from).length();
    float best = length;
    point = to;
    bool hit = false;
    for (size_t shape = 0; shape < mGlobalShapes.size(); ++shape) {
        if (shapeIndexIsVacuumVolume(static_cast<int>(shape))) {
            continue;
        }
        const std::vector<Vector2>& points = mGlobalShapes[shape];
        for (size_t edge = 0; edge < points.size(); ++edge) {
            Vector2 crossing;
            float u = 0.0f;
            float v = 0.0f;
            if (VectorTools::lineIntersect(from, to, points[edge], edgeEnd(points, static_cast<int>(edge)), crossing,
                                           u, v) &&
                length * u < best) {
                // u is the share of the way covered: crossings at 0.6 and 0.4 of a length of 10
                // give 6 and then 4, and 4 stays.
                best = length * u;
                point = crossing;
                hit = true;
            }
        }
    }
    distance = best;
    return hit;
}

bool InteractiveObject::intersects(InteractiveObject* other) {
    VORLANE_ASSERT(other);
    // The world-space corners: an object's rotation and scale count for the overlap.
    const InteractiveObject* pair[2][2] = {{this, other}, {other, this}};
    // Both orders are needed: when a small object lies wholly inside a big one, only the small
    // one's corners are inside the other.
    for (const auto& order : pair) {
        for (const std::vector<Vector2>& shape : order[0]->mGlobalShapes) {
            for (const Vector2& corner : shape) {
                int shapeIndex = -1;
                if (order[1]->mAABB.contains(corner) && order[1]->contains(corner, shapeIndex)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Particle contact

void InteractiveObject::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                            bool& remove) {
    remove = false;
    _handleCollision(fluids, particle, shapeIndex);
}

void InteractiveObject::_handleCollision(Fluids* fluids, const ParticleDescription& description, int shapeIndex) {
    VORLANE_ASSERT(fluids);
    FluidParticle& particle =
        fluids->getParticlesForFluid(description.mFluidType)->getParticle(description.mParticleIndex);
    if (shapeIndexIsVacuumVolume(shapeIndex)) {
        if (mVacuumOn) {
            applyVacuumForce(&particle);
        }
        return;
    }
    // A vacuum that is off pulls nothing, inside its volume or not.
    if (hasVacuum() && mVacuumOn && shapeContains(particle.position, mVolumeShapeIndex)) {
        applyVacuumForce(&particle);
    }
    Vector2 closest;
    Vector2 normal;
    getClosestPointOnShape(particle.position, shapeIndex, closest, normal);
    const Vector2 tangent = normal.getPerpendicular();
    // Motion is the gap between the two positions, so it has to be taken before position is
    // overwritten, and after the vacuum, whose friction shifts oldPosition.
    Vector2 motion = particle.position - particle.oldPosition;
    particle.position = closest;
    // Only motion against the normal is changed, so a shape's corners must run in the order that
    // makes its normals face outwards.
    if (motion.dotProduct(normal) < 0.0f) {
        motion = VectorTools::reflectVector(motion, normal);
        // Keeps the slide along the edge and a twentieth of the bounce: motion (3, -2) against
        // normal (0, 1) reflects to (3, 2) and ends as (3, 0.1). Setting oldPosition back by that
        // much makes it the particle's new motion.
        motion = normal * (motion.dotProduct(normal) * 0.05f) + tangent * motion.dotProduct(tangent);
        particle.oldPosition = closest - motion;
    }
}

}  // namespace Cascadoria
