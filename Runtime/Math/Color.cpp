#include "Runtime/Math/Color.h"

namespace {

int gActiveColorSpace = kGammaColorSpace;

}  // namespace

void SetActiveColorSpace(int colorSpace) {
    gActiveColorSpace = colorSpace;
}

int GetActiveColorSpace() {
    return gActiveColorSpace;
}
