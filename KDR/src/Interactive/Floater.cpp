/*
 * Simulates a body whose outline is a ring of particles, with the object's position and angle
 * averaged back from them. The ring is built in _initFinished, once the shapes are there. After
 * that, update adds gravity, lift and spring forces and moves the points, and _updateGlobalShape
 * copies the points into the global outline, derives the pose and sets the goals that the next
 * update pulls towards. Fluid contacts shift points directly and add to mSubmersion, which the
 * following update turns into lift and then clears. Where _hasPointRing fails, the shape and
 * collision code falls back to the rigid base class.
 */
#include "Interactive/Floater.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "Interactive/StarSeed.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/SpriteBatch.h"
#include "IO/XML.h"
#include "Math/MathHelpers.h"
#include "Math/Rect.h"
#include "Math/VectorTools.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Text/StringHelper.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <libxml/tree.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const float kFloaterGravityScale = 2.0f;
// A contact on a downward-facing edge counts fully, one on a side or top edge a third.
const float kSideSubmersion = 0.33f;
// Added to the push when one side cannot move, so the point ends slightly beyond the edge instead
// of exactly on it, where rounding could count it as inside again.
const float kPushSlack = 0.001f;
// Relative motion along the outward normal during one step, in position units. Anything above this
// counts as already leaving, so resolveEdgeContact trades no impulse.
const float kLeavingApproach = 0.0001f;
const float kMaxBuoyancy = 1.0e9f;

// libxml2 keeps the white space between elements as text nodes in the same child list, so the node
// type is tested as well as the name.
bool isElement(const _xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// A missing key leaves the target untouched, so a property list that names a few values keeps the
// defaults or earlier settings of the others.
void readFloat(const PropertyList& list, const char* key, float& out) {
    if (const Property* value = list.getValueForKey(key)) {
        out = value->asFloat();
    }
}

// Accepts text only when the whole of it is a number: "12" passes, while "12x" and an empty string
// fail. errno is cleared first because strtol sets it on overflow but does not reset it on
// success. The explicit range test matters where long is wider than 32 bits. On failure the output
// keeps its old value.
bool wholeInt(const std::string& text, int32_t& out) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool wholeFloat(const std::string& text, float& out) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof also reads "inf" and "nan" and returns infinity on overflow; the finite test turns
    // these away before they can reach the spring forces.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// "first second stiffness damping".
bool parseSpring(const std::vector<std::string>& tokens, Floater::InternalSpring& spring) {
    // Negative lengths mark the spring as not measured yet; _updateSpringDs replaces them from the
    // shape.
    spring.initialRestLength = -1.0f;
    spring.restLength = -1.0f;
    // "0 2 500 1.5" joins points 0 and 2 with stiffness 500 and damping 1.5. The tests stop at the
    // first bad word, so a failed parse can leave the spring half filled and the caller must
    // discard it.
    return tokens.size() == 4 && wholeInt(tokens[0], spring.firstPoint) && wholeInt(tokens[1], spring.secondPoint) &&
           wholeFloat(tokens[2], spring.stiffness) && wholeFloat(tokens[3], spring.damping);
}

bool inRing(int32_t point, size_t count) { return point >= 0 && static_cast<size_t>(point) < count; }

}  // namespace

// The ring stays null until _initFinished, and the tuning values below stand wherever
// setProperties finds no key to replace them.
Floater::Floater(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, true, false),
      mPointParticles(),
      mPointMass(1.0f),
      mSprings(),
      mGoalPositions(),
      mUVs(),
      mEdgeSpringK(1000.0f),
      mEdgeSpringDamping(1.0f),
      mShapeMatchingK(1000.0f),
      mShapeMatchingDamping(1.0f),
      mVertIndices(),
      mDrawPositions(),
      mDrawUVs(),
      mSubmersion(0.0f),
      mBuoyancyScalar(80.0f),
      mBuoyancyFactorMin(1.3f),
      mDrawInBackground(true),
      mCollisionFrictionFluid(0.5f),
      mCollisionElasticityFluid(0.2f),
      mCollisionFrictionWorld(0.5f),
      mCollisionElasticityWorld(0.2f) {
    mInteractiveType = IT_Floater;
    mGravityScale = kFloaterGravityScale;
}

// Defined here, where ParticleSet is a complete type, because the unique_ptr needs that to delete
// the ring; the header only declares the class.
Floater::~Floater() {}

std::vector<std::string> Floater::_splitWords(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& piece : StringHelper::split(text, ' ')) {
        if (!piece.empty()) {
            out.push_back(piece);
        }
    }
    return out;
}

// Loading

void Floater::_initFromXML(_xmlDoc* doc, _xmlNode* root) {
    InteractiveObject::_initFromXML(doc, root);
    for (_xmlNode* child = root->children; child; child = child->next) {
        if (isElement(child, "UVs")) {
            for (_xmlNode* uv = child->children; uv; uv = uv->next) {
                if (!isElement(uv, "UV")) {
                    continue;
                }
                if (!XML::attrExists(uv, "pos")) {
                    Logger::printf("KDR", Logger::ERROR, "Floater file %s: a UV without pos is skipped\n",
                                   mFilename.c_str());
                    continue;
                }
                mUVs.push_back(XML::parseVector2(uv, "pos"));
            }
        } else if (isElement(child, "VertIndices")) {
            for (_xmlNode* vert = child->children; vert; vert = vert->next) {
                if (!isElement(vert, "Vert")) {
                    continue;
                }
                // A missing attribute becomes -1, so it is refused by the same test as a negative
                // index, before the cast to unsigned could turn it into a huge one.
                const int index = XML::attrExists(vert, "index") ? XML::parseInt(vert, "index") : -1;
                if (index < 0) {
                    Logger::printf("KDR", Logger::ERROR, "Floater file %s: a Vert without a valid index is skipped\n",
                                   mFilename.c_str());
                    continue;
                }
                mVertIndices.push_back(static_cast<uint32_t>(index));
            }
        }
    }
    // Every entry picks a texture coordinate: a strip that names one the file lacks is not
    // drawn rather than read past the list.
    for (uint32_t index : mVertIndices) {
        if (index >= mUVs.size()) {
            Logger::printf("KDR", Logger::ERROR,
                           "Floater file %s: vertex index %u has no UV (%u UVs); the body strip is not drawn\n",
                           mFilename.c_str(), index, static_cast<unsigned>(mUVs.size()));
            // Clearing the vector invalidates the iterators of this range loop, so the break has
            // to follow without another pass.
            mVertIndices.clear();
            break;
        }
    }
    // Sized after the check above, so a rejected strip gets empty buffers and _drawSprite can
    // write by index without allocating.
    mDrawPositions.assign(mVertIndices.size(), Vector2(0.0f, 0.0f));
    mDrawUVs.assign(mVertIndices.size(), Vector2(0.0f, 0.0f));
}

void Floater::setProperties(const PropertyList& list) {
    InteractiveObject::setProperties(list);

    // Remembers where this call's springs begin, so the ring check below leaves the earlier
    // internal and edge springs alone.
    const size_t firstNew = mSprings.size();
    // The numbering must start at 0 and have no gaps: with InternalSpring0, 1 and 3 present,
    // reading ends at the missing 2. A malformed entry is different, since it is skipped and the
    // count goes on.
    for (int n = 0;; ++n) {
        const std::string key = "InternalSpring" + StringHelper::intToStr(n);
        const Property* value = list.getValueForKey(key);
        if (!value) {
            break;
        }
        InternalSpring spring;
        if (!parseSpring(_splitWords(value->asString()), spring)) {
            Logger::printf("KDR", Logger::ERROR,
                           "Floater %s: %s \"%s\" is not \"first second stiffness damping\"; it is skipped\n",
                           getNameText(), key.c_str(), value->asString().c_str());
            continue;
        }
        mSprings.push_back(spring);
    }
    // Before the build the ring's size is not known yet; the build checks them then.
    if (mPointParticles) {
        _dropSpringsOutsideRing(firstNew);
    }

    // The point mass and the edge spring values are copied into the particles and springs when
    // _initFinished builds them, so setting them later leaves the existing ones as they were. The
    // shape matching, buoyancy and collision values are read at each use and take effect at once.
    readFloat(list, "PointMass", mPointMass);
    readFloat(list, "EdgeSpringK", mEdgeSpringK);
    readFloat(list, "EdgeSpringDamping", mEdgeSpringDamping);
    readFloat(list, "ShapeMatchingK", mShapeMatchingK);
    readFloat(list, "ShapeMatchingDamping", mShapeMatchingDamping);
    readFloat(list, "BuoyancyFactorMin", mBuoyancyFactorMin);
    readFloat(list, "CollisionFrictionFluid", mCollisionFrictionFluid);
    readFloat(list, "CollisionElasticityFluid", mCollisionElasticityFluid);
    readFloat(list, "CollisionFrictionWorld", mCollisionFrictionWorld);
    readFloat(list, "CollisionElasticityWorld", mCollisionElasticityWorld);
    readFloat(list, "BuoyancyScalar", mBuoyancyScalar);
}

void Floater::_dropSpringsOutsideRing(size_t firstSpring) {
    // Without a shape the count is 0, so no index can be in the ring and everything from
    // firstSpring on is dropped.
    const size_t count = mLocalShapes.empty() ? 0 : mLocalShapes[0].size();
    // Compacts the list in place and keeps its order, with kept trailing the read position. If
    // springs 2, 3 and 4 are checked and 3 is bad, spring 4 moves into slot 3 and the list shrinks
    // to four entries.
    size_t kept = firstSpring;
    for (size_t i = firstSpring; i < mSprings.size(); ++i) {
        const InternalSpring& spring = mSprings[i];
        if (!inRing(spring.firstPoint, count) || !inRing(spring.secondPoint, count)) {
            Logger::printf("KDR", Logger::ERROR,
                           "Floater %s (%s): a spring from point %d to point %d leaves the ring of %u points; it is "
                           "dropped\n",
                           getNameText(), mFilename.c_str(), spring.firstPoint, spring.secondPoint,
                           static_cast<unsigned>(count));
            continue;
        }
        mSprings[kept++] = spring;
    }
    mSprings.resize(kept);
}

void Floater::_initFinished() {
    // The ring needs a shape of its own; a vacuum volume standing first is none.
    if (mLocalShapes.empty() || shapeIndexIsVacuumVolume(0)) {
        return;
    }
    // The particle index and the corner index are the same number from here on, and springs, goals
    // and collision edges all rely on it. The global shape must already hold the world corners,
    // since the points start there.
    const size_t n = mLocalShapes[0].size();
    mPointParticles.reset(new ParticleSet(static_cast<unsigned int>(n)));
    for (size_t i = 0; i < n; ++i) {
        int index = -1;
        mPointParticles->addParticle(mPointMass, mGlobalShapes[0][i], 0.0f, Vector2(1.0f, 1.0f), index);
    }
    // Runs while the list holds just the internal springs read from properties; the edge springs
    // appended next are in range by construction.
    _dropSpringsOutsideRing(0);
    for (size_t i = 0; i < n; ++i) {
        // The modulo closes the ring: four corners give the edges 0-1, 1-2, 2-3 and 3-0.
        const int32_t next = static_cast<int32_t>((i + 1) % n);
        mSprings.push_back(InternalSpring{static_cast<int32_t>(i), next, -1.0f, -1.0f, mEdgeSpringK,
                                          mEdgeSpringDamping});
    }
    // Has to come after the edge springs are added, as it gives them their rest lengths in place
    // of the -1 markers.
    _updateSpringDs();
    // Sized to the ring so that update can index it by point; _updateGlobalShape writes the goals
    // themselves.
    mGoalPositions.assign(n, Vector2(0.0f, 0.0f));
}

void Floater::_updateSpringDs() {
    if (mLocalShapes.empty()) {
        return;
    }
    const std::vector<Vector2>& shape = mLocalShapes[0];
    // Rest lengths are measured on the undeformed local shape at the current world scale, not on
    // the moving points. Corners (0, 0) and (3, 4) at scale (2, 2) give a rest length of 10.
    const Vector2 scale = getWorldScale();
    for (InternalSpring& spring : mSprings) {
        // Springs read before the build are checked against the ring there.
        if (!inRing(spring.firstPoint, shape.size()) || !inRing(spring.secondPoint, shape.size())) {
            continue;
        }
        const Vector2& first = shape[static_cast<size_t>(spring.firstPoint)];
        const Vector2& second = shape[static_cast<size_t>(spring.secondPoint)];
        spring.restLength = ((first - second) * scale).length();
        // The first measurement is kept for good; later calls, for instance after a change of
        // scale, update restLength alone.
        if (spring.initialRestLength < 0.0f) {
            spring.initialRestLength = spring.restLength;
        }
    }
}

// Shape and pose

bool Floater::_hasPointRing() const {
    // Corners and particles are matched by index, so their counts must agree. A ring that has lost
    // even one live point fails here, and the callers stop treating the body as soft.
    return mPointParticles && !mLocalShapes.empty() &&
           mLocalShapes[0].size() == mPointParticles->getNumLiveParticles();
}

void Floater::_updateGlobalShape(bool reset) {
    mAABB.clear();
    if (!_hasPointRing()) {
        InteractiveObject::_updateGlobalShape(reset);
        return;
    }
    std::vector<Vector2>& ring = mGlobalShapes[0];
    // A reset runs the other way from a normal step: the pose places the outline, and the points
    // are put onto it.
    if (reset) {
        InteractiveObject::_updateGlobalShape(true);
        for (size_t i = 0; i < ring.size(); ++i) {
            Particle& point = mPointParticles->getParticle(static_cast<int>(i));
            point.position = ring[i];
            // With the old position equal to the new one and no velocity, the jump to the new pose
            // does not count as motion in the next step or contact.
            point.oldPosition = ring[i];
            point.velocity = Vector2(0.0f, 0.0f);
        }
        return;
    }
    for (size_t i = 0; i < ring.size(); ++i) {
        ring[i] = mPointParticles->getParticle(static_cast<int>(i)).position;
        mAABB.expandToInclude(ring[i]);
    }
    // The pose must be derived before the goals are placed, because they are the rigid outline set
    // at this new position and angle. Goals from the old pose would drag the points back to where
    // they came from.
    _derivePositionAndAngle();
    mGoalPositions.resize(ring.size());
    _transformVertices(mLocalShapes[0], getLocalPosition(), getLocalAngle(), getLocalScale(), mGoalPositions);
}

void Floater::_derivePositionAndAngle() {
    const std::vector<Vector2>& shape = mLocalShapes[0];
    const size_t n = shape.size();
    // Points weigh equally in the averages of position, velocity and angle, whatever their mass.
    const float share = 1.0f / static_cast<float>(n);
    Vector2 centre(0.0f, 0.0f);
    Vector2 velocity(0.0f, 0.0f);
    for (size_t j = 0; j < n; ++j) {
        const Particle& point = mPointParticles->getParticle(static_cast<int>(j));
        centre += point.position * share;
        velocity += point.velocity * share;
    }
    mVelocity = velocity;
    setLocalPosition(centre);

    float firstAngle = 0.0f;
    float firstSign = 1.0f;
    float sum = 0.0f;
    for (size_t j = 0; j < n; ++j) {
        // Compares the direction of the corner in the local shape with that of its point from the
        // centre. Lengths are normalised away, so a ring that is merely stretched evenly does not
        // appear to turn.
        const Vector2 a = shape[j].normalisedCopy();
        const Vector2 b = (mPointParticles->getParticle(static_cast<int>(j)).position - centre).normalisedCopy();
        // Rounding can push the dot product of two unit vectors just past 1, where acosf returns
        // NaN and would spoil the angle of the whole body. acosf gives no direction either, so the
        // winding test below supplies the sign.
        float theta = acosf(clampf(a.dotProduct(b), -1.0f, 1.0f));
        if (!VectorTools::isCCW(a, b)) {
            theta = -theta;
        }
        const float sign = theta >= 0.0f ? 1.0f : -1.0f;
        // The first angle is the reference for the others. If it is 3.0 and the next is -3.1, they
        // differ by 6.1 with opposite signs, so the second becomes about 3.18. Their mean is then
        // about 3.09, where the raw values would average -0.05 and flip the body over.
        if (j == 0) {
            firstAngle = theta;
            firstSign = sign;
        } else if (absf(theta - firstAngle) > PI && sign != firstSign) {
            // The same turn seen across the +-pi seam.
            theta += sign < 0.0f ? TWO_PI : -TWO_PI;
        }
        sum += theta;
    }
    setLocalAngle(sum * share);
}

// Step

void Floater::update(float dt) {
    InteractiveObject::update(dt);
    if (!_hasPointRing()) {
        return;
    }
    ParticleSet& points = *mPointParticles;
    const int count = static_cast<int>(points.getNumParticles());

    const Vector2 gravity = mGravityDir * (mGravityScale * GRAVITY_MAG);
    // Nothing lifts until the contacts of the last step pass the minimum. With the default values,
    // three side contacts sum to 0.99 and give no lift, while four sum to 1.32 and give (1.32 -
    // 1.3) * 80, about 1.6.
    const float buoyancy = clampf((mSubmersion - mBuoyancyFactorMin) * mBuoyancyScalar, 0.0f, kMaxBuoyancy);
    // Lift points along world +y whatever the gravity direction.
    const Vector2 lift(0.0f, buoyancy * mPointMass);
    for (int k = 0; k < count; ++k) {
        Particle& point = points.getParticle(k);
        if (!point.alive) {
            continue;
        }
        point.force += gravity;
        if (buoyancy > 0.0f) {
            point.force += lift;
        }
    }
    // Cleared as soon as it has been used, so the contacts reported from now on count towards the
    // next update.
    mSubmersion = 0.0f;

    // No range check is made here: it relies on _dropSpringsOutsideRing having removed bad
    // indices. The two ends get opposite forces, so a spring changes the shape without pushing the
    // body as a whole.
    for (const InternalSpring& spring : mSprings) {
        Particle& a = points.getParticle(spring.firstPoint);
        Particle& b = points.getParticle(spring.secondPoint);
        const Vector2 force = VectorTools::calculateSpringForce(a.position, a.velocity, b.position, b.velocity,
                                                                spring.restLength, spring.stiffness, spring.damping);
        a.force += force;
        b.force -= force;
    }

    // A rest length of 0 makes this spring pull the point all the way to its goal, the matching
    // corner of the rigid outline from the last _updateGlobalShape.
    for (int k = 0; k < count; ++k) {
        Particle& point = points.getParticle(k);
        if (!point.alive) {
            continue;
        }
        // The point's own velocity stands on both sides, so the damping term is zero.
        point.force += VectorTools::calculateSpringForce(point.position, point.velocity,
                                                         mGoalPositions[static_cast<size_t>(k)], point.velocity, 0.0f,
                                                         mShapeMatchingK, mShapeMatchingDamping);
    }

    // Comes last so that gravity, lift and both kinds of spring act on the points in the same
    // step.
    points.updateParticles(dt);
}

// Fluid contact

void Floater::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                  bool& remove) {
    remove = false;
    if (mKill) {
        return;
    }
    _handleCollision(fluids, particle, shapeIndex);
}

void Floater::_handleCollision(Fluids* fluids, const ParticleDescription& description, int shapeIndex) {
    // Only the first shape's edges are the point ring; any other shape answers rigidly.
    if (shapeIndex != 0 || !_hasPointRing()) {
        InteractiveObject::_handleCollision(fluids, description, shapeIndex);
        return;
    }
    VORLANE_ASSERT(fluids);
    FluidParticle& p = fluids->getParticlesForFluid(description.mFluidType)->getParticle(description.mParticleIndex);

    Vector2 closest;
    Vector2 normal;
    int edge = 0;
    float t = 0.0f;
    const float depth = getClosestPointOnShape(p.position, 0, closest, normal, edge, t);
    // Contacts are summed, not averaged, so submersion grows with the number of particles touching
    // the ring.
    mSubmersion += clampf(normal.dotProduct(Vector2(0.0f, -1.0f)), kSideSubmersion, 1.0f);

    const int count = static_cast<int>(mPointParticles->getNumLiveParticles());
    Particle& a = mPointParticles->getParticle(edge);
    // Edge k runs from corner k to the next one, and the last edge closes the ring at corner 0.
    Particle& b = mPointParticles->getParticle(edge + 1 < count ? edge + 1 : 0);

    resolveEdgeContact(p, a, b, normal, depth, t, mCollisionElasticityFluid, mCollisionFrictionFluid);
}

void Floater::resolveEdgeContact(BaseParticle& p, BaseParticle& a, BaseParticle& b, const Vector2& normal, float depth,
                                 float t, float elasticity, float friction) {
    // Motion in this method means position minus oldPosition, the distance covered in the step.
    // The edge's motion is the plain mean of its two ends, wherever along it the contact lies.
    const Vector2 edgeMotion = ((a.position - a.oldPosition) + (b.position - b.oldPosition)) * 0.5f;
    const Vector2 relative = (p.position - p.oldPosition) - edgeMotion;
    const float approach = relative.dotProduct(normal);

    // Mass 0 stands for something that cannot be moved. One such end is enough to make the whole
    // edge count as immovable.
    const float edgeMass = (a.mass == 0.0f || b.mass == 0.0f) ? 0.0f : a.mass + b.mass;
    const float totalMass = p.mass + edgeMass;
    float particleShare = 0.0f;
    float edgeShare = 0.0f;
    if (p.mass == 0.0f) {
        edgeShare = depth + kPushSlack;
    } else if (edgeMass == 0.0f) {
        particleShare = depth + kPushSlack;
    } else {
        // The lighter side moves further: a particle of mass 1 against an edge of mass 3 at depth
        // 0.4 is moved 0.3, which leaves 0.1 for the edge.
        particleShare = edgeMass / totalMass * depth;
        edgeShare = p.mass / totalMass * depth;
    }
    if (p.mass != 0.0f) {
        p.position += normal * particleShare;
    }
    // The end nearer the contact takes more of the push: at t = 0.25, a gets three quarters and b
    // one quarter.
    if (a.mass != 0.0f) {
        a.position -= normal * (edgeShare * (1.0f - t));
    }
    if (b.mass != 0.0f) {
        b.position -= normal * (edgeShare * t);
    }

    const float inverseParticle = p.mass != 0.0f ? 1.0f / p.mass : 0.0f;
    const float inverseEdge = edgeMass != 0.0f ? 1.0f / edgeMass : 0.0f;
    const float inverseSum = inverseParticle + inverseEdge;
    // Nothing on either side can take an impulse, and a leaving particle gets none.
    if (inverseSum == 0.0f || approach > kLeavingApproach) {
        return;
    }
    const Vector2 tangent = normal.getPerpendicular();
    // The approach is negative for an entering particle, so the minus sign makes the impulse point
    // outward. With mass 1 on both sides, an approach of -1 and elasticity 0.2 give 1.2 / 2 = 0.6.
    const float normalImpulse = -(relative * (1.0f + elasticity)).dotProduct(normal) / inverseSum;
    const float tangentImpulse = relative.dotProduct(tangent) * friction / inverseSum;
    const Vector2 impulse = normal * normalImpulse - tangent * tangentImpulse;
    if (p.mass != 0.0f) {
        // Shifting oldPosition against the impulse adds to the motion of the particle while
        // leaving it where it is. The edge ends get the opposite sign below.
        p.oldPosition -= impulse;
    }
    if (edgeMass != 0.0f) {
        a.oldPosition += impulse;
        b.oldPosition += impulse;
    }
}

bool Floater::shouldCollideWithInteractiveObject(InteractiveObject* other) {
    if (!other) {
        return false;
    }
    switch (other->getInteractiveType()) {
        // A duck is met only while it glides between its teleport stops.
        case IT_StarSeed: return static_cast<StarSeed*>(other)->isSmoothTeleporting();
        case IT_Collectible: return false;
        default: return true;
    }
}

// Drawing

void Floater::drawBackground(SpriteBatch* batch, bool debug, float lineWidth) {
    // This pass and draw test the same flag in opposite ways, so the body is painted in one of
    // them and not twice.
    if (mDrawInBackground) {
        _draw(batch, debug, lineWidth);
    }
}

void Floater::draw(SpriteBatch* batch, bool debug, float lineWidth) {
    if (!mDrawInBackground) {
        _draw(batch, debug, lineWidth);
    }
}

void Floater::_draw(SpriteBatch* batch, bool debug, float lineWidth) {
    if (!mSprings.empty()) {
        _drawSprite(batch, 0, 0);
    }
    // Called after the strip, so what the base class draws is submitted later than the stretched
    // body.
    InteractiveObject::draw(batch, debug, lineWidth);
}

bool Floater::_drawableFrame(const Sprite* sprite, SharedPtr<SpriteAnimation>& animation, Rect& frame) {
    animation = sprite ? sprite->getCurrentAnimation() : SharedPtr<SpriteAnimation>();
    if (!animation || !animation->isBuilt() || !animation->getTexture()) {
        return false;
    }
    Vector2 centre;
    float angle = 0.0f;
    Vector2 size;
    // Projected at the origin with unit scale because just the texture rectangle is wanted;
    // centre, angle and size are thrown away.
    animation->projectCurrentFrame(Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), centre, angle, size, frame, false);
    return true;
}

void Floater::_drawSprite(SpriteBatch* batch, int spriteIndex, int layer) {
    if (spriteIndex < 0 || static_cast<size_t>(spriteIndex) >= mSprites.size() || mVertIndices.empty()) {
        return;
    }
    SharedPtr<SpriteAnimation> animation;
    Rect frame;
    if (!_drawableFrame(mSprites[static_cast<size_t>(spriteIndex)].sprite, animation, frame)) {
        return;
    }
    const uint32_t points = mPointParticles ? mPointParticles->getNumLiveParticles() : 0;
    // Strip entries beyond the ring are placed at the object's position. With 8 points, an entry
    // of 8 becomes a vertex in the middle of the body.
    const Vector2 middle = getWorldPosition();
    for (size_t k = 0; k < mVertIndices.size(); ++k) {
        const uint32_t v = mVertIndices[k];
        // A UV is relative to the current frame, not to the whole texture: in a frame at (0.5, 0)
        // sized (0.25, 0.5), the UV (1, 0.5) becomes (0.75, 0.25). The index was checked against
        // mUVs while loading.
        mDrawUVs[k] = frame.upper_left + frame.size * mUVs[v];
        mDrawPositions[k] = v < points ? mPointParticles->getParticle(static_cast<int>(v)).position : middle;
    }
    batch->drawVerts(layer, animation->getTexture(), static_cast<unsigned int>(mVertIndices.size()), false,
                     mDrawPositions.data(), mDrawUVs.data(), nullptr, Multiply);
}

}  // namespace Cascadoria
