/*
 * Checks and resets wheel descriptions and turns tire slip into force. Validation and evaluation
 * belong together: the curve divides by differences that a valid description keeps above zero, so
 * check a description before evaluating it.
 */
#include "External/physicskit/NxWheelShape.h"

#include <cmath>

namespace {
// The finite test is needed because infinity alone would pass the comparison.
bool NonNegativeFinite(NxReal value) { return std::isfinite(value) && value >= 0; }
}  // namespace

bool NxTireFunctionDesc::isValid() const {
    // Strictly greater, because hermiteEval divides by the difference of the two slips.
    return NonNegativeFinite(extremumSlip) && NonNegativeFinite(extremumValue) && asymptoteSlip > extremumSlip &&
           std::isfinite(asymptoteSlip) && NonNegativeFinite(asymptoteValue) && NonNegativeFinite(stiffnessFactor);
}

NxReal NxTireFunctionDesc::hermiteEval(NxReal slip) const {
    NxReal magnitude = std::fabs(slip);
    NxReal value;
    // An extremumSlip of 0 is valid: no magnitude is below it, so the division is never reached.
    if (magnitude < extremumSlip) {
        NxReal t = magnitude / extremumSlip;
        // Smooth rise from 0 with the extremum's slope flat.
        value = extremumValue * (t * (2 - t));
    } else if (magnitude < asymptoteSlip) {
        // With the default curve a slip of 1.5 gives t = 0.5, s = 0.5 and value 0.015, which the
        // stiffness turns into 15000.
        NxReal t = (magnitude - extremumSlip) / (asymptoteSlip - extremumSlip);
        NxReal s = t * t * (3 - 2 * t);
        value = extremumValue + (asymptoteValue - extremumValue) * s;
    } else {
        value = asymptoteValue;
    }
    value *= stiffnessFactor;
    return slip < 0 ? -value : value;
}

bool NxWheelShapeDesc::isValid() const {
    return NxShapeDesc::isValid() && radius > 0 && std::isfinite(radius) && NonNegativeFinite(suspensionTravel) &&
           NonNegativeFinite(suspension.spring) && NonNegativeFinite(suspension.damper) &&
           std::isfinite(suspension.targetValue) && longitudalTireForceFunction.isValid() &&
           lateralTireForceFunction.isValid() && NonNegativeFinite(inverseWheelMass) && std::isfinite(motorTorque) &&
           std::isfinite(brakeTorque) && std::isfinite(steerAngle);
}

void NxWheelShapeDesc::setToDefault() {
    NxShapeDesc::setToDefault();
    radius = 1;
    suspensionTravel = 1;
    suspension = NxSpringDesc();
    longitudalTireForceFunction.setToDefault();
    lateralTireForceFunction.setToDefault();
    inverseWheelMass = 1;
    wheelFlags = 0;
    motorTorque = brakeTorque = steerAngle = 0;
}
