// Stand-ins for the drawing operations that level loading calls, so that a level loads
// before that code exists: nothing is drawn. Each goes when its real version lands.

#include "World.h"

namespace Cascadoria {

// Interim until world drawing lands: nothing is drawn.
void World::_drawRodurBG(void*) {}

void World::_drawFluidRefractionColor(void*) {}

void World::_drawFluidRefractionAlpha(void*) {}

}  // namespace Cascadoria
