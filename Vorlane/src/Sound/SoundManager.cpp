/*
 * Lists sounds in numbered groups, loads their files on demand and hands out instances to play.
 * The XML list read by init leads to an existence check per file, and the answer files the sound
 * under its group as present or missing. A request for a sound without data waits in a pending map
 * while its file is read; when the read is answered, the resource is stored and the waiting
 * callbacks get their instances. A sound is addressed by group id and position, so anything that
 * reorders a group changes what callers get.
 */
#include "Sound/SoundManager.h"

#include "IO/FileManager.h"
#include "IO/XML.h"
#include "Sound/MediaChannels.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundResource.h"
#include "Text/StringHelper.h"
#include "Utilities/Logger.h"

#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>

namespace Vorlane {

SoundManager* SoundManager::mInstancePtr = nullptr;

namespace {

bool isElement(_xmlNode* node, const char* name) {
    // The type is tested first because the children of a node also include whitespace text and
    // comments, which the parsing loops have to pass over.
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool isOne(const PropertyList& userData, const std::string& key) {
    // An absent key counts as no, and so does a number other than 1.
    return userData.keyExists(key) && userData[key].asInt() == 1;
}

// Takes every request waiting under `key` out of the list, so that callbacks may add
// requests of their own while these are served.
template <typename Key>
std::vector<SoundManager::GotSoundCallbackData> takeRequests(
    std::multimap<Key, SoundManager::GotSoundCallbackData>& pending, const Key& key) {
    // Entries under one key keep the order in which they were inserted, so requests are answered
    // in the order they were made.
    auto range = pending.equal_range(key);
    std::vector<SoundManager::GotSoundCallbackData> requests;
    for (auto entry = range.first; entry != range.second; ++entry) {
        requests.push_back(entry->second);
    }
    pending.erase(range.first, range.second);
    return requests;
}

}  // namespace

SoundManager* SoundManager::getInstancePtr() {
    if (!mInstancePtr) {
        mInstancePtr = new SoundManager();
    }
    return mInstancePtr;
}

void SoundManager::teardown() {
    SoundManager* manager = mInstancePtr;
    // Cleared before the delete, so a getInstancePtr call made during destruction cannot return
    // the manager that is being destroyed.
    mInstancePtr = nullptr;
    delete manager;
}

SoundManager::SoundManager()
    : mSoundsOn(true),
      mVoicesOn(true),
      mSoundVolume(1.0f),
      mMusicVolume(0.3f),
      mMusicPlaying(false),
      mMusicPaused(false),
      mCurrentMusicGroup(-1) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // _getFreeChannel accepts idle channels alone, so none could be found without this. Going
        // idle also drops a resource the channel still held.
        _setChannelStatus(channel, CHANNEL_IDLE);
        // Channel numbers equal table indices, which lets the table functions use a channel
        // directly as an index.
        _channels[channel] = channel;
    }
}

SoundManager::~SoundManager() {
    // Music is stopped separately because s3eSoundStopAllChannels begins at the first effect
    // channel. Stopped channels drop their references, so the unload that follows can release the
    // last ones.
    stopMusic();
    s3eSoundStopAllChannels();
    unloadAllSounds();
}

void SoundManager::init(const std::string& path, int) {
    // The sounds are listed by the callback, so callers cannot count on them merely because init
    // has returned.
    FileManager::getInstancePtr()->readFile(path, makeMemberCallback(this, &SoundManager::_initConfigFileRead),
                                            PropertyList(), FileManager::PP_TAGGED);
}

void SoundManager::_initConfigFileRead(void* parameters) {
    auto* answer = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    _xmlDoc* doc = nullptr;
    _xmlNode* root = XML::loadReadFile(answer->path, answer->buffer, answer->length, "SoundList", doc);
    // Noted before the buffer is deleted, so that the log below can tell an unreadable file from
    // one that is not a sound list.
    bool readable = answer->buffer != nullptr;
    // This callback owns the buffer and frees it ahead of both ways out.
    delete[] answer->buffer;
    if (!root) {
        Logger::printf("Vorlane", Logger::ERROR, "SoundManager::init - %s %s; no sounds are listed\n",
                       answer->path.c_str(), readable ? "is no sound list" : "cannot be read");
        XML::cleanupDoc(doc);
        return;
    }
    Logger::printf("Vorlane", Logger::DEBUG, "SoundManager::init - filename:%s\n", answer->path.c_str());
    for (_xmlNode* child = root->children; child; child = child->next) {
        if (isElement(child, "Group")) {
            _readGroup(child);
        } else if (isElement(child, "Music")) {
            _readMusic(child);
        } else if (isElement(child, "FolderMappings")) {
            _readFolderMappings(child);
        }
    }
    XML::cleanupDoc(doc);
    mSoundsOn = true;
}

void SoundManager::_readGroup(_xmlNode* node) {
    int id = XML::parseInt(node, "id");
    bool loop = XML::attrExists(node, "loop") && XML::parseBool(node, "loop");
    // Only the presence of these attributes counts, whatever their value.
    bool alwaysInMemory = XML::attrExists(node, "alwaysInMemory");
    bool isMusic = XML::attrExists(node, "isMusic");
    bool isVoiceOver = XML::attrExists(node, "isVO");
    if (alwaysInMemory) {
        // freeGroup looks here and leaves such a group loaded unless it is forced.
        mAlwaysInMemoryGroups.insert(static_cast<unsigned int>(id));
    }
    for (_xmlNode* sound = node->children; sound; sound = sound->next) {
        if (!isElement(sound, "Sound")) {
            continue;
        }
        // A sound without a volume attribute plays at full base volume, 1.0.
        float volume = XML::attrExists(sound, "volume") ? XML::parseFloat(sound, "volume") : 1.0f;
        addSound(id, XML::parseString(sound, "filename"), loop, volume, alwaysInMemory, isMusic, isVoiceOver);
    }
}

void SoundManager::_readFolderMappings(_xmlNode* node) {
    for (_xmlNode* mapping = node->children; mapping; mapping = mapping->next) {
        if (!isElement(mapping, "Mapping")) {
            continue;
        }
        Language language = NUM_LANGUAGES;
        // A mapping for a language that is not recognised is skipped, and the rest are still read.
        if (!TextManager::stringToLanguage(XML::parseString(mapping, "language"), language)) {
            continue;
        }
        std::string folder = XML::parseString(mapping, "folder");
        // A later mapping for the same language replaces an earlier one.
        mLanguageFolders[language] = folder;
        Logger::printf("Vorlane", Logger::DEBUG, "SoundManager::init - found mapping for language '%s' is folder '%s'\n",
                       TextManager::languageToString(language).c_str(), folder.c_str());
    }
}

void SoundManager::_readMusic(_xmlNode* node) {
    for (_xmlNode* group = node->children; group; group = group->next) {
        if (!isElement(group, "Group")) {
            continue;
        }
        int id = XML::parseInt(group, "id");
        for (_xmlNode* track = group->children; track; track = track->next) {
            if (!isElement(track, "Track")) {
                continue;
            }
            PropertyList userData;
            userData["group"] = id;
            // The presence of this key sends the shared callback down its music branch. Tracks are
            // merely checked for existence here, and their data is not read.
            userData["is_stream"] = 1;
            FileManager::getInstancePtr()->fileExists(XML::parseString(track, "filename"),
                                                      makeMemberCallback(this, &SoundManager::_loadSoundFileExists),
                                                      userData, FileManager::PP_TAGGED);
        }
    }
}

void SoundManager::addSound(int groupId, const std::string& filename, bool loop, float volume, bool alwaysInMemory,
                            bool isMusic, bool isVoiceOver) {
    Logger::printf("Vorlane", Logger::DEBUG, "SoundManager::addSound( %d, %s )\n", groupId, filename.c_str());
    // Creates the group at once, so it is known even while the file check is unanswered or if its
    // files all turn out to be missing.
    mSoundGroups[static_cast<unsigned int>(groupId)];
    // The sound's settings travel with the file check and come back in _loadSoundFileExists, which
    // builds the entry from them. Flags are stored as 0 or 1, the form isOne tests.
    PropertyList userData;
    userData["group"] = groupId;
    userData["loop"] = loop ? 1 : 0;
    userData["base_vol"] = volume;
    userData["load_now"] = alwaysInMemory ? 1 : 0;
    userData["is_music"] = isMusic ? 1 : 0;
    userData["is_vo"] = isVoiceOver ? 1 : 0;
    FileManager::getInstancePtr()->fileExists(filename, makeMemberCallback(this, &SoundManager::_loadSoundFileExists),
                                              userData, FileManager::PP_TAGGED);
}

void SoundManager::_loadSoundFileExists(void* parameters) {
    auto* answer = static_cast<FileManager::FileExistsCallbackParameters*>(parameters);
    const PropertyList& userData = answer->userData;
    int groupId = userData["group"].asInt();
    unsigned int key = static_cast<unsigned int>(groupId);
    if (userData.keyExists("is_stream")) {
        // A missing track is kept in a list of its own, so the playable list holds existing files.
        MusicGroup& music = mMusicGroups[key];
        (answer->exists ? music.tracks : music.missingTracks).push_back(answer->fullPath);
        if (!answer->exists) {
            Logger::printf("Vorlane", Logger::ERROR, "SoundManager - music file %s of group %d does not exist\n",
                           answer->path.c_str(), groupId);
        }
        return;
    }
    SoundInfo sound;
    sound.filename = answer->path;
    sound.baseVolume = userData["base_vol"].asFloat();
    sound.loop = isOne(userData, "loop");
    sound.isMusic = isOne(userData, "is_music");
    sound.isVoiceOver = isOne(userData, "is_vo");
    SoundGroup& group = mSoundGroups[key];
    if (!answer->exists) {
        Logger::printf("Vorlane", Logger::ERROR, "SoundManager - sound file %s of group %d does not exist\n",
                       answer->path.c_str(), groupId);
        // Remembered so that refreshSound can move it into the playable list later. A missing
        // sound takes no index: if the answers for A, B and C arrive in that order and B is
        // missing, A is 0 and C is 1.
        group.missingSounds.push_back(sound);
        return;
    }
    group.sounds.push_back(sound);
    if (isOne(userData, "load_now")) {
        // The sound just added is the last one, so its index is the size less one. The empty
        // callback loads the data without making an instance.
        _loadSound(groupId, static_cast<int>(group.sounds.size()) - 1, CallbackPtr(), PropertyList());
    }
}

bool SoundManager::_languagePath(const std::string& path, std::string& localised) const {
    auto folder = mLanguageFolders.find(TextManager::getCurrentLanguage());
    if (folder == mLanguageFolders.end()) {
        return false;
    }
    // The language folder goes between the directory and the file name: with folder "fr",
    // "sfx/hit.wav" becomes "sfx/fr/hit.wav".
    localised = StringHelper::appendPath(StringHelper::getPath(path),
                                         StringHelper::appendPath(folder->second, StringHelper::removePath(path)));
    return true;
}

// Answers a failed read from a language folder by reading the plain path instead. It returns true
// when that second read has been issued; the caller must then return at once and leave the waiting
// requests in place, since the second answer will serve them.
bool SoundManager::_retryWithoutLanguageFolder(void* parameters, void (SoundManager::*answer)(void*)) {
    auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    if (read->buffer || !isOne(read->userData, "is_loc_test")) {
        return false;
    }
    PropertyList userData = read->userData;
    // Without the mark a second failure is final; leaving it in would strip another folder and
    // read again.
    userData.removeValueForKey("is_loc_test");
    const std::string& failed = read->path;
    // Removes the folder that _languagePath put in, so "sfx/fr/hit.wav" becomes "sfx/hit.wav"
    // again. One path component is taken off, which requires a mapped folder to be a single
    // component.
    std::string plain = StringHelper::appendPath(StringHelper::removeLastPathComponent(StringHelper::getPath(failed)),
                                                 StringHelper::removePath(failed));
    FileManager::getInstancePtr()->readFile(plain, makeMemberCallback(this, answer), userData, FileManager::PP_TAGGED);
    return true;
}

void SoundManager::_loadSound(int groupId, int soundIndex, CallbackPtr callback, const PropertyList& userData) {
    auto group = mSoundGroups.find(static_cast<unsigned int>(groupId));
    if (group == mSoundGroups.end()) {
        Logger::printf("Vorlane", Logger::ERROR, "_loadSound ERROR - no such group: %d\n", groupId);
        // The callback is not invoked for an unknown group or index, so a caller must not wait for
        // an answer.
        return;
    }
    int count = static_cast<int>(group->second.sounds.size());
    if (soundIndex < 0 || soundIndex >= count) {
        Logger::printf("Vorlane", Logger::ERROR, "_loadSound ERROR - assetID %d not within range [0,%d]\n", soundIndex,
                       count);
        return;
    }
    SoundKey key(groupId, soundIndex);
    // Asked before this request is inserted, or the request would find itself and no read would
    // start. Requests that find others waiting share their read, including one begun by a preload
    // without a callback.
    bool readUnderWay = mPendingGroupRequests.count(key) > 0;
    // Stored before readFile is called, so an answer that comes at once still finds it.
    mPendingGroupRequests.insert(std::make_pair(key, GotSoundCallbackData{userData, callback}));
    if (readUnderWay) {
        return;
    }
    const SoundInfo& sound = group->second.sounds[static_cast<size_t>(soundIndex)];
    PropertyList readData;
    readData["group"] = groupId;
    readData["id"] = soundIndex;
    readData["loop"] = sound.loop ? 1 : 0;
    readData["filename"] = sound.filename;
    std::string path = sound.filename;
    if (_languagePath(sound.filename, path)) {
        readData["is_loc_test"] = 1;
    }
    FileManager::getInstancePtr()->readFile(path, makeMemberCallback(this, &SoundManager::_loadSoundFileRead), readData,
                                            FileManager::PP_TAGGED);
}

void SoundManager::_loadSoundFileRead(void* parameters) {
    if (_retryWithoutLanguageFolder(parameters, &SoundManager::_loadSoundFileRead)) {
        return;
    }
    auto* answer = static_cast<FileManager::ReadFileCallbackParameters*>(parameters);
    const PropertyList& userData = answer->userData;
    int groupId = userData["group"].asInt();
    int soundIndex = userData["id"].asInt();
    auto group = mSoundGroups.find(static_cast<unsigned int>(groupId));
    int count = group == mSoundGroups.end() ? 0 : static_cast<int>(group->second.sounds.size());
    // The group may have been removed while the file was being read, so the index is checked again
    // before it is used.
    if (group == mSoundGroups.end() || soundIndex < 0 || soundIndex >= count) {
        if (group == mSoundGroups.end()) {
            Logger::printf("Vorlane", Logger::ERROR, "_addSoundFileRead ERROR - no such group: %d\n", groupId);
        } else {
            Logger::printf("Vorlane", Logger::ERROR, "_addSoundFileRead ERROR - assetID %d not within range [0,%d]\n",
                           soundIndex, count);
        }
        // The sound is gone: its waiting requests go too, so that a later request reads anew.
        _takeGroupRequests(SoundKey(groupId, soundIndex));
        delete[] answer->buffer;
        return;
    }
    if (!answer->buffer) {
        Logger::printf("Vorlane", Logger::ERROR, "SoundManager - sound file %s cannot be read; it plays nothing\n",
                       answer->path.c_str());
    }
    // An unreadable file still goes on, as a resource of length 0. Waiting callbacks get their
    // instances, and later requests find a resource rather than reading the file again.
    _loadSoundResource(groupId, soundIndex, answer->buffer, answer->length, isOne(userData, "loop"));
}

void SoundManager::_loadSoundResource(int groupId, int soundIndex, char* buffer, uint32_t length, bool loop) {
    SharedPtr<SoundResource> resource(new SoundResource(buffer, buffer ? length : 0, loop));
    SoundInfo& sound = mSoundGroups[static_cast<unsigned int>(groupId)].sounds[static_cast<size_t>(soundIndex)];
    // Stored before the callbacks run, so a callback that asks for the same sound is served from
    // memory.
    sound.resource = resource;
    // Copies: a callback may change the groups.
    float baseVolume = sound.baseVolume;
    std::string subtitleName = sound.subtitleName;
    for (const GotSoundCallbackData& request : _takeGroupRequests(SoundKey(groupId, soundIndex))) {
        if (!request.callback) {
            continue;
        }
        // Built on the stack for this one call. A callback that wants the sound afterwards must
        // copy the instance pointer, not keep the address of the parameters.
        SoundEffectInstanceLoadedParameters loaded{
            groupId, soundIndex,
            SharedPtr<SoundEffectInstance>(new SoundEffectInstance(resource, baseVolume, subtitleName, loop)),
            request.userData};
        request.callback->invoke(&loaded);
    }
}

void SoundManager::newSoundSpecific(int groupId, int soundIndex, CallbackPtr callback, const PropertyList& userData) {
    auto group = mSoundGroups.find(static_cast<unsigned int>(groupId));
    if (group == mSoundGroups.end() || soundIndex < 0 ||
        soundIndex >= static_cast<int>(group->second.sounds.size())) {
        return;
    }
    const SoundInfo& sound = group->second.sounds[static_cast<size_t>(soundIndex)];
    // Voice-overs obey the voice switch and other sounds the sound switch. A sound that is
    // switched off is neither loaded nor reported to the callback.
    if (sound.isVoiceOver ? !mVoicesOn : !mSoundsOn) {
        return;
    }
    // Also true after freeGroup, which keeps the entry and drops its data, so a freed sound loads
    // again by itself.
    if (!sound.resource) {
        _loadSound(groupId, soundIndex, callback, userData);
        return;
    }
    if (!callback) {
        return;
    }
    // Looping = false even for loop sounds: the chunked resource still loops on its channel.
    SoundEffectInstanceLoadedParameters loaded{
        groupId, soundIndex,
        SharedPtr<SoundEffectInstance>(
            new SoundEffectInstance(sound.resource, sound.baseVolume, sound.subtitleName, false)),
        userData};
    // With the data in memory the callback runs before this method returns, otherwise it may run
    // later. Callers must be ready for both.
    callback->invoke(&loaded);
}

void SoundManager::newSoundFromGroup(int groupId, CallbackPtr callback, const PropertyList& userData) {
    auto group = mSoundGroups.find(static_cast<unsigned int>(groupId));
    // The empty check also protects the remainder below from a division by zero.
    if (group == mSoundGroups.end() || group->second.sounds.empty()) {
        return;
    }
    // The remainder keeps the index in range: with 3 sounds, a random 7 gives index 1.
    int index = std::rand() % static_cast<int>(group->second.sounds.size());
    newSoundSpecific(groupId, index, callback, userData);
}

void SoundManager::playSoundFromGroup(int groupId, float volume, float pitch) {
    PropertyList userData;
    userData["vol"] = volume;
    userData["pitch"] = pitch;
    // The volume and pitch ride along as user data until the sound is ready, when _oneShotCallback
    // passes them to playOnce.
    newSoundFromGroup(groupId, CallbackPtr(new Callback(&SoundManager::_oneShotCallback)), userData);
}

void SoundManager::playSoundSpecific(int groupId, int soundIndex, float volume) {
    PropertyList userData;
    userData["vol"] = volume;
    // No pitch is stored here, so playOnce falls back to 1.0.
    newSoundSpecific(groupId, soundIndex, CallbackPtr(new Callback(&SoundManager::_oneShotCallback)), userData);
}

void SoundManager::playSoundSpecific(int groupId, int soundIndex, float volume, float pitch) {
    PropertyList userData;
    userData["vol"] = volume;
    userData["pitch"] = pitch;
    newSoundSpecific(groupId, soundIndex, CallbackPtr(new Callback(&SoundManager::_oneShotCallback)), userData);
}

namespace {

void playOnce(const SharedPtr<SoundEffectInstance>& instance, const PropertyList& userData) {
    float volume = userData.keyExists("vol") ? userData["vol"].asFloat() : 1.0f;
    float pitch = userData.keyExists("pitch") ? userData["pitch"].asFloat() : 1.0f;
    // The caller may drop the instance right after this. A one-time sound plays on, because its
    // channel holds the resource and the destructor stops looping instances alone.
    instance->play(volume);
    instance->setPitch(pitch);
}

}  // namespace

void SoundManager::_oneShotCallback(void* parameters) {
    auto* loaded = static_cast<SoundEffectInstanceLoadedParameters*>(parameters);
    playOnce(loaded->instance, loaded->userData);
}

void SoundManager::_oneShotCallbackDirectFile(void* parameters) {
    auto* loaded = static_cast<SoundFileInstanceLoadedParameters*>(parameters);
    playOnce(loaded->instance, loaded->userData);
}

int SoundManager::soundCountForGroup(int groupId) const {
    auto group = mSoundGroups.find(static_cast<unsigned int>(groupId));
    // Counts sounds whose files exist; an unknown group gives 0, which makes loops over it do
    // nothing.
    return group == mSoundGroups.end() ? 0 : static_cast<int>(group->second.sounds.size());
}

std::vector<SoundManager::GotSoundCallbackData> SoundManager::_takeGroupRequests(const SoundKey& key) {
    return takeRequests(mPendingGroupRequests, key);
}

std::vector<SoundManager::GotSoundCallbackData> SoundManager::_takeFileRequests(const std::string& path) {
    return takeRequests(mPendingFileRequests, path);
}

// Gives the ids to search: -1 stands for all groups, and another number yields its own id or
// nothing if there is no such group. Because these are ids and not iterators, a caller may change
// the groups while going through them.
std::vector<unsigned int> SoundManager::_searchedSoundGroups(int groupId) const {
    std::vector<unsigned int> ids;
    for (const auto& group : mSoundGroups) {
        if (groupId == -1 || group.first == static_cast<unsigned int>(groupId)) {
            ids.push_back(group.first);
        }
    }
    return ids;
}

}  // namespace Vorlane
