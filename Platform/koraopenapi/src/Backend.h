#pragma once

#include "koraopenapi/KoraSystem.h"
#include "InputScript.h"

#include <memory>
#include <vector>

namespace KoraInternal {

// Where the window lives: nowhere (a pbuffer that the program makes itself) or on an X11
// display. EGL is chosen to match before the program first asks for a display.
class Backend {
public:
    virtual ~Backend() {}
    virtual bool headless() const = 0;
    virtual bool displayId(KORA_DISPLAY_ID_T& id) = 0;
    virtual void setResolution(unsigned int width, unsigned int height) = 0;
    virtual void setCursorHidden(bool hidden) = 0;
    // Window events since the last call, as API events, in the order they happened.
    virtual void pollEvents(std::vector<InputEvent>& events) = 0;
};

std::unique_ptr<Backend> makeHeadlessBackend();
// Null when the X display cannot be opened.
std::unique_ptr<Backend> makeX11Backend(const char* title);

}  // namespace KoraInternal
