#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <cstring>

const char* ReportFileName(const char* path) {
    const char* runtime = std::strstr(path, "Runtime/");
    return runtime ? runtime : path;
}

void LogDebugMessage(const char* message, int errorNumber, const char* file, int line, int mode, int, int) {
    (void)mode;
    const char* text = message ? message : "";
    bool multiLine = std::strchr(text, '\n') != nullptr;
    if (errorNumber != 0) {
        std::printf(multiLine ? "%s \n(Error: %li Filename: %s Line: %li)\n\n" : "%s (Error: %li Filename: %s Line: %li)\n",
                    text, static_cast<long>(errorNumber), file, static_cast<long>(line));
    } else {
        std::printf(multiLine ? "%s \n(Filename: %s Line: %li)\n\n" : "%s (Filename: %s Line: %li)\n", text, file,
                    static_cast<long>(line));
    }
    std::fflush(stdout);
}

void LogDebugMessage(const std::string& message, int errorNumber, const char* file, int line, int mode,
                     int instanceID, int identifier) {
    LogDebugMessage(message.c_str(), errorNumber, file, line, mode, instanceID, identifier);
}
