// Skeleton files (bones, part sprites, curve collection, animations file), loaded as actors
// load them with the staged characters' files around them, then posed and stepped.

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

// Load callback that takes over the skeleton: it poses it, steps each of its animations once and
// deletes it, so the entry point below never holds the pointer.
void stepAndDelete(void* parameters) {
    Skeleton* skeleton = static_cast<Skeleton::SkeletonLoadedCallbackParameters*>(parameters)->skeleton;
    // Without a loaded skeleton there is nothing to step or free.
    if (!skeleton) {
        return;
    }
    skeleton->setBindPose();
    for (const auto& animation : skeleton->getAnimationManager()->getAnimations()) {
        skeleton->getAnimationManager()->playAnimation(animation.first, APM_LOOP, 2);
        skeleton->update(0.25f);
    }
    skeleton->setSkeletonToBindPose();
    delete skeleton;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input is written under the scratch directory while the staged files sit in the content
    // directory, so the file manager gets both.
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    FuzzEnvironment::write("Skeletons/input.skeleton", data, size);
    CallbackPtr loaded(new Callback(&stepAndDelete));
    Skeleton::loadSkeletonWithCallback("/Skeletons/input.skeleton", loaded, Vector2(1.0f, 2.0f), 0.0f,
                                       Vector2(0.1f, 0.1f), "FUZZ");
    // Drops loads still waiting on this callback before the managers are deleted below.
    Skeleton::cancelPendingLoads(loaded);
    // Curves and cached textures from one input would otherwise carry over into the next.
    delete CurveManager::getManager();
    TextureManager::getManager()->clearCache();
    delete FileManager::getInstancePtr();
    return 0;
}
