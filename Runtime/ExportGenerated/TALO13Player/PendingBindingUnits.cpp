#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"

// Units and runs that register no entry in this player; a unit that gets entries moves to a
// source of its own and leaves this list.
#define ORVEX_PENDING_UNIT(accessor, unitName)                     \
    const BindingUnit& accessor() {                                \
        static const char* const names[] = {nullptr};              \
        static const BindingUnit unit = {unitName, names, nullptr}; \
        return unit;                                               \
    }

ORVEX_PENDING_UNIT(AndroidJNIBindings, "AndroidJNI")
