// levelview: loads a level of the staged content, steps it and writes what the play screen
// would show as PNG frames, without a window.
// Usage: levelview <content folder> <level> <output folder> [frames [every [gpu quality]]]
//   frames  steps of 1/60 s to run (default 120); every  a picture each so many steps
//   (default: only the last); gpu quality  64, 128, 256 or 512 (default 128).
// With each frame it writes it prints the frame's path and a line of counts: the live
// particles of each fluid and the particles that have left the level so far.

#include "LevelView/LevelViewer.h"

#include "Platform/OESExtensions.h"
#include "Platform/OpenGLES.h"

#include "Utilities/Logger.h"

#include "koraopenapi/KoraSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int ignoreMessage(KORA_MSG_TYPE_T, unsigned int, unsigned char*, unsigned short) { return 0; }
int ignoreKey(unsigned int, KORA_KEY_COND_T, KORA_ADDITIONAL_INPUT_INFO_T*) { return 0; }
int ignoreMouse(int, int, unsigned int, KORA_KEY_COND_T, KORA_ADDITIONAL_INPUT_INFO_T*) { return 0; }

bool readCount(const char* text, int minimum, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || parsed < minimum || parsed > 1000000) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool writeFrame(const LevelView::LevelViewer& viewer, const std::string& folder, int frame) {
    char name[32];
    std::snprintf(name, sizeof(name), "/frame_%04d.png", frame);
    const std::string path = folder + name;
    if (!ContentTools::writePng(path, viewer.capture())) {
        return false;
    }
    std::printf("%s\nframe %d: %s\n", path.c_str(), frame, viewer.fluidCounts().c_str());
    return true;
}

int view(const LevelView::Options& options, const std::string& output, int frames, int every) {
    LevelView::LevelViewer viewer(options);
    if (!viewer.load()) {
        std::fprintf(stderr, "levelview: %s did not load\n", options.level.c_str());
        return 1;
    }
    const auto wanted = [&](int frame) { return every > 0 ? frame % every == 0 : frame == frames; };
    for (int frame = 1; frame <= frames; ++frame) {
        viewer.step(1);
        // Drawing changes nothing in the level: only the frames written and the ones before
        // them, whose fluid upload the written frame shows, are drawn.
        if (wanted(frame) || wanted(frame + 1)) {
            viewer.draw();
        }
        if (wanted(frame) && !writeFrame(viewer, output, frame)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    LevelView::Options options;
    int frames = 120;
    int every = 0;
    if (argc < 4 || argc > 7 || (argc > 4 && !readCount(argv[4], 1, frames)) ||
        (argc > 5 && !readCount(argv[5], 0, every)) || (argc > 6 && !readCount(argv[6], 64, options.gpuQuality))) {
        std::fprintf(stderr, "usage: %s <content folder> <level> <output folder> [frames [every [gpu quality]]]\n",
                     argv[0]);
        return 2;
    }
    options.contentFolder = argv[1];
    options.level = argv[2];
    // Warnings and errors, such as a level image that cannot be read, are the tool's to
    // report; VORLANE_LOG asks for more or less.
    if (!Vorlane::Logger::logToStandardErrorWhenAsked("VORLANE_LOG")) {
        Vorlane::Logger::logToStandardError(Vorlane::Logger::WARN);
    }

    // Always off screen, whatever display the shell has.
    unsetenv("DISPLAY");
    setenv("EGL_PLATFORM", "surfaceless", 1);
    fetchOESEntryPoints();
    KORA_SYSTEM_CALLBACKS_T callbacks = {ignoreMessage, ignoreKey, ignoreMouse};
    if (KORA_SYSTEM_Initialize(argc, argv, &callbacks) != 0) {
        return 1;
    }
    int result = 1;
    if (OpenGLES_Initialize(static_cast<unsigned short>(options.width), static_cast<unsigned short>(options.height),
                            32, 1) == 1) {
        result = view(options, argv[3], frames, every);
    } else {
        std::fprintf(stderr, "levelview: no GL context\n");
    }
    OpenGLES_Finalize();
    KORA_SYSTEM_Finalize();
    return result;
}
