#include "Screens/TransitionLoader.h"

namespace Vorlane {

std::vector<CallbackPtr> TransitionLoader::mLoaders;

void TransitionLoader::addTransitionLoader(CallbackPtr loader) { mLoaders.push_back(loader); }

Transition* TransitionLoader::createTransition(unsigned int type) {
    for (const CallbackPtr& loader : mLoaders) {
        TransitionLoaderParameters parameters = {type, nullptr};
        loader->invoke(&parameters);
        if (parameters.transition) {
            return parameters.transition;
        }
    }
    return nullptr;
}

}  // namespace Vorlane
