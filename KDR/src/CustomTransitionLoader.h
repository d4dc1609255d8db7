#pragma once

namespace Cascadoria {

// The game's transition factory. It makes no transitions of its own: every transition
// comes from the engine's factories.
class CustomTransitionLoader {
public:
    // Registers one loader, kept for the whole run, with the engine's transition list.
    static void init();

    void transitionFromName(void* parameters);
};

}  // namespace Cascadoria
