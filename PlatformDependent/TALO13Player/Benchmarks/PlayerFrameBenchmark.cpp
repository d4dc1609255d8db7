// OrvexPlayer itself on the sample game's data folder that tools/sample_data writes (this
// program sits beside it, where the player looks for its data), headless and unpaced (the
// stand-in runs unpaced and the time manager's frame sync is told of no frame rate): 600
// frames of the crate room (told to stay past its five seconds) after the first few, in a
// child process. The frame
// loop names each of its steps as it reaches them; the time per frame is the main thread's,
// split by those steps into physics, scripts, culling, drawing, skinning, particles,
// animation, audio, the immediate-mode GUI pass (its repaint event), the GL driver's calls and the rest. "player_ms" is the frame's wall
// time without the driver's calls, so a busy machine's preemption counts in it; "player_cpu_ms"
// is the main thread's own CPU time (its thread CPU clock) without the driver's calls, which
// no other process's work enters. The driver's rasteriser threads show in "other_threads_cpu_ms".
#include "FrameProfile.h"

#include "PlatformDependent/TALO13Player/PlayerEntry.h"
#include "Runtime/Misc/PlayerLoop.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// What the per-frame figures measure, in the header of the benchmark's output.
const bool kFiguresExplained = [] {
    benchmark::AddCustomContext("player_ms", "wall time per frame outside the GL driver's calls (preemption included)");
    benchmark::AddCustomContext("player_cpu_ms",
                                "the main thread's CPU time per frame outside the GL driver's calls (thread CPU clock)");
    benchmark::AddCustomContext("main_cpu_ms", "the main thread's CPU time per frame, the driver's calls included");
    return true;
}();

constexpr int kFrames = 600;
// The first frame draws twice and the scene settles in: not measured.
constexpr int kWarmUpFrames = 10;
constexpr int kTimeoutSeconds = 600;

enum Section {
    kPhysics = FrameProfile::kFirstOwnSection,
    kScripts,
    kCulling,
    kDrawing,
    kSkinning,
    kParticles,
    kAnimation,
    kAudio,
    kGUI,
};

struct StepSection {
    const char* step;
    int section;
};

// The frame loop's steps by what they do; the others are the rest.
const StepSection kStepSections[] = {
    {"physics prepare", kPhysics},       {"physics zero step", kPhysics}, {"physics step", kPhysics},
    {"physics interpolate", kPhysics},   {"character controllers", kPhysics}, {"physics pre-render", kPhysics},
    {"fixed behaviours", kScripts},      {"behaviours", kScripts},        {"late behaviours", kScripts},
    {"mouse events", kScripts},          {"delayed 1", kScripts},         {"delayed 2", kScripts},
    {"delayed 4", kScripts},             {"delayed 32", kScripts},        {"offscreen cameras", kDrawing},
    {"cameras", kDrawing},               {"repaint", kGUI},           {"skinned meshes", kSkinning},
    {"particle systems", kParticles},    {"particle emitters", kParticles}, {"animation", kAnimation},
    {"audio fixed", kAudio},             {"audio", kAudio},
};

int SectionOfStep(const char* step) {
    for (const StepSection& entry : kStepSections) {
        if (std::strcmp(entry.step, step) == 0) {
            return entry.section;
        }
    }
    return FrameProfile::kRest;
}

bool gStepOpen = false;

void OnStep(const char* step) {
    if (gStepOpen) {
        FrameProfile::Leave();
    }
    FrameProfile::Enter(SectionOfStep(step));
    gStepOpen = true;
}

// A save folder of its own beside the program, emptied at every start: what another run of
// the game stored (a quality level among it) must not change the figures.
std::string FreshSaveFolder() {
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    const std::filesystem::path folder =
        (length > 0 ? std::filesystem::path(std::string(program, static_cast<size_t>(length))).parent_path()
                    : std::filesystem::temp_directory_path()) /
        "playerframe-save";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return folder.string();
}

int PlaySample() {
    setenv("KORA_SAVE_DIRECTORY", FreshSaveFolder().c_str(), 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    setenv("KORA_FRAME_RATE", "0", 1);
    setenv("AUDIOKIT_WAV_FILE", "/dev/null", 1);
    unsetenv("DISPLAY");
    unsetenv("KORA_INPUT");
    unsetenv("KORA_CAPTURE");
    setenv("SAMPLE_GAME_ROOM_SECONDS", "3600", 1);
    SetPlayerLoopTrace(OnStep);
    char name[] = "OrvexPlayer";
    char noLog[] = "-nolog";
    char* arguments[] = {name, noLog, nullptr};
    return PlayerMain(2, arguments);
}

void BM_PlayerFrames(benchmark::State& state) {
    FrameProfile::Figures figures;
    std::string error;
    double frames = 0.0;
    double wall = 0.0;
    double sections[FrameProfile::kMaxSections] = {};
    double driverCpu = 0.0;
    double mainCpu = 0.0;
    double processCpu = 0.0;
    double slowest = 0.0;
    double drawCalls = 0.0;
    double vertices = 0.0;
    for (auto _ : state) {
        if (!FrameProfile::Run(PlaySample, kFrames, kTimeoutSeconds, figures, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(figures.wallSeconds / figures.frames);
        frames += figures.frames;
        wall += figures.wallSeconds;
        for (int section = 0; section < FrameProfile::kMaxSections; ++section) {
            sections[section] += figures.sectionSeconds[section];
        }
        driverCpu += figures.sectionCpuSeconds[FrameProfile::kDriver];
        mainCpu += figures.mainThreadCpuSeconds;
        processCpu += figures.processCpuSeconds;
        slowest = std::max(slowest, figures.slowestFrameSeconds);
        drawCalls += figures.drawCalls;
        vertices += figures.vertices;
    }
    auto perFrameMs = [&](double seconds) { return seconds * 1e3 / frames; };
    auto share = [&](double seconds) { return 100.0 * seconds / wall; };
    const struct {
        const char* name;
        int section;
    } kReported[] = {{"physics", kPhysics},     {"scripts", kScripts},     {"culling", kCulling},
                     {"drawing", kDrawing},     {"skinning", kSkinning},   {"particles", kParticles},
                     {"animation", kAnimation}, {"audio", kAudio},         {"gui", kGUI},
                     {"rest", FrameProfile::kRest},
                     {"driver", FrameProfile::kDriver}};
    state.counters["fps"] = frames / wall;
    state.counters["frame_ms"] = perFrameMs(wall);
    state.counters["player_ms"] = perFrameMs(wall - sections[FrameProfile::kDriver]);
    state.counters["player_cpu_ms"] = perFrameMs(mainCpu - driverCpu);
    for (const auto& reported : kReported) {
        state.counters[std::string(reported.name) + "_%"] = share(sections[reported.section]);
        state.counters[std::string(reported.name) + "_ms"] = perFrameMs(sections[reported.section]);
    }
    state.counters["main_cpu_ms"] = perFrameMs(mainCpu);
    state.counters["other_threads_cpu_ms"] = perFrameMs(processCpu - mainCpu);
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["draw_calls"] = drawCalls / frames;
    state.counters["vertices"] = vertices / frames;
}

BENCHMARK(BM_PlayerFrames)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The player's own steps, by their linker names (the CMakeLists beside wraps them). A
// member function takes its object first.
extern "C" {

bool __real__Z10PlayerLoopv();
void __real__ZN6Camera4CullEbb(void* camera, bool explicitCull, bool useOcclusion);
void __real__ZN11TimeManager4SyncEi(void* time, int targetFrameRate);

// A frame runs from one loop to the next; the step open at a loop's end closes with it.
bool __wrap__Z10PlayerLoopv() {
    FrameProfile::FrameDone();
    if (!FrameProfile::Armed() && FrameProfile::FramesDone() >= kWarmUpFrames) {
        FrameProfile::Arm();
    }
    bool result = __real__Z10PlayerLoopv();
    if (gStepOpen) {
        FrameProfile::Leave();
        gStepOpen = false;
    }
    return result;
}

// Unpaced: the frame sync as with no target frame rate, whatever the quality's vSyncCount.
void __wrap__ZN11TimeManager4SyncEi(void* time, int) { __real__ZN11TimeManager4SyncEi(time, 0); }

void __wrap__ZN6Camera4CullEbb(void* camera, bool explicitCull, bool useOcclusion) {
    FrameProfile::Timed(kCulling, [&] { __real__ZN6Camera4CullEbb(camera, explicitCull, useOcclusion); });
}

}  // extern "C"
