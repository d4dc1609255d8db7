// Puppet-show files (elements, camera, timeline and choreography), loaded with the staged
// skeletons, sprites and curves around them, then played for a few seconds and drawn.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Graphics/ScreenCoord.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/CurveManager.h"
#include "Shows/ParallaxPuppetShow.h"

#include <cstddef>
#include <cstdint>

using namespace Vorlane;

// Sets up logging, the GL context and a small 64 by 36 screen once, then each input is written to
// the scratch folder, loaded as a show, stepped and drawn. The managers are torn down after every
// input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    FuzzEnvironment::glContext();
    ScreenCoord::setScreenResolution(Vector2(64.0f, 36.0f));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch(), FuzzEnvironment::contentDir()});
    FuzzEnvironment::write("PuppetShows/input.ps", data, size);
    {
        // The inner scope destroys the show before the curve, texture and file managers below are
        // cleared or deleted.
        Cascadoria::ParallaxPuppetShow show;
        show.start();
        show.init("/PuppetShows/input.ps");
        // At most 40 steps of 0.1, so 4 seconds, with draws at frames 0, 10, 20 and 30; a false
        // update ends it sooner.
        for (int frame = 0; frame < 40 && show.update(0.1f); ++frame) {
            if (frame % 10 == 0) {
                show.draw();
            }
        }
        show.moveCamera(Vector2(1.0f, 1.0f));
        show.draw();
    }
    delete CurveManager::getManager();
    TextureManager::getManager()->clearCache();
    delete FileManager::getInstancePtr();
    return 0;
}
