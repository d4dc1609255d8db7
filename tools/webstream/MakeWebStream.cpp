// make_webstream <output> compressed|stored <file>...: packs the files, named by their last
// path part, into one container with one level.

#include "WebStreamWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[2], "compressed") != 0 && std::strcmp(argv[2], "stored") != 0)) {
        std::fprintf(stderr, "usage: make_webstream <output> compressed|stored <file>...\n");
        return 2;
    }
    std::vector<WebStreamFile> files;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "make_webstream: cannot read %s\n", argv[i]);
            return 1;
        }
        const char* slash = std::strrchr(argv[i], '/');
        files.push_back({slash != nullptr ? slash + 1 : argv[i],
                         std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    WebStreamLayout layout;
    layout.compressed = std::strcmp(argv[2], "compressed") == 0;
    const std::vector<uint8_t> container = WriteWebStream(files, layout);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(container.data()), static_cast<std::streamsize>(container.size()));
    if (container.empty() || !out) {
        std::fprintf(stderr, "make_webstream: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
