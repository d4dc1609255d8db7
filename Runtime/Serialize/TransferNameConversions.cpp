/*
 * Keeps one process-wide table, keyed by class and current field name, that Register fills and
 * OldNamesOf queries.
 */
#include "Runtime/Serialize/TransferNameConversions.h"

#include <map>
#include <utility>

namespace {

// (class name, new field name) -> older names.
typedef std::map<std::pair<std::string, std::string>, std::vector<std::string> > ConversionTable;

ConversionTable& Conversions() {
    // Built on first use, so Register also works from static initializers in other source files.
    static ConversionTable table;
    return table;
}

}  // namespace

void TransferNameConversions::Register(const char* className, const char* oldName, const char* newName) {
    std::vector<std::string>& oldNames = Conversions()[std::make_pair(std::string(className), std::string(newName))];
    // Registering the same pair twice leaves one entry.
    for (const std::string& known : oldNames) {
        if (known == oldName) {
            return;
        }
    }
    oldNames.push_back(oldName);
}

std::vector<std::string> TransferNameConversions::OldNamesOf(const char* className, const char* newName) {
    // Unlike operator[], find adds no empty entry for a field that was never renamed.
    ConversionTable::const_iterator found = Conversions().find(std::make_pair(std::string(className), std::string(newName)));
    return found != Conversions().end() ? found->second : std::vector<std::string>();
}

void TransferNameConversions::Clear() { Conversions().clear(); }
