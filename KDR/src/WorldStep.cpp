#include "World.h"

#include "Fluids.h"
#include "GameSettings.h"
#include "GameState.h"
#include "Interactive/Bomb.h"
#include "Interactive/Fan.h"
#include "Interactive/FluidConverter.h"
#include "Interactive/InteractiveObject.h"
#include "Interactive/RodurBalloon.h"
#include "Interactive/Spout.h"
#include "Interactive/StarSeed.h"
#include "Interactive/Switch.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Sound/SoundManager.h"
#include "Utilities/AchievementManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

using namespace CascadoriaConstants;
using namespace Vorlane;

namespace Cascadoria {

namespace {

const float kMysteryMusicDelay = 7.5f;
const int kMysteryMusicGroup = 6;

}  // namespace

void World::preUpdate(float) {
    if (mFluids) {
        mFluids->updatePerFrame();
    }
    if (mVisRedrawFlags) {
        mVisRedrawFlags->setGridMemoryToZero();
    }
    if (!mTouchEvents.empty()) {
        _processTouchEvents();
    }
}

void World::update(float stepTime) {
    if (mMysteryLevel) {
        mMysteryMusicTime += stepTime;
        if (mMysteryMusicTime > kMysteryMusicDelay) {
            SoundManager::getInstancePtr()->playMusicFromGroup(kMysteryMusicGroup, false);
        }
    }

    mLevelTime += stepTime;
    mFluidTimeAccumulator += stepTime;
    if (mFluids) {
        // The collision passes follow every particle's path from here.
        _notePathStarts();
        while (mFluidTimeAccumulator >= PhysicsUpdateRate) {
            mFluidTimeAccumulator -= PhysicsUpdateRate;
            mFluids->update(PhysicsUpdateRate);
        }
        for (int pass = 0; pass < 2; ++pass) {
            mFluids->applyParticleConstraints();
            _resolveParticleCollisions();
        }
        _resolveObjectCollisions();
        _freezeFluids();
    }

    _updateObjects(stepTime);
    _updateEffectParticleSets(stepTime);
    _updateAlgaeDots(stepTime);
    _updateCoalDots(stepTime);
    _addIcyHotEffects();
    _updateCollectibleBurst();
    _addBombSmoke();
    _addSwitchSparks();
    // Dropping the finished pulses before the ducks bubble changes nothing they draw.
    _updateSwitchPulses(stepTime);
    _addPoisonDuckBubbles();

    _updateLoopingSounds(stepTime);
    _updateFanSounds(stepTime);
    _updateYSwitchSound(stepTime);
    _updatePlopSounds(stepTime);
    _updateRockScrape(stepTime);

    if (mGameState) {
        mGameState->update(stepTime);
    }
}

// Every object steps before any is removed, so that an object killed by another's update
// still finishes this step.
void World::_updateObjects(float stepTime) {
    std::vector<size_t> killed;
    for (size_t i = 0; i < mObjects.size(); ++i) {
        mObjects[i]->update(stepTime);
        if (mObjects[i]->getKill()) {
            killed.push_back(i);
        }
    }
    // From the back, so that the noted positions stay valid.
    for (auto it = killed.rbegin(); it != killed.rend(); ++it) {
        _removeObject(*it);
    }
}

void World::_removeObject(size_t position) {
    InteractiveObject* object = mObjects[position];
    detachObject(object);
    delete object;
}

void World::detachObject(InteractiveObject* object) {
    if (PCSNode* parent = object->getParent()) {
        parent->removeChild(object);
    }
    // Children are detached, not deleted: they are level objects of their own. Each is
    // unlinked from the child list as well, so that the object's destructor still finds its
    // own sprites there and no freed sprite is left in the list.
    while (PCSNode* child = object->getChild()) {
        object->removeChild(child);
    }
    // A finger on the object digs from now on.
    for (auto& entry : mTouchOwners) {
        if (entry.second.object == object) {
            entry.second.ownerKind = 0;
            entry.second.object = nullptr;
        }
    }
    // In play a balloon whose spout leaves lets go as a tap would free it, and falls.
    const int kind = object->getInteractiveType();
    if (kind == InteractiveObject::IT_Spout || kind == InteractiveObject::IT_YSwitch) {
        if (RodurBalloon* balloon = static_cast<Spout*>(object)->getRodurBalloon()) {
            balloon->attachToSpout(nullptr);
        }
    }
    _forgetLinksTo(object);
    // The typed lists must not keep the object past its deletion, whichever event killed it.
    _forgetObject(object);
}

void World::_forgetLinksTo(InteractiveObject* object) {
    for (InteractiveObject* other : mObjects) {
        if (other == object) {
            continue;
        }
        const int kind = other->getInteractiveType();
        if (kind == InteractiveObject::IT_Spout || kind == InteractiveObject::IT_YSwitch) {
            Spout* spout = static_cast<Spout*>(other);
            spout->removeConnectedSpout(object);
            if (static_cast<InteractiveObject*>(spout->getFluidConverter()) == object) {
                spout->setFluidConverter(nullptr);
            }
        } else if (kind == InteractiveObject::IT_RodurBalloon) {
            RodurBalloon* balloon = static_cast<RodurBalloon*>(other);
            if (static_cast<InteractiveObject*>(balloon->getAttachedSpout()) == object) {
                balloon->attachToSpout(nullptr);
            }
        } else if (kind == InteractiveObject::IT_Fan) {
            Fan* fan = static_cast<Fan*>(other);
            if (static_cast<InteractiveObject*>(fan->getDrain()) == object) {
                fan->connectDrain(nullptr);
            }
        } else if (kind == InteractiveObject::IT_Switch) {
            static_cast<Switch*>(other)->disconnectObject(object);
        }
    }
}

void World::postUpdate(float frameTime) {
    if (mTobble) {
        mTobble->update(frameTime);
    }
    _updateWindRibbons(frameTime);
    mLastFrameTime = frameTime;
    createPolygonsForGrid();
}

void World::setAccelerometer(const Vector2& tilt) {
    if (mFluids) {
        mFluids->setAccelerometer(tilt);
    }
    if (!mBonusLevel || mMysteryLevel) {
        return;
    }
    for (InteractiveObject* object : mObjects) {
        if (object->getInteractiveType() == InteractiveObject::IT_StarSeed) {
            static_cast<StarSeed*>(object)->setTilt(tilt);
        }
    }
    const Vector2 down = tilt.normalisedCopy();
    for (InteractiveObject* object : mObjects) {
        object->setGravityDir(down);
    }
}

void World::checkOneTimeAchievements() {
    if (GameSettings::currentStoryline == 1 || mConfidenceReported != 0 || mDugStrokes != 1 ||
        GameSettings::currentLevelPackIndex != SINGLECUT_ACHIEVEMENT_LEVEL_PACK_INDEX ||
        GameSettings::currentLevelIndex != SINGLECUT_ACHIEVEMENT_LEVEL_INDEX) {
        return;
    }
    AchievementManager::getInstancePtr()->reportAchievement("ACH_CONFIDENCE", 100.0f, true);
    mConfidenceReported = 1;
}

}  // namespace Cascadoria
