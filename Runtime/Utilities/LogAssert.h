#pragma once

#include <cstddef>
#include <string>

// The player's one reporter. Every report names its message, the source file as
// "Runtime/<module>/<unit>", the line and a mode; the mode picks the log type handed to
// the log callback and the console printer.
enum LogMode {
    kError = 1,
    kAssert = 2,
    kLog = 4,
    kWarning = 0x200,
    // A fatal report: start-up goes no further after one. Running out of memory is one.
    kFatalError = 0x8011,
    kOutOfMemory = kFatalError,
};

// What the log callback (the managed runtime's listener) is told a report is.
enum LogType {
    LogType_Error = 0,
    LogType_Assert = 1,
    LogType_Warning = 2,
    LogType_Log = 3,
    LogType_Exception = 4,
};

enum ConsolePrinter {
    kConsolePrinterError,
    kConsolePrinterAssert,
    kConsolePrinterWarning,
    kConsolePrinterLog,
};

LogType LogTypeFromMode(int mode);
ConsolePrinter ConsolePrinterFromMode(int mode);

// Plain output into the log file (standard output unless redirected), flushed per call.
// The four named printers behave the same; the reporter picks one by mode.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Points the log file, standard output and standard error at one freshly truncated file,
// so that everything lands there in the order written. An empty path keeps standard
// output; a file that cannot be opened is reported and standard output is kept.
// Returns whether output now goes to the file.
bool RedirectStdoutToLogFile(const std::string& path);

typedef void (*LogMessageCallback)(const std::string& message, const std::string& stackTrace, int logType);
// Without `threaded` the callback only hears reports made on the main thread.
void SetLogMessageCallback(LogMessageCallback callback, bool threaded = false);

// Fatal reports (every bit of kFatalError in the mode) made so far in the process. Start-up
// compares it across the classes' initialisation and ends when one was made there.
int GetFatalReportCount();

void LogDebugMessage(const char* message, int errorNumber, const char* file, int line, int mode,
                     int instanceID = 0, int identifier = 0);
void LogDebugMessage(const std::string& message, int errorNumber, const char* file, int line, int mode,
                     int instanceID = 0, int identifier = 0);
// The routing step; managed exceptions come here directly with their stack trace. A null
// extra text appends nothing, an empty one appends a line feed.
void LogDebugMessageCore(const char* message, const char* stackTrace, const char* extraText, int errorNumber,
                         const char* file, int line, int mode, int instanceID = 0, int identifier = 0);

// "Runtime/Utilities/LogAssert.cpp" from a source path with any folder in front of "Runtime/".
const char* ReportFileName(const char* path);

// The report's source unit, "Runtime/<module>/<unit>", made from __FILE__ at compile time:
// the path from its "Runtime/" folder on (the whole path when there is none), without the
// extension.
template <size_t N>
struct ReportSourceUnit {
    char text[N] = {};

    constexpr explicit ReportSourceUnit(const char (&path)[N]) {
        size_t begin = 0;
        for (size_t i = 0; i + 8 < N; ++i) {
            if ((i == 0 || path[i - 1] == '/') && path[i] == 'R' && path[i + 1] == 'u' && path[i + 2] == 'n' &&
                path[i + 3] == 't' && path[i + 4] == 'i' && path[i + 5] == 'm' && path[i + 6] == 'e' &&
                path[i + 7] == '/') {
                begin = i;
                break;
            }
        }
        size_t end = begin;
        while (end < N && path[end] != '\0') {
            ++end;
        }
        for (size_t i = end; i > begin; --i) {
            if (path[i - 1] == '/') {
                break;
            }
            if (path[i - 1] == '.') {
                end = i - 1;
                break;
            }
        }
        for (size_t i = begin; i < end; ++i) {
            text[i - begin] = path[i];
        }
    }
};

#define ORVEX_SOURCE_UNIT()                                                                 \
    ([]() -> const char* {                                                                  \
        static constexpr ReportSourceUnit<sizeof(__FILE__)> orvexSourceUnit(__FILE__);      \
        return orvexSourceUnit.text;                                                        \
    }())

#define ORVEX_REPORT(message, mode) LogDebugMessage((message), 0, ORVEX_SOURCE_UNIT(), __LINE__, (mode))

#define ErrorString(message) ORVEX_REPORT(message, kError)
#define WarningString(message) ORVEX_REPORT(message, kWarning)
#define LogString(message) ORVEX_REPORT(message, kLog)
#define AssertString(message) ORVEX_REPORT(message, kAssert)
// The instance id of a report's object, 0 for none. A function, so that a `this` argument
// meets no null test.
template <typename T>
inline int ReportInstanceID(const T* object) {
    return object != nullptr ? object->GetInstanceID() : 0;
}

// An error whose context is an engine object (or none).
#define ErrorStringObject(message, object) \
    LogDebugMessage((message), 0, ORVEX_SOURCE_UNIT(), __LINE__, kError, ReportInstanceID(object))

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
