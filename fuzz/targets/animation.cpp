// A skeleton's animations file: the staged biped skeleton loads it under its usual name,
// and each animation is played and stepped.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/CurveManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Vorlane;

namespace {

// Each input runs one whole load cycle: the bytes become the animations file, a fresh file manager
// finds it, and the skeleton load passes its result to playAndDelete through the callback. That
// callback plays every animation ping-pong, steps it by 4 x 0.3 = 1.2, cross-fades to the same
// animation and steps once more. It also owns the skeleton it receives and deletes it, while a
// null skeleton ends it early.
void playAndDelete(void* parameters) {
    Skeleton* skeleton = static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(parameters)->skeleton;
    if (!skeleton) {
        return;
    }
    AnimationManager* animations = skeleton->getAnimationManager();
    for (const auto& animation : animations->getAnimations()) {
        animations->playAnimation(animation.first, APM_PINGPONG, 2);
        for (int step = 0; step < 4; ++step) {
            skeleton->update(0.3f);
        }
        animations->crossFade(animation.first, 0.5f, 0.2f, APM_ONCE, 1);
        skeleton->update(0.3f);
    }
    delete skeleton;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    FuzzEnvironment::write("Skeletons/biped_animations.xml", data, size);
    CallbackPtr loaded(new Callback(&playAndDelete));
    Skeleton::loadSkeletonWithCallback("/Skeletons/Armature_51.skeleton", loaded, Vector2(), 0.0f,
                                       Vector2(0.1f, 0.1f), "TOBBLE");
    // Cancelling by the same callback pointer comes before the managers go, so a load still
    // waiting cannot call back into deleted ones.
    Skeleton::cancelPendingLoads(loaded);
    delete CurveManager::getManager();
    TextureManager::getManager()->clearCache();
    delete FileManager::getInstancePtr();
    return 0;
}
