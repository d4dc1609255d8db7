#include "ScreenLoader.h"

namespace Cascadoria {

// No screen is known yet: every request is left to the other loaders.
void ScreenLoader::screenFromName(void*) {}

}  // namespace Cascadoria
