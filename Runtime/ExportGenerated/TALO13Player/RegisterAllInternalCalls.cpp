/*
 * Registers the script bindings with Mono. BindingTable lists one accessor per unit, and
 * RegisterAllInternalCalls walks the enabled rows and binds their names to their functions.
 * Several runs can also be merged into one unit of the same form.
 */
#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"

void RegisterBindingUnit(const BindingUnit& unit) {
    for (int i = 0; unit.names[i] != nullptr; ++i) {
        mono_add_internal_call(unit.names[i], unit.functions[i]);
    }
}

// Copies the entries of all runs, in the order given, into vectors owned by this object: runs of 2
// and 3 entries give 5 functions and 6 names with the terminator.
JoinedBindingUnit::JoinedBindingUnit(const char* unitName, std::initializer_list<const BindingUnit& (*)()> runs)
    : unit{unitName, nullptr, nullptr} {
    for (const BindingUnit& (*run)() : runs) {
        const BindingUnit& part = run();
        for (int i = 0; part.names[i] != nullptr; ++i) {
            names.push_back(part.names[i]);
            functions.push_back(part.functions[i]);
        }
    }
    names.push_back(nullptr);
    // Taken only after the last push_back, since growing a vector can move its storage.
    unit.names = names.data();
    unit.functions = functions.data();
}

int BindingUnitEntryCount(const BindingUnit& unit) {
    int count = 0;
    while (unit.names[count] != nullptr) {
        ++count;
    }
    return count;
}

// The size is part of the type, so a new row also needs the count raised here and in the
// declaration.
const std::array<BindingTableRow, 37>& BindingTable() {
    // AndroidJNI's calls stay unbound on this platform.
    static const std::array<BindingTableRow, 37> table = {{
        {BaseClassBindings, true},
        {AnimationsBindings, true},
        {GraphicsBindings, true},
        {GUIBindings, true},
        {GUIUtilityBindings, true},
        {GizmosBindings, true},
        {MathBindings, true},
        {ParticleSystemBindings, true},
        {NavMeshBindings, true},
        {NavMeshPathBindings, true},
        {NavMeshAgentBindings, true},
        {AsyncOperationBindings, true},
        {ObjectBindings, true},
        {OrvexEngineCameraBindings, true},
        {ComponentBindings, true},
        {OrvexEngineGameObjectBindings, true},
        {MonoBehaviourBindings, true},
        {TransformBindings, true},
        {LODGroupBindings, true},
        {TimeBindings, true},
        {BehaviourBindings, true},
        {OrvexEngineDebugBindings, true},
        {LightBindings, true},
        {RandomBindings, true},
        {InputBindings, true},
        {OrvexEngineApplicationBindings, true},
        {AndroidJNIBindings, false},
        {LightProbeGroupBindings, true},
        {NetworkBindings, true},
        {NewDynamicsBindings, true},
        {TextAssetBindings, true},
        {TerrainsBindings, true},
        {UtilsBindings, true},
        {ProceduralMaterialBindings, true},
        {DTVBindings, true},
        {DTVStatsBindings, true},
        {Stereo3dBindings, true},
    }};
    return table;
}

void RegisterAllInternalCalls() {
    for (const BindingTableRow& row : BindingTable()) {
        // A disabled row is skipped before its accessor is even called.
        if (row.registered) {
            RegisterBindingUnit(row.unit());
        }
    }
}
