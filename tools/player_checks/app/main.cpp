// Writes a data folder for the player's end-to-end checks.
// Usage: make_player_check_data <data folder> <script class>...

#include "PlayerChecks/PlayerCheckDataWriter.h"
#include "SerializedTools/SceneFileContents.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_player_check_data <data folder> <script class>...\n");
        return 2;
    }
    StartObjectModelForWriting();
    NullGfxDevice device;
    SetGfxDevice(&device);
    std::string error;
    // With only a folder given, argc is 2 and the range is empty, so the camera gets no scripts.
    const bool written = WritePlayerCheckData(argv[1], std::vector<std::string>(argv + 2, argv + argc), error);
    // The device is a local of main, so it is unregistered before either return, leaving no global
    // pointer to a dead object. Exit code 2 means bad usage, 1 a failed write.
    SetGfxDevice(nullptr);
    if (!written) {
        std::fprintf(stderr, "make_player_check_data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
