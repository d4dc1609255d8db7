#pragma once

#include "Graphics/GUI/FingerInfo.h"

namespace Vorlane {

// The finger bookkeeping that the two-finger widgets share: a main and a second slot.

// The main slot first, then the second; false, nothing changed, when both are taken.
inline bool takeIntoFreeSlot(FingerInfo*& main, FingerInfo*& second, FingerInfo* finger) {
    if (!main) {
        main = finger;
        return true;
    }
    if (!second) {
        second = finger;
        return true;
    }
    return false;
}

// How much further apart two fingers are now than at their last processed positions.
inline float pinchChange(const FingerInfo& a, const FingerInfo& b) {
    return (a.curPos - b.curPos).length() - (a.lastPos - b.lastPos).length();
}

}  // namespace Vorlane
