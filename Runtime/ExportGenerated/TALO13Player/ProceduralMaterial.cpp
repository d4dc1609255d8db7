#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"

namespace {

// Procedural materials are never rebuilt on this player, so there is nothing to stop.
void ProceduralMaterial_StopRebuilds() {}

const char* const kNames[] = {
    "OrvexEngine.ProceduralMaterial::StopRebuilds",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(ProceduralMaterial_StopRebuilds),
};

}  // namespace

ORVEX_BINDING_UNIT(ProceduralMaterialBindings, "ProceduralMaterial", kNames, kFunctions)
