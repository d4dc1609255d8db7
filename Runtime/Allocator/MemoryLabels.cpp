/*
 * Turns a label into its name through a table that expands the header's label list twice around
 * the separator, in the order of the enum, so that a label's value is its index.
 */
#include "Runtime/Allocator/MemoryLabels.h"

namespace {

const char* const kLabelNames[kMemLabelCount] = {
#define ORVEX_ORDINARY_NAME(name) #name,
    ORVEX_MEMORY_LABELS(ORVEX_ORDINARY_NAME)
#undef ORVEX_ORDINARY_NAME
    "MemLabelSeperator",
#define ORVEX_TEMP_NAME(name) #name "Temp",
    ORVEX_MEMORY_LABELS(ORVEX_TEMP_NAME)
#undef ORVEX_TEMP_NAME
};

}  // namespace

const char* GetMemoryLabelName(MemoryLabel label) {
    if (label < 0 || label >= kMemLabelCount) {
        return "Custom";
    }
    return kLabelNames[label];
}
