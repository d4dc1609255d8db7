#include "CustomTransitionLoader.h"

#include "Screens/TransitionLoader.h"
#include "Utilities/Callback.h"

using namespace Vorlane;

namespace Cascadoria {

namespace {

// Lives until the process ends, as the callback that points at it does.
CustomTransitionLoader* sLoader = nullptr;

}  // namespace

void CustomTransitionLoader::init() {
    if (sLoader) {
        return;
    }
    sLoader = new CustomTransitionLoader();
    TransitionLoader::addTransitionLoader(makeMemberCallback(sLoader, &CustomTransitionLoader::transitionFromName));
}

void CustomTransitionLoader::transitionFromName(void* parameters) {
    static_cast<TransitionLoader::TransitionLoaderParameters*>(parameters)->result = nullptr;
}

}  // namespace Cascadoria
