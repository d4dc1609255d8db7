/*
 * Answers questions about the program's options by searching the argument vector afresh for each
 * query; only the two mode flags are cached. Until ParseCommandLine has run the count is zero, so
 * every option reads as absent.
 */
#include "Runtime/Utilities/CommandLine.h"

#include "Runtime/Utilities/StringUtility.h"

namespace {

int gArgumentCount = 0;
const char* const* gArguments = nullptr;
bool gBatchmode = false;
bool gAutomated = false;

bool IsOption(const char* argument, const std::string& option) {
    return argument != nullptr && StrICmp(argument, option.c_str()) == 0;
}

// Index of the first argument equal to "-<name>", or the argument count when none is.
int FindOption(const std::string& name) {
    std::string option = "-" + name;
    for (int i = 0; i < gArgumentCount; ++i) {
        if (IsOption(gArguments[i], option)) {
            return i;
        }
    }
    return gArgumentCount;
}

}  // namespace

void ParseCommandLine(int argc, const char* const* argv) {
    // A null vector gets the count zero, which keeps the searches from touching it.
    gArgumentCount = argv != nullptr && argc > 0 ? argc : 0;
    gArguments = argv;
    // These searches read the two globals set above, so they have to come last.
    gBatchmode = HasCommandLineArgument("batchmode");
    gAutomated = HasCommandLineArgument("automated");
}

bool HasCommandLineArgument(const std::string& name) {
    return FindOption(name) < gArgumentCount;
}

std::vector<std::string> GetCommandLineArgumentValues(const std::string& name) {
    std::vector<std::string> values;
    // A missing option starts the loop past the count, so it yields nothing. A value such as "-5"
    // ends the list too.
    for (int i = FindOption(name) + 1; i < gArgumentCount; ++i) {
        const char* argument = gArguments[i];
        if (argument == nullptr || argument[0] == '-') {
            break;
        }
        values.push_back(argument);
    }
    return values;
}

std::string GetCommandLineArgumentValue(const std::string& name) {
    std::vector<std::string> values = GetCommandLineArgumentValues(name);
    return values.empty() ? std::string() : values.front();
}

bool IsBatchmode() {
    return gBatchmode;
}

bool IsAutomated() {
    return gAutomated;
}
