/*
 * Turns remote control, pointer and system messages into calls to ScreenManager. Pointer events
 * pass through MouseEventCallback to selectButton for presses and releases, and then to
 * moveOrWheel. Both share g_Touches[0], which keeps the pressed state and last pixel position, so
 * moves count as a drag only after a press was seen. Positions reach the screens as fractions of
 * the screen size. A terminate message ends the render loop through OpenGLES_Stop.
 */
#include "Platform/TVInput.h"

#include "Graphics/ScreenCoord.h"
#include "Platform/OpenGLES.h"
#include "Screens/ScreenManager.h"
#include "Utilities/Logger.h"

using Vorlane::ScreenManager;
using Vorlane::Vector2;

Touch g_Touches[kTouchCount];

namespace {

const unsigned int kSelectKey = KORA_KEY_ENTER;
const unsigned int kPointerSelectKey = KORA_KEY_POINTER_SELECT;
const unsigned int kBackKey = KORA_KEY_BACK;

// Pixels to fractions of the screen; false before the screen size is known.
bool normalised(int x, int y, Vector2& position) {
    Vector2 screen = Vorlane::ScreenCoord::getScreenResolution();
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        Vorlane::Logger::printf("Vorlane", Vorlane::Logger::ERROR,
                                "pointer event at (%d, %d) before the screen size is set; ignored", x, y);
        return false;
    }
    // On a 1920 x 1080 screen, pixel (960, 270) becomes (0.5, 0.25).
    position = Vector2(static_cast<float>(x) / screen.x, static_cast<float>(y) / screen.y);
    return true;
}

void selectButton(int x, int y, KORA_KEY_COND_T condition) {
    Vector2 position;
    if (!normalised(x, y, position)) {
        return;
    }
    Touch& touch = g_Touches[0];
    touch.pressed = condition == KORA_KEY_COND_PRESS;
    if (touch.pressed) {
        ScreenManager::touchDown(0, position);
    } else {
        ScreenManager::touchUp(0, position);
    }
    // The place of the press becomes the previous position of the first drag step in moveOrWheel.
    touch.x = x;
    touch.y = y;
}

void moveOrWheel(int x, int y, KORA_KEY_COND_T condition, const KORA_ADDITIONAL_INPUT_INFO_T* info) {
    Touch& touch = g_Touches[0];
    // While select is held, a move or repeat is a drag, and wheel data in the same event is not
    // looked at.
    if (touch.pressed && (condition == KORA_KEY_COND_MOVE || condition == KORA_KEY_COND_REPEAT)) {
        Vector2 position;
        Vector2 previous;
        if (normalised(x, y, position) && normalised(touch.x, touch.y, previous)) {
            ScreenManager::touchMoved(0, position, previous);
            touch.x = x;
            touch.y = y;
        }
        return;
    }
    if (info && info->type == KORA_INPUT_TYPE_RELATIVE && info->code == KORA_INPUT_CODE_WHEEL) {
        if (info->value > 0) {
            ScreenManager::scrollWheelUp();
        } else if (info->value < 0) {
            ScreenManager::scrollWheelDown();
        }
    }
}

}  // namespace

int MsgEventHandler(KORA_MSG_TYPE_T type, unsigned int, unsigned char*, unsigned short) {
    if (type == KORA_MSG_TERMINATE) {
        iDeviceExit = 1;
        OpenGLES_Stop();
    }
    return 0;
}

// Only the press acts, so pressing and releasing the back key goes back once.
int KeyEventCallback(unsigned int key, KORA_KEY_COND_T condition, KORA_ADDITIONAL_INPUT_INFO_T*) {
    if (condition == KORA_KEY_COND_PRESS && key == kBackKey) {
        ScreenManager::backButtonOnRemotePressed();
    }
    return 1;
}

int MouseEventCallback(int x, int y, unsigned int key, KORA_KEY_COND_T condition, KORA_ADDITIONAL_INPUT_INFO_T* info) {
    if (condition == KORA_KEY_COND_PRESS || condition == KORA_KEY_COND_RELEASE) {
        if (key == kSelectKey || key == kPointerSelectKey) {
            selectButton(x, y, condition);
        } else if (key == kBackKey && condition == KORA_KEY_COND_PRESS) {
            ScreenManager::backButtonOnRemotePressed();
        }
    }
    // Presses and releases come through here as well, but they are neither a move nor a repeat, so
    // only the wheel test can apply to them.
    moveOrWheel(x, y, condition, info);
    return 1;
}

// Looks for the id first, in pressed and free slots alike. An unknown id takes over a free slot,
// searched from the last one down so that slot 0, which the pointer uses, goes last. The result is
// null when every slot is pressed. The slot is not marked pressed here, so until that happens
// another unknown id can take it.
Touch* GetTouch(int id) {
    for (Touch& touch : g_Touches) {
        if (touch.id == id) {
            return &touch;
        }
    }
    for (int slot = kTouchCount - 1; slot >= 0; --slot) {
        if (!g_Touches[slot].pressed) {
            g_Touches[slot].id = id;
            return &g_Touches[slot];
        }
    }
    return nullptr;
}

void UnregisterTouch() { KORA_SYSTEM_Finalize(); }
