/*
 * Gives floater and balloon tests a body built in memory, ways to set its points by hand, and a
 * small fluid system whose particles can be made to touch it. The two subclasses open inherited
 * members with using declarations, so a test can call single steps and read inner state. A test
 * makes an object, passes it with shapes and properties to buildFloater, and from then on reaches
 * the ring through point and placePoint. Those two need a finished build with at least one shape,
 * because before that there is no particle set. FluidBox hands out descriptions that lead back to
 * its particles, and BalloonReports keeps what a balloon's callback delivers.
 */
#pragma once

#include "Fluids.h"
#include "GameConstants.h"
#include "Interactive/Floater.h"
#include "Interactive/RodurBalloon.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace KDRTest {

// Floaters and balloons whose inner state the tests read.
class TestFloater : public Cascadoria::Floater {
public:
    // With the defaults the local and the global corners coincide, so tests can compare points
    // straight with the coordinates they passed in.
    explicit TestFloater(const Vorlane::Vector2& position = Vorlane::Vector2(0.0f, 0.0f), float angle = 0.0f,
                         const Vorlane::Vector2& scale = Vorlane::Vector2(1.0f, 1.0f))
        : Floater(position, angle, scale) {}

    using Floater::_drawSprite;
    using Floater::_initFinished;
    using Floater::_updateGlobalShape;
    using Floater::_updateSpringDs;
    using Floater::mDrawPositions;
    using Floater::mDrawUVs;
    using Floater::mGoalPositions;
    using Floater::mGravityScale;
    using Floater::mPointMass;
    using Floater::mSprings;
    using Floater::mSubmersion;
    using Floater::mUVs;
    using Floater::mVelocity;
    using Floater::mVertIndices;
};

// Made at the minimum scale by default, so that its ring is built on its goals.
class TestBalloon : public Cascadoria::RodurBalloon {
public:
    explicit TestBalloon(const Vorlane::Vector2& position = Vorlane::Vector2(0.0f, 0.0f), float angle = 0.0f,
                         const Vorlane::Vector2& scale = Vorlane::Vector2(2.35f, 2.35f))
        : RodurBalloon(position, angle, scale) {}

    using RodurBalloon::_initFinished;
    using RodurBalloon::_updateGlobalShape;
    using RodurBalloon::mAttachVertIndex;
    using RodurBalloon::mDrawPositions;
    using RodurBalloon::mDrawUVs;
    using RodurBalloon::mGoalPositions;
    using RodurBalloon::mGravityScale;
    using RodurBalloon::mSprings;
    using RodurBalloon::mStretchPopThreshold;
    using RodurBalloon::mStretchReference;
    using RodurBalloon::mUVs;
    using RodurBalloon::mVertIndices;
};

// The load's finishing steps without an object file: the shapes, the properties, the
// rigid shape, then the kind's build.
template <typename Object>
void buildFloater(Object& object, const std::vector<std::vector<Vorlane::Vector2>>& shapes,
                  const Vorlane::PropertyList& properties) {
    // An empty list is allowed: the object then ends up without point particles and behaves as a
    // rigid one.
    for (const std::vector<Vorlane::Vector2>& shape : shapes) {
        object.addShape(shape);
    }
    // Read before the build, so that point mass and edge springs use these values. Springs read
    // after the build are appended behind the edge springs instead.
    object.setProperties(properties);
    // Brings the global corners up to the object's position, angle and scale; the build that
    // follows stands the ring's points on them.
    object._updateGlobalShape(true);
    object._initFinished();
}

// Clockwise, so that the edge normals point outward; edge 3 is the bottom edge.
inline std::vector<Vorlane::Vector2> clockwiseSquare(float half) {
    // Edge i runs from corner i to the next, the last one back to corner 0. With half 1, edge 3
    // goes from (1, -1) to (-1, -1).
    return {Vorlane::Vector2(-half, -half), Vorlane::Vector2(-half, half), Vorlane::Vector2(half, half),
            Vorlane::Vector2(half, -half)};
}

inline Vorlane::PropertyList propertiesOf(std::initializer_list<std::pair<const char*, const char*>> entries) {
    Vorlane::PropertyList list;
    for (const auto& entry : entries) {
        list[entry.first] = entry.second;
    }
    return list;
}

// A body that only the forces under test move.
inline Vorlane::PropertyList stillBody() {
    // Buoyancy and point mass keep their defaults, so submersion still lifts this body.
    return propertiesOf({{"GravityScale", "0"}, {"EdgeSpringK", "0"}, {"EdgeSpringDamping", "0"},
                         {"ShapeMatchingK", "0"}});
}

// Takes the list by value, so the caller's copy stays as it was. A key already present is
// overwritten, which lets a test switch one force of stillBody back on.
inline Vorlane::PropertyList withEntries(Vorlane::PropertyList list,
                                         std::initializer_list<std::pair<const char*, const char*>> entries) {
    for (const auto& entry : entries) {
        list[entry.first] = entry.second;
    }
    return list;
}

// Valid only after a build with a shape, since getPointParticles returns null until then and
// nothing here checks for it.
inline Vorlane::Particle& point(Cascadoria::Floater& floater, int index) {
    return floater.getPointParticles()->getParticle(index);
}

// Puts a point somewhere at rest.
inline void placePoint(Cascadoria::Floater& floater, int index, const Vorlane::Vector2& position) {
    Vorlane::Particle& p = point(floater, index);
    p.position = position;
    // The old position goes along, so the jump leaves no displacement between the two that a step
    // could take for motion.
    p.oldPosition = position;
    p.velocity = Vorlane::Vector2(0.0f, 0.0f);
}

// Every report a balloon sent, copied.
struct BalloonReports {
    // The callback holds this object's address, so the recorder must stay in place for as long as
    // the callback can be called.
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &BalloonReports::onReport); }
    void onReport(void* parameters) {
        const auto* report = static_cast<Cascadoria::RodurBalloon::RodurBalloonCallbackParameters*>(parameters);
        // The four lists grow together: entry i of each belongs to the same report.
        reasons.push_back(report->reason);
        particles.push_back(report->particles);
        fluidTypes.push_back(report->fluidType);
        balloons.push_back(report->balloon);
    }
    std::vector<Cascadoria::RodurBalloon::RodurBalloonCallbackReason> reasons;
    std::vector<std::vector<Cascadoria::RodurBalloon::RodurBalloonStoredParticle>> particles;
    std::vector<CascadoriaConstants::FluidType> fluidTypes;
    // Bare pointers, which do not keep a balloon alive.
    std::vector<Cascadoria::RodurBalloon*> balloons;
};

// A fluid system over a box around the origin.
struct FluidBox {
    explicit FluidBox(int capacity = 32)
        : fluids(capacity, Vorlane::AABB(Vorlane::Vector2(-40.0f, -40.0f), Vorlane::Vector2(40.0f, 40.0f))) {}

    // The gap between previous and position is the particle's motion over one step. From (0.5,
    // -0.9) to (0.5, -0.8), for example, it is rising by 0.1.
    Cascadoria::ParticleDescription add(int fluid, const Vorlane::Vector2& position, const Vorlane::Vector2& previous,
                                        float mass) {
        const auto& description = CascadoriaConstants::FluidDescriptions[fluid];
        const int index = fluids.addParticle(fluid, mass, position, previous, description.initialTemperature, 0.0f);
        // A negative index means that the particle was not added, and the description then counts
        // 0 particles.
        return Cascadoria::ParticleDescription(fluid, index, index >= 0 ? 1 : 0);
    }
    // The description must carry an index of 0 or more, so a test should check that before it
    // looks the particle up.
    Vorlane::FluidParticle& particle(const Cascadoria::ParticleDescription& description) {
        return fluids.getParticlesForFluid(description.mFluidType)->getParticle(description.mParticleIndex);
    }

    Cascadoria::Fluids fluids;
};

}  // namespace KDRTest
