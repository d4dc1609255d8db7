#pragma once

#include "Interactive/InteractiveObject.h"

#include <vector>

namespace Cascadoria {

// Decides which fluid the spouts connected to it give out.
class FluidConverter : public InteractiveObject {
public:
    FluidConverter(const Vorlane::Vector2& position, float angle, const Vorlane::Vector2& scale);

    // "FluidType", or the list "FluidType0", "FluidType1", ...
    void setProperties(const Vorlane::PropertyList& properties) override;

    // The current output; water when there is none.
    int getFluidType() const;
    bool canCreateFluidType(int fluidType) const;

private:
    std::vector<int> mOutputs;
};

}  // namespace Cascadoria
