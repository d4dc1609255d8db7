#pragma once

#include "koraopenapi/KoraCommon.h"

KORA_EXTERN_C_BEGIN

// Stereoscopic output: 0 off, 1 on; the option is recorded and has no effect.
int KORA_S3D_SetAllMode(int mode, int option);

// For tests: the mode last set (0 until one is).
int KORA_STANDIN_S3DMode(void);

KORA_EXTERN_C_END
