/*
 * Keeps the player's progress in static maps, one per kind of record, and brings it together from
 * the local database and from texts of other copies. The initAndMergeLocal methods absorb the
 * rows, the serialize methods turn the maps into "key:value;" texts and the deserializeAndMerge
 * methods take such texts in. A remote entry passes KeyAdmission, is absorbed into its map, and
 * the merged record goes to an _updateLocal method, which improves the row if there is one.
 * Merging the same text twice leaves the maps as they were. Local rows have to be loaded before
 * serializing, because the texts come from the maps alone.
 */
#include "PlayerDataSerializer.h"

#include "GameConstants.h"
#include "PlayerDatabase.h"

#include "Text/StringHelper.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/DatabaseIterator.h"
#include "Utilities/DatabaseManager.h"
#include "Utilities/Logger.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace CascadoriaConstants;
using namespace Vorlane;
using namespace Cascadoria::PlayerDatabase;

namespace Cascadoria {

typedef PlayerDataSerializer Serializer;

// Nothing here empties these maps, so a second load or a further text merges into what earlier
// ones left.
std::map<std::string, Serializer::LevelPackInfo> Serializer::mLevelPackInfo;
std::map<std::string, Serializer::LevelInfo> Serializer::mLevelInfo;
std::map<std::string, Serializer::AchievementInfo> Serializer::mAchievementInfo;
std::map<unsigned int, Serializer::CollectibleInfo> Serializer::mCollectibleInfo;
std::map<unsigned int, Serializer::BartleChallengeInfo> Serializer::mBartleChallengeInfo;
std::map<unsigned int, Serializer::CollectibleInfo> Serializer::mBartleFoodInfo;

namespace {

const char* const kLoadingScreenLevel = "LN_LOADING_SCREEN";
// Keeps a level of the Mystery storyline apart from one of the same name elsewhere. The prefix is
// part of the texts exchanged, so with another prefix the keys from other copies would decode to
// names that no row has.
const std::string kMysteryKeyPrefix = "_m_";
// Shares no bit with the mask below (2, 4 and 8 make 14), so testing one against the other tells
// whether a row and a key belong to the same group.
const int kMysteryMask = 16;
// The main and second character's storylines and the lost levels.
const int kOtherStorylinesMask = 2 | 4 | 8;
// A level holds three ducks; a text from elsewhere cannot claim more.
const uint8_t kMostStars = 3;

// Raises a flag that the incoming value sets; nothing is ever cleared.
bool raiseFlag(uint8_t& flag, uint8_t incoming) {
    // Only the value 1 counts as set; a flag already up reports no change.
    if (incoming != 1 || flag != 0) {
        return false;
    }
    flag = 1;
    return true;
}

template <typename T>
bool raiseTo(T& value, T incoming) {
    if (incoming <= value) {
        return false;
    }
    value = incoming;
    return true;
}

// Integer literals with a base prefix; text that is no number reads as 0. Read wide, so
// that narrowing to a field's width is well defined.
long long readNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 0); }

// Keeps the low eight bits: "0x10" gives 16 and "300" gives 44.
uint8_t readByte(const std::string& text) { return static_cast<uint8_t>(readNumber(text)); }

// A negative text wraps, "-1" to 4294967295, and converting that to a signed 32-bit field brings
// -1 back; the collectible field of a level relies on it.
uint32_t readUnsigned(const std::string& text) { return static_cast<uint32_t>(readNumber(text)); }

// A text too short for the position reads as not set, so a missing letter never leads past the
// end.
bool letterAt(const std::string& text, size_t position, char letter) {
    return position < text.size() && text[position] == letter;
}

// A set flag is the capital and a clear one its small letter, 'U' and 'u'. Reading looks only for
// the capital at a fixed position, so the small letter just holds the place for the letters after
// it.
char flagLetter(uint8_t flag, char setLetter) { return flag ? setLetter : static_cast<char>(setLetter - 'A' + 'a'); }

// Integer columns take the decimal text of a value above INT_MAX as that integer, which an
// int value could not carry.
Property unsignedValue(uint32_t value) {
    if (value <= static_cast<uint32_t>(INT_MAX)) {
        return Property(static_cast<int>(value));
    }
    return Property(StringHelper::uIntToStr(value));
}

// Stored percentages (0 to 100, as text) in the maps' 0-255 scale, truncated; values outside
// the scale are held at its ends.
uint8_t percentToByte(const std::string& stored) {
    // For example "50" becomes 127.5 and so 127, and "100" becomes 255.
    float scaled = StringHelper::strToFloat(stored) / 100.0f * 255.0f;
    // Written as a negation so that NaN, for which every comparison with > is false, also ends at
    // 0 and never reaches the cast.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

bool mergeRecord(Serializer::LevelPackInfo& into, const Serializer::LevelPackInfo& from) {
    return into.merge(from.unlocked, from.hasPlayed);
}

bool mergeRecord(Serializer::LevelInfo& into, const Serializer::LevelInfo& from) {
    return into.merge(from.stars, from.unlocked, from.timesFinished, from.bestScore, from.collectibleFound);
}

bool mergeRecord(Serializer::AchievementInfo& into, const Serializer::AchievementInfo& from) {
    return into.merge(from.percent);
}

bool mergeRecord(Serializer::CollectibleInfo& into, const Serializer::CollectibleInfo& from) {
    return into.merge(from.unlocked, from.viewed);
}

bool mergeRecord(Serializer::BartleChallengeInfo& into, const Serializer::BartleChallengeInfo& from) {
    return into.merge(from.completed);
}

// Inserts a new key or merges into the known record; true when the map changed.
template <typename Key, typename Record>
bool absorb(std::map<Key, Record>& map, const Key& key, const Record& record) {
    auto found = map.find(key);
    if (found == map.end()) {
        // A new key counts as a change even when its record has nothing set.
        map.emplace(key, record);
        return true;
    }
    return mergeRecord(found->second, record);
}

// Keys from another copy that no local row matches still enter the maps, a later copy may
// know them, but only so many beyond the table's own rows: a text of made-up keys must not
// grow the maps, and the texts sent on from them, without bound.
const size_t kMostUnknownKeysPerMap = 4096;

// Which new keys of one remote text may enter its map; says once what it dropped.
class KeyAdmission {
public:
    // Made once per remote text, so the rows are counted once: a table of 120 rows gives a limit
    // of 4216 keys. A negative count is taken as 0. The table name goes straight into the SQL
    // text, so it has to be one of the constants, and both pointers must outlive this object.
    KeyAdmission(const char* table, const char* keyColumn)
        : mTable(table),
          mKeyColumn(keyColumn),
          mLimit(static_cast<size_t>(std::max(0, DatabaseManager::sumColAsInt(std::string("SELECT COUNT(*) FROM ") +
                                                                               table))) +
                 kMostUnknownKeysPerMap) {}

    ~KeyAdmission() {
        // Reported here, when the text is done, so that a long run of dropped keys makes one line
        // and not thousands.
        if (mDropped > 0) {
            Logger::printf("KDR", Logger::ERROR,
                           "remote progress: %zu keys unknown to %s were dropped; a map keeps at most %zu of them\n",
                           mDropped, mTable, kMostUnknownKeysPerMap);
        }
    }

    KeyAdmission(const KeyAdmission&) = delete;
    KeyAdmission& operator=(const KeyAdmission&) = delete;

    // A key already in the map or one with a local row always enters; another only while the
    // map holds fewer than the table's rows and the allowance.
    template <typename Key, typename Record>
    bool admits(const std::map<Key, Record>& map, const Key& key, const Property& rowKey) {
        // The cheap tests come first: the database is asked only when the map is full and the key
        // is not in it. A known row then lets the key in beyond the limit, so that local progress
        // can still be updated.
        if (map.size() < mLimit || map.count(key) != 0 ||
            DatabaseManager::numResults(mKeyColumn, mTable, isParameter(mKeyColumn), {rowKey}) > 0) {
            return true;
        }
        ++mDropped;
        return false;
    }

private:
    const char* mTable;
    const char* mKeyColumn;
    size_t mLimit;
    size_t mDropped = 0;
};

// The "key:value" entries of a text; entries without exactly one ":" are skipped.
std::vector<std::pair<std::string, std::string> > entriesOf(const std::string& text) {
    // From "a:1;b:2:3;c" only ("a", "1") comes out. A key that holds ":" or ";" itself would not
    // survive the way through a text.
    std::vector<std::pair<std::string, std::string> > entries;
    for (const std::string& entry : StringHelper::split(text, ';')) {
        std::vector<std::string> parts = StringHelper::split(entry, ':');
        if (parts.size() == 2) {
            entries.emplace_back(parts[0], parts[1]);
        }
    }
    return entries;
}

// Columns to set and their values, built up one change at a time.
struct Changes {
    std::string assignments;
    DatabaseValues values;

    // Each value is pushed together with its placeholder, because values are bound in the order
    // the placeholders appear. Those for the condition are appended by the caller after the last
    // set.
    void set(const char* column, const Property& value) {
        assignments += (assignments.empty() ? "" : ", ") + isParameter(column);
        values.push_back(value);
    }
    bool empty() const { return assignments.empty(); }
};

// Sets each flag column to 1 that reads 0 in the row and is set in the record; one update
// with the changed columns only. No row, no change: no update.
void raiseStoredFlags(const char* table, const char* keyColumn, const Property& key,
                      const std::vector<std::pair<const char*, uint8_t> >& flags) {
    std::string columns;
    for (const auto& flag : flags) {
        // The columns are asked for in the order of flags, so index i below means the same flag in
        // the row and in the list.
        columns += (columns.empty() ? "" : ", ") + std::string(flag.first);
    }
    Changes changes;
    {
        // The inner block ends the iterator before updateEntry writes to the table it was reading.
        DatabaseIterator row(columns, table, isParameter(keyColumn), {key});
        if (!row.next()) {
            return;
        }
        for (size_t i = 0; i < flags.size(); ++i) {
            if (!row.getBoolAtIndex(static_cast<int>(i)) && flags[i].second) {
                changes.set(flags[i].first, Property(1));
            }
        }
    }
    if (changes.empty()) {
        return;
    }
    changes.values.push_back(key);
    DatabaseManager::updateEntry(table, changes.assignments, isParameter(keyColumn), changes.values);
}

// readLevelsNamed fills this by position, so the order of the fields, of its column list and of
// its indexes has to change together.
struct StoredLevel {
    int stars;
    bool unlocked;
    uint32_t timesFinished;
    uint32_t bestScore;
    int collectibleFound;
    std::string packName;
};

// One name can stand in several packs, hence a list. Copying the rows out also ends the query
// before the caller writes to the same table.
std::vector<StoredLevel> readLevelsNamed(const std::string& name) {
    std::string columns = commaList({LevelInfoFieldNames[LI_Stars], LevelInfoFieldNames[LI_Unlocked],
                                     LevelInfoFieldNames[LI_TimesFinished], LevelInfoFieldNames[LI_BestScore],
                                     LevelInfoFieldNames[LI_CollectibleFound], LevelInfoFieldNames[LI_PackName]});
    DatabaseIterator rows(columns, LevelInfoTable, isParameter(LevelInfoFieldNames[LI_Name]),
                          LevelInfoFieldNames[LI_ID], {Property(name)});
    std::vector<StoredLevel> levels;
    while (rows.next()) {
        levels.push_back(StoredLevel{
            rows.getIntAtIndex(0), rows.getBoolAtIndex(1), static_cast<uint32_t>(rows.getLongAtIndex(2)),
            static_cast<uint32_t>(rows.getLongAtIndex(3)), rows.getIntAtIndex(4), rows.getStringAtIndex(5)});
    }
    return levels;
}

// Compares the row with the merged record and sets only what gets better: against a row with 2
// stars and a best score of 500, a record of 3 stars and 400 changes the stars alone. The values
// for the condition are still missing; _updateLocalLevelInfo adds them.
Changes levelImprovements(const StoredLevel& stored, const Serializer::LevelInfo& info) {
    Changes changes;
    if (info.stars > stored.stars) {
        changes.set(LevelInfoFieldNames[LI_Stars], Property(static_cast<int>(info.stars)));
    }
    if (!stored.unlocked && info.unlocked == 1) {
        changes.set(LevelInfoFieldNames[LI_Unlocked], Property(1));
    }
    if (info.timesFinished > stored.timesFinished) {
        changes.set(LevelInfoFieldNames[LI_TimesFinished], unsignedValue(info.timesFinished));
    }
    if (info.bestScore > stored.bestScore) {
        changes.set(LevelInfoFieldNames[LI_BestScore], unsignedValue(info.bestScore));
    }
    if (stored.collectibleFound == -1 && info.collectibleFound != -1) {
        changes.set(LevelInfoFieldNames[LI_CollectibleFound], Property(static_cast<int>(info.collectibleFound)));
    }
    return changes;
}

// A level that its pack does not offer is not unlocked from elsewhere, nor touched at all.
bool unavailableInPack(const std::string& name, const std::string& packName) {
    // Looks for a row marked 0 in the available column, so a level without any row does not count
    // as unavailable.
    std::string condition = isParameter(LevelInfoFieldNames[LI_Name]) + " AND " +
                            isParameter(LevelInfoFieldNames[LI_PackName]) + " AND " +
                            isParameter(LevelInfoFieldNames[LI_Available]);
    return DatabaseManager::numResults(LevelInfoFieldNames[LI_ID], LevelInfoTable, condition,
                                       {Property(name), Property(packName), Property(0)}) > 0;
}

// Collectibles and foods share their record and their column layout.
bool loadCollectibles(const char* table, const char* const* fieldNames, int unlockedField, int viewedField,
                      std::map<unsigned int, Serializer::CollectibleInfo>& map) {
    // The first name in either field list has to be the id column, as it is read at index 0 and
    // becomes the key.
    std::string columns =
        std::string(fieldNames[0]) + ", " + fieldNames[unlockedField] + ", " + fieldNames[viewedField];
    DatabaseIterator rows(columns, table);
    bool changed = false;
    while (rows.next()) {
        Serializer::CollectibleInfo info;
        info.unlocked = rows.getBoolAtIndex(1);
        info.viewed = rows.getBoolAtIndex(2);
        changed |= absorb(map, static_cast<unsigned int>(rows.getLongAtIndex(0)), info);
    }
    return changed;
}

// Id 7, unlocked but not viewed, becomes "7:Uv;".
std::string serializeCollectibles(const std::map<unsigned int, Serializer::CollectibleInfo>& map) {
    std::string text;
    for (const auto& entry : map) {
        text += StringHelper::uIntToStr(entry.first) + ":" + flagLetter(entry.second.unlocked, 'U') +
                flagLetter(entry.second.viewed, 'V') + ";";
    }
    return text;
}

// A plain function pointer, which the static _updateLocal methods fit; it lets collectibles and
// foods share the merge below while each writes to its own table.
typedef void (*CollectibleWriteBack)(unsigned int, Serializer::CollectibleInfo);

bool mergeCollectibles(const std::string& text, const char* table, const char* idColumn,
                       std::map<unsigned int, Serializer::CollectibleInfo>& map, CollectibleWriteBack writeBack) {
    bool changed = false;
    KeyAdmission admission(table, idColumn);
    for (const auto& entry : entriesOf(text)) {
        unsigned int id = readUnsigned(entry.first);
        if (!admission.admits(map, id, unsignedValue(id))) {
            continue;
        }
        Serializer::CollectibleInfo info;
        info.unlocked = letterAt(entry.second, 0, 'U');
        info.viewed = letterAt(entry.second, 1, 'V');
        changed |= absorb(map, id, info);
        // The row gets the merged record, not the incoming one, and gets it even when the map did
        // not change, since the map may hold progress the row still lacks. An id without a row
        // stays in the map only.
        writeBack(id, map[id]);
    }
    return changed;
}

}  // namespace

bool Serializer::LevelPackInfo::merge(uint8_t incomingUnlocked, uint8_t incomingHasPlayed) {
    // Joined with |= and not with ||, which would skip the second flag once the first had changed.
    bool changed = raiseFlag(unlocked, incomingUnlocked);
    changed |= raiseFlag(hasPlayed, incomingHasPlayed);
    return changed;
}

bool Serializer::LevelInfo::merge(uint8_t incomingStars, uint8_t incomingUnlocked, uint32_t incomingTimesFinished,
                                  uint32_t incomingBestScore, int32_t incomingCollectibleFound) {
    bool changed = raiseTo(stars, incomingStars);
    changed |= raiseFlag(unlocked, incomingUnlocked);
    changed |= raiseTo(timesFinished, incomingTimesFinished);
    changed |= raiseTo(bestScore, incomingBestScore);
    // The first collectible found wins: a record at 4 stays at 4 when 7 comes in. -1 means none
    // yet, so 0 is a real value.
    if (collectibleFound == -1 && incomingCollectibleFound >= 0) {
        collectibleFound = incomingCollectibleFound;
        changed = true;
    }
    return changed;
}

bool Serializer::AchievementInfo::merge(uint8_t incomingPercent) { return raiseTo(percent, incomingPercent); }

bool Serializer::CollectibleInfo::merge(uint8_t incomingUnlocked, uint8_t incomingViewed) {
    bool changed = raiseFlag(unlocked, incomingUnlocked);
    changed |= raiseFlag(viewed, incomingViewed);
    return changed;
}

bool Serializer::BartleChallengeInfo::merge(uint8_t incomingCompleted) {
    return raiseFlag(completed, incomingCompleted);
}

bool Serializer::initAndMergeLocalInfo() {
    // The result is true whatever the six loads report. Their order does not matter: each fills
    // its own map, and the level load looks storylines up in the database, not in the pack map.
    initAndMergeLocalLevelPackInfo();
    initAndMergeLocalLevelInfo();
    initAndMergeLocalAchievementInfo();
    initAndMergeLocalCollectibleInfo();
    initAndMergeLocalBartleChallengeInfo();
    initAndMergeLocalBartleFoodInfo();
    return true;
}

bool Serializer::mergeRemoteInfo(std::string& packs, std::string& levels, std::string& achievements,
                                 std::string& collectibles, std::string& challenges, std::string& foods) {
    // The result tells whether any map changed, not whether rows were written; those are improved
    // along the way. The six texts are only read.
    bool changed = deserializeAndMergeLevelPackInfo(packs);
    changed |= deserializeAndMergeLevelInfo(levels);
    changed |= deserializeAndMergeAchievementInfo(achievements);
    changed |= deserializeAndMergeCollectibleInfo(collectibles);
    changed |= deserializeAndMergeBartleChallengeInfo(challenges);
    changed |= deserializeAndMergeBartleFoodInfo(foods);
    return changed;
}

bool Serializer::initAndMergeLocalLevelPackInfo() {
    std::string columns = commaList({LevelPackInfoFieldNames[PI_PackName], LevelPackInfoFieldNames[PI_Unlocked],
                                     LevelPackInfoFieldNames[PI_HasPlayed]});
    DatabaseIterator rows(columns, LevelPackInfoTable);
    bool changed = false;
    while (rows.next()) {
        LevelPackInfo info;
        info.unlocked = rows.getBoolAtIndex(1);
        info.hasPlayed = rows.getBoolAtIndex(2);
        changed |= absorb(mLevelPackInfo, rows.getStringAtIndex(0), info);
    }
    return changed;
}

bool Serializer::initAndMergeLocalLevelInfo() {
    std::string columns =
        commaList({LevelInfoFieldNames[LI_Name], LevelInfoFieldNames[LI_Stars], LevelInfoFieldNames[LI_Unlocked],
                   LevelInfoFieldNames[LI_TimesFinished], LevelInfoFieldNames[LI_BestScore],
                   LevelInfoFieldNames[LI_CollectibleFound], LevelInfoFieldNames[LI_PackName]});
    DatabaseIterator rows(columns, LevelInfoTable);
    bool changed = false;
    while (rows.next()) {
        std::string name = rows.getStringAtIndex(0);
        // This row never enters the map, and so local rows put no such key into the serialized
        // text either.
        if (name == kLoadingScreenLevel) {
            continue;
        }
        LevelInfo info;
        info.stars = static_cast<uint8_t>(rows.getIntAtIndex(1));
        info.unlocked = rows.getBoolAtIndex(2);
        info.timesFinished = static_cast<uint32_t>(rows.getLongAtIndex(3));
        info.bestScore = static_cast<uint32_t>(rows.getLongAtIndex(4));
        info.collectibleFound = rows.getIntAtIndex(5);
        // The key drops the pack name: levels of the same name outside the Mystery storyline share
        // a single record, which then holds the best of their rows.
        std::string key = levelAndStorylineToKey(name, getStorylineForPack(rows.getStringAtIndex(6)));
        changed |= absorb(mLevelInfo, key, info);
    }
    return changed;
}

bool Serializer::initAndMergeLocalAchievementInfo() {
    std::string columns = commaList({AchievementFieldNames[AC_ID], AchievementFieldNames[AC_PercentComplete]});
    DatabaseIterator rows(columns, AchievementsTable);
    bool changed = false;
    while (rows.next()) {
        AchievementInfo info;
        info.percent = percentToByte(rows.getStringAtIndex(1));
        changed |= absorb(mAchievementInfo, rows.getStringAtIndex(0), info);
    }
    return changed;
}

bool Serializer::initAndMergeLocalCollectibleInfo() {
    return loadCollectibles(CollectibleInfoTable, CollectibleFieldNames, CI_Unlocked, CI_HasViewed, mCollectibleInfo);
}

bool Serializer::initAndMergeLocalBartleChallengeInfo() {
    std::string columns =
        commaList({BartleChallengeInfoFieldNames[BC_ID], BartleChallengeInfoFieldNames[BC_Completed]});
    DatabaseIterator rows(columns, BartleChallengeInfoTable);
    bool changed = false;
    while (rows.next()) {
        BartleChallengeInfo info;
        info.completed = rows.getBoolAtIndex(1);
        changed |= absorb(mBartleChallengeInfo, static_cast<unsigned int>(rows.getLongAtIndex(0)), info);
    }
    return changed;
}

bool Serializer::initAndMergeLocalBartleFoodInfo() {
    return loadCollectibles(FoodInfoTable, FoodInfoFieldNames, FI_Unlocked, FI_HasViewed, mBartleFoodInfo);
}

std::string Serializer::serializeLevelPackInfo() {
    std::string text;
    for (const auto& entry : mLevelPackInfo) {
        text +=
            entry.first + ":" + flagLetter(entry.second.unlocked, 'U') + flagLetter(entry.second.hasPlayed, 'P') + ";";
    }
    return text;
}

std::string Serializer::serializeLevelInfo() {
    std::string text;
    for (const auto& entry : mLevelInfo) {
        const LevelInfo& info = entry.second;
        // Fields are found again by position, for example "NAME:3,U,5,1200,-1;" for three stars,
        // unlocked, finished five times, a best score of 1200 and no collectible.
        // deserializeAndMergeLevelInfo has to follow any change of this order.
        text += entry.first + ":" + StringHelper::uIntToStr(info.stars) + "," + flagLetter(info.unlocked, 'U') + "," +
                StringHelper::uIntToStr(info.timesFinished) + "," + StringHelper::uIntToStr(info.bestScore) + "," +
                StringHelper::intToStr(info.collectibleFound) + ";";
    }
    return text;
}

std::string Serializer::serializeAchievementInfo() {
    std::string text;
    for (const auto& entry : mAchievementInfo) {
        // The byte goes out unconverted, so a finished achievement is written as 255.
        text += entry.first + ":" + StringHelper::uIntToStr(entry.second.percent) + ";";
    }
    return text;
}

std::string Serializer::serializeCollectibleInfo() { return serializeCollectibles(mCollectibleInfo); }

std::string Serializer::serializeBartleChallengeInfo() {
    std::string text;
    for (const auto& entry : mBartleChallengeInfo) {
        text += StringHelper::uIntToStr(entry.first) + ":" + flagLetter(entry.second.completed, 'C') + ";";
    }
    return text;
}

std::string Serializer::serializeBartleFoodInfo() { return serializeCollectibles(mBartleFoodInfo); }

bool Serializer::deserializeAndMergeLevelPackInfo(const std::string& text) {
    bool changed = false;
    KeyAdmission admission(LevelPackInfoTable, LevelPackInfoFieldNames[PI_PackName]);
    for (auto& entry : entriesOf(text)) {
        if (!admission.admits(mLevelPackInfo, entry.first, Property(entry.first))) {
            continue;
        }
        LevelPackInfo info;
        info.unlocked = letterAt(entry.second, 0, 'U');
        info.hasPlayed = letterAt(entry.second, 1, 'P');
        changed |= absorb(mLevelPackInfo, entry.first, info);
        // absorb has put the key in by now, so [] finds it and creates nothing.
        _updateLocalLevelPackInfo(entry.first, mLevelPackInfo[entry.first]);
    }
    return changed;
}

bool Serializer::deserializeAndMergeLevelInfo(const std::string& text) {
    bool changed = false;
    KeyAdmission admission(LevelInfoTable, LevelInfoFieldNames[LI_Name]);
    for (auto& entry : entriesOf(text)) {
        int mask = 0;
        // The table knows levels by their bare name, so the prefix is taken off for the row lookup
        // while the map keeps the full key. The mask is not needed here.
        if (!admission.admits(mLevelInfo, entry.first,
                              Property(decodeLevelAndStorylineBitmaskFromKey(entry.first, mask)))) {
            continue;
        }
        std::vector<std::string> fields = StringHelper::split(entry.second, ',');
        LevelInfo info;
        // With fewer than five fields the record keeps its defaults, though its key still enters
        // the map; fields after the fifth are ignored.
        if (fields.size() >= 5) {
            info.stars = std::min(readByte(fields[0]), kMostStars);
            info.unlocked = fields[1] == "U";
            info.timesFinished = readUnsigned(fields[2]);
            info.bestScore = readUnsigned(fields[3]);
            info.collectibleFound = static_cast<int32_t>(readUnsigned(fields[4]));
        }
        changed |= absorb(mLevelInfo, entry.first, info);
        _updateLocalLevelInfo(entry.first, mLevelInfo[entry.first]);
    }
    return changed;
}

bool Serializer::deserializeAndMergeAchievementInfo(const std::string& text) {
    bool changed = false;
    KeyAdmission admission(AchievementsTable, AchievementFieldNames[AC_ID]);
    for (auto& entry : entriesOf(text)) {
        if (!admission.admits(mAchievementInfo, entry.first, Property(entry.first))) {
            continue;
        }
        AchievementInfo info;
        // Already on the 0 to 255 scale, unlike the stored percentage, so it is not scaled again.
        info.percent = readByte(entry.second);
        changed |= absorb(mAchievementInfo, entry.first, info);
        _updateLocalAchievementInfo(entry.first, mAchievementInfo[entry.first]);
    }
    return changed;
}

bool Serializer::deserializeAndMergeCollectibleInfo(const std::string& text) {
    return mergeCollectibles(text, CollectibleInfoTable, CollectibleFieldNames[CI_ID], mCollectibleInfo,
                             &Serializer::_updateLocalCollectibleInfo);
}

bool Serializer::deserializeAndMergeBartleChallengeInfo(const std::string& text) {
    bool changed = false;
    KeyAdmission admission(BartleChallengeInfoTable, BartleChallengeInfoFieldNames[BC_ID]);
    for (const auto& entry : entriesOf(text)) {
        unsigned int id = readUnsigned(entry.first);
        if (!admission.admits(mBartleChallengeInfo, id, unsignedValue(id))) {
            continue;
        }
        BartleChallengeInfo info;
        info.completed = letterAt(entry.second, 0, 'C');
        changed |= absorb(mBartleChallengeInfo, id, info);
        _updateLocalBartleChallengeInfo(id, mBartleChallengeInfo[id]);
    }
    return changed;
}

bool Serializer::deserializeAndMergeBartleFoodInfo(const std::string& text) {
    return mergeCollectibles(text, FoodInfoTable, FoodInfoFieldNames[FI_ID], mBartleFoodInfo,
                             &Serializer::_updateLocalBartleFoodInfo);
}

void Serializer::_updateLocalLevelPackInfo(std::string& packName, LevelPackInfo info) {
    raiseStoredFlags(LevelPackInfoTable, LevelPackInfoFieldNames[PI_PackName], Property(packName),
                     {{LevelPackInfoFieldNames[PI_Unlocked], info.unlocked},
                      {LevelPackInfoFieldNames[PI_HasPlayed], info.hasPlayed}});
}

void Serializer::_updateLocalLevelInfo(std::string& key, LevelInfo info) {
    int mask = 0;
    std::string name = decodeLevelAndStorylineBitmaskFromKey(key, mask);
    for (const StoredLevel& stored : readLevelsNamed(name)) {
        // A key with the prefix has mask 16 and meets only rows whose pack belongs to Mystery; any
        // other key has 14 and meets the rest. The pack decides, because a row's name does not
        // carry the prefix.
        if ((storyLineBitmaskFromStoryline(getStorylineForPack(stored.packName)) & mask) == 0) {
            continue;
        }
        Changes changes = levelImprovements(stored, info);
        // The availability query comes last, so it is made only for a row that would change. A
        // record that is not unlocked is written without asking.
        if (changes.empty() || (info.unlocked == 1 && unavailableInPack(name, stored.packName))) {
            continue;
        }
        // In the order of the condition: name, then pack, behind the values being set. The pack
        // keeps the update off rows of the same name elsewhere.
        changes.values.push_back(Property(name));
        changes.values.push_back(Property(stored.packName));
        DatabaseManager::updateEntry(
            LevelInfoTable, changes.assignments,
            isParameter(LevelInfoFieldNames[LI_Name]) + " AND " + isParameter(LevelInfoFieldNames[LI_PackName]),
            changes.values);
    }
}

void Serializer::_updateLocalAchievementInfo(std::string& id, AchievementInfo info) {
    {
        DatabaseIterator row(AchievementFieldNames[AC_PercentComplete], AchievementsTable,
                             isParameter(AchievementFieldNames[AC_ID]), {Property(id)});
        // Compared on the byte scale because the conversion truncates: a stored 50 reads as 127,
        // and a record of 127, which is 49.8 percent, must not lower it. Without a row nothing is
        // written or reported.
        if (!row.next() || percentToByte(row.getStringAtIndex(0)) >= info.percent) {
            return;
        }
    }
    float percentage = info.percent / 255.0f * 100.0f;
    DatabaseManager::updateEntry(AchievementsTable, isParameter(AchievementFieldNames[AC_PercentComplete]),
                                 isParameter(AchievementFieldNames[AC_ID]),
                                 {Property(StringHelper::floatToStr(percentage)), Property(id)});
    AchievementManager::getInstancePtr()->reportAchievement(id, percentage, false);
}

void Serializer::_updateLocalCollectibleInfo(unsigned int id, CollectibleInfo info) {
    raiseStoredFlags(
        CollectibleInfoTable, CollectibleFieldNames[CI_ID], unsignedValue(id),
        {{CollectibleFieldNames[CI_Unlocked], info.unlocked}, {CollectibleFieldNames[CI_HasViewed], info.viewed}});
}

void Serializer::_updateLocalBartleChallengeInfo(unsigned int id, BartleChallengeInfo info) {
    raiseStoredFlags(BartleChallengeInfoTable, BartleChallengeInfoFieldNames[BC_ID], unsignedValue(id),
                     {{BartleChallengeInfoFieldNames[BC_Completed], info.completed}});
}

void Serializer::_updateLocalBartleFoodInfo(unsigned int id, CollectibleInfo info) {
    raiseStoredFlags(
        FoodInfoTable, FoodInfoFieldNames[FI_ID], unsignedValue(id),
        {{FoodInfoFieldNames[FI_Unlocked], info.unlocked}, {FoodInfoFieldNames[FI_HasViewed], info.viewed}});
}

int Serializer::getStorylineForPack(const std::string& packName) {
    DatabaseIterator pack(LevelPackInfoFieldNames[PI_Storyline], LevelPackInfoTable,
                          isParameter(LevelPackInfoFieldNames[PI_PackName]), {Property(packName)});
    // -1 stands for a pack without a row.
    return pack.next() ? pack.getIntAtIndex(0) : -1;
}

int Serializer::storyLineBitmaskFromStoryline(int storyline) {
    // The mask of the whole group, not the bit of one storyline: every storyline but Mystery gives
    // 14.
    return storyline == SL_Mystery ? kMysteryMask : kOtherStorylinesMask;
}

std::string Serializer::levelAndStorylineToKey(const std::string& name, int storyline) {
    // decodeLevelAndStorylineBitmaskFromKey undoes this: "LEVEL" in Mystery becomes "_m_LEVEL" and
    // comes back as "LEVEL" with mask 16.
    return storyline == SL_Mystery ? kMysteryKeyPrefix + name : name;
}

std::string Serializer::decodeLevelAndStorylineBitmaskFromKey(const std::string& key, int& mask) {
    // The key must be longer than the prefix, so that "_m_" alone stays an ordinary name and no
    // empty level name comes out.
    if (key.size() > kMysteryKeyPrefix.size() && key.compare(0, kMysteryKeyPrefix.size(), kMysteryKeyPrefix) == 0) {
        mask = kMysteryMask;
        return key.substr(kMysteryKeyPrefix.size());
    }
    mask = kOtherStorylinesMask;
    return key;
}

}  // namespace Cascadoria
