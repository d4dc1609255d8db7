#pragma once

#include "Utilities/Assert.h"
#include "Utilities/Logger.h"

#include <vector>

namespace Vorlane {

// The slot bookkeeping the particle sets share. Records are preallocated; free slots sit on
// a list whose front is handed out next, and a freed slot goes back to the front. Every
// loop over a set stops at end(), which follows the highest live index.
template <typename T>
class ParticleSlots {
public:
    // initialHighest is the highest live index of a set that never held a particle.
    ParticleSlots(unsigned int capacity, int initialHighest)
        : mHighestLiveIndex(initialHighest), mInitialHighest(initialHighest), mLiveCount(0), mNumParticles(0) {
        reset(capacity);
    }

    // Every slot free: the state of a new set of that capacity. The free list is rebuilt,
    // never appended to, so that no slot can be listed twice.
    void reset(unsigned int capacity) {
        mParticles.assign(capacity, T());
        mFreeList.clear();
        mFreeList.reserve(capacity);
        // The front of the list is the back of the vector.
        for (unsigned int i = capacity; i > 0; --i) {
            mFreeList.push_back(static_cast<int>(i - 1));
        }
        mHighestLiveIndex = mInitialHighest;
        mLiveCount = 0;
        mNumParticles = capacity;
    }

    T& at(int index) {
        VORLANE_ASSERT((unsigned int)index < mNumParticles);
        return mParticles[static_cast<size_t>(index)];
    }

    const T& at(int index) const {
        VORLANE_ASSERT((unsigned int)index < mNumParticles);
        return mParticles[static_cast<size_t>(index)];
    }

    // The slot at the front of the free list, now alive; -1 when the set is full.
    int take() {
        if (mFreeList.empty()) {
            Logger::printf("Vorlane", Logger::INFO, "No more free particles!!!\n");
            return -1;
        }
        int slot = mFreeList.back();
        mFreeList.pop_back();
        mParticles[static_cast<size_t>(slot)].alive = true;
        ++mLiveCount;
        if (slot > mHighestLiveIndex) {
            mHighestLiveIndex = slot;
        }
        return slot;
    }

    // A dead slot is left alone. The highest live index walks down past dead slots but
    // never examines slot 0, so it may settle on a dead slot 0.
    void release(int index) {
        T& particle = at(index);
        if (!particle.alive) {
            return;
        }
        particle.alive = false;
        --mLiveCount;
        mFreeList.push_back(index);
        if (index != 0 && index == mHighestLiveIndex) {
            int j = index - 1;
            while (j > 0 && !mParticles[static_cast<size_t>(j)].alive) {
                --j;
            }
            mHighestLiveIndex = j;
        }
    }

    // One past the last slot a loop visits. Never beyond the records: the fluid and ribbon
    // sets start with a highest live index of 0, which an empty set does not have.
    int end() const {
        int bound = mHighestLiveIndex + 1;
        return bound < static_cast<int>(mNumParticles) ? bound : static_cast<int>(mNumParticles);
    }

    int getHighestLiveIndex() const { return mHighestLiveIndex; }
    unsigned int getNumLiveParticles() const { return mLiveCount; }
    unsigned int getNumParticles() const { return mNumParticles; }
    unsigned int getNumFreeSlots() const { return static_cast<unsigned int>(mFreeList.size()); }

private:
    std::vector<T> mParticles;
    // Back of the vector = front of the list.
    std::vector<int> mFreeList;
    int mHighestLiveIndex;
    int mInitialHighest;
    unsigned int mLiveCount;
    unsigned int mNumParticles;
};

}  // namespace Vorlane
