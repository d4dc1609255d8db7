#include "PlatformDependent/TALO13Player/PlayerEntry.h"

#include "PlatformDependent/TALO13Player/DisplayTALO.h"
#include "PlatformDependent/TALO13Player/EngineServicesTALO.h"
#include "PlatformDependent/TALO13Player/MoviePlayback.h"
#include "PlatformDependent/TALO13Player/PlayerPrefs.h"
#include "PlatformDependent/TALO13Player/ScreenManagerTALO.h"
#include "PlatformDependent/TALO13Player/SystemInfo.h"
#include "PlatformDependent/TALO13Player/TALOPlatformServices.h"
#include "PlatformDependent/TALO13Player/TVInput.h"
#include "Runtime/Export/WWW.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Stereo3D.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerPlatform.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/EngineVersion.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "Runtime/Utilities/StringUtility.h"

#include <koraopenapi/koraopenapi.h>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const uint64_t kDefaultApplicationId = 5001;
const size_t kPathBufferSize = 1024;

struct EntryState {
    uint64_t applicationId = kDefaultApplicationId;
    bool dataFolderFound = false;
    std::string dataFolder;
    // Read by the TV's thread.
    std::atomic<bool> homeButtonDisabled{false};
    int pauseState = 0;
    int targetFrameRate = -1;
    bool quit = false;
    bool noLog = false;
};

EntryState& State() {
    static EntryState state;
    return state;
}

// The screen's memory as the device counts it: 4 bytes of colour, 4 of depth, 3 more.
void SetScreenStatistics(int width, int height) {
    CurrentGraphicsDevice()->SetScreenMemoryStats(width, height, 4, 4, 3, 0);
}

double VirtualClockSeconds() { return static_cast<double>(KORA_STANDIN_ClockMicroseconds()) * 1e-6; }

// Sleeping passes no time on the virtual clock; a frame-rate wait would only slow the run.
void SleepOnTheTVClock(double seconds) {
    if (KORA_STANDIN_IsVirtualClock() == 0) Thread::Sleep(seconds);
}

// On the virtual clock a download takes no time, as a sleep takes none: the frame waits for
// every download alive, so that each run sees it done in the same frame. The wait moves on
// only the downloads (a cached one's read from the cache), never other loads or their
// completions, which stay with the frames. One that outlasts the limit is given up on alone.
constexpr double kDownloadWaitLimitSeconds = 30.0;

bool QuitIsRequested() {
    InputManager* manager = GetInputManagerPtr();
    return !manager || manager->ShouldQuit();
}

// A quit does not wait for downloads.
void WaitForDownloadsOnTheVirtualClock() {
    if (KORA_STANDIN_IsVirtualClock() == 0) return;
    WWW::WaitForAll(kDownloadWaitLimitSeconds, QuitIsRequested);
}

// A frame goes out through the stand-in's frame end and the EGL swap.
void PresentEGLFrame() {
    KORA_STANDIN_EndFrame();
    SwapEGLBuffers();
}

// The render window of the TV: the whole screen, resized by resolution requests.
class WindowHost : public ScreenManagerTALOHost {
public:
    int GetWindowWidth() override { return m_Width; }
    int GetWindowHeight() override { return m_Height; }
    void SetWindowRect(int, int, int width, int height) override {
        m_Width = width;
        m_Height = height;
    }
    void UpdateScreenStatistics(int width, int height) override {
        if (IsGfxDevice()) {
            SetScreenStatistics(width, height);
        }
    }
    // Both buffers go black before the TV switches its 3D mode.
    void ClearAndPresentBlack() override {
        if (!IsGfxDevice()) return;
        GfxDevice* device = CurrentGraphicsDevice();
        device->Clear(kGfxClearColor, ColorRGBAFloat(0.0f, 0.0f, 0.0f, 1.0f), 0.0f, 0);
        device->PresentFrame();
    }

private:
    int m_Width = 1280;
    int m_Height = 720;
};

// What a full-screen movie changes in the player around it.
class MovieHost : public MoviePlaybackHost {
public:
    void SetPauseState(int state) override { SetPlayerPauseState(state); }
    bool IsStereoscopicEnabled() override { return IsStereo3DEnabled(); }
    void SetStereoscopicEnabled(bool enabled) override { SetStereo3DEnabled(enabled); }
    void UnpauseAudio() override {
        if (AudioManager* audio = GetAudioManagerPtr()) audio->SetPause(false);
    }
    bool IsQuitRequested() override {
        InputManager* input = GetInputManagerPtr();
        return input && input->ShouldQuit();
    }
};

// What only this platform answers for the engine and the frame, and what the input bridge
// asks of the movie player: the screen manager, the display's rate, the pause state, the
// TV input and the preferences.
class PlayerServices : public PlayerPlatform, public TVInputHost {
public:
    PlayerServices() : m_Movie(m_MovieHost) {}

    MoviePlayback& Movie() { return m_Movie; }

    void CreateScreenManager() override {
        m_Screen.reset(new ScreenManagerTALO(m_Window));
        SetScreenManager(m_Screen.get());
    }
    void DestroyScreenManager() override {
        SetScreenManager(nullptr);
        m_Screen.reset();
    }
    ScreenManager* GetScreen() override { return m_Screen.get(); }
    int GetDisplayRefreshRate() override { return m_Screen ? m_Screen->GetCurrentResolution().refreshRate : 60; }
    int GetTargetFrameRate() override { return State().targetFrameRate; }
    int GetPauseState() override { return State().pauseState; }
    void SetPauseState(int state) override { State().pauseState = state; }
    bool IsApplicationFocused() override { return !m_Screen || m_Screen->IsApplicationFocused(); }
    void SendApplicationFocus(bool focused) override { ::SendApplicationFocus(focused); }
    void ResetInput() override { GetTVInput().ResetTVInputState(); }
    void ShutdownInput() override { GetTVInput().ShutdownTVInput(); }
    void SavePreferences() override { SyncPlayerPrefs(); }

    // Input bridge.
    int GetScreenHeight() override { return m_Screen ? m_Screen->GetHeight() : 0; }
    int GetStereoscopicMode() override { return GetStereo3DMode(); }
    bool IsStereoscopicEnabled() override { return IsStereo3DEnabled(); }
    void SetStereo3DEnabled(bool enabled) override { ::SetStereo3DEnabled(enabled); }
    void ToggleRuntimeStatsView(int view) override {
        void* arguments[] = {&view};
        CallStaticMethodByName("DTVRuntimeStats", "ToggleView", arguments);
    }
    bool IsMoviePlaying() override { return m_Movie.IsPlaying(); }
    int GetMovieKeyMode() override { return m_Movie.GetKeyMode(); }
    bool IsMovieStopRequested() override { return m_Movie.IsStopRequested(); }
    void RequestMovieStop() override { m_Movie.RequestStop(); }
    void StopMovie() override {
        if (m_Movie.IsActive()) {
            m_Movie.Stop();
        }
    }

private:
    WindowHost m_Window;
    std::unique_ptr<ScreenManagerTALO> m_Screen;
    MovieHost m_MovieHost;
    MoviePlayback m_Movie;
};

PlayerServices& Services() {
    static PlayerServices services;
    return services;
}

std::string ProgramPath() {
    char buffer[kPathBufferSize];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer)) {
        return std::string();
    }
    return std::string(buffer, static_cast<size_t>(length));
}

std::string WorkingDirectory() {
    char buffer[kPathBufferSize];
    std::memset(buffer, 0, sizeof(buffer));
    if (!getcwd(buffer, sizeof(buffer) - 1)) {
        return std::string();
    }
    return buffer;
}

void SetUpLogging(int argc, char** argv, const std::string& dataFolder) {
    ParseCommandLine(argc, argv);
    EntryState& state = State();
    state.noLog = HasCommandLineArgument("nolog");
    bool logFile = HasCommandLineArgument("logfile");
    if (logFile) {
        RedirectStdoutToLogFile(GetCommandLineArgumentValue("logfile"));
    } else if (!state.noLog) {
        RedirectStdoutToLogFile(JoinPath(dataFolder, "output_log.txt"));
    }
}

// Objects read on the loading thread create their managed peers there, in the main
// thread's domain.
thread_local MonoThread* gLoadingThreadAttachment = nullptr;

void InstallManagedLoadingThread() {
    PreloadManagerServices services = PreloadManager::GetServices();
    services.captureMainThreadDomain = []() -> void* { return mono_domain_get(); };
    services.attachLoadingThread = [](void* domain) {
        if (domain) gLoadingThreadAttachment = mono_thread_attach(static_cast<MonoDomain*>(domain));
    };
    services.detachLoadingThread = []() {
        if (gLoadingThreadAttachment) mono_thread_detach(gLoadingThreadAttachment);
        gLoadingThreadAttachment = nullptr;
    };
    PreloadManager::SetServices(services);
}

void RunFrameLoop(PlayerServices& services) {
    EntryState& state = State();
    TVInput& input = GetTVInput();
    bool quitRequested = false;
    while (!state.quit && !quitRequested) {
        int target = state.targetFrameRate;
        double frameStart = systeminfo::GetRealtimeSinceStartup();
        KORA_STANDIN_BeginFrame();
        InputManager* manager = GetInputManagerPtr();
        if (!manager || manager->ShouldQuit()) {
            state.quit = true;
        } else if (state.pauseState == 2) {
            if (services.Movie().IsPlaying()) {
                input.ProcessTVInputQueue();
                services.Movie().Update();
                usleep(10000);
            }
        } else {
            PlayerLoop();
            input.ProcessTVInputQueue();
            WaitForDownloadsOnTheVirtualClock();
        }
        quitRequested = QuitIsRequested();
        WaitForFrameEnd(target, frameStart);
    }
}

}  // namespace

std::string FindDataFolderFor(const std::string& programPath) {
    std::string withoutExtension = programPath;
    size_t dot = withoutExtension.rfind('.');
    size_t slash = withoutExtension.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        withoutExtension.erase(dot);
    }
    std::string candidate = withoutExtension + "_Data";
    if (IsRegularFile(JoinPath(candidate, "mainData"))) {
        return candidate;
    }
    candidate = JoinPath(GetFolderFromPath(programPath), "Data");
    if (IsRegularFile(JoinPath(candidate, "mainData"))) {
        return candidate;
    }
    return std::string();
}

std::string FindDataFolder() {
    EntryState& state = State();
    if (!state.dataFolderFound) {
        state.dataFolder = FindDataFolderFor(GetApplicationPath());
        state.dataFolderFound = true;
    }
    return state.dataFolder;
}

namespace {

// The whole text as one number in range, or false; an empty decimal text is 0, as the
// launcher's "--shell" alone gives.
bool ParseApplicationIdText(const std::string& text, bool decimal, uint64_t& id) {
    if (decimal && text.empty()) {
        id = 0;
        return true;
    }
    const char* start = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*start))) {
        ++start;
    }
    // strtoull takes a minus sign and negates: a negative hexadecimal id is out of range.
    if (*start == '\0' || (!decimal && *start == '-')) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    if (decimal) {
        const long long value = std::strtoll(start, &end, 10);
        id = static_cast<uint64_t>(static_cast<int64_t>(value));
    } else {
        const unsigned long long value = std::strtoull(start, &end, 16);
        id = static_cast<uint64_t>(value);
    }
    return errno == 0 && end != start && *end == '\0';
}

}  // namespace

uint64_t ParseApplicationId(const std::vector<std::string>& arguments) {
    std::string text;
    bool decimal = false;
    bool given = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (StrICmp(arguments[i].c_str(), "--auid") == 0) {
            // At the end of the arguments the id is empty.
            text = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
            given = true;
        } else if (StrICmp(arguments[i].c_str(), "--shell") == 0) {
            decimal = true;
        }
    }
    std::puts(decimal ? "Parsing auid as decimal" : "Parsing auid as hex");
    uint64_t id = kDefaultApplicationId;
    if (!decimal && !given) {
        return id;
    }
    uint64_t parsed = 0;
    if (ParseApplicationIdText(text, decimal, parsed)) {
        id = parsed;
    } else {
        std::printf("The auid \"%s\" is not a %s number in range; using %llu\n", text.c_str(),
                    decimal ? "64-bit signed decimal" : "64-bit hexadecimal", static_cast<unsigned long long>(id));
    }
    return id;
}

int HandleTVSystemMessage(unsigned int type, unsigned int, unsigned char*, unsigned short) {
    if (type != KORA_MSG_TERMINATE || State().homeButtonDisabled.load(std::memory_order_relaxed)) {
        return 0;
    }
    ConsolePrintf("[Orvex] Got KORA_MSG_TERMINATE, shutting down...\n");
    if (InputManager* input = GetInputManagerPtr()) {
        input->QuitApplication();
    }
    return 0;
}

PlayerPlatform& GetTALOPlayerPlatform() { return Services(); }

bool IsHomeButtonDisabled() { return State().homeButtonDisabled.load(std::memory_order_relaxed); }

bool SetHomeButtonDisabled(bool disabled) {
    State().homeButtonDisabled.store(disabled, std::memory_order_relaxed);
    return disabled;
}

int GetTargetFrameRate() { return State().targetFrameRate; }

void SetTargetFrameRate(int rate) { State().targetFrameRate = rate; }

int GetPlayerPauseState() { return State().pauseState; }

void SetPlayerPauseState(int state) {
    EntryState& entry = State();
    if (state == entry.pauseState || !GetGlobalManager(kBuildSettings)) {
        return;
    }
    if (AudioManager* audio = GetAudioManagerPtr()) audio->SetPause(state != 0);
    if (TimeManager* time = GetTimeManagerPtr()) time->SetPause();
    if (state == 2) {
        if (ScreenManagerTALO* screen = GetScreenManagerPtr()) {
            screen->SetIsFocused(false);
            screen->SetAllowCursorLock(false);
        }
    } else if (state == 0) {
        GetTVInput().ResetTVInputState();
    }
    entry.pauseState = state;
    BroadcastApplicationPause(state == 2);
}

bool GetRunInBackground() {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings && settings->GetRunInBackground();
}

void SetRunInBackground(bool run) {
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || run == settings->GetRunInBackground()) {
        return;
    }
    settings->SetRunInBackground(run);
    if (run) {
        SetPlayerPauseState(0);
    }
}

void SendApplicationFocus(bool focused) {
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr) {
        return;
    }
    // Decided once: the data does not change its engine version during a run.
    static const bool newerData = GetNumericVersion(build->GetVersion()) > GetNumericVersion("2.6.1f3");
    if (newerData) {
        BroadcastApplicationFocus(focused);
    }
}

void WaitForFrameEnd(int targetFrameRate, double frameStart) {
    // The virtual clock moves only when a frame ends: the stand-in keeps that pace.
    if (targetFrameRate <= 0 || KORA_STANDIN_IsVirtualClock() != 0) {
        return;
    }
    double frameDuration = 1.0 / targetFrameRate;
    if (frameDuration <= 0.001) {
        return;
    }
    for (;;) {
        double elapsed = systeminfo::GetRealtimeSinceStartup() - frameStart;
        if (elapsed >= frameDuration) {
            return;
        }
        Thread::Sleep(0.001);
    }
}

int PlayerMain(int argc, char** argv) {
    KORA_SYSTEM_CALLBACKS4_T callbacks = {HandleTVSystemMessage, TVInput::OnTVKeyEvent, TVInput::OnTVPointerEvent,
                                          nullptr};
    int status = KORA_SYSTEM_Initialize(argc, argv, &callbacks);
    if (status != 0) {
        ConsolePrintf("BREN_SYSTEM_Initialize Fail\n");
        return status;
    }
    systeminfo::GetRealtimeSinceStartup();
    systeminfo::GetTVClockSinceStartup();
    // The program's own file, wherever it was started from.
    std::string path = ProgramPath();
    if (path.empty()) {
        ConsolePrintf("No path found\n");
        return 1;
    }
    std::string workingDirectory = WorkingDirectory();
    SetCurrentDirectory(workingDirectory);
    ConsolePrintf("Set current directory to %s\n", workingDirectory.c_str());
    if (path.size() > 2 && path.compare(0, 2, "./") == 0) {
        path.erase(0, 2);
    }
    path = MakeAbsolutePath(path);
    ConsolePrintf("Found path: %s\n", path.c_str());

    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        std::printf("Arg \"%s\"\n", argv[i]);
        arguments.push_back(argv[i]);
    }
    State().applicationId = ParseApplicationId(arguments);
    std::printf("Using auid %llu\n", static_cast<unsigned long long>(State().applicationId));

    SetApplicationPath(path);
    std::string dataFolder = FindDataFolder();
    ConsolePrintf("Data folder: %s\n", dataFolder.c_str());
    if (dataFolder.empty()) {
        ConsolePrintf("There is no data folder\n");
        return 1;
    }
    SetUpLogging(argc, argv, dataFolder);
    const std::string managedFolder = JoinPath(dataFolder, "Managed");
    if (!InitializeManagedRuntime({managedFolder}, managedFolder + "/", argc, const_cast<const char**>(argv))) {
        ConsolePrintf("Failed to init mono\n");
        return 1;
    }
    InstallManagedLoadingThread();

    // Game time counts from the TV layer's clock: on the virtual clock one frame period a
    // frame, as the sound below. The real time since start-up is real.
    TimeSources clock;
    clock.realtime = systeminfo::GetRealtimeSinceStartup;
    clock.frameClock = systeminfo::GetTVClockSinceStartup;
    clock.sleep = SleepOnTheTVClock;
    TimeManager::SetTimeSources(clock);
    // While the TV layer's clock is virtual (unpaced runs), the sound goes by it too: a run
    // hears as much sound as the frames it played.
    AudioManager::SetOutputClock(KORA_STANDIN_IsVirtualClock() != 0 ? VirtualClockSeconds : nullptr);

    PlayerServices& services = Services();
    // The player always plays: components that act only in play (sources playing on awake) do.
    SetPlayerRunning(true);
    SetPlayerPlatform(&services);
    GetTVInput().SetHost(&services);
    InstallTALOPlatformServices(&services.Movie());
    InstallTALOEngineServices();
    if (!PlayerInitEngineNoGraphics(dataFolder, dataFolder)) {
        ConsolePrintf("Failed to initialize player\n");
        return 1;
    }
    LoadPlayerPreferences();
    GLES20PlatformHooks gfxHooks;
    gfxHooks.swapBuffers = PresentEGLFrame;
    gfxHooks.isFullScreenMoviePlaying = []() { return Services().IsMoviePlaying(); };
    gfxHooks.getProcAddress = [](const char* name) {
        return reinterpret_cast<void*>(eglGetProcAddress(name));
    };
    SetGLES20PlatformHooks(gfxHooks);
    if (!InitEGLDisplay(CurrentDisplayQuality()) || !InitializeGfxDevice()) {
        ConsolePrintf("Failed to initialize gfx device\n");
        return -1;
    }
    SetScreenStatistics(1280, 720);
    if (PlayerSettings* settings = GetPlayerSettingsPtr()) {
        SetActiveColorSpace(settings->GetDesiredColorSpace());
    }
    if (!PlayerInitEngineGraphics()) {
        ConsolePrintf("Failed to initialize player\n");
        return 1;
    }
    // Made once the device and the classes are up, before the first level's render settings
    // wake: materials with no texture sample the built-in white and the lights their fall-off.
    InitializeBuiltinTextures();
    GetTVInput().RegisterTVInputCallbacks();
    PlayerLoadFirstLevel();
    PlayerStartFirstScene();

    RunFrameLoop(services);

    // The TV API goes last: the input shutdown and the display still use it. A quit that a
    // script cancels stops the clean-up early; the display still closes.
    services.SetStereo3DEnabled(false);
    PlayerCleanup(true, true);
    DestroyGfxDevice();
    ShutdownEGLDisplay();
    KORA_SYSTEM_Finalize();
    AudioManager::SetOutputClock(nullptr);
    SetPlayerPlatform(nullptr);
    GetTVInput().SetHost(nullptr);
    return 0;
}
