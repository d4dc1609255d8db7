// Writes the built-in resources showcase's data folder.
// Usage: make_builtin_showcase <data folder>

#include "BuiltinShowcase/BuiltinShowcaseWriter.h"
#include "SerializedTools/SceneFileContents.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <cstdio>
#include <string>

// Starts the object model and a null graphics device, both needed before any object is made, then
// hands the folder to WriteBuiltinShowcase; exits 2 on wrong usage, 1 on a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_builtin_showcase <data folder>\n");
        return 2;
    }
    StartObjectModelForWriting();
    NullGfxDevice device;
    SetGfxDevice(&device);
    std::string error;
    const bool written = WriteBuiltinShowcase(argv[1], error);
    // Cleared before either return, since the device lives on this stack frame.
    SetGfxDevice(nullptr);
    if (!written) {
        std::fprintf(stderr, "make_builtin_showcase: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
