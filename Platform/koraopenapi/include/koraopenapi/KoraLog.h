#pragma once

#include "koraopenapi/KoraCommon.h"

KORA_EXTERN_C_BEGIN

// The platform's debug log (standard error here).
void KORA_LOG_DBGPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

KORA_EXTERN_C_END
