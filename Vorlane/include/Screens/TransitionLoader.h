#pragma once

#include "Utilities/Callback.h"

#include <vector>

namespace Vorlane {

class Transition;

// The list of transition loaders, asked in order. It starts with the default loader, so the
// engine's own kinds always come from it and loaders added later are asked for other kinds.
class TransitionLoader {
public:
    // Handed to each loader; one that knows the kind stores a new transition in result.
    struct TransitionLoaderParameters {
        unsigned int kind;
        Transition* result;
    };

    static void addTransitionLoader(CallbackPtr loader);
    // The first entry holding this very callback.
    static void removeTransitionLoader(CallbackPtr loader);
    // The first transition a loader makes, owned by the caller; null when none knows the kind.
    static Transition* createTransition(unsigned int kind);
    // The engine's kinds: 0 wipe, 1 fade, 2 block, 3 slide, 4 iris, 5 widget
    // slide; any other kind gives none.
    static void transitionFromNameDefault(void* parameters);

private:
    static std::vector<CallbackPtr> mTransitionFunctions;
};

}  // namespace Vorlane
