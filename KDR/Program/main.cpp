#include "GameInit.h"

#include "Platform/GameMain.h"
#include "Utilities/Logger.h"

#include <cstdio>
#include <cstring>

// tidewell [--level <level file>]: the main menu, or that level straight away.
// VORLANE_LOG=<severity> prints the engine's log from that severity on, on standard error.
int main(int argc, char* argv[]) {
    Vorlane::Logger::logToStandardErrorWhenAsked("VORLANE_LOG");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") != 0) {
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: --level needs a level file, such as /Levels/first_dig.png\n", argv[0]);
            return 2;
        }
        setStartLevel(argv[i + 1]);
    }
    return Game_Main(argc, argv, initGame);
}
