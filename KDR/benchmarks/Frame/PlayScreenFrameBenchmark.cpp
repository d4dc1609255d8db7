// tidewell itself on the play screen, started with --level, headless and unpaced on the
// stand-in's virtual clock as the end-to-end runs play: 600 frames after the level's first
// world step, each run in a child process. The time per frame is the main thread's, split
// into the world step (pre-update, steps and post-update without the fluid), the fluid step,
// drawing (the draw lists the screens build, without the GL calls), the GL driver's calls
// and the rest (screen logic, the frame clock, the stand-in). "game_ms" is the frame without
// the driver's calls: the game's own time. The driver's rasteriser threads show in
// "other_threads_cpu_ms", the process's CPU beyond the main thread's.
//
// Levels: theyve_got_chemistry has the most fluid of the shipped levels (625 cells of it),
// rock_bottom the most objects (8), first_dig is the level the end-to-end run plays. The
// variant without multisampling asks EGL for no sample buffers, to show what the TV's 4x
// costs the driver.
#include "FrameProfile.h"

#include "Fluids.h"
#include "GameInit.h"
#include "Platform/GameMain.h"
#include "World.h"

#include <EGL/egl.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr int kTimeoutSeconds = 900;

enum Section { kWorld = FrameProfile::kFirstOwnSection, kFluid, kDrawing };

enum Value { kParticles, kObjects };

bool gMultisample = true;

// A folder whose entries lead to the staged content, so that the run's player database is
// made afresh beside them and the staged folder stays as the build made it.
std::string WorkFolder(std::string& error) {
    static std::string folder;
    if (!folder.empty()) {
        return folder;
    }
    std::error_code failure;
    std::filesystem::path content(STAGED_CONTENT_DIR);
    // One per benchmark process, so that runs side by side keep their databases apart.
    std::filesystem::path work =
        std::filesystem::temp_directory_path(failure) / ("tidewell-frames-" + std::to_string(getpid()));
    std::filesystem::remove_all(work, failure);
    std::filesystem::create_directories(work, failure);
    for (const auto& entry : std::filesystem::directory_iterator(content, failure)) {
        if (entry.path().filename() == ".vxapp_user_data") {
            continue;
        }
        std::filesystem::create_symlink(entry.path(), work / entry.path().filename(), failure);
        if (failure) {
            error = "cannot link " + entry.path().string() + " into " + work.string() + ": " + failure.message();
            return std::string();
        }
    }
    if (failure) {
        error = "cannot read the staged content " + content.string() + ": " + failure.message();
        return std::string();
    }
    folder = work.string();
    static const pid_t owner = getpid();
    // Only the benchmark's own exit removes it; a child that ends through exit() leaves it.
    std::atexit([] {
        if (getpid() == owner) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    });
    return folder;
}

int PlayLevel(const std::string& folder, const std::string& level) {
    std::error_code failure;
    std::filesystem::remove_all(std::filesystem::path(folder) / ".vxapp_user_data", failure);
    if (chdir(folder.c_str()) != 0) {
        return 2;
    }
    setenv("PWD", folder.c_str(), 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    setenv("KORA_FRAME_RATE", "0", 1);
    unsetenv("DISPLAY");
    unsetenv("KORA_INPUT");
    unsetenv("KORA_CAPTURE");
    setStartLevel(level);
    char name[] = "tidewell";
    char* arguments[] = {name, nullptr};
    return Game_Main(1, arguments, initGame);
}

void BM_PlayScreenFrames(benchmark::State& state, const char* level, bool multisample) {
    std::string error;
    std::string folder = WorkFolder(error);
    if (folder.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    gMultisample = multisample;
    const std::string file = std::string("/Levels/") + level + ".png";
    FrameProfile::Figures figures;
    double frames = 0.0;
    double wall = 0.0;
    double sections[FrameProfile::kMaxSections] = {};
    double mainCpu = 0.0;
    double processCpu = 0.0;
    double slowest = 0.0;
    double drawCalls = 0.0;
    double vertices = 0.0;
    double clears = 0.0;
    for (auto _ : state) {
        if (!FrameProfile::Run([&] { return PlayLevel(folder, file); }, kFrames, kTimeoutSeconds, figures, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(figures.wallSeconds / figures.frames);
        frames += figures.frames;
        wall += figures.wallSeconds;
        for (int section = 0; section < FrameProfile::kMaxSections; ++section) {
            sections[section] += figures.sectionSeconds[section];
        }
        mainCpu += figures.mainThreadCpuSeconds;
        processCpu += figures.processCpuSeconds;
        slowest = std::max(slowest, figures.slowestFrameSeconds);
        drawCalls += figures.drawCalls;
        vertices += figures.vertices;
        clears += figures.clears;
    }
    auto perFrameMs = [&](double seconds) { return seconds * 1e3 / frames; };
    auto share = [&](double seconds) { return 100.0 * seconds / wall; };
    double game = wall - sections[FrameProfile::kDriver];
    state.counters["frame_ms"] = perFrameMs(wall);
    state.counters["game_ms"] = perFrameMs(game);
    state.counters["world_ms"] = perFrameMs(sections[kWorld]);
    state.counters["fluid_ms"] = perFrameMs(sections[kFluid]);
    state.counters["drawing_ms"] = perFrameMs(sections[kDrawing]);
    state.counters["rest_ms"] = perFrameMs(sections[FrameProfile::kRest]);
    state.counters["driver_ms"] = perFrameMs(sections[FrameProfile::kDriver]);
    state.counters["world_%"] = share(sections[kWorld]);
    state.counters["fluid_%"] = share(sections[kFluid]);
    state.counters["drawing_%"] = share(sections[kDrawing]);
    state.counters["rest_%"] = share(sections[FrameProfile::kRest]);
    state.counters["driver_%"] = share(sections[FrameProfile::kDriver]);
    state.counters["main_cpu_ms"] = perFrameMs(mainCpu);
    state.counters["other_threads_cpu_ms"] = perFrameMs(processCpu - mainCpu);
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["draw_calls"] = drawCalls / frames;
    state.counters["vertices"] = vertices / frames;
    state.counters["clears"] = clears / frames;
    // As the child saw them at its last world step.
    state.counters["particles"] = figures.values[kParticles];
    state.counters["objects"] = figures.values[kObjects];
}

BENCHMARK_CAPTURE(BM_PlayScreenFrames, theyve_got_chemistry, "theyve_got_chemistry", true)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayScreenFrames, rock_bottom, "rock_bottom", true)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayScreenFrames, first_dig, "first_dig", true)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayScreenFrames, theyve_got_chemistry_no_multisampling, "theyve_got_chemistry", false)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The game's steps, by their linker names (KDR/CMakeLists.txt wraps them). A member
// function takes its object first.
extern "C" {

void __real__ZN7Vorlane13ScreenManager6updateEf(float elapsed);
void __real__ZN7Vorlane13ScreenManager4drawEj(unsigned int mode);
void __real__ZN10Cascadoria5World9preUpdateEf(Cascadoria::World* world, float elapsed);
void __real__ZN10Cascadoria5World6updateEf(Cascadoria::World* world, float step);
void __real__ZN10Cascadoria5World10postUpdateEf(Cascadoria::World* world, float elapsed);
void __real__ZN10Cascadoria6Fluids6updateEf(Cascadoria::Fluids* fluids, float step);
void __real__ZN10Cascadoria6Fluids14updatePerFrameEv(Cascadoria::Fluids* fluids);
void __real__ZN10Cascadoria6Fluids24applyParticleConstraintsEv(Cascadoria::Fluids* fluids);
EGLBoolean __real_eglChooseConfig(EGLDisplay display, const EGLint* attributes, EGLConfig* configs, EGLint size,
                                  EGLint* count);

// A frame runs from one screen update to the next.
void __wrap__ZN7Vorlane13ScreenManager6updateEf(float elapsed) {
    FrameProfile::FrameDone();
    __real__ZN7Vorlane13ScreenManager6updateEf(elapsed);
}

void __wrap__ZN7Vorlane13ScreenManager4drawEj(unsigned int mode) {
    FrameProfile::Timed(kDrawing, [&] { __real__ZN7Vorlane13ScreenManager4drawEj(mode); });
}

void __wrap__ZN10Cascadoria5World9preUpdateEf(Cascadoria::World* world, float elapsed) {
    FrameProfile::Timed(kWorld, [&] { __real__ZN10Cascadoria5World9preUpdateEf(world, elapsed); });
}

void __wrap__ZN10Cascadoria5World6updateEf(Cascadoria::World* world, float step) {
    // The level is up: measuring starts with the next frame.
    FrameProfile::Arm();
    FrameProfile::Timed(kWorld, [&] { __real__ZN10Cascadoria5World6updateEf(world, step); });
    if (Cascadoria::Fluids* fluids = world->getFluids()) {
        FrameProfile::SetValue(kParticles, fluids->getNumLiveParticlesTotal());
    }
    FrameProfile::SetValue(kObjects, static_cast<double>(world->getInteractiveObjectList().size()));
}

void __wrap__ZN10Cascadoria5World10postUpdateEf(Cascadoria::World* world, float elapsed) {
    FrameProfile::Timed(kWorld, [&] { __real__ZN10Cascadoria5World10postUpdateEf(world, elapsed); });
}

void __wrap__ZN10Cascadoria6Fluids6updateEf(Cascadoria::Fluids* fluids, float step) {
    FrameProfile::Timed(kFluid, [&] { __real__ZN10Cascadoria6Fluids6updateEf(fluids, step); });
}

void __wrap__ZN10Cascadoria6Fluids14updatePerFrameEv(Cascadoria::Fluids* fluids) {
    FrameProfile::Timed(kFluid, [&] { __real__ZN10Cascadoria6Fluids14updatePerFrameEv(fluids); });
}

void __wrap__ZN10Cascadoria6Fluids24applyParticleConstraintsEv(Cascadoria::Fluids* fluids) {
    FrameProfile::Timed(kFluid, [&] { __real__ZN10Cascadoria6Fluids24applyParticleConstraintsEv(fluids); });
}

// Without multisampling the request for sample buffers is left out.
EGLBoolean __wrap_eglChooseConfig(EGLDisplay display, const EGLint* attributes, EGLConfig* configs, EGLint size,
                                  EGLint* count) {
    if (gMultisample || !attributes) {
        return __real_eglChooseConfig(display, attributes, configs, size, count);
    }
    std::vector<EGLint> single;
    for (const EGLint* attribute = attributes; *attribute != EGL_NONE; attribute += 2) {
        if (attribute[0] != EGL_SAMPLE_BUFFERS && attribute[0] != EGL_SAMPLES) {
            single.push_back(attribute[0]);
            single.push_back(attribute[1]);
        }
    }
    single.push_back(EGL_NONE);
    return __real_eglChooseConfig(display, single.data(), configs, size, count);
}

}  // extern "C"
