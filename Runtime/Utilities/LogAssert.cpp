/*
 * Sends a report first to the registered callback and then to the console output, with its log
 * type and its printer both worked out from the bits of the mode. The LogDebugMessage overloads
 * funnel into LogDebugMessageCore, which counts fatal reports, guards against nested reports on
 * the same thread and prints through one shared FILE pointer. That pointer, the callback and the
 * counter are atomics, so threads may report at the same time without a lock.
 */
#include "Runtime/Utilities/LogAssert.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Unset until the first output, then standard output unless redirected.
std::atomic<FILE*> gLogFile{nullptr};

// Standard output as it was before the last redirect.
fpos_t gSavedStdoutPosition;
int gSavedStdoutDescriptor = -1;

std::atomic<LogMessageCallback> gLogCallback{nullptr};
std::atomic<bool> gLogCallbackThreaded{false};
std::atomic<int> gFatalReports{0};

// A report made while this thread is reporting (from the callback, say) is dropped.
thread_local bool tInsideReport = false;

// Installs standard output only if the pointer is still null, then reads it again, so a redirect
// that stores its file in between is kept.
FILE* LogFile() {
    FILE* file = gLogFile.load();
    if (file == nullptr) {
        FILE* expected = nullptr;
        gLogFile.compare_exchange_strong(expected, stdout);
        file = gLogFile.load();
    }
    return file;
}

void ConsoleVPrintf(const char* format, va_list arguments) {
    FILE* file = LogFile();
    std::vfprintf(file, format, arguments);
    std::fflush(file);
}

// The main thread of a Linux process is the one whose thread id is the process id.
bool IsMainThread() {
    return gettid() == getpid();
}

bool AnyBits(int mode, int bits) {
    return (mode & bits) != 0;
}

}  // namespace

// Variable arguments cannot be passed on from one variadic function to another, so each printer
// has to open its own va_list.
#define ORVEX_DEFINE_CONSOLE_PRINTER(name)      \
    void name(const char* format, ...) {        \
        va_list arguments;                      \
        va_start(arguments, format);            \
        ConsoleVPrintf(format, arguments);      \
        va_end(arguments);                      \
    }

ORVEX_DEFINE_CONSOLE_PRINTER(ConsolePrintf)
ORVEX_DEFINE_CONSOLE_PRINTER(ConsolePrintfError)
ORVEX_DEFINE_CONSOLE_PRINTER(ConsolePrintfAssert)
ORVEX_DEFINE_CONSOLE_PRINTER(ConsolePrintfWarning)
ORVEX_DEFINE_CONSOLE_PRINTER(ConsolePrintfLog)

#undef ORVEX_DEFINE_CONSOLE_PRINTER

LogType LogTypeFromMode(int mode) {
    // The first match wins, so the order of the tests ranks the types. kFatalError (0x8011) shares
    // 0x11 with 0x2951 and becomes an error; kWarning (0x200) misses that mask and meets 0x1280;
    // kLog (4) falls through to the end.
    if (AnyBits(mode, 0x20000)) return LogType_Exception;
    if (AnyBits(mode, 0x2951)) return LogType_Error;
    if (AnyBits(mode, 0x2)) return LogType_Assert;
    if (AnyBits(mode, 0x1280)) return LogType_Warning;
    return LogType_Log;
}

ConsolePrinter ConsolePrinterFromMode(int mode) {
    // Log bits are tested first here and errors are the fallback, so the result can differ from
    // LogTypeFromMode: mode 5 has the error type but the log printer, and mode 0 the log type but
    // the error printer.
    if (AnyBits(mode, 0x404)) return kConsolePrinterLog;
    if (AnyBits(mode, 0x280)) return kConsolePrinterWarning;
    if (AnyBits(mode, 0x2)) return kConsolePrinterAssert;
    return kConsolePrinterError;
}

bool RedirectStdoutToLogFile(const std::string& path) {
    // Text still buffered must reach the old destination before the descriptors change underneath
    // the streams.
    std::fflush(stdout);
    std::fflush(stderr);
    if (gSavedStdoutDescriptor >= 0) {
        // Closing the copy kept by an earlier call leaves at most one saved descriptor open.
        close(gSavedStdoutDescriptor);
    }
    std::fgetpos(stdout, &gSavedStdoutPosition);
    gSavedStdoutDescriptor = dup(fileno(stdout));

    // Set before the path is looked at, so both early returns leave output on stdout. After a
    // successful redirect the pointer stays right, because dup2 changes the descriptor below the
    // stream.
    gLogFile.store(stdout);
    if (path.empty()) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::string message = "Failed to open the log file " + path + ": " + std::strerror(errno);
        ErrorString(message);
        return false;
    }
    // One open file behind both descriptors: a single shared position keeps the order.
    dup2(fileno(file), STDOUT_FILENO);
    dup2(fileno(file), STDERR_FILENO);
    // Closes only the descriptor fopen made; the duplicates keep the file open.
    std::fclose(file);
    return true;
}

void SetLogMessageCallback(LogMessageCallback callback, bool threaded) {
    // The flag goes first: a thread that sees the new callback then also sees the flag that
    // belongs to it.
    gLogCallbackThreaded.store(threaded);
    gLogCallback.store(callback);
}

void LogDebugMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID,
                     int identifier) {
    LogDebugMessageCore(message, "", "", errorNumber, file, line, mode, instanceID, identifier);
}

void LogDebugMessage(const std::string& message, int errorNumber, const char* file, int line, int mode,
                     int instanceID, int identifier) {
    LogDebugMessage(message.c_str(), errorNumber, file, line, mode, instanceID, identifier);
}

int GetFatalReportCount() { return gFatalReports.load(std::memory_order_relaxed); }

void LogDebugMessageCore(const char* message, const char* stackTrace, const char* extraText, int errorNumber,
                         const char* file, int line, int mode, int, int) {
    LogType type = LogTypeFromMode(mode);
    // The whole mask is compared because kError shares bit 1 with it: 1 & 0x8011 is 1, not 0x8011.
    // Counting comes before the nesting check, so a dropped report still counts.
    if ((mode & kFatalError) == kFatalError) {
        gFatalReports.fetch_add(1, std::memory_order_relaxed);
    }
    if (tInsideReport) {
        return;
    }
    tInsideReport = true;

    const char* safeMessage = message ? message : "";
    const char* safeFile = file ? file : "";
    LogMessageCallback callback = gLogCallback.load();
    if (callback != nullptr && (gLogCallbackThreaded.load() || IsMainThread())) {
        callback(safeMessage, stackTrace ? stackTrace : "", type);
    }

    // Printed without building a string: reports of failed allocations come through here.
    const char* separator = extraText != nullptr ? "\n" : "";
    const char* extra = extraText != nullptr ? extraText : "";
    // An empty extra text also selects the long form. Message "a" from LogDebugMessage prints "a",
    // a line holding one space, the location line and a blank line.
    bool multiLine = extraText != nullptr || std::strchr(safeMessage, '\n') != nullptr;
    // The entries must stand in the order of the ConsolePrinter values that index them.
    static void (*const printers[])(const char*, ...) = {ConsolePrintfError, ConsolePrintfAssert,
                                                          ConsolePrintfWarning, ConsolePrintfLog};
    void (*print)(const char*, ...) = printers[ConsolePrinterFromMode(mode)];
    // The formats use %li, so the int has to be widened before it goes through variable arguments.
    long lineValue = line;
    if (errorNumber != 0) {
        long errorValue = errorNumber;
        print(multiLine ? "%s%s%s \n(Error: %li Filename: %s Line: %li)\n\n"
                        : "%s%s%s (Error: %li Filename: %s Line: %li)\n",
              safeMessage, separator, extra, errorValue, safeFile, lineValue);
    } else {
        print(multiLine ? "%s%s%s \n(Filename: %s Line: %li)\n\n" : "%s%s%s (Filename: %s Line: %li)\n",
              safeMessage, separator, extra, safeFile, lineValue);
    }

    tInsideReport = false;
}

// The result points into the given path and lives only as long as it does.
const char* ReportFileName(const char* path) {
    const char* runtime = std::strstr(path, "Runtime/");
    return runtime ? runtime : path;
}
