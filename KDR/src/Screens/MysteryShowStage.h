#pragma once

#include "Math/Vector2.h"

namespace Cascadoria {

// What the mystery show asks of the results popup it plays above: how far the popup's stage
// now stands from its rest position, and to start leaving (which later pops the show too).
class MysteryShowStage {
public:
    virtual ~MysteryShowStage() {}

    // Pixels.
    virtual Vorlane::Vector2 getStageTranslation() const = 0;
    // Once; later calls are ignored.
    virtual void startExiting() = 0;
};

}  // namespace Cascadoria
