#pragma once

// Where a program's frames go, for the frame benchmarks: the whole program runs in a child
// process, as it runs on its own, while the functions the benchmark names and the GL calls
// that cost the driver real work are linked through timing wrappers (project_frame_benchmark
// in cmake/ProjectTargets.cmake). Time on the main thread, by the wall clock and by the
// thread's CPU clock, goes to the innermost section open; what lies in no section is the rest
// of the frame. Whatever the GL driver does on its
// own threads shows in the process's CPU time beside the main thread's.
#include <functional>
#include <string>

namespace FrameProfile {

constexpr int kMaxSections = 12;
// Section 0 is the rest of the frame, section 1 the GL driver's calls; a benchmark's own
// start at kFirstOwnSection.
constexpr int kRest = 0;
constexpr int kDriver = 1;
constexpr int kFirstOwnSection = 2;

// The figures of the measured frames, as the child hands them to the benchmark.
struct Figures {
    int frames = 0;
    double wallSeconds = 0.0;
    double slowestFrameSeconds = 0.0;
    double mainThreadCpuSeconds = 0.0;
    double processCpuSeconds = 0.0;
    double sectionSeconds[kMaxSections] = {};
    // The main thread's own CPU time in each section (its thread CPU clock): unlike the wall
    // time, nothing the machine runs beside the program counts in it.
    double sectionCpuSeconds[kMaxSections] = {};
    double drawCalls = 0.0;
    double vertices = 0.0;
    double clears = 0.0;
    double uploadedBytes = 0.0;
    // What the benchmark notes about the program as it ran (counts of things on screen).
    double values[4] = {};
};

// On the main thread, inside the child: a section opens and closes around a call. Calls
// from other threads are not timed.
void Enter(int section);
void Leave();

template <class Call>
auto Timed(int section, Call call) -> decltype(call()) {
    struct Closer {
        ~Closer() { Leave(); }
    } closer;
    Enter(section);
    return call();
}

// Marks the end of a frame. Measuring starts at the first frame end after Arm() and stops
// after the frames asked for, when the child hands its figures over and ends at once.
void FrameDone();
void SetValue(int index, double value);
void Arm();
bool Armed();
int FramesDone();

// Runs the program in a child process until it has measured `frames` frames after Arm()
// (or ends, or passes timeoutSeconds). False with the reason in error when no figures came.
bool Run(const std::function<int()>& program, int frames, int timeoutSeconds, Figures& figures, std::string& error);

}  // namespace FrameProfile
