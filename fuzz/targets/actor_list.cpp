// Actor animation lists (scenes, groups, animations, events, props, emitters), loaded with
// the staged biped skeleton as a level's character loads, then placed and played.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Vorlane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    // The skeleton, its textures and curves are the staged ones for every input: read once.
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::write("Animations/input.xml", data, size);
    {
        SkeletonActor actor;
        actor.loadSkeletonWithAnimationDescriptions("TOBBLE", "/Skeletons/Armature_51.skeleton",
                                                    "/Animations/input.xml");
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
    }
    CharacterManager::destroyInstance();
    EngineFuzzing::forgetInputRecords();
    return 0;
}
