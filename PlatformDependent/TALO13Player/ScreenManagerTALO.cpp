/*
 * Passes the engine's resolution and 3D requests on to the host, which holds the window size; the
 * manager keeps no size of its own. A new resolution goes to the window, then to the screen
 * statistics, then into the preferences store, and reaches the file with a later preferences sync.
 * The process-wide manager is a plain pointer that SetScreenManager sets and nothing here deletes.
 */
#include "PlatformDependent/TALO13Player/ScreenManagerTALO.h"

#include "PlatformDependent/TALO13Player/PlayerPrefs.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StandardFolders.h"
#include "Runtime/Utilities/StringUtility.h"

#include <koraopenapi/KoraS3D.h>
#include <koraopenapi/KoraSystem.h>

#include <cstdio>
#include <cstring>

namespace {

ScreenManagerTALO* gScreenManager = nullptr;

const int kBlankCursorShape = 9;

}  // namespace

bool ScreenManagerTALO::RequestResolution(int width, int height, bool, int) {
    // A request for the present size ends here, so it neither resizes the window nor marks the
    // preferences as changed.
    if (width == GetWidth() && height == GetHeight()) {
        return true;
    }
    m_Host.SetWindowRect(0, 0, width, height);
    m_Host.UpdateScreenStatistics(width, height);
    PlayerPrefs& prefs = PlayerPrefs::Get();
    // Read back from the window rather than taken from the request, so the size the window really
    // has is what gets stored.
    prefs.TrySetInt("Screenmanager Resolution Width", GetWidth());
    prefs.TrySetInt("Screenmanager Resolution Height", GetHeight());
    prefs.TrySetInt("Screenmanager Is Fullscreen mode", IsFullScreen() ? 1 : 0);
    return true;
}

Resolution ScreenManagerTALO::GetCurrentResolution() const {
    Resolution current;
    current.width = GetWidth();
    current.height = GetHeight();
    current.refreshRate = 60;
    return current;
}

void ScreenManagerTALO::RequestOrientation(int orientation) {
    m_RequestedOrientation = orientation;
    if (orientation != 5) {
        SetScreenOrientation(orientation);
    }
}

void ScreenManagerTALO::SetStereo3DMode(int mode) {
    // One present for each of the two buffers, before the output switches. Mode 2 and unknown
    // modes blank the screen too, but leave the 3D output as it is.
    for (int buffer = 0; buffer < 2; ++buffer) {
        m_Host.ClearAndPresentBlack();
    }
    if (mode == 0) {
        KORA_S3D_SetAllMode(0, 0);
    } else if (mode == 1 || mode == 3) {
        KORA_S3D_SetAllMode(1, 0);
    } else if (mode == 2) {
        std::printf("2dTo3d not supported on 2013 TALO!");
        std::fflush(stdout);
    }
    // The stereo renderer draws side by side only and keeps no alternative layout to clear.
}

ScreenManagerTALO* GetScreenManagerPtr() { return gScreenManager; }

void SetScreenManager(ScreenManagerTALO* manager) { gScreenManager = manager; }

ScreenManagerTALO& GetScreenManager() {
    // SetScreenManager must have run before; code that may run earlier has to use
    // GetScreenManagerPtr and test for null.
    Assert(gScreenManager != nullptr);
    return *gScreenManager;
}

bool SetBlankCursor() {
    std::string path = JoinPath(GetApplicationFolder(), "/blank.png");
    KORA_CUSTOM_CURSOR_T cursor;
    std::memset(&cursor, 0, sizeof(cursor));
    // Equal length is refused as well, because the copy below takes one byte more for the NUL.
    if (path.size() >= sizeof(cursor.path)) {
        ErrorString(FormatString("The cursor image path %s is too long", path.c_str()));
        return false;
    }
    std::memcpy(cursor.path, path.c_str(), path.size() + 1);
    cursor.shape = kBlankCursorShape;
    bool installed = KORA_SYSTEM_SetCustomCursor(&cursor, 1) == 0;
    // The call stands before the && so that the shape is selected even when installing the image
    // failed; true needs both to succeed.
    installed = KORA_SYSTEM_SetCursorShape(kBlankCursorShape, 0, 0) == 0 && installed;
    return installed;
}
