// The player-data serializer's six texts (packs, levels, achievements, collectibles,
// challenges, foods; one a line here), merged as remote progress into progress loaded from
// a scratch copy of the shipped player database, then written out again.

#include "EngineFuzzing.h"
#include "FuzzEnvironment.h"

#include "PlayerDataSerializer.h"

#include "Utilities/DatabaseManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Cascadoria::PlayerDataSerializer;
using Vorlane::DatabaseManager;

namespace {

// Splits the input into six texts and merges them into local progress held in static containers of
// PlayerDataSerializer. Those containers and the database file outlive a call, so each input first
// gets a new copy of the file and emptied containers. The local info has to be loaded before the
// remote texts are merged into it, and serializing comes last.
std::string gDatabase;

void forgetProgress() {
    PlayerDataSerializer::mLevelPackInfo.clear();
    PlayerDataSerializer::mLevelInfo.clear();
    PlayerDataSerializer::mAchievementInfo.clear();
    PlayerDataSerializer::mCollectibleInfo.clear();
    PlayerDataSerializer::mBartleChallengeInfo.clear();
    PlayerDataSerializer::mBartleFoodInfo.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EngineFuzzing::silenceLogs();
    gDatabase = FuzzEnvironment::scratch() + "/player.db";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> texts(6);
    size_t text = 0;
    for (size_t i = 0; i < size; ++i) {
        // Only the first five newlines separate; later ones stay in the sixth text. The input
        // "a\nb" gives "a", "b" and four empty texts.
        if (data[i] == '\n' && text < 5) {
            ++text;
        } else {
            texts[text] += static_cast<char>(data[i]);
        }
    }
    // Overwriting drops whatever an earlier input left in the scratch database, so a replayed
    // input starts from the same progress.
    std::filesystem::copy_file(FuzzEnvironment::contentDir() + "/Data/orig_rodur.db", gDatabase,
                               std::filesystem::copy_options::overwrite_existing);
    if (DatabaseManager::openDatabase(gDatabase)) {
        forgetProgress();
        PlayerDataSerializer::initAndMergeLocalInfo();
        PlayerDataSerializer::mergeRemoteInfo(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]);
        PlayerDataSerializer::serializeLevelPackInfo();
        PlayerDataSerializer::serializeLevelInfo();
        PlayerDataSerializer::serializeAchievementInfo();
        PlayerDataSerializer::serializeCollectibleInfo();
        PlayerDataSerializer::serializeBartleChallengeInfo();
        PlayerDataSerializer::serializeBartleFoodInfo();
        // Emptied again so that no merged progress stays in the static containers after the
        // database is closed.
        forgetProgress();
    }
    DatabaseManager::closeDatabase();
    return 0;
}
