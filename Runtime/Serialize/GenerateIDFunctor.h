#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// What the reference-remap transfer hands every reference to: the id it holds and the
// meta flags in force; the answer replaces the reference when the transfer writes back.
class GenerateIDFunctor {
public:
    virtual ~GenerateIDFunctor() {}
    virtual InstanceID RemapInstanceID(InstanceID oldID, int metaFlags) = 0;
};
