/*
 * Registers the class by name with Component as its base.
 */
#include "Runtime/Filters/Pipeline.h"

void Pipeline::RegisterClass() { RegisterClassOf<Pipeline>(Component::GetClassIDStatic(), "Pipeline", false); }
