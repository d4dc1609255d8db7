// Writes the sample game's data folder.
// Usage: make_sample_game <data folder>

#include "SampleData/SampleGameWriter.h"
#include "SampleData/SampleShaderParsing.h"
#include "SerializedTools/SceneFileContents.h"


#include <cstdio>
#include <string>

// Makes the sample game's folder from its one argument: the object model is started first, then
// WriteSampleGame runs while a SampleShaderParsing lives in the inner block. Exits 2 on wrong
// usage, 1 on a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_game <data folder>\n");
        return 2;
    }
    StartObjectModelForWriting();
    std::string error;
    bool written = false;
    {
        SampleShaderParsing parsing;
        written = WriteSampleGame(argv[1], error);
    }
    if (!written) {
        std::fprintf(stderr, "make_sample_game: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
