/*
 * Writes one line per screen event, headed by the frame number, to an optional trace file. The
 * public calls build the text and _write sends it out, choosing the file on first use unless
 * openFile has done so.
 */
#include "Screens/ScreenTrace.h"

#include "Utilities/Logger.h"

#include "koraopenapi/KoraStandIn.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Vorlane {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct TraceFile {
    // Set even when no file results, so the environment is consulted once at most.
    bool chosen = false;
    std::unique_ptr<std::FILE, FileCloser> file;
};

TraceFile& traceFile() {
    static TraceFile instance;
    return instance;
}

}  // namespace

void ScreenTrace::openFile(const std::string& path) {
    TraceFile& trace = traceFile();
    trace.chosen = true;
    // Closes the old file before the same path may be opened again. An empty path leaves tracing
    // off.
    trace.file.reset();
    if (path.empty()) {
        return;
    }
    trace.file.reset(std::fopen(path.c_str(), "w"));
    if (!trace.file) {
        Logger::printf("Vorlane", Logger::ERROR, "ScreenTrace - cannot write the screen trace %s; no trace\n",
                       path.c_str());
    }
}

void ScreenTrace::_write(const std::string& line) {
    TraceFile& trace = traceFile();
    if (!trace.chosen) {
        // VORLANE_SCREEN_TRACE gives the path; if it is unset, the empty path turns tracing off.
        const char* path = std::getenv("VORLANE_SCREEN_TRACE");
        openFile(path ? path : "");
    }
    if (!trace.file) {
        return;
    }
    std::fprintf(trace.file.get(), "%ld %s\n", KORA_STANDIN_FrameNumber(), line.c_str());
    // A run that crashes still leaves the screens it reached.
    std::fflush(trace.file.get());
}

void ScreenTrace::pushed(unsigned int screen) { _write("push " + std::to_string(screen)); }

void ScreenTrace::popped(unsigned int screen) { _write("pop " + std::to_string(screen)); }

void ScreenTrace::swapped(unsigned int from, unsigned int to) {
    _write("swap " + std::to_string(from) + " " + std::to_string(to));
}

void ScreenTrace::popupShown(const std::string& kind, int id) { _write("popup " + kind + " " + std::to_string(id)); }

void ScreenTrace::levelLoaded(const std::string& file) { _write("level " + file); }

}  // namespace Vorlane
