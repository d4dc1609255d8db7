#include "Interactive/FluidConverter.h"

#include "GameConstants.h"

#include <algorithm>
#include <string>

using namespace Vorlane;

namespace Cascadoria {

FluidConverter::FluidConverter(const Vector2& position, float angle, const Vector2& scale)
    : InteractiveObject(position, angle, scale, true, false), mOutputs() {
    mInteractiveType = IT_FluidConverter;
}

void FluidConverter::setProperties(const PropertyList& properties) {
    InteractiveObject::setProperties(properties);
    if (const Property* single = properties.getValueForKey("FluidType")) {
        mOutputs.assign(1, CascadoriaConstants::stringToFluidType(single->asString()));
    }
    if (properties.keyExists("FluidType0")) {
        mOutputs.clear();
        for (int index = 0;; ++index) {
            const Property* entry = properties.getValueForKey("FluidType" + std::to_string(index));
            if (!entry) {
                break;
            }
            mOutputs.push_back(CascadoriaConstants::stringToFluidType(entry->asString()));
        }
    }
}

int FluidConverter::getFluidType() const { return mOutputs.empty() ? CascadoriaConstants::FT_Rodur : mOutputs.front(); }

bool FluidConverter::canCreateFluidType(int fluidType) const {
    return std::find(mOutputs.begin(), mOutputs.end(), fluidType) != mOutputs.end();
}

}  // namespace Cascadoria
