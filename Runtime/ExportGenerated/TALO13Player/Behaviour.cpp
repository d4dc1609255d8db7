#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/GameCode/Behaviour.h"

namespace {

MonoBoolean Behaviour_get_enabled(MonoObject* self) { return ScriptingObjectToNativeOrRaise<Behaviour>(self).GetEnabled(); }

void Behaviour_set_enabled(MonoObject* self, MonoBoolean enabled) {
    ScriptingObjectToNativeOrRaise<Behaviour>(self).SetEnabled(ManagedBool(enabled));
}

const char* const kNames[] = {
    "OrvexEngine.Behaviour::get_enabled",
    "OrvexEngine.Behaviour::set_enabled",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(Behaviour_get_enabled),
    ORVEX_BINDING(Behaviour_set_enabled),
};

}  // namespace

ORVEX_BINDING_UNIT(BehaviourBindings, "Behaviour", kNames, kFunctions)
