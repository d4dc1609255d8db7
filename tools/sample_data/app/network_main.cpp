// Writes the two-player sample's data folder.
// Usage: make_network_game <data folder>

#include "SampleData/NetworkGameWriter.h"
#include "SerializedTools/SceneFileContents.h"

#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_network_game <data folder>\n");
        return 2;
    }
    StartObjectModelForWriting();
    // The shaders are parsed for their property defaults; no picture is drawn.
    NullGfxDevice device;
    SetGfxDevice(&device);
    std::string error;
    const bool written = WriteNetworkGame(argv[1], error);
    SetGfxDevice(nullptr);
    if (!written) {
        std::fprintf(stderr, "make_network_game: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
