#include "Backend.h"

#include <cstdlib>

namespace KoraInternal {

namespace {

// No window at all: the program renders into a pbuffer of the resolution it sets.
class HeadlessBackend : public Backend {
public:
    HeadlessBackend() {
        // Before the program's first eglGetDisplay; Mesa reads it there.
        ::setenv("EGL_PLATFORM", "surfaceless", 1);
    }

    bool headless() const override { return true; }

    bool displayId(KORA_DISPLAY_ID_T& id) override {
        id = 0;
        return true;
    }

    void setResolution(unsigned int, unsigned int) override {}
    void setCursorHidden(bool) override {}
    void pollEvents(std::vector<InputEvent>&) override {}
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::unique_ptr<Backend>(new HeadlessBackend()); }

}  // namespace KoraInternal
