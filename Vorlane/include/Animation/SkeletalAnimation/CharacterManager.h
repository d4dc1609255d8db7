#pragma once

#include <cstddef>
#include <map>

namespace Vorlane {

class SkeletonActor;

// The process-wide registry of skeleton actors by id, so that a character loaded by one
// screen is found by the next. It owns the actors it holds.
class CharacterManager {
public:
    // Created on first use and destroyed at program exit.
    static CharacterManager* getInstancePtr();
    // Destroys the manager and its actors now; the next getInstancePtr builds a new one.
    static void destroyInstance();

    ~CharacterManager();
    CharacterManager(const CharacterManager&) = delete;
    CharacterManager& operator=(const CharacterManager&) = delete;

    // Null, and nothing changed, when the id is taken.
    SkeletonActor* createSkeletonActorWithID(int id);
    SkeletonActor* getSkeletonActorWithID(int id) const;
    bool removeSkeletonActorWithID(int id);

    size_t getActorCount() const { return mActors.size(); }

private:
    CharacterManager();

    static CharacterManager* sInstance;

    std::map<int, SkeletonActor*> mActors;
};

}  // namespace Vorlane
