// Writes the player's built-in resources file.
// Usage: make_builtin_resources <TrueType face> <output file>

#include "BuiltinResources/BuiltinResourcesWriter.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_builtin_resources <TrueType face> <output file>\n");
        return 2;
    }
    const std::string output = argv[2];
    if (!CreateFolderRecursive(GetFolderFromPath(output))) {
        std::fprintf(stderr, "make_builtin_resources: cannot make the folder of %s\n", output.c_str());
        return 1;
    }
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    // Writing data plays nothing: the skin's script object is stored without an instance.
    SetPlayerRunning(false);
    RegisterAllClasses();
    Object::RunClassRegistration();
    InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    Object::InitializeAllClasses();
    InitializeMessageHandlers();
    // The shaders are parsed for their property defaults; no picture is drawn.
    NullGfxDevice device;
    SetGfxDevice(&device);
    std::string error;
    const bool written = WriteBuiltinResources(argv[1], output, error);
    SetGfxDevice(nullptr);
    if (!written) {
        std::fprintf(stderr, "make_builtin_resources: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
