#pragma once

#include "GameConstants.h"
#include "Interactive/InteractiveObject.h"

#include <vector>

namespace Cascadoria {

class Spout;

// A water balloon: it takes in fluid, can hang on a spout and pops.
class RodurBalloon : public InteractiveObject {
public:
    // 3, 4 and 5 are no pops.
    enum RodurBalloonCallbackReason : int {
        RBCR_PoppedByTouch = 0,
        RBCR_PoppedByStretching = 1,
        RBCR_PoppedByOoze = 2,
        RBCR_TookInParticles = 3,
        RBCR_TookInParticlesOnSpout = 4,
        RBCR_DetachedFromSpout = 5,
        RBCR_PoppedByExplosion = 6,
        RBCR_PoppedByCoal = 7,
        RBCR_PoppedByObject = 8
    };

    struct RodurBalloonStoredParticle {
        CascadoriaConstants::FluidType fluidType;
        float dryness;
    };

    struct RodurBalloonCallbackParameters {
        RodurBalloon* balloon;
        RodurBalloonCallbackReason reason;
        std::vector<RodurBalloonStoredParticle> particles;
        // Only with reasons 3 and 4.
        CascadoriaConstants::FluidType fluidType;
    };

    RodurBalloon(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    bool containsFluidType(int fluidType) const;
    // The spout the balloon hangs on; null when it hangs on none.
    void attachToSpout(Spout* spout) { mAttachedSpout = spout; }
    Spout* getAttachedSpout() const { return mAttachedSpout; }

private:
    std::vector<RodurBalloonStoredParticle> mStoredParticles;
    // Not owned.
    Spout* mAttachedSpout;
};

}  // namespace Cascadoria
