// Writes the two-player sample's data folder.
// Usage: make_network_game <data folder>

#include "SampleData/NetworkGameWriter.h"
#include "SampleData/SampleShaderParsing.h"
#include "SerializedTools/SceneFileContents.h"


#include <cstdio>
#include <string>

// Makes the network sample's folder from its one argument: the object model is started first, then
// WriteNetworkGame runs inside the block that keeps SampleShaderParsing alive. Exits 2 on wrong
// usage, 1 on a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_network_game <data folder>\n");
        return 2;
    }
    StartObjectModelForWriting();
    std::string error;
    bool written = false;
    {
        SampleShaderParsing parsing;
        written = WriteNetworkGame(argv[1], error);
    }
    if (!written) {
        std::fprintf(stderr, "make_network_game: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
