/*
 * Registers LightProbeGroup by name together with the class ID of Component.
 */
#include "Runtime/Graphics/LightProbeGroup.h"

void LightProbeGroup::RegisterClass() {
    RegisterClassOf<LightProbeGroup>(Component::GetClassIDStatic(), "LightProbeGroup", false);
}
