#include "Interactive/Spout.h"

using namespace Vorlane;

namespace Cascadoria {

Spout::Spout(const Vector2& position, float angle, const Vector2& scale, Fluids* fluids, SpoutType type)
    : InteractiveObject(position, angle, scale, true, false), mFluids(fluids), mSpoutType(type) {
    mInteractiveType = IT_Spout;
}

}  // namespace Cascadoria
