#pragma once

#include "Runtime/Mono/MonoIncludes.h"

#include <vector>

// The static methods of the loaded script assemblies that carry an attribute. With a
// signature method, only methods of the same signature qualify; without, only methods
// without parameters. Each wrong method is reported and left out.
void FindAttributedStaticMethods(MonoClass* attributeClass, MonoMethod* signatureMethod,
                                 std::vector<MonoMethod*>& out);
// Calls each in discovery order; an exception in one is logged and the next still runs.
void CallAttributedStaticMethods(MonoClass* attributeClass, void** arguments, MonoMethod* signatureMethod);
