#pragma once

#include "Fluids.h"
#include "GameConstants.h"

#include "Math/MathHelpers.h"

#include <array>
#include <cstdlib>
#include <memory>

// Generated fluid scenes for the step's tests and benchmarks. A scene is driven as the
// level world drives its fluid: per frame the trails, one fixed step, then the constraints
// twice, each followed by the ground collision, which here is a closed box. Every random
// number comes from rand(), so the seed decides the scene.
namespace FluidScenes {

using CascadoriaConstants::FT_Size;

// Where a type stands among five columns from the left: water between mud and ooze, ooze
// beside contaminated water, so that the fluids meet where they react.
inline int column(int type) {
    static const int columns[FT_Size] = {0, 2, 1, 4, 3};
    return columns[type];
}

class Scene {
public:
    // The level is the box with room around it; its fluid system is made in the room of the
    // earlier one where there is one, as the world makes its next level's.
    explicit Scene(const Vorlane::AABB& box, std::unique_ptr<Cascadoria::Fluids> earlier = nullptr)
        : mBox(box), mFluids(), mTargets(), mContacts(0) {
        const Vorlane::AABB level(box.min - Vorlane::Vector2(10.0f, 10.0f), box.max + Vorlane::Vector2(10.0f, 10.0f));
        mFluids.reset(earlier ? new Cascadoria::Fluids(CascadoriaConstants::NUM_PARTICLES, level, *earlier)
                              : new Cascadoria::Fluids(CascadoriaConstants::NUM_PARTICLES, level));
    }

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Cascadoria::Fluids& fluids() { return *mFluids; }
    // The system goes with its reactions, whose callbacks name this scene: for the next
    // scene's room only.
    std::unique_ptr<Cascadoria::Fluids> releaseFluids() { return std::move(mFluids); }
    const Vorlane::AABB& box() const { return mBox; }
    // Contact records handed to the callbacks so far.
    long contacts() const { return mContacts; }

    // A particle of the type's mass, at the given temperature.
    int add(int type, const Vorlane::Vector2& position, float temperature) {
        const float mass = CascadoriaConstants::FluidDescriptions[type].particleMass;
        return mFluids->addParticle(type, mass, position, temperature);
    }

    // Spouts along the top of the box pour the type back up to this many particles.
    void setTarget(int type, int count) { mTargets[static_cast<size_t>(type)] = count; }

    // The world's reactions, in its order of registration: every pair counts its contacts,
    // and water that touches contaminated water now and then turns contaminated itself.
    void registerReactions() {
        using CascadoriaConstants::FT_Contaminated;
        using CascadoriaConstants::FT_Lava;
        using CascadoriaConstants::FT_Mud;
        using CascadoriaConstants::FT_Rodur;
        using CascadoriaConstants::FT_Steam;
        _react(FT_Rodur, FT_Contaminated, 1, &Scene::_contaminate);
        _react(FT_Rodur, FT_Lava, 0, &Scene::_count);
        _react(FT_Contaminated, FT_Lava, 4, &Scene::_count);
        _react(FT_Mud, FT_Contaminated, 2, &Scene::_count);
        _react(FT_Mud, FT_Lava, 0, &Scene::_count);
        _react(FT_Mud, FT_Mud, 0, &Scene::_count);
        _react(FT_Rodur, FT_Mud, 0, &Scene::_count);
        _react(FT_Steam, FT_Mud, 0, &Scene::_count);
    }

    void frame() {
        mFluids->updatePerFrame();
        mFluids->update(CascadoriaConstants::PhysicsUpdateRate);
        afterStep();
    }

    // What the world does after its fixed steps.
    void afterStep() {
        for (int pass = 0; pass < 2; ++pass) {
            mFluids->applyParticleConstraints();
            collideWithBox();
        }
        topUp();
    }

    // Particles outside the box bounce back in, keeping half their speed across the wall.
    // Mirroring keeps apart what was apart, so walls and corners stack no particles.
    void collideWithBox() {
        for (int type = 0; type < FT_Size; ++type) {
            Vorlane::FluidParticleSet& set = *mFluids->getParticlesForFluid(type);
            for (int i = 0; i <= set.getHighestLiveIndex(); ++i) {
                Vorlane::FluidParticle& p = set.getParticle(i);
                if (!p.alive) {
                    continue;
                }
                _bounce(p.position.x, p.oldPosition.x, mBox.min.x, mBox.max.x);
                _bounce(p.position.y, p.oldPosition.y, mBox.min.y, mBox.max.y);
            }
        }
    }

    // Each spout pours at most two particles a step, somewhere in its type's fifth of the top.
    void topUp() {
        const float width = mBox.max.x - mBox.min.x;
        for (int type = 0; type < FT_Size; ++type) {
            const int missing = mTargets[static_cast<size_t>(type)] - mFluids->getNumLiveParticles(type);
            for (int n = 0; n < missing && n < 2; ++n) {
                const float left = mBox.min.x + width * 0.2f * static_cast<float>(column(type));
                const Vorlane::Vector2 position(Vorlane::randomRange(left, left + width * 0.2f),
                                                mBox.max.y - Vorlane::randomRange(0.5f, 2.0f));
                add(type, position, CascadoriaConstants::FluidDescriptions[type].initialTemperature);
            }
        }
    }

private:
    typedef void (Scene::*Reaction)(void*);

    void _react(int a, int b, int kind, Reaction reaction) {
        Cascadoria::Fluids::CollisionBehavior* behavior = new Cascadoria::Fluids::CollisionBehavior(
            static_cast<Cascadoria::Fluids::FluidCollisionBehavior>(kind), -1, -1, false);
        behavior->setCollisionCallback(Vorlane::makeMemberCallback(this, reaction));
        mFluids->addCollisionBehavior(a, b, behavior);
    }

    void _count(void* parameters) {
        mContacts += static_cast<long>(
            static_cast<Cascadoria::Fluids::FluidCollisionCallbackParameters*>(parameters)->records.size());
    }

    void _contaminate(void* parameters) {
        _count(parameters);
        for (const auto& record :
             static_cast<Cascadoria::Fluids::FluidCollisionCallbackParameters*>(parameters)->records) {
            if (std::rand() % 4 == 0) {
                mFluids->changeParticleToFluidType(CascadoriaConstants::FT_Contaminated, record.first);
            }
        }
    }

    static void _bounce(float& position, float& oldPosition, float low, float high) {
        if (position >= low && position <= high) {
            return;
        }
        const float wall = position < low ? low : high;
        const float motion = position - oldPosition;
        position = Vorlane::clampf(wall + (wall - position), low, high);
        oldPosition = position + motion * 0.5f;
    }

    Vorlane::AABB mBox;
    std::unique_ptr<Cascadoria::Fluids> mFluids;
    std::array<int, FT_Size> mTargets;
    long mContacts;
};

// The types a block of particles is made of, 400 of each in turn; steam last, since it
// rises out of the block.
inline int blockType(int i) {
    static const int order[FT_Size] = {CascadoriaConstants::FT_Rodur, CascadoriaConstants::FT_Contaminated,
                                       CascadoriaConstants::FT_Mud, CascadoriaConstants::FT_Lava,
                                       CascadoriaConstants::FT_Steam};
    return order[(i / CascadoriaConstants::NUM_PARTICLES) % FT_Size];
}

// A block of count particles a unit apart, 40 to a row from the floor of a box 60 wide,
// all at one temperature so that nothing boils: it only settles. No reactions.
inline std::unique_ptr<Scene> settlingBlock(int count, unsigned int seed) {
    std::srand(seed);
    const int columns = 40;
    const float rows = static_cast<float>((count + columns - 1) / columns);
    std::unique_ptr<Scene> scene(
        new Scene(Vorlane::AABB(Vorlane::Vector2(-30.0f, 0.0f), Vorlane::Vector2(30.0f, rows + 20.0f))));
    for (int i = 0; i < count; ++i) {
        const Vorlane::Vector2 jitter(Vorlane::randomRange(-0.05f, 0.05f), Vorlane::randomRange(-0.05f, 0.05f));
        const Vorlane::Vector2 lattice(-20.0f + static_cast<float>(i % columns),
                                      0.5f + static_cast<float>(i / columns));
        scene->add(blockType(i), lattice + jitter, 60.0f);
    }
    return scene;
}

// Five fluids poured side by side into a box 80 by 40, count in all (at most 400 of a
// type), at their own temperatures and with the world's reactions: water boils on ooze,
// turns contaminated, mud dries; the spouts pour again what is lost.
inline std::unique_ptr<Scene> mixedFluids(int count, unsigned int seed,
                                          std::unique_ptr<Cascadoria::Fluids> earlier = nullptr) {
    std::srand(seed);
    std::unique_ptr<Scene> scene(new Scene(Vorlane::AABB(Vorlane::Vector2(-40.0f, 0.0f), Vorlane::Vector2(40.0f, 40.0f)),
                                           std::move(earlier)));
    scene->registerReactions();
    const int perType = Vorlane::mini(count / FT_Size, CascadoriaConstants::NUM_PARTICLES);
    for (int type = 0; type < FT_Size; ++type) {
        scene->setTarget(type, perType);
        const float left = -40.0f + 16.0f * static_cast<float>(column(type));
        for (int i = 0; i < perType; ++i) {
            const float x = left + 1.0f + static_cast<float>(i % 14) + Vorlane::randomRange(-0.1f, 0.1f);
            const Vorlane::Vector2 position(x, 1.0f + static_cast<float>(i / 14) * 1.1f);
            scene->add(type, position, CascadoriaConstants::FluidDescriptions[type].initialTemperature);
        }
    }
    return scene;
}

}  // namespace FluidScenes
