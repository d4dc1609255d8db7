#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Graphics/LightProbeGroup.h"
#include "Runtime/Mono/ScriptingManager.h"

// The managed light-probe group. The player keeps no probe positions of a group: they are
// baked into the level's light probes, so scripts always read an empty list.

namespace {

MonoArray* LightProbeGroup_get_probePositions(MonoObject* self) {
    ScriptingObjectToNativeOrRaise<LightProbeGroup>(self);
    return NewManagedArray(GetScriptingManager().GetCommonClasses().vector3, 0);
}

void LightProbeGroup_set_probePositions(MonoObject* self, MonoArray* positions) {
    (void)self;
    (void)positions;
}

const char* const kNames[] = {
    "OrvexEngine.LightProbeGroup::get_probePositions",
    "OrvexEngine.LightProbeGroup::set_probePositions",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(LightProbeGroup_get_probePositions),
    ORVEX_BINDING(LightProbeGroup_set_probePositions),
};

}  // namespace

ORVEX_BINDING_UNIT(LightProbeGroupBindings, "LightProbeGroup", kNames, kFunctions)
