#include "Runtime/Mono/InternalCall.h"

void RegisterAllInternalCalls() {}
