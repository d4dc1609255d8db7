#pragma once

// Conventions shared by every area of the TV application API: calls return 0 on success
// and a non-zero status on failure.

#define KORA_OK 0
#define KORA_ERROR (-1)

#ifdef __cplusplus
#define KORA_EXTERN_C_BEGIN extern "C" {
#define KORA_EXTERN_C_END }
#else
#define KORA_EXTERN_C_BEGIN
#define KORA_EXTERN_C_END
#endif
