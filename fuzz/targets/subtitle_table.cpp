// The subtitle table of the voice-overs (tab-separated: sound name, speaker, a text per
// language), loaded and looked up.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "Text/TextManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Vorlane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    EngineFuzzing::freshFileManager({FuzzEnvironment::scratch()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment::write("subtitles.txt", data, size);
    TextManager::loadSubtitlesFromTSV("/subtitles.txt", {});
    TextManager::loadSubtitlesFromTSV("/subtitles.txt", std::vector<Language>(1, FRENCH_NTSC));
    TextManager::getSubtitle("greet_vo_1", ENGLISH_NTSC);
    TextManager::subtitleExists("");
    return 0;
}
