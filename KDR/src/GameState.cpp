/*
 * Decides whether a level is won or lost, from goals that fill with fluid and from ducks that
 * succeed or fail. The particle and star callbacks write into the goal and duck records, and
 * update() then turns those records into the verdict flags and the counted drops into sound.
 * init() builds the records for a preset, while reset() clears the verdict and counters. The
 * world, spouts and ducks are not owned here, so forgetObject() has to be told when a spout or
 * duck goes away. Two duck lists exist, and the world's platinum run state selects the one in use.
 */
#include "GameState.h"

#include "Fluids.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"
#include "World.h"

#include "Math/MathHelpers.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <initializer_list>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// These numbers also identify a loaded sound in _gotSE(), which stores the instance by its group.
const int kDropSoundGroup = 21;
const int kRushSoundGroup = 20;
// The fluid's type number is added to this base, so the splash groups must follow the order of
// FluidType.
const int kSplashSoundGroupBase = 50;

bool contains(const std::vector<FluidType>& fluids, int fluid) {
    return std::find(fluids.begin(), fluids.end(), static_cast<FluidType>(fluid)) != fluids.end();
}

int clampCount(int count, int most) { return clampi(count, 0, most); }

}  // namespace

// The other constructors delegate to this one. A value of -1 marks a limit as unset: ducks are
// counted only when mRequiredDucks is 0 or more, and a mWinWait of -1 holds the win timer at 0,
// since 0 <= -1 is false.
GameState::GameState(World* world)
    : mWorld(world),
      mFluids(nullptr),
      mGameWon(false),
      mGameOver(false),
      mSecondaryGameWon(false),
      mSecondaryGameOver(false),
      mFailCase(0),
      mDucksOnly(false),
      mPreset(PRESET_NONE),
      mDropCooloff(0.0f),
      mRushTimer(0.0f),
      mPendingDrops(0),
      mWaitForWin(true),
      mWinTimer(0.0f),
      mWinWait(-1.0f),
      mRequiredDucks(-1),
      mDucksCollected(0),
      mRequiredExplosions(-1),
      mBombExplosions(0),
      mMixingExplosions(0),
      mOnlyBombs(false),
      mOnlyMixing(false),
      mIgnoreMixing(false),
      mIgnoreBombs(false),
      mNoDig(false),
      mNoAlgaeOoze(false),
      mMaxYSwitchFlips(-1),
      mYSwitchFlips(0),
      mMudSpoiled(false) {
    VORLANE_ASSERT(world);
    mFluids = mWorld->getFluids();
    reset();
}

GameState::GameState(World* world, StatePreset preset, std::vector<Spout*> spouts, std::vector<StarSeed*> ducks)
    : GameState(world) {
    init(preset, spouts, ducks);
    for (int type = 0; type < FT_Size; ++type) {
        Logger::printf("KDR", Logger::DEBUG,
                       "Fluid type #%i (3 props:)\n 1 -> Converter of type: %i\n 2 -> Touch spout of type: %i\n"
                       " 3 -> Infinite spout of type: %i\n",
                       type, mWorld->hasConverterFluidType(type) ? 1 : 0, mWorld->hasTouchSpoutFluidType(type) ? 1 : 0,
                       mWorld->hasSpoutFluidType(type) ? 1 : 0);
    }
    reset();
}

// Takes the records as given. No preset is set, no fluid is neutral and the drop and rush sounds
// are not requested here; audioUpdate() copes with sounds that are absent.
GameState::GameState(World* world, std::vector<FluidType> goalFluids, std::vector<Goal> goals,
                     std::vector<SecondaryGoal> ducks, std::vector<SecondaryGoal> platinumDucks)
    : GameState(world) {
    mGoalFluids = goalFluids;
    mGoals = goals;
    mDucks = ducks;
    mPlatinumDucks = platinumDucks;
    reset();
}

GameState::~GameState() {}

// Any name other than "Bartle", the empty one included, selects the Tobble preset.
void GameState::init(std::string presetName, std::vector<Spout*> spouts, std::vector<StarSeed*> ducks) {
    init(presetName == "Bartle" ? PRESET_BARTLE : PRESET_TOBBLE, spouts, ducks);
}

// Clears the lists first, so a second call does not add to the records of the first. The verdict
// flags are left alone; reset() handles those.
void GameState::init(StatePreset preset, std::vector<Spout*> spouts, std::vector<StarSeed*> ducks) {
    mGoals.clear();
    mDucks.clear();
    mPlatinumDucks.clear();
    mGoalFluids.clear();
    mNeutralFluids.clear();
    mPreset = preset;
    if (!mFluids) {
        mFluids = mWorld->getFluids();
    }

    const bool tobble = preset == PRESET_TOBBLE;
    if (tobble || preset == PRESET_BARTLE) {
        mGoalFluids.push_back(tobble ? FT_Rodur : FT_Contaminated);
        mNeutralFluids.push_back(FT_Steam);
        // The low limit is the amount that fills a goal for the verdict, and the high limit is
        // where it stops accepting fluid. A goal can therefore go on filling after it counts as
        // filled.
        const float required = static_cast<float>(tobble ? TOBBLE_LO_LIMIT : BARTLE_LO_LIMIT);
        const float capacity = static_cast<float>(tobble ? TOBBLE_HI_LIMIT : BARTLE_HI_LIMIT);
        for (Spout* spout : spouts) {
            mGoals.push_back(Goal{spout, 0.0f, required, capacity, false});
        }
    }
    if (preset != PRESET_TOBBLE && preset != PRESET_BARTLE && preset != PRESET_DUCKS_ONLY) {
        return;
    }

    for (StarSeed* duck : ducks) {
        const SecondaryGoal record{duck,
                                   false,
                                   false,
                                   static_cast<FluidType>(duck->getAllowedFluid()),
                                   duck->getStarType() == StarSeed::ST_Baby,
                                   duck->getDuckType()};
        // The value is a set of bits, so one duck may enter both lists. Each list has its own copy
        // of the record, and _starChangeCallback() changes the copy of the current run only.
        const int runs = duck->getPlatinumType();
        if (runs & InteractiveObject::PLATINUM_TYPE_NORMAL) {
            mDucks.push_back(record);
        }
        // The second character's and the ducks-only levels take every duck into platinum runs.
        const bool platinum = tobble ? (runs & InteractiveObject::PLATINUM_TYPE_PLATINUM) != 0 : runs != 0;
        if (platinum) {
            mPlatinumDucks.push_back(record);
        }
    }

    if (preset == PRESET_DUCKS_ONLY) {
        for (StarSeed* duck : ducks) {
            // Keeps each fluid once: ducks that allow A, A and B give the goal fluids A and B.
            // update() uses this list to see whether the level can still be finished.
            if (!contains(mGoalFluids, duck->getAllowedFluid())) {
                mGoalFluids.push_back(static_cast<FluidType>(duck->getAllowedFluid()));
            }
        }
        mDucksOnly = true;
        // Leaves before the goal sounds are requested, because update() plays no goal audio in
        // this mode.
        return;
    }
    _requestGoalSounds();
}

// Clears the pointers but keeps the records, so a goal's amount or a duck's success still counts
// in the verdict after the object is gone.
void GameState::forgetObject(const InteractiveObject* object) {
    if (!object) {
        return;
    }
    for (Goal& goal : mGoals) {
        if (goal.spout == object) {
            goal.spout = nullptr;
        }
    }
    for (std::vector<SecondaryGoal>* ducks : {&mDucks, &mPlatinumDucks}) {
        for (SecondaryGoal& duck : *ducks) {
            if (duck.duck == object) {
                duck.duck = nullptr;
            }
        }
    }
}

// Asks only for sounds not yet held. The instances arrive through _gotSE(), which stores them
// without playing them, because the property list has no "play" key.
void GameState::_requestGoalSounds() {
    SoundManager* sounds = SoundManager::getInstancePtr();
    const PropertyList none;
    if (!mDropSound) {
        sounds->newSoundFromGroup(kDropSoundGroup, makeMemberCallback(this, &GameState::_gotSE), none);
    }
    if (!mRushSound) {
        sounds->newSoundFromGroup(kRushSoundGroup, makeMemberCallback(this, &GameState::_gotSE), none);
    }
}

// Touches the verdict and the counters only. Goal amounts, dead marks, duck records, pending drops
// and sound timers keep their values.
void GameState::reset() {
    mGameWon = false;
    mGameOver = false;
    mSecondaryGameWon = false;
    mSecondaryGameOver = false;
    mFailCase = 0;
    mWinTimer = 0.0f;
    mDucksCollected = 0;
    mBombExplosions = 0;
    mMixingExplosions = 0;
    mYSwitchFlips = 0;
}

// Per step

void GameState::update(float dt) {
    // With no goals, _evaluateGoals() would find 0 filled of 0 and report a win, so an empty list
    // is let through only when the ducks alone decide.
    if ((mGoals.empty() && !mDucksOnly) || !mFluids) {
        return;
    }
    // Once either flag is set the verdict stands, and goals and ducks are no longer evaluated.
    if (!mGameOver && !mGameWon) {
        if (!mDucksOnly) {
            _evaluateGoals();
        }
        _evaluateDucks();
        // One goal fluid that is present or can still be made keeps the level open; fail case 1
        // means that none is left.
        bool possible = false;
        for (FluidType fluid : mGoalFluids) {
            if (_goalFluidIsPossible(fluid)) {
                possible = true;
                break;
            }
        }
        if (!possible) {
            mGameOver = true;
            mFailCase = 1;
        }
    }
    // The timer stops just after passing the wait. With a wait of 1.0 and steps of 0.25 it ends at
    // 1.25, because 1.0 still meets the condition.
    if (mGameWon && mWinTimer <= mWinWait) {
        mWinTimer += dt;
    }
    if (!mDucksOnly) {
        audioUpdate(dt, 0);
    }
}

void GameState::_evaluateGoals() {
    size_t filled = 0;
    size_t dead = 0;
    for (const Goal& goal : mGoals) {
        // The amount is tested first, so a goal that has what it needs counts as filled even if it
        // is marked dead. With two goals, one filled and one dead, neither total reaches 2 and the
        // level goes on.
        if (goal.amount >= goal.required) {
            ++filled;
        } else if (goal.dead) {
            ++dead;
        }
    }
    if (filled >= mGoals.size()) {
        mGameWon = true;
    }
    // The fail case was written when the goals died.
    if (dead >= mGoals.size()) {
        mGameOver = true;
    }
}

void GameState::_evaluateDucks() {
    int successes = 0;
    int failures = 0;
    for (const SecondaryGoal& duck : _runDucks()) {
        if (duck.succeeded) {
            ++successes;
        } else if (duck.failed) {
            ++failures;
        }
    }
    // The count is capped, so a longer list does not demand every duck. With an empty list it is
    // 0, and the success test passes at once.
    const int needed = getNumSecondaryGoals();
    if (successes >= needed) {
        mSecondaryGameWon = true;
        mGameWon = mGameWon || mDucksOnly;
    } else if (failures >= needed) {
        mSecondaryGameOver = true;
        mGameOver = mGameOver || mDucksOnly;
    } else if (mDucksOnly && successes + failures >= needed) {
        // All needed ducks are settled, but with mixed results. If 3 are needed, 2 successes and 1
        // failure win a ducks-only level without setting the secondary win.
        mGameWon = true;
    }
}

// Tries the direct ways first, live particles and producers, and then the conversions that the
// world's objects allow.
bool GameState::_goalFluidIsPossible(FluidType fluid) const {
    if (mFluids->getNumLiveParticles(fluid) > 0) {
        return true;
    }
    const World& world = *mWorld;
    if (world.hasOrCanProduce(fluid)) {
        return true;
    }
    // Heat and cold turn the fluids into one another.
    const bool icicles = world.hasIcicles();
    const bool coals = world.hasCoals();
    // With both kinds of object a fluid can take two steps: contaminated fluid becomes steam on
    // the coals, and the icicles turn that steam into Rodur. The two tests below cover a single
    // step with one kind.
    if ((fluid == FT_Rodur || fluid == FT_Steam) && icicles && coals &&
        (world.hasOrCanProduce(FT_Rodur) || world.hasOrCanProduce(FT_Contaminated) ||
         world.hasOrCanProduce(FT_Steam))) {
        return true;
    }
    if (coals && fluid == FT_Steam && (world.hasOrCanProduce(FT_Rodur) || world.hasOrCanProduce(FT_Contaminated))) {
        return true;
    }
    if (icicles && fluid == FT_Rodur && world.hasOrCanProduce(FT_Steam)) {
        return true;
    }
    // A converter needs something to feed it, so it counts only together with a spout or touch
    // spout.
    return world.hasConverterFluidType(fluid) && (world.hasTouchSpoutFluidType(-1) || world.hasSpoutFluidType(-1));
}

void GameState::audioUpdate(float dt, int goalIndex) {
    VORLANE_ASSERT(goalIndex >= 0 && goalIndex < static_cast<int>(mGoals.size()));
    const Goal& goal = mGoals[static_cast<size_t>(goalIndex)];
    // A capacity of 0 gives a fill of 0 and avoids the division.
    const float fill = goal.capacity > 0.0f ? goal.amount / goal.capacity : 0.0f;

    // Drops go on collecting in mPendingDrops while this runs down. They may pass the rush
    // threshold in that time, and then the rush sound is used in place of a single drop.
    if (mDropCooloff > 0.0f) {
        mDropCooloff -= dt;
    } else if (mPendingDrops > RUSH_THRESHOLD) {
        if (mRushSound) {
            // The rush sound is paused and not stopped when its timer ends, so both states have to
            // be handled here.
            const int state = mRushSound->getState();
            if (state == SoundEffectInstance::STOPPED) {
                mRushSound->play(1.0f);
            } else if (state == SoundEffectInstance::PAUSED) {
                mRushSound->resume();
            }
            mRushSound->setPitch(lerp(RODUR_PITCH_LO, RODUR_PITCH_HI, fill));
        }
        // Each further rush restarts the time, so the sound lasts until no rush has come for
        // RUSH_TIME.
        mRushTimer = RUSH_TIME;
        mPendingDrops = 0;
    } else if (mPendingDrops > 0) {
        if (mDropSound) {
            if (mDropSound->getState() != SoundEffectInstance::PLAYING) {
                PropertyList play;
                // _gotSE() checks only that the key exists, so its value does not matter.
                play["play"] = 1;
                SoundManager::getInstancePtr()->newSoundFromGroup(
                    kDropSoundGroup, makeMemberCallback(this, &GameState::_gotSE), play);
            }
            _setDropPitch(fill);
        }
        mDropCooloff = DROP_COOLOFF_TIME;
        mPendingDrops = 0;
    }

    if (mRushTimer > 0.0f) {
        mRushTimer -= dt;
        if (mRushTimer <= 0.0f && mRushSound) {
            mRushSound->pause();
        }
    }
}

// Spoiled goals sound lower as they fill, the right fluid higher.
void GameState::_setDropPitch(float fill) {
    // The fail case is set by _addParticleCallback(), where 0 means that nothing has been spoiled.
    // Cases without a branch leave the pitch as it is.
    switch (mFailCase) {
        case 0: mDropSound->setPitch(lerp(RODUR_PITCH_LO, RODUR_PITCH_HI, fill)); break;
        case 6: mDropSound->setPitch(lerp(CONTAMINATED_PITCH_HI, CONTAMINATED_PITCH_LO, fill)); break;
        case 7:
            if (mMudSpoiled) {
                mDropSound->setPitch(lerp(MUD_PITCH_HI, MUD_PITCH_LO, fill));
            } else {
                mDropSound->setPitch(lerp(OOZE_PITCH_HI, OOZE_PITCH_LO, fill));
            }
            break;
        default: break;
    }
}

// Reports

void GameState::_addParticleCallback(void* parameters) {
    // The structure is also the reply: the count is changed in place, and 0 tells the sender that
    // none of the particles were taken.
    auto* arriving = static_cast<AddParticleParameters*>(parameters);
    const int fluid = arriving->fluidType;
    Goal* goal = nullptr;
    for (Goal& candidate : mGoals) {
        if (candidate.spout == arriving->spout) {
            goal = &candidate;
            break;
        }
    }

    if (goal) {
        if (contains(mNeutralFluids, fluid)) {
            arriving->count = 0;
            return;
        }
        if (contains(mGoalFluids, fluid) && !mGameOver) {
            // A batch is taken whole or refused whole. With a capacity of 100 and an amount of 98,
            // a batch of 2 fits, but one of 3 would make 101 and is refused.
            if (goal->amount + static_cast<float>(arriving->count) <= goal->capacity) {
                goal->amount += static_cast<float>(arriving->count);
            } else {
                arriving->count = 0;
            }
        } else {
            // A goal that has its required amount ignores the wrong fluid.
            if (goal->amount + static_cast<float>(arriving->count) > goal->required) {
                arriving->count = 0;
                return;
            }
            // A goal dies once, so further wrong particles do not rewrite the fail case, though
            // another goal's death does.
            if (!goal->dead) {
                goal->dead = true;
                // Other fluids give their type number plus 3, so type 4 also yields 7; mMudSpoiled
                // tells mud from it when the pitch is chosen.
                mFailCase = fluid == FT_Mud ? 7 : fluid + 3;
                mMudSpoiled = fluid == FT_Mud;
            }
            SoundManager::getInstancePtr()->playSoundFromGroup(kSplashSoundGroupBase + fluid, 1.0f, 1.0f);
            // The raised count goes back to the sender and into the pending drops. The goal's
            // amount is not changed by the wrong fluid.
            arriving->count += fluid == FT_Rodur ? 5 : 2;
        }
    }

    // Also reached with the count unchanged when the spout belongs to no goal, so those particles
    // are heard as drops too.
    if (arriving->count > 0) {
        mPendingDrops += arriving->count;
    }
}

void GameState::_starChangeCallback(void* parameters) {
    auto* change = static_cast<StarChangeParameters*>(parameters);
    for (SecondaryGoal& duck : _runDucks()) {
        if (duck.duck == change->duck) {
            duck.succeeded = change->succeeded;
            duck.failed = change->failed;
            break;
        }
    }
    // Counts each report of a success, whether or not a record matched above.
    if (mRequiredDucks >= 0 && change->succeeded) {
        ++mDucksCollected;
    }
}

void GameState::_gotSE(void* parameters) {
    auto* loaded = static_cast<SoundEffectInstanceLoadedParameters*>(parameters);
    if (loaded->groupId == kDropSoundGroup) {
        mDropSound = loaded->instance;
    } else if (loaded->groupId == kRushSoundGroup) {
        mRushSound = loaded->instance;
    }
    if (loaded->userData.keyExists("play") && loaded->instance) {
        loaded->instance->play(1.0f);
    }
}

// Verdict and queries

bool GameState::isGameWon() { return _hasRequirements() ? _requirementsWon() : mGameWon; }

// Failed requirements put 2 in place of any earlier fail case. If they have not failed, the
// ordinary verdict still applies, so a level with requirements can also be lost through its goals.
bool GameState::isGameOver() {
    if (_hasRequirements() && _requirementsFailed()) {
        mFailCase = 2;
        return true;
    }
    return mGameOver;
}

bool GameState::areGoalsFull() const {
    for (const Goal& goal : mGoals) {
        // Exact comparison: a goal may end short of its capacity when the last batch was too big
        // to fit. Without goals the result is true.
        if (goal.amount != goal.capacity) {
            return false;
        }
    }
    return true;
}

int GameState::getGoalOverflow() const {
    int total = 0;
    for (const Goal& goal : mGoals) {
        // Goals below their required amount subtract from the total. With 50 required, amounts of
        // 60 and 45 give 10 - 5 = 5.
        total = static_cast<int>(static_cast<float>(total) + (goal.amount - goal.required));
    }
    return total;
}

bool GameState::_isPlatinumRun() const { return mWorld->isPlatinumRun(); }

// The world is asked on each call, so the list in use changes as soon as the kind of run does.
const std::vector<GameState::SecondaryGoal>& GameState::_runDucks() const {
    return _isPlatinumRun() ? mPlatinumDucks : mDucks;
}

std::vector<GameState::SecondaryGoal>& GameState::_runDucks() { return _isPlatinumRun() ? mPlatinumDucks : mDucks; }

int GameState::getNumSecondaryGoals() const {
    return clampCount(static_cast<int>(_runDucks().size()), NUM_SECONDARY_GOALS);
}

// A type of -1 accepts all types, and a null flag counts records whatever their state. Otherwise
// the pointer to member chooses whether succeeded or failed is tested.
int GameState::_countRunDucks(int type, bool SecondaryGoal::*flag) const {
    int count = 0;
    for (const SecondaryGoal& duck : _runDucks()) {
        if ((type == -1 || duck.duckType == type) && (!flag || duck.*flag)) {
            ++count;
        }
    }
    return count;
}

int GameState::getNumSecondaryGoalsOfType(int type) const {
    // The cap depends on the run here, unlike in getNumSecondaryGoals(), which uses
    // NUM_SECONDARY_GOALS for both kinds.
    return clampCount(_countRunDucks(type, nullptr), _isPlatinumRun() ? MAX_SECONDARY_GOALS : NUM_SECONDARY_GOALS);
}

int GameState::getNumSecondaryGoalSuccesses(int type) const {
    return clampCount(_countRunDucks(type, &SecondaryGoal::succeeded), MAX_SECONDARY_GOALS);
}

int GameState::getNumSecondaryGoalFailures(int type) const {
    return clampCount(_countRunDucks(type, &SecondaryGoal::failed), MAX_SECONDARY_GOALS);
}

}  // namespace Cascadoria
