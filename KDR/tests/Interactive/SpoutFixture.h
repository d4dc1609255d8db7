#pragma once

#include "../Fluids/FluidsFixture.h"
#include "InteractiveFixture.h"

#include "Fluids.h"
#include "GameConstants.h"
#include "Interactive/Spout.h"
#include "Interactive/YSwitch.h"

#include "Graphics/Particles/FluidParticleSet.h"
#include "SceneGraph/Sprite.h"
#include "Utilities/Callback.h"
#include "Utilities/PropertyList.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KDRTest {

const float kStep = 1.0f / 60.0f;

// Properties as an object file or a level metafile gives them: text values.
inline Vorlane::PropertyList properties(std::initializer_list<std::pair<const char*, const char*>> entries) {
    Vorlane::PropertyList list;
    for (const auto& entry : entries) {
        list.setValueForKey(entry.first, Vorlane::Property(std::string(entry.second)));
    }
    return list;
}

// A spout whose loading step the tests run by hand.
class TestSpout : public Cascadoria::Spout {
public:
    TestSpout(Cascadoria::Fluids* fluids, SpoutType type = ST_OpenSpout,
              const Vorlane::Vector2& position = Vorlane::Vector2(0.0f, 0.0f), float angle = 0.0f,
              const Vorlane::Vector2& scale = Vorlane::Vector2(1.0f, 1.0f))
        : Spout(position, angle, scale, fluids, type) {}

    using Spout::_initFinished;

    // A front sprite at the object's centre; the spout owns it.
    Vorlane::Sprite* giveSprite() {
        Vorlane::Sprite* sprite =
            new Vorlane::Sprite("sprite", Vorlane::Vector2(0.0f, 0.0f), 0.0f, Vorlane::Vector2(1.0f, 1.0f), 0);
        addSprite(sprite, Vorlane::Vector2(0.0f, 0.0f), 0.0f, Vorlane::Vector2(1.0f, 1.0f), true, "");
        return sprite;
    }
};

class TestYSwitch : public Cascadoria::YSwitch {
public:
    explicit TestYSwitch(float angle = 0.0f)
        : YSwitch(Vorlane::Vector2(0.0f, 0.0f), angle, Vorlane::Vector2(1.0f, 1.0f)) {}

    using YSwitch::_initFinished;

    Vorlane::Sprite* giveSprite(const Vorlane::Vector2& position = Vorlane::Vector2(0.0f, 0.0f), float angle = 0.0f) {
        Vorlane::Sprite* sprite = new Vorlane::Sprite("sprite", position, angle, Vorlane::Vector2(1.0f, 1.0f), 0);
        addSprite(sprite, position, angle, Vorlane::Vector2(1.0f, 1.0f), true, "");
        return sprite;
    }
};

// Keeps a copy of every record a callback received.
template <typename Record>
struct Recorder {
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &Recorder::onReport); }
    void onReport(void* parameters) { records.push_back(*static_cast<Record*>(parameters)); }
    std::vector<Record> records;
};

// The game state's side of a goal: it may lower or raise what arrives.
struct GoalHandler {
    Vorlane::CallbackPtr callback() { return Vorlane::makeMemberCallback(this, &GoalHandler::onParticles); }
    void onParticles(void* parameters) {
        auto* arriving = static_cast<Cascadoria::Spout::AddParticleCallbackParameters*>(parameters);
        offered.push_back(*arriving);
        if (answer >= 0) {
            arriving->count = answer;
        }
    }
    // -1 leaves the count as it came.
    int answer = -1;
    std::vector<Cascadoria::Spout::AddParticleCallbackParameters> offered;
};

inline int liveParticles(Cascadoria::Fluids& fluids) { return fluids.getNumLiveParticlesTotal(); }

// The particle the spout poured last.
inline Vorlane::FluidParticle& newestPoured(Cascadoria::Fluids& fluids, const Cascadoria::Spout& spout) {
    return FluidsTest::particleOf(fluids, spout.getRecentParticles().goBack(0));
}

}  // namespace KDRTest
