/*
 * Keeps a record of API calls and the results forced on them, both behind one mutex. An API
 * function passes its name and arguments to journalCall first; when that returns true, the
 * function ends at once with the forced status. The text helpers at the end serve the journal's
 * callers and error reports.
 */
#include "koraopenapi/KoraJournal.h"
#include "StandIn.h"

#include <EGL/egl.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

struct Journal {
    std::mutex mutex;
    std::vector<KoraJournal::Call> calls;
    std::map<std::string, int> forcedResults;
};

// Built on first use, so a call made during static initialisation finds it ready.
Journal& journal() {
    static Journal instance;
    return instance;
}

}  // namespace

namespace KoraJournal {

std::vector<Call> calls() {
    std::lock_guard<std::mutex> lock(journal().mutex);
    return journal().calls;
}

// Takes no lock itself: calls() does, and this mutex cannot be locked twice by one thread.
std::vector<std::string> functions() {
    std::vector<std::string> names;
    for (const Call& call : calls()) {
        names.push_back(call.function);
    }
    return names;
}

void clear() {
    std::lock_guard<std::mutex> lock(journal().mutex);
    journal().calls.clear();
}

// Stays in force for later calls until replaced or cleared; clear() empties only the record.
void forceResult(const std::string& function, int status) {
    std::lock_guard<std::mutex> lock(journal().mutex);
    journal().forcedResults[function] = status;
}

void clearForcedResults() {
    std::lock_guard<std::mutex> lock(journal().mutex);
    journal().forcedResults.clear();
}

}  // namespace KoraJournal

namespace KoraInternal {

// A call is recorded even when its result is forced. Without a forced result `status` is left as
// it was.
bool journalCall(const char* function, const std::string& arguments, int& status) {
    bool contextCurrent = eglGetCurrentContext() != EGL_NO_CONTEXT;
    std::lock_guard<std::mutex> lock(journal().mutex);
    journal().calls.push_back(KoraJournal::Call{function, arguments, contextCurrent});
    auto forced = journal().forcedResults.find(function);
    if (forced == journal().forcedResults.end()) {
        return false;
    }
    status = forced->second;
    return true;
}

std::string formatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    char buffer[1024];
    int length = std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    if (length < 0) {
        return std::string();
    }
    if (static_cast<size_t>(length) < sizeof(buffer)) {
        return std::string(buffer, static_cast<size_t>(length));
    }
    // Text of 1024 bytes or more is formatted again at its full length, with one byte more for the
    // closing NUL. The argument list was used up by the first pass and must be started anew.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    va_start(arguments, format);
    std::vsnprintf(&text[0], text.size(), format, arguments);
    va_end(arguments);
    text.resize(static_cast<size_t>(length));
    return text;
}

void reportError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::fputs("koraopenapi: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
}

}  // namespace KoraInternal
