// Linked into the programs of the sanitizer build only. Mesa unloads its software driver
// when a program terminates its EGL display, and what the driver still holds at exit is then
// reported under no library's name, which no suppression can match. Loaded once more here and
// never unloaded, the driver keeps its name (and lsan.supp's entry for it) to the end.
#include <dlfcn.h>

namespace {

__attribute__((constructor)) void KeepGLDriverLoaded() {
    static const char* const drivers[] = {
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib64/dri/swrast_dri.so",
        "/usr/lib/dri/swrast_dri.so",
    };
    for (const char* driver : drivers) {
        if (dlopen(driver, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE)) return;
    }
}

}  // namespace
