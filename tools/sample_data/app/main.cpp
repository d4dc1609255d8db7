// Writes the player's sample data folder.
// Usage: make_sample_data <data folder>
// The sample bundles go into the folder "Bundles" inside it.

#include "SampleData/SampleDataWriter.h"
#include "SampleData/SampleShaderParsing.h"
#include "SerializedTools/SceneFileContents.h"

#include "Runtime/BaseClasses/GameObject.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_data <data folder>\n");
        return 2;
    }
    StartObjectModelForWriting();
    std::string error;
    bool written = false;
    {
        SampleShaderParsing parsing;
        written = WriteSampleData(argv[1], error) &&
                  WriteSampleBundles(std::string(argv[1]) + "/Bundles", error);
    }
    if (!written) {
        std::fprintf(stderr, "make_sample_data: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
