#pragma once

#include "Runtime/Serialize/GenerateIDFunctor.h"

#include <set>

// Gathers an object and, transitively, everything it refers to through references
// flagged as owned. Ids already in the set are not followed again, so cycles end.
class IDCollectorFunctor : public GenerateIDFunctor {
public:
    explicit IDCollectorFunctor(std::set<InstanceID>& collected) : m_Collected(collected) {}

    InstanceID RemapInstanceID(InstanceID oldID, int metaFlags) override;

private:
    std::set<InstanceID>& m_Collected;
};
