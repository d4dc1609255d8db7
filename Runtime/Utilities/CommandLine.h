#pragma once

#include <string>
#include <vector>

// The program's arguments, kept for the whole process. Engine options are a dash followed
// by the option name, compared without regard to case.

// Keeps the vector itself (not a copy): it must outlive every query.
void ParseCommandLine(int argc, const char* const* argv);

bool HasCommandLineArgument(const std::string& name);
// The arguments after the first "-<name>", up to the next one that begins with a dash.
std::vector<std::string> GetCommandLineArgumentValues(const std::string& name);
// The first of those values, or an empty text.
std::string GetCommandLineArgumentValue(const std::string& name);

// Set by ParseCommandLine from the options "batchmode" and "automated".
bool IsBatchmode();
bool IsAutomated();
