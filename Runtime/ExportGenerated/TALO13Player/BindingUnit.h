#pragma once

#include "Runtime/Mono/InternalCall.h"

#include <array>
#include <initializer_list>
#include <vector>

// One source of bindings: the managed names, closed by a null pointer, and the native
// entries at the same indices.
struct BindingUnit {
    const char* name;
    const char* const* names;
    const void* const* functions;
};

// The native entry of a binding as the runtime calls it: raises leave through its frame.
#define ORVEX_BINDING(function) reinterpret_cast<const void*>(&InternalCallEntry<&function>::Call)

// Makes the unit's accessor; the arrays must have one name more (the null) than functions.
#define ORVEX_BINDING_UNIT(accessor, unitName, namesArray, functionsArray)                              \
    static_assert(sizeof(namesArray) / sizeof(namesArray[0]) == sizeof(functionsArray) / sizeof(void*) + 1, \
                  "every name of a binding unit needs its function");                                    \
    const BindingUnit& accessor() {                                                                       \
        static const BindingUnit unit = {unitName, namesArray, functionsArray};                          \
        return unit;                                                                                      \
    }

// A unit too large for one source is joined from runs, each a BindingUnit of its own source
// (made with ORVEX_BINDING_UNIT), in the order given.
struct JoinedBindingUnit {
    JoinedBindingUnit(const char* unitName, std::initializer_list<const BindingUnit& (*)()> runs);
    std::vector<const char*> names;
    std::vector<const void*> functions;
    BindingUnit unit;
};

#define ORVEX_JOINED_BINDING_UNIT(accessor, unitName, ...)                                      \
    const BindingUnit& accessor() {                                                             \
        /* Never destroyed: the runtime keeps the functions and the table the names. */         \
        static const JoinedBindingUnit* joined = new JoinedBindingUnit(unitName, {__VA_ARGS__}); \
        return joined->unit;                                                                    \
    }

// The registrar: every name up to the null one, with the function at its index.
void RegisterBindingUnit(const BindingUnit& unit);
int BindingUnitEntryCount(const BindingUnit& unit);

struct BindingTableRow {
    const BindingUnit& (*unit)();
    bool registered;
};
// The units in the order RegisterAllInternalCalls registers them.
const std::array<BindingTableRow, 37>& BindingTable();

const BindingUnit& BaseClassBindings();
const BindingUnit& AnimationsBindings();
const BindingUnit& GraphicsBindings();
const BindingUnit& GUIBindings();
const BindingUnit& GUIUtilityBindings();
const BindingUnit& GizmosBindings();
const BindingUnit& MathBindings();
const BindingUnit& ParticleSystemBindings();
const BindingUnit& NavMeshBindings();
const BindingUnit& NavMeshPathBindings();
const BindingUnit& NavMeshAgentBindings();
const BindingUnit& AsyncOperationBindings();
const BindingUnit& ObjectBindings();
const BindingUnit& OrvexEngineCameraBindings();
const BindingUnit& ComponentBindings();
const BindingUnit& OrvexEngineGameObjectBindings();
const BindingUnit& MonoBehaviourBindings();
const BindingUnit& TransformBindings();
const BindingUnit& LODGroupBindings();
const BindingUnit& TimeBindings();
const BindingUnit& BehaviourBindings();
const BindingUnit& OrvexEngineDebugBindings();
const BindingUnit& LightBindings();
const BindingUnit& RandomBindings();
const BindingUnit& InputBindings();
const BindingUnit& OrvexEngineApplicationBindings();
const BindingUnit& AndroidJNIBindings();
const BindingUnit& LightProbeGroupBindings();
const BindingUnit& NetworkBindings();
const BindingUnit& NewDynamicsBindings();
const BindingUnit& TextAssetBindings();
const BindingUnit& TerrainsBindings();
const BindingUnit& UtilsBindings();
const BindingUnit& ProceduralMaterialBindings();
const BindingUnit& DTVBindings();
const BindingUnit& DTVStatsBindings();
const BindingUnit& Stereo3dBindings();
