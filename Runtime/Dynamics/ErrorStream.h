#pragma once

#include "External/physicskit/NxFoundation.h"

// The physics kit's complaints, reported through the engine's reporter.
class ErrorStream : public NxUserOutputStream {
public:
    // The kit's debug warnings (206) are dropped; other errors keep the kit's file and line.
    void reportError(NxErrorCode code, const char* message, const char* file, int line) override;
    NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) override;
    void print(const char* message) override;
};
