#include "koraopenapi/KoraSystem.h"
#include "StandIn.h"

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
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < lowest) {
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

Settings Settings::fromEnvironment() {
    Settings settings;
    settings.inputScriptPath = textFromEnvironment("KORA_INPUT");
    settings.captureFolder = textFromEnvironment("KORA_CAPTURE");
    settings.captureEvery = numberFromEnvironment("KORA_CAPTURE_EVERY", 60, 1);
    settings.frameRate = static_cast<double>(numberFromEnvironment("KORA_FRAME_RATE", 60, 0));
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
    state.initialized = true;
    if (!state.settings.captureFolder.empty()) {
        std::fprintf(stderr, "koraopenapi: capturing one frame in %ld into %s\n", state.settings.captureEvery,
                     state.settings.captureFolder.c_str());
    }
    return KORA_OK;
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
