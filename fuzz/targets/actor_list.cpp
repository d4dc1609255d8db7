// Actor animation lists (scenes, groups, animations, events, props, emitters), read for the
// staged biped skeleton as a level's character reads them, then placed and played.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Animation/Animation.h"
#include "Animation/SkeletalAnimation/Bone.h"
#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "SceneGraph/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Vorlane;

namespace {

// The staged skeleton, built once for the process: building it (its file, sprites and
// animations) cost four times what reading a list does. Each input's actor borrows it, and
// before the next one it is put back as it was built: the animations from copies taken
// then, the nodes' placements as read. The sprites' own frame animations keep where the
// last input left them: nothing of the actor's hears of them.
class StagedSkeleton {
public:
    Skeleton* borrow() {
        if (!mSkeleton) {
            _build();
        } else {
            _restore();
        }
        return mSkeleton;
    }

    // The actor's skeleton back; any other (none) is built anew next time.
    void giveBack(Skeleton* skeleton) {
        if (skeleton != mSkeleton) {
            std::fprintf(stderr, "actor_list: the staged skeleton did not come back; built again\n");
            delete skeleton;
            _forget();
        }
    }

private:
    struct Placement {
        Node* node;
        Vector2 position;
        Vector2 scale;
        float angle;
    };

    static void _loaded(void* parameters) {
        sLoaded = static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(parameters)->skeleton;
    }

    // As an actor that has not moved loads it.
    void _build() {
        sLoaded = nullptr;
        Skeleton::loadSkeletonWithCallback("/Skeletons/Armature_51.skeleton", CallbackPtr(new Callback(&_loaded)),
                                           Vector2(0.0f, 0.0f), 0.0f, Vector2(1.0f, 1.0f), "TOBBLE");
        mSkeleton = sLoaded;
        if (!mSkeleton) {
            std::fprintf(stderr, "actor_list: the staged skeleton did not load\n");
            return;
        }
        for (const auto& animation : mSkeleton->getAnimationManager()->getAnimations()) {
            mAnimations.emplace_back(animation.second, std::make_unique<Animation>(*animation.second));
        }
        _record(mSkeleton);
        for (const auto& bone : mSkeleton->getBones()) {
            _record(bone.second);
        }
        for (const auto& sprite : mSkeleton->getSprites()) {
            _record(sprite.second);
        }
    }

    void _record(Node* node) {
        mPlacements.push_back({node, node->getLocalPosition(), node->getLocalScale(), node->getLocalAngle()});
    }

    void _restore() {
        mSkeleton->getAnimationManager()->resetPlayback();
        for (const auto& animation : mAnimations) {
            *animation.first = *animation.second;
        }
        for (const Placement& placement : mPlacements) {
            placement.node->setLocalPosition(placement.position);
            placement.node->setLocalScale(placement.scale);
            placement.node->setLocalAngle(placement.angle);
        }
    }

    void _forget() {
        mSkeleton = nullptr;
        mAnimations.clear();
        mPlacements.clear();
    }

    static Skeleton* sLoaded;
    // Reachable until the process ends, as a level's character is.
    Skeleton* mSkeleton = nullptr;
    std::vector<std::pair<Animation*, std::unique_ptr<Animation>>> mAnimations;
    std::vector<Placement> mPlacements;
};

Skeleton* StagedSkeleton::sLoaded = nullptr;

StagedSkeleton& stagedSkeleton() {
    static StagedSkeleton* staged = new StagedSkeleton();
    return *staged;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    // The skeleton, its textures and curves are the staged ones for every input: read once.
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::write("Animations/input.xml", data, size);
    StagedSkeleton& staged = stagedSkeleton();
    {
        SkeletonActor actor;
        actor.adoptSkeleton(staged.borrow());
        actor.loadAnimationDescriptions("/Animations/input.xml");
        actor.init(Vector2(1.0f, 1.0f), "GeneralLevel", Vector2(0.1f, 0.1f), false);
        const std::vector<std::string> names = actor.getAnimationNames();
        for (size_t i = 0; i < names.size() && i < 16; ++i) {
            actor.playAnimation(names[i], 0.0f, APM_ONCE, 1, (i & 1) != 0);
            actor.update(0.4f);
            actor.update(0.7f);
        }
        for (const char* group : {"Idle", "Celebrate", "Walk"}) {
            actor.playAnimationFromGroup(group, APM_LOOP, 2, false);
            actor.update(0.5f);
        }
        staged.giveBack(actor.releaseSkeleton());
    }
    CharacterManager::destroyInstance();
    EngineFuzzing::forgetInputRecords();
    return 0;
}
