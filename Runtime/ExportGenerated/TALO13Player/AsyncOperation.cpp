#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Utilities/AsyncOperation.h"

namespace {

AsyncOperation& Self(MonoObject* self) { return *static_cast<AsyncOperation*>(ScriptingWrapperPointerOrRaise(self)); }

// From the wrapper's finalizer: a wrapper that holds nothing has nothing to let go of.
void AsyncOperation_InternalDestroy(MonoObject* self) {
    void** slot = reinterpret_cast<void**>(reinterpret_cast<char*>(self) + sizeof(MonoObject));
    AsyncOperation* operation = static_cast<AsyncOperation*>(*slot);
    if (operation == nullptr) {
        return;
    }
    *slot = nullptr;
    operation->Release();
}

MonoBoolean AsyncOperation_get_isDone(MonoObject* self) { return Self(self).IsDone(); }

float AsyncOperation_get_progress(MonoObject* self) { return Self(self).GetProgress(); }

int AsyncOperation_get_priority(MonoObject* self) { return Self(self).GetPriority(); }

void AsyncOperation_set_priority(MonoObject* self, int priority) { Self(self).SetPriority(priority); }

const char* const kNames[] = {
    "OrvexEngine.AsyncOperation::InternalDestroy",
    "OrvexEngine.AsyncOperation::get_isDone",
    "OrvexEngine.AsyncOperation::get_progress",
    "OrvexEngine.AsyncOperation::get_priority",
    "OrvexEngine.AsyncOperation::set_priority",
    nullptr,
};

const void* const kFunctions[] = {
    ORVEX_BINDING(AsyncOperation_InternalDestroy),
    ORVEX_BINDING(AsyncOperation_get_isDone),
    ORVEX_BINDING(AsyncOperation_get_progress),
    ORVEX_BINDING(AsyncOperation_get_priority),
    ORVEX_BINDING(AsyncOperation_set_priority),
};

}  // namespace

ORVEX_BINDING_UNIT(AsyncOperationBindings, "AsyncOperation", kNames, kFunctions)
