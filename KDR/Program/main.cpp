#include "GameInit.h"

#include "Platform/GameMain.h"
#include "Utilities/Logger.h"

#include <cstdio>
#include <cstring>

// tidewell [--level <level file>] [--editor <level file>]: the main menu, that level straight
// away, or that level in the level editor.
// VORLANE_LOG=<severity> prints the engine's log from that severity on, on standard error.
int main(int argc, char* argv[]) {
    Vorlane::Logger::logToStandardErrorWhenAsked("VORLANE_LOG");
    const struct {
        const char* option;
        void (*start)(const std::string&);
    } kStarts[] = {{"--level", setStartLevel}, {"--editor", setStartEditor}};
    for (int i = 1; i < argc; ++i) {
        for (const auto& start : kStarts) {
            if (std::strcmp(argv[i], start.option) != 0) {
                continue;
            }
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs a level file, such as /Levels/first_dig.png\n", argv[0],
                             start.option);
                return 2;
            }
            start.start(argv[i + 1]);
        }
    }
    return Game_Main(argc, argv, initGame);
}
