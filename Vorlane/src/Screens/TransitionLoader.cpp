/*
 * Turns a number into a new transition by asking a shared list of loader callbacks in order. The
 * request passed along holds the kind and an empty result, and the first loader to fill in the
 * result ends the search. The built-in loader is in the list from the start, so loaders added
 * later are asked after it and see just the kinds it leaves unanswered.
 */
#include "Screens/TransitionLoader.h"

#include "Screens/Transition_Block.h"
#include "Screens/Transition_Fade.h"
#include "Screens/Transition_Iris.h"
#include "Screens/Transition_Slide.h"
#include "Screens/Transition_Widget_Slide.h"
#include "Screens/Transition_Wipe.h"

namespace Vorlane {

std::vector<CallbackPtr> TransitionLoader::mTransitionFunctions{
    CallbackPtr(new Callback(&TransitionLoader::transitionFromNameDefault))};

void TransitionLoader::addTransitionLoader(CallbackPtr loader) { mTransitionFunctions.push_back(loader); }

// Matches by pointer identity and removes one entry, so a loader added twice needs two removals.
void TransitionLoader::removeTransitionLoader(CallbackPtr loader) {
    for (auto entry = mTransitionFunctions.begin(); entry != mTransitionFunctions.end(); ++entry) {
        if (entry->get() == loader.get()) {
            mTransitionFunctions.erase(entry);
            return;
        }
    }
}

Transition* TransitionLoader::createTransition(unsigned int kind) {
    // A copy, so that a loader may change the list while it is asked.
    std::vector<CallbackPtr> loaders = mTransitionFunctions;
    for (const CallbackPtr& loader : loaders) {
        TransitionLoaderParameters parameters = {kind, nullptr};
        loader->invoke(&parameters);
        if (parameters.result) {
            return parameters.result;
        }
    }
    // Null tells the caller that no loader knew the kind.
    return nullptr;
}

void TransitionLoader::transitionFromNameDefault(void* parameters) {
    auto* request = static_cast<TransitionLoaderParameters*>(parameters);
    request->result = nullptr;
    switch (request->kind) {
        case 0:
            // Nothing here keeps the new object; it belongs to whoever asked for it.
            request->result = new Transition_Wipe();
            break;
        case 1:
            request->result = new Transition_Fade();
            break;
        case 2:
            request->result = new Transition_Block();
            break;
        case 3:
            request->result = new Transition_Slide();
            break;
        case 4:
            request->result = new Transition_Iris();
            break;
        case 5:
            request->result = new Transition_Widget_Slide();
            break;
        default:
            break;
    }
}

}  // namespace Vorlane
