#pragma once

#include <string>

// The player's one reporter. Every report names its message, the source file as
// "Runtime/<module>/<unit>", the line and a mode; the mode picks the log type and the
// console printer.
enum LogMode {
    kError = 1,
    kAssert = 2,
    kLog = 4,
    kWarning = 0x200,
    kOutOfMemory = 0x8011,
};

void LogDebugMessage(const char* message, int errorNumber, const char* file, int line, int mode,
                     int instanceID = 0, int identifier = 0);
void LogDebugMessage(const std::string& message, int errorNumber, const char* file, int line, int mode,
                     int instanceID = 0, int identifier = 0);

// "Runtime/Utilities/LogAssert.cpp" from a source path with any folder in front of "Runtime/".
const char* ReportFileName(const char* path);

#define ORVEX_REPORT(message, mode) LogDebugMessage((message), 0, ReportFileName(__FILE__), __LINE__, (mode))

#define ErrorString(message) ORVEX_REPORT(message, kError)
#define WarningString(message) ORVEX_REPORT(message, kWarning)
#define LogString(message) ORVEX_REPORT(message, kLog)
#define AssertString(message) ORVEX_REPORT(message, kAssert)

// Reports a failed condition (mode 2) and goes on; the callers fall back.
#define Assert(condition)                                                  \
    do {                                                                   \
        if (!(condition)) AssertString("Assertion failed on expression: '" #condition "'"); \
    } while (0)
#define AssertMsg(condition, message)                \
    do {                                             \
        if (!(condition)) AssertString(message);     \
    } while (0)
#define AssertIf(condition)                                                \
    do {                                                                   \
        if (condition) AssertString("Assertion failed on expression: '" #condition "'"); \
    } while (0)
