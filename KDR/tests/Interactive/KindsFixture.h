/*
 * Sets up concrete object kinds, fluids and sprite events in memory. Built adds shapes and sprites
 * to an object, and the test calls _initFinished() itself where the kind needs it. addFluid()
 * returns a description of the new particle, which offer() hands to the object and particleOf()
 * uses to look the particle up again. run() advances time, and Reports keeps what the object's
 * callback sends.
 */
#pragma once

#include "InteractiveFixture.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "Interactive/InteractiveObject.h"

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "SceneGraph/Sprite.h"
#include "SceneGraph/SpriteAnimation.h"
#include "Utilities/Callback.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace KDRTest {

// A kind built in code: shapes and sprites added directly, then the loading's finish, so
// that its own logic runs without object files.
template <class Kind>
class Built : public Kind {
public:
    // Forwards its arguments as they are, so the one template fits kinds with different
    // constructors, such as those that take a Fluids pointer.
    template <class... Args>
    explicit Built(Args&&... args) : Kind(std::forward<Args>(args)...) {}

    using Kind::_initFinished;
    using Kind::mVacuumTimer;
    using Kind::mVacuumOn;
    using Kind::mVacuumForce;
    using Kind::mGearIndex;

    // A one-frame sprite holding an animation of each name; the object owns it.
    Vorlane::Sprite* sprite(bool front, const Vorlane::Vector2& position, std::initializer_list<const char*> names = {}) {
        Vorlane::Sprite* made = new Vorlane::Sprite("part", Vorlane::SharedPtr<Vorlane::Texture>(), position,
                                                    Vorlane::Vector2(1.0f, 1.0f), 0.0f, "base", 0);
        for (const char* name : names) {
            made->addAnimation(Vorlane::SharedPtr<Vorlane::SpriteAnimation>(new Vorlane::SpriteAnimation(
                name, Vorlane::SharedPtr<Vorlane::Texture>(), Vorlane::Vector2(0.0f, 0.0f), Vorlane::Vector2(1.0f, 1.0f),
                Vorlane::Vector2(1.0f, 1.0f))));
        }
        // The same pointer goes into the children and into the sprite list, since the kind's logic
        // finds its sprites through the list.
        this->addChild(made);
        typename Kind::SpriteInfo info{made, 1, std::string()};
        (front ? this->mSprites : this->mBackgroundSprites).push_back(info);
        return made;
    }
    void square(float half) {
        // The parameter is half the side: 1.0 gives a square from -1 to 1 on both axes around the
        // object's centre.
        this->addShape({Vorlane::Vector2(-half, -half), Vorlane::Vector2(half, -half), Vorlane::Vector2(half, half),
                        Vorlane::Vector2(-half, half)});
        // Brings the shapes up to date at once, so that a test can offer particles before the
        // first update().
        this->updateShapes();
    }
};

inline std::string currentAnimation(const Vorlane::Sprite* sprite) {
    const auto& animation = sprite->getCurrentAnimation();
    // Without a current animation the result is an empty string, so a comparison with a name fails
    // instead of reading through null.
    return animation ? animation->getName() : std::string();
}

// The event a sprite sends when a play-once animation of that name reaches its end.
inline Vorlane::SpriteEventCallbackParameters animationEnded(const std::string& name) {
    // There is no sprite and the marker is -1, so a handler has only the animation's name and the
    // event type to go by.
    Vorlane::SpriteEventCallbackParameters event;
    event.sprite = nullptr;
    event.animation = Vorlane::SharedPtr<Vorlane::SpriteAnimation>(new Vorlane::SpriteAnimation(
        name, Vorlane::SharedPtr<Vorlane::Texture>(), Vorlane::Vector2(0.0f, 0.0f), Vorlane::Vector2(1.0f, 1.0f),
        Vorlane::Vector2(1.0f, 1.0f)));
    event.eventType = Vorlane::AET_END_REACHED;
    event.markerId = -1;
    return event;
}

// Keeps a copy of every record a callback received.
template <class Record>
struct Reports {
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &Reports::onReport); }
    // The copy stays readable after the sender's record is gone. The cast is unchecked, so Record
    // has to be the type the callback really sends.
    void onReport(void* parameters) { seen.push_back(*static_cast<Record*>(parameters)); }
    std::vector<Record> seen;
};

inline std::unique_ptr<Cascadoria::Fluids> makeFluids(int capacity = 200) {
    return std::unique_ptr<Cascadoria::Fluids>(
        new Cascadoria::Fluids(capacity, Vorlane::AABB(Vorlane::Vector2(-20.0f, -20.0f), Vorlane::Vector2(20.0f, 20.0f))));
}

inline Cascadoria::ParticleDescription addFluid(Cascadoria::Fluids& fluids, int type, const Vorlane::Vector2& position) {
    const CascadoriaConstants::FluidDescription& d = CascadoriaConstants::FluidDescriptions[type];
    const int index = fluids.addParticle(type, d.particleMass, position, d.initialTemperature);
    // A negative index gives a count of 0 instead of 1. Such a description must not go to
    // particleOf(), which uses the index without a test.
    return Cascadoria::ParticleDescription(type, index, index >= 0 ? 1 : 0);
}

inline Vorlane::FluidParticle& particleOf(Cascadoria::Fluids& fluids, const Cascadoria::ParticleDescription& d) {
    return fluids.getParticlesForFluid(d.mFluidType)->getParticle(d.mParticleIndex);
}

// Offers the particle on shape 0; true when the object asked for its removal.
inline bool offer(Cascadoria::InteractiveObject& object, Cascadoria::Fluids& fluids,
                  const Cascadoria::ParticleDescription& particle, int shape = 0) {
    // Starts as false, so true can only come from the object. The particle is not removed here;
    // that is left to the test.
    bool remove = false;
    object.particleHasCollided(&fluids, particle, shape, remove);
    return remove;
}

inline void run(Cascadoria::InteractiveObject& object, float seconds, float step = 1.0f / 60.0f) {
    // Rounds to the nearest whole step: 0.6 seconds at 1/60 is 36 steps, even if the division
    // comes out slightly below 36.
    const int steps = static_cast<int>(seconds / step + 0.5f);
    for (int i = 0; i < steps; ++i) {
        object.update(step);
    }
}

}  // namespace KDRTest
