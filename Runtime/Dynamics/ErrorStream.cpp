/*
 * Forwards the kit's errors, failed assertions and printed text to the engine's log, passing empty
 * strings in place of null ones.
 */
#include "Runtime/Dynamics/ErrorStream.h"

#include "Runtime/Utilities/LogAssert.h"

void ErrorStream::reportError(NxErrorCode code, const char* message, const char* file, int line) {
    if (code == NXE_DB_WARNING) return;
    LogDebugMessage(message ? message : "", 0, file ? file : "", line, kError);
}

NxAssertResponse ErrorStream::reportAssertViolation(const char* message, const char* file, int line) {
    LogDebugMessage(message ? message : "", 0, file ? file : "", line, kAssert);
    // Tells the kit to carry on after the assertion is logged.
    return NX_AR_CONTINUE;
}

void ErrorStream::print(const char* message) { LogString(message ? message : ""); }
