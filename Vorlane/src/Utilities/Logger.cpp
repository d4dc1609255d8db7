/*
 * Formats log messages and passes them to one replaceable sink; until setSink or
 * logToStandardError installs one, messages are dropped. logToStandardErrorWhenAsked lets an
 * environment variable switch the log on and choose its lowest severity.
 */
#include "Utilities/Logger.h"

#include "Utilities/Assert.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace Vorlane {

Logger::Severity Logger::mMinimalSeverityToLog = Logger::VERBOSE;

namespace {

Logger::Sink& sink() {
    // A local static is built on first use, so logging also works while other files' globals are
    // still being constructed.
    static Logger::Sink instance;
    return instance;
}

}  // namespace

void Logger::printf(const char* category, Severity severity, const char* format, ...) {
    Sink& target = sink();
    // Checked first, so that logging without a sink costs no formatting.
    if (!target) {
        return;
    }
    va_list args;
    va_start(args, format);
    va_list measure;
    // Measuring the length uses up an argument list, so it works on a copy and args stays fresh
    // for the real formatting.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string message;
    // An empty or failed format still reaches the sink, as an empty message.
    if (length > 0) {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        message.assign(text.data(), static_cast<size_t>(length));
    }
    va_end(args);
    target(category ? category : "", severity, message);
}

void Logger::setSink(const Sink& newSink) {
    sink() = newSink;
}

bool Logger::severityFromText(const std::string& text, Severity& severity) {
    // Ignores case, and leaves severity unchanged when no name matches.
    for (int candidate = VERBOSE; candidate <= FATAL; ++candidate) {
        if (strcasecmp(text.c_str(), severityText(candidate)) == 0) {
            severity = static_cast<Severity>(candidate);
            return true;
        }
    }
    return false;
}

void Logger::logToStandardError(Severity minimum) {
    // minimum is captured by value because the sink outlives this call.
    setSink([minimum](const char* category, Severity severity, const std::string& message) {
        if (severity < minimum) {
            return;
        }
        const bool ended = !message.empty() && message[message.size() - 1] == '\n';
        std::fprintf(stderr, "%s %s: %s%s", category, severityText(severity), message.c_str(), ended ? "" : "\n");
    });
}

bool Logger::logToStandardErrorWhenAsked(const char* variable) {
    const char* text = std::getenv(variable);
    if (!text || !*text) {
        return false;
    }
    Severity minimum = VERBOSE;
    if (!severityFromText(text, minimum)) {
        std::fprintf(stderr, "%s=%s names no severity (verbose, debug, info, warn, error, fatal); the log stays off\n",
                     variable, text);
        return false;
    }
    logToStandardError(minimum);
    return true;
}

const char* Logger::severityText(int idx) {
    // Indexed by Severity's number, so the order must match the enum.
    static const char* const texts[] = {"VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
    VORLANE_ASSERT(0 <= idx && idx <= 5 && "Unknown severity");
    return texts[idx];
}

}  // namespace Vorlane
