/*
 * Keeps callbacks in a multimap sorted by due time and runs the due ones when Update is called
 * with a matching mode mask. An entry leaves the map before its callback is called, so callbacks
 * may schedule and cancel calls. Two members carry a pass through such changes: Erase moves
 * m_NextIterator off an entry that goes away, and m_TimeStamp marks entries scheduled while the
 * pass runs. Owners are held by instance ID and looked up only when a call is about to run.
 */
#include "Runtime/GameCode/CallDelayed.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/MemoryPool.h"

#include <vector>

namespace {

const size_t kPoolBubbleSize = 32768;

int CurrentFrameCount() {
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetFrameCount() : 0;
}

}  // namespace

// The static is built once, so the first nodeSize passed in fixes the block size and later values
// are ignored. That is why callers ask PoolServes before they use the pool.
MemoryPool& GetDelayedCallNodePool(size_t nodeSize) {
    static MemoryPool pool("mempoolalloc", nodeSize, kPoolBubbleSize);
    return pool;
}

bool PoolServes(const MemoryPool& pool, size_t size) { return pool.GetBlockSize() == size; }

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_NextIterator(m_CallObjects.end()), m_TimeStamp(0) {}

// Pending calls are dropped without running. Only their clean-ups run, and only where there is
// user data to hand over.
DelayedCallManager::~DelayedCallManager() {
    for (Container::value_type& entry : m_CallObjects) {
        if (entry.second.cleanup && entry.second.userData) {
            entry.second.cleanup(entry.second.userData);
        }
    }
    m_CallObjects.clear();
}

void DelayedCallManager::RegisterClass() {
    RegisterClassOf<DelayedCallManager>(GlobalGameManager::GetClassIDStatic(), "DelayedCallManager", false);
}

void DelayedCallManager::CallDelayed(DelayedCall call, Object* object, float delay, void* userData,
                                     float repeatRate, CleanupUserData cleanup, int mode) {
    Callback callback;
    // A delay of exactly 0 is due at once, not merely at the same time stamp.
    callback.time = static_cast<float>(GetCurTime()) + (delay == 0.0f ? -1.0f : delay);
    // Scheduled in frame 7 with the bit, the entry waits for frame 8. Without it, -1 lets every
    // frame pass.
    callback.frame = (mode & kWaitForNextFrame) ? CurrentFrameCount() + 1 : -1;
    callback.repeatRate = repeatRate;
    callback.repeat = repeatRate != 0.0f;
    callback.userData = userData;
    callback.call = call;
    callback.cleanup = cleanup;
    callback.object = object ? object->GetInstanceID() : 0;
    callback.mode = mode;
    // Update raises m_TimeStamp before it walks the map, so an entry made between passes has an
    // older stamp than the next pass, and one made by a callback has the stamp of the running
    // pass.
    callback.timeStamp = m_TimeStamp;
    // Equal times keep their scheduling order.
    m_CallObjects.insert(m_CallObjects.upper_bound(callback.time), Container::value_type(callback.time, callback));
}

void DelayedCallManager::Erase(Container::iterator entry, bool runCleanup) {
    // Erasing from a multimap invalidates only iterators to the erased entry, so stepping past it
    // first is enough. Outside a pass m_NextIterator is end() and matches no entry.
    if (entry == m_NextIterator) {
        ++m_NextIterator;
    }
    // The copy outlives the node, so the clean-up can run after the entry is out of the map.
    Callback callback = entry->second;
    m_CallObjects.erase(entry);
    if (runCleanup && callback.cleanup && callback.userData) {
        callback.cleanup(callback.userData);
    }
}

// The map is sorted by time, not by object, so each cancel visits every entry. An ID of 0 selects
// the calls scheduled without an object.
template <class Match>
void DelayedCallManager::EraseMatching(InstanceID object, Match match) {
    // Clean-ups run once every match is out, so that they may cancel calls themselves.
    std::vector<Callback> erased;
    for (Container::iterator it = m_CallObjects.begin(); it != m_CallObjects.end();) {
        Container::iterator current = it++;
        if (current->second.object == object && match(current->second)) {
            erased.push_back(current->second);
            Erase(current, false);
        }
    }
    for (const Callback& callback : erased) {
        if (callback.cleanup && callback.userData) {
            callback.cleanup(callback.userData);
        }
    }
}

// Without a match function, every entry of this object and callback goes. With one, it decides by
// the entry's user data.
void DelayedCallManager::CancelCallDelayed(Object* object, DelayedCall call, ShouldCancelCall match, void* matchData) {
    InstanceID id = object ? object->GetInstanceID() : 0;
    EraseMatching(id, [&](const Callback& callback) {
        return callback.call == call && (!match || match(callback.userData, matchData));
    });
}

void DelayedCallManager::CancelCallDelayedEither(Object* object, DelayedCall callA, DelayedCall callB) {
    InstanceID id = object ? object->GetInstanceID() : 0;
    EraseMatching(id, [&](const Callback& callback) { return callback.call == callA || callback.call == callB; });
}

void DelayedCallManager::CancelAllCallDelayed(Object* object) {
    InstanceID id = object ? object->GetInstanceID() : 0;
    EraseMatching(id, [](const Callback&) { return true; });
}

// A one-shot callback that asks about itself no longer finds its own entry, while a repeating one
// finds its next occurrence, which is filed before the call.
bool DelayedCallManager::HasDelayedCall(Object* object, DelayedCall call, ShouldCancelCall match, void* matchData) {
    InstanceID id = object ? object->GetInstanceID() : 0;
    for (const Container::value_type& entry : m_CallObjects) {
        const Callback& callback = entry.second;
        if (callback.object == id && callback.call == call && (!match || match(callback.userData, matchData))) {
            return true;
        }
    }
    return false;
}

void DelayedCallManager::Update(int modeMask) {
    float now = static_cast<float>(GetCurTime());
    int frameCount = CurrentFrameCount();
    ++m_TimeStamp;
    Container::iterator it = m_CallObjects.begin();
    while (it != m_CallObjects.end() && it->first <= now) {
        m_NextIterator = it;
        ++m_NextIterator;
        Callback& callback = it->second;
        // An entry that fails one of these tests stays in the map and is tested again in the next
        // pass. Mode 10 (2 + 8) meets mask 2, but only once its frame has come.
        bool runs = (modeMask & callback.mode) != 0 && callback.timeStamp != m_TimeStamp && frameCount >= callback.frame;
        if (runs) {
            Object* object = Object::LookupObjectById(callback.object);
            if (!object) {
                Erase(it, true);
            } else if (callback.repeat) {
                Callback copy = callback;
                // Counts from the due time, not from now, so a late call keeps its rhythm: due at
                // 0.1 with rate 0.1, it is next filed under 0.2 even if the clock shows 1.0.
                copy.time += copy.repeatRate;
                if (copy.mode & kWaitForNextFrame) {
                    copy.frame = CurrentFrameCount() + 1;
                }
                // The next occurrence goes in before the call so that the callback can cancel its
                // own repetition. The old entry leaves without clean-up because the new one still
                // uses the user data.
                m_CallObjects.insert(m_CallObjects.upper_bound(copy.time), Container::value_type(copy.time, copy));
                Erase(it, false);
                copy.call(object, copy.userData);
            } else {
                Callback once = callback;
                // With the entry already out, a cancel inside the callback cannot clean up the
                // same user data a second time. The clean-up waits until the callback has finished
                // with it.
                Erase(it, false);
                once.call(object, once.userData);
                if (once.userData && once.cleanup) {
                    once.cleanup(once.userData);
                }
            }
        }
        // Read again after the call, because the callback may have cancelled the entry that was
        // next.
        it = m_NextIterator;
    }
    m_NextIterator = m_CallObjects.end();
}

DelayedCallManager* GetDelayedCallManagerPtr() {
    return GetGlobalManagerTyped<DelayedCallManager>(kDelayedCallManager);
}

DelayedCallManager& GetDelayedCallManager() { return *GetDelayedCallManagerPtr(); }
