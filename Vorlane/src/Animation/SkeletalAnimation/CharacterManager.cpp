/*
 * Keeps skeleton actors by integer id in a singleton that is created on first use and owns them,
 * so an actor pointer dies with its removal or with the manager.
 */
#include "Animation/SkeletalAnimation/CharacterManager.h"

#include "Animation/SkeletalAnimation/SkeletonActor.h"

#include <cstdlib>

namespace Vorlane {

CharacterManager* CharacterManager::sInstance = nullptr;

CharacterManager* CharacterManager::getInstancePtr() {
    static bool registeredExit = false;
    if (!registeredExit) {
        // Registered once: destroyInstance deletes whichever instance exists at exit, even one
        // created after an earlier destroy.
        registeredExit = true;
        std::atexit(&CharacterManager::destroyInstance);
    }
    if (!sInstance) {
        sInstance = new CharacterManager();
    }
    return sInstance;
}

void CharacterManager::destroyInstance() {
    delete sInstance;
    sInstance = nullptr;
}

CharacterManager::CharacterManager() {}

CharacterManager::~CharacterManager() {
    for (auto& actor : mActors) {
        delete actor.second;
    }
    // Covers a direct delete, which would leave sInstance dangling.
    if (sInstance == this) {
        sInstance = nullptr;
    }
}

SkeletonActor* CharacterManager::createSkeletonActorWithID(int id) {
    // A taken id gives null, not the existing actor.
    if (mActors.count(id) > 0) {
        return nullptr;
    }
    SkeletonActor* actor = new SkeletonActor();
    mActors[id] = actor;
    return actor;
}

SkeletonActor* CharacterManager::getSkeletonActorWithID(int id) const {
    auto found = mActors.find(id);
    return found == mActors.end() ? nullptr : found->second;
}

bool CharacterManager::removeSkeletonActorWithID(int id) {
    auto found = mActors.find(id);
    if (found == mActors.end()) {
        return false;
    }
    SkeletonActor* actor = found->second;
    // Taken out before the delete, so a lookup during destruction no longer finds it.
    mActors.erase(found);
    delete actor;
    return true;
}

}  // namespace Vorlane
