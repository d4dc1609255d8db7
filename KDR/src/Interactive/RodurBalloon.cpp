#include "Interactive/RodurBalloon.h"

using namespace Vorlane;

namespace Cascadoria {

RodurBalloon::RodurBalloon(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, true, false), mStoredParticles(), mAttachedSpout(nullptr) {
    mInteractiveType = IT_RodurBalloon;
}

bool RodurBalloon::containsFluidType(int fluidType) const {
    for (const RodurBalloonStoredParticle& particle : mStoredParticles) {
        if (particle.fluidType == fluidType) {
            return true;
        }
    }
    return false;
}

}  // namespace Cascadoria
