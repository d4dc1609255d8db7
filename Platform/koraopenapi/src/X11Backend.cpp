#include "Backend.h"
#include "StandIn.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <set>
#include <string>

namespace KoraInternal {

namespace {

// Xlib's own handler ends the process; a window closed behind our back is no reason to.
int reportXError(Display* display, XErrorEvent* error) {
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof(text));
    reportError("X11: %s (request %d)", text, error->request_code);
    return 0;
}

// A desktop window stands for the TV screen: the mouse is the remote's pointer (left button
// = select), Enter selects at the pointer, Escape and Backspace are the back key, the wheel
// is the wheel, and closing the window is the exit message.
class X11Backend : public Backend {
public:
    X11Backend(Display* display, const char* title) : mDisplay(display), mTitle(title) {
        ::setenv("EGL_PLATFORM", "x11", 1);
        XSetErrorHandler(reportXError);
        XkbSetDetectableAutoRepeat(mDisplay, True, nullptr);
        mDeleteWindow = XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
    }

    ~X11Backend() override {
        if (mBlankCursor) {
            XFreeCursor(mDisplay, mBlankCursor);
        }
        if (mWindow) {
            XDestroyWindow(mDisplay, mWindow);
        }
        XCloseDisplay(mDisplay);
    }

    bool headless() const override { return false; }

    bool displayId(KORA_DISPLAY_ID_T& id) override {
        if (!mWindow) {
            _createWindow();
        }
        id = static_cast<KORA_DISPLAY_ID_T>(mWindow);
        return mWindow != 0;
    }

    void setResolution(unsigned int width, unsigned int height) override {
        mWidth = width;
        mHeight = height;
        if (mWindow) {
            XResizeWindow(mDisplay, mWindow, width, height);
            XFlush(mDisplay);
        }
    }

    void setCursorHidden(bool hidden) override {
        mCursorHidden = hidden;
        _applyCursor();
    }

    void pollEvents(std::vector<InputEvent>& events) override {
        while (XPending(mDisplay) > 0) {
            XEvent event;
            XNextEvent(mDisplay, &event);
            _translate(event, events);
        }
    }

private:
    void _createWindow() {
        int screen = DefaultScreen(mDisplay);
        mWindow = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), 0, 0, mWidth, mHeight, 0,
                                      BlackPixel(mDisplay, screen), BlackPixel(mDisplay, screen));
        if (!mWindow) {
            return;
        }
        mWindowWidth = mWidth;
        mWindowHeight = mHeight;
        XStoreName(mDisplay, mWindow, mTitle.c_str());
        XSelectInput(mDisplay, mWindow,
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask |
                         StructureNotifyMask);
        XSetWMProtocols(mDisplay, mWindow, &mDeleteWindow, 1);
        XMapWindow(mDisplay, mWindow);
        _applyCursor();
        XFlush(mDisplay);
    }

    void _applyCursor() {
        if (!mWindow) {
            return;
        }
        if (!mCursorHidden) {
            XUndefineCursor(mDisplay, mWindow);
            return;
        }
        if (!mBlankCursor) {
            static const char empty[1] = {0};
            Pixmap pixmap = XCreateBitmapFromData(mDisplay, mWindow, empty, 1, 1);
            XColor black = {};
            mBlankCursor = XCreatePixmapCursor(mDisplay, pixmap, pixmap, &black, &black, 0, 0);
            XFreePixmap(mDisplay, pixmap);
        }
        XDefineCursor(mDisplay, mWindow, mBlankCursor);
    }

    // Window pixels to the resolution the program set, should the window have been resized.
    void _setPointer(int x, int y) {
        mPointerX = mWindowWidth ? static_cast<int>(static_cast<long>(x) * mWidth / mWindowWidth) : x;
        mPointerY = mWindowHeight ? static_cast<int>(static_cast<long>(y) * mHeight / mWindowHeight) : y;
    }

    InputEvent _pointerEvent(unsigned int key, int condition) const {
        InputEvent event;
        event.kind = InputEvent::Pointer;
        event.x = mPointerX;
        event.y = mPointerY;
        event.key = key;
        event.condition = condition;
        return event;
    }

    void _translate(const XEvent& event, std::vector<InputEvent>& events) {
        switch (event.type) {
            case ButtonPress:
            case ButtonRelease:
                _setPointer(event.xbutton.x, event.xbutton.y);
                _translateButton(event.xbutton, events);
                break;
            case MotionNotify:
                _setPointer(event.xmotion.x, event.xmotion.y);
                events.push_back(_pointerEvent(
                    0, (event.xmotion.state & Button1Mask) ? KORA_KEY_COND_REPEAT : KORA_KEY_COND_MOVE));
                break;
            case KeyPress:
            case KeyRelease:
                _translateKey(event.xkey, events);
                break;
            case ConfigureNotify:
                mWindowWidth = static_cast<unsigned int>(event.xconfigure.width);
                mWindowHeight = static_cast<unsigned int>(event.xconfigure.height);
                break;
            case ClientMessage:
                if (static_cast<Atom>(event.xclient.data.l[0]) == mDeleteWindow) {
                    events.push_back(_exitMessage());
                }
                break;
            case DestroyNotify:
                if (event.xdestroywindow.window == mWindow) {
                    mWindow = 0;
                    events.push_back(_exitMessage());
                }
                break;
            default:
                break;
        }
    }

    static InputEvent _exitMessage() {
        InputEvent exit;
        exit.kind = InputEvent::System;
        exit.value = static_cast<int>(KORA_MSG_TERMINATE);
        return exit;
    }

    void _translateButton(const XButtonEvent& button, std::vector<InputEvent>& events) {
        int condition = button.type == ButtonPress ? KORA_KEY_COND_PRESS : KORA_KEY_COND_RELEASE;
        if (button.button == Button1) {
            events.push_back(_pointerEvent(KORA_KEY_POINTER_SELECT, condition));
        } else if ((button.button == Button4 || button.button == Button5) && button.type == ButtonPress) {
            InputEvent wheel;
            wheel.kind = InputEvent::Wheel;
            wheel.value = button.button == Button4 ? 1 : -1;
            events.push_back(wheel);
        }
    }

    void _translateKey(XKeyEvent key, std::vector<InputEvent>& events) {
        KeySym symbol = XLookupKeysym(&key, 0);
        bool press = key.type == KeyPress;
        bool wasDown = mKeysDown.count(symbol) != 0;
        if (press) {
            mKeysDown.insert(symbol);
        } else {
            mKeysDown.erase(symbol);
        }
        int condition = press ? (wasDown ? KORA_KEY_COND_REPEAT : KORA_KEY_COND_PRESS) : KORA_KEY_COND_RELEASE;
        if (symbol == XK_Return || symbol == XK_KP_Enter) {
            if (condition != KORA_KEY_COND_REPEAT) {
                events.push_back(_pointerEvent(KORA_KEY_ENTER, condition));
            }
            return;
        }
        unsigned int code = 0;
        switch (symbol) {
            case XK_Escape:
            case XK_BackSpace: code = KORA_KEY_BACK; break;
            case XK_Up: code = KORA_KEY_UP; break;
            case XK_Down: code = KORA_KEY_DOWN; break;
            case XK_Left: code = KORA_KEY_LEFT; break;
            case XK_Right: code = KORA_KEY_RIGHT; break;
            default: return;
        }
        InputEvent event;
        event.kind = InputEvent::Key;
        event.key = code;
        event.condition = condition;
        events.push_back(event);
    }

    Display* mDisplay;
    std::string mTitle;
    Window mWindow = 0;
    Atom mDeleteWindow = 0;
    Cursor mBlankCursor = 0;
    bool mCursorHidden = false;
    unsigned int mWidth = 1280;
    unsigned int mHeight = 720;
    unsigned int mWindowWidth = 1280;
    unsigned int mWindowHeight = 720;
    int mPointerX = 0;
    int mPointerY = 0;
    std::set<KeySym> mKeysDown;
};

}  // namespace

std::unique_ptr<Backend> makeX11Backend(const char* title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return nullptr;
    }
    return std::unique_ptr<Backend>(new X11Backend(display, title));
}

}  // namespace KoraInternal
