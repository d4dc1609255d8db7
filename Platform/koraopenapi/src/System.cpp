#include "koraopenapi/KoraSystem.h"
#include "koraopenapi/KoraStandIn.h"
#include "StandIn.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace KoraInternal {

StandIn& standIn() {
    static StandIn instance;
    return instance;
}

namespace {

long numberFromEnvironment(const char* name, long fallback, long lowest) {
    const char* text = std::getenv(name);
    if (!text || !*text) {
        return fallback;
    }
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // Out of range reads as LONG_MAX, which would stand for a real setting.
    if (errno != 0 || end == text || *end != '\0' || value < lowest) {
        reportError("%s=%s is not a number of at least %ld; using %ld", name, text, lowest, fallback);
        return fallback;
    }
    return value;
}

std::string textFromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    return text ? text : "";
}

// Headless without a display, and when EGL was told to run without one.
bool wantsHeadless() {
    std::string display = textFromEnvironment("DISPLAY");
    return display.empty() || textFromEnvironment("EGL_PLATFORM") == "surfaceless";
}

std::vector<InputEvent> loadScript(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    std::ifstream file(path);
    if (!file) {
        reportError("cannot read the event script %s", path.c_str());
        return {};
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> errors;
    std::vector<InputEvent> events = parseInputScript(text.str(), errors);
    for (const std::string& error : errors) {
        reportError("%s, %s; the line is skipped", path.c_str(), error.c_str());
    }
    return events;
}

bool ready(const char* function) {
    if (!standIn().initialized) {
        reportError("%s before KORA_SYSTEM_Initialize", function);
        return false;
    }
    return true;
}

}  // namespace

bool& muted() {
    static bool instance = false;
    return instance;
}

Settings Settings::fromEnvironment() {
    Settings settings;
    settings.inputScriptPath = textFromEnvironment("KORA_INPUT");
    settings.captureFolder = textFromEnvironment("KORA_CAPTURE");
    settings.captureEvery = numberFromEnvironment("KORA_CAPTURE_EVERY", 60, 1);
    settings.frameRate = static_cast<double>(numberFromEnvironment("KORA_FRAME_RATE", 60, 0));
    long virtualClock = numberFromEnvironment("KORA_VIRTUAL_CLOCK", settings.frameRate <= 0.0 ? 1 : 0, 0);
    if (virtualClock > 1) {
        reportError("KORA_VIRTUAL_CLOCK=%ld is neither 0 nor 1; using 1", virtualClock);
    }
    settings.virtualClock = virtualClock != 0;
    settings.saveDirectory = textFromEnvironment("KORA_SAVE_DIRECTORY");
    if (settings.saveDirectory.empty()) {
        std::string home = textFromEnvironment("HOME");
        settings.saveDirectory = (home.empty() ? std::string("/tmp") : home) + "/.kora_save";
    }
    std::string language = textFromEnvironment("KORA_LANGUAGE");
    if (!language.empty()) {
        settings.language = language.substr(0, KORA_LANGUAGE_SIZE - 1);
    }
    long multisample = numberFromEnvironment("KORA_MULTISAMPLE", 1, 0);
    if (multisample > 1) {
        reportError("KORA_MULTISAMPLE=%ld is neither 0 nor 1; using 1", multisample);
    }
    settings.multisample = multisample != 0;
    std::string deviceId = textFromEnvironment("KORA_DEVICE_ID");
    if (!deviceId.empty()) {
        settings.deviceId = deviceId;
    }
    return settings;
}

}  // namespace KoraInternal

using namespace KoraInternal;

int KORA_SYSTEM_Initialize(int argc, char** argv, KORA_SYSTEM_CALLBACKS_T* callbacks) {
    int status = KORA_OK;
    if (journalCall("KORA_SYSTEM_Initialize", formatText("%d", argc), status)) {
        return status;
    }
    StandIn& state = standIn();
    if (!callbacks || state.initialized) {
        reportError(callbacks ? "KORA_SYSTEM_Initialize called twice" : "KORA_SYSTEM_Initialize without callbacks");
        return KORA_ERROR;
    }
    state.settings = Settings::fromEnvironment();
    const char* title = (argc > 0 && argv && argv[0]) ? argv[0] : "koraopenapi";
    if (!wantsHeadless()) {
        state.backend = makeX11Backend(title);
        if (!state.backend) {
            reportError("cannot open the display %s; running headless", std::getenv("DISPLAY"));
        }
    }
    if (!state.backend) {
        state.backend = makeHeadlessBackend();
    }
    state.callbacks = *callbacks;
    state.width = 1280;
    state.height = 720;
    state.script = loadScript(state.settings.inputScriptPath);
    state.nextScriptEvent = 0;
    state.frame = 0;
    state.pointerX = 0;
    state.pointerY = 0;
    state.captureFailed = false;
    state.nextFrameDue = std::chrono::steady_clock::now();
    for (signed char& volume : state.volumes) {
        volume = 50;
    }
    state.initialized = true;
    if (state.settings.virtualClock) {
        std::fprintf(stderr, "koraopenapi: virtual clock, one frame is %.6f s\n", virtualFramePeriod(state.settings));
    }
    if (!state.settings.captureFolder.empty()) {
        std::fprintf(stderr, "koraopenapi: capturing one frame in %ld into %s\n", state.settings.captureEvery,
                     state.settings.captureFolder.c_str());
    }
    return KORA_OK;
}

int KORA_SYSTEM_Initialize(int argc, char** argv, KORA_SYSTEM_CALLBACKS4_T* callbacks) {
    if (!callbacks) {
        return KORA_SYSTEM_Initialize(argc, argv, static_cast<KORA_SYSTEM_CALLBACKS_T*>(nullptr));
    }
    KORA_SYSTEM_CALLBACKS_T three = {callbacks->msgCallback, callbacks->keyCallback, callbacks->mouseCallback};
    return KORA_SYSTEM_Initialize(argc, argv, &three);
}

int KORA_SYSTEM_Finalize(void) {
    int status = KORA_OK;
    if (journalCall("KORA_SYSTEM_Finalize", "", status)) {
        return status;
    }
    if (!ready("KORA_SYSTEM_Finalize")) {
        return KORA_ERROR;
    }
    StandIn& state = standIn();
    state.backend.reset();
    state.callbacks = KORA_SYSTEM_CALLBACKS_T{nullptr, nullptr, nullptr};
    state.script.clear();
    state.initialized = false;
    return KORA_OK;
}

int KORA_SYSTEM_GetDisplayId(KORA_DISPLAY_ID_T* id) {
    int status = KORA_OK;
    if (journalCall("KORA_SYSTEM_GetDisplayId", "", status)) {
        return status;
    }
    if (!id || !ready("KORA_SYSTEM_GetDisplayId")) {
        return KORA_ERROR;
    }
    return standIn().backend->displayId(*id) ? KORA_OK : KORA_ERROR;
}

int KORA_SYSTEM_SetResolution(unsigned int width, unsigned int height) {
    int status = KORA_OK;
    if (journalCall("KORA_SYSTEM_SetResolution", formatText("%u, %u", width, height), status)) {
        return status;
    }
    if (!ready("KORA_SYSTEM_SetResolution")) {
        return KORA_ERROR;
    }
    if (width == 0 || height == 0 || width > 8192 || height > 8192) {
        reportError("resolution %ux%u refused", width, height);
        return KORA_ERROR;
    }
    StandIn& state = standIn();
    state.width = width;
    state.height = height;
    state.backend->setResolution(width, height);
    return KORA_OK;
}

int KORA_SYSTEM_SetCustomCursor(KORA_CUSTOM_CURSOR_T* cursor, int enable) {
    int status = KORA_OK;
    bool terminated = cursor && std::memchr(cursor->path, '\0', sizeof(cursor->path)) != nullptr;
    std::string arguments = terminated ? formatText("%s, %d, %d, %d, %d, %u, %u, %d", cursor->path, cursor->shape,
                                                    cursor->hotSpotX, cursor->hotSpotY, cursor->imageCount,
                                                    cursor->width, cursor->height, enable)
                                       : std::string("invalid");
    if (journalCall("KORA_SYSTEM_SetCustomCursor", arguments, status)) {
        return status;
    }
    if (!terminated || !ready("KORA_SYSTEM_SetCustomCursor")) {
        return KORA_ERROR;
    }
    FILE* image = std::fopen(cursor->path, "rb");
    if (!image) {
        reportError("the cursor image %s cannot be read", cursor->path);
        return KORA_ERROR;
    }
    std::fclose(image);
    return KORA_OK;
}

int KORA_SYSTEM_SetCursorShape(int shape, int hotSpotX, int hotSpotY) {
    int status = KORA_OK;
    if (journalCall("KORA_SYSTEM_SetCursorShape", formatText("%d, %d, %d", shape, hotSpotX, hotSpotY), status)) {
        return status;
    }
    if (!ready("KORA_SYSTEM_SetCursorShape")) {
        return KORA_ERROR;
    }
    // Shape 0 is the platform's own pointer; the only custom cursor here is the blank one.
    standIn().backend->setCursorHidden(shape != 0);
    return KORA_OK;
}

namespace {

// Records the call and checks that the API is up and `out` is given; true when the call
// ends here with `status`.
bool endsEarly(const char* function, const std::string& arguments, const void* out, int& status) {
    if (journalCall(function, arguments, status)) {
        return true;
    }
    status = (out && ready(function)) ? KORA_OK : KORA_ERROR;
    return status != KORA_OK;
}

bool validOutput(int output) {
    if (output < 0 || output >= KORA_VOLUME_OUTPUT_COUNT) {
        reportError("sound output %d does not exist", output);
        return false;
    }
    return true;
}

}  // namespace

int KORA_SYSTEM_SetCursorPosition(uint16_t x, uint16_t y) {
    int status = KORA_OK;
    if (endsEarly("KORA_SYSTEM_SetCursorPosition", formatText("%u, %u", x, y), &status, status)) {
        return status;
    }
    standIn().pointerX = x;
    standIn().pointerY = y;
    return KORA_OK;
}

int KORA_SYSTEM_GetSaveDirectory(char* buffer) {
    int status = KORA_OK;
    if (endsEarly("KORA_SYSTEM_GetSaveDirectory", "", buffer, status)) {
        return status;
    }
    const std::string& folder = standIn().settings.saveDirectory;
    if (folder.size() >= KORA_SAVE_DIRECTORY_SIZE) {
        reportError("the save folder %s is too long", folder.c_str());
        return KORA_ERROR;
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return KORA_OK;
}

int KORA_SYSTEM_GetLanguage(char* buffer) {
    int status = KORA_OK;
    if (endsEarly("KORA_SYSTEM_GetLanguage", "", buffer, status)) {
        return status;
    }
    std::snprintf(buffer, KORA_LANGUAGE_SIZE, "%s", standIn().settings.language.c_str());
    return KORA_OK;
}

int KORA_SYSTEM_GetSystemInfo(KORA_SYSTEM_INFO_T* info) {
    int status = KORA_OK;
    if (endsEarly("KORA_SYSTEM_GetSystemInfo", "", info, status)) {
        return status;
    }
    std::memset(info, 0, sizeof(*info));
    std::snprintf(info->modelName, sizeof(info->modelName), "%s", "koraopenapi");
    std::snprintf(info->firmwareVersion, sizeof(info->firmwareVersion), "%s", "1.0");
    // A long identifier fills its field without a NUL, as the set's may.
    const std::string& identifier = standIn().settings.deviceId;
    std::memcpy(info->identifier, identifier.data(), std::min(identifier.size(), sizeof(info->identifier)));
    return KORA_OK;
}

int KORA_SYSTEM_GetMute(int* muted) {
    int status = KORA_OK;
    if (endsEarly("KORA_SYSTEM_GetMute", "", muted, status)) {
        return status;
    }
    *muted = KoraInternal::muted() ? 1 : 0;
    return KORA_OK;
}

int KORA_SYSTEM_GetVolume(int output, signed char* volume) {
    int status = KORA_OK;
    if (endsEarly("KORA_SYSTEM_GetVolume", formatText("%d", output), volume, status)) {
        return status;
    }
    if (!validOutput(output)) {
        return KORA_ERROR;
    }
    *volume = standIn().volumes[output];
    return KORA_OK;
}

int KORA_SYSTEM_SetVolume(int mode, int output, int flags, signed char volume, signed char* applied) {
    int status = KORA_OK;
    std::string arguments = formatText("%d, %d, %d, %d", mode, output, flags, volume);
    if (endsEarly("KORA_SYSTEM_SetVolume", arguments, &status, status)) {
        return status;
    }
    if (!validOutput(output) || volume < 0 || volume > 100) {
        reportError("volume %d refused", volume);
        return KORA_ERROR;
    }
    standIn().volumes[output] = volume;
    if (applied) {
        *applied = volume;
    }
    return KORA_OK;
}

void KORA_STANDIN_SetMute(int muted) { KoraInternal::muted() = muted != 0; }
