#pragma once

#include <string>
#include <vector>

// Older field names that the tolerant reader still accepts, per class: a class renames a
// stored field and registers the old name for the new one at start-up.
class TransferNameConversions {
public:
    static void Register(const char* className, const char* oldName, const char* newName);
    // The older names registered for a field of a class, oldest registration first.
    static std::vector<std::string> OldNamesOf(const char* className, const char* newName);
    static void Clear();
};
