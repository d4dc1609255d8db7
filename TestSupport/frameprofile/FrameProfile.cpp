/*
 * Runs a program in a forked child, measures a number of its frames and returns the figures to the
 * parent through a pipe. In the child, Enter and Leave maintain a stack of sections, and Charge
 * books the elapsed time to the innermost one. FrameDone marks frame ends, starts measuring once
 * Arm has been called, and hands the figures over when enough frames are in. The linker-wrapped GL
 * and EGL calls add driver time and counts to the same state, which only the child's main thread
 * charges.
 */
#include "FrameProfile.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace FrameProfile {
namespace {

// Includes the base entry, so at most 31 sections are stacked above it.
constexpr int kDeepest = 32;

struct State {
    // False in the parent, which turns the timing and counting hooks into no-ops there.
    bool inChild = false;
    pthread_t mainThread{};
    int writeEnd = -1;
    // Entry 0 is the base that Leave never pops; time outside any section goes to kRest.
    int stack[kDeepest] = {kRest};
    int depth = 0;
    // Wall and thread CPU readings at the last Charge; the next one books the difference from
    // here.
    double last = 0.0;
    double lastCpu = 0.0;
    bool armed = false;
    bool measuring = false;
    // Counts every finished frame in the child, including those before measuring starts.
    int framesDone = 0;
    int framesWanted = 0;
    double frameStart = 0.0;
    double startWall = 0.0;
    double startThreadCpu = 0.0;
    double startProcessCpu = 0.0;
    // Sent to the parent as raw bytes, so it must stay plain data without pointers.
    Figures figures;
};

State gState;

double Seconds(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The monotonic clock is not moved by changes to the system time.
double Now() { return Seconds(CLOCK_MONOTONIC); }

// Also guards the unlocked state: GL calls from other threads still run but are not counted.
// inChild is tested first because mainThread has no meaning before Run sets it.
bool OnMainThread() { return gState.inChild && pthread_equal(pthread_self(), gState.mainThread); }

// The time since the last mark goes to the innermost open section, by both clocks.
void Charge(double now) {
    const double cpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
    // Sections get exclusive time. If A opens at 1.0 s, B inside it at 1.2, B closes at 1.5 and A
    // at 1.6, then A is charged 0.3 and B 0.3.
    const int section = gState.stack[gState.depth];
    gState.figures.sectionSeconds[section] += now - gState.last;
    gState.figures.sectionCpuSeconds[section] += cpu - gState.lastCpu;
    gState.last = now;
    gState.lastCpu = cpu;
}

void StartMeasuring(double now) {
    gState.measuring = true;
    // Discards whatever was charged, counted or set before this point. The section stack stays as
    // it is, so sections open now go on being charged.
    gState.figures = Figures();
    gState.frameStart = now;
    gState.startWall = now;
    gState.startThreadCpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
    gState.startProcessCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

[[noreturn]] void HandOver(double now) {
    Figures& figures = gState.figures;
    // Uses the mark of the last frame's end, so the wall time covers whole frames only.
    figures.wallSeconds = now - gState.startWall;
    figures.mainThreadCpuSeconds = Seconds(CLOCK_THREAD_CPUTIME_ID) - gState.startThreadCpu;
    figures.processCpuSeconds = Seconds(CLOCK_PROCESS_CPUTIME_ID) - gState.startProcessCpu;
    const char* bytes = reinterpret_cast<const char*>(&figures);
    size_t left = sizeof(figures);
    while (left > 0) {
        // A pipe may take only part of the data, hence the loop. After a real error the parent
        // receives too few bytes and reports a failure.
        ssize_t written = write(gState.writeEnd, bytes, left);
        if (written <= 0 && errno != EINTR) {
            break;
        }
        if (written > 0) {
            bytes += written;
            left -= static_cast<size_t>(written);
        }
    }
    // The program's own shutdown is not part of any frame.
    _exit(0);
}

// Around a GL call: the driver's time, and what the call asked of it.
template <class Call>
auto Driver(Call call) -> decltype(call()) {
    return Timed(kDriver, call);
}

void CountDraw(GLsizei vertices) {
    if (OnMainThread()) {
        gState.figures.drawCalls += 1.0;
        // For indexed draws this is the number of indices, so a vertex used by several triangles
        // counts each time.
        gState.figures.vertices += static_cast<double>(vertices);
    }
}

void CountTexels(GLsizei width, GLsizei height) {
    if (OnMainThread()) {
        // Reckons four bytes per texel whatever the format: a 256 by 256 upload counts as 262144
        // bytes.
        gState.figures.uploadedBytes += 4.0 * static_cast<double>(width) * static_cast<double>(height);
    }
}

}  // namespace

void Enter(int section) {
    if (!OnMainThread()) {
        return;
    }
    // Charged before the push, so the time up to now goes to the enclosing section.
    Charge(Now());
    if (gState.depth + 1 < kDeepest) {
        // A section number outside the table is booked under kRest, which keeps Charge inside its
        // arrays.
        gState.stack[++gState.depth] = section >= 0 && section < kMaxSections ? section : kRest;
    }
}

void Leave() {
    if (!OnMainThread()) {
        return;
    }
    // Charged before the pop, while the closing section is still the innermost.
    Charge(Now());
    if (gState.depth > 0) {
        --gState.depth;
    }
}

void FrameDone() {
    if (!OnMainThread()) {
        return;
    }
    double now = Now();
    // Closes the books at the same instant as the frame, so that section times and frame times
    // cover the same span.
    Charge(now);
    ++gState.framesDone;
    if (gState.measuring) {
        gState.figures.slowestFrameSeconds = std::max(gState.figures.slowestFrameSeconds, now - gState.frameStart);
        gState.frameStart = now;
        // HandOver does not return: the child exits inside the FrameDone call that completes the
        // last wanted frame.
        if (++gState.figures.frames >= gState.framesWanted) {
            HandOver(now);
        }
    } else if (gState.armed) {
        // The frame in which Arm was called is not measured; the first measured one begins here.
        StartMeasuring(now);
    }
}

// Values set before measuring starts are lost, because StartMeasuring clears the figures. Indices
// outside 0 to 3 are ignored.
void SetValue(int index, double value) {
    if (OnMainThread() && index >= 0 && index < 4) {
        gState.figures.values[index] = value;
    }
}

void Arm() { gState.armed = true; }

bool Armed() { return gState.armed; }

int FramesDone() { return gState.framesDone; }

// True only when the complete figures arrived. On false, error holds the reason, and figures may
// be partly overwritten if the child had begun sending.
bool Run(const std::function<int()>& program, int frames, int timeoutSeconds, Figures& figures, std::string& error) {
    int ends[2];
    if (pipe(ends) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        error = std::string("no child process: ") + std::strerror(errno);
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (child == 0) {
        close(ends[0]);
        // The program's chatter would mix with the benchmark's table.
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            close(quiet);
        }
        // Set after the fork, so it changes only the child's copy of the state.
        gState.inChild = true;
        gState.mainThread = pthread_self();
        gState.writeEnd = ends[1];
        gState.framesWanted = frames;
        // The first Charge needs a starting point; from zero it would book the whole clock
        // reading.
        gState.last = Now();
        gState.lastCpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
        // The default action of SIGALRM ends the child, which the parent reports as a timeout.
        alarm(static_cast<unsigned>(timeoutSeconds));
        // Returns only if too few frames were measured, since HandOver exits the process. A status
        // of 0 is turned into 3 so that an early end does not look like success.
        int status = program();
        // Ended before its frames were measured.
        _exit(status == 0 ? 3 : status);
    }
    // While the parent held this end open, read would never see the end of the pipe if the child
    // died early.
    close(ends[1]);
    char* bytes = reinterpret_cast<char*>(&figures);
    size_t got = 0;
    for (;;) {
        // The figures can arrive in pieces, so each read continues where the last one stopped.
        ssize_t count = read(ends[0], bytes + got, sizeof(figures) - got);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        got += static_cast<size_t>(count);
        if (got == sizeof(figures)) {
            break;
        }
    }
    close(ends[0]);
    int status = 0;
    // Reaps the child so that no zombie remains, retrying when a signal interrupts the wait. It
    // comes after the reading, so a child still writing is not left blocked on a full pipe.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The byte count decides, not the exit status.
    if (got == sizeof(figures)) {
        return true;
    }
    char reason[160];
    if (WIFSIGNALED(status)) {
        std::snprintf(reason, sizeof(reason), "the program was ended by signal %d (%s) before %d frames were measured",
                      WTERMSIG(status), WTERMSIG(status) == SIGALRM ? "timed out" : strsignal(WTERMSIG(status)), frames);
    } else {
        std::snprintf(reason, sizeof(reason), "the program ended with status %d before %d frames were measured",
                      WIFEXITED(status) ? WEXITSTATUS(status) : -1, frames);
    }
    error = reason;
    return false;
}

}  // namespace FrameProfile

using FrameProfile::Driver;

// The GL and EGL calls where the driver does its work: drawing, clearing, uploads, read-back,
// flushes and the swap. The linker sends the program's calls here (--wrap).
extern "C" {

// With --wrap, a call to glClear binds to __wrap_glClear, and __real_glClear names the original.
// This works on names at link time, so calls through pointers from eglGetProcAddress are not seen
// here.
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __real_glClear(GLbitfield mask);
void __real_glFlush();
void __real_glFinish();
void __real_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const void* pixels);
void __real_glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, const void* pixels);
void __real_glCompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,
                                   GLint border, GLsizei size, const void* data);
void __real_glCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                             GLsizei height, GLint border);
void __real_glCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y,
                                GLsizei width, GLsizei height);
void __real_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
void __real_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void __real_glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
EGLBoolean __real_eglSwapBuffers(EGLDisplay display, EGLSurface surface);

void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    FrameProfile::CountDraw(count);
    Driver([&] { __real_glDrawArrays(mode, first, count); });
}

void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    FrameProfile::CountDraw(count);
    Driver([&] { __real_glDrawElements(mode, count, type, indices); });
}

void __wrap_glClear(GLbitfield mask) {
    if (FrameProfile::OnMainThread()) {
        FrameProfile::gState.figures.clears += 1.0;
    }
    Driver([&] { __real_glClear(mask); });
}

void __wrap_glFlush() {
    Driver([&] { __real_glFlush(); });
}

void __wrap_glFinish() {
    // glFinish waits for the GL work to complete, so it can show much wall time and little CPU
    // time in the driver section.
    Driver([&] { __real_glFinish(); });
}

void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const void* pixels) {
    FrameProfile::CountTexels(width, height);
    Driver([&] { __real_glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels); });
}

void __wrap_glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                            GLenum type, const void* pixels) {
    FrameProfile::CountTexels(width, height);
    Driver([&] { __real_glTexSubImage2D(target, level, x, y, width, height, format, type, pixels); });
}

void __wrap_glCompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,
                                   GLint border, GLsizei size, const void* data) {
    // Only timed: compressed data and the framebuffer copies below do not add to uploadedBytes.
    Driver([&] { __real_glCompressedTexImage2D(target, level, internalFormat, width, height, border, size, data); });
}

void __wrap_glCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                             GLsizei height, GLint border) {
    Driver([&] { __real_glCopyTexImage2D(target, level, internalFormat, x, y, width, height, border); });
}

void __wrap_glCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y,
                                GLsizei width, GLsizei height) {
    Driver([&] { __real_glCopyTexSubImage2D(target, level, xOffset, yOffset, x, y, width, height); });
}

void __wrap_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
    // Reading back normally waits for earlier drawing to finish, and that wait is charged to the
    // driver too.
    Driver([&] { __real_glReadPixels(x, y, width, height, format, type, pixels); });
}

void __wrap_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    // Buffer uploads are timed, but their size is not added to uploadedBytes.
    Driver([&] { __real_glBufferData(target, size, data, usage); });
}

void __wrap_glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    Driver([&] { __real_glBufferSubData(target, offset, size, data); });
}

EGLBoolean __wrap_eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    // The result passes through Driver to the caller. Any wait for the display inside the swap
    // counts as driver time. The swap does not end a frame by itself; that takes a call to
    // FrameDone.
    return Driver([&] { return __real_eglSwapBuffers(display, surface); });
}

}  // extern "C"
