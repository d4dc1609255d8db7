// levelgen <map.txt> <output stem>: writes <stem>.png and <stem>.xml from a text map.
#include "LevelGen/LevelMap.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: levelgen <map.txt> <output stem>\n");
        return 2;
    }
    std::string error;
    if (!LevelGen::writeLevel(argv[1], argv[2], error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
