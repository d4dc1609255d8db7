#include "Runtime/ExportGenerated/TALO13Player/BindingUnit.h"
#include "Runtime/ExportGenerated/TALO13Player/ScriptBindingHelpers.h"
#include "Runtime/Utilities/AsyncOperation.h"
#include "Runtime/Utilities/MainThreadReleases.h"

namespace {

AsyncOperation& Self(MonoObject* self) { return *static_cast<AsyncOperation*>(ScriptingWrapperPointerOrRaise(self)); }

void ReleaseOperation(void* operation) { static_cast<AsyncOperation*>(operation)->Release(); }

// From the wrapper's finalizer: a wrapper that holds nothing has nothing to let go of.
void AsyncOperation_InternalDestroy(MonoObject* self) {
    ReleaseOnMainThread(ReleaseOperation, reinterpret_cast<void**>(reinterpret_cast<char*>(self) + sizeof(MonoObject)));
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
