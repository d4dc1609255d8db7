#include "ScreenLoader.h"

#include "Screens/ScreenManager.h"

namespace Cascadoria {

// No screen is known yet: every request is left to the other loaders.
void ScreenLoader::screenFromName(void* parameters) {
    static_cast<Vorlane::ScreenLoaderParameters*>(parameters)->result = nullptr;
}

}  // namespace Cascadoria
