#include "Platform/GameMain.h"

#include "Platform/OESExtensions.h"
#include "Platform/StackLimit.h"
#include "Platform/TVInput.h"
#include "Sound/MediaChannels.h"

#include "koraopenapi/KoraLog.h"
#include "koraopenapi/KoraMedia.h"
#include "koraopenapi/KoraSystem.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const unsigned short kWindowWidth = 1280;
const unsigned short kWindowHeight = 720;
const unsigned short kBitsPerPixel = 32;
const int kMultiSample = 1;
const char* const kCursorFile = "/Cursors/vxtvpg4blankcursor.png";

KORA_SYSTEM_CALLBACKS_T callbacks = {MsgEventHandler, KeyEventCallback, MouseEventCallback};
KORA_MEDIA_OPTION_T mediaOptions = {{1, 5, 0, 20}};
KORA_CUSTOM_CURSOR_T cc;

// The working folder as the shell named it, or as the process finds it.
std::string workingFolder() {
    const char* pwd = std::getenv("PWD");
    if (pwd && *pwd) {
        return pwd;
    }
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof(buffer)) ? buffer : "";
}

// The TV's pointer is replaced by a blank image, as the game draws none of its own here.
// A path that does not fit the record is not cut short: the cursor stays as it is.
void setBlankCursor() {
    std::string path = workingFolder() + kCursorFile;
    if (path.size() >= sizeof(cc.path)) {
        KORA_LOG_DBGPrint("%s: custom cursor path of %zu characters does not fit %zu; the cursor is left as it is\n",
                          "main", path.size(), sizeof(cc.path) - 1);
        return;
    }
    std::memcpy(cc.path, path.c_str(), path.size() + 1);
    KORA_LOG_DBGPrint("%s: custom cursor name = %s\n", "main", cc.path);
    cc.shape = 9;
    cc.hotSpotX = 0;
    cc.hotSpotY = 0;
    cc.imageCount = 1;
    cc.width = 36;
    cc.height = 36;
    KORA_SYSTEM_SetCustomCursor(&cc, 1);
    KORA_SYSTEM_SetCursorShape(9, 0, 0);
}

}  // namespace

int Game_Main(int argc, char* argv[], GameInitFunction initGame) {
    Vorlane::StackLimit::Saved stackLimit = Vorlane::StackLimit::raise();
    fetchOESEntryPoints();
    if (KORA_SYSTEM_Initialize(argc, argv, &callbacks) != 0) {
        return 1;
    }
    if (KORA_MEDIA_Initialize(_MediaEventCallback, &mediaOptions) != 0) {
        KORA_SYSTEM_Finalize();
        return 1;
    }
    OpenGLES_SetGameInit(initGame);
    int windowUp = OpenGLES_Initialize(kWindowWidth, kWindowHeight, kBitsPerPixel, kMultiSample);
    setBlankCursor();
    if (windowUp == 1) {
        Game_Run();
    }

    OpenGLES_Finalize();
    KORA_SYSTEM_SetCursorShape(0, 0, 0);
    KORA_MEDIA_Finalize();
    KORA_SYSTEM_Finalize();
    Vorlane::StackLimit::restore(stackLimit);
    return 0;
}
