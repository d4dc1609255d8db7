#pragma once

#include <functional>
#include <string>

namespace Vorlane {

// The one logging entry point of the game. The game itself writes nothing; a sink can be
// installed (tests, development runs) to receive every message.
class Logger {
public:
    enum Severity { VERBOSE = 0, DEBUG = 1, INFO = 2, WARN = 3, ERROR = 4, FATAL = 5 };

    typedef std::function<void(const char* category, Severity severity, const std::string& message)> Sink;

    static void printf(const char* category, Severity severity, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    static void setMinimalSeverityToLog(Severity severity) { mMinimalSeverityToLog = severity; }
    static Severity getMinimalSeverityToLog() { return mMinimalSeverityToLog; }

    // The sink sees every message, whatever the threshold; an empty sink makes logging silent.
    static void setSink(const Sink& sink);

    // "VERBOSE" ... "FATAL"; anything else is a programming error.
    static const char* severityText(int severity);
    // A severity by its name in any case ("warn", "ERROR"); false for anything else.
    static bool severityFromText(const std::string& text, Severity& severity);

    // A sink that writes each message of at least `minimum` severity on standard error, for
    // tools and development runs where nobody would read the log otherwise.
    static void logToStandardError(Severity minimum);
    // Installs that sink when the environment variable names a severity (VORLANE_LOG=warn);
    // without the variable logging stays as it is, a value that names none is reported on
    // standard error. True when the sink was installed.
    static bool logToStandardErrorWhenAsked(const char* variable);

private:
    static Severity mMinimalSeverityToLog;
};

}  // namespace Vorlane
