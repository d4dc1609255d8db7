/*
 * Declares a scheduler for timed callbacks and the allocator of its map nodes. Callers add entries
 * with CallDelayed, and whoever drives a pass calls Update with the mode bits of that pass. The
 * entries sit in a multimap keyed by due time, whose allocator asks one shared pool for single
 * nodes of the pool's block size.
 */
#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Utilities/MemoryPool.h"

#include <cstddef>
#include <map>
#include <memory>

// The node pool of the delayed calls: entries come and go every frame.
MemoryPool& GetDelayedCallNodePool(size_t nodeSize);
// Whether the pool's blocks are made for objects of that size.
bool PoolServes(const MemoryPool& pool, size_t size);

template <class T>
class DelayedCallAllocator {
public:
    typedef T value_type;

    DelayedCallAllocator() {}
    // The multimap converts its allocator from the pair type to its own node type, which needs
    // this constructor. There is no state to carry over.
    template <class U>
    DelayedCallAllocator(const DelayedCallAllocator<U>&) {}

    T* allocate(size_t count);
    void deallocate(T* pointer, size_t count);

    // Equality tells the container that memory obtained through one instance may be released
    // through another.
    template <class U>
    bool operator==(const DelayedCallAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const DelayedCallAllocator<U>&) const { return false; }
};

// Runs callbacks for objects at a later time, in passes selected by a mode mask.
class DelayedCallManager : public GlobalGameManager {
public:
    // Called only with an object that was found alive just before.
    typedef void (*DelayedCall)(Object* object, void* userData);
    typedef void (*CleanupUserData)(void* userData);
    // Returns true to select the entry. userData is the entry's own and may be null; cancelData
    // comes from the caller.
    typedef bool (*ShouldCancelCall)(void* userData, void* cancelData);

    // Mode bits: the passes an entry may run in, and kWaitForNextFrame.
    enum {
        kRunFixedFrameRate = 1,
        kRunDynamicFrameRate = 2,
        kRunStartupFrame = 4,
        kWaitForNextFrame = 8,
        kAfterLoadingCompleted = 16,
        kEndOfFrame = 32,
    };

    struct Callback {
        // Absolute due time, equal to the entry's key in the map.
        float time;
        // First frame in which the entry may run, or -1 for no such limit.
        int frame;
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCall call;
        CleanupUserData cleanup;
        // An ID instead of a pointer, so that a destroyed object is noticed at lookup.
        InstanceID object;
        int mode;
        int timeStamp;
    };
    typedef std::multimap<float, Callback, std::less<float>,
                          DelayedCallAllocator<std::pair<const float, Callback> > >
        Container;

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    int GetClassID() const override { return GetClassIDStatic(); }
    static int GetClassIDStatic() { return 98; }
    static void RegisterClass();

    // A repeatRate of 0 means a single run. The clean-up follows that run, or a cancel, the loss
    // of the object or the manager's destruction; it does not run between repetitions.
    void CallDelayed(DelayedCall call, Object* object, float delay, void* userData, float repeatRate,
                     CleanupUserData cleanup, int mode);
    void CancelCallDelayed(Object* object, DelayedCall call, ShouldCancelCall match, void* matchData);
    void CancelCallDelayedEither(Object* object, DelayedCall callA, DelayedCall callB);
    void CancelAllCallDelayed(Object* object);
    bool HasDelayedCall(Object* object, DelayedCall call, ShouldCancelCall match, void* matchData);
    virtual void Update(int modeMask);

    size_t GetCallCount() const { return m_CallObjects.size(); }

private:
    // Keeps the running pass's next entry valid.
    void Erase(Container::iterator entry, bool runCleanup);
    template <class Match>
    void EraseMatching(InstanceID object, Match match);

    Container m_CallObjects;
    // The entry the running pass visits next; end() outside a pass.
    Container::iterator m_NextIterator;
    int m_TimeStamp;
};

DelayedCallManager* GetDelayedCallManagerPtr();
DelayedCallManager& GetDelayedCallManager();

template <class T>
T* DelayedCallAllocator<T>::allocate(size_t count) {
    MemoryPool& pool = GetDelayedCallNodePool(sizeof(T));
    // T is the map's node type here, not the pair. Arrays and objects of another size go to
    // std::allocator.
    if (count == 1 && PoolServes(pool, sizeof(T))) {
        if (void* block = pool.Allocate(sizeof(T))) {
            return static_cast<T*>(block);
        }
    }
    return std::allocator<T>().allocate(count);
}

template <class T>
void DelayedCallAllocator<T>::deallocate(T* pointer, size_t count) {
    MemoryPool& pool = GetDelayedCallNodePool(sizeof(T));
    if (count == 1 && PoolServes(pool, sizeof(T))) {
        pool.Deallocate(pointer);
        return;
    }
    std::allocator<T>().deallocate(pointer, count);
}
