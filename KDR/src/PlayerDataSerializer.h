#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Cascadoria {

// The player's progress as six texts, and the merge of six such texts from another copy of
// the game into the local player database. Progress only grows: counts and scores take the
// larger value, set flags stay set, a found collectible stays found. The merged progress
// is kept in six maps for the whole run. Static members only; loop thread only.
class PlayerDataSerializer {
public:
    struct LevelPackInfo {
        uint8_t unlocked = 0;
        uint8_t hasPlayed = 0;
        // True when a field changed.
        bool merge(uint8_t unlocked, uint8_t hasPlayed);
    };

    struct LevelInfo {
        uint8_t stars = 0;
        uint8_t unlocked = 0;
        uint32_t timesFinished = 0;
        uint32_t bestScore = 0;
        // -1: none found.
        int32_t collectibleFound = -1;
        bool merge(uint8_t stars, uint8_t unlocked, uint32_t timesFinished, uint32_t bestScore,
                   int32_t collectibleFound);
    };

    struct AchievementInfo {
        // 0 to 255 standing for 0 to 100 percent.
        uint8_t percent = 0;
        bool merge(uint8_t percent);
    };

    // Collectibles and the second character's foods.
    struct CollectibleInfo {
        uint8_t unlocked = 0;
        uint8_t viewed = 0;
        bool merge(uint8_t unlocked, uint8_t viewed);
    };

    struct BartleChallengeInfo {
        uint8_t completed = 0;
        bool merge(uint8_t completed);
    };

    PlayerDataSerializer() {}
    ~PlayerDataSerializer() {}

    // Loads the six tables into the maps. Always true.
    static bool initAndMergeLocalInfo();
    // Merges all six texts, in this order; true when any of them changed a map.
    static bool mergeRemoteInfo(std::string& packs, std::string& levels, std::string& achievements,
                                std::string& collectibles, std::string& challenges, std::string& foods);

    // Each loads one table into its map; true when the map changed.
    static bool initAndMergeLocalLevelPackInfo();
    static bool initAndMergeLocalLevelInfo();
    static bool initAndMergeLocalAchievementInfo();
    static bool initAndMergeLocalCollectibleInfo();
    static bool initAndMergeLocalBartleChallengeInfo();
    static bool initAndMergeLocalBartleFoodInfo();

    // "key:fields;" per entry in key order; set flags are upper-case letters.
    static std::string serializeLevelPackInfo();
    static std::string serializeLevelInfo();
    static std::string serializeAchievementInfo();
    static std::string serializeCollectibleInfo();
    static std::string serializeBartleChallengeInfo();
    static std::string serializeBartleFoodInfo();

    // Each merges one text into its map and writes every accepted entry back to the database;
    // true when the map changed. Malformed entries are skipped or read with defaults.
    static bool deserializeAndMergeLevelPackInfo(const std::string& text);
    static bool deserializeAndMergeLevelInfo(const std::string& text);
    static bool deserializeAndMergeAchievementInfo(const std::string& text);
    static bool deserializeAndMergeCollectibleInfo(const std::string& text);
    static bool deserializeAndMergeBartleChallengeInfo(const std::string& text);
    static bool deserializeAndMergeBartleFoodInfo(const std::string& text);

    // Write one record into the database where it improves the stored row.
    static void _updateLocalLevelPackInfo(std::string& packName, LevelPackInfo info);
    static void _updateLocalLevelInfo(std::string& key, LevelInfo info);
    static void _updateLocalAchievementInfo(std::string& id, AchievementInfo info);
    static void _updateLocalCollectibleInfo(unsigned int id, CollectibleInfo info);
    static void _updateLocalBartleChallengeInfo(unsigned int id, BartleChallengeInfo info);
    static void _updateLocalBartleFoodInfo(unsigned int id, CollectibleInfo info);

    // The pack's Storyline; -1 for an unknown pack.
    static int getStorylineForPack(const std::string& packName);
    // 16 for the mystery storyline, 14 for any other value.
    static int storyLineBitmaskFromStoryline(int storyline);
    // Level names repeat across storylines: a mystery level's key is "_m_" and its name.
    static std::string levelAndStorylineToKey(const std::string& name, int storyline);
    static std::string decodeLevelAndStorylineBitmaskFromKey(const std::string& key, int& mask);

    // Empty at start; the game never clears them.
    static std::map<std::string, LevelPackInfo> mLevelPackInfo;
    static std::map<std::string, LevelInfo> mLevelInfo;
    static std::map<std::string, AchievementInfo> mAchievementInfo;
    static std::map<unsigned int, CollectibleInfo> mCollectibleInfo;
    static std::map<unsigned int, BartleChallengeInfo> mBartleChallengeInfo;
    static std::map<unsigned int, CollectibleInfo> mBartleFoodInfo;
};

}  // namespace Cascadoria
