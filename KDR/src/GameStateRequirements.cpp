/*
 * Parses a level's extra rules from a text, records the events those rules are about and judges
 * the records on request. Parsing fills numbers, name lists and flags, where a negative number
 * means that the rule is not set. The callbacks add to counters, name sets and the balloon map and
 * decide nothing themselves. The two verdict checks are const and work afresh from these records
 * and the world. They are not opposites: while a shortfall can still be made up, both are false.
 */
#include "GameState.h"

#include "Fluids.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/Switch.h"
#include "World.h"

#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <algorithm>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

// Configured names are looked up among the recorded ones, so an empty list is never broken and a
// configured name that matches nothing has no effect.
bool anyNamed(const std::vector<std::string>& names, const std::set<std::string>& recorded) {
    for (const std::string& name : names) {
        if (recorded.count(name) > 0) {
            return true;
        }
    }
    return false;
}

// Keywords whose value is read as a number or a list. Bare flags such as nodig are absent, and so
// are unknown words, which therefore reach the warning at the end of the parser.
bool needsValue(const std::string& keyword) {
    static const char* const valued[] = {"ducks",       "explosions", "nospout", "noswitch", "waitforwin",
                                         "losefluid",   "nofingerpop", "nopop",  "winwait",  "yswitchcount"};
    return std::find(std::begin(valued), std::end(valued), keyword) != std::end(valued);
}

}  // namespace

void GameState::setAdditionalRequirements(std::string& requirements) {
    for (const std::string& token : StringHelper::split(requirements, ' ')) {
        const std::vector<std::string> parts = StringHelper::split(token, ':');
        if (parts.empty()) {
            continue;
        }
        const std::string& keyword = parts[0];
        if (parts.size() < 2) {
            // Skipping the token here keeps an earlier setting of the same keyword and keeps the
            // missing value from being converted to a number.
            if (needsValue(keyword)) {
                Logger::printf("KDR", Logger::ERROR, "GameState: requirement '%s' has no value; it is ignored\n",
                               keyword.c_str());
                continue;
            }
        }
        // Only the part after the first colon counts; in "ducks:2:5" the 5 is dropped.
        const std::string value = parts.size() >= 2 ? parts[1] : std::string();

        if (keyword == "ducks") {
            mRequiredDucks = StringHelper::strToInt(value);
        } else if (keyword == "explosions") {
            mRequiredExplosions = StringHelper::strToInt(value);
        } else if (keyword == "nospout") {
            mNoSpouts = StringHelper::split(value, ',');
        } else if (keyword == "noswitch") {
            mNoSwitches = StringHelper::split(value, ',');
        } else if (keyword == "waitforwin") {
            mWaitForWin = StringHelper::strToInt(value) == 1;
        } else if (keyword == "losefluid") {
            // Fluids add up over repeated keywords, whereas the name lists are replaced by the
            // latest one.
            for (const std::string& fluid : StringHelper::split(value, ',')) {
                mLoseFluids.insert(stringToFluidType(fluid));
            }
        } else if (keyword == "nofingerpop") {
            mNoFingerPopBalloons = StringHelper::split(value, ',');
        } else if (keyword == "nopop") {
            mNoPopBalloons = StringHelper::split(value, ',');
        } else if (keyword == "nodig") {
            mNoDig = true;
        } else if (keyword == "noalgaeooze") {
            mNoAlgaeOoze = true;
        } else if (keyword == "onlybombs") {
            mOnlyBombs = true;
            // The two flags exclude each other, so the later keyword wins. With both set, an
            // explosion of either kind would block the win.
            mOnlyMixing = false;
        } else if (keyword == "onlymixing") {
            mOnlyMixing = true;
            mOnlyBombs = false;
        } else if (keyword == "ignoremixing") {
            mIgnoreMixing = true;
        } else if (keyword == "ignorebombs") {
            mIgnoreBombs = true;
        } else if (keyword == "winwait") {
            mWinWait = StringHelper::strToFloat(value);
        } else if (keyword == "yswitchcount") {
            mMaxYSwitchFlips = StringHelper::strToInt(value);
        } else {
            Logger::printf("KDR", Logger::WARN, "GameState: unknown requirement '%s' is ignored\n", keyword.c_str());
        }
    }
}

// Records of events

void GameState::_switchChangeCallback(void* parameters) {
    auto* change = static_cast<Switch::SwitchCallbackParameters*>(parameters);
    if (change->object) {
        // A set of names: flipping a switch back does not take its name out, so one touch of a
        // forbidden switch stays on record.
        mFlippedSwitches.insert(change->object->getName());
    }
}

void GameState::_ySwitchFlipped(void*) { ++mYSwitchFlips; }

// An explosion with an object counts as a bomb, one without as mixing. An ignored kind is not
// counted at all, so it neither helps to reach the required number nor breaks a rule that allows
// only the other kind.
void GameState::_notifyExplosion(const Vector2&, InteractiveObject* object) {
    if (object) {
        mBombExplosions += mIgnoreBombs ? 0 : 1;
    } else {
        mMixingExplosions += mIgnoreMixing ? 0 : 1;
    }
}

void GameState::_notifySpoutActivity(Spout* spout) {
    if (spout) {
        mActiveSpouts.insert(spout->getName());
    }
}

void GameState::_notifyBalloonCallback(void* parameters) {
    auto* event = static_cast<RodurBalloon::RodurBalloonCallbackParameters*>(parameters);
    // Other balloon events are dropped here, so that an entry in the map always means a pop.
    if (event->balloon && RodurBalloon::isPopReason(event->reason)) {
        mBalloonStates[event->balloon->getName()] = event->reason;
    }
}

// Checks

bool GameState::_hasRequirements() const {
    // Zero is a real requirement: "explosions:0" forbids explosions, and only a negative number
    // leaves the rule out.
    return mRequiredDucks >= 0 || !mNoSpouts.empty() || !mNoSwitches.empty() || mRequiredExplosions >= 0 ||
           !mLoseFluids.empty() || !mNoFingerPopBalloons.empty() || mNoDig || mNoAlgaeOoze || mMaxYSwitchFlips >= 0;
}

bool GameState::_readyToWin() const { return mGameWon && mWinTimer >= mWinWait; }

bool GameState::_anyLiveParticleOf(const std::set<FluidType>& fluids) const {
    const Fluids* system = mWorld->getFluids();
    // Without a fluid system no particle can be alive, so the fluids neither block a win nor cause
    // a loss.
    if (!system) {
        return false;
    }
    for (FluidType fluid : fluids) {
        if (system->getNumLiveParticles(fluid) > 0) {
            return true;
        }
    }
    return false;
}

// The reason is written only when the balloon has popped; callers must test the result before they
// read it.
bool GameState::_balloonPopped(const std::string& name, RodurBalloon::RodurBalloonCallbackReason& reason) const {
    auto found = mBalloonStates.find(name);
    if (found == mBalloonStates.end()) {
        return false;
    }
    reason = found->second;
    return true;
}

bool GameState::_requirementsWon() const {
    // The number must be met exactly. With 2 required, 1 and 3 both block the win.
    if (mRequiredDucks >= 0 && mDucksCollected != mRequiredDucks) {
        return false;
    }
    const int explosions = mBombExplosions + mMixingExplosions;
    if (mRequiredExplosions >= 0 && explosions != mRequiredExplosions) {
        return false;
    }
    if ((mOnlyBombs && mMixingExplosions > 0) || (mOnlyMixing && mBombExplosions > 0)) {
        return false;
    }
    if (anyNamed(mNoSpouts, mActiveSpouts) || anyNamed(mNoSwitches, mFlippedSwitches)) {
        return false;
    }
    // This blocks the win only for the moment: once the last such particle is gone, the check
    // passes.
    if (_anyLiveParticleOf(mLoseFluids)) {
        return false;
    }
    // These balloons must pop, but not by the player's touch.
    RodurBalloon::RodurBalloonCallbackReason reason = RodurBalloon::RBCR_PoppedByTouch;
    for (const std::string& name : mNoFingerPopBalloons) {
        // A balloon that has not popped yet also blocks the win; the order of the two tests keeps
        // a reason left from the previous name from being used.
        if (!_balloonPopped(name, reason) || reason == RodurBalloon::RBCR_PoppedByTouch) {
            return false;
        }
    }
    for (const std::string& name : mNoPopBalloons) {
        if (_balloonPopped(name, reason)) {
            return false;
        }
    }
    if ((mNoDig && mWorld->getHasCutDirt()) || (mNoAlgaeOoze && mWorld->getHasSolidifiedAlgae())) {
        return false;
    }
    if (mMaxYSwitchFlips >= 0 && mYSwitchFlips > mMaxYSwitchFlips) {
        return false;
    }
    // Without the wait flag the rules alone decide. With it, the level's own win must also have
    // stood for the configured time.
    return !mWaitForWin || _readyToWin();
}

// Excess and forbidden events lose at once, because nothing can undo them. Shortfalls lose only
// when the win is ready, since until then they can be made up. With 3 explosions required, a
// fourth loses immediately, while 2 lose only at that point.
bool GameState::_requirementsFailed() const {
    const bool ready = _readyToWin();
    if (mRequiredDucks >= 0 &&
        (mDucksCollected > mRequiredDucks || (mDucksCollected < mRequiredDucks && ready))) {
        return true;
    }
    const int explosions = mBombExplosions + mMixingExplosions;
    if (mRequiredExplosions >= 0 &&
        ((mOnlyBombs && mMixingExplosions > 0) || (mOnlyMixing && mBombExplosions > 0) ||
         explosions > mRequiredExplosions || (explosions < mRequiredExplosions && ready))) {
        return true;
    }
    if (anyNamed(mNoSpouts, mActiveSpouts) || anyNamed(mNoSwitches, mFlippedSwitches)) {
        return true;
    }
    RodurBalloon::RodurBalloonCallbackReason reason = RodurBalloon::RBCR_PoppedByTouch;
    for (const std::string& name : mNoFingerPopBalloons) {
        if (_balloonPopped(name, reason) && reason == RodurBalloon::RBCR_PoppedByTouch) {
            return true;
        }
    }
    // Live particles may still drain away, so they count against the player only when the win is
    // ready.
    if (ready && _anyLiveParticleOf(mLoseFluids)) {
        return true;
    }
    for (const std::string& name : mNoPopBalloons) {
        if (_balloonPopped(name, reason)) {
            return true;
        }
    }
    if ((mNoDig && mWorld->getHasCutDirt()) || (mNoAlgaeOoze && mWorld->getHasSolidifiedAlgae())) {
        return true;
    }
    // A limit of 0 is broken by the first flip, a limit of 2 by the third.
    if (mMaxYSwitchFlips >= 0 && mYSwitchFlips > mMaxYSwitchFlips) {
        return true;
    }
    // Too few ducks are left to reach the number.
    int failed = 0;
    const std::vector<SecondaryGoal>& ducks = _runDucks();
    for (const SecondaryGoal& duck : ducks) {
        failed += duck.failed ? 1 : 0;
    }
    // With 3 ducks, 1 failed and 3 required, 2 < 3 loses early. A negative requirement can never
    // lose here, as the left side does not fall below zero.
    return static_cast<int>(ducks.size()) - failed < mRequiredDucks;
}

}  // namespace Cascadoria
