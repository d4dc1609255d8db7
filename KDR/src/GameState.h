#pragma once

#include "GameConstants.h"
#include "Interactive/RodurBalloon.h"

#include "Containers/SharedPtr.h"
#include "Math/Vector2.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vorlane {
class SoundEffectInstance;
}

namespace Cascadoria {

class Fluids;
class InteractiveObject;
class Spout;
class StarSeed;
class World;

// The goals, ducks, requirements and verdict of one level; owned by its world. The world
// configures it while the level loads, steps it once per world step, and the level objects
// report to it through member callbacks. Between resets the verdict only moves from open
// to decided.
class GameState {
public:
    enum StatePreset : int { PRESET_NONE = 0, PRESET_TOBBLE = 1, PRESET_BARTLE = 2, PRESET_DUCKS_ONLY = 3 };

    static const int TOBBLE_LO_LIMIT = 20;
    static const int TOBBLE_HI_LIMIT = 30;
    static const int BARTLE_LO_LIMIT = 20;
    static const int BARTLE_HI_LIMIT = 20;
    static const int NUM_SECONDARY_GOALS = 3;
    static const int MAX_SECONDARY_GOALS = 12;
    static const int RUSH_THRESHOLD = 2;
    static constexpr float DROP_COOLOFF_TIME = 0.1f;
    static constexpr float RUSH_TIME = 0.25f;
    static constexpr float RODUR_PITCH_LO = 1.0f;
    static constexpr float RODUR_PITCH_HI = 2.0f;
    static constexpr float CONTAMINATED_PITCH_LO = 0.75f;
    static constexpr float CONTAMINATED_PITCH_HI = 0.85f;
    static constexpr float OOZE_PITCH_LO = 0.5f;
    static constexpr float OOZE_PITCH_HI = 0.7f;
    static constexpr float MUD_PITCH_LO = 0.4f;
    static constexpr float MUD_PITCH_HI = 0.6f;

    // A spout through which fluid enters the goal; the game state does not own it.
    struct Goal {
        Spout* spout;
        float amount;
        float required;
        // Right fluid beyond this is refused.
        float capacity;
        // The wrong fluid arrived before the goal was filled.
        bool dead;
    };

    struct SecondaryGoal {
        StarSeed* duck;
        bool succeeded;
        bool failed;
        CascadoriaConstants::FluidType allowedFluid;
        bool starType2;
        // The allowed fluid (0-4), or 5, 6, 7 for the platinum kinds.
        int duckType;
    };

    // From a spout before it takes particles: count is what arrives, and what the spout is
    // to take when the handler returns (0 refuses them).
    struct AddParticleParameters {
        Spout* spout;
        int fluidType;
        int count;
    };

    struct StarChangeParameters {
        StarSeed* duck;
        bool succeeded;
        bool failed;
    };

    explicit GameState(World* world);
    // Prints what the world can produce of each fluid on standard output.
    GameState(World* world, StatePreset preset, std::vector<Spout*> spouts, std::vector<StarSeed*> ducks);
    GameState(World* world, std::vector<CascadoriaConstants::FluidType> goalFluids, std::vector<Goal> goals,
              std::vector<SecondaryGoal> ducks, std::vector<SecondaryGoal> platinumDucks);
    ~GameState();

    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // "Bartle" is the second character's preset; every other name the main character's.
    void init(std::string presetName, std::vector<Spout*> spouts, std::vector<StarSeed*> ducks);
    void init(StatePreset preset, std::vector<Spout*> spouts, std::vector<StarSeed*> ducks);
    // Clears the verdict, the fail case, the win timer and the event counters only.
    void reset();
    // Keywords separated by spaces, values after a colon; later keywords overwrite earlier ones.
    void setAdditionalRequirements(std::string& requirements);
    // The object leaves the level: its goal and duck records keep what they count and no
    // longer name it, so that no report can match a freed object.
    void forgetObject(const InteractiveObject* object);

    void update(float dt);
    void audioUpdate(float dt, int goalIndex);

    // Member callbacks for the level objects and the world.
    void _addParticleCallback(void* parameters);
    void _starChangeCallback(void* parameters);
    void _switchChangeCallback(void* parameters);
    void _ySwitchFlipped(void* parameters);
    void _notifyExplosion(const Vorlane::Vector2& position, InteractiveObject* object);
    void _notifySpoutActivity(Spout* spout);
    void _notifyBalloonCallback(void* parameters);
    void _gotSE(void* parameters);

    bool isGameWon();
    // Writes fail case 2 each time a requirement is found broken.
    bool isGameOver();
    bool isSecondaryGameWon() const { return mSecondaryGameWon; }
    bool isSecondaryGameOver() const { return mSecondaryGameOver; }
    bool areGoalsFull() const;
    // Particles beyond the required amounts; negative while a goal is short.
    int getGoalOverflow() const;
    int getNumSecondaryGoals() const;
    // -1 counts every duck.
    int getNumSecondaryGoalsOfType(int type) const;
    int getNumSecondaryGoalSuccesses(int type) const;
    int getNumSecondaryGoalFailures(int type) const;
    bool isPreset(StatePreset preset) const { return mPreset == preset; }
    // 0 not lost; 1 no goal fluid left; 2 a requirement failed; 3 to 7 the fluid that spoiled
    // a goal (type + 3, mud and ooze 7).
    int getFailCase() const { return mFailCase; }

private:
    friend struct GameStateTestAccess;

    typedef Vorlane::SharedPtr<Vorlane::SoundEffectInstance> SoundPtr;

    bool _isPlatinumRun() const;
    const std::vector<SecondaryGoal>& _runDucks() const;
    std::vector<SecondaryGoal>& _runDucks();
    int _countRunDucks(int type, bool SecondaryGoal::*flag) const;
    void _evaluateGoals();
    void _evaluateDucks();
    bool _goalFluidIsPossible(CascadoriaConstants::FluidType fluid) const;
    void _requestGoalSounds();
    void _setDropPitch(float fill);

    bool _hasRequirements() const;
    bool _requirementsWon() const;
    bool _requirementsFailed() const;
    bool _readyToWin() const;
    bool _anyLiveParticleOf(const std::set<CascadoriaConstants::FluidType>& fluids) const;
    // Whether the balloon of that name has popped, and for which reason.
    bool _balloonPopped(const std::string& name, RodurBalloon::RodurBalloonCallbackReason& reason) const;

    std::vector<CascadoriaConstants::FluidType> mGoalFluids;
    std::vector<CascadoriaConstants::FluidType> mNeutralFluids;
    std::vector<Goal> mGoals;
    std::vector<SecondaryGoal> mDucks;
    std::vector<SecondaryGoal> mPlatinumDucks;
    World* mWorld;
    Fluids* mFluids;
    bool mGameWon;
    bool mGameOver;
    bool mSecondaryGameWon;
    bool mSecondaryGameOver;
    int mFailCase;
    bool mDucksOnly;
    StatePreset mPreset;
    float mDropCooloff;
    float mRushTimer;
    int mPendingDrops;
    SoundPtr mDropSound;
    SoundPtr mRushSound;

    // Additional requirements and the events they are about.
    bool mWaitForWin;
    float mWinTimer;
    float mWinWait;
    int mRequiredDucks;
    int mDucksCollected;
    std::vector<std::string> mNoSpouts;
    std::set<std::string> mActiveSpouts;
    std::vector<std::string> mNoSwitches;
    std::set<std::string> mFlippedSwitches;
    int mRequiredExplosions;
    int mBombExplosions;
    int mMixingExplosions;
    bool mOnlyBombs;
    bool mOnlyMixing;
    bool mIgnoreMixing;
    bool mIgnoreBombs;
    bool mNoDig;
    bool mNoAlgaeOoze;
    int mMaxYSwitchFlips;
    int mYSwitchFlips;
    std::set<CascadoriaConstants::FluidType> mLoseFluids;
    std::vector<std::string> mNoFingerPopBalloons;
    std::vector<std::string> mNoPopBalloons;
    // The last pop reason per balloon name.
    std::map<std::string, RodurBalloon::RodurBalloonCallbackReason> mBalloonStates;
    bool mMudSpoiled;
};

}  // namespace Cascadoria
