#pragma once

#include "Utilities/Callback.h"

#include <vector>

namespace Vorlane {

class Transition;

// The list of transition factories, asked in the order added.
class TransitionLoader {
public:
    // Handed to each factory; a factory that knows the type puts a new transition in the slot.
    struct TransitionLoaderParameters {
        unsigned int type;
        Transition* transition;
    };

    static void addTransitionLoader(CallbackPtr loader);
    // The first transition a factory makes; null when none knows the type.
    static Transition* createTransition(unsigned int type);

private:
    static std::vector<CallbackPtr> mLoaders;
};

}  // namespace Vorlane
