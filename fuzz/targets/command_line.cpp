// The player's command line: the bytes split at zero bytes into arguments, parsed as the
// player parses its argv, then queried.

#include "Runtime/Utilities/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1, "OrvexPlayer");
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    arguments.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    ParseCommandLine(static_cast<int>(arguments.size()), argv.data());
    HasCommandLineArgument("batchmode");
    GetCommandLineArgumentValues("logfile");
    GetCommandLineArgumentValue("screen-width");
    IsBatchmode();
    IsAutomated();
    return 0;
}
